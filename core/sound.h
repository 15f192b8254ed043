#pragma once
// Sound effects by number, from the program folder's "wavs".
#include <QString>
#include <functional>

void PlaySoundEffect(int id);
void PlayWaveFile(const QString &path);
void PlaySoundFile(const QString &path);
// The file name of a sound number, or "" when the number is silent.
QString SoundFileName(int id);

// Replaces the player (tests record the paths played); returns the previous.
// An empty player puts the real one back.
std::function<void(const QString &)> setSoundPlayer(std::function<void(const QString &)> player);

// Every sound effect in the lobby leaves the lobby input's caret at the end of
// its text; filled in with the lobby window (touches it only when loaded).
void MoveLobbyCaretToEnd();
