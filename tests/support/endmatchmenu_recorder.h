#pragma once
// Records which game's end-match menu the boards ask for, in place of the
// menu, for as long as it lives; then the menu the program had comes back,
// so a later test in the same program still opens the real one.
#include "sidegames/sidegameframe.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace testutil {

class EndMatchMenuRecorder {
public:
    EndMatchMenuRecorder() : m_previous(sidegames::EndMatchMenuCall())
    {
        sidegames::EndMatchMenuCall() = [this](const QString &endMatchId, const QPoint &globalPos) {
            asked << endMatchId;
            at << globalPos;
        };
    }
    ~EndMatchMenuRecorder() { sidegames::EndMatchMenuCall() = m_previous; }
    EndMatchMenuRecorder(const EndMatchMenuRecorder &) = delete;
    EndMatchMenuRecorder &operator=(const EndMatchMenuRecorder &) = delete;

    QStringList asked;  // the end-match ids, in the order asked
    QList<QPoint> at;   // where on the desktop each menu was to open

private:
    sidegames::EndMatchMenu m_previous;
};

}  // namespace testutil
