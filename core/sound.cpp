#include "core/sound.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "platform/audio.h"
#include "platform/paths.h"

#include "platform/clock.h"
#include "platform/events.h"

#include <QFile>
#include <QHash>

namespace {

// The real player: the audio module, loaded by the first sound.
void playThroughModule(const QString &path)
{
    platform::PlayAudioFile(path);
}

std::function<void(const QString &)> &player()
{
    static std::function<void(const QString &)> p = playThroughModule;
    return p;
}

// Letter case as the files are installed.
const char *const kSoundFiles[54] = {
    nullptr,              // 0
    "error.WAV",          // 1
    "command.wav",        // 2
    "beep.wav",           // 3
    "on.wav",             // 4
    "off.wav",            // 5
    nullptr,              // 6
    "scroll.WAV",         // 7
    nullptr,              // 8
    nullptr,              // 9
    "buddyalert.wav",     // 10
    "requestlog.wav",     // 11
    nullptr,              // 12
    "pm.wav",             // 13
    "kick.wav",           // 14
    "warning.wav",        // 15
    nullptr,              // 16
    "appoint.wav",        // 17
    "pmchat.wav",         // 18
    "banned.wav",         // 19
    "challenge.wav",      // 20
    "haste.wav",          // 21
    "cardflip.wav",       // 22
    "win.wav",            // 23
    "cardbattle.wav",     // 24
    "combo.wav",          // 25
    nullptr,              // 26
    "disconnect.wav",     // 27
    "snapshot.wav",       // 28
    nullptr,              // 29
    "denied.wav",         // 30
    "level.wav",          // 31
    "connect.wav",        // 32
    "warned.wav",         // 33
    "kicked.wav",         // 34
    "choose attack.wav",  // 35
    "same.wav",           // 36
    "plus.wav",           // 37
    "combo.wav",          // 38
    "minus.wav",          // 39
    "lose.wav",           // 40
    "draw.wav",           // 41
    "guide.wav",          // 42
    "trade.wav",          // 43
    "connfailed.wav",     // 44
    "connmade.wav",       // 45
    "wrongfultouch.wav",  // 46
    "stopthat.wav",       // 47
    "tickles.wav",        // 48
    "loginattempt.wav",   // 49
    "selfplaying.wav",    // 50
    "poke.wav",           // 51
    "woah.wav",           // 52
    "thereyago.wav",      // 53
};

// The "Sounds" option; an option file that cannot be reached counts as off.
bool SoundsOn()
{
    bool on = false;
    IgnoreErrors([&] { on = ReadIni("Options", "Sounds", GetIniFile()) == QLatin1String("1"); });
    return on;
}

// The sounds started lately, each file with its latest start, on the clock
// they were started by (a test's clock starts at 0 again). How long each
// plays is read only when the program waits for them at its end: a click
// sound costs no file read.
QHash<QString, qint64> g_soundStarts;
const platform::Clock *g_soundsClock = nullptr;

// The longest the program waits for its sounds before it ends: the leaving
// sound is short, and a quit is never held up for long by a long one.
constexpr qint64 kMostSoundWaitMs = 1000;

std::function<bool()> &audioCheck()
{
    static std::function<bool()> check = [] { return platform::HasAudioOutput(); };
    return check;
}

void Play(const QString &path)
{
    IgnoreErrors([&] { player()(path); });
    const platform::Clock &clock = platform::Clock::instance();
    if (g_soundsClock != &clock) {
        g_soundsClock = &clock;
        g_soundStarts.clear();
    }
    const qint64 now = clock.steadyMs();
    // A sound started before the longest wait has surely ended; dropping those
    // keeps the record to the files played in the last few seconds.
    if (g_soundStarts.size() >= 64)
        g_soundStarts.removeIf([now](const auto &entry) { return now - entry.value() >= kMostSoundWaitMs; });
    g_soundStarts.insert(path, now);
}

}  // namespace

