#pragma once
// A test of the built program on X servers of the test's own: a program
// folder laid out from the build, whose service web server has no server
// list (the start window opens with the realm down, without a box).
#include "tests/program/programfolder.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace programtest {

// Starts on process an Xvfb of the test's own with one screen of that size
// (as "1024x768x24") and the extra arguments given, on a display number it
// picks itself. Returns ":<number>" once it takes connections, or an empty
// string when it did not start.
inline QString StartXvfb(QProcess &process, const QString &screen, const QStringList &arguments = {})
{
    process.start(QStringLiteral("Xvfb"),
                  QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")} +
                      arguments);
    QByteArray said;
    // The server writes its display number once it takes connections.
    testutil::waitUntil(
        [&] {
            said += process.readAllStandardOutput();
            return said.contains('\n') || process.state() == QProcess::NotRunning;
        },
        30000 * testutil::timeScale());
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    return ok ? QStringLiteral(":%1").arg(number) : QString();
}

class XProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_built = testutil::builtProgramFolder();
        if (m_built.isEmpty() || !QFileInfo(m_built + QStringLiteral("/corvanth")).isExecutable())
            GTEST_SKIP() << "no program built";
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
        ASSERT_TRUE(m_web.listen());
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(layOutProgramFolder(m_built, m_folder.path(), m_web.baseUrl()));
    }

    QString m_built;
    testsupport::HttpServer m_web;
    QTemporaryDir m_folder;
};

}  // namespace programtest
