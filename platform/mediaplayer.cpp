/*
 * Makes media players from the first source that yields one: an installed maker, then the audio
 * module, then a silent player. The module is searched for once and the outcome kept, while the
 * installed maker is checked on every call. What an installed maker returns is passed on as it is,
 * even null.
 */
#include "platform/mediaplayer.h"

#include "platform/audio.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

namespace {

// Without the audio module, or where it can make no player, nothing can be
// loaded, and the player says so.
class SilentPlayer final : public MediaPlayer {
public:
    bool canPlay() const override { return false; }
    bool setFileName(const QString &) override { return false; }
    QString fileName() const override { return {}; }
    void play() override {}
    void pause() override {}
    void stop() override {}
    double position() const override { return 0; }
    void setPosition(double) override {}
    double duration() const override { return 0; }
    int playState() const override { return NoFile; }
};

using ModuleMaker = MediaPlayer *(*)();

ModuleMaker moduleMaker()
{
    // A failure is kept too, so the first call must come after the application object exists.
    static const ModuleMaker maker = []() -> ModuleMaker {
        if (!QCoreApplication::instance())
            return nullptr;
        QLibrary library(AudioModulePath(QCoreApplication::applicationDirPath()));
        if (!library.load())
            return nullptr;
        // The pointer outlives the local QLibrary, whose destructor does not unload the module.
        return reinterpret_cast<ModuleMaker>(library.resolve("corvanthMakeMediaPlayer"));
    }();
    return maker;
}

MediaPlayerMaker &installedMaker()
{
    static MediaPlayerMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<MediaPlayer> MakeMediaPlayer()
{
    if (installedMaker())
        return installedMaker()();
    if (const ModuleMaker make = moduleMaker()) {
        // The raw pointer's ownership passes to the caller here; null falls through to the silent
        // player.
        if (MediaPlayer *player = make())
            return std::unique_ptr<MediaPlayer>(player);
    }
    return std::make_unique<SilentPlayer>();
}

MediaPlayerMaker setMediaPlayerMaker(MediaPlayerMaker maker)
{
    // A moved-from function has an unspecified state, so the slot is assigned anew right after.
    MediaPlayerMaker previous = std::move(installedMaker());
    installedMaker() = std::move(maker);
    return previous;
}

}  // namespace platform
