// The server's STATS answer: one player's figures into the statistics window.
#include "economy/economywords.h"
#include "economy/frmplayerstats.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/translucent.h"
#include "lobby/chatwriters.h"
#include "lobby/stalemate.h"
#include "lobby/usermenu.h"

#include <QLabel>

namespace economy {

namespace {

constexpr int kStatsCode = 134;

// Ties a field of the STATS line to the label that shows the stone, the colour in its picture's
// file name and its tooltip. A new stone needs just a row in the table and a label.
struct Stone {
    int field;
    QLabel *frmplayerstats::*picture;
    const char *colour;
    const char *name;
};

constexpr Stone kStones[] = {
    {24, &frmplayerstats::imgblack, "black", "Gambling Stone"},
    {25, &frmplayerstats::imgblue, "blue", "Expera Stone"},
    {26, &frmplayerstats::imggreen, "green", "Luck Stone"},
    {27, &frmplayerstats::imgpurple, "purple", "Loyal Stone"},
    {28, &frmplayerstats::imgred, "red", "Haggle Stone"},
    {29, &frmplayerstats::imgyellow, "yellow", "Millionaire Stone"},
};

}  // namespace

void stats(frmCon & /*con*/, const QString &line)
{
    // One Trap holds all the steps, so an error in one skips those after it. The window is shown
    // first and keeps what was filled in by then.
    Trap(kStatsCode, [&] {
        const Fields35 f = SplitFields(line);
        frmplayerstats &w = Forms::get<frmplayerstats>();
        w.show();

        // Wide and saturating: a total past any 16-bit count is still shown
        // as the sum it is.
        qint64 total = 0;
        for (int i = 1; i <= 10; ++i) {
            // The text is turned into a number first, so the label shows the same value that goes
            // into the total.
            const qint64 copies = ValLng(f[i]);
            w.stats[i]->setText(QString::number(copies));
            total = SatAdd(total, copies);
        }
        w.totalcards->setText(QString::number(total));
        w.setWindowTitle(QStringLiteral("Stats for: ") + f[11]);

        for (int i = 12; i <= 16; ++i)
            w.stats[i]->setText(f[i]);
        // Field 16 decides whether field 17 counts: "1" shows it, anything else shows N/A.
        w.stats[17]->setText(f[16] == QLatin1String("1") ? f[17] : QStringLiteral("N/A"));
        w.lbltotalgp->setText(f[19]);
        w.lbltotalsp->setText(f[20]);

        // The record is not part of the line: it is looked up under the nick selected at this
        // moment, while the title uses field 11.
        const QString opponent = SelectedPlayerNick();
        w.lblrecord->setText(QStringLiteral("%1/%2/%3")
                                 .arg(ReadHeadToHeadRecord(opponent, 1))
                                 .arg(ReadHeadToHeadRecord(opponent, 2))
                                 .arg(ReadHeadToHeadRecord(opponent, 3)));

        // From here label and field numbers differ by two: stats[20] takes field 22.
        w.stats[20]->setText(f[22]);
        w.stats[21]->setText(f[23]);
        w.exp->setText(f[21]);
        w.SetBar(ValLng(f[21]), ValLng(f[23]));

        for (const Stone &stone : kStones) {
            QLabel *picture = w.*stone.picture;
            // For "blue" the picture is skins/gems/blue-gem.gif.
            if (f[stone.field] == QLatin1String("1")) {
                picture->setPixmap(
                    LoadPicture(QStringLiteral("skins/gems/%1-gem.gif").arg(QLatin1String(stone.colour))));
                picture->setToolTip(QLatin1String(stone.name));
            } else {
                // A stone of an earlier answer keeps its picture.
                picture->setToolTip(QString());
            }
        }
    });
}

}  // namespace economy
