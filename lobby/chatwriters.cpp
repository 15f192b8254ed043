#include "lobby/chatwriters.h"

#include "core/forms.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "lobby/frmchildchat.h"
#include "lobby/lobbywords.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"

#include <QLineEdit>
#include <QPointer>
#include <exception>

namespace {

// Displays shorter than this are never trimmed.
constexpr int kTrimAtLeast = 21;

QString timeStamp()
{
    return platform::Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
}

void appendPiece(platform::RichTextBox &d, const QString &text, long colour)
{
    d.setSelStart(d.Length());
    d.setSelColor(colour);
    d.setSelText(text);
}

void appendPiece(platform::RichTextBox &d, const QString &text, long colour, bool bold)
{
    d.setSelStart(d.Length());
    d.setSelColor(colour);
    d.setSelBold(bold);
    d.setSelText(text);
}

// One trim of the display; the display may be destroyed while the font is
// read (events run), so it is held by a guard and checked again.
void trimOnce(QPointer<platform::RichTextBox> d)
{
    if (!d || d->Length() < kTrimAtLeast || d->Find(QStringLiteral("\r\n"), 0) < 0)
        return;
    const ChatFont font = ReadChatFont();
    if (!d)
        return;
    ApplyChatFont(*d, font);
    // Looked up again after the events: another writer may have trimmed.
    if (d->Length() < kTrimAtLeast)
        return;
    const int lineBreak = d->Find(QStringLiteral("\r\n"), 0);
    if (lineBreak < 0)
        return;
    // Cut at the front only: the rest of the display is neither copied nor
    // laid out again.
    d->RemoveRange(0, lineBreak + 2);
    d->setSelStart(0);
    d->setSelText(QStringLiteral(" "));
}

// What every writer does before its pieces. Returns the display when it is
// still there, with the caret at its end and the chat font and colour set.
platform::RichTextBox *prepare(const ChatDisplay &target, long colour)
{
    QPointer<platform::RichTextBox> d(target.chatin);
    QPointer<QLineEdit> input(target.chatout);
    if (!d)
        return nullptr;
    if (d->Length() > kChatTrimAbove)
        trimOnce(d);
    if (!d)
        return nullptr;
    const ChatFont font = ReadChatFont();
    if (!d)
        return nullptr;
    ApplyChatFont(*d, font);
    d->setSelStart(d->Length());
    d->setSelColor(colour);
    // At most two old lines go per write.
    if (d->Length() > kChatTrimAbove)
        trimOnce(d);
    if (!d)
        return nullptr;
    // A line being typed meanwhile continues at its end.
    if (input)
        input->setCursorPosition(static_cast<int>(input->text().size()));
    // No event runs from here until the line is written, so lines written by
    // other handlers during the reads above never interleave with this one.
    d->setSelStart(d->Length());
    return d.data();
}

ChatDisplay lobbyDisplay()
{
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby)
        return {};
    return {lobby->chatin, lobby->chatout};
}

// "<tag> " at the head of a notice: the brackets in colour, the tag white and
// bold.
void appendNoticeTag(platform::RichTextBox &d, const QString &tag, long colour)
{
    appendPiece(d, QStringLiteral("<"), colour, false);
    appendPiece(d, tag, platform::vbWhite, true);
    appendPiece(d, QStringLiteral("> "), colour, false);
}

int writeSpoken(const ChatDisplay &target, const QString &nick, const QString &text)
{
    platform::RichTextBox *d = prepare(target, platform::vbWhite);
    if (!d)
        return -1;
    const int start = d->Length();
    appendPiece(*d, QStringLiteral("<<"), platform::vbRed);
    appendPiece(*d, nick, platform::vbWhite);
    appendPiece(*d, QStringLiteral(">> "), platform::vbRed);
    appendPiece(*d, text + QStringLiteral(" \r\n"), platform::vbWhite);
    return start;
}

}  // namespace

int ChatNotice(const QString &tag, const QString &boldText, const QString &text, long colour)
{
    platform::RichTextBox *d = prepare(lobbyDisplay(), colour);
    if (!d)
        return -1;
    const int start = d->Length();
    appendNoticeTag(*d, tag, colour);
    appendPiece(*d, boldText + QLatin1Char(' '), colour, true);
    appendPiece(*d, text + QLatin1Char(' ') + timeStamp() + QStringLiteral("\r\n"), colour, false);
    return start;
}

int ChatNoticeLobby(const QString &tag, const QString &boldText, const QString &text, long colour)
{
    if (gintSessionState == 0)
        return -1;
    platform::RichTextBox *d = prepare(lobbyDisplay(), colour);
    if (!d)
        return -1;
    const int start = d->Length();
    appendNoticeTag(*d, tag, colour);
    appendPiece(*d, text + QLatin1Char(' '), colour, false);
    appendPiece(*d, boldText + QLatin1Char(' '), colour, true);
    appendPiece(*d, timeStamp() + QStringLiteral("\r\n"), colour, false);
    return start;
}

int ChatSay(const QString &nick, const QString &, const QString &text, long)
{
    return writeSpoken(lobbyDisplay(), nick, text);
}

int AdminChatSay(const QString &nick, const QString &unused, const QString &text, long colour)
{
    return AdminChatSay(AdminChatDisplay(), nick, unused, text, colour);
}

int AdminChatSay(const ChatDisplay &admin, const QString &nick, const QString &, const QString &text, long)
{
    return writeSpoken(admin, nick, text);
}

void TrimChatDisplay(platform::RichTextBox *display)
{
    trimOnce(display);
}

void TrimMainChat()
{
    trimOnce(lobbyDisplay().chatin);
}

void TrimAdminChat()
{
    trimOnce(AdminChatDisplay().chatin);
}

void ChatClearCommand()
{
    if (platform::RichTextBox *d = lobbyDisplay().chatin)
        d->setText(QString());
    ChatNotice(GetLangBlock(QStringLiteral("clear")), QString(), GetLangText(QStringLiteral("chatclear")),
               platform::vbYellow);
}

void lobby::chatclear(frmCon &, const QString &)
{
    ChatClearCommand();
}

void EnableChatInput()
{
    try {
        if (QLineEdit *input = lobbyDisplay().chatout)
            input->setEnabled(true);
    } catch (const std::exception &) {
    }
}

QString StripRankSymbol(const QString &entry)
{
    for (const QChar c : entry) {
        if (c == u'+' || c == u'@' || c == u'*' || c == u'#')
            return entry.mid(1);
    }
    return entry;
}

ChatDisplay AdminChatDisplay()
{
    return {};
}

ChatFont ReadChatFont()
{
    // A font that cannot be read leaves the display's own font: the line is
    // written all the same.
    ChatFont f;
    try {
        const QString file = GetIniFile();
        f.name = ReadIni(QStringLiteral("Chat"), QStringLiteral("Font"), file);
        f.size = Val(ReadIni(QStringLiteral("Chat"), QStringLiteral("FontSize"), file));
    } catch (const std::exception &) {
        f = ChatFont{};
    }
    return f;
}

void ApplyChatFont(platform::RichTextBox &d, const ChatFont &f)
{
    d.setSelFontName(f.name);
    d.setSelFontSize(f.size);
}
