/*
 * Pairs the words core answers with their handler functions in one constant table, which Words()
 * hands out. NEWUSEROK and NEWUSER-OK are two spellings that reach the same handler.
 */
#include "core/corewords.h"

namespace core {

namespace {

const DispatchEntry kWords[] = {
    // core/frmcon.cpp
    {"PING", ping},

    // core/session.cpp
    {"EXIT", exit},
    {"UPDATE", update},
    {"NOQUIT", noquit},
    {"QUITOKAY", quitokay},

    // core/login.cpp
    {"SHOWMENU", showmenu},
    {"LOADGAME-OK", loadgameok},
    {"VARIABLES", variables},
    {"MOTD", motd},
    {"CARD", card},
    {"NEWPLAYER", newplayer},
    {"SHOWMAIN", showmain},
    {"NEWUSEROK", newuserok},
    {"NEWUSER-OK", newuserok},
    {"LOADGAME-NOSUCHNICK", loadgamenosuchnick},
    {"LOADGAME-WRONGPASS", loadgamewrongpass},
    {"NEWUSER-NICKEXIST", newusernickexist},
    {"NEWUSER-EMAILEXIST", newuseremailexist},
    {"LOAD-ONLINE", loadonline},
    {"REGFAILED", regfailed},

    // core/frmeditaccount.cpp
    {"CHPASS-WRONGPASS", chpasswrongpass},
    {"CHPASS-OK", chpassok},
};

}  // namespace

DispatchWordList Words()
{
    // The table has static storage, so a list that merely refers to it stays valid after the
    // return.
    return kWords;
}

}  // namespace core
