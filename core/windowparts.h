#pragma once
// What windows of every subsystem build alike: the black ground, the fixed
// frame without a control box, the named timers and the black lists. Each
// window keeps its own controls, names, sizes and report codes; these only
// spare it the steps that are the same everywhere.
#include <QString>
#include <QPalette>
#include <Qt>
#include <functional>

class QLabel;
class QListWidget;
class QObject;
class QWidget;
namespace platform {
class ListBox;
class Timer;
}  // namespace platform

// A black window ground, filled; whiteText: its own text white too (a window
// whose captions set their own colours leaves it as it is).
void PaintBlackGround(QWidget *w, bool whiteText);

// A fixed border with a caption and no control box (the player cannot close
// the window: its own button or the match does), at a fixed size in twips.
void FixWindowFrame(QWidget *w, int widthTwips, int heightTwips);

// Offers the window system's close (the title bar's button, the window
// menu's Close, Alt+F4) or takes it back. Window managers that follow the
// window hints grey every close of a window that leaves it out, whatever
// its close event would do, so a window offers it exactly while a close
// does something. A shown window keeps its place, its contents and its
// native window: only the hints change.
void OfferWindowClose(QWidget *w, bool offer);

// The frame of a match window: its object name and caption, white on a black
// ground, the fixed frame at its size in twips.
void SetupMatchWindow(QWidget *w, const QString &name, const QString &caption, int widthTwips, int heightTwips);

// A timer named as its control, with its interval in milliseconds and its
// tick handler (none: a timer only ever read for whether it runs). Off until
// it is enabled.
platform::Timer *MakeNamedTimer(QObject *parent, const char *name, int intervalMs,
                                std::function<void()> onTick = {});

// A list named as its control: white text on black in every state (a
// disabled list keeps it), the family at 6.75 points, the style's own frame.
platform::ListBox *MakeBlackListBox(QWidget *parent, const char *name, const QString &fontFamily);

// The card lists: a black list box with a box border.
platform::ListBox *MakeBlackList(QWidget *parent, const char *name, const QString &fontFamily);

// Removes the first entry equal to text (exact, as from the top) from a list
// that keeps itself sorted, found by the list's own order in a few steps: a
// long list costs no walk from the top per removal. A list that does not
// sort is walked. False when no entry is equal.
bool RemoveFirstSorted(QListWidget *list, const QString &text);

// A caption that says what a figure or control beside it is: small
// "Silkscreen" capitals in a quiet blue that reads on the dark skins, see-
// through, at its place in twips.
QLabel *MakeCaptionLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                         int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A figure or text the server sends, beside its caption: bold white Verdana,
// see-through, at its place in pixels. Plain text only: what the server
// sends is never read as markup.
QLabel *MakeFigureLabel(QWidget *parent, const char *name, int left, int top, int width);

// The window's own standard controls (combo boxes with their lists, push
// buttons, scroll bars, spin boxes, progress bars) in the dark look of the
// skins: dark faces, light text. Labels, lists and fields keep the colours
// their window gives them. Boxes opened from the window are windows of their
// own and keep the system's look.
void DarkenControls(QWidget *window);
// The palette DarkenControls gives: light text on the skins' dark blue, a
// greyed but readable text when disabled. The pop-up menus take it too.
QPalette DarkControlPalette();
