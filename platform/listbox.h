#pragma once
// A list box as the windows' lists behave: a click on the empty part of the
// list below its last entry keeps the selection (a list box only changes its
// selection for a click on an entry), so what a window shows beside its list
// and what the list holds never disagree; and when the chosen entry is
// removed, nothing is chosen, where the item views would choose its
// neighbour for the user.
#include <QListWidget>

class QAbstractItemView;

namespace platform {

// For a view's rowsAboutToBeRemoved, before the view's own: when rows first
// to last under parent hold the chosen entry (selected or current), the view
// is left with nothing chosen, so an action on "the selected entry" can never
// fall on a neighbour that the user did not pick.
void ForgetChoiceInRemovedRows(QAbstractItemView *view, const QModelIndex &parent, int first, int last);

class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last) override;
};

}  // namespace platform
