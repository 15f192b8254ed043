/*
 * Gathers what a sender needs before its line goes out; the two window lookups cope with a window
 * that is not loaded by answering empty or false.
 */
#include "challenges/challengesend.h"

#include "challenges/frmchallengewaiting.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/syshelpers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"

namespace challenges {

QString SelectedLobbyEntry()
{
    const frmchildchat *lobby = Forms::loaded<frmchildchat>();
    return lobby && lobby->playerlist ? lobby->playerlist->Text() : QString();
}

// Cuts at the first blank before stripping: of "Ann 12 3" only "Ann" reaches StripRankSymbol.
QString OpponentOfEntry(const QString &entry)
{
    return StripRankSymbol(entry.section(u' ', 0, 0));
}

bool ChallengeConnectionOpen()
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con && con->Winsock.State() == platform::Winsock::sckConnected;
}

void EnterOutgoingChallenge(const QString &opponent)
{
    SetLobbyActionsEnabled(0);
    Forms::get<frmCon>().versus = opponent;
    Forms::get<frmchallengewaiting>().show();
}

}  // namespace challenges
