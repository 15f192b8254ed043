#pragma once
// Sounds through the audio module (platform/audiomodule), a library beside the
// executable (installed: in <prefix>/lib/corvanth) loaded on the first call
// here: a session that plays no sound maps none of the sound system. Without
// the module, or without an audio device, nothing is heard and nothing fails.
#include <QString>

namespace platform {

void PlayAudioFile(const QString &path);
bool HasAudioOutput();
// A channel (1, 2) plays one file at a time: a new file cuts the one before.
// Music goes here too (a media player, not a sound effect).
void PlayAudioChannel(int channel, const QString &path);
void StopAudioChannel(int channel);

// The audio module as QLibrary takes it (without "lib" and ".so"): beside the
// executable when it is there, else in ../lib/corvanth from the executable's
// folder (an installed program).
QString AudioModulePath(const QString &exeDir);

}  // namespace platform
