#pragma once
// The statistics card: a plain-text summary of the logged-in player (version,
// server and deck, the owned cards by level and by name with the deck's worth,
// the lobby's figures and the playing record), printed or stored as
// data/<server>_<date>.csc in the program folder.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace economy {

// The card's 35 or more lines (one per owned card in the breakdown), as of
// now: the owned cards, the session's record and the lobby's labels (empty
// when the lobby is not loaded).
QStringList StatCardLines(const QDateTime &now);

// The card's first line for a program version "major.minor.revision":
// "Corvanth <major>.<minor> Build #<revision> Statistic Card".
QString StatCardTitle(const QString &version);

// The card's file name for a server and day, "<server>_<MM-dd-yyyy>" with
// the suffix; empty when the server name is no safe file name.
QString StatCardFileName(const QString &server, const QDate &day, const QString &suffix);

// "Store Stats in TXT File": today's card file written afresh (CR LF lines),
// replacing the earlier one only once whole, and a notice naming it. A
// server name that is no file name, or a file that cannot be written, is
// said in a red notice.
void mnustatstxt_Click();

// "Print Stat Card": the printer dialog, then one document per copy chosen.
// Without a printer each copy goes to a PDF file, the one chosen in the
// dialog (proposed: the card's name in the program folder), "-<copy>" added
// before its extension when there are several; each named in a notice.
// Cancel prints nothing; a failure is reported with code 645, which only
// reports and leaves the lobby as it was.
void mnustatcard_Click();

}  // namespace economy
