#include "lobby/chatwriters.h"

#include "admin/frmadmin.h"
#include "core/errorreport.h"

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
#include <deque>
#include <exception>
#include <optional>

namespace {

// Displays shorter than this are never trimmed.
constexpr int kTrimAtLeast = 21;

QString timeStamp()
{
    return platform::Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
}

// The oldest line and its line break become one blank, in one edit, in the
// display's current formatting.
void trimFront(platform::RichTextBox &d)
{
    if (d.Length() < kTrimAtLeast || d.FirstLineBreak() < 0)
        return;
    d.ReplaceFirstLine(QStringLiteral(" "));
}

// One trim of the display in the chat font; the display may be destroyed
// while the font is read (events run), so it is held by a guard and checked
// again.
void trimOnce(QPointer<platform::RichTextBox> d)
{
    if (!d || d->Length() < kTrimAtLeast || d->FirstLineBreak() < 0)
        return;
    const ChatFont font = ReadChatFont();
    if (!d)
        return;
    ApplyChatFont(*d, font);
    const platform::RichTextBox::ChangeHold hold(d);
    trimFront(*d);
}

// What every writer does around its pieces. Made, it reads the chat font
// (events run then, and only then), trims at most two old lines and holds the
// display's change signal; the pieces follow at the end of the display.
// Destroyed, it puts the caret at the end once and lets one change follow.
class LineWriter {
public:
    LineWriter(const ChatDisplay &target, long colour) : m_display(target.chatin)
    {
        QPointer<QLineEdit> input(target.chatout);
        if (!m_display)
            return;
        const ChatFont font = ReadChatFont();
        if (!m_display)
            return;
        // No event runs from here until the line is written, so lines written
        // by other handlers meanwhile never interleave with this one.
        m_hold.emplace(m_display);
        platform::RichTextBox &d = *m_display;
        ApplyChatFont(d, font);
        if (d.Length() > kChatTrimAbove)
            trimFront(d);
        d.setSelColor(colour);
        if (d.Length() > kChatTrimAbove)
            trimFront(d);
        // A line being typed meanwhile continues at its end.
        if (input)
            input->setCursorPosition(static_cast<int>(input->text().size()));
        m_start = d.Length();
    }
    ~LineWriter()
    {
        if (m_hold && m_display)
            m_display->CaretToEnd();
    }
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    // Null when the display is gone: nothing is written then.
    platform::RichTextBox *display() const { return m_hold ? m_display.data() : nullptr; }
    // Where the line begins, counted with CR LF as two.
    int start() const { return m_start; }

private:
    QPointer<platform::RichTextBox> m_display;
    std::optional<platform::RichTextBox::ChangeHold> m_hold;
    int m_start = -1;
};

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
    d.AppendPiece(QStringLiteral("<"), colour, false);
    d.AppendPiece(tag, platform::vbWhite, true);
    d.AppendPiece(QStringLiteral("> "), colour, false);
}

int writeSpoken(const ChatDisplay &target, const QString &nick, const QString &text)
{
    const LineWriter w(target, platform::vbWhite);
    platform::RichTextBox *d = w.display();
    if (!d)
        return -1;
    d->AppendPiece(QStringLiteral("<<"), platform::vbRed);
    d->AppendPiece(nick, platform::vbWhite);
    d->AppendPiece(QStringLiteral(">> "), platform::vbRed);
    d->AppendPiece(text + QStringLiteral(" \r\n"), platform::vbWhite);
    return w.start();
}

}  // namespace

namespace {

// A notice with the time it is stamped with.
int writeNotice(const QString &tag, const QString &boldText, const QString &text, long colour, const QString &stamp)
{
    const LineWriter w(lobbyDisplay(), colour);
    platform::RichTextBox *d = w.display();
    if (!d)
        return -1;
    appendNoticeTag(*d, tag, colour);
    d->AppendPiece(boldText + QLatin1Char(' '), colour, true);
    d->AppendPiece(text + QLatin1Char(' ') + stamp + QStringLiteral("\r\n"), colour, false);
    return w.start();
}

}  // namespace

