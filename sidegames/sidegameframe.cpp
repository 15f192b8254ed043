// The side-game board frame; see the header.
#include "sidegames/sidegameframe.h"

#include "cardmatch/frmendmatch.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "lobby/sponsor.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/webpane.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace sidegames {

namespace {

constexpr int kTurnSeconds = 180;
constexpr int kMarkerWidth = 705;
constexpr int kMarkerHeight = 435;
constexpr int kPaneWidth = 7695;
constexpr int kPaneHeight = 1575;

// Every side board alive, so that a stalemate can reach each one's clock
// without knowing the four windows.
std::vector<SideGameFrame *> &liveBoards()
{
    static std::vector<SideGameFrame *> boards;
    return boards;
}

}  // namespace

int OwnPlayerNumber()
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con && con->creator ? 1 : 2;
}

std::optional<int> FieldInRange(const QString &field, int first, int last)
{
    const qint64 n = ValLng(field);
    if (n < first || n > last)
        return std::nullopt;
    return static_cast<int>(n);
}

QString IdleChatLine()
{
    return QStringLiteral("CHAT /me timed out.  3 minute game idle limit has been reached.");
}

SideGameFrame::SideGameFrame(const FrameLook &look) : m_look(look)
{
    setObjectName(QLatin1String(look.name));
    setWindowTitle(QLatin1String(look.caption));
    // Fixed border, a caption and nothing to close it with: a board closes
    // with the match, never by the player.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(platform::Twips(look.width), platform::Twips(look.height));
    if (!look.placedByWindows)
        move(platform::Twips(45), platform::Twips(330));

    for (int n : {1, 2}) {
        playerturn[n] = new QLabel(this);
        playerturn[n]->setObjectName(QStringLiteral("playerturn_%1").arg(n));
        playerturn[n]->setScaledContents(true);
        const QPoint at = n == 1 ? look.marker1 : look.marker2;
        platform::PlaceTwips(playerturn[n], at.x(), at.y(), kMarkerWidth, kMarkerHeight);
        playerturn[n]->hide();
    }

    // Over the picture's own end-match button: no text of its own.
    trigger_endmatch = new ClickLabel(this);
    trigger_endmatch->setObjectName(QStringLiteral("trigger_endmatch"));
    platform::PlaceTwips(trigger_endmatch, look.endMatch.x(), look.endMatch.y(), look.endMatch.width(),
                         look.endMatch.height());
    if (look.endMatchId)
        connect(trigger_endmatch, &ClickLabel::Click, this, &SideGameFrame::trigger_endmatch_Click);

    if (look.sponsorSlot != 0) {
        Frame1 = new QFrame(this);
        Frame1->setObjectName(QStringLiteral("Frame1"));
        Frame1->setFrameShape(QFrame::NoFrame);
        platform::PlaceTwips(Frame1, look.sponsorFrame.x(), look.sponsorFrame.y(), look.sponsorFrame.width(),
                             look.sponsorFrame.height());
        // Larger than its frame and moved up: only a strip of the page shows.
        WebBrowser1 = new platform::WebPane(Frame1);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        platform::PlaceTwips(WebBrowser1, -15, -345, kPaneWidth, kPaneHeight);
        WebBrowser1->setOpenLinks(false);
        WebBrowser1->setFrameShape(QFrame::NoFrame);
        WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        WebBrowser1->setToolTip(QStringLiteral("Win Tokens for 10 Clicks"));
        connect(WebBrowser1, &platform::WebPane::TitleChange, this, &SideGameFrame::WebBrowser1_TitleChange);

        Timer2 = new platform::Timer(this);
        Timer2->setObjectName(QStringLiteral("Timer2"));
        Timer2->setInterval(30000);
        Timer2->onTick = [this] { Timer2_Timer(); };
        if (look.cycleTimer) {
            tmrcycle = new platform::Timer(this);
            tmrcycle->setObjectName(QStringLiteral("tmrcycle"));
            tmrcycle->setInterval(10000);
        }
    }

    if (look.turnCountdown) {
        TimerTurn = new platform::Timer(this);
        TimerTurn->setObjectName(QStringLiteral("TimerTurn"));
        TimerTurn->setInterval(1000);
        TimerTurn->onTick = [this] { TimerTurn_Timer(); };
        timeleft = new QLabel(this);
        timeleft->setObjectName(QStringLiteral("timeleft"));
        timeleft->setTextFormat(Qt::PlainText);
        timeleft->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
        platform::PlaceTwips(timeleft, look.countdownAt.x(), look.countdownAt.y(), 285, 150);
    }

    liveBoards().push_back(this);
}

SideGameFrame::~SideGameFrame()
{
    auto &boards = liveBoards();
    boards.erase(std::remove(boards.begin(), boards.end(), this), boards.end());
}

void SideGameFrame::SetHandCursor(QWidget *control)
{
    if (control)
        control->setCursor(ProgramHandCursor());
}

