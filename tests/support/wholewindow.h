#pragma once
// Whether a window shows itself whole, at whatever scale the screen has:
// every control it shows lies inside it, and every caption (a label's text,
// a button's) fits its control in the font it is drawn with. A font is drawn
// at the screen's scale while a control keeps the size the window gives it,
// so a caption that only just fitted at one scale can be cut at another.
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace wholewindow {

// What is cut: one line per fault, naming the control.
std::vector<std::string> faults(QWidget *window);

// Lays the window out as shown and fails, naming context and each fault,
// where it is not shown whole.
void expectShownWhole(QWidget *window, const std::string &context);

}  // namespace wholewindow
