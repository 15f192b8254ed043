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

// boardevents.cpp: the running Cairnfold match.
void element(frmCon &con, const QString &line);
void starter(frmCon &con, const QString &line);
void yourturn(frmCon &con, const QString &line);
void turnover(frmCon &con, const QString &line);
void placedcard(frmCon &con, const QString &line);
void bluecard(frmCon &con, const QString &line);
void redcard(frmCon &con, const QString &line);
void opencard(frmCon &con, const QString &line);
void points(frmCon &con, const QString &line);
void same(frmCon &con, const QString &line);
void plus(frmCon &con, const QString &line);
void minus(frmCon &con, const QString &line);
void combo(frmCon &con, const QString &line);
void cardflip(frmCon &con, const QString &line);
void haste(frmCon &con, const QString &line);
void pluselement(frmCon &con, const QString &line);
void minuselement(frmCon &con, const QString &line);
void death(frmCon &con, const QString &line);

}  // namespace cardmatch
