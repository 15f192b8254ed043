/*
 * Plays the side-game client by mouse events sent to its widgets and by direct selection in the
 * lobby's list, then reads the result box back. The click helpers send press and release
 * synchronously, so the widget's handlers have run when they return. SelectPlayer waits for the
 * nick to arrive before it picks a row. ResultBoxShows does not wait: the box must be in view
 * before it is called.
 */
#include "tests/tools/sidegame_client.h"

#include "lobby/frmchildchat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <string>
#include <utility>
#include <vector>

namespace practicetest {

namespace {

void ClickAt(QWidget *control, const QPointF &at)
{
    const QPointF global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    // On release the left button is the cause but no longer among the buttons held, as Qt reports
    // a real click.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

}  // namespace

void ClickOn(QWidget *control)
{
    ClickAt(control, QPointF(control->width() / 2.0, control->height() / 2.0));
}

// visualItemRect() is in viewport coordinates, so the viewport gets the click, not the list around
// it.
void ClickItem(QListWidget *list, int row)
{
    ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
}

::testing::AssertionResult SelectPlayer(frmchildchat &lobby, const QString &nick, int timeoutMs)
{
    if (!testutil::waitUntil([&] { return lobby.playerlist->containsNick(nick); }, timeoutMs))
        return ::testing::AssertionFailure() << nick.toStdString() << " is not in the lobby's list";
    // containsNick() can be true without an entry that equals the bare nick, so an exact match is
    // looked for.
    for (int i = 0; i < lobby.playerlist->ListCount(); ++i) {
        if (lobby.playerlist->List(i) == nick) {
            lobby.playerlist->setListIndex(i);
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << nick.toStdString() << " is listed only with a rank mark";
}

::testing::AssertionResult ResultBoxShows(const End &end)
{
    const frmdisplaybox *shown = Forms::loaded<frmdisplaybox>();
    if (!shown || !shown->isVisible())
        return ::testing::AssertionFailure() << "the result box is not in view";
    const frmdisplaybox &box = *shown;
    const bool win = QLatin1String(end.result) == QLatin1String("Win");
    const bool loss = QLatin1String(end.result) == QLatin1String("Loss");
    std::vector<std::pair<const QLabel *, QString>> labels = {
        {box.lblresult, end.result}, {box.lblscore, end.score}, {box.lblopponent, end.opponent},
        {box.lblgp, end.gp},         {box.lblexp, end.exp},
    };
    // The text "1 (+1)" fits an account without an earlier win or loss; for any other result
    // neither record label is checked.
    if (win || loss)
        labels.emplace_back(win ? box.lblwins : box.lbllosses, QStringLiteral("1 (+1)"));
    std::string wrong;
    for (const auto &[label, text] : labels)
        if (label->text() != text)
            wrong += label->objectName().toStdString() + " shows \"" + label->text().toStdString() + "\", not \"" +
                     text.toStdString() + "\"; ";
    if (!box.imgokay->isVisibleTo(&box) || box.lstcards->isVisibleTo(&box) || box.cmdadd->isVisibleTo(&box))
        wrong += "a card to take is offered; ";
    if (!wrong.empty())
        return ::testing::AssertionFailure() << wrong;
    return ::testing::AssertionSuccess();
}

}  // namespace practicetest
