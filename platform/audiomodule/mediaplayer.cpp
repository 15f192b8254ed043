// The media player of the program's windows over QMediaPlayer, in the audio
// module beside the sounds. A QMediaPlayer plays through the QAudioOutput it
// is given (without one it is silent); no audio device means nothing is heard,
// not an error.
#include "platform/mediaplayer.h"

#include "platform/audiomodule/playbackcheck.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class QtMediaPlayer final : public platform::MediaPlayer {
public:
    QtMediaPlayer()
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error error, const QString &) { dropUnplayable(error); });
    }
    ~QtMediaPlayer() override
    {
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
    }

    bool setFileName(const QString &path) override
    {
        // Only a regular file that can be read: a pipe or device named like a
        // song would make the decoder wait for ever.
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || !info.isReadable())
            return false;
        m_previous = m_fileName;
        m_fileName = info.absoluteFilePath();
        m_player.stop();
        const QUrl url = QUrl::fromLocalFile(m_fileName);
        if (m_player.source() == url)
            m_player.setPosition(0);
        else
            m_player.setSource(url);
        return true;
    }
    QString fileName() const override { return m_fileName; }
    void play() override
    {
        if (!m_fileName.isEmpty())
            m_player.play();
    }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    double position() const override { return m_fileName.isEmpty() ? 0.0 : m_player.position() / 1000.0; }
    void setPosition(double seconds) override
    {
        if (!m_fileName.isEmpty())
            m_player.setPosition(qint64(seconds * 1000.0));
    }
    double duration() const override { return m_fileName.isEmpty() ? 0.0 : m_player.duration() / 1000.0; }
    int playState() const override
    {
        if (m_fileName.isEmpty())
            return NoFile;
        switch (m_player.playbackState()) {
        case QMediaPlayer::PlayingState:
            return Playing;
        case QMediaPlayer::PausedState:
            return Paused;
        case QMediaPlayer::StoppedState:
            break;
        }
        return Stopped;
    }

private:
    // A file found unplayable while loading leaves the player with what it
    // held before, stopped; the one before is not tried a second time.
    void dropUnplayable(QMediaPlayer::Error error)
    {
        if (error == QMediaPlayer::NoError)
            return;
        const QString previous = m_previous;
        m_previous.clear();
        m_player.stop();
        if (!previous.isEmpty() && QFileInfo(previous).isFile()) {
            m_fileName = previous;
            m_player.setSource(QUrl::fromLocalFile(previous));
        } else {
            m_fileName.clear();
            m_player.setSource(QUrl());
        }
    }

    // The output first: the player, destroyed before it, plays into it.
    QAudioOutput m_output;
    QMediaPlayer m_player;
    QString m_fileName;
    QString m_previous;
};

}  // namespace

// None where no player can be made: the caller then has a silent one.
extern "C" Q_DECL_EXPORT platform::MediaPlayer *corvanthMakeMediaPlayer()
{
    if (!MediaPlaybackPossible())
        return nullptr;
    return new QtMediaPlayer;
}
