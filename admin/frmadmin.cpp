#include "admin/frmadmin.h"

#include "admin/adminmenu.h"
#include "admin/staff.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "core/windowparts.h"
#include "lobby/chatcontrols.h"
#include "lobby/chatinput.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>

namespace {

constexpr int kFormSizeIndex = 0;

// Staff commands typed into the staff chat by mistake are never sent there.
const char *const kCommandWords[] = {"/warn", "/kick", "/ban", "/leaderboard", "/rank", "/newdecks", "/soldcards"};

// A sound of the program folder's "wavs", when the file is there.
void playWav(const char *name)
{
    IgnoreErrors([name] {
        const QString wav = platform::FindAsset(QStringLiteral("wavs/") + QLatin1String(name));
        if (FileExists(wav))
            PlaySoundFile(wav);
    });
}

// Requests sort as a list box sorts: without regard to letter case.
int compareRequests(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

}  // namespace

frmadmin::frmadmin()
{
    setObjectName(QStringLiteral("frmadmin"));
    setWindowTitle(QStringLiteral("Admin Chat"));
    PaintBlackGround(this, false);
    // The design size; loading gives the window its fixed size.
    resize(platform::Twips(7560), platform::Twips(4860));

    chatin = MakeChatDisplay(this);
    platform::PlaceTwips(chatin, 210, 195, 3285, 2220);
    chatin->installEventFilter(this);
    // What comes in moves the caret of the display to its end, as every chat
    // display does.
    connect(chatin, &platform::RichTextBox::textChanged, this, [this] {
        IgnoreErrors([this] {
            if (chatin->Length() > 0 && !chatin->textCursor().hasSelection())
                chatin->moveCursor(QTextCursor::End);
        });
    });

    chatout = MakeChatInput(this);
    chatout->setFrame(false);
    platform::PlaceTwips(chatout, 165, 2610, 3375, 225);
    RefuseUnsendableCharacters(chatout);
    chatout->installEventFilter(this);
    chatout->setEnabled(false);  // enabled once loaded

    lstrequests = MakeBlackListBox(this, "lstrequests", QStringLiteral("Silkscreen"));
    lstrequests->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::PlaceTwips(lstrequests, 4035, 210, 1755, 2190);
    lstrequests->installEventFilter(this);
    lstrequests->viewport()->installEventFilter(this);

    grant = MakeTriggerLabel(this, "grant", QStringLiteral("Grant"), Qt::white);
    platform::PlaceTwips(grant, 4035, 2640, 765, 210);
    deny = MakeTriggerLabel(this, "deny", QStringLiteral("Deny"), Qt::white);
    platform::PlaceTwips(deny, 5025, 2640, 750, 210);
    // Queued: a grant or deny opens boxes and menus, which should not run
    // inside the label's own mouse event.
    connect(grant, &ClickLabel::Click, this, [this] { grant_Click(); }, Qt::QueuedConnection);
    connect(deny, &ClickLabel::Click, this, [this] { deny_Click(); }, Qt::QueuedConnection);

    // A staff member on duty answers requests while playing: the windows of a
    // match open clear of the queue where the screen has room for both, and
    // this window, open for the rest of the run, leaves the lobby's
    // challenge and shop buttons uncovered.
    for (QWidget *watched : {static_cast<QWidget *>(lstrequests), static_cast<QWidget *>(grant),
                             static_cast<QWidget *>(deny)})
        windowowner::KeepUncovered(watched, windowowner::Uncovered::DuringMatches);
    mdichild::StaysOpen(this);
}

frmadmin::~frmadmin() = default;

void frmadmin::Form_Load()
{
    IgnoreErrors([this] { chatin->setSelColor(platform::vbWhite); });
    IgnoreErrors([this] {
        chatout->clear();
        chatout->setEnabled(true);
    });
    LoadFormSkin(this, QStringLiteral("skins/admin-panel.jpg"), &m_background, {grant, deny});
    embed(Qt::WindowTitleHint, kFormSizeIndex);
}

void frmadmin::SetSizeTwips(int width, int height)
{
    setFixedSize(platform::Twips(width), platform::Twips(height));
    if (QMdiSubWindow *sub = mdichild::frameOf(this)) {
        const QMargins m = sub->contentsMargins();
        sub->setFixedSize(this->width() + m.left() + m.right(), this->height() + m.top() + m.bottom());
    }
}

void frmadmin::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Activated: the display's caret at its end.
    IgnoreErrors([this] { chatin->CaretToEnd(); });
    // The input line takes the keys from the start: the display passes on
    // the characters typed on it, but not Enter.
    chatout->setFocus();
}

