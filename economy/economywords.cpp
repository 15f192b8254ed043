#include "economy/economywords.h"

#include <vector>

namespace economy {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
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
    };
    return words;
}

}  // namespace economy
