// Public lobby chat as it arrives: CHAT <nick> <text>. The line is shown
// (unless its sender is ignored), its links marked, logged when the user logs
// the chat, and then shown to the client-side bots: the 8-ball, the end-match
// request filer of an administrator and the answer check of a trivia host.
//
// Every step stands alone: a step that fails (a missing file, window or key)
// costs only itself, and the next step still runs. Nothing here ends the
// session.
#include "admin/staff.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/lobbywords.h"
#include "lobby/links.h"
#include "lobby/trivia.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMostEightBallAnswers = 32767;

struct ChatLine {
    QString nick;
    QString text;
};

// "CHAT", a blank, the nickname, a blank, then the text: the raw rest of the
// line, blanks and all. A line that ends after the nickname has an empty text.
ChatLine parseChatLine(const QString &line)
{
    ChatLine c;
    const qsizetype first = line.indexOf(u' ');
    if (first < 0)
        return c;
    const qsizetype second = line.indexOf(u' ', first + 1);
    if (second < 0) {
        c.nick = line.mid(first + 1);
        return c;
    }
    c.nick = line.mid(first + 1, second - first - 1);
    c.text = line.mid(second + 1);
    return c;
}

bool isIgnored(const QString &nick)
{
    bool ignored = false;
    IgnoreErrors([&] { ignored = Val(ReadIni(QStringLiteral("Ignore"), nick, GetIniFile())) == 1; });
    return ignored;
}

// How many positions a text takes once written to a chat display, where each
// line break (CR LF, a lone CR or LF, a Unicode line or paragraph separator)
// counts as two.
int countedLength(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            n += 2;
        } else if (c == u'\n' || c == 0x2028 || c == 0x2029) {
            n += 2;
        } else {
            ++n;
        }
    }
    return n;
}

// A random answer from the 8-ball file, or "" when it holds none. The
// answers are the keys 1 to Total of [Stats], each as likely as the others.
QString EightBallAnswer()
{
    const QString file = platform::FindAsset(QStringLiteral("bottxt/8ball.txt"));
    const double total = Val(ReadIni(QStringLiteral("Stats"), QStringLiteral("Total"), file));
    const int n = static_cast<int>(std::clamp(std::floor(total), 0.0, double(kMostEightBallAnswers)));
    if (n < 1)
        return QString();
    const int pick = platform::Clock::instance().randomInt(1, n);
    return ReadIni(QStringLiteral("Stats"), QString::number(pick), file);
}

}  // namespace

int frmCon::AddText(const QString &text, long colour)
{
    int start = -1;
    // A line that cannot be written is lost; the chat (and the session) go on.
    IgnoreErrors([&] {
        frmchildchat *lobby = Forms::loaded<frmchildchat>();
        if (!lobby)
            return;
        Steps step(lobby);
        if (lobby->chatin->Length() > kChatTrimAbove)
            TrimMainChat();
        if (!step.alive())
            return;
        lobby->chatin->setSelStart(lobby->chatin->Length());
        lobby->chatin->setSelColor(colour);
        lobby->addmsg(text, colour);
        if (!step.alive())
            return;
        // Measured back from the end: addmsg may have trimmed old lines, and
        // nothing is written after the line before it returns. A text longer
        // than the display holds went in cut.
        start = std::max(0, lobby->chatin->Length() -
                                countedLength(lobby->chatin->FitToInsert(text + QStringLiteral("\r\n"))));
    });
    return start;
}

void lobby::chat(frmCon &con, const QString &line)
{
    if (gintSessionState != 1)
        return;
    // Reading the option file lets events run, and sending waits for the
    // socket: this window may be unloaded (the session ended) meanwhile, and
    // then nothing more is done.
    Steps step(&con);

    const ChatLine parsed = parseChatLine(line);
    const QString &nick = parsed.nick;
    // An ignored sender is neither shown nor logged, and the bots see an
    // empty text, so none of them answers.
    const bool ignored = isIgnored(nick);
    if (!step.alive())
        return;
    QString text;
    if (!ignored) {
        text = DecodeBlanks(parsed.text);

        int lineStart = -1;
        const bool written = step([&] {
            if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
                Steps lobbyStep(lobby);
                if (lobby->chatin->Length() > kChatTrimAbove)
                    TrimMainChat();
                if (lobbyStep.alive())
                    lobby->chatin->setSelStart(lobby->chatin->Length());
            }
            if (text.startsWith(QStringLiteral("/me ")))
                lineStart =
                    con.AddText(QStringLiteral("*** ") + nick + QLatin1Char(' ') + text.mid(4), platform::vbGreen);
            else
                lineStart = ChatSay(nick, QString(), text, platform::vbWhite);
        });
        if (!written)
            return;
        // Only the new line is searched for links.
        if (lineStart >= 0) {
            step([&] {
                if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
                    HighlightNewLine(lobby->chatin, lineStart);
            });
        }

        step([&] {
            if (ChatLogOn())
                LogLine(nick + QStringLiteral(">> ") + text, QStringLiteral("mainchat"));
        });
        if (!step.alive())
            return;
    }

    // The 8-ball answers anyone, the user included; a file without answers
    // leaves it silent.
    if (gintBotOn == 1 && gstrBotKind == u"8ball" &&
        (text.startsWith(QStringLiteral("!8ball")) || text.startsWith(QStringLiteral("!8Ball")))) {
        QString answer;
        step([&] { answer = EightBallAnswer(); });
        if (!answer.isEmpty()) {
            const QString reply = nick + QStringLiteral(", ") + answer;
            con.SendToServer(QStringLiteral("CHAT ") + reply);
            if (!step.alive())
                return;
            step([&] { ChatSay(gstrNick, QString(), reply, platform::vbWhite); });
        }
    }

    // A player asks an administrator to end a match; the reason stays in the
    // chat. Asking twice files twice.
    if (gintAdmin == -1 &&
        (text.startsWith(QStringLiteral("!endgame")) || text.startsWith(QStringLiteral("!Endgame")))) {
        step([&] { admin::AddAdminRequest(QStringLiteral("ENDGAME ") + nick); });
        PlaySoundEffect(sndRequestLog);
    }

    if (gintTriviaRunning == 1 && !text.isEmpty())
        step([&] { CheckTriviaAnswer(nick, text); });
}
