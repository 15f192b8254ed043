#pragma once
// What core/ may know of the folders above it.
//
// core/ is the first subsystem: the connection, the session frame, logging in
// and the helpers every window uses. It names no window of a later subsystem:
// the windows unload in the places they declare themselves (unloadorder.h
// holds only the numbers), and start-up, which opens windows of every
// subsystem, lives in app/.
//
// What core/ still includes from lobby/, each because the program requires
// it of a shared step:
//   syshelpers.cpp  lobby/frmchildchat.h  SetLobbyActionsEnabled switches the
//                   actions of the loaded lobby window (never loading it).
//   sound.cpp       lobby/frmchildchat.h  every sound effect in the lobby puts
//                   the caret of the loaded lobby's input at its end.
//   login.cpp       lobby/frmchildchat.h  the end of the login opens the lobby,
//                   hands it the session figures (ShowSessionFigures) and fills
//                   its player list during the login burst;
//                   lobby/chatwriters.h   the join and buddy notices, the chat
//                   input switched on; lobby/chatlog.h  the login's line in the
//                   chat log.
//   session.cpp, frmcon.cpp
//                   lobby/chatwriters.h   the refused quit and the unsendable
//                   line are notices in the lobby chat (ChatNotice writes only
//                   to a loaded lobby).
//   dispatch.cpp    lobby/lobbywords.h    the dispatch table joins each
//                   subsystem's list of server words.
// Nothing in core/ includes a folder above lobby/.