void frmadmin::closeEvent(QCloseEvent *event)
{
    // The window has no control box; a close from the window system hides a
    // visible window (it stays for the rest of the run) and ends a hidden one.
    event->ignore();
    if (isVisible()) {
        hide();
        return;
    }
    QMetaObject::invokeMethod(this, [] { Forms::unload<frmadmin>(); }, Qt::QueuedConnection);
}

// --- Writers ---------------------------------------------------------------------

void frmadmin::emptyWhenFull()
{
    if (chatin->Length() > kChatTrimAbove)
        chatin->setText(QString());
}

void frmadmin::addmsg(const QString &textmsg, long colour)
{
    IgnoreErrors([&] {
        emptyWhenFull();
        chatout->setCursorPosition(static_cast<int>(chatout->text().size()));
        chatin->setSelStart(chatin->Length());
        chatin->setSelColor(colour);
        chatin->setSelText(textmsg + QStringLiteral("\r\n"));
    });
}

void frmadmin::AddText(const QString &text, long colour)
{
    IgnoreErrors([&] {
        emptyWhenFull();
        chatin->setSelStart(chatin->Length());
        chatin->setSelColor(colour);
    });
    addmsg(text, colour);
}

bool frmadmin::userexist(const QString &nick)
{
    const QString wanted = nick.toLower();
    if (const frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        for (int i = 0; i < lobby->playerlist->ListCount(); ++i) {
            if (StripRankSymbol(lobby->playerlist->List(i)).toLower() == wanted)
                return true;
        }
    }
    AddText(QStringLiteral("--> ") + nick + QLatin1Char(' ') + GetLangText(QStringLiteral("doesntexist")),
            platform::RGB(255, 255, 0));
    return false;
}

// --- The request list ----------------------------------------------------------------

bool frmadmin::AddRequest(const QString &line)
{
    if (lstrequests->count() >= kMostRequests) {
        if (!m_fullNoticeShown) {
            m_fullNoticeShown = true;
            AddText(QStringLiteral("--> The request list is full: new requests are not filed until some are "
                                   "granted or denied."),
                    platform::vbYellow);
        }
        return false;
    }
    // After the last line that sorts before or with it, as a sorted list box
    // puts a new line: found by halving, so a long list costs little per line.
    int lo = 0;
    int hi = lstrequests->count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareRequests(lstrequests->item(mid)->text(), line) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    lstrequests->insertItem(lo, line);
    return true;
}

int frmadmin::RemoveRequests(const QString &text)
{
    int removed = 0;
    for (int i = lstrequests->count() - 1; i >= 0; --i) {
        if (lstrequests->item(i)->text() == text) {
            delete lstrequests->takeItem(i);
            ++removed;
        }
    }
    if (lstrequests->count() < kMostRequests)
        m_fullNoticeShown = false;
    return removed;
}

QString frmadmin::SelectedRequest() const
{
    const QListWidgetItem *item = lstrequests->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QStringList frmadmin::Requests() const
{
    QStringList lines;
    for (int i = 0; i < lstrequests->count(); ++i)
        lines << lstrequests->item(i)->text();
    return lines;
}

// --- Typing --------------------------------------------------------------------------

void frmadmin::chatout_KeyPress(int &keyAscii)
{
    const QString input = chatout->text();
    if (input.contains(QChar(3)))
        return;
    if (TrimBlanks(input).isEmpty())
        return;
    // The paste key in a line that holds text types a blank.
    if (keyAscii == 22)
        keyAscii = 32;
    if (keyAscii != 13 && keyAscii != 10)
        return;

    Steps step(this);
    const QString text = TidySpaces(input);
    step([&] { chatout->setText(text); });
    keyAscii = 0;
    step([&] { chatin->setSelColor(platform::vbWhite); });

    bool command = false;
    for (const char *word : kCommandWords)
        command = command || text.contains(QLatin1String(word));
    if (!command)
        step([&] { SendLine(QStringLiteral("ADMINCHAT ") + EncodeBlanks(text)); });
    step([&] { chatout->setText(QString()); });
    // Writing ends away mode.
    IgnoreErrors([] {
        if (frmmenu *menu = Forms::loaded<frmmenu>())
            menu->mnuawayoff_Click();
    });
}

bool frmadmin::chatoutKeyEvent(QKeyEvent *e)
{
    // The paste key is known by its key sequence; Enter (with Ctrl: a line
    // feed) by its key; any other key that types one character by that
    // character. Keys that type nothing, and the line's own editing keys
    // (copy, select all), go to the line as usual.
    int keyAscii = 0;
    if (e->matches(QKeySequence::Paste))
        keyAscii = 22;
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        keyAscii = (e->modifiers() & Qt::ControlModifier) ? 10 : 13;
    else if (e->text().size() == 1 && e->text().at(0).unicode() >= 32 && e->text().at(0).unicode() != 127)
        keyAscii = KeyAsciiOf(*e);
    if (keyAscii == 0)
        return false;

    return HandleKeyPress(this, chatout, keyAscii, [this](int &key) { chatout_KeyPress(key); });
}

bool frmadmin::chatinKeyEvent(QKeyEvent *e)
{
    // The display's own keys: copying its selection, selecting all of it.
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll))
        return false;
    // Anything else that types a character goes to the end of the input
    // line; a control character (the paste key among them) goes nowhere, so
    // nothing the display is given ever puts one into the line.
    if (e->matches(QKeySequence::Paste))
        return true;
    const QString typed = e->text();
    if (typed.size() != 1)
        return false;  // navigation keys move about the display
    const char16_t c = typed.at(0).unicode();
    if (c < 32 || c == 127 || (e->modifiers() & Qt::ControlModifier && !(e->modifiers() & Qt::AltModifier)))
        return true;
    if (!platform::isCp1252(typed))
        return true;
    chatout->setText(chatout->text() + typed);
    chatout->setCursorPosition(static_cast<int>(chatout->text().size()));
    return true;
}

