// Refusals arriving (AUTODECLINE) and the incoming challenge box's decline
// items.
#include "challenges/declining.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/challengemenu.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/events.h"

#include <QLabel>
#include <array>

namespace challenges {

namespace {

using platform::clrGrey;
using platform::vbRed;

constexpr std::array<AutoDeclineCode, 15> kCodes{{
    {"1", u"challengeignore", nullptr, clrGrey, DeclineEffect::Refused},
    {"2", u"challengewager", nullptr, clrGrey, DeclineEffect::Refused},
    {"3", u"challengeautodecline", nullptr, clrGrey, DeclineEffect::Refused},
    {"4", u"challengereading", nullptr, clrGrey, DeclineEffect::Refused},
    {"5", u"challengeaway", nullptr, clrGrey, DeclineEffect::Refused},
    {"6", u"challengepanel", nullptr, clrGrey, DeclineEffect::Refused},
    {"7", u"challengenoreply", nullptr, clrGrey, DeclineEffect::Refused},
    {"8", u"challengedeclined", nullptr, clrGrey, DeclineEffect::Refused},
    {"9", u"challengenotenoughcards", nullptr, clrGrey, DeclineEffect::Refused},
    {"12", u"cancelchallenge", nullptr, clrGrey, DeclineEffect::Withdrawn},
    {"13", u"cancelchallenge2", nullptr, clrGrey, DeclineEffect::NoHand},
    {"14", u"challengelvldifference", nullptr, clrGrey, DeclineEffect::RefusedByServer},
    {"15", u"challengetraderules", nullptr, clrGrey, DeclineEffect::RefusedByServer},
    {"16", nullptr,
     u"The user you tried to trade with or yourself cannot trade because you had a newdeck today.", vbRed,
     DeclineEffect::RefusedByServer},
    {"17", nullptr,
     u"The user you permitted is not of proper experience to play with the rules you have selected or because "
     u"he had a newdeck",
     vbRed, DeclineEffect::RefusedByServer},
}};

// The refused player's lobby: no box left, the rules reset, the actions on.
void ReturnToIdle()
{
    Forms::unload<frmchallengewaiting>();
    ClearMatchVariables(0);
    SetLobbyActionsEnabled(1);
    gintBusy = 0;
    SetLobbyActionsEnabled(1);
}

bool SelectionLoaded()
{
    const MatchWindowCalls &calls = DeclineMatchWindowCalls();
    return calls.selectionLoaded && calls.selectionLoaded();
}

bool CardBoardLoaded()
{
    const MatchWindowCalls &calls = DeclineMatchWindowCalls();
    return calls.cardBoardLoaded && calls.cardBoardLoaded();
}

void CloseSelectionAndBoard()
{
    const MatchWindowCalls &calls = DeclineMatchWindowCalls();
    if (calls.closeSelectionAndBoard)
        calls.closeSelectionAndBoard();
}

// This client accepted a challenge and now waits for the match or picks its
// cards: the accepting side is the one without frmCon.creator ticked.
bool AcceptedAndWaitingOrSelecting()
{
    const frmCon *con = Forms::loaded<frmCon>();
    if (con && con->creator)
        return false;
    return Forms::isLoaded<frmchallengewaiting>() || SelectionLoaded();
}

// Switches the incoming box's own timer off and forgets its challenger.
void StopChallengeBox()
{
    if (frmchallenge *box = Forms::loaded<frmchallenge>()) {
        box->Timer1->setEnabled(false);
        box->Timer1->setInterval(0);
        box->Tag.clear();
    }
}

QString Challenger()
{
    const frmchallenge *box = Forms::loaded<frmchallenge>();
    return box ? box->Tag : QString();
}

// A decline item: "AUTODECLINE 8 <challenger>", the lines that came meanwhile
// handled, then the box's timer off. The challenger is read once, so that
// what follows names the player the line named whatever the yield let in.
QString SendDecline()
{
    PlaySoundEffect(sndCommand);
    const QString challenger = Challenger();
    SendLine(QStringLiteral("AUTODECLINE 8 ") + challenger);
    platform::DoEvents();
    StopChallengeBox();
    return challenger;
}

}  // namespace

std::span<const AutoDeclineCode> AutoDeclineCodes()
{
    return kCodes;
}

const AutoDeclineCode *FindAutoDeclineCode(const QString &code)
{
    for (const AutoDeclineCode &row : kCodes) {
        if (code == QLatin1String(row.code))
            return &row;
    }
    return nullptr;
}

QString AutoDeclineText(const AutoDeclineCode &row)
{
    if (row.fixedText)
        return QString::fromUtf16(row.fixedText);
    return GetLangText(QString::fromUtf16(row.langKey));
}

MatchWindowCalls &DeclineMatchWindowCalls()
{
    static MatchWindowCalls calls{
        [] { return Forms::isLoaded<frmselectcards>(); },
        [] {
            return Forms::isLoaded<frmplaying>() || Forms::isLoaded<frmorrowind>() || Forms::isLoaded<frmcardwars>();
        },
        [] {
            Forms::unload<frmselectcards>();
            Forms::unload<frmplaying>();
            // The Orrowind and card-war boards the selection loaded go too: a
            // hidden board left behind would keep its timers running.
            Forms::unload<frmorrowind>();
            Forms::unload<frmcardwars>();
        },
    };
    return calls;
}

void StopReplyCountdown()
{
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby)
        return;
    lobby->lbltimer->clear();
    lobby->accept[0]->setVisible(true);
    lobby->accept[1]->setVisible(false);
    lobby->Timer1->setEnabled(false);
}

