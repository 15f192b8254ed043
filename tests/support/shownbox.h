#pragma once
// The real message or input box a step opens, caught as it shows: whether it
// is a window of its own and which window it belongs to (its window handle's
// transient parent, what the window system is told). The dialogs seam shows
// its real boxes meanwhile (whatever responder the test installed), and the
// box is closed by Escape as soon as it is seen.
#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

namespace testsupport {

struct ShownBox {
    bool topLevel = false;
    QPointer<QWindow> owner;  // the box's window handle's transient parent
    QString title;
};

// Runs open, which is to show a box (and wait for its answer); nullopt when
// no box showed by the time open returned.
inline std::optional<ShownBox> CatchBox(const std::function<void()> &open)
{
    const platform::DialogResponder previous = platform::setDialogResponder({});
    std::optional<ShownBox> caught;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QDialog *>(top);
            if (!box || !box->isVisible() || caught)
                continue;
            ShownBox seen;
            seen.topLevel = box->isWindow() && !box->parentWidget();
            seen.owner = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            seen.title = box->windowTitle();
            caught = seen;
            box->reject();
        }
    });
    look.start(5);
    open();
    look.stop();
    platform::setDialogResponder(previous);
    return caught;
}

}  // namespace testsupport
