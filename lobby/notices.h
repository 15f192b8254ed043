#pragma once
// Helpers of the lobby notice handlers (frmCon::remplayer, wordcommand, ...).
#include <QString>

// True for a player-list entry that stands for the departed player: the
// nickname itself, or the nickname behind one of the rank marks "@", "+" or
// "*" (letter case counting; an entry marked "#" is not matched).
bool MatchesDepartedNick(const QString &entry, const QString &nick);

// The two reserved cards whose owned counts are never emptied: the
// placeholder "xxxxxx" and the special card named after a player (the
// SpecialCard setting). Whole names, letter case counting.
bool IsReservedCard(const QString &name);
