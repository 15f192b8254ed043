#include "cardmatch/cardmatchwords.h"

#include <vector>

namespace cardmatch {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // cardmatch/boardevents.cpp: the Cairnfold board's events
        {"ELEMENT", element},
        {"STARTER", starter},
        {"YOURTURN", yourturn},
        {"TURNOVER", turnover},
        {"PLACEDCARD", placedcard},
        {"BLUECARD", bluecard},
        {"REDCARD", redcard},
        {"OPENCARD", opencard},
        {"POINTS", points},
        {"SAME", same},
        {"PLUS", plus},
        {"MINUS", minus},
        {"COMBO", combo},
        {"CARDFLIP", cardflip},
        {"HASTE", haste},
        {"PLUSELEMENT", pluselement},
        {"MINUSELEMENT", minuselement},
        {"DEATH", death},
        // cardmatch/results.cpp: results, the result box and the end of a match
        {"GPWIN", gpwin},
        {"GPLOST", gplost},
        {"GPDRAW", gpdraw},
        {"EXP", exp},
        {"DISPLAY", display},
        {"CARDGAIN", cardgain},
        {"CARDLOST", cardlost},
        {"DROPGAME", dropgame},
        {"KILLMATCH", killmatch},
    };
    return words;
}

}  // namespace cardmatch
