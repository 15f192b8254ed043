#include "core/forms.h"
#include "platform/timer.h"
#include "tests/support/choose.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Log {
    static QStringList &events()
    {
        static QStringList e;
        return e;
    }
};

class frmtestone : public QWidget {
public:
    void Form_Load() { Log::events() << "load one"; }
    void Form_Unload() { Log::events() << "unload one"; }
    int value = 0;
};

class frmtesttwo : public QWidget {};

class frmpooled : public QWidget {
public:
    void Form_Unload() { Log::events() << "unload pooled"; }
};

// A window that leaves by its own Exit item, Exit button or Escape key, each
// of which unloads it from inside its own handler.
class frmleaving : public QWidget {
public:
    frmleaving()
    {
        auto *layout = new QVBoxLayout(this);
        auto *bar = new QMenuBar(this);
        layout->setMenuBar(bar);
        QMenu *game = bar->addMenu("&Game");
        mnuExit = game->addAction("E&xit");
        connect(mnuExit, &QAction::triggered, this, [] { Forms::unload<frmleaving>(); });
        cmdExit = new QPushButton("Exit", this);
        layout->addWidget(cmdExit);
        connect(cmdExit, &QPushButton::clicked, this, [] { Forms::unload<frmleaving>(); });
        Timer1 = new platform::Timer(this);
        Timer1->setInterval(10);
        Timer1->setEnabled(true);
        Timer1->onTick = [] { Log::events() << "tick after unload"; };
    }
    void Form_Unload() { Log::events() << "unload leaving"; }
    QAction *mnuExit = nullptr;
    QPushButton *cmdExit = nullptr;
    platform::Timer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            Forms::unload<frmleaving>();
        else
            QWidget::keyPressEvent(e);
    }
};

}  // namespace

// Qt goes on using the menu, the button or the window itself once the handler
// that unloaded the window returns: the window is gone for the program at
// once, but destroyed only after that event.
TEST(Forms, AWindowLeavesFromInsideItsOwnHandlers)
{
    const std::pair<const char *, std::function<void(frmleaving &)>> ways[] = {
        {"Exit item by mouse", [](frmleaving &w) { ASSERT_TRUE(testutil::chooseMenuItem(w.mnuExit, testutil::By::Mouse)); }},
        {"Exit item by keyboard",
         [](frmleaving &w) { ASSERT_TRUE(testutil::chooseMenuItem(w.mnuExit, testutil::By::Keyboard)); }},
        {"Exit button", [](frmleaving &w) { testutil::click(w.cmdExit); }},
        {"Escape key",
         [](frmleaving &w) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&w, &escape);
         }},
    };
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        Log::events().clear();
        frmleaving &w = Forms::get<frmleaving>();
        w.show();
        QPointer<frmleaving> window(&w);
        leave(w);

        EXPECT_FALSE(Forms::isLoaded<frmleaving>());
        EXPECT_EQ(Log::events(), QStringList{"unload leaving"});
        ASSERT_FALSE(window.isNull()) << "destroyed inside the event it was handling";
        EXPECT_TRUE(Forms::isGone(window.data()));
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->Timer1->Enabled()) << "an unloaded window's timers stop at once";
        EXPECT_NE(&Forms::get<frmleaving>(), window.data()) << "asking again makes a fresh window";
        Forms::unload<frmleaving>();

        Forms::DestroyUnloaded();
        EXPECT_TRUE(window.isNull()) << "destroyed once the event is over";
    }
}

TEST(Forms, GetCreatesOnceAndLoadedNeverCreates)
{
    Log::events().clear();
    EXPECT_EQ(Forms::loaded<frmtestone>(), nullptr);
    EXPECT_FALSE(Forms::isLoaded<frmtestone>());
    EXPECT_EQ(Forms::loaded<frmtestone>(), nullptr) << "asking must not create the window";

    frmtestone &a = Forms::get<frmtestone>();
    a.value = 7;
    EXPECT_EQ(&Forms::get<frmtestone>(), &a);
    EXPECT_EQ(Forms::get<frmtestone>().value, 7);
    EXPECT_EQ(Log::events(), QStringList{"load one"});

    Forms::unload<frmtestone>();
    EXPECT_FALSE(Forms::isLoaded<frmtestone>());
    Forms::unload<frmtestone>();  // not loaded: nothing happens
    EXPECT_EQ(Log::events(), (QStringList{"load one", "unload one"}));

    // Loading again gives a fresh window.
    EXPECT_EQ(Forms::get<frmtestone>().value, 0);
    Forms::unload<frmtestone>();
}

