/*
 * Gathers a plain-text summary of the player from the session globals, the card collection and the
 * lobby's labels, then stores it under data/ or prints it. Both click procedures take the time
 * once and use it for the file name and the text, so the two agree even around midnight. The text
 * is built anew for each request and changes none of the state it reads. Storing turns its own
 * failures into red notices, while printing lets errors travel out to Trap.
 */
#include "economy/statcard.h"

#include "core/cards.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/syshelpers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/printing.h"

#include <QSaveFile>

#include <cmath>

namespace economy {

namespace {

constexpr int kPrintCode = 645;

QString rule()
{
    return QString(92, u'-');
}

// The label is named by a member pointer, so a lobby that isn't loaded and a null label are both
// handled here and give empty text.
QString label(QLabel *frmchildchat::*which)
{
    const frmchildchat *lobby = Forms::loaded<frmchildchat>();
    return lobby && lobby->*which ? (lobby->*which)->text() : QString();
}

// The whole part of a / b x 100; 0 when b is 0.
qint64 percent(double a, double b)
{
    if (b == 0)
        return 0;
    // floor rounds down, not towards zero: 7 of 9 gives 77, and -1 of 3 gives -34.
    return CLngSafe(std::floor(a / b * 100));
}

}  // namespace

QString StatCardFileName(const QString &server, const QDate &day, const QString &suffix)
{
    // The date is written with hyphens, so it adds no folder separator to the name. The check
    // covers the whole name, suffix included, and its refusal becomes the empty string that both
    // click procedures test for.
    const QString name = server + QLatin1Char('_') + day.toString(QStringLiteral("MM-dd-yyyy")) + suffix;
    return platform::SafeComponent(name).value_or(QString());
}

QString StatCardTitle(const QString &version)
{
    // "2.5.13" becomes "Corvanth 2.5 Build #13 Statistic Card". value() gives empty text for a
    // missing part, so a shorter version leaves gaps instead of failing.
    const QStringList parts = version.split(u'.');
    return QStringLiteral("Corvanth %1.%2 Build #%3 Statistic Card").arg(parts.value(0), parts.value(1), parts.value(2));
}

QStringList StatCardLines(const QDateTime &now)
{
    // Wide, saturating sums: a collection as large as the server likes.
    qint64 count[11] = {};
    // The collection counts from 1 and UBound is its last valid index. A slot without a name is
    // passed over, here and in the breakdown below.
    for (int i = 1; i <= CardCollection.UBound(); ++i) {
        const clsCArds &card = CardCollection[i];
        if (card.cardname.isEmpty())
            continue;
        // This range keeps the index inside count, whose element 0 stays unused. A card of another
        // level is left out of the totals and the worth, yet still appears in the breakdown.
        if (card.cardlevel >= 1 && card.cardlevel <= 10)
            count[card.cardlevel] = SatAdd(count[card.cardlevel], card.CardAmount);
    }
    qint64 cards = 0;
    qint64 worth = 0;
    for (int level = 1; level <= 10; ++level) {
        cards = SatAdd(cards, count[level]);
        // A card is worth half its level, and the halving drops the remainder level by level:
        // three cards of level 1 and three of level 3 give 1 + 4 = 5, not 12 / 2 = 6.
        worth = SatAdd(worth, SatMul(level, count[level]) / 2);
    }

    const QString server = gstrServerName;
    QStringList out;
    out << StatCardTitle(ProgramVersion());
    out << QStringLiteral("Brought to you by the Ostrel Network");
    out << QString();
    out << QStringLiteral("Printed on ") + now.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char('@') +
               now.toString(QStringLiteral("HH:mm:ss"));
    out << QStringLiteral("Server: ") + server;
    out << QStringLiteral("Deck Used: ") + gstrDeckName;
    out << rule() << QString();
    out << QStringLiteral("Number of Cards: ") + QString::number(cards);
    for (int level = 1; level <= 10; ++level)
        out << QStringLiteral("- Level %1: %2").arg(level).arg(count[level]);
    out << QString();
    out << QStringLiteral("Card Breakdown: ");
    for (int i = 1; i <= CardCollection.UBound(); ++i) {
        const clsCArds &card = CardCollection[i];
        if (!card.cardname.isEmpty())
            out << QStringLiteral("- ") + card.cardname + QStringLiteral(": ") + QString::number(card.CardAmount);
    }
    out << QString();
    out << QStringLiteral("- Total Deck Worth: ") + QString::number(worth) + QStringLiteral(" pts.");
    out << QString() << rule() << QString();

    const QString experience = label(&frmchildchat::lblexp);
    const QString nextLevel = label(&frmchildchat::lblnextlvl);
    out << QStringLiteral("- Exterior Statistics");
    out << QStringLiteral("- GP: ") + label(&frmchildchat::lblgp);
    out << QStringLiteral("- Player Level: ") + label(&frmchildchat::lbllevel);
    out << QStringLiteral("- EXP: ") + experience;
    out << QStringLiteral("- EXP to Next Level: ") + nextLevel;
    // No experience to the next level: 0%, not a failure.
    out << QStringLiteral("- Percentage to EXP Goal: ") + QString::number(percent(Val(experience), Val(nextLevel))) +
               QLatin1Char('%');
    out << QStringLiteral("- Number of Registered Members on ") + server + QStringLiteral(": ") +
               label(&frmchildchat::lblmembers);
    out << QString();

    const qint64 wins = ValLng(gstrWins);
    // Illegal quits count as games and so lower the win percentage: 6 wins, 2 losses, 1 draw and 1
    // illegal quit make 10 games and 60%.
    const qint64 games =
        SatAdd(SatAdd(wins, ValLng(gstrLosses)), SatAdd(ValLng(gstrDraws), ValLng(gstrIllegalQuits)));
    out << QStringLiteral("Playing Records");
    out << QStringLiteral("- Wins: ") + gstrWins;
    out << QStringLiteral("- Losses: ") + gstrLosses;
    out << QStringLiteral("- Draws: ") + gstrDraws;
    out << QStringLiteral("- Illegal Quits: ") + gstrIllegalQuits;
    // The test is on the text. Anything other than "0" goes through percent, which still answers 0
    // when the games add up to 0.
    if (gstrWins != QLatin1String("0"))
        out << QStringLiteral("- Win PCT: ") + QString::number(percent(double(wins), double(games))) +
                   QLatin1Char('%');
    else
        out << QStringLiteral("- Win PCT: 0%");
    out << QStringLiteral("- Total Games Played: ") + QString::number(games);
    out << QString() << rule();
    return out;
}

namespace {

void failedNotice(const QString &what)
{
    ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), what, platform::vbRed);
}

}  // namespace

