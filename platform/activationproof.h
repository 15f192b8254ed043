#pragma once
// What the desktop gave a start of the program as proof of the person's
// action: a window manager or compositor that prevents focus stealing lets a
// window take the focus only with it. A later start passes it on to the copy
// that shows its window (platform/singleinstance.h); on X11 the program's
// own requests for the focus carry it too (platform/x11activation.h).
#include <QByteArray>
#include <QtGlobal>

namespace platform {

struct ActivationProof {
    QByteArray startupId;        // the X11 startup notification's id, "" for none
    QByteArray activationToken;  // the Wayland activation token, "" for none
    quint32 x11Time = 0;         // an X server time taken at the start, 0 for none

    bool operator==(const ActivationProof &) const = default;
};

}  // namespace platform
