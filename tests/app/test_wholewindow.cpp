// The check that every window's readability test makes first, on small
// windows built for it: a caption its label cuts, a button too narrow for
// its caption and a control the window's edge cuts are found; a control kept
// wholly out of sight, rows of a scrolled list and captions that fit are not.
#include "tests/support/wholewindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table: `build` fills an empty window with the controls to be judged, and `fault`
// is a piece of text the single reported fault must contain. A null `fault` means the window must
// give no fault at all.
struct Case {
    const char *name;
    std::function<void(QWidget *)> build;
    // What the fault found names, or nothing when none is to be found.
    const char *fault;
};

// The label belongs to `window` and is deleted with it. Its object name is what the test later
// looks for in the fault's text, and the explicit geometry lets a case make it too small on
// purpose.
QLabel *Label(QWidget *window, const QString &caption, const QRect &at, bool wrap = false)
{
    auto *label = new QLabel(caption, window);
    label->setObjectName(QStringLiteral("probe"));
    label->setWordWrap(wrap);
    label->setGeometry(at);
    return label;
}

}  // namespace

TEST(WholeWindow, FindsCutCaptionsAndControlsTheEdgeCutsAndNothingElse)
{
    const QString caption = QStringLiteral("Waiting on your opponent");
    const Case cases[] = {
        {"a caption that fits", [&](QWidget *w) { Label(w, caption, QRect(10, 10, 300, 40)); }, nullptr},
        {"a caption too long for its label", [&](QWidget *w) { Label(w, caption, QRect(10, 10, 40, 40)); },
         "needs"},
        {"a single line in a label lower than the font",
         [&](QWidget *w) {
             // The width stays at the 300 that fits in the first case, so only the height is
             // short; half the font's own height is too low whatever font the machine has.
             QLabel *label = Label(w, caption, QRect(10, 10, 300, 40));
             label->resize(300, label->fontMetrics().height() / 2);
         },
         "needs"},
        {"wrapped lines that fit", [&](QWidget *w) { Label(w, caption, QRect(10, 10, 90, 120), true); }, nullptr},
        {"wrapped lines below the label's foot",
         [&](QWidget *w) {
             // One line's height at a width of 90, where the case above allows 120 for the same
             // wrapped caption.
             QLabel *label = Label(w, caption, QRect(10, 10, 90, 120), true);
             label->resize(90, label->fontMetrics().height());
         },
         "needs"},
        {"a button too narrow for its caption",
         [&](QWidget *w) {
             auto *button = new QPushButton(QStringLiteral("&Challenge"), w);
             button->setObjectName(QStringLiteral("probe"));
             button->setGeometry(10, 10, 20, 30);
         },
         "needs"},
        {"a check box whose caption runs past it",
         [&](QWidget *w) {
             auto *box = new QCheckBox(QStringLiteral("Shuffle the playlist"), w);
             box->setObjectName(QStringLiteral("probe"));
             box->setGeometry(10, 10, 40, 30);
         },
         "needs"},
        {"a control the window's edge cuts", [&](QWidget *w) { Label(w, QString(), QRect(300, 10, 200, 20)); },
         "cut by the window's edge"},
        {"a control kept wholly beyond the edge", [&](QWidget *w) { Label(w, caption, QRect(10, 900, 20, 5)); },
         nullptr},
        {"rows of a scrolled list",
         [&](QWidget *w) {
             auto *area = new QScrollArea(w);
             area->setGeometry(10, 10, 100, 100);
             // Made without a parent, because `setWidget` below hands it to the scroll area, which
             // then deletes it.
             auto *inner = new QWidget;
             inner->resize(100, 1000);
             // Row 500 lies far below the area's 100 pixels and the label is wider than `inner`,
             // yet scrolling content must not count as cut.
             Label(inner, QString(), QRect(0, 500, 200, 20));
             area->setWidget(inner);
         },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        // The cases rely on this size: a label from x 300, 200 wide, would end at 500 and is cut
        // at 400, while one at y 900 lies wholly below 300.
        window->resize(400, 300);
        // Children are added before `show()`, since Qt does not show a child added to an already
        // visible parent by itself.
        c.build(window.get());
        window->show();
        const std::vector<std::string> found = wholewindow::faults(window.get());
        if (!c.fault) {
            // The message is evaluated only on failure, so `front()` is never called on an empty
            // list.
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        // An assertion, not an expectation: it leaves the test before `front()` could be read from
        // an empty list, and it also rejects a second fault for the same control.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found.front().find("probe"), std::string::npos) << found.front();
        EXPECT_NE(found.front().find(c.fault), std::string::npos) << found.front();
    }
}