void mnustatstxt_Click()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList lines = StatCardLines(now);
    // The server's name becomes part of a file name: only as one plain name.
    const QString name = StatCardFileName(gstrServerName, now.date(), QStringLiteral(".csc"));
    if (name.isEmpty()) {
        failedNotice(QStringLiteral("The statistics card was not stored: the server's name is no file name."));
        return;
    }
    try {
        // The folder must exist before the open below, because QSaveFile creates its temporary
        // file beside the target.
        EnsureAppFolder(QStringLiteral("data"));
        // Written beside the old card and put in its place only when whole:
        // a failed write leaves the earlier card of the day as it was.
        QSaveFile file(platform::AppPath(QStringLiteral("data/") + name));
        if (!file.open(QIODevice::WriteOnly))
            throw platform::RuntimeError(platform::err::PathFileAccess, QStringLiteral("Path/File access error"));
        // The text is collected in one buffer so that a single comparison of sizes shows whether
        // all of it was written.
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += platform::toCp1252(line) + "\r\n";
        // Flushed first: a short write (a full disk) only shows there, and a
        // commit would put the cut card in place.
        if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
            throw platform::RuntimeError(platform::err::PathFileAccess, QStringLiteral("Path/File access error"));
    } catch (const platform::RuntimeError &) {
        failedNotice(QStringLiteral("The statistics card could not be stored in data/") + name);
        return;
    }
    ChatNotice(GetLangBlock(QStringLiteral("ustored")), QString(),
               GetLangText(QStringLiteral("statcard")) + QLatin1Char(' ') + name, platform::vbYellow);
}

namespace {

QString copyPath(const QString &file, int copy, int copies)
{
    if (copies == 1)
        return file;
    // "-<copy>" before the extension: card.pdf, card-1.pdf, card-2.pdf.
    const qsizetype folderEnd = file.lastIndexOf(u'/') + 1;
    qsizetype dot = file.lastIndexOf(u'.');
    // A dot before the file name belongs to a folder, and one at its start is no extension. In
    // both cases, and without a dot, the number goes at the end: "/a.b/card" becomes
    // "/a.b/card-1".
    if (dot <= folderEnd)
        dot = file.size();
    return file.left(dot) + QStringLiteral("-%1").arg(copy) + file.mid(dot);
}

}  // namespace

void mnustatcard_Click()
{
    Trap(kPrintCode, [] {
        const QDateTime now = QDateTime::currentDateTime();
        // Without a printer the card goes to a PDF file: the dialog proposes
        // one in the program folder, and the one chosen there is used.
        const QString name = StatCardFileName(gstrServerName, now.date(), QStringLiteral(".pdf"));
        // An empty name stays an empty proposal, so that the program folder itself is not offered
        // as the file.
        const QString proposed = name.isEmpty() ? QString() : platform::AppPath(name);
        const platform::PrinterChoice choice = platform::ShowPrinter(proposed);
        if (!choice.accepted)
            return;
        // Built only after the dialog is accepted: the figures are those of that moment, while the
        // printed time is that of the click.
        const QStringList lines = StatCardLines(now);
        const QFont font = platform::MakeFont(QStringLiteral("Verdana"), 8);
        const QString file = choice.file.isEmpty() ? proposed : choice.file;
        // A failure at one copy ends the loop through the exception; copies already made remain.
        for (int copy = 1; copy <= choice.copies; ++copy) {
            // A chosen printer takes precedence, and the file is then ignored.
            if (!choice.printerName.isEmpty()) {
                platform::PrintLines(lines, font, choice.printerName, QString());
                continue;
            }
            // No printer: each copy a PDF document of its own.
            if (file.isEmpty())
                throw platform::RuntimeError(platform::err::PathFileAccess, QStringLiteral("Bad file name"));
            const QString path = copyPath(file, copy, choice.copies);
            platform::PrintLines(lines, font, QString(), path);
            ChatNotice(QStringLiteral("Printed"), QString(),
                       QStringLiteral("No printer: the statistics card was printed to ") + path, platform::vbYellow);
        }
    });
}

}  // namespace economy