void SideGameFrame::LoadFrame()
{
    LoadFormSkin(this, QLatin1String(m_look.background), &m_background, {trigger_endmatch});
    IgnoreErrors([this] { playerturn[1]->setPixmap(LoadPicture(QStringLiteral("skins/p1-turn.gif"))); });
    IgnoreErrors([this] { playerturn[2]->setPixmap(LoadPicture(QStringLiteral("skins/p2-turn.gif"))); });
    if (m_look.sponsorSlot != 0) {
        RegisterSponsorPane(m_look.sponsorSlot, WebBrowser1, Timer2);
        IgnoreErrors([this] { RefreshSponsor(m_look.sponsorSlot); });
        Timer2->setEnabled(true);
    }
}

void SideGameFrame::UnloadFrame()
{
    for (platform::Timer *t : {TimerTurn, Timer2, tmrcycle}) {
        if (t)
            t->setEnabled(false);
    }
    Timerints = 0;
    if (timeleft)
        timeleft->clear();
    gintBusy = 0;
}

int SideGameFrame::ShowTurnMarkers(const QString &mover)
{
    int n = 0;
    if (mover == QLatin1String("1"))
        n = 1;
    else if (mover == QLatin1String("2"))
        n = 2;
    else
        return 0;
    playerturn[n]->show();
    playerturn[3 - n]->hide();
    return n;
}

void SideGameFrame::TurnLine(const QString &mover)
{
    show();
    const int n = ShowTurnMarkers(mover);
    if (n == OwnPlayerNumber())
        StartTurnClock();
    else if (n != 0)
        StopTurnClock();
}

bool SideGameFrame::OwnMarkerVisible() const
{
    return !playerturn[OwnPlayerNumber()]->isHidden();
}

bool SideGameFrame::SendMove(const QString &line)
{
    playerturn[OwnPlayerNumber()]->hide();
    QPointer<SideGameFrame> self(this);
    SendLine(line);
    return !self.isNull();
}

void SideGameFrame::StartTurnClock()
{
    if (!TimerTurn)
        return;
    Timerints = kTurnSeconds;
    TimerTurn->setInterval(1000);
    TimerTurn->setEnabled(true);
}

void SideGameFrame::StopTurnClock()
{
    if (!TimerTurn)
        return;
    TimerTurn->setEnabled(false);
    Timerints = 0;
    timeleft->clear();
}

void SideGameFrame::TimerTurn_Timer()
{
    Trap(m_look.countdownErrorCode, [this] {
        Timerints = static_cast<qint16>(Timerints - 1);
        TimerTurn->setInterval(1000);
        if (Timerints >= 1 && Timerints <= kTurnSeconds) {
            timeleft->setText(QString::number(Timerints));
            platform::DoEvents();
            return;
        }
        // Time is up: the turn is forfeited, and with it the match. What
        // follows the QUIT line is the server's to decide.
        timeleft->setText(GetLangText(QStringLiteral("timeup")));
        TimerTurn->setEnabled(false);
        TimerTurn->setInterval(0);
        SendLine(IdleChatLine());
        SendLine(QuitLine(false));
        platform::MsgBox(GetLangText(QStringLiteral("gameforfeit")), platform::vbOKOnly);
    });
}

void SideGameFrame::trigger_endmatch_Click()
{
    if (!m_look.endMatchId)
        return;
    PlaySoundEffect(sndBeep);
    if (EndMatchMenuCall())
        EndMatchMenuCall()(QLatin1String(m_look.endMatchId), QCursor::pos());
}

void SideGameFrame::Timer2_Timer()
{
    IgnoreErrors([this] { RefreshSponsor(m_look.sponsorSlot); });
    if (Timer2)
        Timer2->setEnabled(true);
}

void SideGameFrame::WebBrowser1_TitleChange(const QString &title)
{
    BoardSponsorTitleChange(m_look.sponsorSlot, WebBrowser1, tmrcycle, title);
}

void SideGameFrame::closeEvent(QCloseEvent *event)
{
    // Only the end of the match closes a board.
    event->ignore();
}

void StopSideGameTurnClocks()
{
    // Copied: stopping a clock touches nothing that loads or unloads a board,
    // but the list is not the place to find out.
    const std::vector<SideGameFrame *> boards = liveBoards();
    for (SideGameFrame *board : boards)
        IgnoreErrors([board] { board->StopTurnClock(); });
}

bool RefuseWithdrawnSideGame(frmCon &con, bool keepMark)
{
    if (gintChallengeCancelled != 1)
        return false;
    const QString opponent = con.versus;
    SendLine(QStringLiteral("AUTODECLINE 12 ") + opponent);
    ClearMatchVariables(keepMark ? 1 : 0);
    SetLobbyActionsEnabled(1);
    Forms::unload<frmchallengewaiting>();
    return true;
}

EndMatchMenu &EndMatchMenuCall()
{
    static EndMatchMenu call = OpenEndMatchRequest;
    return call;
}

}  // namespace sidegames
