#pragma once
// Screen snapshots: the whole screen saved as snapshots/snap<N>.bmp under the
// program folder, N the lowest number (0 to 9999) that no file anywhere below
// that folder already carries.
#include <QPixmap>
#include <QString>
#include <functional>

// Grabs the screen; a null picture means nothing could be grabbed.
using ScreenGrabber = std::function<QPixmap()>;
// Replaces the screen grab (tests); returns the previous one. An empty
// grabber restores the real one.
ScreenGrabber setScreenGrabber(ScreenGrabber grabber);

// Saves the screen as the next snapshot file and confirms it in the lobby
// chat. False when nothing was saved (no free number, or a failure, which a
// message box reports).
bool TakeSnapshot();
