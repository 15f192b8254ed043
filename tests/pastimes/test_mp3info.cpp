// The MP3 tag reader: ID3v1 fields from small files made here, files without
// a tag, too short or unreadable, and the guess from the file and folder names.
#include "pastimes/clsmp3info.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray field(const QByteArray &text, int length, char filler = '\0')
{
    return text.left(length) + QByteArray(length - qMin<int>(length, text.size()), filler);
}

QByteArray tag(const QByteArray &title, const QByteArray &artist, const QByteArray &album, const QByteArray &year,
               const QByteArray &comment, int genre)
{
    return "TAG" + title + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment, 30) +
           QByteArray(1, char(genre));
}

class Mp3Files : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    clsMP3Info info;
};

TEST_F(Mp3Files, ReadsEveryFieldOfTheTagAtTheEndOfTheFile)
{
    const QString path = write("song.mp3", QByteArray(500, '\x55') +
                                               tag(field("Song", 30, ' '), "The Band", "First Album", "1999",
                                                   "A comment\xe9", 17));
    info.setFilename(path);
    EXPECT_EQ(info.Filename(), path);
    EXPECT_EQ(info.Title(), "Song");  // the blanks after it go
    // NUL filler stays: only blanks are removed.
    EXPECT_EQ(info.Artist(), "The Band" + QString(22, QChar(0)));
    EXPECT_EQ(info.Album(), "First Album" + QString(19, QChar(0)));
    EXPECT_EQ(info.Year(), "1999");
    EXPECT_EQ(info.Comment(), QString::fromUtf8("A comment\u00e9") + QString(20, QChar(0)));
    EXPECT_EQ(info.Genre(), "Rock");
}

TEST_F(Mp3Files, GenreByteNamesTheStoredGenreOrNothingPastTheTable)
{
    const struct {
        int byte;
        const char *genre;
    } rows[] = {{0, "Blues"}, {67, "Phychedelic"}, {90, "Avantegarde"}, {117, "power Ballad"},
                {144, "Trash Metal"}, {147, "Synth Pop"}, {148, ""}, {255, ""}};
    for (const auto &row : rows) {
        info.setFilename(write("g.mp3", tag(field("T", 30), "", "", "", "", row.byte)));
        EXPECT_EQ(info.Genre(), row.genre) << "genre byte " << row.byte;
    }
}

TEST_F(Mp3Files, TagsOfOddSizesAndFilesWithoutOne)
{
    // A 128-byte file that starts with "TAG" is a whole tag; a title of NUL
    // bytes is 30 characters, not empty.
    info.setFilename(write("exact.mp3", tag(QByteArray(30, '\0'), "A", "", "", "", 1)));
    EXPECT_EQ(info.Title(), QString(30, QChar(0)));
    EXPECT_EQ(info.Genre(), "Classic Rock");

    // 127 bytes are never read for a tag: the name is guessed.
    info.setFilename(write("Short_Song.mp3", tag("x", "", "", "", "", 0).left(127)));
    EXPECT_EQ(info.Title(), "Short Song");
    EXPECT_EQ(info.Artist(), "");
    EXPECT_EQ(info.Genre(), "") << "a guess empties the genre";

    // An empty file and one whose tag block does not start with "TAG".
    info.setFilename(write("Empty.mp3", QByteArray()));
    EXPECT_EQ(info.Title(), "Empty");
    info.setFilename(write("Nothing.mp3", QByteArray(300, 'x')));
    EXPECT_EQ(info.Title(), "Nothing");
}

TEST_F(Mp3Files, PathsThatNameNoMpegFileEmptyTheTextsButKeepTheGenre)
{
    const QString tagged = write("t.mp3", tag(field("T", 30), "Artist", "Album", "2001", "C", 8));
    const QString wav = write("t.wav", tag(field("T", 30), "Artist", "Album", "2001", "C", 9));
    const QString folder = dir.filePath("folder.mp3");
    QDir().mkpath(folder);
    for (const QString &path : {dir.filePath("missing.mp3"), wav, folder, QString(), QString("/")}) {
        info.setFilename(tagged);
        ASSERT_EQ(info.Genre(), "Jazz");
        info.setFilename(path);
        EXPECT_EQ(info.Filename(), path);
        EXPECT_EQ(info.Title() + info.Artist() + info.Album() + info.Year() + info.Comment(), "") << path.toStdString();
        EXPECT_EQ(info.Genre(), "Jazz") << path.toStdString();
    }
}

