#pragma once
// The windows the program opens outside the main window belong to it: the
// window manager keeps them in front of the main window, so a click on the
// lobby buries none of them (a buried board would lose its match on time).
//
// One watcher does this for every window. The main window installs it when
// it loads; it looks at each top-level window as it is about to be shown and
// gives one that has no owner yet the main window as its owner. A window
// manager may minimise the main window and the windows it owns together;
// whichever of them is restored, the watcher restores the others with it. Boxes keep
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

// What a control kept uncovered is to the windows that open clear of it.
enum class Uncovered {
    // A control of an inner window that a player must reach during a match
    // (the lobby's chat input, its panel buttons and its links): every
    // window that opens clear keeps it uncovered first, and opens beside
    // the inner window that holds it where there is room.
    Always,
    // A lobby control reached between matches (the challenge pictures, SELL
    // and BUY): a window that stays open for the session keeps it uncovered
    // too (mdichild::StaysOpen).
    BetweenMatches,
    // A control of an inner window that a staff member watches while playing
    // (the admin window's request list, Grant and Deny): the separate windows
    // played beside the lobby keep it uncovered next, after the controls kept
    // always.
    DuringMatches,
};

// Keeps control uncovered, as when says, while it is shown.
void KeepUncovered(QWidget *control, Uncovered when = Uncovered::Always);

// The controls kept uncovered that main shows, each grown by room on every
// side (the room a window opening clear of them leaves), and the inner
// windows that hold the controls kept always, in global coordinates.
struct UncoveredPlaces {
    QList<QRect> controls;  // kept always
    QList<QRect> holders;
    QList<QRect> betweenMatches;
    QList<QRect> duringMatches;
};
UncoveredPlaces UncoveredIn(const QWidget *main, int room);

// A separate window played beside the lobby (a board, the card selection,
// the trade window, the falling blocks, the challenge box): as it opens it
// moves where it covers none of the controls kept always, beside the inner
// window that holds them when the screen has room, and otherwise where it
// covers the least of them; of those places, the one that covers the least
// of the controls watched during matches (none where the screen has room
// for both). It keeps its size, and where the player later puts it.
void OpenClearOfUncovered(QWidget *window);

// Shows w in front with the focus: a separate window is restored when
// minimised, raised and activated; a window inside the main window becomes
// the main window's active, topmost inner window. While another program has
// the focus, nothing is raised or activated: the window asks for attention.
void BringToFront(QWidget *w);

}  // namespace windowowner
