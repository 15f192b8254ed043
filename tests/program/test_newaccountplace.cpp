// "New Account" on a 1024x768 screen under real window managers: the start
// window and the account window are both whole on the screen and clear of each
// other, the account window's whole frame included. Metacity's frame reaches
// beyond the borders it draws (resize borders it does not draw), and on a
// screen without a compositor it paints that reach over whatever lies below.
#include "tests/program/desktopprogram.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using testsupport::XDesktop;

namespace {

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y());
}

// A 1024x768 screen, with the window manager's compositor where it has one,
// as desktops run it.
class NewAccountPlace : public programtest::DesktopProgram {
protected:
    NewAccountPlace() : DesktopProgram(QSize(1024, 768), true) {}

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(10000);
        }
        DesktopProgram::TearDown();
    }

    QProcess m_program;
};

}  // namespace

TEST_P(NewAccountPlace, BothWindowsWholeOnA1024By768ScreenAndClearOfEachOther)
{
    const int scale = testutil::timeScale();
    // The click falls once the start window stands framed on the screen, as a
    // person's would.
    const QString clickNow = m_folder.path() + QStringLiteral("/click-now");
    m_program.setProcessEnvironment(drivenEnvironment(QStringLiteral("frmstart/New Account"), clickNow));
    m_program.setWorkingDirectory(m_folder.path());
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());

    XDesktop::Window start = 0;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            start = m_desktop.findWindow(m_program.processId(), QStringLiteral("Corvanth - Pick a Server"));
            return start != 0 && m_desktop.activeWindow() == start;
        },
        60000 * scale))
        << "the start window never showed: " << m_program.readAll().toStdString();
    const QRect before = m_desktop.drawnFrame(start);
    QFile(clickNow).open(QIODevice::WriteOnly);

    // The start window moves aside for the account window.
    XDesktop::Window create = 0;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            create = m_desktop.findWindow(m_program.processId(), QStringLiteral("Create an Account"));
            return create != 0 && m_desktop.drawnFrame(start) != before && !m_desktop.frameWindow(create).isNull();
        },
        30000 * scale))
        << "no account window, or the start window stayed at " << describe(before).toStdString() << ": "
        << m_program.readAll().toStdString();

    const QRect screen(0, 0, 1024, 768);
    QRect startDrawn, createDrawn, startReach, createReach;
    const auto placed = [&] {
        startDrawn = m_desktop.drawnFrame(start);
        createDrawn = m_desktop.drawnFrame(create);
        startReach = m_desktop.frameWindow(start).united(startDrawn);
        createReach = m_desktop.frameWindow(create).united(createDrawn);
        return screen.contains(startDrawn) && screen.contains(createDrawn) && !startReach.intersects(createReach);
    };
    EXPECT_TRUE(testutil::waitUntil(placed, 10000 * scale))
        << GetParam() << ": start window drawn " << describe(startDrawn).toStdString() << " reaching "
        << describe(startReach).toStdString() << "; account window drawn " << describe(createDrawn).toStdString()
        << " reaching " << describe(createReach).toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, NewAccountPlace, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
