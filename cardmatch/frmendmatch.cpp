#include "cardmatch/frmendmatch.h"

#include "cardmatch/matchkinds.h"
#include "cardmatch/matchwindows.h"
#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/mdichild.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/desktopfocus.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/windowowner.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace {

constexpr int kFormSizeIndex = 14;

// What a Tag answers: the kind of match it concerns and whether OK accepts a
// stalemate offer (else it sends a request to the administrators).
struct Answer {
    const MatchKind *kind;
    bool stalemate;
};

std::optional<Answer> AnswerOf(const QString &tag)
{
    if (const MatchKind *kind = MatchKindOfEndMatchId(tag))
        return Answer{kind, false};
    if (const MatchKind *kind = MatchKindOfStalemateTag(tag))
        return Answer{kind, true};
    return std::nullopt;
}

// Some match whose stalemate the box answers for is under way: an offer is
// sent only then. Connect four's board asks for the menu too, but no offer
// could reach its opponent.
bool OfferableMatchRunning()
{
    for (const MatchKind &kind : MatchKinds())
        if (kind.stalemateTag && kind.isRunning())
            return true;
    return false;
}

}  // namespace

QString EndMatchLine(const QString &tag, const QString &reason)
{
    const std::optional<Answer> answer = AnswerOf(tag);
    if (!answer)
        return QString();
    if (answer->stalemate)
        return QStringLiteral("STALEMATE 1");
    QString oneLine = reason;
    oneLine.remove(QLatin1Char('\r'));
    oneLine.remove(QLatin1Char('\n'));
    return QStringLiteral("CHAT !endgame ") + oneLine;
}

frmendmatch::frmendmatch()
{
    setObjectName(QStringLiteral("frmendmatch"));
    setWindowTitle(QStringLiteral("End Match"));
    PaintBlackGround(this, true);

    txtreason = new QLineEdit(this);
    txtreason->setObjectName(QStringLiteral("txtreason"));
    txtreason->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    txtreason->setFrame(false);
    QPalette textPalette = txtreason->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        textPalette.setColor(group, QPalette::Base, Qt::black);
        textPalette.setColor(group, QPalette::Text, Qt::white);
    }
    txtreason->setPalette(textPalette);
    // A single line in a tall box: the text stands at its top, as typed.
    txtreason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::PlaceTwips(txtreason, 390, 390, 5160, 1830);

    // Over the text box, in the margin the picture leaves.
    lblcaption = new QLabel(this);
    lblcaption->setObjectName(QStringLiteral("lblcaption"));
    lblcaption->setTextFormat(Qt::PlainText);
    lblcaption->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
    lblcaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    platform::PlaceTwips(lblcaption, 390, 60, 5160, 300);
    lblcaption->hide();

    okay = MakeTriggerLabel(this, "okay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(okay, 3315, 2550, 1170, 210);
    cancel = MakeTriggerLabel(this, "cancel", QStringLiteral("Cancel"), Qt::white);
    platform::PlaceTwips(cancel, 4590, 2580, 1140, 210);
    // Queued: each button unloads the window it belongs to.
    connect(okay, &ClickLabel::Click, this, [this] { okay_Click(); }, Qt::QueuedConnection);
    connect(cancel, &ClickLabel::Click, this, [this] { cancel_Click(); }, Qt::QueuedConnection);
}

void frmendmatch::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/endmatch.jpg"), &m_background, {okay, cancel});
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    // A box of the main window is shown as soon as it opens.
    show();
}

void frmendmatch::okay_Click()
{
    PlaySoundEffect(sndCommand);
    const std::optional<Answer> answer = AnswerOf(Tag);
    const QString line = EndMatchLine(Tag, txtreason->text());
    if (answer && !answer->stalemate) {
        answer->kind->board.setEnabled(true);
        SendLine(line);
    } else if (answer) {
        SendLine(line);
        // The send lets the server's lines in: the board may be gone.
        answer->kind->board.setEnabled(true);
    }
    Forms::unload<frmendmatch>();
}

