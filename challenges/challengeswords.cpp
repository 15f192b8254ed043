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
    // challenges/receivers.cpp
    {"CHALLENGE", challenge},
    {"ORROWINDCHALLENGE", orrowindchallenge},
    {"CWCHALLENGE", cwchallenge},
    {"TTTCHALLENGE", tttchallenge},
    {"MEMORYCHALLENGE", memorychallenge},
    {"PRSCHALLENGE", prschallenge},
    {"CONNECT4CHALLENGE", connect4challenge},
    {"MAKETRADE", maketrade},
};

}  // namespace

DispatchWordList Words()
{
    return kWords;
}

}  // namespace challenges
