#pragma once
// STAND-IN: the connect-four board, opened afresh by the acceptance of a
// challenge; the board itself comes with the side games.
#include <QLabel>
#include <QString>
#include <QWidget>

class frmconnect4 : public QWidget {
    Q_OBJECT
public:
    frmconnect4();
    ~frmconnect4() override;
};
