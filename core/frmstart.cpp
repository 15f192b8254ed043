#include "core/frmstart.h"

#include <QVBoxLayout>

// Stand-in body; see the header.
frmstart::frmstart()
{
    setWindowTitle(QStringLiteral("Corvanth"));
    auto *layout = new QVBoxLayout(this);
    label1 = new QLabel(this);
    label1->setTextFormat(Qt::PlainText);
    txtproxy_port = new QLineEdit(this);
    layout->addWidget(label1);
    layout->addWidget(txtproxy_port);
    Timer1 = new platform::Timer(this);
    Timer1->setInterval(10000);
}

frmstart::~frmstart() = default;
