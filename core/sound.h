#pragma once
// Sound effects by number, from the program folder's "wavs".
#include <QString>
#include <QtGlobal>
#include <functional>

// The sound effects, by what each one is. The numbers are the program's own:
// the silent numbers (6, 8, 9, 12, 16, 26, 29) have no name.
enum SoundEffect : int {
    sndError = 1,  // a run-time error is reported
    sndCommand = 2,  // a button or menu command
    sndBeep = 3,
    sndSwitchOn = 4,  // a mode switched on (away, a chat bot)
    sndSwitchOff = 5,  // a mode switched off (back from away, a bot off)
    sndScroll = 7,
    sndBuddyAlert = 10,  // a buddy came on line
    sndRequestLog = 11,  // a request for the admins, a game mode set
    sndPm = 13,
    sndKick = 14,
    sndWarning = 15,
    sndAppoint = 17,
    sndPmChat = 18,
    sndBanned = 19,
    sndChallenge = 20,
    sndHaste = 21,
    sndCardFlip = 22,
    sndWin = 23,
    sndCardBattle = 24,
    sndComboBolt = 25,  // the combo bolt on a board cell (same file as sndCombo)
    sndDisconnect = 27,  // leaving the program
    sndSnapshot = 28,
    sndDenied = 30,
    sndLevel = 31,
    sndConnect = 32,  // the server list has arrived
    sndWarned = 33,
    sndKicked = 34,
    sndChooseAttack = 35,
    sndSame = 36,
    sndPlus = 37,
    sndCombo = 38,  // the combo rule's banner
    sndMinus = 39,
    sndLose = 40,
    sndDraw = 41,
    sndGuide = 42,  // the avatar's greeting
    sndTrade = 43,
    sndConnFailed = 44,
    sndConnMade = 45,
    sndWrongfulTouch = 46,
    sndStopThat = 47,
    sndTickles = 48,  // the avatar laughs
    sndLoginAttempt = 49,
    sndSelfPlaying = 50,
    sndPoke = 51,
    sndWoah = 52,
    sndThereYaGo = 53,  // the sound the server asks for
};

void PlaySoundEffect(int id);
void PlayWaveFile(const QString &path);
void PlaySoundFile(const QString &path);
// The file name of a sound number, or "" when the number is silent.
QString SoundFileName(int id);

// Replaces the player (tests record the paths played); returns the previous.
// An empty player puts the real one back.
std::function<void(const QString &)> setSoundPlayer(std::function<void(const QString &)> player);

// How long a WAV file plays, in milliseconds, read from its header; 0 for a
// file that is missing or no readable WAV file.
qint64 WaveLengthMs(const QString &path);

// Before the program ends: lets the sounds started last (the leaving sounds)
// be heard, pumping events until they have played, at most their length and
// never more than a second; returns at once when no sound is playing or the
// machine has no audio device.
void WaitForSoundsToEnd();
// Replaces the test for an audio device (tests); returns the previous one.
std::function<bool()> setAudioDeviceCheck(std::function<bool()> check);

// Two players of longer sounds and music, like hidden media players: a new
// file on a channel cuts the one playing there, StopChannel silences it. They
// play whatever the user's sound option says (the pastimes' own switches
// decide). Channels 1 and 2.
void PlayOnChannel(int channel, const QString &path);
void StopChannel(int channel);
// Replaces the channels' player (tests record what plays; an empty path is a
// stop); returns the previous. An empty player puts the real one back.
using ChannelPlayer = std::function<void(int channel, const QString &path)>;
ChannelPlayer setChannelPlayer(ChannelPlayer player);

// Every sound effect in the lobby leaves the lobby input's caret at the end of
// its text; filled in with the lobby window (touches it only when loaded).
void MoveLobbyCaretToEnd();
