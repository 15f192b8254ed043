#pragma once
// The server words the economy subsystem handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// economywords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace economy {

DispatchWordList Words();

// --- Statistics, ladder and trading -----------------------------------------
// economy/playerstats.cpp
void stats(frmCon &con, const QString &line);          // STATS: one player's figures
// economy/ladder.cpp
void getladder(frmCon &con, const QString &line);      // GETLADDER: one row of the ladder
// economy/trading.cpp
void tradeyes(frmCon &con, const QString &line);       // TRADEYES: the partner accepted the trade
void tradestart(frmCon &con, const QString &line);     // TRADESTART: the trade window filled
void tradeadd(frmCon &con, const QString &line);       // TRADEADD: the partner offers a card
void traderemove(frmCon &con, const QString &line);    // TRADEREMOVE: the partner takes one back
void tradegpadd(frmCon &con, const QString &line);     // TRADEGPADD: the partner offers GP
void tradegpremove(frmCon &con, const QString &line);  // TRADEGPREMOVE: the partner takes GP back
void tradefinished(frmCon &con, const QString &line);  // TRADEFINISHED: the partner's ready light
void tradeexit(frmCon &con, const QString &line);      // TRADEEXIT: the trade is over
// --- Gambling, enchanting, fusing, level-up rewards, the lottery, tokens and
// the treasure hunter, SP exchange.
// economy/gambling.cpp
void gamblecard(frmCon &con, const QString &line);
void enchant(frmCon &con, const QString &line);
void enchantedcard(frmCon &con, const QString &line);
// economy/frmcardmod.cpp
void fuse(frmCon &con, const QString &line);
void nofuse(frmCon &con, const QString &line);
// economy/levelrewards.cpp
void levelup(frmCon &con, const QString &line);
// One handler of both rewards in the program: 1 LEVELTOKEN, 2 LEVELGP.
void leveltoken(frmCon &con, const QString &line);
void levelgp(frmCon &con, const QString &line);
// economy/frmlottery.cpp
void lotterydata(frmCon &con, const QString &line);
// economy/tokens.cpp
void token(frmCon &con, const QString &line);
void tokenadd(frmCon &con, const QString &line);
void gettokens(frmCon &con, const QString &line);
void treasurehunter(frmCon &con, const QString &line);
// A token count as the client keeps it (16 bits): the leading number,
// rounded, held within the bounds of the figure.
int TokenCountOf(const QString &field);
// economy/spexchange.cpp
void spadd(frmCon &con, const QString &line);
// --- economy/cardshop.cpp: quotes, balance, the desks' opening ---------------
void cardlevel(frmCon &con, const QString &line);  // CARDLEVEL: a purchase quote
void selllvl(frmCon &con, const QString &line);    // SELLLVL: a sale quote
void gpadd(frmCon &con, const QString &line);      // GPADD: GP added (or taken)
void cshopdead(frmCon &con, const QString &line);  // CSHOPDEAD: the card shop opened or closed
void selldead(frmCon &con, const QString &line);   // SELLDEAD: selling opened or closed

}  // namespace economy
