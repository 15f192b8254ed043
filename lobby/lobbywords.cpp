/*
 * Ties each server word of the lobby to the function that handles it, in one constant table that
 * Words() hands out.
 */
#include "lobby/lobbywords.h"

namespace lobby {

namespace {

// CHAT also begins CHATCLEAR and CHATROOM, so words must be compared whole: a prefix match in row
// order would send CHATROOM to chat.
const DispatchEntry kWords[] = {
    // lobby/chatwriters.cpp
    {"CHATCLEAR", chatclear},

    // lobby/privatemessages.cpp
    {"INPM", inpm},

    // lobby/chatreception.cpp
    {"CHAT", chat},

    // lobby/stalemate.cpp
    {"STALEMATE", stalemate},

    // lobby/notices.cpp
    {"REMPLAYER", remplayer},
    {"MATCH", match},
    {"DECKCOMMAND", deckcommand},
    {"ADDBLOCK", addblock},
    {"CHALLENGESTART", challengestart},
    {"ALLGAMES", allgames},
    {"KVOGAMES", kvogames},
    {"ORROWINDGAMES", orrowindgames},
    {"CWGAMES", cwgames},
    {"INVALIDCOMMAND", invalidcommand},
    {"WORDCOMMAND", wordcommand},
    {"WHERE", where},
    {"SOUNDWAV", soundwav},
    {"TEXTAD", textad},

    // lobby/rooms.cpp
    {"ROOMLIST", roomlist},
    {"CHATROOM", chatroom},

    // lobby/sponsorpanes.cpp
    {"INTCHECK", intcheck},
};

}  // namespace

DispatchWordList Words()
{
    // The table has static storage, so it outlives this call.
    return kWords;
}

}  // namespace lobby
