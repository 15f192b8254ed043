#pragma once
// The kinds of match, one row per game: what the challenge menus, the
// end-match box, stalemate offers and the closings at the end of a match
// need to know of a game. Every list of "the games" walks this table, so a
// game is added or changed in one row and the lists cannot drift apart.
#include <QAnyStringView>
#include <span>

class QWidget;

// A game's board window: its name, and the calls that reach it.
struct MatchBoard {
    const char *name;
    QWidget &(*load)();           // the board, loaded when it is not
    QWidget *(*loaded)();         // the board when loaded, else nullptr
    void (*unload)();             // unloads the board when it is loaded
    void (*setEnabled)(bool on);  // a loaded board takes input or not; a closed one stays closed
};

struct MatchKind {
    // The word a challenge of this kind is sent and received with.
    const char *challengeWord;
    MatchBoard board;
    // The session's match flag of the kind, and its value while such a
    // match runs (any other value: none runs).
    int *flag;
    int running;
    // Played with hands chosen in the card selection. A request to an
    // administrator freezes its board while the player writes; an agreed
    // stalemate or a dropped match closes its board.
    bool cardGame;
    // The end-match box's Tag that the board's end-match area writes; the
    // box answers only for kinds that have one. nullptr: the board has no
    // end-match area.
    const char *endMatchId;
    // The box's Tag for answering a stalemate offer of this kind; nullptr:
    // none.
    const char *stalemateTag;
    // A stalemate offer goes to the first running kind by this rank, lowest
    // first. 0: an offer never reaches this kind.
    int offerRank;

    bool isRunning() const { return *flag == running; }
};

// Every kind.
std::span<const MatchKind> MatchKinds();

// The kind whose field equals the text; nullptr for none.
const MatchKind *MatchKindOfBoard(QAnyStringView board);
const MatchKind *MatchKindOfChallengeWord(QAnyStringView word);
const MatchKind *MatchKindOfEndMatchId(QAnyStringView endMatchId);
const MatchKind *MatchKindOfStalemateTag(QAnyStringView stalemateTag);