qint64 WaveLengthMs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto le32 = [](const QByteArray &b, int at) {
        return qint64(quint8(b[at])) | qint64(quint8(b[at + 1])) << 8 | qint64(quint8(b[at + 2])) << 16 |
               qint64(quint8(b[at + 3])) << 24;
    };
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    // Walks the chunk headers only (a bounded number), skipping their bodies.
    qint64 byteRate = 0;
    for (int chunk = 0; chunk < 64; ++chunk) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return 0;
        const qint64 size = le32(header, 4);
        const qint64 body = file.pos();
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = file.read(16);
            if (fmt.size() < 16)
                return 0;
            byteRate = le32(fmt, 8);
        } else if (header.startsWith("data")) {
            if (byteRate <= 0)
                return 0;
            // A data chunk longer than the file (a cut or streamed file) plays
            // only what is there.
            const qint64 bytes = std::min(size, file.size() - body);
            return bytes * 1000 / byteRate;
        }
        if (!file.seek(body + size + (size & 1)))  // chunks are padded to even sizes
            return 0;
    }
    return 0;
}

void WaitForSoundsToEnd()
{
    const platform::Clock &clock = platform::Clock::instance();
    if (g_soundsClock != &clock)
        return;
    const qint64 now = clock.steadyMs();
    qint64 endsAt = 0;
    for (auto it = g_soundStarts.cbegin(); it != g_soundStarts.cend(); ++it)
        if (now - it.value() < kMostSoundWaitMs)
            endsAt = std::max(endsAt, it.value() + std::min(WaveLengthMs(it.key()), kMostSoundWaitMs));
    const qint64 left = endsAt - now;
    if (left <= 0)
        return;
    bool audio = false;
    IgnoreErrors([&] { audio = audioCheck() && audioCheck()(); });
    if (!audio)
        return;  // nothing is heard anyway
    platform::Pause(double(std::min(left, kMostSoundWaitMs)) / 1000.0);
}

std::function<bool()> setAudioDeviceCheck(std::function<bool()> check)
{
    auto previous = audioCheck();
    audioCheck() = std::move(check);
    return previous;
}

QString SoundFileName(int id)
{
    if (id < 1 || id > 53 || !kSoundFiles[id])
        return QString();
    return QString::fromLatin1(kSoundFiles[id]);
}

std::function<void(const QString &)> setSoundPlayer(std::function<void(const QString &)> p)
{
    auto previous = player();
    player() = p ? std::move(p) : std::function<void(const QString &)>(playThroughModule);
    return previous;
}

namespace {

void channelThroughModule(int channel, const QString &path)
{
    if (path.isEmpty())
        platform::StopAudioChannel(channel);
    else
        platform::PlayAudioChannel(channel, path);
}

ChannelPlayer &channelPlayer()
{
    static ChannelPlayer p = channelThroughModule;
    return p;
}

}  // namespace

void PlayOnChannel(int channel, const QString &path)
{
    if (!path.isEmpty())
        IgnoreErrors([&] { channelPlayer()(channel, path); });
}

void StopChannel(int channel)
{
    IgnoreErrors([&] { channelPlayer()(channel, QString()); });
}

ChannelPlayer setChannelPlayer(ChannelPlayer p)
{
    auto previous = channelPlayer();
    channelPlayer() = p ? std::move(p) : ChannelPlayer(channelThroughModule);
    return previous;
}

void MoveLobbyCaretToEnd()
{
    // Only a loaded lobby: a sound never opens it.
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (lobby && lobby->chatout)
        lobby->chatout->setCursorPosition(static_cast<int>(lobby->chatout->text().size()));
}

void PlayWaveFile(const QString &path)
{
    // Before login there is no user option file yet: sounds play.
    const bool on = SoundsOn();
    if (on || gintSessionState == 0)
        Play(path);
}

void PlaySoundFile(const QString &path)
{
    if (SoundsOn())
        Play(path);
}

void PlaySoundEffect(int id)
{
    const QString file = SoundFileName(id);
    if (!file.isEmpty()) {
        // The exact name first, then the installed file whose name differs
        // only in letter case.
        const QString path = platform::FindAsset("wavs/" + file);
        if (FileExists(path))
            PlayWaveFile(path);
    }
    if (gintSessionState == 1)
        MoveLobbyCaretToEnd();
}
