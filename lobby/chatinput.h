#pragma once
// The lobby's chat input line: the pieces of its key handler that need no
// window (the key code of a key press, the reason of a moderation command,
// the filter that keeps unsendable characters out of an input line). The key
// handler itself is frmchildchat::chatout_KeyPress (lobby/chatinput.cpp).
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;

// The character code a key press hands to a KeyPress handler: 13 for Enter,
// 10 for Ctrl+Enter, 1..26 for Ctrl+A..Ctrl+Z, else the code of the typed
// character. 0 when the key types nothing (arrows, Shift alone, F-keys).
int KeyAsciiOf(const QKeyEvent &e);

// Hands keyAscii, the code of a key typed into a window's input line, to the
// window's KeyPress handler and does what the handler asks: nothing more when
// it set the code to 0 (or the window went meanwhile), the key typed as usual
// when it left the code alone, another character typed instead when it
// changed it. True when the key press is used up.
bool HandleKeyPress(QObject *window, QLineEdit *input, int keyAscii, const std::function<void(int &)> &handler);

// The reason of "<command> <nick> <reason ...>": what follows the command
// word, one blank, the nickname and one blank, counted from the end of the
// line. Empty when nothing follows.
QString ModerationReason(const QString &text, const QString &command, const QString &nick);

// Keeps out of the input line every character the wire's code page cannot
// hold, and control characters (a one-line box has no use for them, and on
// the wire a control byte can turn into a line break once scrambled). A
// refused character is not typed; a paste keeps its other characters.
void RefuseUnsendableCharacters(QLineEdit *input);
