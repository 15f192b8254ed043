#pragma once
// The server words of the Cairnfold match and the flow shared by the card
// matches handle. Each handler gets the connection and the line whole (the
// word included); the table is in cardmatchwords.cpp, grouped by the file that
// holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace cardmatch {

DispatchWordList Words();

}  // namespace cardmatch
