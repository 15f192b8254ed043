#include "admin/adminwords.h"

#include <vector>

namespace admin {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // --- Moderation ---
        // admin/servernotices.cpp
        {"TOPIC", topic},
        {"CHANGEVERSION", changeversion},
        {"ANNOUNCE", announce},
        {"NOTICE", notice},
        {"KEYWORD", keyword},
        {"SERVERCOMMAND", servercommand},
        // admin/punishments.cpp
        {"WARN", warn},
        {"KICK", kick},
        {"BAN", ban},
        {"OPCOMMAND", opcommand},
        // admin/frmbanlist.cpp
        {"BANNEDUSER", banneduser},
        // admin/frmipcheck.cpp
        {"MASSIP", massip},
        {"IPRESULT", ipresult},
    };
    return words;
}

}  // namespace admin
