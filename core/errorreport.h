#pragma once
// The single report of an unexpected run-time failure.
#include "core/forms.h"
#include "platform/errors.h"

#include <QPointer>
#include <QString>
#include <exception>
#include <utility>

// Sound, box, lobby actions off; for every code but 645 the running board is
// disabled and, when connected, QUIT is sent and the program shut down. 645
// only reports: the lobby is given back as it was once its box is closed.
void HandleError(const QString &errorText, int code);

// Disables the board of the running match (it stays visible, takes no input):
// the first of card war, Orrowind and Cairnfold whose flag is set. Returns the
// name of the window it acted on, "" when no match runs.
QString DisableRunningBoard();

// Runs body; a run-time failure inside it is reported with the code and the
// rest of body is skipped. Returns true when body ran to its end.
template <class F>
bool Trap(int code, F &&body)
{
    try {
        body();
        return true;
    } catch (const platform::RuntimeError &e) {
        HandleError(e.description(), code);
    } catch (const std::exception &e) {
        HandleError(QString::fromLocal8Bit(e.what()), code);
    }
    return false;
}

// Runs body and ignores a run-time failure inside it (the steps that the
// program lets fail silently).
template <class F>
void IgnoreErrors(F &&body)
{
    try {
        body();
    } catch (const std::exception &) {
    }
}

// The steps of a handler that resumes after errors, run one at a time: a step
// that fails costs only itself, and once the owner (the window the handler
// belongs to) is unloaded, which a step that lets events run may cause, no
// further step runs.
//
// It is also the one way a handler asks whether its window is still there
// after events ran (a pause, a box, a line sent, DoEvents): alive(), where
// the handler's own error handling (Trap) is to stay around the steps.
// An unloaded window counts as gone at once (its destruction may wait for the
// event it handles to end), and a window re-created meanwhile is another
// one: the steps of the old one do not act on it.
//
//   Steps step(this);
//   step([&] { chatout->setText(text); });
//   if (!step([&] { SendLine(line); }))
//       return;  // the window went while the line was sent
//   Pause(1);
//   if (!step.alive())
//       return;
template <class Owner>
class Steps {
public:
    explicit Steps(Owner *owner) : m_owner(owner) {}

    // Runs body unless the owner is gone. Returns true when the owner is
    // still there afterwards.
    template <class F>
    bool operator()(F &&body)
    {
        if (!m_owner)
            return false;
        IgnoreErrors(std::forward<F>(body));
        return alive();
    }
    bool alive() const { return !Forms::isGone(m_owner.data()); }

private:
    QPointer<Owner> m_owner;
};
