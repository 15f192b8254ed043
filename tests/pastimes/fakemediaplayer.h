#pragma once
// A media player for the music player's tests: it loads any path but those
// marked unloadable, and its position, duration and state are the test's to
// set. The window owns it; the test keeps a pointer through the maker.
#include "platform/mediaplayer.h"

#include <QSet>
#include <QString>

namespace testutil {

class FakeMediaPlayer : public platform::MediaPlayer {
public:
    QSet<QString> unloadable;  // paths whose loading fails
    QString file;
    int state = NoFile;
    double pos = 0;
    double dur = 0;
    int plays = 0;
    bool playable = true;  // false: a machine where nothing can be played

    bool setFileName(const QString &path) override
    {
        if (path.isEmpty() || unloadable.contains(path))
            return false;
        file = path;
        state = Stopped;
        pos = 0;
        dur = 0;  // found out while loading
        return true;
    }
    QString fileName() const override { return file; }
    void play() override
    {
        if (!file.isEmpty()) {
            state = Playing;
            ++plays;
        }
    }
    void pause() override
    {
        if (!file.isEmpty())
            state = Paused;
    }
    void stop() override
    {
        if (!file.isEmpty())
            state = Stopped;
    }
    double position() const override { return pos; }
    void setPosition(double s) override { pos = s; }
    double duration() const override { return dur; }
    int playState() const override { return file.isEmpty() ? NoFile : state; }
    bool canPlay() const override { return playable; }
};

// Installs a maker of fake players for its lifetime; last() is the one made last.
class FakeMediaPlayers {
public:
    FakeMediaPlayers()
    {
        m_previous = platform::setMediaPlayerMaker([this] {
            auto player = std::make_unique<FakeMediaPlayer>();
            player->playable = playable;
            m_last = player.get();
            return player;
        });
    }
    ~FakeMediaPlayers() { platform::setMediaPlayerMaker(m_previous); }
    FakeMediaPlayer &last() { return *m_last; }
    // Whether the players made from now on can play.
    bool playable = true;

private:
    FakeMediaPlayer *m_last = nullptr;
    platform::MediaPlayerMaker m_previous;
};

}  // namespace testutil
