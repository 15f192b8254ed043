#include "platform/windowowner.h"

#include "platform/x11activation.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

void SetOwner(QWidget *window, const QWidget *owner)
{
    const QWidget *top = owner ? owner->window() : nullptr;
    if (!top || top == window || !window->isWindow())
        return;
    window->setAttribute(Qt::WA_NativeWindow);  // a window handle to set the owner on
    QWindow *handle = window->windowHandle();
    QWindow *ownerHandle = top->windowHandle();
    if (!handle || !ownerHandle || handle->transientParent() == ownerHandle)
        return;
    handle->setTransientParent(ownerHandle);
    x11::WriteOwner(handle);
    // The toolkit forgets an owner whose window goes; the window system
    // would leave the window on its own, and a click on the window beneath
    // would bury it.
    const QPointer<QWindow> next(ownerHandle->transientParent());
    QObject::connect(ownerHandle, &QObject::destroyed, handle, [handle, next] {
        if (handle->transientParent())
            return;
        handle->setTransientParent(next.data());
        x11::WriteOwner(handle);
    });
}

}  // namespace platform
