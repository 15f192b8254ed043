// The server's trade lines: the partner's acceptance, the start of the trade,
// the partner's offer and readiness, and the end of the trade. They act on an
// open trade window only: a line that comes when no trade is open (a trade
// this player withdrew, a late line after the end) opens no window.
#include "economy/economywords.h"
#include "economy/frmtrading.h"

#include "challenges/frmchallengewaiting.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"

#include <QLabel>
#include <QListWidget>

namespace economy {

void tradeyes(frmCon &con, const QString & /*line*/)
{
    if (gintChallengeCancelled == 1) {
        // The request was withdrawn in the waiting box: the trade the server
        // opened for it is left at once.
        SendLine(QStringLiteral("TRADEEXIT"));
        return;
    }
    // Each step on its own; a failing one is skipped.
    IgnoreErrors([&] { con.creator = true; });
    IgnoreErrors([&] { Forms::get<frmtrading>().show(); });
    IgnoreErrors([&] {
        if (frmtrading *w = Forms::loaded<frmtrading>())
            w->Tag = con.versus;
    });
    IgnoreErrors([] { Forms::unload<frmchallengewaiting>(); });
}

void tradestart(frmCon &con, const QString & /*line*/)
{
    IgnoreErrors([&] {
        if (frmtrading *w = Forms::loaded<frmtrading>())
            w->FillForTrade(con.versus);
    });
}

void tradeadd(frmCon & /*con*/, const QString &line)
{
    IgnoreErrors([&] {
        if (frmtrading *w = Forms::loaded<frmtrading>())
            frmtrading::AddEntry(w->lstcards[1], DecodeBlanks(SplitFields(line)[1]));
    });
}

void traderemove(frmCon & /*con*/, const QString &line)
{
    IgnoreErrors([&] {
        if (frmtrading *w = Forms::loaded<frmtrading>())
            frmtrading::RemoveFirst(w->lstcards[1], DecodeBlanks(SplitFields(line)[1]));
    });
}

namespace {

// The partner's GP offer moved by the amount in field 1 (its sign: add or
// take). Nothing is checked: the server keeps the figures.
void movePartnerGold(const QString &line, double sign)
{
    IgnoreErrors([&] {
        frmtrading *w = Forms::loaded<frmtrading>();
        if (!w)
            return;
        QLabel *gold = w->lbltradegp[1];
        gold->setText(NumberText(Val(gold->text()) + sign * Val(SplitFields(line)[1])));
    });
}

}  // namespace

void tradegpadd(frmCon & /*con*/, const QString &line)
{
    movePartnerGold(line, 1);
}

void tradegpremove(frmCon & /*con*/, const QString &line)
{
    movePartnerGold(line, -1);
}

void tradefinished(frmCon & /*con*/, const QString &line)
{
    IgnoreErrors([&] {
        frmtrading *w = Forms::loaded<frmtrading>();
        const QString ready = SplitFields(line)[1];
        if (!w || (ready != QLatin1String("1") && ready != QLatin1String("0")))
            return;
        w->showReady(w->imgtrade[0], ready == QLatin1String("1"));
    });
}

void tradeexit(frmCon & /*con*/, const QString & /*line*/)
{
    // The window's unload gives the lobby back and forgets the partner.
    IgnoreErrors([] { Forms::unload<frmtrading>(); });
}

}  // namespace economy