int ChatNotice(const QString &tag, const QString &boldText, const QString &text, long colour)
{
    return writeNotice(tag, boldText, text, colour, timeStamp());
}

int ChatNoticeLobby(const QString &tag, const QString &boldText, const QString &text, long colour)
{
    if (gintSessionState == 0)
        return -1;
    const LineWriter w(lobbyDisplay(), colour);
    platform::RichTextBox *d = w.display();
    if (!d)
        return -1;
    appendNoticeTag(*d, tag, colour);
    d->AppendPiece(text + QLatin1Char(' '), colour, false);
    d->AppendPiece(boldText + QLatin1Char(' '), colour, true);
    d->AppendPiece(timeStamp() + QStringLiteral("\r\n"), colour, false);
    return w.start();
}

int ChatPieces(const QList<ChatPiece> &pieces)
{
    if (pieces.isEmpty())
        return -1;
    const LineWriter w(lobbyDisplay(), pieces.front().colour);
    platform::RichTextBox *d = w.display();
    if (!d)
        return -1;
    for (const ChatPiece &p : pieces)
        d->AppendPiece(p.text, p.colour, p.bold, p.underline);
    // Nothing written: the underline is switched off for what follows.
    const ChatPiece &last = pieces.back();
    d->AppendPiece(QString(), last.colour, last.bold, false);
    return w.start();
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
    frmadmin *window = Forms::loaded<frmadmin>();
    if (!window)
        return {};
    return {window->chatin, window->chatout};
}

// The lobby's writers into the admin display: a display over the limit is
// emptied first (these write whole notices, where the spoken lines trim one
// line at a time). Nothing while the admin window is not loaded.
void frmchildchat::AddAdminText(const QString &text, long colour)
{
    addadminmsg(text, colour);
}

void frmchildchat::addadminmsg(const QString &textmsg, long colour)
{
    IgnoreErrors([&] {
        platform::RichTextBox *d = AdminChatDisplay().chatin;
        if (!d)
            return;
        if (d->Length() > kChatTrimAbove)
            d->setText(QString());
        d->setSelColor(colour);
        d->setSelStart(d->Length());
        d->setSelText(textmsg + QStringLiteral("\r\n"));
    });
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

// --- Notices kept until the lobby loads -------------------------------------

namespace {

struct KeptNotice {
    QString tag;
    QString boldText;
    QString text;
    long colour;
    QString stamp;  // the time it arrived
};

std::deque<KeptNotice> &keptNotices()
{
    static std::deque<KeptNotice> kept;
    return kept;
}

}  // namespace

void ChatNoticeOnceLobbyLoads(const QString &tag, const QString &boldText, const QString &text, long colour)
{
    if (Forms::isLoaded<frmchildchat>()) {
        ChatNotice(tag, boldText, text, colour);
        return;
    }
    std::deque<KeptNotice> &kept = keptNotices();
    // A flood before the lobby opens keeps only its latest lines, each cut to
    // what a display holds.
    if (kept.size() >= static_cast<size_t>(kMostKeptNotices))
        kept.pop_front();
    kept.push_back({tag.left(kChatTrimAbove), boldText.left(kChatTrimAbove), text.left(kChatTrimAbove), colour,
                    timeStamp()});
}

void WriteKeptNotices()
{
    // Taken first: a notice that arrives while these are written (the font is
    // read, events run) goes straight to the display after them.
    std::deque<KeptNotice> kept;
    kept.swap(keptNotices());
    for (const KeptNotice &n : kept) {
        if (!Forms::isLoaded<frmchildchat>())
            return;
        try {
            writeNotice(n.tag, n.boldText, n.text, n.colour, n.stamp);
        } catch (const std::exception &) {
        }
    }
}

int KeptNoticeCount()
{
    return static_cast<int>(keptNotices().size());
}

void ForgetKeptNotices()
{
    keptNotices().clear();
}