TEST_F(Mp3Files, AFileThatCannotBeReadIsGuessedFromItsName)
{
    const QString path = write("Locked Band - 01 - Locked Song.mp3", tag(field("Tagged", 30), "", "", "", "", 1));
    QFile::setPermissions(path, QFileDevice::Permissions());
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads any file";
    info.setFilename(path);
    EXPECT_EQ(info.Title(), "Locked Song");
    EXPECT_EQ(info.Artist(), "Locked Band");
}

TEST_F(Mp3Files, AFileWithoutATagIsGuessedFromItsName)
{
    info.setFilename(write("(The Band) Song Name - The Album.mp3", QByteArray(200, 'x')));
    EXPECT_EQ(info.Artist(), "The Band");
    EXPECT_EQ(info.Title(), "Song Name");
    EXPECT_EQ(info.Album(), "The Album");
}

// The guess on its own, paths as the user's disk would give them.
TEST(Mp3Guess, EachRuleOfTheNameGuess)
{
    const struct {
        const char *path;
        const char *title, *artist, *album;
    } rows[] = {
        // No blank in the name: underscores become blanks, nothing else.
        {"/Some_Song_Name.mp3", "Some Song Name", "", ""},
        {"/My_Band_-_Song.mp3", "My Band - Song", "", ""},
        {"Plain.mp3", "Plain", "", ""},
        // Brackets around the artist.
        {"/(The Band) Song Name - The Album.mp3", "Song Name ", "The Band", " The Album"},
        {"/(The Band) - Song Name.mp3", "Song Name", "The Band", ""},
        {"/(The Band) Song Name.mp3", "Song Name", "The Band", ""},
        // Dashes followed by a blank split the name; numbers are skipped.
        {"/Red-Blue - Tune.mp3", "", "Red-Blue ", "Tune"},
        {"/Artist - 01 - Title.mp3", "Title", "Artist ", ""},
        {"/Artist - Album - 07 - Title.mp3", "Title", "Artist ", "Album "},
        {"/Artist - Title.mp3", "", "Artist ", "Title"},
        // No title: the folders above are joined in, one at a time.
        {"/Music/Rock/Artist - Title.mp3", "", "Music ", "Rock "},
        {"/Music/Band/Song Name.mp3", "", "Music ", "Band "},
        {"Band/Song Name.mp3", "", "Song Name", ""},  // one "/": no folder above to join
        // A bracket that is never closed, no dot, fewer than four characters.
        {"/(Open Bracket Song.mp3", "", "Open Bracket Song", ""},
        {"/x.mp3/(Open - Song", "", "Open ", "Song"},
        {"/a b", "", "a b", ""},
        {"/()", "()", "", ""},
        {"/(", "(", "", ""},
        {"", "", "", ""},
        {"/", "", "", ""},
        {"/ - .mp3", "-", "", ""},
    };
    for (const auto &row : rows) {
        const clsMP3Info::Guess g = clsMP3Info::GuessTagFromPath(QString::fromUtf8(row.path));
        EXPECT_EQ(g.Title, row.title) << row.path;
        EXPECT_EQ(g.Artist, row.artist) << row.path;
        EXPECT_EQ(g.Album, row.album) << row.path;
        EXPECT_EQ(g.Comment + g.Year + g.Genre, "") << row.path;
    }
}

TEST(Mp3Guess, FolderJoinAndSeparatorCount)
{
    EXPECT_EQ(clsMP3Info::JoinFolderIntoName("/Music/Band/Song.mp3"), "/Music/Band - Song.mp3");
    EXPECT_EQ(clsMP3Info::JoinFolderIntoName("/Music /  Song.mp3 "), "/Music - Song.mp3");
    EXPECT_EQ(clsMP3Info::CountSeparators("a b c", " "), 2);
    EXPECT_EQ(clsMP3Info::CountSeparators("", " "), 0);
    EXPECT_EQ(clsMP3Info::CountSeparators("a--b", "-"), 2);
}

}  // namespace
