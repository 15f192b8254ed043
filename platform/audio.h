#pragma once
// Sounds through the audio module (platform/audiomodule), a library beside the
// executable loaded on the first call here: a session that plays no sound
// maps none of the sound system. Without the module, or without an audio
// device, nothing is heard and nothing fails.
#include <QString>

namespace platform {

void PlayAudioFile(const QString &path);
bool HasAudioOutput();
// A channel (1, 2) plays one file at a time: a new file cuts the one before.
// Music goes here too (a media player, not a sound effect).
void PlayAudioChannel(int channel, const QString &path);
void StopAudioChannel(int channel);

}  // namespace platform
