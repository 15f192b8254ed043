// The real program as the build made it, started offscreen in a program
// folder of its own and ended by a person's click, many times over: it must
// end promptly every time. The start window's Quit plays the click's sound,
// so the program ends while the sound effect is still loading; the plug-in
// that clicks (program/driver) has the program's other sounds start loading
// just before, so the media library's loader is busy at the end every time,
// not only now and then.
#include "buildpaths.h"
#include "tests/program/programfolder.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Starts of the program one after another in one program folder, each ended
// by a click on a button as soon as it shows (tests/program/driver).
class Starts {
public:
    Starts(const QString &folder, const QString &window, const QString &button, int count)
        : m_folder(folder), m_driver(QStringLiteral("corvanthdriver:") + window + QLatin1Char('/') + button),
          m_left(count)
    {
    }

    // How long each start that ended took from the click to its end (ms).
    std::vector<qint64> endTimes;
    // Starts that had not ended long after the click; they were killed.
    int hung = 0;
    // What went wrong otherwise: a crash, a failed start, a button never shown.
    std::vector<std::string> faults;

    bool done() const { return m_left == 0 && !m_process; }

    // One step of the runs: starts the next, or looks at the one running.
    void step(qint64 showDeadlineMs, qint64 hangDeadlineMs)
    {
        if (!m_process) {
            if (m_left > 0)
                start();
            return;
        }
        if (m_process->error() == QProcess::FailedToStart) {
            faults.push_back("the program did not start: " + m_process->errorString().toStdString());
            finish();
        } else if (m_endedAt >= 0) {
            if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0)
                faults.push_back("the program ended with " + std::to_string(m_process->exitCode()) +
                                 (m_process->exitStatus() == QProcess::CrashExit ? " (crashed)" : "") + ": " +
                                 m_said.toStdString());
            else if (m_clickedAt < 0)
                faults.push_back("the program ended before the click: " + m_said.toStdString());
            else
                endTimes.push_back(m_endedAt - m_clickedAt);
            finish();
        } else if (m_clickedAt < 0 && m_clock.elapsed() > showDeadlineMs) {
            faults.push_back("the button never showed: " + m_said.toStdString());
            finish();
        } else if (m_clickedAt >= 0 && m_clock.elapsed() - m_clickedAt > hangDeadlineMs) {
            ++hung;
            finish();
        }
    }

private:
    void start()
    {
        --m_left;
        m_said.clear();
        m_clickedAt = -1;
        m_endedAt = -1;
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVANTH_TEST_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), m_driver);
        env.insert(QStringLiteral("CORVANTH_DRIVER_LOADING_SOUNDS"), QStringLiteral("1"));
        m_process->setProcessEnvironment(env);
        m_process->setWorkingDirectory(m_folder);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // The times are taken as the events come, not when the runs are next
        // looked at.
        QObject::connect(m_process.get(), &QProcess::readyRead, [this] {
            m_said += m_process->readAll();
            if (m_clickedAt < 0 && m_said.contains("corvanthdriver: clicked"))
                m_clickedAt = m_clock.elapsed();
        });
        QObject::connect(m_process.get(), &QProcess::finished, [this] { m_endedAt = m_clock.elapsed(); });
        m_clock.start();
        m_process->start(m_folder + QStringLiteral("/corvanth"), QStringList());
    }
    void finish()
    {
        // Only a run over its deadline is still running: it is this test's own child.
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
        m_process.reset();
    }

    QString m_folder;
    QString m_driver;
    int m_left;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_said;
    QElapsedTimer m_clock;
    qint64 m_clickedAt = -1;
    qint64 m_endedAt = -1;
};

TEST(ProgramEnd, QuitInTheStartWindowEndsTheProgramPromptlyWhileItsClickSoundLoads)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty() || !QFileInfo(built + QStringLiteral("/corvanth")).isExecutable())
        GTEST_SKIP() << "no program built";

    // The service's web server has no server list: the start window opens
    // with the realm down, without a box.
    testsupport::HttpServer web;
    ASSERT_TRUE(web.listen());

    // Twenty starts in four folders side by side (one folder runs one copy at
    // a time), five after one another in each: the splash of each start takes
    // seconds.
    constexpr int kFolders = 4;
    constexpr int kStartsPerFolder = 5;
    const int scale = testutil::timeScale();
    // The program must end within two seconds of the click; one that has not
    // ended long after that will never end by itself.
    const qint64 hangDeadlineMs = 15000 * scale;
    const qint64 showDeadlineMs = 60000 * scale;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<std::unique_ptr<Starts>> lanes;
    for (int i = 0; i < kFolders; ++i) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_TRUE(programtest::layOutProgramFolder(built, folders.back()->path(), web.baseUrl()));
        lanes.push_back(std::make_unique<Starts>(folders.back()->path(), QStringLiteral("frmstart"),
                                                 QStringLiteral("Quit"), kStartsPerFolder));
    }
    const bool allDone = testutil::waitUntil(
        [&] {
            bool done = true;
            for (const auto &lane : lanes) {
                lane->step(showDeadlineMs, hangDeadlineMs);
                done = done && lane->done();
            }
            return done;
        },
        int(kStartsPerFolder * (showDeadlineMs + hangDeadlineMs)));
    ASSERT_TRUE(allDone);

    int hung = 0;
    std::vector<qint64> times;
    for (const auto &lane : lanes) {
        hung += lane->hung;
        times.insert(times.end(), lane->endTimes.begin(), lane->endTimes.end());
        for (const std::string &fault : lane->faults)
            ADD_FAILURE() << fault;
    }
    std::sort(times.begin(), times.end());
    std::cout << kFolders * kStartsPerFolder << " starts: " << hung << " hung; " << times.size()
              << " ended, from the click to the end (ms):";
    for (qint64 t : times)
        std::cout << ' ' << t;
    std::cout << std::endl;
    EXPECT_EQ(hung, 0) << "starts that never ended after the click";
    EXPECT_EQ(int(times.size()), kFolders * kStartsPerFolder);
    if (!times.empty()) {
        EXPECT_LT(times.back(), 2000 * scale) << "the slowest end took longer than two seconds after the click";
    }
}

}  // namespace
