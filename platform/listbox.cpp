#include "platform/listbox.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

namespace platform {

void ForgetChoiceInRemovedRows(QAbstractItemView *view, const QModelIndex &parent, int first, int last)
{
    QItemSelectionModel *choice = view->selectionModel();
    if (!choice)
        return;
    auto goes = [&](const QModelIndex &index) {
        return index.isValid() && index.parent() == parent && index.row() >= first && index.row() <= last;
    };
    bool selectedGoes = false;
    for (const QItemSelectionRange &range : choice->selection()) {
        if (range.parent() == parent && range.top() <= last && range.bottom() >= first) {
            selectedGoes = true;
            break;
        }
    }
    // The item views move a removed current entry onto its neighbour, and in
    // a single-choice list they select it too: with no current entry there
    // is nothing for them to move.
    if (selectedGoes)
        choice->clear();
    else if (goes(choice->currentIndex()))
        choice->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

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

void ListBox::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    ForgetChoiceInRemovedRows(this, parent, first, last);
    QListWidget::rowsAboutToBeRemoved(parent, first, last);
}

}  // namespace platform
