#pragma once
// The program shares the desktop with other programs: it takes the focus only
// for the person's own action in it (a click or a key in its windows, a
// second start). What it does of its own accord (a server's line, a timer)
// while another program has the focus shows without the focus, and asks for
// attention where the desktop offers it (on X11 the window manager's
// _NET_WM_STATE_DEMANDS_ATTENTION), as a program in the background cannot take
// the foreground from the one the person is using. When the person comes back,
// what was held back meanwhile stops asking for attention and comes in front
// with the focus, unless the person came back by a click into another of the
// program's windows (not the main window): that window keeps the focus, and
// what was held back comes back behind it.
class QWidget;

namespace platform {

// Whether one of the program's windows has the focus.
bool ProgramHasFocus();

// Brings w's window in front with the focus while the program has the
// focus: among its own windows that is the person's program still. While
// another program has it, w is left where it is and asks for attention.
void RaiseAndActivate(QWidget *w);

// While one lives, the program acts of its own accord: a window shown
// meanwhile while another program has the focus is mapped without taking
// the focus, and asks for attention.
class OwnAccord {
public:
    OwnAccord();
    ~OwnAccord();
    OwnAccord(const OwnAccord &) = delete;
    OwnAccord &operator=(const OwnAccord &) = delete;
};

}  // namespace platform