void autodecline(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const AutoDeclineCode *row = FindAutoDeclineCode(f[1]);
    if (!row)
        return;

    ChatNotice(GetLangBlock(QStringLiteral("declined")), QString(), AutoDeclineText(*row), row->colour);

    // Whether the refusal still has something to end is decided before
    // anything is closed.
    const bool waiting = Forms::isLoaded<frmchallengewaiting>();
    switch (row->effect) {
    case DeclineEffect::Refused:
        if (!waiting)
            return;
        break;
    case DeclineEffect::RefusedByServer:
        if (!waiting)
            return;
        ClearMatchVariables(0);
        Forms::unload<frmchallengewaiting>();
        break;
    case DeclineEffect::Withdrawn: {
        const bool pending = gintChallengePending == -1;
        const bool accepted = AcceptedAndWaitingOrSelecting();
        if (!pending && !accepted)
            return;
        ClearMatchVariables(0);
        Forms::unload<frmchallenge>();
        StopReplyCountdown();
        gintChallengePending = 0;
        SetLobbyActionsEnabled(1);
        if (accepted)
            CloseSelectionAndBoard();
        return;  // the waiting box, if any, stays
    }
    case DeclineEffect::NoHand:
        if (!waiting && !SelectionLoaded() && !CardBoardLoaded())
            return;
        ClearMatchVariables(0);
        Forms::unload<frmchallenge>();
        CloseSelectionAndBoard();
        break;
    }
    ReturnToIdle();
}

void ShowDeclineMenu(const QPoint &globalPos)
{
    PopupMenu(Forms::get<frmmenu>().challenge, globalPos);
}

DeclineMenu::DeclineMenu(frmmenu &menu)
{
    decline = menu.challenge->addAction(QStringLiteral("Decline"));
    menu.connectItem(decline, [this] { decline_Click(); });
    IDecline = menu.challenge->addAction(QStringLiteral("Decline and Ignore this user"));
    menu.connectItem(IDecline, [this] { IDecline_Click(); });
}

void DeclineMenu::decline_Click()
{
    SendDecline();
    StopReplyCountdown();
    SetLobbyActionsEnabled(1);
    Forms::unload<frmchallenge>();
    gintChallengePending = 0;
    gintBusy = 0;
}

void DeclineMenu::IDecline_Click()
{
    // The ignore entry and the notice name the player the line named.
    const QString challenger = SendDecline();
    Forms::unload<frmchallenge>();
    StopReplyCountdown();
    SetLobbyActionsEnabled(1);
    // A box without a challenger has nobody to ignore; an entry the options
    // file refuses is not announced as made.
    if (!challenger.isEmpty() &&
        WriteIni(QStringLiteral("Ignore"), challenger, QStringLiteral("1"), GetIniFile()) != 0)
        ChatNotice(GetLangBlock(QStringLiteral("ignore")), challenger, GetLangText(QStringLiteral("ignore")),
                   platform::clrLightOrange);
    gintChallengePending = 0;
    gintBusy = 0;
}

}  // namespace challenges
