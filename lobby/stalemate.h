#pragma once
// Stalemate offers of a running match, and the per-opponent head-to-head
// records kept on this computer (stats/<own nick>/<opponent>.kvs).
#include <QString>
#include <functional>
#include <optional>

// The running match a stalemate offer concerns: its board window and the
// end-match box's tag for it ("stalematezd", "stalematekv", ...).
struct StalemateMatch {
    QString board;
    QString tag;
};

// The running match an offer concerns, by the session's match flags: the
// running kind of the lowest offer rank (Orrowind, Cairnfold, card war,
// tic-tac-toe, memory); none otherwise (also during paper-rock-scissors and
// connect four).
std::optional<StalemateMatch> FindStalemateMatch();

// What a stalemate does to the boards, the end-match box and the match
// state. The program's calls act on the card match's windows (touching only
// loaded boards); tests install recorders.
struct StalemateWindows {
    // Disable match.board, set the end-match box's tag to match.tag (which
    // opens the box), show the box (not modal) and put reason into its
    // txtreason.
    std::function<void(const StalemateMatch &match, const QString &reason)> offer;
    // Close the card games' boards (frmplaying, frmorrowind, frmcardwars)
    // and frmdisplaybox (those open), and the end-match box, which has
    // nothing left to answer. The side-game boards stay.
    std::function<void()> closeBoards;
    // ClearMatchVariables(flag).
    std::function<void(int flag)> clearMatchVariables;
};
StalemateWindows &StalemateWindowCalls();

// Head-to-head kinds.
constexpr int kHeadToHeadWins = 1;
constexpr int kHeadToHeadLost = 2;
constexpr int kHeadToHeadDraw = 3;

// The record file for an opponent, or none when the nickname cannot be a file
// name (it holds "\", "/", ":", "..", a wildcard or a control character, or
// is empty) or the own nickname cannot.
std::optional<QString> HeadToHeadRecordFile(const QString &opponent);
// Adds one to the count of kind (1 wins, 2 losses, 3 draws) against the
// opponent; any other kind, or a nickname that cannot be a file name, does
// nothing.
void IncrementHeadToHeadRecord(const QString &opponent, int kind);
// The count of kind against the opponent; 0 when missing, for any other kind
// and for a nickname that cannot be a file name.
qint32 ReadHeadToHeadRecord(const QString &opponent, int kind);
