#include "cardmatch/cardmatchwords.h"

#include <vector>

namespace cardmatch {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // cardmatch/boardevents.cpp: the Cairnfold board's events
        // cardmatch/results.cpp: results, the result box and the end of a match
    };
    return words;
}

}  // namespace cardmatch
