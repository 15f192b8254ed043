#include "core/forms.h"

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

}  // namespace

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
