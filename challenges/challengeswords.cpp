#include "challenges/challengeswords.h"

#include <array>

namespace challenges {

namespace {

// One row per word, grouped by the file that holds the handler.
const std::array<DispatchEntry, 0> kWords{};

}  // namespace

DispatchWordList Words()
{
    return kWords;
}

}  // namespace challenges
