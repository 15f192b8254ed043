#pragma once
// The client playing a side game in the practice lobby, as the side-game
// tests drive it: the opponent picked in the lobby's list, clicks on the
// board's controls as the mouse gives them, the board once it is in view, and
// what the end leaves in view.
#include "cardmatch/frmdisplaybox.h"
#include "core/forms.h"
#include "tests/support/testutil.h"

#include <QString>
#include <gtest/gtest.h>

class QListWidget;
class QWidget;
class frmchildchat;

namespace practicetest {

// A left click in the middle of the control.
void ClickOn(QWidget *control);
// A left click on the list's item in row.
void ClickItem(QListWidget *list, int row);

// Selects nick in the lobby's player list, as a click on it does.
::testing::AssertionResult SelectPlayer(frmchildchat &lobby, const QString &nick, int timeoutMs = 5000);

// The board once it is open and in view, or null.
template <class Board>
Board *OpenBoard(int timeoutMs = 5000)
{
    const auto inView = [] {
        const Board *board = Forms::loaded<Board>();
        return board && board->isVisible();
    };
    testutil::waitUntil(inView, timeoutMs);
    return inView() ? Forms::loaded<Board>() : nullptr;
}

// What a side game's end leaves: the board closed and the result box in view
// with the result, the score as own-other's, the opponent, the GP and
// experience with their change, the record's count one up, and nothing to
// take, so the box only closes.
struct End {
    const char *result, *score, *opponent, *gp, *exp;  // as the box shows them
};

// The result box in view shows end.
::testing::AssertionResult ResultBoxShows(const End &end);

// Waits for Board to close and the result box to show end.
template <class Board>
::testing::AssertionResult ShowsTheEnd(const End &end, int timeoutMs = 5000)
{
    const bool closed = testutil::waitUntil(
        [] {
            const frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
            return box && box->isVisible() && !Forms::isLoaded<Board>();
        },
        timeoutMs);
    if (!closed)
        return ::testing::AssertionFailure() << (Forms::isLoaded<Board>() ? "the board stayed open"
                                                                          : "no result box came");
    return ResultBoxShows(end);
}

}  // namespace practicetest
