#pragma once
// The single report of an unexpected run-time failure.
#include "platform/errors.h"

#include <QString>
#include <exception>

// Sound, box, lobby actions off; for every code but 645 the running board is
// disabled and, when connected, QUIT is sent and the program shut down.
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
