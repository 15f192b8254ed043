#pragma once
// The server words of the Orrowind and card-war boards handle. Each handler
// gets the connection and the line whole (the word included); the table is in
// boardswords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace boards {

DispatchWordList Words();

// orrowindevents.cpp: the start of an Orrowind match. The Cairnfold starter
// hands it the STARTER line whole while the Orrowind flag is set.
void StartOrrowindMatch(frmCon &con, const QString &line);

}  // namespace boards
