#pragma once
// A media player as the program's windows use it: load a file by its path
// without starting it, play, pause, stop, the position and the duration in
// seconds, and the play state. The real one plays through Qt Multimedia in
// the audio module (platform/audiomodule), loaded on first use like the
// sounds; tests install a maker of their own.
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class MediaPlayer {
public:
    // Play states as the windows read them.
    enum State : int { Stopped = 0, Paused = 1, Playing = 2, NoFile = 6 };

    virtual ~MediaPlayer() = default;

    // Loads the file without starting it (from its start). False when it
    // cannot be loaded: the file loaded before, if any, stays loaded. A file
    // that turns out unplayable only while loading is dropped the same way
    // when that is found, and the player is then stopped.
    virtual bool setFileName(const QString &path) = 0;
    // The file loaded; empty while none is.
    virtual QString fileName() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Seconds; both read 0 while no file is loaded, and the duration reads 0
    // while it is still being found out.
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double duration() const = 0;
    virtual int playState() const = 0;
    // False for the player made where nothing can be played on this machine
    // (the media framework's plugins or the audio module are missing): it
    // loads nothing, and a window may say so once.
    virtual bool canPlay() const { return true; }
};

// A new player: the audio module's, or one that loads nothing (and cannot
// play) when the module cannot be found or cannot play on this machine.
std::unique_ptr<MediaPlayer> MakeMediaPlayer();

using MediaPlayerMaker = std::function<std::unique_ptr<MediaPlayer>()>;
// Installs a maker (tests); returns the previous one. An empty maker puts the
// real one back.
MediaPlayerMaker setMediaPlayerMaker(MediaPlayerMaker maker);

}  // namespace platform
