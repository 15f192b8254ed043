#pragma once
// The server words the economy subsystem handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// economywords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace economy {

DispatchWordList Words();

}  // namespace economy
