/*
 * Holds the sound effects as data: each row pairs a file name with the tone it is made from, and
 * no sound is computed here. layOutProgramFolder walks the rows, has encodeWav turn each tone into
 * bytes and writes them below "wavs". The first two numbers of a tone give its direction: on.wav
 * goes from 600 to 900 and off.wav back from 900 to 600, while equal numbers, as in beep.wav, hold
 * one pitch.
 */
#include "sounds.h"

namespace makeassets {
namespace {

using enum Timbre;

// Each sound has its own tone or chirp, so a player can tell them apart by ear:
// rising for good news, falling for bad news, buzzing for warnings.
const SoundEffectFile kSounds[] = {
    {"error.WAV", {220, 150, 300, Square}},
    {"command.wav", {1200, 1200, 100, Sine}},
    {"beep.wav", {1000, 1000, 150, Square}},
    {"on.wav", {600, 900, 150, Sine}},
    {"off.wav", {900, 600, 150, Sine}},
    {"scroll.WAV", {2000, 1500, 100, Triangle}},
    {"buddyalert.wav", {700, 1400, 300, Sine}},
    {"requestlog.wav", {500, 500, 200, Triangle}},
    {"pm.wav", {1320, 1760, 200, Sine}},
    {"kick.wav", {300, 120, 250, Square}},
    {"warning.wav", {440, 440, 400, Square}},
    {"appoint.wav", {523, 1046, 350, Triangle}},
    {"pmchat.wav", {1568, 1318, 150, Sine}},
    {"banned.wav", {200, 80, 400, Square}},
    {"challenge.wav", {660, 990, 300, Square}},
    {"haste.wav", {800, 1600, 120, Triangle}},
    {"cardflip.wav", {2500, 900, 100, Triangle}},
    {"win.wav", {523, 1568, 400, Sine}},
    {"cardbattle.wav", {150, 300, 250, Square}},
    {"combo.wav", {880, 1760, 250, Square}},
    {"disconnect.wav", {700, 200, 350, Sine}},
    {"snapshot.wav", {3000, 2000, 100, Square}},
    {"denied.wav", {330, 260, 250, Triangle}},
    {"level.wav", {392, 1175, 400, Triangle}},
    {"connect.wav", {440, 880, 200, Triangle}},
    {"warned.wav", {350, 350, 300, Triangle}},
    {"kicked.wav", {260, 100, 350, Triangle}},
    {"choose attack.wav", {1100, 700, 180, Square}},
    {"same.wav", {740, 740, 200, Sine}},
    {"plus.wav", {600, 1200, 200, Square}},
    {"minus.wav", {1200, 600, 200, Square}},
    {"lose.wav", {392, 131, 400, Sine}},
    {"draw.wav", {500, 500, 300, Sine}},
    {"guide.wav", {987, 1318, 250, Triangle}},
    {"trade.wav", {1046, 784, 250, Sine}},
    {"connfailed.wav", {400, 200, 400, Triangle}},
    {"connmade.wav", {660, 1320, 250, Sine}},
    {"wrongfultouch.wav", {1500, 300, 300, Square}},
    {"stopthat.wav", {250, 250, 350, Square}},
    {"tickles.wav", {1800, 2400, 300, Sine}},
    {"loginattempt.wav", {800, 800, 120, Triangle}},
    {"selfplaying.wav", {300, 900, 400, Triangle}},
    {"poke.wav", {1400, 1400, 100, Triangle}},
    {"woah.wav", {300, 600, 350, Sine}},
    {"thereyago.wav", {880, 660, 300, Triangle}},
};

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and nothing is
// copied. Rows are written in table order: if two had the same file name, the later one would
// replace the earlier.
std::span<const SoundEffectFile> soundEffectFiles()
{
    return kSounds;
}

}  // namespace makeassets
