#include "lobby/privatemessages.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/unloadorder.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/lobbywords.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/paths.h"

#include <QFile>
#include <QHash>

#include <optional>

namespace {

constexpr int kInpmErrorCode = 29;

// Sent instead of delivering, to every sender, when the own nickname is this
// one and the player is not away.
const char *const kRefusedNick = "quillsark";
const char *const kRefusal =
    "Due to insults, complaints, and so forth, Quillsark is no longer accepting PMs.  If you wish to talk to him, "
    "try to do so by chat.  Otherwise, direct issues and complaints to other administrators.";

// When each sender was last sent the away reply (steady milliseconds).
QHash<QString, qint64> &awayReplies()
{
    static QHash<QString, qint64> answered;
    return answered;
}

// True when sender may be answered now; the answer is then counted.
bool takeAwayReply(const QString &sender)
{
    const qint64 now = platform::Clock::instance().steadyMs();
    QHash<QString, qint64> &answered = awayReplies();
    const auto it = answered.constFind(sender);
    if (it != answered.constEnd() && now >= *it && now - *it < kAwayReplyIntervalMs)
        return false;
    // Senders answered long ago need not be remembered.
    for (auto old = answered.begin(); old != answered.end();) {
        if (now < *old || now - *old >= kAwayReplyIntervalMs)
            old = answered.erase(old);
        else
            ++old;
    }
    answered.insert(sender, now);
    return true;
}

// When the pending-message sound last played (steady milliseconds), if it did.
std::optional<qint64> &lastPendingSound()
{
    static std::optional<qint64> at;
    return at;
}

// True when the pending sound may play now; the play is then counted.
bool takePendingSound()
{
    const qint64 now = platform::Clock::instance().steadyMs();
    std::optional<qint64> &last = lastPendingSound();
    if (last && now >= *last && now - *last < kPendingSoundIntervalMs)
        return false;
    last = now;
    return true;
}

// Messages waiting to be read: the lines of the pending list, or, before the
// lobby is there to list them, every message stored this session.
int waitingMessages()
{
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        return lobby->lstpending->count();
    return gintPendingMsgCount;
}

}  // namespace

// --- The window pool ------------------------------------------------------------------

Forms::FormPool<frmMsgWind> &PmWindowPool()
{
    static Forms::FormPool<frmMsgWind> pool;
    // The end of the program unloads the pool after every single window.
    static const bool enlisted = (Forms::EnlistForUnload(UnloadOrder::PmWindows, &UnloadPmWindows), true);
    Q_UNUSED(enlisted);
    return pool;
}

void PreparePmWindowPool()
{
    PmWindowPool().reset();
}

int GetFreeMsgWindow()
{
    Forms::FormPool<frmMsgWind> &pool = PmWindowPool();
    const int slot = pool.create();
    frmMsgWind *w = pool.at(slot);
    w->Label1->setText(QString::number(slot));
    try {
        w->Form_Load();
    } catch (...) {
        // A window that cannot load does not keep its slot.
        pool.unload(slot);
        throw;
    }
    return slot;
}

frmMsgWind *PmWindow(int slot)
{
    return PmWindowPool().at(slot);
}

int OpenPmWindow(const QString &nick)
{
    const int slot = GetFreeMsgWindow();
    frmMsgWind *w = PmWindow(slot);
    w->setWindowTitle(nick + QStringLiteral(" - Private Message"));
    w->Tag = nick;
    w->show();
    return slot;
}

void UnloadPmWindows()
{
    PmWindowPool().unloadAll();
}

// --- Wire form ---------------------------------------------------------------------------

QString DecodePmText(const QString &field)
{
    QString text = DecodeBlanks(field);
    text.replace(QStringLiteral("%50"), QStringLiteral("\r\n"));
    return text;
}

