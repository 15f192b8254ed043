#pragma once
// Screen snapshots: the whole desktop (every screen), or where the desktop
// cannot be grabbed the program's own windows, saved as
// snapshots/snap<N>.bmp under the program folder, N the lowest number (0 to 9999) that no file anywhere below
// that folder already carries.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

// One screen's grab and its place on the desktop (global coordinates).
struct ScreenPart {
    QRect geometry;
    QPixmap picture;
};
// The whole desktop from its screens: the bounding box of their places, each
// grab drawn at its place (scaled to it), what no screen covers black, in
// the pixels of the finest screen (a screen at 200 % gives twice as many
// each way as its place's points). Null when no screen could be grabbed.
QPixmap ComposeVirtualDesktop(const std::vector<ScreenPart> &parts);

// The program's visible windows (not its menus or tooltips) as they are
// drawn, each at its place, the active one over the others, what none covers
// black; for a desktop that lets no program grab the screen. Null when no
// window shows.
QPixmap ComposeProgramWindows();

// Grabs the desktop; a null picture means nothing could be grabbed.
using ScreenGrabber = std::function<QPixmap()>;
// Replaces the screen grab (tests); returns the previous one. An empty
// grabber restores the real one.
ScreenGrabber setScreenGrabber(ScreenGrabber grabber);

// Saves the screen as the next snapshot file and confirms it in the lobby
// chat. False when nothing was saved (no free number, or a failure, which a
// message box reports).
bool TakeSnapshot();
