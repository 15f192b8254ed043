/*
 * Synthesises a gliding tone sample by sample and returns it as a complete wave file in memory.
 * encodeWav settles the sample count first, since the header written ahead of the samples states
 * their size. It then feeds a running phase to waveform and shapes each value with the fades.
 */
#include "wavwriter.h"

#include "bytes.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace makeassets {
namespace {

double waveform(Timbre timbre, double phase)
{
    switch (timbre) {
    case Timbre::Sine:
        return std::sin(phase);
    case Timbre::Square:
        // Band-limited: the first odd harmonics only, so it buzzes without aliasing.
        return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7) * 0.8;
    case Timbre::Triangle:
        return (std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25) * 0.95;
    }
    return 0;
}

}  // namespace

QByteArray encodeWav(const Tone &tone)
{
    const int samples = std::max(1, int(std::lround(double(kSampleRate) * tone.durationMs / 1000.0)));
    // Capped at half the samples so the two fades never overlap. Longer tones fade over 264
    // samples (22050 * 12 / 1000); a single sample gives 0, which the loop must not divide by.
    const int fade = std::min(samples / 2, kSampleRate * kFadeMs / 1000);
    const quint32 dataBytes = quint32(samples) * 2;

    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);  // bytes per second
    put16(out, 2);                // bytes per sample frame
    put16(out, 16);               // bits per sample
    out.append("data", 4);
    put32(out, dataBytes);

    constexpr double amplitude = 0.5 * 32767;
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        // The frequency glides exponentially, so a chirp sounds even across octaves.
        const double t = samples > 1 ? double(i) / (samples - 1) : 0;
        // startHz must not be zero. From 400 to 1600 Hz the halfway point is 800, not 1000.
        const double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, t);
        double gain = 1;
        if (fade > 0) {
            gain = std::min(gain, double(i) / fade);
            gain = std::min(gain, double(samples - 1 - i) / fade);
        }
        const double value = std::clamp(waveform(tone.timbre, phase) * gain * amplitude, -32768.0, 32767.0);
        put16(out, quint16(qint16(std::lround(value))));
        // Adding up the phase keeps the wave continuous while the frequency changes. Wrapping at a
        // full turn is harmless because the harmonics are whole multiples.
        phase = std::fmod(phase + 2 * std::numbers::pi * hz / kSampleRate, 2 * std::numbers::pi);
    }
    return out;
}

}  // namespace makeassets
