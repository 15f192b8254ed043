#pragma once
// What every sender of a challenge shares: the selected player, the
// connection test, and the state of an outgoing challenge.
//
// Every sender tests the connection, then puts the client into the state of
// an outgoing challenge (lobby actions off, busy, the opponent kept, the
// waiting box up), and only then sends: a refusal that arrives while the
// line goes out then finds the waiting box to close, and a send without a
// connection leaves no waiting box behind.
#include <QString>

namespace challenges {

// The lobby player list's selected entry, "" for none (or no lobby).
QString SelectedLobbyEntry();
// The nick of an entry's first blank-separated word, without its rank mark.
QString OpponentOfEntry(const QString &entry);
// Whether the connection can take a line now.
bool ChallengeConnectionOpen();
// Lobby actions off (busy), the opponent into frmCon.versus, the waiting box
// shown.
void EnterOutgoingChallenge(const QString &opponent);

}  // namespace challenges
