// The guard over window states, as the program installs it on Wayland: a
// window whose size is bounded in either direction offers neither maximise
// nor full screen, and takes back either when asked for it the way the title
// bar asks (the window's own state set); a window that can be resized
// maximises and comes back.
#include "platform/windowstates.h"
#include "tests/support/waituntil.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr Qt::WindowFlags kSizeHints = Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint;

struct GuardFixture : ::testing::Test {
    std::unique_ptr<QObject> guard{platform::GuardWindowStates()};
};

// The kinds of window the program shows: the start window (fixed, the
// toolkit's default frame), a fixed frame with a caption only (boards), a
// box, a one-line input box (fixed in height only), and the main window
// (resizable); and windows bounded in one way only.
std::unique_ptr<QWidget> StartWindowLike()
{
    auto w = std::make_unique<QWidget>();
    w->setFixedSize(397, 400);
    return w;
}

std::unique_ptr<QWidget> BoardLike()
{
    auto w = std::make_unique<QWidget>();
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowMaximizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setFixedSize(600, 450);
    return w;
}

std::unique_ptr<QWidget> BoxLike()
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Corvanth"),
                                             QStringLiteral("The realm is down."), QMessageBox::Ok);
    return box;
}

std::unique_ptr<QWidget> InputBoxLike()
{
    auto box = std::make_unique<QInputDialog>();
    box->setInputMode(QInputDialog::TextInput);
    box->setLabelText(QStringLiteral("Reason for being away:"));
    return box;
}

std::unique_ptr<QWidget> FixedWidth()
{
    auto w = std::make_unique<QWidget>();
    w->setFixedWidth(320);
    w->resize(320, 240);
    return w;
}

std::unique_ptr<QWidget> SmallerThanTheScreenAtMost()
{
    auto w = std::make_unique<QWidget>();
    w->setMaximumSize(300, 200);
    w->resize(250, 150);
    return w;
}

std::unique_ptr<QWidget> MainWindowLike()
{
    auto w = std::make_unique<QWidget>();
    w->resize(800, 600);
    return w;
}

TEST_F(GuardFixture, AWindowOfABoundedSizeShowsWithoutTheMaximiseAndFullScreenHints)
{
    const struct {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> make;
        bool bounded;
    } cases[] = {
        {"start window", StartWindowLike, true},
        {"board", BoardLike, true},
        {"message box (fixed by the box itself as it shows)", BoxLike, true},
        {"input box (fixed in height by its layout)", InputBoxLike, true},
        {"window of a fixed width", FixedWidth, true},
        {"window with a greatest size below the screen's", SmallerThanTheScreenAtMost, true},
        {"main window", MainWindowLike, false},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> w = c.make();
        w->show();
        ASSERT_TRUE(w->windowHandle()) << c.what;
        EXPECT_EQ(platform::HasBoundedSize(w->windowHandle()), c.bounded) << c.what;
        const Qt::WindowFlags flags = w->windowHandle()->flags();
        if (c.bounded)
            EXPECT_FALSE(flags & kSizeHints) << c.what;
        else
            EXPECT_EQ(flags & kSizeHints, w->windowFlags() & kSizeHints) << c.what;
    }
}

TEST_F(GuardFixture, ABoundedWindowAskedToMaximiseOrFillTheScreenTakesItBackAndKeepsItsSize)
{
    const struct {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> make;
        Qt::WindowState ask;
    } cases[] = {
        {"start window maximised", StartWindowLike, Qt::WindowMaximized},
        {"start window full screen", StartWindowLike, Qt::WindowFullScreen},
        {"board maximised", BoardLike, Qt::WindowMaximized},
        {"box maximised", BoxLike, Qt::WindowMaximized},
        {"input box maximised", InputBoxLike, Qt::WindowMaximized},
        {"input box full screen", InputBoxLike, Qt::WindowFullScreen},
        {"window of a fixed width maximised", FixedWidth, Qt::WindowMaximized},
        {"window with a greatest size below the screen's maximised", SmallerThanTheScreenAtMost,
         Qt::WindowMaximized},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> w = c.make();
        w->show();
        ASSERT_TRUE(testutil::waitUntil([&] { return w->windowHandle()->isExposed(); })) << c.what;
        const QSize size = w->size();
        // As the toolkit's title bar asks on Wayland.
        w->windowHandle()->setWindowStates(c.ask);
        // The platform answers with a state change of its own, queued: the
        // window is checked once everything queued has been delivered.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->windowHandle()->windowStates(), Qt::WindowNoState) << c.what;
        EXPECT_FALSE(w->isMaximized() || w->isFullScreen()) << c.what;
        EXPECT_EQ(w->size(), size) << c.what;
        EXPECT_TRUE(w->isVisible()) << c.what;
    }
}

TEST_F(GuardFixture, TheMainWindowMaximisesAndComesBack)
{
    std::unique_ptr<QWidget> w = MainWindowLike();
    w->show();
    ASSERT_TRUE(testutil::waitUntil([&] { return w->windowHandle()->isExposed(); }));
    const QSize size = w->size();
    w->windowHandle()->setWindowStates(Qt::WindowMaximized);
    ASSERT_TRUE(testutil::waitUntil([&] { return w->isMaximized() && w->size() != size; }));
    w->windowHandle()->setWindowStates(Qt::WindowNoState);
    EXPECT_TRUE(testutil::waitUntil([&] { return !w->isMaximized() && w->size() == size; }));
}

}  // namespace
