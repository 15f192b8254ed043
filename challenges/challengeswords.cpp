#include "challenges/challengeswords.h"

#include "challenges/declining.h"

namespace challenges {

namespace {

// One row per word, grouped by the file that holds the handler.
const DispatchEntry kWords[] = {
    // challenges/declining.cpp
    {"AUTODECLINE", autodecline},
    // challenges/pickcards.cpp
    {"PICKCARDS", pickcards},
    {"ORROWINDPICKCARDS", orrowindpickcards},
    {"CWPICKCARDS", cwpickcards},
    {"ORROWINDYES", orrowindyes},
    {"CWYES", cwyes},
};

}  // namespace

DispatchWordList Words()
{
    return kWords;
}

}  // namespace challenges
