#include "sidegames/sidegameswords.h"

#include <vector>

namespace sidegames {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // sidegames/tictactoeevents.cpp
        {"TTTYES", tttyes},
        {"TTTTURN", tttturn},
        {"TTTSPOT", tttspot},
        // sidegames/connect4events.cpp
        {"C4YES", c4yes},
        {"C4START", c4start},
        {"C4TURN", c4turn},
        {"C4PLACED", c4placed},
        // sidegames/memoryevents.cpp
        {"MEMORYYES", memoryyes},
        {"MEMORYTURN", memoryturn},
        {"MEMORYSLOT", memoryslot},
        {"MEMORYSCORE", memoryscore},
        {"MEMORYMATCH", memorymatch},
        // sidegames/prsevents.cpp
        {"PRSYES", prsyes},
        {"PRSTURNS", prsturns},
        {"PRSCHOICE", prschoice},
        {"PRSSCORE", prsscore},
    };
    return words;
}

}  // namespace sidegames
