#include "platform/audio.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

namespace {

struct AudioModule {
    using Play = void (*)(const QString &);
    using HasOutput = bool (*)();
    Play play = nullptr;
    HasOutput hasOutput = nullptr;
};

const AudioModule &audioModule()
{
    // Looked for once; it stays loaded for the rest of the program.
    static const AudioModule module = [] {
        AudioModule m;
        if (!QCoreApplication::instance())
            return m;
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanthaudio"));
        if (!library.load())
            return m;
        m.play = reinterpret_cast<AudioModule::Play>(library.resolve("corvanthPlayAudioFile"));
        m.hasOutput = reinterpret_cast<AudioModule::HasOutput>(library.resolve("corvanthHasAudioOutput"));
        return m;
    }();
    return module;
}

}  // namespace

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

}  // namespace platform
