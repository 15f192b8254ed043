#pragma once
// The server words of the two-player side games handle. Each handler gets the
// connection and the line whole (the word included); the table is in
// sidegameswords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace sidegames {

DispatchWordList Words();

}  // namespace sidegames
