#include "economy/economywords.h"

#include <vector>

namespace economy {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // economy/cardshop.cpp
        {"CARDLEVEL", cardlevel},
        {"SELLLVL", selllvl},
        {"GPADD", gpadd},
        {"CSHOPDEAD", cshopdead},
        {"SELLDEAD", selldead},
    };
    return words;
}

}  // namespace economy
