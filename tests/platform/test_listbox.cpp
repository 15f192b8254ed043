/*
 * Sends mouse events to a list box and checks that a click below the last entry leaves the current
 * row and the selection alone, with or without Ctrl, while a click on an entry still moves both.
 * The same clicks on a plain QListWidget must end in an empty selection, so the test also fails
 * once Qt stops clearing it.
 */
#include "platform/listbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// The events go to the viewport, because item rectangles are in its coordinates. The release
// reports no buttons held, as the left one has just gone up.
void press(QListWidget &list, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *viewport = list.viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &up);
}

}  // namespace

TEST(ListBox, AClickOnTheEmptyPartKeepsTheSelection)
{
    platform::ListBox list;
    list.resize(120, 200);
    list.addItems({"Ember", "Frost", "Ash"});
    list.show();
    const QPoint onFrost = list.visualItemRect(list.item(1)).center();
    const QPoint belowAll(20, list.visualItemRect(list.item(2)).bottom() + 30);
    ASSERT_FALSE(list.indexAt(belowAll).isValid());

    press(list, onFrost);
    ASSERT_EQ(list.currentRow(), 1);
    ASSERT_EQ(list.selectedItems().size(), 1);

    press(list, belowAll);
    EXPECT_EQ(list.currentRow(), 1);
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().first()->text(), "Frost");
    press(list, belowAll, Qt::ControlModifier);
    EXPECT_EQ(list.selectedItems().size(), 1);

    // An entry still takes the click.
    press(list, list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(list.currentRow(), 2);
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().first()->text(), "Ash");

    // The same click on a plain item view clears: this is what the list box is for.
    QListWidget plain;
    plain.resize(120, 200);
    plain.addItems({"Ember", "Frost", "Ash"});
    plain.show();
    // Both lists have the same size and entries, so the points measured on the first one are
    // reused.
    press(plain, onFrost);
    press(plain, belowAll);
    EXPECT_TRUE(plain.selectedItems().isEmpty()) << "the toolkit's own behaviour changed: the guard may be dropped";
}
