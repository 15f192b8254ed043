#pragma once
// The server words subsystem 3 (challenges and rule sets) handles. Each
// handler gets the connection and the line whole (the word included); the
// table is in challengeswords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace challenges {

DispatchWordList Words();

}  // namespace challenges