QString EncodePmText(const QString &text)
{
    QString field = text;
    field.replace(QStringLiteral("\r\n"), QStringLiteral("%50"));
    field.replace(QLatin1Char('\r'), QStringLiteral("%50"));
    field.replace(QLatin1Char('\n'), QStringLiteral("%50"));
    return EncodeBlanks(field);
}

QString PendingMessageFile(int n)
{
    return platform::AppPath(QStringLiteral("msgs/") + QString::number(n) + QStringLiteral(".tmf"));
}

void ResetAwayReplies()
{
    awayReplies().clear();
    lastPendingSound().reset();
}

// --- Receiving -------------------------------------------------------------------------------

void lobby::inpm(frmCon &con, const QString &line)
{
    // Every step runs on its own: one that fails is skipped, silently, and the
    // next one runs.
    Trap(kInpmErrorCode, [&] {
        const Fields35 f = SplitFields(line, u" ");
        const QString sender = f[1];
        const QString message = f[3];  // blanks as "%20", line breaks as "%50"

        bool ignored = false;
        IgnoreErrors([&] {
            ignored = Val(ReadIni(QStringLiteral("Ignore"), sender, GetIniFile())) == 1;
        });
        if (ignored)
            return;

        Steps step(&con);
        bool refused = false;
        IgnoreErrors([&] {
            const QString options = GetIniFile();
            if (ReadIni(QStringLiteral("Away"), QStringLiteral("Status"), options) == QLatin1String("1")) {
                // Kept in its stored form, blanks already "%20".
                if (takeAwayReply(sender))
                    con.SendToServer(QStringLiteral("PM ") + sender + QLatin1Char(' ') +
                                 ReadIni(QStringLiteral("Away"), QStringLiteral("Reason"), options));
            } else if (gstrNick.toLower() == QLatin1String(kRefusedNick)) {
                refused = true;
                con.SendToServer(QStringLiteral("PM ") + sender + QLatin1Char(' ') +
                             EncodePmText(QString::fromLatin1(kRefusal)));
            }
        });
        // Sending lets events run: the session may have ended meanwhile.
        if (refused || !step.alive())
            return;

        // Every open window of the sender shows the message; a closed one
        // takes none.
        bool delivered = false;
        IgnoreErrors([&] {
            const QString text = DecodePmText(message);
            PmWindowPool().forEachLoaded([&](int, frmMsgWind *w) {
                if (w->isClosed() || w->Tag != sender)
                    return;
                w->AddLine(sender, platform::clrLightBlue, text);
                delivered = true;
            });
        });
        if (delivered)
            return;

        // No window took it. Past the bound it is shown in the lobby as it
        // is, on one line, instead of being stored: a flood neither fills the
        // disc and the list nor loses a message.
        bool full = false;
        IgnoreErrors([&] { full = waitingMessages() >= kMaxPendingMessages; });
        if (full) {
            IgnoreErrors([&] {
                QString text = DecodePmText(message);
                text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                ChatNotice(GetLangBlock(QStringLiteral("message")), sender, text, platform::vbRed);
            });
            return;
        }

        // It waits in the pending list.
        ++gintPendingMsgCount;
        const int n = gintPendingMsgCount;
        IgnoreErrors([&] {
            if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
                lobby->lstpending->addItem(QString::number(n) + QLatin1Char(' ') + sender);
        });
        IgnoreErrors([&] {
            // A file left from an earlier run under this number is replaced;
            // without a msgs folder the file is lost, the rest goes on.
            const QString path = PendingMessageFile(n);
            if (QFile::exists(path))
                QFile::remove(path);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(platform::toCp1252(message) + "\r\n");
        });
        IgnoreErrors([] {
            const QString wav = platform::FindAsset(QStringLiteral("wavs/pm.wav"));
            if (FileExists(wav) && takePendingSound())
                PlaySoundFile(wav);
        });
        IgnoreErrors([&] {
            ChatNotice(GetLangBlock(QStringLiteral("message")), sender, GetLangText(QStringLiteral("INPM")),
                       platform::vbRed);
        });
    });
}
