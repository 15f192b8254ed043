// The side-game board frame; see the header.
#include "sidegames/sidegameframe.h"

#include "cardmatch/boardparts.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/matchkinds.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "core/windowparts.h"
#include "lobby/sponsor.h"
#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/webpane.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <vector>

namespace sidegames {

namespace {

constexpr int kTurnSeconds = kLongestTurnSeconds;
constexpr int kMarkerWidth = 705;
constexpr int kMarkerHeight = 435;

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

SideGameFrame::SideGameFrame(const FrameLook &look) : m_look(look)
{
    // A board closes with its match; the player may close one only once its
    // match is over.
    SetupMatchWindow(this, QLatin1String(look.name), QLatin1String(look.caption), look.width, look.height);
    // Clear of the lobby's chat input, buttons and links as it opens.
    windowowner::OpenClearOfUncovered(this);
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
        const SponsorStrip strip = MakeSponsorStrip(this, look.sponsorFrame.x(), look.sponsorFrame.y(),
                                                    look.sponsorFrame.width(), look.sponsorFrame.height());
        Frame1 = strip.Frame1;
        WebBrowser1 = strip.WebBrowser1;
        WebBrowser1->setFrameShape(QFrame::NoFrame);
        connect(WebBrowser1, &platform::WebPane::TitleChange, this, &SideGameFrame::WebBrowser1_TitleChange);

        Timer2 = MakeNamedTimer(this, "Timer2", 30000, [this] { Timer2_Timer(); });
        if (look.cycleTimer)
            tmrcycle = MakeNamedTimer(this, "tmrcycle", 10000);
    }

    if (look.turnCountdown) {
        TimerTurn = MakeNamedTimer(this, "TimerTurn", 1000, [this] { TimerTurn_Timer(); });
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
    const bool skinned = LoadFormSkin(this, QLatin1String(m_look.background), &m_background, {trigger_endmatch});
    DarkenControls(this);
    if (!skinned && m_look.endMatchId)
        ShowOwnFace(trigger_endmatch, QStringLiteral("END MATCH"));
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
    Steps step(this);
    SendLine(line);
    return step.alive();
}

void SideGameFrame::StartTurnClock()
{
    if (!TimerTurn)
        return;
    StartTurnCountdown(Timerints, kTurnSeconds, TimerTurn);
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
    // Time is up: the turn is forfeited, and with it the match. What follows
    // the QUIT line is the server's to decide.
    TurnCountdownTick(m_look.countdownErrorCode, Timerints, TimerTurn, timeleft);
}

void SideGameFrame::trigger_endmatch_Click()
{
    if (m_look.endMatchId)
        PopEndMatchMenu(QLatin1String(m_look.endMatchId), trigger_endmatch->ClickedAt());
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

void SideGameFrame::OfferCloseAsMatchStands()
{
    // The same test as the close itself.
    const MatchKind *kind = MatchKindOfBoard(QLatin1String(m_look.name));
    OfferWindowClose(this, kind && !kind->isRunning());
}

void SideGameFrame::closeEvent(QCloseEvent *event)
{
    // During its match a board has no way out but END MATCH. Once the match
    // is over (an agreed stalemate leaves the board open until the next
    // game's end) the close takes it away as that end would.
    const MatchKind *kind = MatchKindOfBoard(QLatin1String(m_look.name));
    if (!kind || kind->isRunning()) {
        event->ignore();
        return;
    }
    CloseByWayOut(event, this, [kind] {
        if (kind->isRunning())
            return;
        // A board that closes frees a player busy with no other match.
        const auto kinds = MatchKinds();
        const bool otherMatch =
            std::any_of(kinds.begin(), kinds.end(), [](const MatchKind &k) { return k.isRunning(); });
        const int busy = gintBusy;
        kind->board.unload();
        if (otherMatch)
            gintBusy = busy;
    });
}

void ShowScores(QLabel *player1, QLabel *player2, const QString &score1, const QString &score2)
{
    player1->setText(score1);
    player1->adjustSize();
    player2->setText(score2);
    player2->adjustSize();
}

void StopSideGameTurnClocks()
{
    // Copied: stopping a clock touches nothing that loads or unloads a board,
    // but the list is not the place to find out.
    const std::vector<SideGameFrame *> boards = liveBoards();
    for (SideGameFrame *board : boards)
        IgnoreErrors([board] { board->StopTurnClock(); });
}

void OfferBoardClosesAsMatchesStand()
{
    for (SideGameFrame *board : liveBoards())
        IgnoreErrors([board] { board->OfferCloseAsMatchStands(); });
}

void MarkSideMatchRunning(int &matchFlag)
{
    matchFlag = -1;
    OfferBoardClosesAsMatchesStand();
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

void PopEndMatchMenu(const QString &endMatchId, const QPoint &globalPos)
{
    PlaySoundEffect(sndBeep);
    if (EndMatchMenuCall())
        EndMatchMenuCall()(endMatchId, globalPos);
}

}  // namespace sidegames
