#pragma once
// What core/ may know of the folders above it.
//
// core/ is the first subsystem: the connection, the session frame, logging in
// and the helpers every window uses. It names no window or word of a later
// subsystem: the windows unload in the places they declare themselves
// (unloadorder.h holds only the numbers); start-up, which opens windows of
// every subsystem, joins their server words into the dispatch table and their
// items into the menu window (app/subsystems.cpp), lives in app/.
//
// core/ includes nothing from a folder above lobby/, and from lobby/ only what
// this table lists, each because the program requires it of a shared step.
// platform/ includes nothing of the game at all. A test walks the tree and
// fails on any other include, and on a row here that no file needs any more.

namespace layering {

struct CoreLobbyInclude {
    const char *coreFile;     // in core/
    const char *lobbyHeader;  // the lobby header it includes
    const char *why;
};

inline constexpr CoreLobbyInclude kCoreLobbyIncludes[] = {
    {"syshelpers.cpp", "lobby/frmchildchat.h",
     "SetLobbyActionsEnabled switches the actions of the loaded lobby window (never loading it)"},
    {"sound.cpp", "lobby/frmchildchat.h",
     "every sound effect in the lobby puts the caret of the loaded lobby's input at its end"},
    {"login.cpp", "lobby/frmchildchat.h",
     "the end of the login opens the lobby and hands it the session figures (ShowSessionFigures)"},
    {"login.cpp", "lobby/playerlist.h", "the login burst fills the lobby's player list"},
    {"login.cpp", "lobby/chatwriters.h", "the join and buddy notices; the chat input switched on"},
    {"login.cpp", "lobby/chatlog.h", "the login's line in the chat log"},
    {"session.cpp", "lobby/chatwriters.h", "the refused quit is a notice in the lobby chat"},
    {"frmcon.cpp", "lobby/chatwriters.h", "an unsendable line is a notice in the lobby chat"},
};

}  // namespace layering
