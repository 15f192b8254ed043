#pragma once
// Private messages: the pool of private-message windows, the wire form of a
// message, and the pending messages that arrive while no window of their
// sender is open (msgs/<n>.tmf, one line "<n> <sender>" in the lobby's pending
// list each). Receiving is frmCon::inpm.
#include "core/forms.h"
#include "lobby/frmmsgwind.h"

#include <QString>

// --- The window pool ------------------------------------------------------------
// Slot 0 stays empty; a closed window's slot is taken again before the pool
// grows.
Forms::FormPool<frmMsgWind> &PmWindowPool();
// Empties the pool (start-up).
void PreparePmWindowPool();
// Creates a window in the lowest free slot, writes the slot number into its
// Label1, loads it and returns the slot number. The caller sets caption and
// Tag and shows it. A window that fails to load leaves its slot free and the
// error (platform::RuntimeError) goes to the caller.
int GetFreeMsgWindow();
// The window in a slot, or nullptr.
frmMsgWind *PmWindow(int slot);
// A new window to nick, captioned, tagged and shown; returns its slot.
int OpenPmWindow(const QString &nick);
// Unloads every window of the pool (shutdown).
void UnloadPmWindows();

// --- Wire form ------------------------------------------------------------------
// "%20" stands for a blank and "%50" for a line break.
QString DecodePmText(const QString &field);
// Every blank as "%20", every line break (CR LF, LF or CR) as "%50".
QString EncodePmText(const QString &text);

// --- Pending messages -----------------------------------------------------------
// <program folder>/msgs/<n>.tmf
QString PendingMessageFile(int n);

// At most this many messages wait in the pending list (and as files); past it
// a message is shown in the lobby as a notice line instead of being stored.
inline constexpr int kMaxPendingMessages = 300;
// The pending-message sound plays at most once in this many milliseconds.
inline constexpr qint64 kPendingSoundIntervalMs = 1000;

// --- Away replies ----------------------------------------------------------------
// An away client answers a sender at most once in this many milliseconds, so
// two away clients do not answer each other's replies for ever.
inline constexpr qint64 kAwayReplyIntervalMs = 30000;
// Forgets who was answered when, and when the pending sound last played
// (tests).
void ResetAwayReplies();
