#include "boards/boardswords.h"

#include "boards/cardwarevents.h"

#include <vector>

namespace boards {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // boards/orrowindevents.cpp: the Orrowind board's events
        // boards/cardwarevents.cpp: the card-war board's events
        {"CWPLAY", cwplay},
        {"CWTURN", cwturn},
        {"CWPLAYED", cwplayed},
        {"CWOTHERCARD", cwothercard},
        {"CWBATTLE", cwbattle},
        {"CWHIGHCARD", cwhighcard},
        {"CWSCORE", cwscore},
    };
    return words;
}

}  // namespace boards
