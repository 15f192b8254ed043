/*
 * Forwards sound calls to functions resolved at run time from a separately loaded library. The
 * public functions go through audioModule(), whose first call loads the library and fills a table
 * of function pointers. A null pointer in that table turns its call into a no-op, or into false
 * for HasAudioOutput().
 */
#include "platform/audio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

namespace {

struct AudioModule {
    using Play = void (*)(const QString &);
    using HasOutput = bool (*)();
    using PlayChannel = void (*)(int, const QString &);
    using StopChannel = void (*)(int);
    Play play = nullptr;
    HasOutput hasOutput = nullptr;
    PlayChannel playChannel = nullptr;
    StopChannel stopChannel = nullptr;
};

const AudioModule &audioModule()
{
    // Looked for once; it stays loaded for the rest of the program.
    static const AudioModule module = [] {
        AudioModule m;
        // The folder lookup needs the application object. A first call made before it exists keeps
        // the empty table for good, as does a failed load.
        if (!QCoreApplication::instance())
            return m;
        QLibrary library(AudioModulePath(QCoreApplication::applicationDirPath()));
        if (!library.load())
            return m;
        // The cast checks no signature, so the names and parameter types must match the module's
        // extern "C" functions.
        m.play = reinterpret_cast<AudioModule::Play>(library.resolve("corvanthPlayAudioFile"));
        m.hasOutput = reinterpret_cast<AudioModule::HasOutput>(library.resolve("corvanthHasAudioOutput"));
        m.playChannel = reinterpret_cast<AudioModule::PlayChannel>(library.resolve("corvanthPlayChannel"));
        m.stopChannel = reinterpret_cast<AudioModule::StopChannel>(library.resolve("corvanthStopChannel"));
        return m;
    }();
    return module;
}

}  // namespace

QString AudioModulePath(const QString &exeDir)
{
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../lib/corvanth"));
    // With the library in neither place, the path beside the executable is returned and loading it
    // fails.
    if (!QFileInfo::exists(exeDir + QStringLiteral("/libcorvanthaudio.so")) &&
        QFileInfo::exists(installed + QStringLiteral("/libcorvanthaudio.so")))
        return installed + QStringLiteral("/corvanthaudio");
    return exeDir + QStringLiteral("/corvanthaudio");
}

void PlayAudioFile(const QString &path)
{
    if (const auto play = audioModule().play)
        play(path);
}

bool HasAudioOutput()
{
    const auto hasOutput = audioModule().hasOutput;
    return hasOutput && hasOutput();
}

void PlayAudioChannel(int channel, const QString &path)
{
    if (const auto play = audioModule().playChannel)
        play(channel, path);
}

void StopAudioChannel(int channel)
{
    if (const auto stop = audioModule().stopChannel)
        stop(channel);
}

}  // namespace platform
