#pragma once
// Helpers shared by the tests.
#include "tests/support/waituntil.h"

#include <QPoint>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>

class QWidget;

namespace testutil {

// A fresh, empty program folder for one test; restores the previous one.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return m_dir.path(); }
    // Writes a file below the folder (parents created); "\" or "/" accepted.
    void write(const QString &rel, const QByteArray &bytes) const;
    QByteArray read(const QString &rel) const;
    bool exists(const QString &rel) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A local port where a connection is refused, for as long as this object
// lives. The port stays bound (without listening, and not shared), so
// another test running beside this one cannot be given it and start
// listening there: a port taken and given back at once can be.
class RefusingPort {
public:
    RefusingPort();
    quint16 port() const { return m_socket.localPort(); }

private:
    QTcpSocket m_socket;
};

// Two neighbouring ports on 127.0.0.1, the returned one and the one below
// it, that nothing listens on now: for a server a test starts on fixed ports
// (the practice server's web port and its game port below it). They are
// drawn at random below the range the system hands out for port 0, so a test
// binding port 0 beside this one is never given them, and two tests drawing
// at once draw the same pair only by a rare chance. 0 when none was found.
quint16 FreePortPair();

// How much slower than a plain build this test build runs: time limits of
// the speed tests are multiplied by it (sanitizer builds run several times
// slower).
int timeScale();

// The processor time this thread has used since start() or restart(), in
// milliseconds: what the speed tests bound. On a machine whose cores are all
// busy the wall clock also counts the time spent waiting for a core, which
// says nothing about the code under test. The in-process servers of the
// tests run on this thread, so their share of the work is counted too.
class CpuTimer {
public:
    CpuTimer() { start(); }
    void start();
    void restart() { start(); }
    qint64 elapsed() const;

private:
    qint64 m_startNs = 0;
};

// The line the client opens every connection with: "VERSION " and the
// program's own version.
QString versionLine();

// The program folder laid out by the build (assets made by tools/), or "" when
// the tests run outside the build.
QString builtProgramFolder();

// Copies the folder from and all below it into to (made when missing), so a
// test works on its own copy of the build's files.
void copyTree(const QString &from, const QString &to);

// Makes to the same file as from: a hard link where the file system allows
// one (a large program then costs nothing), else a copy. False when neither
// works. For files nobody writes, such as the programs the build made.
bool linkOrCopy(const QString &from, const QString &to);

// Copies parts of the program folder the build laid out (folders, or files
// such as "settings.ini") into folder, so a test works on its own copy of the
// build's pictures and data. False, copying nothing, when the tests run
// outside the build.
bool copyFromBuiltProgram(const TempProgramFolder &folder, std::initializer_list<const char *> parts);

// A left click in the middle of w as the window system reports it: pressed
// and released there, with the pointer at onDesktop on the desktop (on
// Wayland the click is the only thing that tells where the pointer is).
void clickReporting(QWidget *w, const QPoint &onDesktop);

}  // namespace testutil
