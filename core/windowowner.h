#pragma once
// The windows the program opens outside the main window belong to it: the
// window manager keeps them in front of the main window, so a click on the
// lobby buries none of them (a buried board would lose its match on time).
//
// One watcher does this for every window. The main window installs it when
// it loads; it looks at each top-level window as it is about to be shown and
// gives one that has no owner yet the main window as its owner. Boxes keep
// the owner they were given (the window they were opened from). Menus,
// tooltips, the splash and the tray's own window are left alone, and so is a
// window that asks to stand on its own (KeepUnowned).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace windowowner {

class Watcher : public QObject {
public:
    // Watches while it lives; mainWindow is the owner it hands out.
    explicit Watcher(QWidget *mainWindow);
    ~Watcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_main;
};

// A window shown on its own, without an owner, whatever opens it.
void KeepUnowned(QWidget *w);

// A control of an inner window that a player must reach during a match (the
// lobby's chat input, its panel buttons and its links): the separate windows
// played beside the lobby open clear of it.
void KeepUncovered(QWidget *control);

// The controls kept uncovered that main shows, each grown by room on every
// side (the room a window opening clear of them leaves), and the inner
// windows that hold them, in global coordinates.
struct UncoveredPlaces {
    QList<QRect> controls;
    QList<QRect> holders;
};
UncoveredPlaces UncoveredIn(const QWidget *main, int room);

// A separate window played beside the lobby (a board, the card selection,
// the trade window, the falling blocks): as it opens it moves where it covers
// none of the controls kept uncovered, beside the inner window that holds
// them when the screen has room, and otherwise where it covers the least of
// them. It keeps its size, and where the player later puts it.
void OpenClearOfUncovered(QWidget *window);

// Shows w in front with the focus: a separate window is restored when
// minimised, raised and activated; a window inside the main window becomes
// the main window's active, topmost inner window.
void BringToFront(QWidget *w);

}  // namespace windowowner
