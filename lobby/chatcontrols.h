#pragma once
// The two controls every conversation window is built of: the lobby, a
// private-message window and the staff chat.
class QLineEdit;
class QWidget;

namespace platform {
class RichTextBox;
}

// The display a conversation is written into: read only, nothing from outside
// larger than it keeps, and the dark ground its light text (white lines,
// nicknames in red or the sender's colour) needs to be read.
platform::RichTextBox *MakeChatDisplay(QWidget *parent);

// The line a player types into, light on black.
QLineEdit *MakeChatInput(QWidget *parent);
