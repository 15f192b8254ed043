/*
 * Takes a nickname and an e-mail address for a new account and lets the login start only when both
 * pass. createaccount_Click tests the two boxes, stops at the first failure with a message and the
 * focus in the box at fault, and otherwise stores gstrNick, marks the start window's Tag and runs
 * its publicjoin_Click. The address tests are chained functions that return a reason, with a null
 * string for a pass. Cancel and a close from outside both end in cancel_Click.
 */
#include "core/frmcreate.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QLabel>

namespace {

bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The part of the address after its last period, as far as the test can
// tell from the last four characters: "" when it passes, else the reason.
QString SuffixReason(const QString &address)
{
    // Each test below cuts these four characters down to what follows a period: ".com" becomes
    // "com" and passes, "o.uk" becomes "uk" and passes, "b.c" at the end leaves "c", which is too
    // short. "info" holds no period and counts as too long.
    QString t = address.right(4);
    if (!t.contains(u'.'))
        return QStringLiteral("Suffix too long");
    if (t.startsWith(u'.'))
        t = t.right(3);
    if (t.right(3).startsWith(u'.'))
        t = t.right(2);
    if (t.right(2).startsWith(u'.'))
        t = t.right(1);
    if (t.size() < 2)
        return QStringLiteral("Suffix too short");
    if (t.size() > 3)
        return QStringLiteral("Suffix too long");
    return QString();
}

QString EmailReason(const QString &a)
{
    if (a.size() < 8)
        return QStringLiteral("Too short");
    const qsizetype at = a.indexOf(u'@');
    if (at < 0)
        return QStringLiteral("Missing the @");
    if (a.indexOf(u'@', at + 1) >= 0)
        return QStringLiteral("Too many @");
    const qsizetype dot = a.indexOf(u'.');
    if (dot < 0)
        return QStringLiteral("Missing the period");
    const qsizetype last = a.size() - 1;
    if (at == 0 || at == last || dot == 0 || dot == last)
        return QStringLiteral("Invalid format");
    for (QChar c : a) {
        if (!IsAsciiLetterOrDigit(c) && c != u'@' && c != u'.' && c != u'-' && c != u'_')
            return QStringLiteral("Invalid character");
    }
    return SuffixReason(a);
}

}  // namespace

bool CheckEmailAddress(QString &address, QString *reason)
{
    address = TrimBlanks(address);
    const QString why = EmailReason(address);
    if (reason)
        *reason = why;
    // Null, not empty, marks a pass: every refusal returns a non-null literal.
    return why.isNull();
}

frmcreate::frmcreate()
{
    setWindowTitle(QStringLiteral("Create an Account"));
    StyleStartWindow(this);
    setFixedSize(397, 400);

    auto *nickCaption = new QLabel(QStringLiteral("Nickname"), this);
    platform::PlacePixels(nickCaption, 30, 62, 95, 16);
    txtcreate_username = new QLineEdit(this);
    platform::PlacePixels(txtcreate_username, 130, 60, 220, 20);
    auto *emailCaption = new QLabel(QStringLiteral("E-mail"), this);
    platform::PlacePixels(emailCaption, 30, 96, 95, 16);
    txtcreate_email = new QLineEdit(this);
    platform::PlacePixels(txtcreate_email, 130, 94, 220, 20);

    createaccount = new QPushButton(QStringLiteral("Create"), this);
    platform::PlacePixels(createaccount, 60, 150, 120, 26);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    platform::PlacePixels(cancel, 215, 150, 120, 26);
    // Without a focus policy, a click on a button leaves the keyboard focus in the text box, and
    // Tab moves between the two boxes only.
    for (QPushButton *b : {createaccount, cancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
    }
    connect(createaccount, &QPushButton::clicked, this, [this] { createaccount_Click(); });
    // Queued: Cancel unloads the window its button belongs to.
    connect(cancel, &QPushButton::clicked, this, [this] { cancel_Click(); }, Qt::QueuedConnection);
}

frmcreate::~frmcreate() = default;

void frmcreate::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/create.jpg"), &Picture, {createaccount, cancel});
}

void frmcreate::createaccount_Click()
{
    // Looks the start window up at each call and does nothing when it is not loaded.
    auto loginbuttons = [](int on) {
        if (frmstart *s = Forms::loaded<frmstart>())
            s->loginbuttons(on);
    };
    auto box = [](const char *key) {
        platform::MsgBox(GetLangText(QString::fromLatin1(key)), platform::vbOKOnly, platform::AppTitle());
    };

    PlaySoundEffect(sndCommand);
    loginbuttons(0);

    const QString nick = txtcreate_username->text();
    // Only the first failing test shows its box, so the order decides the message: "ab" with an
    // empty address reports the nickname's length, not the missing address.
    if (nick.isEmpty()) {
        box("nonickname");
        txtcreate_username->setFocus();
    } else if (nick.size() > 12 || nick.size() < 3) {
        box("badnick");
        txtcreate_username->setFocus();
    } else if (txtcreate_email->text().isEmpty()) {
        box("noemail");
        txtcreate_email->setFocus();
    } else if (!IsLoginText(nick)) {
        box("invalidcharacters");
        txtcreate_username->setFocus();
    } else if (QString email = txtcreate_email->text(); !CheckEmailAddress(email)) {
        box("invalidemail");
        txtcreate_email->setFocus();
    } else {
        // The Login path takes the button over from here.
        gstrNick = nick;
        if (frmstart *start = Forms::loaded<frmstart>()) {
            // Set before the call below, because the Login path tells a new account from a login
            // by this Tag.
            start->Tag = QStringLiteral("create");
            start->publicjoin_Click();
        }
        return;
    }
    // Reached only after a refusal, to undo the loginbuttons(0) above; the accepted path has
    // already returned.
    loginbuttons(1);
}

void frmcreate::cancel_Click()
{
    if (frmstart *start = Forms::loaded<frmstart>()) {
        // The Tag stays: a connection already under way still answers as the
        // account window asked (its SHOWMENU sends NEWUSER, not a login).
        start->setEnabled(true);
        // Comes after setEnabled, since a disabled window cannot take the keyboard focus given to
        // it below.
        start->move(start->intLeft, start->intTop);
        start->activateWindow();
        start->setFocus();
    }
    Forms::unload<frmcreate>();
}

void frmcreate::closeEvent(QCloseEvent *event)
{
    // No control box: closing it otherwise is its Cancel, so the start
    // window is never left disabled.
    CloseByWayOut(event, this, [this] { cancel_Click(); });
}
