#pragma once
// Writers of one line into a chat display, each in a fixed layout of coloured
// pieces, and the trimming that keeps a display near 15000 characters.
//
// The lobby writers write only while the lobby window is loaded and never load
// it. Colours are &HBBGGRR values. Every writer returns the position (counted
// with CR LF as two characters) at which its line begins, or -1 when nothing
// was written: a caller that marks links in the new line searches from there,
// which stays right even when the writer trimmed old lines first.
#include <QList>
#include <QString>

class QLineEdit;
namespace platform {
class RichTextBox;
}

// The user's chat font, read from the options file on every use (the options
// window may change it at any time). Reading lets pending events run once. A
// font that cannot be read is empty: an empty name and a size of 0 leave the
// display's own font.
struct ChatFont {
    QString name;
    double size = 0;
};
ChatFont ReadChatFont();
// The font of the text written next into the display.
void ApplyChatFont(platform::RichTextBox &d, const ChatFont &f);

// A chat display and the input box that belongs to it.
struct ChatDisplay {
    platform::RichTextBox *chatin = nullptr;
    QLineEdit *chatout = nullptr;
};

// "<tag> bold text time": "<" and "> " in colour, the tag white and bold, the
// bold text (and one blank) bold in colour, then the text, a blank and the time
// hh:mm:ss in colour; ended by CR LF.
int ChatNotice(const QString &tag, const QString &boldText, const QString &text, long colour);
// The same kind of notice with the plain text before the bold text, and the
// time after both; nothing while the player is still logging in
// (gintSessionState 0).
int ChatNoticeLobby(const QString &tag, const QString &boldText, const QString &text, long colour);
// One piece of a line in its own colour and style.
struct ChatPiece {
    QString text;
    long colour = 0;
    bool bold = false;
    bool underline = false;
};
// A line of pieces of any layout (the caller ends it with CR LF), written as
// every writer writes: the colour of the first piece is the line's colour.
// The pieces leave no underline behind for the lines after them.
int ChatPieces(const QList<ChatPiece> &pieces);
// A spoken line: "<<" red, the nick white, ">> " red, the text and a blank
// white. The second argument and the colour are not used (callers pass "" and
// a colour); the weight is left as it is.
int ChatSay(const QString &nick, const QString &unused, const QString &text, long colour);
// The same line in the admin window's chat display; the lobby is not touched.
int AdminChatSay(const QString &nick, const QString &unused, const QString &text, long colour);
int AdminChatSay(const ChatDisplay &admin, const QString &nick, const QString &unused, const QString &text,
                 long colour);

// A display longer than this many characters (CR LF counted as two) loses its
// oldest line before a new line is written to it. No single piece of text put
// into a chat display is longer than this either.
inline constexpr int kChatTrimAbove = 15000;

// Remove the oldest line of the lobby or the admin display: the first line
// with its CR LF becomes one blank. A display of 20 characters or fewer, or
// one without a line break, is left alone.
void TrimMainChat();
void TrimAdminChat();
void TrimChatDisplay(platform::RichTextBox *display);

// The server emptied the lobby chat (CHATCLEAR): the display then holds only
// the yellow clear notice.
void ChatClearCommand();

// Enables the lobby's chat input once the player is in the lobby.
void EnableChatInput();

// The bare nickname of a player-list entry: without its first character when
// the entry holds a rank mark (+ @ * #) anywhere.
QString StripRankSymbol(const QString &entry);

// The admin window's chat display and input box, or empty ones while the admin
// window is not loaded (it is never loaded from here).
ChatDisplay AdminChatDisplay();

// A notice that may come before the lobby is loaded (while logging in): while
// the lobby is loaded it is written at once, as ChatNotice writes it;
// otherwise it is kept, with the time it came, and written once the lobby has
// loaded. It never loads the lobby. Only the latest kMostKeptNotices are kept.
void ChatNoticeOnceLobbyLoads(const QString &tag, const QString &boldText, const QString &text, long colour);
inline constexpr int kMostKeptNotices = 20;
// Writes the kept notices into the loaded lobby, oldest first (the lobby
// calls it once it has loaded).
void WriteKeptNotices();
int KeptNoticeCount();
// Forgets the kept notices (tests).
void ForgetKeptNotices();
