/*
 * Ties each server word of the admin part to the function that handles it. Words() hands the table
 * to the dispatcher, and the handlers, spread over several source files, share one signature so
 * that they fit the same kind of row. A new word needs its handler declared in adminwords.h and a
 * row here.
 */
#include "admin/adminwords.h"

#include <vector>

namespace admin {

// The table is built on the first call and kept for the rest of the run, so later calls reuse the
// same rows.
DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
        // admin/adminlogin.cpp
        {"ADMINSTATUS", adminstatus},
        {"PASSERROR", passerror},
        {"LOGADMIN", logadmin},
        {"ADMINLOGOUT", adminlogout},
        {"NEWADMIN", newadmin},
        {"PASS", pass},
        {"GRANTTRIVIA", granttrivia},

        // admin/adminchat.cpp
        {"ADMINCHAT", adminchat},
        {"ADMINWARN", adminwarn},

        // admin/requests.cpp
        {"SPREQUEST", sprequest},
        {"REMOVETRIGGER", removetrigger},
        {"ENDMATCH", endmatch},

        // admin/quickdata.cpp
        {"QUICKSP", quicksp},
        {"QUICKSOLD", quicksold},
        {"QUICKDECK", quickdeck},
        {"QUICKGP", quickgp},
        {"QUICKCARDS", quickcards},
        {"QUICKSTATGP", quickstatgp},
        {"QUICKSTATSP", quickstatsp},
        {"QUICKPLAY", quickplay},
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
    // Being static, the rows outlive this call, so a result that merely refers to them stays
    // valid.
    return words;
}

}  // namespace admin
