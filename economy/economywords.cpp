#include "economy/economywords.h"

#include <vector>

namespace economy {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // --- Statistics, ladder and trading
        // economy/playerstats.cpp
        {"STATS", stats},
        // economy/ladder.cpp
        {"GETLADDER", getladder},
        // economy/trading.cpp
        {"TRADEYES", tradeyes},
        {"TRADESTART", tradestart},
        {"TRADEADD", tradeadd},
        {"TRADEREMOVE", traderemove},
        {"TRADEGPADD", tradegpadd},
        {"TRADEGPREMOVE", tradegpremove},
        {"TRADEFINISHED", tradefinished},
        {"TRADEEXIT", tradeexit},
    };
    return words;
}

}  // namespace economy
