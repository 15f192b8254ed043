// The sound player over Qt Multimedia, built as a library of its own that
// platform/audio.cpp loads on the first sound: Qt Multimedia and the sound
// system under it (a dozen libraries) are then mapped only by a session that
// plays a sound, not by every start.
#include "platform/audiomodule/playbackcheck.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <array>
#include <deque>

namespace {

// One QSoundEffect per sound, kept alive until it has played (or failed). A
// machine without an audio device simply hears nothing. Only a few are kept;
// the oldest still playing is stopped beyond that.
constexpr std::size_t kMaxEffects = 8;

std::deque<QPointer<QSoundEffect>> &liveEffects()
{
    static std::deque<QPointer<QSoundEffect>> effects;
    return effects;
}

void dropFinished()
{
    auto &effects = liveEffects();
    while (!effects.empty() && effects.front().isNull())
        effects.pop_front();
}

}  // namespace

extern "C" Q_DECL_EXPORT void corvanthPlayAudioFile(const QString &path)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    dropFinished();
    auto &effects = liveEffects();
    while (effects.size() >= kMaxEffects) {
        if (QSoundEffect *old = effects.front().data()) {
            old->stop();
            old->deleteLater();
        }
        effects.pop_front();
    }

    auto *effect = new QSoundEffect(app);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
    effects.emplace_back(effect);
}

extern "C" Q_DECL_EXPORT bool corvanthHasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

namespace {

// The channels: one media player each, made on first use and kept.
constexpr int kChannels = 2;

QMediaPlayer *channelPlayer(int channel, bool make)
{
    static std::array<QPointer<QMediaPlayer>, kChannels> players;
    if (channel < 1 || channel > kChannels)
        return nullptr;
    QPointer<QMediaPlayer> &player = players[size_t(channel - 1)];
    // Where no player can be made the channels stay silent.
    if (!player && make && QCoreApplication::instance() && MediaPlaybackPossible()) {
        player = new QMediaPlayer(QCoreApplication::instance());
        player->setAudioOutput(new QAudioOutput(player));
    }
    return player;
}

}  // namespace

extern "C" Q_DECL_EXPORT void corvanthPlayChannel(int channel, const QString &path)
{
    if (QMediaPlayer *player = channelPlayer(channel, true)) {
        player->stop();
        player->setSource(QUrl::fromLocalFile(path));
        player->play();
    }
}

extern "C" Q_DECL_EXPORT void corvanthStopChannel(int channel)
{
    if (QMediaPlayer *player = channelPlayer(channel, false))
        player->stop();
}
