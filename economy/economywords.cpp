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
        // --- Rewards and pastimes of the card economy.
        // economy/gambling.cpp
        {"GAMBLECARD", gamblecard},
        {"ENCHANT", enchant},
        {"ENCHANTEDCARD", enchantedcard},
        // economy/frmcardmod.cpp
        {"FUSE", fuse},
        {"NOFUSE", nofuse},
        // economy/levelrewards.cpp
        {"LEVELUP", levelup},
        {"LEVELTOKEN", leveltoken},
        {"LEVELGP", levelgp},
        // economy/frmlottery.cpp
        {"LOTTERYDATA", lotterydata},
        // economy/tokens.cpp
        {"TOKEN", token},
        {"TOKENADD", tokenadd},
        {"GETTOKENS", gettokens},
        {"TREASUREHUNTER", treasurehunter},
        // economy/spexchange.cpp
        {"SPADD", spadd},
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
