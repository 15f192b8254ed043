#pragma once
// Sounds through the audio module (platform/audiomodule), a library beside the
// executable loaded on the first call here: a session that plays no sound
// maps none of the sound system. Without the module, or without an audio
// device, nothing is heard and nothing fails.
#include <QString>

namespace platform {

void PlayAudioFile(const QString &path);
bool HasAudioOutput();

}  // namespace platform
