/*
 * Fills the six tag texts of an MPEG audio file from the last 128 bytes of the file, or from its
 * path when those bytes hold no tag. Assigning a file name drives it all: the path is checked, the
 * end of the file is read, and only without a "TAG" mark there does the path guess run. The guess
 * takes the bare file name apart by brackets or dashes, and while that yields no title it calls
 * itself with one more folder joined into the name. The getters trim on every call, so the stored
 * texts may still carry blanks.
 */
#include "pastimes/clsmp3info.h"

#include "platform/codec.h"

#include <QFile>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace {

constexpr qint64 kTagSize = 128;

// The place in this list is the genre number (0 is "Blues", 1 "Classic Rock"), so inserting,
// removing or moving an entry renames the genres after it. "|" only divides entries and cannot be
// part of a name.
const char kGenres[] =
    "Blues|Classic Rock|Country|Dance|Disco|Funk|Grunge|Hip-Hop|Jazz|Metal|New Age|Oldies|Other|Pop|R&B|Rap|"
    "Reggae|Rock|Techno|Industrial|Alternative|Ska|Death Metal|Pranks|Soundtrack|Euro-Techno|Ambient|Trip Hop|"
    "Vocal|Jazz+Funk|Fusion|Trance|Classical|Instrumental|Acid|House|Game|Sound Clip|Gospel|Noise|Alt. Rock|Bass|"
    "Soul|Punk|Space|Meditative|Instrumental Pop|Instrumental Rock|Ethnic|Gothic|Darkwave|Techno-Industrial|"
    "Electronic|Pop-Folk|Eurodance|Dream|Southern Rock|Comedy|Cult|Gangsta Rap|Top 40|Christian Rap|Pop/Punk|"
    "Jungle|Native American|Cabaret|New Wave|Phychedelic|Rave|Showtunes|Trailer|Lo-Fi|Tribal|Acid Punk|Acid Jazz|"
    "Polka|Retro|Musical|Rock & Roll|Hard Rock|Folk|Folk/Rock|National Folk|Swing|Fast-Fusion|Bebob|Latin|Revival|"
    "Celtic|Blue Grass|Avantegarde|Gothic Rock|Progressive Rock|Psychedelic Rock|Symphonic Rock|Slow Rock|Big Band|"
    "Chorus|Easy Listening|Acoustic|Humour|Speech|Chanson|Opera|Chamber Music|Sonata|Symphony|Booty Bass|Primus|"
    "Porn Groove|Satire|Slow Jam|Club|Tango|Samba|Folklore|Ballad|power Ballad|Rhythmic Soul|Freestyle|Duet|"
    "Punk Rock|Drum Solo|A Capella|Euro-House|Dance Hall|Goa|Drum & Bass|Club-House|Hardcore|Terror|indie|Brit Pop|"
    "Negerpunk|Polsk Punk|Beat|Christian Gangsta Rap|Heavy Metal|Black Metal|Crossover|Comteporary Christian|"
    "Christian Rock|Merengue|Salsa|Trash Metal|Anime|JPop|Synth Pop";

const QStringList &genreTable()
{
    static const QStringList table = QString::fromLatin1(kGenres).split(QLatin1Char('|'));
    return table;
}

// Blanks only: the tag's other filler (NUL above all) is part of the text.
QString trimBlanks(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// A part of a name that reads as a number once the blanks around it are
// ignored, as track numbers ("01 ") do.
bool isNumeric(const QString &part)
{
    const QString t = part.trimmed();
    bool hasDigit = false;
    for (QChar c : t)
        hasDigit = hasDigit || c.isDigit();
    if (!hasDigit)
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

const QLatin1Char kSep('/');

bool namesMpeg(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(QLatin1String(".mp3")) || lower.contains(QLatin1String(".mp2")) ||
           lower.contains(QLatin1String(".mp1"));
}

}  // namespace

QString clsMP3Info::GenreName(int number)
{
    const QStringList &table = genreTable();
    return number >= 0 && number < table.size() ? table.at(number) : QString();
}

int clsMP3Info::CountSeparators(const QString &text, const QString &separator)
{
    // An empty separator would match at every position, so it counts as no occurrence.
    if (text.isEmpty() || separator.isEmpty())
        return 0;
    return int(text.count(separator));
}

bool clsMP3Info::IsMpegFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A regular file only: a folder, a device or a pipe named "*.mp3" is never
    // opened (reading a pipe would wait for a writer).
    std::error_code error;
    // With the error_code form a missing or unreachable path comes back as false instead of
    // throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error) || error)
        return false;
    return namesMpeg(path);
}

QString clsMP3Info::JoinFolderIntoName(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(kSep);
    if (cut < 0)
        return path.trimmed();
    // "/music/Abba/01 - Waterloo.mp3" becomes "/music/Abba - 01 - Waterloo.mp3": one "/" fewer,
    // with the file's ending still last.
    return path.left(cut).trimmed() + QStringLiteral(" - ") + path.mid(cut + 1).trimmed();
}

