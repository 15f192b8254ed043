#include "pastimes/highscores.h"

#include "core/numbers.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace pastimes {

namespace {

constexpr qint64 kMostFileBytes = 8 * 1024;
constexpr int kMostNameLength = 20;

// The items of the text: separated by commas or line ends, blanks around an
// item skipped, a quoted item taken up to its closing quote (commas inside it
// kept). Stops after `most` items.
QStringList items(const QString &text, int most)
{
    QStringList out;
    int at = 0;
    const int n = int(text.size());
    while (at < n && out.size() < most) {
        while (at < n && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n'))
            ++at;
        if (at >= n)
            break;
        QString item;
        if (text[at] == u'"') {
            const int close = int(text.indexOf(u'"', at + 1));
            const int end = close < 0 ? n : close;
            item = text.mid(at + 1, end - at - 1);
            at = close < 0 ? n : close + 1;
            while (at < n && text[at] != u',' && text[at] != u'\n')
                ++at;
        } else {
            const int start = at;
            while (at < n && text[at] != u',' && text[at] != u'\n')
                ++at;
            item = text.mid(start, at - start).trimmed();
        }
        if (at < n)
            ++at;  // the separator
        out << item;
    }
    return out;
}

}  // namespace

HighScoreList ParseHighScores(const QByteArray &text)
{
    const QStringList all = items(QString::fromLatin1(text.left(kMostFileBytes)), kHighScorePlaces * 2);
    HighScoreList list;
    for (int k = 0; k + 1 < all.size(); k += 2)
        list.push_back({all[k], qint32(std::clamp<qint64>(ValLng(all[k + 1]), INT32_MIN, INT32_MAX))});
    return list;
}

HighScoreList ReadHighScores(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseHighScores(file.read(kMostFileBytes));
}

qint32 LowestPlace(const HighScoreList &list)
{
    return list.size() >= size_t(kHighScorePlaces) ? list[kHighScorePlaces - 1].score : 0;
}

HighScoreList WithEntry(HighScoreList list, const HighScore &entry)
{
    const auto place =
        std::find_if(list.begin(), list.end(), [&](const HighScore &h) { return h.score <= entry.score; });
    list.insert(place, entry);
    if (list.size() > size_t(kHighScorePlaces))
        list.resize(kHighScorePlaces);
    return list;
}

QString HighScoreName(const QString &typed)
{
    QString name;
    for (const QChar c : typed) {
        if (c == u'"' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        if (c.unicode() > 0xFF)
            continue;  // the file is single-byte text
        name += c;
    }
    return name.trimmed().left(kMostNameLength);
}

QByteArray FormatHighScores(const HighScoreList &list)
{
    QByteArray out;
    for (const HighScore &h : list)
        out += '"' + HighScoreName(h.name).toLatin1() + "\"," + QByteArray::number(h.score) + "\r\n";
    return out;
}

bool WriteHighScores(const QString &path, const HighScoreList &list)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(FormatHighScores(list));
    return file.commit();
}

}  // namespace pastimes
