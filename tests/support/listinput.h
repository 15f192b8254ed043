#pragma once
// A person's hand on a list: the mouse pressed on one row and released on
// another (or the same), and keys typed into it, delivered as the window
// system delivers them.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace testutil {

// Presses the left button on row `from`, moves it over row `to` with the
// button held and releases it there. The rows must be in view.
inline void DragOnList(QListWidget &list, int from, int to)
{
    QWidget *viewport = list.viewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const QPointF local(at);
        QMouseEvent e(type, local, viewport->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    const QPoint start = list.visualItemRect(list.item(from)).center();
    const QPoint end = list.visualItemRect(list.item(to)).center();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    if (end != start)
        send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// A click: pressed and released on the same row.
inline void ClickOnList(QListWidget &list, int row)
{
    DragOnList(list, row, row);
}

inline void TypeKey(QWidget &widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

}  // namespace testutil
