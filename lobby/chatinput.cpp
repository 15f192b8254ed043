// The lobby's chat input line: what a typed line sends, logs and runs, and
// the flood control that first warns and then removes a player who floods.
#include "lobby/chatinput.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/session.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/winsock.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

// Lines within one period of floodtimers that bring the warning, and after
// the warning the removal.
constexpr int kFloodLines = 5;

// Words that keep a line off the lobby chat: moderation and where-is
// requests are not for everyone's eyes. Matched anywhere, exact case.
const char *const kPrivateWords[] = {"/warn", "/kick", "/ban", "/admin", "/where"};

bool isSendable(QChar c)
{
    return c.unicode() >= 32 && platform::isCp1252(c);
}

class SendableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (isSendable(input[i]))
                kept += input[i];
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};

// The flood warning or the flood removal: a critical box titled with the
// "flooding" block.
void FloodBox(const char *textKey)
{
    platform::MsgBox(GetLangText(QLatin1String(textKey)), platform::vbOKOnly | platform::vbCritical,
                     GetLangBlock(QStringLiteral("flooding")));
}

// Counts one line. Returns true when the player was removed for flooding: the
// program has ended (under a test's recorder it returns with the windows
// unloaded) and the caller must touch nothing more.
bool CountFloodLine(frmchildchat &lobby, const Steps<frmchildchat> &step)
{
    bool ended = false;
    IgnoreErrors([&] {
        ++gintFloodCount;
        if (gintFloodCount == kFloodLines && gintFloodWarned == 0) {
            FloodBox("floodtimer");
            gintFloodWarned = 1;
            gintFloodCount = 0;
        } else if (gintFloodCount == kFloodLines && gintFloodWarned == 1) {
            FloodBox("floodkick");
            IgnoreErrors([] { SendLine(QStringLiteral("CHAT /me has been kicked for flooding.")); });
            IgnoreErrors([] {
                frmCon *con = Forms::loaded<frmCon>();
                if (con && con->Winsock.State() == platform::Winsock::sckConnected) {
                    con->SendToServer(QuitLine(false));
                    platform::DoEvents();
                }
            });
            ended = true;
            ShutDown();
        } else if (step.alive() && !lobby.floodtimers->Enabled()) {
            // The period runs on: switching a running timer on again would
            // restart it.
            lobby.floodtimers->setEnabled(true);
        }
    });
    return ended;
}

}  // namespace

// --- window-free pieces ----------------------------------------------------------

int KeyAsciiOf(const QKeyEvent &e)
{
    const int key = e.key();
    // Ctrl with Alt is AltGr on some keyboards: a character, not a control key.
    const bool ctrl = (e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return ctrl ? 10 : 13;
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString text = e.text();
    if (text.size() != 1)
        return 0;
    const char16_t c = text.at(0).unicode();
    if (c < 256)
        return c;
    // Beyond Latin-1: the character's byte in the code page, when it has one.
    bool ok = true;
    const QByteArray bytes = platform::toCp1252(text, &ok);
    return ok && bytes.size() == 1 ? static_cast<unsigned char>(bytes.at(0)) : c;
}

bool HandleKeyPress(QObject *window, QLineEdit *input, int keyAscii, const std::function<void(int &)> &handler)
{
    const int original = keyAscii;
    Steps step(window);
    handler(keyAscii);
    if (!step.alive() || keyAscii == 0)
        return true;
    if (keyAscii == original)
        return false;  // typed as usual
    input->insert(platform::fromCp1252(QByteArray(1, static_cast<char>(keyAscii & 0xFF))));
    return true;
}

QString ModerationReason(const QString &text, const QString &command, const QString &nick)
{
    const qsizetype count = text.size() - command.size() - nick.size() - 2;
    if (count < 1)
        return QString();
    return text.right(count);
}

void RefuseUnsendableCharacters(QLineEdit *input)
{
    input->setValidator(new SendableTextValidator(input));
}

// --- the key handler ---------------------------------------------------------------

namespace {

// Hands the input line's key presses to the lobby's handler before the line
// sees them, and does with the key what the handler left of it.
class ChatKeyFilter : public QObject {
public:
    ChatKeyFilter(frmchildchat *lobby, QLineEdit *input) : QObject(input), m_lobby(lobby), m_input(input) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_input || event->type() != QEvent::KeyPress || !m_lobby)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        const int original = KeyAsciiOf(*e);
        if (original == 0)
            return false;
        int key = original;
        QPointer<QLineEdit> input(m_input);
        m_lobby->chatout_KeyPress(key);
        if (!input || Forms::isGone(m_lobby.data())) {
            // The handler ended the program and the window went with it.
            e->accept();
            return true;
        }
        // Ctrl+A belongs to the chat display, not to this line.
        if (key == original && original != 1)
            return false;
        if (key != 0 && key != original)
            input->insert(QString(QChar(key)));
        e->accept();
        return true;
    }

private:
    QPointer<frmchildchat> m_lobby;
    QLineEdit *m_input;
};

}  // namespace

