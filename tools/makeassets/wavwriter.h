#pragma once
// Short generated sound effects as 16-bit PCM mono wave files.
#include <QByteArray>

namespace makeassets {

enum class Timbre {
    Sine,      // a plain tone
    Square,    // odd harmonics: a buzzer
    Triangle,  // softer odd harmonics: a chime
};

// A tone gliding from startHz to endHz (a chirp when they differ).
struct Tone {
    double startHz;
    double endHz;
    int durationMs;
    Timbre timbre;
};

constexpr int kSampleRate = 22050;
constexpr int kFadeMs = 12;  // fade in and out, so no sound starts or ends with a click

// Encodes the tone as a RIFF/WAVE file: PCM, mono, 16 bits, kSampleRate.
QByteArray encodeWav(const Tone &tone);

}  // namespace makeassets