TEST(Forms, WindowsWithoutHooksAndDeletedElsewhere)
{
    frmtesttwo &w = Forms::get<frmtesttwo>();
    EXPECT_TRUE(Forms::isLoaded<frmtesttwo>());
    delete &w;  // destroyed by Qt (a parent going away): no longer loaded
    EXPECT_FALSE(Forms::isLoaded<frmtesttwo>());
    Forms::unload<frmtesttwo>();
}

TEST(Forms, PoolReusesClosedSlotsAndKeepsSlotZeroEmpty)
{
    Log::events().clear();
    Forms::FormPool<frmpooled> pool;
    const int a = pool.create();
    const int b = pool.create();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(pool.at(0), nullptr);
    pool.unload(a);
    EXPECT_EQ(pool.at(a), nullptr);
    EXPECT_EQ(pool.create(), a) << "a closed slot is reused before the pool grows";
    EXPECT_EQ(pool.size(), 3);

    delete pool.at(b);  // closed by the user: the slot frees itself
    EXPECT_EQ(pool.at(b), nullptr);
    EXPECT_EQ(pool.create(), b);

    int seen = 0;
    pool.forEachLoaded([&](int, frmpooled *) { ++seen; });
    EXPECT_EQ(seen, 2);
    pool.unloadAll();
    EXPECT_EQ(Log::events().count("unload pooled"), 3);
    EXPECT_EQ(pool.at(1), nullptr);
    EXPECT_EQ(pool.at(99), nullptr);
    EXPECT_EQ(pool.at(-1), nullptr);
}

namespace {

// Windows with places far from the program's own, so the program's windows
// enlisted by other tests do not mix in.
class frmfirst : public QWidget {
public:
    static constexpr int kUnloadPlace = 100001;
    void Form_Unload();
};
class frmsecond : public QWidget {
public:
    static constexpr int kUnloadPlace = 100002;
    void Form_Unload() { Log::events() << "unload second"; }
};
class frmthird : public QWidget {
public:
    static constexpr int kUnloadPlace = 100003;
    void Form_Unload() { Log::events() << "unload third"; }
};
class frmunplaced : public QWidget {
public:
    void Form_Unload() { Log::events() << "unload unplaced"; }
};

bool gLoadThirdWhileUnloading = false;

void frmfirst::Form_Unload()
{
    Log::events() << "unload first";
    // A window loaded while the order runs is unloaded when its place is
    // still to come.
    if (gLoadThirdWhileUnloading)
        Forms::get<frmthird>();
}

}  // namespace

TEST(Forms, UnloadInOrderGoesByPlaceNotByLoadingAndSkipsWhatIsClosed)
{
    Log::events().clear();
    gLoadThirdWhileUnloading = false;
    Forms::get<frmunplaced>();
    Forms::get<frmthird>();
    Forms::get<frmfirst>();  // loaded after the third, unloaded before it
    Forms::UnloadInOrder();
    EXPECT_EQ(Log::events(), (QStringList{"unload first", "unload third"}))
        << "the second window was never loaded";
    EXPECT_FALSE(Forms::isLoaded<frmfirst>());
    EXPECT_FALSE(Forms::isLoaded<frmthird>());
    EXPECT_TRUE(Forms::isLoaded<frmunplaced>()) << "a window without a place is left alone";

    // Once enlisted, a window is unloaded in its place each time it is open.
    Log::events().clear();
    Forms::get<frmsecond>();
    Forms::get<frmfirst>();
    gLoadThirdWhileUnloading = true;
    Forms::UnloadInOrder();
    gLoadThirdWhileUnloading = false;
    EXPECT_EQ(Log::events(), (QStringList{"unload first", "unload second", "unload third"}));
    EXPECT_FALSE(Forms::isLoaded<frmthird>());
    Forms::unload<frmunplaced>();
}

TEST(Forms, TwoThingsInOnePlaceAreRefused)
{
    auto other = [] {};
    Forms::EnlistForUnload(100010, [] {});
    EXPECT_THROW(Forms::EnlistForUnload(100010, +other), std::logic_error);
}