void frmchildchat::wireChatInput()
{
    RefuseUnsendableCharacters(chatout);
    chatout->installEventFilter(new ChatKeyFilter(this, chatout));
}

bool frmchildchat::ChatUserExists(const QString &nick)
{
    const QString wanted = nick.toLower();
    for (int i = 0; i < playerlist->ListCount(); ++i) {
        if (StripRankSymbol(playerlist->List(i)).toLower() == wanted)
            return true;
    }
    if (frmCon *con = Forms::loaded<frmCon>())
        con->AddText(QStringLiteral("--> ") + nick + QLatin1Char(' ') + GetLangText(QStringLiteral("doesntexist")),
                     platform::vbYellow);
    return false;
}

void frmchildchat::chatout_KeyPress(int &keyAscii)
{
    // Every step lets its own failure pass and the next step runs. A step that
    // waits (a box, a send) lets other events run, which may unload this
    // window: nothing of it is touched once it is gone.
    Steps step(this);

    if (keyAscii == 1) {
        step([&] { chatin->setText(QString()); });
        return;
    }

    // A line that may never be sent: the key does what it would anyway.
    const QString typed = chatout->text();
    if (typed.contains(QChar(3)) || typed.left(8) == QLatin1String("!newdeck") ||
        QString(typed).remove(QLatin1Char(' ')).isEmpty())
        return;

    if (keyAscii == 22)  // Ctrl+V in a line that holds text types a blank
        keyAscii = 32;
    if (keyAscii != 13 && keyAscii != 10)
        return;

    const QString text = TidySpaces(typed);
    step([&] { chatout->setText(text); });
    keyAscii = 0;
    step([&] { chatin->setSelColor(platform::vbWhite); });

    bool isPrivate = false;
    for (const char *word : kPrivateWords)
        isPrivate = isPrivate || text.contains(QLatin1String(word));
    if (!isPrivate && !step([&] { SendLine(QStringLiteral("CHAT ") + text); }))
        return;

    step([&] {
        if (ChatLogOn())
            LogLine(gstrNick + QStringLiteral(">> ") + text, QStringLiteral("mainchat"));
    });

    const Fields35 words = SplitFields(text, u" ");
    const QString &command = words[0];
    const QString &argument = words[1];

    if (CountFloodLine(*this, step) || !step.alive())
        return;

    if (command == QLatin1String("??")) {
        step([&] {
            if (gintAdmin != -1)
                ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QStringLiteral("noadminqc")),
                           platform::vbYellow);
            else if (argument.isEmpty())
                ChatNotice(GetLangBlock(QStringLiteral("error")), QString(),
                           GetLangText(QStringLiteral("nokeywordqc")), platform::vbYellow);
            else
                SendLine(QStringLiteral("KEYWORD ") + argument);
        });
    } else if (command == QLatin1String("/warn") || command == QLatin1String("/kick") ||
               command == QLatin1String("/ban")) {
        QString reason = ModerationReason(text, command, argument);
        bool listed = false;
        step([&] { listed = ChatUserExists(argument); });
        // Left in the box for correction; away mode stays as it is.
        if (!listed || reason.isEmpty())
            return;
        ReplaceKeepCase(reason, {QStringLiteral(" "), QStringLiteral("%20")});
        if (gintAdmin == -1)
            step([&] { SendLine(command.mid(1).toUpper() + QLatin1Char(' ') + argument + QLatin1Char(' ') + reason); });
    } else if (command == QLatin1String("/where")) {
        step([&] { SendLine(QStringLiteral("WHERE ") + argument); });
    }
    // "/me", "/action" and every other word: the line already went out.
    step([] {
        if (frmmenu *menu = Forms::loaded<frmmenu>())
            menu->mnuawayoff_Click();
    });
    step([&] { chatout->setText(QString()); });
}
