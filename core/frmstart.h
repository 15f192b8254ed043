#pragma once
// The start window: server list, login and connecting.
//
// STAND-IN: only the controls the connection window touches (the status line,
// the 10-second connect timer, the local-port box and the tag). The issue that
// builds the start window replaces this body with the real window.
#include "platform/timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class frmstart : public QWidget {
    Q_OBJECT
public:
    frmstart();
    ~frmstart() override;

    QLabel *label1 = nullptr;          // status line
    platform::Timer *Timer1 = nullptr; // gives up connecting after ten seconds
    QLineEdit *txtproxy_port = nullptr;// local port to connect from
    QString Tag;
};
