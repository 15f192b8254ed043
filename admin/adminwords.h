#pragma once
// The server words the admin subsystem handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// adminwords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace admin {

DispatchWordList Words();

}  // namespace admin