bool frmadmin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        if (watched == chatin)
            return chatinKeyEvent(e);
        if (watched == chatout)
            return chatoutKeyEvent(e);
        if (watched == lstrequests)
            lstrequests_KeyDown(e->key());
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lstrequests->viewport()) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton)
            lstrequests_MouseUp(2, e->globalPosition().toPoint());
    }
    return MdiChild::eventFilter(watched, event);
}

void frmadmin::lstrequests_KeyDown(int keyCode)
{
    const int count = lstrequests->count();
    if (count == 0)
        return;
    const int at = lstrequests->currentRow();
    if ((keyCode == Qt::Key_Up && at != 0) || (keyCode == Qt::Key_Down && at != count - 1))
        playWav("scroll.wav");
}

void frmadmin::lstrequests_MouseUp(int button, const QPoint &globalPos)
{
    if (button != 2)
        return;
    IgnoreErrors([&] { PopupMenu(MenuItems<admin::AdminMenu>().mnuadminqd, globalPos); });
}

// --- Grant and deny -------------------------------------------------------------------

void frmadmin::grant_Click()
{
    // The kind and the player are taken from the line before anything is
    // sent: what arrives meanwhile may remove the line.
    const admin::Request request = admin::ReadRequest(SelectedRequest());
    if (request.line.isEmpty())
        return;
    if (request.kind == u"ENDGAME") {
        IgnoreErrors([this] { PopupMenu(MenuItems<admin::AdminMenu>().mnuendmatches, grant->ClickedAt()); });
        playWav("command.wav");
        return;
    }
    playWav("command.wav");
    SendLine(QStringLiteral("TRIGGERREMOVE ") + request.line);
    if (request.kind == u"SPGP" || request.kind == u"SPTOKEN") {
        SendLine(QStringLiteral("SPAPPROVE ") + request.player);
        IgnoreErrors([] {
            ChatNotice(GetLangBlock(QStringLiteral("request")), QString(), GetLangText(QStringLiteral("sprequest")),
                       platform::clrRequestBlue);
        });
    }
}

void frmadmin::deny_Click()
{
    const admin::Request request = admin::ReadRequest(SelectedRequest());
    if (request.line.isEmpty())
        return;
    playWav("command.wav");
    SendLine(QStringLiteral("TRIGGERREMOVE ") + request.line);

    QString message;
    if (request.kind == u"ENDGAME")
        message = QStringLiteral("Your request for an ended match by this admin was denied.   Reason: ");
    else if (request.kind == u"SPGP" || request.kind == u"SPTOKEN")
        message = QStringLiteral("Your request for an sp exchange by this admin was denied.   Reason: ");
    else
        return;
    const QString reason = platform::InputBox(QStringLiteral("What reason do you wish to give this user"),
                                              QStringLiteral("Reason"), QStringLiteral("Request Denied"),
                                              platform::Echo::Plain, this);
    SendLine(QStringLiteral("PM ") + request.player + QLatin1Char(' ') + EncodeBlanks(message + reason));
    if (request.kind != u"ENDGAME")
        SendLine(QStringLiteral("DENYSP ") + request.player);
}
