/*
 * Lets the logged-in player replace the password. Form_Load shows gstrNick in the locked box, and
 * trigger_confirm_Click checks the two passwords locally before it sends one CHPASS line. The
 * answer arrives separately, through the two core:: functions at the end, which show a box and
 * leave this window open. Only trigger_cancel_Click, reached by the Cancel button or by a close
 * from outside, gives the main window back and unloads this one.
 */
#include "core/frmeditaccount.h"

#include "core/closebywayout.h"
#include "core/corewords.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/translucent.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QLabel>

namespace {
// Limits the new password only: 12 characters pass, 13 are refused.
constexpr int kMaxPasswordLength = 12;
}

frmeditaccount::frmeditaccount()
{
    setWindowTitle(QStringLiteral("Edit Your Account"));
    StyleStartWindow(this);
    setFixedSize(300, 220);

    const char *captions[] = {"Nickname", "Password", "New password"};
    // Holds the addresses of the member pointers, so the loop can create each box and store it in
    // its member. The order must match captions; the rows start at y 40, 70 and 100.
    QLineEdit **boxes[] = {&txtedit_username, &txtedit_password, &txtedit_confirm};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(captions[i]), this);
        platform::PlacePixels(caption, 20, 42 + i * 30, 90, 16);
        *boxes[i] = new QLineEdit(this);
        platform::PlacePixels(*boxes[i], 115, 40 + i * 30, 165, 20);
    }
    txtedit_username->setReadOnly(true);
    txtedit_password->setEchoMode(QLineEdit::Password);
    txtedit_confirm->setEchoMode(QLineEdit::Password);

    trigger_confirm = new QPushButton(QStringLiteral("Change"), this);
    platform::PlacePixels(trigger_confirm, 30, 150, 110, 26);
    trigger_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    platform::PlacePixels(trigger_cancel, 160, 150, 110, 26);
    for (QPushButton *b : {trigger_confirm, trigger_cancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
    }
    connect(trigger_confirm, &QPushButton::clicked, this, [this] { trigger_confirm_Click(); });
    // Queued: Cancel unloads the window its button belongs to.
    connect(trigger_cancel, &QPushButton::clicked, this, [this] { trigger_cancel_Click(); }, Qt::QueuedConnection);
}

frmeditaccount::~frmeditaccount() = default;

void frmeditaccount::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/editing.jpg"), &Picture, {trigger_confirm, trigger_cancel});
    txtedit_username->setText(gstrNick);
}

void frmeditaccount::trigger_confirm_Click()
{
    const QString current = txtedit_password->text();
    const QString replacement = txtedit_confirm->text();
    // An empty box ends the click silently, with no message and nothing sent.
    if (current.isEmpty() || replacement.isEmpty())
        return;
    if (replacement.size() > kMaxPasswordLength) {
        platform::MsgBox(QStringLiteral("Your password cannot be more than 12 characters long"),
                         platform::vbCritical, QStringLiteral("Error"));
        return;
    }
    // The comparison is exact, so a change of case alone counts as a new password.
    if (replacement == current) {
        platform::MsgBox(QStringLiteral("Your new password cannot be the same as the old one."), platform::vbCritical,
                         QStringLiteral("Error"));
        return;
    }
    // The new password must be one the Login path accepts; a blank would
    // also split the line into more words.
    if (!IsLoginText(replacement)) {
        platform::MsgBox(GetLangText(QStringLiteral("invalidcharacters")), platform::vbOKOnly, platform::AppTitle());
        txtedit_confirm->setFocus();
        return;
    }
    // The words are parted by single blanks, as in "CHPASS Anna old1 new2". Both boxes keep their
    // text, so after a wrong old password the player can correct it and press Change again.
    SendLine(QStringLiteral("CHPASS ") + gstrNick + u' ' + current + u' ' + replacement);
}

void frmeditaccount::trigger_cancel_Click()
{
    // The main window is enabled before this one goes, so that it can become active again; the
    // unload comes last because nothing here may use the window after it.
    if (frmmain *main = Forms::loaded<frmmain>())
        main->setEnabled(true);
    Forms::unload<frmeditaccount>();
}

void frmeditaccount::closeEvent(QCloseEvent *event)
{
    // No control box: a close from the window system is Cancel.
    CloseByWayOut(event, this, [this] { trigger_cancel_Click(); });
}

// --- The server's answers to CHPASS ---

void core::chpasswrongpass(frmCon &, const QString &)
{
    platform::MsgBox(QStringLiteral("Whoops, you entered the wrong old password.  Try again."),
                     platform::vbOKOnly | platform::vbCritical, QStringLiteral("Error"));
}

void core::chpassok(frmCon &, const QString &)
{
    platform::MsgBox(QStringLiteral("Your password has been changed."), platform::vbOKOnly | platform::vbInformation,
                     QStringLiteral("Password Confirmed"));
}
