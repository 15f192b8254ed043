#pragma once
// A player's way through a window's controls, as real events: an item chosen
// from its open menu with the mouse or the keyboard, a click on a control, a
// key pressed in it. The handler then runs inside Qt's own event code, which
// goes on using the menu or control after the handler returns.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace testutil {

enum class By { Mouse, Keyboard };

// Opens the menu that holds item and chooses item in it. False when the item
// stands in no menu.
inline bool chooseMenuItem(QAction *item, By by)
{
    QMenu *menu = nullptr;
    for (QObject *o : item->associatedObjects()) {
        if ((menu = qobject_cast<QMenu *>(o)))
            break;
    }
    if (!menu)
        return false;
    menu->popup(QPoint(0, 0));
    QPointer<QMenu> alive(menu);
    if (by == By::Mouse) {
        const QPointF at = menu->actionGeometry(item).center();
        const QPointF global = menu->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        if (alive)
            QApplication::sendEvent(menu, &release);
    } else {
        menu->setActiveAction(item);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    }
    return true;
}

// A left click on a control, pressed and released over it.
inline void click(QWidget *control)
{
    const QPointF at = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(at);
    QPointer<QWidget> alive(control);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (alive)
        QApplication::sendEvent(control, &release);
}

}  // namespace testutil
