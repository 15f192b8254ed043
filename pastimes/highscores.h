#pragma once
// The falling-blocks game's high-score lists (plylist1.sop for the
// first-level-only mode, plylist2.sop for the all-levels mode): items
// separated by commas or line ends, a text item in double quotes, read in
// pairs, a name and then a score; at most eight pairs, best first.
#include <QString>
#include <QtGlobal>

#include <vector>

namespace pastimes {

struct HighScore {
    QString name;
    qint32 score = 0;
};
using HighScoreList = std::vector<HighScore>;

inline constexpr int kHighScorePlaces = 8;

// The pairs of the file's text, in their order: reading stops at the eighth
// pair, at an item missing its partner, and at the end; whatever was read
// before stays. Never fails, however short or odd the text.
HighScoreList ParseHighScores(const QByteArray &text);
// The file's pairs; a missing or unreadable file gives an empty list. Only
// the first few kilobytes of a file are read.
HighScoreList ReadHighScores(const QString &path);
// The score a final score must reach: the eighth entry, 0 when there is none.
qint32 LowestPlace(const HighScoreList &list);
// The list with the new entry in its place: before every entry it reaches
// (an equal score included), cut to eight.
HighScoreList WithEntry(HighScoreList list, const HighScore &entry);
// A typed name as the file can hold it: no quotes, commas kept inside the
// quotes, no line breaks or other control characters, at most 20 characters.
QString HighScoreName(const QString &typed);
// The list's text as the file holds it (CR LF line ends).
QByteArray FormatHighScores(const HighScoreList &list);
// Writes the list atomically: a reader sees the old file or the new one,
// never a part. False when it cannot be written.
bool WriteHighScores(const QString &path, const HighScoreList &list);

}  // namespace pastimes
