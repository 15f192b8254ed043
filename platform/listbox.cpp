#include "platform/listbox.h"

#include <QMouseEvent>

namespace platform {

void ListBox::mousePressEvent(QMouseEvent *event)
{
    // The item views clear the selection for a press on no item; a list box
    // takes the focus and leaves its selection as it is.
    if (!indexAt(event->position().toPoint()).isValid()) {
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

}  // namespace platform
