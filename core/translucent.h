#pragma once
// Window pictures: a window's background picture loaded from the program
// folder, and the tinted see-through look of MakeFormTranslucent.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>

class QEvent;
class QLabel;
class QScreen;
class QWidget;

// A picture from the program folder. A missing or unreadable file is a
// run-time error (platform::RuntimeError) for the loading window to report.
QPixmap LoadPicture(const QString &rel);

// Gives every window of the program (and the task bar) the program's icon,
// skins/program.png of the program folder, or of the shipped files in
// shippedFolder before there is a program folder. False, and nothing
// changed, when it cannot be read.
bool SetProgramIcon(const QString &shippedFolder = QString());

// Makes picture the window's background (drawn from its top left corner).
void SetFormPicture(QWidget *form, const QPixmap &picture);

// The loading of a skinned window: its skin picture rel as its background
// (kept in *picture when given) and the program's hand pointer over the
// controls a person clicks. A missing or broken skin leaves the window plain
// and usable; the pointers are set all the same. False when the picture
// could not be loaded.
bool LoadFormSkin(QWidget *form, const QString &rel, QPixmap *picture, std::initializer_list<QWidget *> handControls);

// For a control whose face is a plate drawn on its window's skin (a board's
// END MATCH, a game's EXIT) when that picture could not be loaded: the
// control shows its caption on a plate of its own, white on dark blue, so the
// window keeps a way out that a person can see.
void ShowOwnFace(QLabel *control, const QString &caption);

// The look of the start window and the account windows: fixed title bar,
// black ground, the pixel font, dark slate boxes with white text, passwords
// masked with "*".
void StyleStartWindow(QWidget *w);
// The look of the lobby's fixed tool windows (options, trivia): a title bar
// without a control box, Verdana 7, white on black; extraStyle adds rules for
// their own controls.
void StyleLobbyToolWindow(QWidget *w, const QString &extraStyle = QString());

// For windows that stay in front of the program's own windows: after the
// activation change that took the focus away to another of them is over,
// brings w back in front (a box being answered keeps the focus). Focus that
// went to another program stays there; w comes back in front when the
// program has the focus again. Called from the window's changeEvent.
void ReturnToFrontWhenDeactivated(QWidget *w, const QEvent *event);

// Paints the window as dark glass over the desktop: the desktop under the
// window is copied, each pixel masked with colour (AND), and the result made
// the window's picture. colour 0 becomes RGB(0, 0, 200), written back. Where
// the desktop cannot be captured the window is tinted with colour and made
// see-through instead. Every step that fails is skipped.
void MakeFormTranslucent(QWidget *form, long &colour);
void MakeFormTranslucent(QWidget *form);

// The capture of a desktop area in global pixels (tests replace it); returns
// the previous one. An empty function puts the screen capture back. A null
// pixmap means the desktop cannot be captured.
using DesktopGrabber = std::function<QPixmap(const QRect &area)>;
DesktopGrabber setDesktopGrabber(DesktopGrabber grabber);
