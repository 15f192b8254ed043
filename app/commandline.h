#pragma once
// The program's command line, read before any window or display is touched:
// the usage, the version and a mistaken option are answered without one.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action {
        Run,      // start the program
        Print,    // print text on standard output and end with status
        Refuse,   // print text on standard error and end with status
    };
    Action action = Action::Run;
    QString text;    // the usage, the version line or the one-line complaint
    int status = 0;  // 0 for the usage and the version, 2 for a mistake
    bool practice = false;
    // The toolkit's own -platform and -display, which decide the display the
    // program needs; empty when not given.
    QByteArray platform;
    QByteArray display;
};

// Reads the arguments, the program's name first.
CommandLine ReadCommandLine(const QStringList &arguments);

// The toolkit's own options the program passes on to it, without dashes
// ("platform", "display", ...): the README and the manual page name each.
QStringList ToolkitOptionNames();
