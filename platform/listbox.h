#pragma once
// A list box as the windows' lists behave: a click on the empty part of the
// list below its last entry keeps the selection (a list box only changes its
// selection for a click on an entry), so what a window shows beside its list
// and what the list holds never disagree.
#include <QListWidget>

namespace platform {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

}  // namespace platform
