#pragma once
// Refusals: the numbered reasons (AutoDeclineCode) a challenge comes back
// with, what this client does when one arrives, and the incoming challenge
// box's two decline items ("Decline", "Decline and Ignore this user", on the
// pop-up menu frmmenu.challenge).
//
// A refusal always goes out as "AUTODECLINE <code> <other player's nick>";
// the server passes the word and the code on to that player.
#include <QCursor>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class frmCon;

namespace challenges {

// What a received code ends at this client.
enum class DeclineEffect {
    // 1 to 9: a refusal of this client's challenge (or of its acceptance):
    // back to idle.
    Refused,
    // 12: the challenger withdrew: the incoming box closes, the waiting box
    // stays.
    Withdrawn,
    // 13: no valid hand was picked in time: the match is called off.
    NoHand,
    // 14 to 17: refused by the server itself: back to idle.
    RefusedByServer,
};

struct AutoDeclineCode {
    const char *code;          // as it travels, compared exactly
    const char16_t *langKey;   // [Main] key of the notice text, or nullptr
    const char16_t *fixedText; // the notice text when it is no language text
    long colour;               // &HBBGGRR
    DeclineEffect effect;
};

// Every code there is, in order. 10 and 11 are unassigned; 14 to 17 come
// only from the server.
std::span<const AutoDeclineCode> AutoDeclineCodes();
// The row of a received code field ("08", "10", "" and anything else not in
// the table: none).
const AutoDeclineCode *FindAutoDeclineCode(const QString &code);
// The notice text of a row: its fixed text, or its language text.
QString AutoDeclineText(const AutoDeclineCode &row);

// frmCon.autodecline: "AUTODECLINE <code>". An unknown code changes nothing.
// Otherwise the notice is written, then the refusal acts only when something
// of this client's is there for it to end:
//   1-9, 14-17  while the waiting box stands (an outgoing challenge, or an
//               accepted one waiting for the match): back to idle;
//   12          while an incoming challenge is pending, or after this client
//               accepted and waits or selects its cards: the incoming box
//               closes, the reply countdown stops, the lobby is idle again;
//               after an acceptance the selection and the board close too
//               (the waiting box stays);
//   13          while the selection, a card board or the waiting box is
//               loaded: selection, board and every box close, back to idle.
// A refusal that finds nothing to end (a late one, or one handled twice)
// leaves the lobby as it is.
void autodecline(frmCon &con, const QString &line);

// How a refusal finds and closes the card selection and the card boards: by
// default the windows themselves (frmselectcards; frmplaying, frmorrowind,
// frmcardwars). Tests may install their own.
struct MatchWindowCalls {
    std::function<bool()> selectionLoaded;  // frmselectcards is loaded
    std::function<bool()> cardBoardLoaded;  // frmplaying, frmorrowind or frmcardwars is loaded
    // Unload frmselectcards, then frmplaying (and the other card boards).
    std::function<void()> closeSelectionAndBoard;
};
MatchWindowCalls &DeclineMatchWindowCalls();

// The decline button of the incoming challenge box: pops up frmmenu.challenge
// ("Decline", "Decline and Ignore this user") at the position, without
// blocking.
void ShowDeclineMenu(const QPoint &globalPos = QCursor::pos());

// The lobby's reply countdown stopped and its idle picture back, as every end
// of an incoming challenge leaves it: lbltimer emptied, accept(0) shown,
// accept(1) hidden, Timer1 off. Nothing when the lobby is not loaded.
void StopReplyCountdown();

}  // namespace challenges
