#pragma once
// A test of the built program on X servers of the test's own: a program
// folder laid out from the build, whose service web server has no server
// list (the start window opens with the realm down, without a box).
#include "platform/singleinstance.h"
#include "tests/program/programfolder.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace programtest {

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

    void TearDown() override { forgetCopy(m_folder.path()); }

    // Clears what a copy started from folder left behind for a second start.
    static void forgetCopy(const QString &folder)
    {
        QLocalServer::removeServer(
            platform::SingleInstance::serverName(platform::SingleInstance::keyForFolder(folder)));
    }

    QString m_built;
    testsupport::HttpServer m_web;
    QTemporaryDir m_folder;
};

}  // namespace programtest