clsMP3Info::Guess clsMP3Info::GuessTagFromPath(const QString &path)
{
    Guess g;
    QString name = path;
    const qsizetype lastSep = path.lastIndexOf(kSep);
    if (lastSep >= 0)
        name = path.mid(lastSep + 1);
    // A name without a "." (a folder named "x.mp3" above it) keeps its whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    name = trimBlanks(name);

    // A name without a blank is taken whole as the title, "Hey_Jude" giving "Hey Jude". It returns
    // before the folder step, so the artist stays empty. Underscores are replaced only after the
    // test and do not count as blanks.
    if (CountSeparators(name, QStringLiteral(" ")) < 1) {
        g.Title = name.replace(QLatin1Char('_'), QLatin1Char(' '));
        return g;
    }

    name = trimBlanks(name.replace(QLatin1Char('_'), QLatin1Char(' ')));
    QString matched;  // the text the pattern matched last
    const qsizetype close = name.indexOf(QLatin1Char(')'));
    // A "(" without any ")" has no bracket to measure the artist by: such a
    // name is read by the dash pattern.
    if (name.startsWith(QLatin1Char('(')) && CountSeparators(name, QStringLiteral("-")) < 3 && close > 0) {
        // "(Abba) Waterloo - Gold" gives artist "Abba", title "Waterloo " and album " Gold";
        // "(Abba) - Waterloo" gives artist and title only. The blanks left over go when the
        // getters trim.
        g.Artist = name.mid(1, close - 1);
        const QString rest = trimBlanks(name.mid(close + 1));
        matched = rest;
        if (rest.startsWith(QLatin1Char('-'))) {
            g.Title = trimBlanks(rest.mid(1));
        } else if (const qsizetype dash = rest.indexOf(QLatin1Char('-')); dash >= 0) {
            g.Album = rest.mid(dash + 1);
            g.Title = rest.left(dash);
        } else {
            g.Title = rest;
        }
    } else {
        matched = name;
        const QStringList parts = name.split(QStringLiteral("- "));
        // The first part that is not a number is the artist. After that, a part right behind a
        // number is the title and one elsewhere the album; the first of each kind wins. "Abba -
        // Gold - 01 - Waterloo" gives artist "Abba ", album "Gold ", title "Waterloo". The artist
        // test comes first, so "01 - Waterloo" makes "Waterloo" the artist and leaves the title to
        // the folder step.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString &part = parts.at(i);
            if (isNumeric(part))
                continue;
            if (g.Artist.isEmpty())
                g.Artist = part;
            else if (i > 0 && isNumeric(parts.at(i - 1))) {
                if (g.Title.isEmpty())
                    g.Title = part;
            } else if (g.Album.isEmpty()) {
                g.Album = part;
            }
        }
    }
    g.Artist.remove(QLatin1Char('(')).remove(QLatin1Char(')'));

    // No title yet: the folder above may name the artist; each step up joins
    // one folder into the name, so the climb ends at the top folder.
    const bool bracketFirst = matched.startsWith(QLatin1Char('('));
    // Differing first and last positions mean at least two separators, so the last one left is
    // never joined away. "/music/Abba/01 - Waterloo.mp3" has no title at first; joined to
    // "/music/Abba - 01 - Waterloo.mp3" it yields artist "Abba " and title "Waterloo". The guess
    // made so far is dropped, not merged.
    if (g.Title.isEmpty() && !bracketFirst &&
        path.indexOf(kSep) != path.lastIndexOf(kSep))
        return GuessTagFromPath(JoinFolderIntoName(path));
    return g;
}

void clsMP3Info::setFilename(const QString &path)
{
    setFilename(path, path);
}

void clsMP3Info::setFilename(const QString &path, const QString &fileOnDisk)
{
    m_filename = path;
    // Both paths have to pass: the one on disk as an existing regular file, the stored one by its
    // name. The stored path is kept even when this fails.
    const bool mpeg = IsMpegFile(fileOnDisk) && namesMpeg(path);
    m_title.clear();
    m_artist.clear();
    m_album.clear();
    m_year.clear();
    m_comment.clear();
    if (!mpeg)
        return;

    QByteArray block;
    QFile file(fileOnDisk);
    // A file that cannot be read counts as one without a tag.
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 length = file.size();
        // A file shorter than the tag leaves the block empty, and a short read leaves it under 128
        // bytes; both end in the guess below.
        if (length >= kTagSize && file.seek(length - kTagSize))
            block = file.read(kTagSize);
    }
    if (block.size() == kTagSize && block.startsWith("TAG")) {
        // The fields lie at fixed places: 3 bytes of mark, then 30 each for title, artist and
        // album, 4 for the year, 30 for the comment and 1 for the genre, 128 in all.
        m_title = platform::fromCp1252(block.mid(3, 30));
        m_artist = platform::fromCp1252(block.mid(33, 30));
        m_album = platform::fromCp1252(block.mid(63, 30));
        m_year = platform::fromCp1252(block.mid(93, 4));
        m_comment = platform::fromCp1252(block.mid(97, 30));
        // Without the cast a byte above 127 could turn negative where char is signed, and genres
        // such as 128, "Club-House", would come out empty.
        m_genre = GenreName(static_cast<unsigned char>(block.at(127)));
        return;
    }
    const Guess g = GuessTagFromPath(path);
    m_title = g.Title;
    m_artist = g.Artist;
    m_album = g.Album;
    m_comment = g.Comment;
    m_year = g.Year;
    m_genre = g.Genre;
}

QString clsMP3Info::Title() const { return trimBlanks(m_title); }
QString clsMP3Info::Artist() const { return trimBlanks(m_artist); }
QString clsMP3Info::Genre() const { return trimBlanks(m_genre); }
QString clsMP3Info::Album() const { return trimBlanks(m_album); }
QString clsMP3Info::Year() const { return trimBlanks(m_year); }
QString clsMP3Info::Comment() const { return trimBlanks(m_comment); }
