#pragma once
// The server words the economy subsystem handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// economywords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace economy {

DispatchWordList Words();

// --- economy/cardshop.cpp: quotes, balance, the desks' opening ---------------
void cardlevel(frmCon &con, const QString &line);  // CARDLEVEL: a purchase quote
void selllvl(frmCon &con, const QString &line);    // SELLLVL: a sale quote
void gpadd(frmCon &con, const QString &line);      // GPADD: GP added (or taken)
void cshopdead(frmCon &con, const QString &line);  // CSHOPDEAD: the card shop opened or closed
void selldead(frmCon &con, const QString &line);   // SELLDEAD: selling opened or closed

}  // namespace economy