void frmendmatch::cancel_Click()
{
    PlaySoundEffect(sndCommand);
    EnableRunningBoards();
    Forms::unload<frmendmatch>();
}

void frmendmatch::ShowInFrontOf(QWidget *board, const QString &caption)
{
    lblcaption->setText(caption);
    lblcaption->setVisible(!caption.isEmpty());
    StandInFrontOf(board);
    txtreason->setFocus();
}

void frmendmatch::StandInFrontOf(QWidget *board)
{
    if (QMdiSubWindow *frame = mdichild::frameOf(this)) {
        frame->setWidget(nullptr);
        frame->deleteLater();
    }
    if (parentWidget())
        setParent(nullptr);
    // Taken out of its frame, the box may already stand alone, but with the
    // flags of a plain window (a minimise and a maximise button): its own
    // fixed border without them, every time.
    const Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    if (board) {
        // Owned by the board's window: on Wayland the board's child, which
        // the compositor stacks above it; on X11 in front of it. The window
        // system learns of an owner as the box is mapped: one already in
        // view for another board is shown anew.
        const QWindow *before = windowHandle() ? windowHandle()->transientParent() : nullptr;
        if (isVisible() && before != board->window()->windowHandle())
            hide();
        platform::SetOwner(this, board);
        move(board->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    platform::RaiseAndActivate(this);
}

void frmendmatch::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    ReturnToFrontWhenDeactivated(this, event);
}

void frmendmatch::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is Cancel, and the match
    // goes on.
    CloseByWayOut(event, this, cancel, [this] { cancel_Click(); });
}

// --- "End Matches": the menu a board's end-match area pops up ---------------------

namespace cardmatch {

EndMatchMenu::EndMatchMenu(frmmenu &menu)
{
    mnuendgameadmin = menu.mnuendmatchrequests->addAction(QStringLiteral("Request Admin to End Match"));
    menu.connectItem(mnuendgameadmin, [this] { mnuendgameadmin_Click(); });
    mnureqstalemate = menu.mnuendmatchrequests->addAction(QStringLiteral("Request Stalemate"));
    menu.connectItem(mnureqstalemate, [this] { mnureqstalemate_Click(); });
}

void EndMatchMenu::mnuendgameadmin_Click()
{
    // The box the end-match area opened; a match that ended meanwhile took
    // it away, and there is then nothing to request.
    frmendmatch *box = Forms::loaded<frmendmatch>();
    const MatchKind *kind = box ? MatchKindOfEndMatchId(box->Tag) : nullptr;
    if (!kind)
        return;
    // The card boards wait while the player writes; a side game goes on.
    if (kind->cardGame)
        kind->board.setEnabled(false);
    box->ShowInFrontOf(kind->board.loaded(),
                       QStringLiteral("Type why an administrator should end this match, then click OK:"));
}

void EndMatchMenu::mnureqstalemate_Click()
{
    // The menu stays up while lines arrive: an offer for a match that has
    // ended is not sent.
    if (!OfferableMatchRunning())
        return;
    SendLine(QStringLiteral("STALEMATE"));
    ChatNotice(QStringLiteral("command"), QString(), QStringLiteral("---> ") + GetLangText(QStringLiteral("commandsent")),
               platform::vbWhite);
}

}  // namespace cardmatch

void OpenEndMatchRequest(const QString &tag, const QPoint &globalPos)
{
    frmendmatch &box = Forms::get<frmendmatch>();
    box.Tag = tag;
    const MatchKind *kind = MatchKindOfEndMatchId(tag);
    // In front of the board whose end-match area opened it from the start:
    // inside the main window it would stand behind the board, and whatever
    // the menu's choice (a stalemate offer leaves the box open), the player
    // must see it to close it.
    box.StandInFrontOf(kind ? kind->board.loaded() : nullptr);
    // A board whose stalemate nobody could answer offers the request to an
    // administrator alone.
    MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->setEnabled(!kind || kind->stalemateTag);
    PopupMenu(Forms::get<frmmenu>().mnuendmatchrequests, globalPos);
}
