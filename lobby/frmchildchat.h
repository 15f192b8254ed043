#pragma once
// The lobby window.
//
// STAND-IN: only the chat display and the chat input, which the session
// frame's notices write to. The issue that builds the lobby replaces this body
// with the real window.
#include "platform/richtextbox.h"

#include <QLineEdit>
#include <QWidget>

class frmchildchat : public QWidget {
    Q_OBJECT
public:
    frmchildchat();
    ~frmchildchat() override;

    platform::RichTextBox *chatin = nullptr;  // the lobby chat display
    QLineEdit *chatout = nullptr;             // the chat input
};
