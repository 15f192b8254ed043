#pragma once
// The sound effects installed in the program folder's "wavs" folder.
#include "wavwriter.h"

#include <span>

namespace makeassets {

struct SoundEffectFile {
    const char *file;  // name below "wavs", letter case as the program looks it up
    Tone tone;
};

// Every sound effect the program plays; a new sound is a new row.
std::span<const SoundEffectFile> soundEffectFiles();

}  // namespace makeassets
