#include "lobby/frmchildchat.h"

#include <QVBoxLayout>

// Stand-in body; see the header.
frmchildchat::frmchildchat()
{
    auto *layout = new QVBoxLayout(this);
    chatin = new platform::RichTextBox(this);
    chatin->setReadOnly(true);
    chatout = new QLineEdit(this);
    layout->addWidget(chatin);
    layout->addWidget(chatout);
}

frmchildchat::~frmchildchat() = default;
