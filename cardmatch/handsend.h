#pragma once
// The five-card hand going to the server: chosen in the card selection, or
// dealt again by the server's sudden death. Both send it alike.
#include <QString>

#include <functional>

namespace cardmatch {

// Sends the hand: one MYCARD line a slot, in slot order, the blanks of each
// name written "%20", with events run before and after each line; each card
// sent is recorded in gstrMyHand. Then showHand puts the hand into the own
// column of the board, and READY with the player's nick goes out.
//
// stillThere says whether the window the hand belongs to is still there:
// once it is not (the match ended while events ran), nothing more is sent
// or shown. Returns stillThere() at the end: false when the hand stopped
// short or the window went with the last line.
bool SendHand(const QString (&hand)[5], const std::function<bool()> &stillThere,
              const std::function<void()> &showHand);

}  // namespace cardmatch
