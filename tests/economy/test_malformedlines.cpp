// Malformed and hostile lines for the statistics, ladder and trade words:
// none ends the session, opens a box, or opens a window that no request or
// trade asked for, and each leaves what it touches in a sound state.
#include "core/globals.h"
#include "economy/frmladder.h"
#include "economy/frmplayerstats.h"
#include "economy/frmtrading.h"
#include "platform/program.h"
#include "tests/economy/economy_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>

using economytest::Entries;
using testsupport::ScriptedServer;

namespace {

class MalformedLines : public economytest::EconomyTest {};

// One line from the server and the state it must leave. The check takes no arguments: it looks the
// windows up itself once the line has been served, so one table can cover all three windows.
struct Row {
    const char *line;
    bool tradeOpen;                    // a trade window open before the line
    std::function<bool()> holds;       // what must hold after it
    const char *what;
};

// Null when no trade window is loaded. The checks go through this rather than Forms::get, which
// would load the window and so hide whether the line had opened one.
frmtrading *trade()
{
    return Forms::loaded<frmtrading>();
}

TEST_F(MalformedLines, NoneEndsTheSessionOrOpensAStrayWindow)
{
    // Far beyond the range of a 64-bit integer, to be used as an amount and as a card count after
    // the table.
    const QString huge(5000, u'9');
    const QString longName = QStringLiteral("Card%20") + QString(3000, u'x');
    // Totals are the sum of the card counts: "STATS 1 2" gives 3 with the absent fields as 0, and
    // two counts of 1e308 stop at 9223372036854775807, the largest signed 64-bit value. In the
    // long STATS line the 29th field is the yellow stone, so its picture shows that reading got
    // that far despite the two extra fields. Index 1 of the trade lists and amounts is the
    // partner's side, which these words change.
    const Row rows[] = {
        // STATS: a short answer fills what it has.
        {"STATS", false, [] { return Forms::get<frmplayerstats>().totalcards->text() == "0"; }, "no fields"},
        {"STATS 1 2", false, [] { return Forms::get<frmplayerstats>().totalcards->text() == "3"; }, "two fields"},
        {"STATS -5 -5", false, [] { return Forms::get<frmplayerstats>().totalcards->text() == "-10"; }, "negative"},
        {"STATS &HFFFF 1e308 1e308", false,
         [] { return Forms::get<frmplayerstats>().totalcards->text() == "9223372036854775807"; }, "saturating total"},
        {"STATS 1 1 1 1 1 1 1 1 1 1 Zed 0 0 0 0 1 x x 0 0 5 1 0 1 1 1 1 1 1 extra fields", false,
         [] { return !Forms::get<frmplayerstats>().imgyellow->pixmap().isNull(); }, "fields after 29 ignored"},
        // GETLADDER
        {"GETLADDER", false, [] { return Forms::get<frmladder>().lstname->count() == 0; }, "no fields"},
        {"GETLADDER 20 %20 x y", false, [] { return Forms::get<frmladder>().isVisible(); }, "odd nickname text"},
        // Trade words with no trade open: nothing appears.
        {"TRADESTART", false, [] { return !trade(); }, "start without a trade"},
        {"TRADEADD Brine%20Wisp", false, [] { return !trade(); }, "card without a trade"},
        {"TRADEGPADD 50", false, [] { return !trade(); }, "GP without a trade"},
        {"TRADEFINISHED 1", false, [] { return !trade(); }, "light without a trade"},
        {"TRADEEXIT", false, [] { return !trade() && gintBusy == 0; }, "exit without a trade"},
        // Trade words in an open trade.
        {"TRADEADD", true, [] { return Entries(trade()->lstcards[1]) == QStringList({""}); }, "card without a name"},
        {"TRADEREMOVE", true, [] { return trade()->lstcards[1]->count() == 0; }, "removal without a name"},
        {"TRADEREMOVE Nobody", true, [] { return trade()->lstcards[1]->count() == 0; }, "removal of nothing listed"},
        {"TRADEGPADD", true, [] { return trade()->lbltradegp[1]->text() == "0"; }, "GP without an amount"},
        {"TRADEGPADD abc", true, [] { return trade()->lbltradegp[1]->text() == "0"; }, "GP that is no number"},
        {"TRADEGPADD 12.5", true, [] { return trade()->lbltradegp[1]->text() == "12.5"; }, "a fraction kept"},
        {"TRADEGPREMOVE 40", true, [] { return trade()->lbltradegp[1]->text() == "-40"; }, "below zero"},
        {"TRADEGPADD 1e400", true, [] { return !trade()->lbltradegp[1]->text().isEmpty(); }, "a huge amount"},
        {"TRADEFINISHED", true, [] { return !trade()->showsNotReady(trade()->imgtrade[0]); }, "no light word"},
        {"TRADEFINISHED 01", true, [] { return !trade()->showsNotReady(trade()->imgtrade[0]); }, "not 0 or 1"},
    };

    // One connection serves the whole table, so damage done by one line can also show in the rows
    // after it.
    ScriptedServer server;
    frmCon &con = connectTo(server);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.tradeOpen) {
            Forms::get<frmtrading>().show();
            // The light starts as ready, so a TRADEFINISHED without a proper word would be caught
            // if it turned the light to not ready.
            trade()->showReady(trade()->imgtrade[0], true);
        }
        ASSERT_TRUE(frmcontest::ServeLines(server, {QLatin1String(row.line)}));
        EXPECT_TRUE(row.holds());
        EXPECT_FALSE(platform::programEnded());
        // A message box would stop the player, so a bad line has to be taken in silence.
        EXPECT_TRUE(boxes.records().empty());
        // All three windows go, whether the line or the check itself loaded them. A trade window
        // left over would spoil the rows that expect none.
        Forms::unload<frmtrading>();
        Forms::unload<frmplayerstats>();
        Forms::unload<frmladder>();
    }

    // Floods stay bounded: the partner's list, and huge fields.
    Forms::get<frmtrading>().show();
    // The trade window must be open before this, since trade words do nothing without one. The
    // flood runs 20 entries past the cap, and every thousandth entry, beginning with the first,
    // has the name of more than 3000 characters.
    QStringList flood;
    for (int i = 0; i < frmtrading::kMostEntries + 20; ++i)
        flood << (i % 1000 == 0 ? QStringLiteral("TRADEADD ") + longName : QStringLiteral("TRADEADD Flood"));
    ASSERT_TRUE(frmcontest::ServeLines(server, flood));
    // No figure is expected from these fields of 5000 digits; what counts is that the session goes
    // on.
    ASSERT_TRUE(frmcontest::ServeLines(server, {"TRADEGPADD " + huge, "STATS " + huge + " " + huge}));
    EXPECT_EQ(trade()->lstcards[1]->count(), frmtrading::kMostEntries);
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(frmcontest::NothingSent(server, con));
}

}  // namespace
