#include "boards/boardswords.h"

#include "boards/cardwarevents.h"
#include "boards/orrowindevents.h"

#include <vector>

namespace boards {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // boards/orrowindevents.cpp: the Orrowind board's events
        {"ORROYOURTURN", orroyourturn},
        {"ORROTURNOVER", orroturnover},
        {"ORROPLACEDCARD", orroplacedcard},
        {"CARDBLOCK", cardblock},
        {"CARDBATTLE", cardbattle},
        {"CARDBATTLENUMBER", cardbattlenumber},
        {"ORROCLEAR", orroclear},
        {"ORROBLUECARD", orrobluecard},
        {"ORROREDCARD", orroredcard},
        {"ORROCOMBO", orrocombo},
        {"ORROCARDFLIP", orrocardflip},
        {"ORROPOINTS", orropoints},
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
