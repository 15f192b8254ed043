// The asset maker: the program folder it lays out must hold every file the
// program loads, in a form Qt reads, the same bytes on every run.
#include "tests/support/testutil.h"
#include "buildpaths.h"
#include "platform/profile.h"
#include "platform/version.h"
#include "tools/makeassets/cardpictures.h"
#include "tools/makeassets/curwriter.h"
#include "tools/makeassets/gifwriter.h"
#include "tools/makeassets/pictures.h"
#include "tools/makeassets/programfolder.h"
#include "tools/makeassets/sounds.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace makeassets;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a lost file shows
// up in the callers as a failed comparison, not as an error of its own.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so callers can name nested paths in a fresh temporary folder.
// The ASSERT leaves this helper alone: the calling test is marked failed but goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Every file below dir, relative path -> bytes.
QMap<QString, QByteArray> readTree(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a stray dot file in one of two compared trees is noticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to dir, which lets trees laid out in different folders compare equal.
        files.insert(QDir(dir).relativeFilePath(path), readFile(path));
    }
    return files;
}

// Reads four bytes, lowest first. Each byte goes through quint8 because char may be signed: 0xFF
// would otherwise widen to -1 and set all the higher bits. There is no range check here, so the
// caller must know that at + 3 is inside the array.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
         | quint32(quint8(b[at + 3])) << 24;
}

// Two bytes, lowest first: 0x44 0xAC gives 0xAC44, which is 44100. The caller must know that at +
// 1 is inside the array.
quint16 le16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// What parseWave() took from the file. The samples are kept in file order without regard to the
// channels, so dividing their number by the rate gives seconds for a mono file but not for a
// stereo one.
struct Wave {
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    std::vector<qint16> samples;
};

// Reads a RIFF/WAVE file chunk by chunk, as a player would; nullopt when it is
// not one or a chunk runs past the end.
std::optional<Wave> parseWave(const QByteArray &b)
{
    // The size test comes first so that the header reads after it stay inside the array. The RIFF
    // size counts what follows its own eight bytes, hence the file size less 8; a cut-off file or
    // one with bytes added fails here.
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE" || le32(b, 4) != quint32(b.size() - 8))
        return std::nullopt;
    Wave w;
    bool haveFormat = false, haveData = false;
    // Chunks start after the 12-byte RIFF header. A round needs a whole 8-byte chunk header, so up
    // to seven bytes left at the end are ignored.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = le32(b, at + 4);
        const qsizetype body = at + 8;
        // The chunk's size comes from the file, so it is held against the real length before
        // anything in the body is read; the reads below rely on it.
        if (body + qsizetype(size) > b.size())
            return std::nullopt;
        // The last field read here lies in bytes 14 and 15 of the body, so a format chunk shorter
        // than 16 bytes is passed over and the file then counts as having no format.
        if (id == "fmt " && size >= 16) {
            w.format = le16(b, body);
            w.channels = le16(b, body + 2);
            w.rate = le32(b, body + 4);
            w.bits = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Takes whole 16-bit samples and drops an odd last byte: with a size of 5, i runs
            // through 0 and 2 and stops at 4. The samples are read as 16-bit whatever the format
            // chunk says; the caller checks bits for that.
            for (quint32 i = 0; i + 1 < size; i += 2)
                w.samples.push_back(qint16(le16(b, body + i)));
            haveData = true;
        }
        // RIFF chunks start at even offsets: a body of 5 bytes is followed by a padding byte that
        // its size does not count, so the next header is 6 bytes on. Chunks of other kinds are
        // skipped by this same step.
        at = body + size + (size & 1);
    }
    // A file that is well formed but lacks either chunk is refused too, so a returned Wave has
    // both its format and its samples field read.
    if (!haveFormat || !haveData)
        return std::nullopt;
    return w;
}

// Every sound file the program plays, spelled as it looks them up.
const char *const kSoundNames[] = {
    "error.WAV", "command.wav", "beep.wav", "on.wav", "off.wav", "scroll.WAV", "buddyalert.wav",
    "requestlog.wav", "pm.wav", "kick.wav", "warning.wav", "appoint.wav", "pmchat.wav", "banned.wav",
    "challenge.wav", "haste.wav", "cardflip.wav", "win.wav", "cardbattle.wav", "combo.wav",
    "disconnect.wav", "snapshot.wav", "denied.wav", "level.wav", "connect.wav", "warned.wav", "kicked.wav",
    "choose attack.wav", "same.wav", "plus.wav", "minus.wav", "lose.wav", "draw.wav", "guide.wav",
    "trade.wav", "connfailed.wav", "connmade.wav", "wrongfultouch.wav", "stopthat.wav", "tickles.wav",
    "loginattempt.wav", "selfplaying.wav", "poke.wav", "woah.wav", "thereyago.wav",
};

// Every picture the start, account, lobby and connection windows load; a
// size of -1 is not fixed by any window.
struct ExpectedPicture {
    // Relative to the program folder and spelled with forward slashes; the ending also tells the
    // size test which image format to expect.
    const char *path;
    int width;
    int height;
};
// Sizes are in pixels, where 15 twips make one pixel: 4485 x 5250 twips is 299 x 350. Width and
// height are checked independently, so one of them alone may be left open with -1.
const ExpectedPicture kPictures[] = {
    {"skins/trading.jpg", 299, 350},  // the trade window, 4485 x 5250 twips
    {"skins/server.jpg", 397, 400},  // the start window, 5955 x 6000 twips
    {"skins/splash.jpg", -1, -1},
    {"skins/create.jpg", -1, -1},
    {"skins/editing.jpg", -1, -1},
    {"skins/control-panel.jpg", 779, 582},  // the lobby, 11685 x 8730 twips
    {"skins/configuration.jpg", -1, -1},
    {"skins/trivia-bot.jpg", -1, -1},
    {"skins/pm-box.jpg", 299, 300},     // 4485 x 4500 twips
    {"skins/join-room.jpg", 405, 223},  // 6075 x 3345 twips
    {"skins/browser.jpg", -1, -1},
    {"skins/skyscraper.jpg", -1, -1},
    {"skins/gameicons/kvgamemap.gif", 618, 557},  // 9270 x 8355 twips
    {"skins/gameicons/tablebasic.gif", -1, -1},
    {"skins/gameicons/chairleft.gif", -1, -1},
    {"skins/gameicons/chairright.gif", -1, -1},
    {"skins/card-back.gif", 62, 63},  // a board cell, 930 x 945 twips
    {"skins/card-zdblock.gif", 62, 63},
    {"skins/bolt.gif", -1, -1},
    {"skins/sword.gif", -1, -1},
    {"skins/progress-bar.gif", 110, -1},  // the level bar's full width
    {"skins/lorrel-laugh.gif", -1, -1},
    {"skins/handofzult.cur", 32, 32},
    {"skins/program.png", 64, 64},
    {"skins/display.jpg", 507, 526},   // the result box, 7605 x 7890 twips
    {"skins/endmatch.jpg", 405, 225},  // the end-match box, 6075 x 3375 twips
    // The result pictures, 3015 x 705 twips.
    {"skins/you-win.gif", 201, 47},
    {"skins/you-lose.gif", 201, 47},
    {"skins/draw.gif", 201, 47},
    // The challenge composer, the favourite rules, the waiting box and the
    // rules box at their windows' sizes.
    {"skins/make-challenge.jpg", 406, 324},
    {"skins/favorites.jpg", 406, 224},
    {"skins/blankbox.jpg", 405, 151},
    {"skins/rulesbox.jpg", 405, 223},
    {"skins/challenge-box.jpg", 407, 325},  // the challenge box as shown, 6105 x 4875 twips
    // The challenge box's game kinds, 1605 x 1065 twips each.
    {"skins/kv-normal.jpg", 107, 71},
    {"skins/kv-random.jpg", 107, 71},
    {"skins/kv-ghost.jpg", 107, 71},
    {"skins/zd-normal.jpg", 107, 71},
    {"skins/zd-none.jpg", 107, 71},
    {"skins/cw-normal.jpg", 107, 71},
    {"skins/cw-random.jpg", 107, 71},
    {"skins/ttt-normal.jpg", 107, 71},
    {"skins/m-normal.jpg", 107, 71},
    {"skins/prs.jpg", 107, 71},
    {"skins/c4-challenge.jpg", 107, 71},
    {"skins/trade-request.jpg", 107, 71},
    // The card-war board: the winner markers (705 x 435 twips), the role
    // icons and the mark over a played card.
    {"skins/p1-turn.gif", 47, 29},
    {"skins/p2-turn.gif", 47, 29},
    {"skins/cw-sword.gif", 26, 26},
    {"skins/cw-shield.gif", 26, 26},
    {"skins/cw-used.gif", 93, 88},
    // The statistics window (6090 x 4890 twips) with its stones (450 x 450
    // twips), the ladder (4485 x 4500 twips), and the trade window's lights
    // and arrow buttons.
    {"skins/statistics.jpg", 406, 326},
    {"skins/gems/black-gem.gif", 30, 30},
    {"skins/gems/blue-gem.gif", 30, 30},
    {"skins/gems/green-gem.gif", 30, 30},
    {"skins/gems/purple-gem.gif", 30, 30},
    {"skins/gems/red-gem.gif", 30, 30},
    {"skins/gems/yellow-gem.gif", 30, 30},
    {"skins/ladder.jpg", 299, 300},
    {"skins/trade-ready.gif", 22, 22},
    {"skins/trade-notready.gif", 22, 22},
    {"skins/right.gif", 26, 20},
    {"skins/left.gif", 26, 20},
};

// A colour of the 6 x 6 x 6 colour cube, each argument a step from 0 to 5. Steps are 51 apart, so
// 5 gives 255, and cube(0, 3, 1) is red 0, green 153, blue 51.
QRgb cube(int r, int g, int b)
{
    return qRgb(r * 51, g * 51, b * 51);
}

// The program folder laid out once for the tests that only read it.
class MadeProgramFolder : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, so the costly layout is done a
    // single time. The tests share the result and must not write to it, or they would depend on
    // the order they run in.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        layOutProgramFolder(s_dir->path(), QString());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder from disk. The pointer is cleared so
        // that a repeated run of the suite starts from a new folder.
        delete s_dir;
        s_dir = nullptr;
    }
    // Usable while the suite runs: before SetUpTestSuite() and after TearDownTestSuite() s_dir is
    // null.
    static QString path(const QString &relative) { return QDir(s_dir->path()).filePath(relative); }

    // Static because GoogleTest makes a new fixture object for each test; a plain member would not
    // carry the folder from one to the next.
    static QTemporaryDir *s_dir;
};
QTemporaryDir *MadeProgramFolder::s_dir = nullptr;

}  // namespace

// The equal count together with the lookup of each name shows that the folder holds exactly the
// listed sounds and no others.
TEST_F(MadeProgramFolder, EverySoundIsAShortFadedMonoPcmWaveUnderItsExactName)
{
    // The listing gives names as they are spelled on disk. Looking a name up in it tells
    // "error.WAV" from "error.wav" even on a file system that would open either.
    const QStringList installed = QDir(path("wavs")).entryList(QDir::Files);
    EXPECT_EQ(installed.size(), int(std::size(kSoundNames))) << installed.join(", ").toStdString();
    for (const char *name : kSoundNames) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(installed.contains(QString::fromLatin1(name))) << "missing or differently spelt";
        const std::optional<Wave> wave = parseWave(readFile(path(QStringLiteral("wavs/") + QLatin1String(name))));
        ASSERT_TRUE(wave) << "not a RIFF/WAVE file with fmt and data chunks";
        EXPECT_EQ(wave->format, 1);  // PCM
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->bits, 16);
        // The rate is the divisor in the next step, so a zero must end the test here.
        ASSERT_GT(wave->rate, 0u);
        // One sample per moment, as the file was just checked to be mono: 4410 samples at 44100
        // per second would be 0.1 seconds, the shortest length accepted.
        const double seconds = double(wave->samples.size()) / wave->rate;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.4);
        ASSERT_FALSE(wave->samples.empty());
        // Faded in and out, so it starts and ends without a click, and loud enough to hear.
        EXPECT_LT(std::abs(wave->samples.front()), 200);
        EXPECT_LT(std::abs(wave->samples.back()), 200);
        // The loudest sample in either direction. Each sample is widened to int before abs(),
        // since 32768, the size of the lowest 16-bit value, does not fit in 16 bits.
        int peak = 0;
        for (qint16 s : wave->samples)
            peak = std::max(peak, std::abs(int(s)));
        // About a quarter of the 16-bit range of 32767.
        EXPECT_GT(peak, 8000);
    }
}

TEST_F(MadeProgramFolder, NoTwoSoundsAreTheSame)
{
    // Whole files are compared, not names. Two sounds that could not be read would both be empty
    // and so fail here as equal.
    QSet<QByteArray> seen;
    for (const char *name : kSoundNames) {
        const QByteArray bytes = readFile(path(QStringLiteral("wavs/") + QLatin1String(name)));
        EXPECT_FALSE(seen.contains(bytes)) << name << " sounds like another one";
        seen.insert(bytes);
    }
}

TEST_F(MadeProgramFolder, EveryPictureLoadsWithQtAtItsWindowsSize)
{
    for (const ExpectedPicture &picture : kPictures) {
        SCOPED_TRACE(picture.path);
        const QString file = QString::fromLatin1(picture.path);
        // One reader serves both checks: format() reports which image handler accepts the data, so
        // a PNG saved under a ".jpg" name is caught although it would load. Cursor and PNG entries
        // are checked for loading and size without a format check.
        QImageReader reader(path(file));
        const QByteArray format = reader.format();
        if (file.endsWith(QLatin1String(".jpg"))) {
            EXPECT_EQ(format, "jpeg");
        } else if (file.endsWith(QLatin1String(".gif"))) {
            EXPECT_EQ(format, "gif");
        }
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        // A width of -1 fails this test and is skipped, as is the height below; the progress bar,
        // for instance, has its width of 110 checked and its height left free.
        if (picture.width > 0) {
            EXPECT_EQ(image.width(), picture.width);
        }
        if (picture.height > 0) {
            EXPECT_EQ(image.height(), picture.height);
        }
    }
}

TEST_F(MadeProgramFolder, SkinsAreDrawnAtTheSizeOfTheirTableRow)
{
    // Goes by the maker's own table instead of the list above, so a picture that no window fixes
    // in size is still held to the size its row declares.
    for (const SkinPicture &skin : skinPictures()) {
        SCOPED_TRACE(skin.path);
        const QImage image(path(QString::fromLatin1(skin.path)));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(skin.width, skin.height));
    }
}

TEST_F(MadeProgramFolder, PicturesThatStandForDifferentThingsLookDifferent)
{
    // Each pair is shown in the same place for two different things: the
    // second must carry its own mark, not be a copy of the first.
    const struct {
        // Both paths are relative to the program folder, and the two pictures must be of one size,
        // as they are compared pixel by pixel.
        const char *plain;
        const char *marked;
    } pairs[] = {
        {"skins/mine/unpressed.jpg", "skins/mine/unpressed_question.jpg"},
        {"skins/mine/pressed.jpg", "skins/mine/pressed_question.jpg"},
        {"skins/mine/unpressed.jpg", "skins/mine/unpressed_flagged.jpg"},
        {"skins/ttt-normal.jpg", "skins/trade-request.jpg"},
    };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.marked);
        const QImage plain(path(QString::fromLatin1(pair.plain)));
        const QImage marked(path(QString::fromLatin1(pair.marked)));
        ASSERT_FALSE(plain.isNull());
        // Equal sizes are required before the loop, which uses the first picture's bounds to read
        // both.
        ASSERT_EQ(plain.size(), marked.size());
        // Pixels that differ clearly, beyond what JPEG noise gives.
        int differing = 0;
        // Each comparison adds 1 or 0 to the count. Grey 200 against 140 differs by exactly 60 and
        // does not count; against 139 it does.
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                differing += std::abs(qGray(plain.pixel(x, y)) - qGray(marked.pixel(x, y))) > 60;
        // Twenty clearly different pixels are enough for a small mark, while a copy saved again as
        // JPEG should stay below that.
        EXPECT_GE(differing, 20);
    }
}

TEST_F(MadeProgramFolder, ProgramIconIsATileWithSeeThroughCorners)
{
    QImageReader reader(path(QStringLiteral("skins/program.png")));
    EXPECT_EQ(reader.format(), "png");
    // Converting to ARGB32 gives every pixel an alpha value to read. A null image stays null
    // through the conversion, so the check after it still catches a failed read.
    const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    // These are the corner pixels of a 64 x 64 picture, the size the table of expected pictures
    // asks for.
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255);
    // Shrunk to the task bar's 16 pixels the cards still stand out from the
    // tile: light and dark both remain.
    const QImage small = icon.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each starts at the opposite end of the range, so the first pixel looked at replaces both.
    int lightest = 0, darkest = 255;
    // The middle 8 x 8 pixels of the small icon stand for pixels 16 to 47 of the large one.
    // Keeping to them leaves the see-through corners out, which would otherwise add a dark value
    // of their own.
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x) {
            lightest = std::max(lightest, qGray(small.pixel(x, y)));
            darkest = std::min(darkest, qGray(small.pixel(x, y)));
        }
    }
    // With no contrast left the two would be nearly equal; more than 100 of 255 grey steps must
    // remain between them.
    EXPECT_GT(lightest - darkest, 100);
}

TEST_F(MadeProgramFolder, AvatarAnimationPlaysInQMovieAndLoopsForEver)
{
    const QString file = path(QStringLiteral("skins/lorrel-laugh.gif"));
    QMovie movie(file);
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    // The GIF reader plays frames in order, as a running movie does.
    ASSERT_TRUE(movie.jumpToNextFrame());
    // QImage shares its pixels and copies on change, so this keeps the first frame while the movie
    // moves on.
    const QImage first = movie.currentImage();
    // The first jump showed frame 0, so two more reach frame 2, the number checked next.
    ASSERT_TRUE(movie.jumpToNextFrame());
    ASSERT_TRUE(movie.jumpToNextFrame());
    EXPECT_EQ(movie.currentFrameNumber(), 2);
    EXPECT_NE(movie.currentImage(), first) << "the frames of the laugh should differ";

    // A second reader on the same file asks for what the movie was not asked: whether the format
    // counts as animated, how often it loops and how long a frame stays.
    QImageReader reader(file);
    EXPECT_TRUE(reader.supportsAnimation());
    EXPECT_EQ(reader.loopCount(), -1);  // Qt's word for "for ever"
    // A frame is read before the delay is asked for, because the delay is that of the frame just
    // read.
    ASSERT_FALSE(reader.read().isNull());
    EXPECT_GT(reader.nextImageDelay(), 0);
}

TEST_F(MadeProgramFolder, PiecesDrawnOverTheBoardHaveATransparentGround)
{
    // Each piece is tested at two points: the bottom left corner must be clear so that the board
    // shows through, and the centre must be solid so that there is something to see.
    for (const char *piece : {"skins/bolt.gif", "skins/sword.gif", "skins/gameicons/tablebasic.gif"}) {
        SCOPED_TRACE(piece);
        QImageReader reader(path(QString::fromLatin1(piece)));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        // A still picture: a second frame would make the piece an animation.
        EXPECT_EQ(reader.imageCount(), 1);
        EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    }
}

TEST_F(MadeProgramFolder, HandCursorLoadsAndPointsWithItsFingerTip)
{
    const QByteArray bytes = readFile(path(QStringLiteral("skins/handofzult.cur")));
    // A cursor file starts with a 6-byte header followed by a 16-byte entry for each picture, so
    // 22 bytes are the least that the reads below need.
    ASSERT_GE(bytes.size(), 22);
    // The header is three 16-bit numbers: a reserved zero, the kind of file and the number of
    // pictures.
    EXPECT_EQ(le16(bytes, 0), 0);
    EXPECT_EQ(le16(bytes, 2), 2);  // a cursor, not an icon
    EXPECT_EQ(le16(bytes, 4), 1);
    // The hot spot's x and y are the third and fourth fields of the entry that starts at byte 6: 6
    // + 4 is 10, and two bytes further is 12. In an icon file the same bytes mean something else,
    // so the kind is checked first.
    const QPoint hotSpot(le16(bytes, 10), le16(bytes, 12));

    QImageReader reader(path(QStringLiteral("skins/handofzult.cur")));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.size(), QSize(32, 32));
    // Must hold before the hot spot is used as a pixel position.
    ASSERT_TRUE(image.rect().contains(hotSpot));
    // The hot spot is on the hand, in its topmost row: the tip of the finger.
    EXPECT_EQ(qAlpha(image.pixel(hotSpot)), 255);
    // Finds the first row from the top with a pixel that is not fully clear. The break leaves the
    // inner loop, and top no longer being negative ends the outer one; an empty picture would
    // leave -1, which no hot spot matches.
    int top = -1;
    for (int y = 0; y < 32 && top < 0; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                top = y;
                break;
            }
    EXPECT_EQ(hotSpot.y(), top);
    EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0);
}

TEST_F(MadeProgramFolder, EverySkinPictureTheProgramNamesIsMade)
{
    // The program's own sources name the pictures its windows load; each one
    // must be in the folder the build lays out, or the window opens without
    // its look (and without whatever the picture was to show).
    QSet<QString> named;
    // Matches a whole string literal and captures the path without its quotes. A percent sign is
    // not allowed in the path, so names put together at run time, such as "skins/%1.gif", are
    // passed over and go unchecked here.
    const QRegularExpression literal(QStringLiteral(R"re("(skins/[^"%]+\.(?:jpg|gif|bmp|png|cur))")re"));
    // Sources are searched in these folders and below them. A new source folder has to be added to
    // the list, or the pictures named in it are not looked for.
    for (const char *folder : {"platform", "core", "app", "lobby", "challenges", "cardmatch", "boards", "economy",
                               "admin", "sidegames", "pastimes"}) {
        QDirIterator it(QStringLiteral(CORVANTH_SOURCE_DIR "/") + QLatin1String(folder), {"*.h", "*.cpp"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = QString::fromUtf8(readFile(it.next()));
            // Paths go into a set, so a picture named in several sources is loaded and reported
            // once.
            for (const QRegularExpressionMatch &m : literal.globalMatch(source))
                named.insert(m.captured(1));
        }
    }
    // Without this check a wrong source path would leave the set empty, and the loop below would
    // pass without testing anything.
    ASSERT_TRUE(named.contains(QStringLiteral("skins/rulesbox.jpg")))
        << "the sources were not found at " CORVANTH_SOURCE_DIR;
    for (const QString &picture : named) {
        SCOPED_TRACE(picture.toStdString());
        // QImage is null both for a file that does not exist and for one it cannot decode, so one
        // check covers the two.
        EXPECT_FALSE(QImage(path(picture)).isNull()) << "not made, or not a picture Qt reads";
    }
}

TEST_F(MadeProgramFolder, FoldersTheProgramExpectsExist)
{
    // isDir() is false for a plain file as well as for nothing at all, so a file in a folder's
    // place fails too.
    for (const char *folder : {"skins", "wavs", "cards/red", "cards/blue", "element", "data", "decks", "bottxt",
                               "config"})
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(folder))).isDir()) << folder;
}

TEST(GifEncoder, PaletteColoursSurviveEveryFrameExactly)
{
    // Pure palette colours need no dithering: they must read back unchanged.
    const QRgb colours[] = {cube(0, 0, 0), cube(5, 5, 5), cube(5, 0, 0), cube(0, 3, 1), cube(2, 4, 5),
                            gifPaletteColor(221), gifPaletteColor(240), cube(1, 1, 4)};
    QList<GifFrame> frames;
    // The second frame has the colours of the first two rows moved on by one, so a reader that
    // returned the same frame twice would be noticed.
    for (int f = 0; f < 2; ++f) {
        QImage image(8, 3, QImage::Format_ARGB32);
        for (int x = 0; x < 8; ++x) {
            // Row 0 runs through the colours in order. Row 1 steps by 3, which shares no factor
            // with 8, so it still shows all eight: 0, 3, 6, 1, 4, 7, 2, 5. Row 2 runs backwards
            // with one clear pixel at x = 4, so transparency is tested between opaque neighbours.
            image.setPixel(x, 0, colours[(x + f) % 8]);
            image.setPixel(x, 1, colours[(x * 3 + f) % 8]);
            image.setPixel(x, 2, x == 4 ? qRgba(0, 0, 0, 0) : colours[7 - x]);
        }
        // Delays are given in hundredths of a second, the GIF unit; Qt reports milliseconds, so 30
        // and 50 come back as 300 and 500.
        frames.append({image, f == 0 ? 30 : 50});
    }
    QByteArray bytes = encodeGif(frames);
    // The buffer works on the array itself and does not copy it, so the array must be writable
    // here and outlive the reader.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    EXPECT_EQ(reader.imageCount(), 2);
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(reader.nextImageDelay(), f == 0 ? 300 : 500);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb want = frames[f].image.pixel(x, y);
                // Of a clear pixel just the alpha is compared: a GIF marks it by a palette index,
                // and the colour behind it carries no meaning.
                if (qAlpha(want) == 0) {
                    EXPECT_EQ(qAlpha(read.pixel(x, y)), 0) << x << "," << y;
                } else {
                    EXPECT_EQ(read.pixel(x, y), want) << x << "," << y;
                }
            }
    }
}

TEST(GifEncoder, DitheredFlatColourKeepsItsAverage)
{
    // Colours between the palette's steps are dithered; the eye sees the mean.
    for (const QRgb colour : {qRgb(30, 40, 70), qRgb(200, 120, 15), qRgb(128, 127, 129)}) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes = encodeGif({{image, 0}});
        QBuffer buffer(&bytes);
        const QImage read = QImageReader(&buffer, "gif").read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(read.isNull());
        // Sums over the whole picture, divided below by its 1024 pixels (32 x 32).
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                r += qRed(read.pixel(x, y));
                g += qGreen(read.pixel(x, y));
                b += qBlue(read.pixel(x, y));
            }
        // The tolerance of 6 is far below the palette's step of 51. Rounding without dithering
        // would miss it: red 30 would go to the nearest step, 51, and be off by 21.
        EXPECT_NEAR(r / 1024, qRed(colour), 6);
        EXPECT_NEAR(g / 1024, qGreen(colour), 6);
        EXPECT_NEAR(b / 1024, qBlue(colour), 6);
    }
}

TEST(GifEncoder, RefusesNoFramesAndFramesOfDifferentSizes)
{
    // An empty list has no frame to take a picture size from, and it must be refused instead of
    // giving a file without pictures.
    EXPECT_THROW(encodeGif({}), std::runtime_error);
    // The sizes differ by one column and everything else is alike, so the size is the reason for
    // the second refusal.
    QImage a(4, 4, QImage::Format_ARGB32), b(5, 4, QImage::Format_ARGB32);
    a.fill(Qt::red);
    b.fill(Qt::red);
    EXPECT_THROW(encodeGif({{a, 10}, {b, 10}}), std::runtime_error);
}

TEST(CursorEncoder, ColoursTransparencyAndHotSpotReadBack)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Fills columns 2 to 11 and rows 4 to 19. Red follows the column and green the row, so no two
    // opaque pixels share a colour, and rows stored upside down or colour channels swapped would
    // show in the comparison.
    for (int y = 4; y < 20; ++y)
        for (int x = 2; x < 12; ++x)
            image.setPixel(x, y, qRgba(x * 20, y * 10, 200, 255));
    // The two coordinates differ, so an exchange of x and y would be noticed.
    QByteArray bytes = encodeCursor(image, QPoint(5, 9));
    EXPECT_EQ(le16(bytes, 10), 5);
    EXPECT_EQ(le16(bytes, 12), 9);
    // The directory's size and offset describe the rest of the file exactly.
    EXPECT_EQ(qsizetype(le32(bytes, 14) + le32(bytes, 18)), bytes.size());

    QBuffer buffer(&bytes);
    // A buffer has no file name to judge by, so the format is given by name.
    QImageReader reader(&buffer, "cur");
    const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(read.size(), image.size());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                EXPECT_EQ(qAlpha(read.pixel(x, y)), 0) << x << "," << y;
            } else {
                EXPECT_EQ(read.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            }
        }
}

TEST(CursorEncoder, RefusesAHotSpotOutsideThePicture)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Columns run from 0 to 31, so 32 is the first one outside; the next line tries one row above
    // the top.
    EXPECT_THROW(encodeCursor(image, QPoint(32, 0)), std::runtime_error);
    EXPECT_THROW(encodeCursor(image, QPoint(0, -1)), std::runtime_error);
}

TEST(ProgramFolder, LayingOutAgainGivesTheSameBytesAndLeavesFilesUntouched)
{
    // Two folders with different paths are filled by the same call, so a path or a time written
    // into any file would make the trees differ.
    QTemporaryDir one, two;
    layOutProgramFolder(one.path(), QString());
    layOutProgramFolder(two.path(), QString());
    QMap<QString, QByteArray> first = readTree(one.path());
    QMap<QString, QByteArray> second = readTree(two.path());
    // The sample playlist names the samples relative to the program folder,
    // not by the folder it was laid out in.
    EXPECT_FALSE(first.value(QStringLiteral("music/samples.mpl")).contains(one.path().toUtf8()));
    // The maps compare both the set of paths and the contents, so an extra file fails as well as a
    // changed one.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.contains(QStringLiteral("skins/server.jpg")));

    // A rebuild rewrites nothing that has not changed, so nothing looks new.
    const QString server = QDir(one.path()).filePath(QStringLiteral("skins/server.jpg"));
    // A date far in the past cannot come from a file written during the test, so finding it again
    // later proves that the file was not rewritten.
    const QDateTime old = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        // setFileTime() needs an open file. ReadWrite keeps the contents, where WriteOnly alone
        // would empty the file. The enclosing block closes it before the folder is laid out again.
        QFile f(server);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    layOutProgramFolder(one.path(), QString());
    EXPECT_EQ(QFileInfo(server).lastModified().toUTC(), old);
    // Checks that the second run into the same folder neither added, removed nor changed a file;
    // the date above speaks for one file alone.
    EXPECT_EQ(readTree(one.path()), first);
}

TEST(ProgramFolder, DefaultSettingsAreWrittenOnceAndOnlyTheVersionFollowsTheBuild)
{
    QTemporaryDir dir;
    layOutProgramFolder(dir.path(), QString());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("settings.ini"));
    const QByteArray text = readFile(file);
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Every CR LF holds one LF, so equal counts mean that no LF stands without its CR.
    EXPECT_EQ(text.count('\n'), text.count("\r\n")) << "every line ends with CR LF";
    // Splitting at LF leaves the CR at the end of each line and an empty piece after the last one,
    // which is why the last piece is dropped.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // after the last line's LF
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "[Settings]\r");
    QMap<QByteArray, QByteArray> values;
    for (QByteArray line : lines.mid(1)) {
        ASSERT_TRUE(line.endsWith('\r'));
        line.chop(1);
        // Split at the first equals sign, so a value may contain further ones. The position must
        // be above 0, as a line without a key is no setting.
        const qsizetype eq = line.indexOf('=');
        ASSERT_GT(eq, 0) << line.toStdString();
        values.insert(line.left(eq), line.mid(eq + 1));
    }
    const QMap<QByteArray, QByteArray> expected = {
        {"ServiceWebServer", "http://127.0.0.1:6061"},
        {"SendShift", "5"},
        {"ReceiveShift", "7"},
        {"Version", platform::BuiltVersion().toLatin1()},
        {"PartnerSite", "http://127.0.0.1:6061/partner.html"},
        {"HomePage", "http://127.0.0.1:6061/"},
        {"DeckSite", "127.0.0.1"},
        {"SupportEmail", "support@corvanth.invalid"},
        {"SpecialCard", "Lorrel"},
        {"ImageHost", "http://127.0.0.1:6061"},
    };
    // Comparing whole maps also catches a key that was added to the defaults without being listed
    // here.
    EXPECT_EQ(values, expected);

    // A user's settings survive the next build; the version is the build's,
    // whether the file held an older one or none.
    const auto setting = [&](const char *key) {
        // The fallback "(none)" sets a key that is absent apart from one that is there with an
        // empty value.
        return platform::GetPrivateProfileString("Settings", QString::fromLatin1(key), "(none)", file);
    };
    // The first text has no Version and no SendShift, the second has an older Version and its own
    // SendShift; between them they cover adding the version and replacing it.
    for (const QByteArray &edited : {QByteArray("[Settings]\r\nServiceWebServer=http://127.0.0.1:7000\r\n"),
                                     QByteArray("[Settings]\r\nServiceWebServer=http://127.0.0.1:7000\r\n"
                                                "Version=0.9.0\r\nSendShift=3\r\n")}) {
        writeFile(file, edited);
        layOutProgramFolder(dir.path(), QString());
        EXPECT_EQ(setting("ServiceWebServer"), "http://127.0.0.1:7000");
        EXPECT_EQ(setting("Version"), platform::BuiltVersion());
        // A default the user's file lacks is not filled in: without a SendShift line the key stays
        // absent and does not become 5.
        EXPECT_EQ(setting("SendShift"), edited.contains("SendShift") ? "3" : "(none)");
        // Taken after the version has been brought up to date, so the next run has nothing to
        // change and must leave the bytes alone.
        const QByteArray once = readFile(file);
        layOutProgramFolder(dir.path(), QString());
        EXPECT_EQ(readFile(file), once) << "a file already at the version is left as it is";
    }
}

TEST(ProgramFolder, HandWrittenFilesAreCopiedOverWhatIsThere)
{
    QTemporaryDir source, program;
    writeFile(source.filePath(QStringLiteral("data/english.clt")), "[Main]\r\nhello=Hello\r\n");
    // Lies two folders down, so the copy has to go into subfolders and create them.
    writeFile(source.filePath(QStringLiteral("decks/Practice/cards.ini")), "[Card]\r\n");
    // The maker also generates a picture at this path, so the file shows which of the two ends up
    // in the folder. Its text is no picture and is compared as bytes.
    writeFile(source.filePath(QStringLiteral("skins/server.jpg")), "hand-drawn");
    writeFile(source.filePath(QStringLiteral(".gitkeep")), "");
    // A stale copy from an earlier build is replaced.
    writeFile(program.filePath(QStringLiteral("data/english.clt")), "old text that is longer than the new one");

    layOutProgramFolder(program.path(), source.path());

    // The text that was there before is longer, so writing the new one over it without cutting the
    // file would leave the old end behind and fail here.
    EXPECT_EQ(readFile(program.filePath(QStringLiteral("data/english.clt"))), "[Main]\r\nhello=Hello\r\n");
    EXPECT_EQ(readFile(program.filePath(QStringLiteral("decks/Practice/cards.ini"))), "[Card]\r\n");
    EXPECT_EQ(readFile(program.filePath(QStringLiteral("skins/server.jpg"))), "hand-drawn")
        << "a hand-made file wins over a generated one";
    // The placeholder that keeps a folder in the repository is not part of the program and is left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(program.filePath(QStringLiteral(".gitkeep"))));
    // Copying adds to the generated files and does not take their place: a sound that the source
    // folder lacks is still made.
    EXPECT_TRUE(QFileInfo::exists(program.filePath(QStringLiteral("wavs/error.WAV"))));
}

TEST(ProgramFolder, AMissingSourceFolderCopiesNothingAndAnUnwritableFolderFails)
{
    QTemporaryDir dir;
    // Neither folder exists yet. The absent source counts as having nothing to copy, while the
    // absent program folder is created, as the settings file below shows.
    EXPECT_NO_THROW(layOutProgramFolder(dir.filePath(QStringLiteral("program")),
                                        dir.filePath(QStringLiteral("no-such-folder"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("program/settings.ini"))));

    // A file where the program folder should be: the maker must say so, not succeed.
    writeFile(dir.filePath(QStringLiteral("blocked")), "a file");
    // No folder can be created below a plain file, so this path fails on any platform and for any
    // user, where taking away write permission might not.
    EXPECT_THROW(layOutProgramFolder(dir.filePath(QStringLiteral("blocked/program")), QString()),
                 std::runtime_error);
}

namespace {

// Every file below dir, relative, with "/".
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted before tests compare it with one
    // written out by hand.
    files.sort();
    return files;
}

// Holds bare pointers and owns nothing, so the strings must live as long as the card. Literals do;
// a QByteArray passed by constData() must be kept unchanged meanwhile.
struct FixtureCard {
    const char *name;
    const char *values;  // the card's section body, CR LF lines
};

// A deck database as the decks ship it: CR LF lines, one section per card.
QByteArray deckDatabase(const QList<QByteArray> &ids, const QList<FixtureCard> &cards)
{
    // Total and the numbers follow from ids, counted from 1: two names give Total=2, then 1= and
    // 2=. The sections come from cards alone, so a test can list a name without a section or the
    // other way round.
    QByteArray db = "; fixture deck\r\n[Main]\r\nTotal=" + QByteArray::number(ids.size()) + "\r\n\r\n[ID]\r\n";
    for (int k = 0; k < ids.size(); ++k)
        db += QByteArray::number(k + 1) + "=" + ids[k] + "\r\n";
    for (const FixtureCard &card : cards)
        db += "\r\n[" + QByteArray(card.name) + "]\r\n" + card.values;
    return db;
}

// Mean colour of a rectangle of a picture.
QColor meanColour(const QImage &image, const QRect &r)
{
    // QRect's bottom() and right() are the last row and column inside it, hence the loops run up
    // to and including them. The rectangle must not be empty and must lie inside the picture; the
    // means are cut down to whole numbers.
    double red = 0, green = 0, blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            red += qRed(px);
            green += qGreen(px);
            blue += qBlue(px);
        }
    const double n = double(r.width()) * r.height();
    return QColor(int(red / n), int(green / n), int(blue / n));
}

// The smallest rectangle holding every pixel in which two pictures differ.
QRect differingArea(const QImage &a, const QImage &b)
{
    // Starts null, and uniting a null rectangle with another gives the other. Differences at (3,
    // 5) and (7, 6) give columns 3 to 7 and rows 5 to 6; equal pictures give an empty result. The
    // second picture must be at least as large as the first.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

}  // namespace

TEST(DeckPictures, EveryCardOfADeckGetsABlueAndARedFaceAtCellSize)
{
    QTemporaryDir source, one, two;
    // The fixture mixes a full card, one with an empty Element, one with no Element line and a
    // side of 10, and one whose name has its own ending. The entry "xxxxxx" has no section and
    // gets neither a picture nor a place among the refused names.
    writeFile(source.filePath(QStringLiteral("decks/Fixture/Fixture.db")),
              deckDatabase({"Cinder Newt", "xxxxxx", "Brine Wisp", "Crown of Nine Tides", "Relic.jpg"},
                           {{"Cinder Newt", "Level=1\r\nUp=4\r\nDown=2\r\nLeft=1\r\nRight=5\r\nElement=Fire\r\n"},
                            {"Brine Wisp", "Level=2\r\nUp=2\r\nDown=5\r\nLeft=4\r\nRight=1\r\nElement=\r\n"},
                            {"Crown of Nine Tides", "Level=10\r\nUp=10\r\nDown=10\r\nLeft=10\r\nRight=9\r\n"},
                            {"Relic.jpg", "Level=3\r\nUp=1\r\nDown=1\r\nLeft=1\r\nRight=1\r\n"}}));
    // The built-in deck keeps its pictures in cards/: its database draws nothing.
    writeFile(source.filePath(QStringLiteral("decks/Standard/Standard.db")),
              deckDatabase({"Old Card"}, {{"Old Card", "Level=1\r\n"}}));
    // A folder without its database is no deck.
    writeFile(source.filePath(QStringLiteral("decks/Loose/other.db")), deckDatabase({"Stray"}, {}));

    const QList<DeckPictures> decks = writeDeckPictures(source.path(), one.path());
    // Three folders lie under decks, so a count of one shows that both the built-in deck and the
    // folder without a database of its own name were left out.
    ASSERT_EQ(decks.size(), 1);
    EXPECT_EQ(decks[0].deck, "Fixture");
    EXPECT_TRUE(decks[0].refused.isEmpty());
    // Blanks kept; a name that ends in ".jpg" already gets no second ending,
    // as the program looks it up.
    const QStringList expected = {
        "decks/Fixture/blue/Brine Wisp.jpg",         "decks/Fixture/blue/Cinder Newt.jpg",
        "decks/Fixture/blue/Crown of Nine Tides.jpg", "decks/Fixture/blue/Relic.jpg",
        "decks/Fixture/red/Brine Wisp.jpg",          "decks/Fixture/red/Cinder Newt.jpg",
        "decks/Fixture/red/Crown of Nine Tides.jpg",  "decks/Fixture/red/Relic.jpg",
    };
    // Compares the full listing, so a picture too many fails just like one that was not made.
    EXPECT_EQ(filesBelow(one.path()), expected);

    for (const QString &file : expected) {
        SCOPED_TRACE(file.toStdString());
        QImageReader reader(QDir(one.path()).filePath(file));
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(62, 63));
        // The frame shows whose card it is.
        const QColor frame = meanColour(image, QRect(0, 20, 2, 20));
        // The colour is averaged over a strip 2 pixels wide and 20 high at the left edge. The lead
        // of 60 leaves room for what JPEG does to the colours.
        if (file.contains(QLatin1String("/blue/"))) {
            EXPECT_GT(frame.blue(), frame.red() + 60);
        } else {
            EXPECT_GT(frame.red(), frame.blue() + 60);
        }
    }
    // A card and its colours differ; the same card is the same bytes on every run.
    QSet<QByteArray> distinct;
    for (const QString &file : expected)
        distinct.insert(readFile(QDir(one.path()).filePath(file)));
    // Eight files must give eight different contents, so neither two cards nor the two colours of
    // one card may look alike.
    EXPECT_EQ(distinct.size(), expected.size());
    writeDeckPictures(source.path(), two.path());
    EXPECT_EQ(readTree(one.path()), readTree(two.path()));
}

TEST(DeckPictures, UnsafeCardNamesAreRefusedAndNothingLandsOutsideTheDeckFolder)
{
    QTemporaryDir root;
    // Source and program both lie below one root, so comparing the root's files before and after
    // shows anything written beside the deck folder as well as in it.
    const QString source = root.filePath(QStringLiteral("source"));
    const QString program = root.filePath(QStringLiteral("build/program"));
    const QList<QByteArray> unsafe = {"../../escaped", "..", ".", "Sub/Card", "Back\\Slash", "Wild*", "C:Drive", ""};
    QList<QByteArray> ids = unsafe;
    // The one good name stands among the bad ones, so the test also shows that a refusal does not
    // stop the cards after it.
    ids.insert(3, "Plain Card");
    QList<FixtureCard> cards = {{"Plain Card", "Level=1\r\nUp=1\r\nDown=1\r\nLeft=1\r\nRight=1\r\n"}};
    // The refused names get full sections too, so it is the name and not a lack of values that
    // keeps them from being drawn.
    for (const QByteArray &name : unsafe)
        cards.append(FixtureCard{name.constData(), "Level=1\r\nUp=9\r\nDown=9\r\nLeft=9\r\nRight=9\r\n"});
    writeFile(source + "/decks/Risky/Risky.db", deckDatabase(ids, cards));
    const QStringList before = filesBelow(root.path());

    const QList<DeckPictures> decks = writeDeckPictures(source, program);

    ASSERT_EQ(decks.size(), 1);
    QStringList refused;
    for (const QByteArray &name : unsafe)
        refused << QString::fromLatin1(name);
    // The refused names come back as they were written and in the deck's order, the empty one
    // included.
    EXPECT_EQ(decks[0].refused, refused);
    EXPECT_EQ(decks[0].written,
              QStringList({"decks/Risky/blue/Plain Card.jpg", "decks/Risky/red/Plain Card.jpg"}));
    QStringList after = filesBelow(root.path());
    // Taking out what was there before leaves the files the call created.
    for (const QString &file : before)
        after.removeOne(file);
    EXPECT_EQ(after, QStringList({"build/program/decks/Risky/blue/Plain Card.jpg",
                                  "build/program/decks/Risky/red/Plain Card.jpg"}));
}

TEST(DeckPictures, DeckDatabaseEdgeCases)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("deck.db"));

    // No file, or no Total: no cards.
    EXPECT_TRUE(readDeckDatabase(db).cards.isEmpty());
    // A name and its section are there, but without a Total the deck counts as empty.
    writeFile(db, "[ID]\r\n1=Lost Card\r\n[Lost Card]\r\nLevel=1\r\n");
    EXPECT_TRUE(readDeckDatabase(db).cards.isEmpty());

    // Names and keys in any letter case, values by their leading number, a
    // number without a name or beyond the listed ones skipped as refused.
    writeFile(db, "[main]\r\ntotal= 3 cards\r\n[id]\r\n1 = Moss Wight \r\n3=\"Quoted Name\"\r\n"
                  "[MOSS WIGHT]\r\nlevel=4th\r\nUP=7\r\ndown=10\r\nLeft=\r\nright=x\r\nelement= Earth \r\n");
    const DeckDatabaseCards deck = readDeckDatabase(db);
    // Total reads as 3 from "3 cards". Numbers 1 and 3 have names and become cards, while number 2
    // has no line and is refused.
    ASSERT_EQ(deck.cards.size(), 2);
    const CardFace &moss = deck.cards[0];
    EXPECT_EQ(moss.name, "Moss Wight");
    EXPECT_EQ(moss.level, 4);
    // An empty value and the text "x" have no leading number and read as 0, while "4th" above
    // gives 4.
    EXPECT_EQ(QList<int>({moss.up, moss.down, moss.left, moss.right}), QList<int>({7, 10, 0, 0}));
    EXPECT_EQ(moss.element, "Earth");
    // The quotes around the name are dropped. The card has no section and is kept all the same,
    // with a level of 0.
    EXPECT_EQ(deck.cards[1].name, "Quoted Name");
    EXPECT_EQ(deck.cards[1].level, 0);
    // Number 2 stands in the list as an empty name, which is all that is known of it.
    EXPECT_EQ(deck.refused, QStringList({""}));

    // A Total no deck holds is a broken file, not a reason to walk a billion numbers.
    writeFile(db, "[Main]\r\nTotal=1000000000\r\n");
    EXPECT_THROW(readDeckDatabase(db), std::runtime_error);
}

TEST(CardFace, SideValuesShowTenAsA)
{
    const struct {
        // Values from 0 to 10 have a sign of their own, with A keeping ten to one character; one
        // step beyond either end gives a dash.
        int value;
        const char *text;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "A"}, {0, "0"}, {11, "-"}, {-1, "-"}};
    for (const auto &c : cases)
        EXPECT_EQ(sideValueText(c.value), c.text) << c.value;
}

TEST(CardFace, EachValueIsDrawnInItsOwnPlace)
{
    // The order is name, level, up, down, left, right, element. The five numbers all differ, so
    // two sides drawn in each other's place would not go unnoticed.
    const CardFace base{"Slatebacked Toad", 2, 3, 4, 5, 6, "Earth"};
    const QImage plain = drawCardFace(base, CardColour::Blue);
    ASSERT_EQ(plain.size(), QSize(kCardWidth, kCardHeight));
    EXPECT_EQ(drawCardFace(base, CardColour::Blue), plain) << "the same card draws the same pixels";

    const QRect centre(16, 16, 31, 32);  // the emblem
    // Each case changes one field of the base card and names the area in which the drawing may
    // change.
    const struct {
        const char *what;
        CardFace card;
        QRect place;
    } cases[] = {
        {"up", {base.name, 2, 10, 4, 5, 6, "Earth"}, QRect(24, 3, 14, 12)},
        {"down", {base.name, 2, 3, 10, 5, 6, "Earth"}, QRect(24, 48, 14, 14)},
        {"left", {base.name, 2, 3, 4, 10, 6, "Earth"}, QRect(3, 24, 10, 14)},
        {"right", {base.name, 2, 3, 4, 5, 10, "Earth"}, QRect(49, 24, 11, 14)},
        {"level", {base.name, 7, 3, 4, 5, 6, "Earth"}, QRect(3, 3, 21, 10)},
        {"element", {base.name, 2, 3, 4, 5, 6, "Water"}, QRect(46, 3, 14, 14)},
        {"no element", {base.name, 2, 3, 4, 5, 6, ""}, QRect(46, 3, 14, 14)},
        {"name", {"Galewing Heron", 2, 3, 4, 5, 6, "Earth"}, centre},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The change must show, and must stay inside its area. A value drawn at the wrong side
        // would fall outside, and so would a change of name that touched more than the emblem.
        const QRect changed = differingArea(plain, drawCardFace(c.card, CardColour::Blue));
        ASSERT_FALSE(changed.isEmpty()) << "the change does not show";
        EXPECT_TRUE(c.place.contains(changed)) << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                                               << changed.height();
    }
    // The two colours differ in frame and tint, not in the emblem.
    const QImage red = drawCardFace(base, CardColour::Red);
    // Three sample points: the frame at the left edge, the tinted ground below the left value, and
    // the emblem in the middle, which must be the same in both colours.
    EXPECT_NE(red.pixel(0, 30), plain.pixel(0, 30));
    EXPECT_NE(red.pixel(10, 45), plain.pixel(10, 45));
    EXPECT_EQ(red.pixel(31, 27), plain.pixel(31, 27));
}

// The build's program folder: every card of the shipped practice deck has its pictures.
TEST(DeckPictures, ShippedPracticeDeckHasEveryPicture)
{
    const QString folder = testutil::builtProgramFolder();
    // The folder comes from the build and not from this test, so without it there is nothing to
    // check and the test is skipped, not failed.
    if (folder.isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    const QString deck = folder + QStringLiteral("/decks/Practice/");
    const DeckDatabaseCards cards = readDeckDatabase(deck + QStringLiteral("Practice.db"));
    // The count is fixed here on purpose of comparison: adding a card to the practice deck or
    // taking one out means changing this number.
    ASSERT_EQ(cards.cards.size(), 31);
    EXPECT_TRUE(cards.refused.isEmpty()) << cards.refused.join(", ").toStdString();
    for (const CardFace &card : cards.cards) {
        for (const char *colour : {"blue/", "red/"}) {
            // The ending is always added here, so this holds for a deck in which no card's name
            // ends in ".jpg" already; the maker gives such a name no second ending.
            const QString file = deck + QLatin1String(colour) + card.name + QStringLiteral(".jpg");
            // A picture that is absent or unreadable gives a null image, whose size is 0 x 0, so
            // the size check covers those cases too.
            EXPECT_EQ(QImage(file).size(), QSize(62, 63)) << file.toStdString();
        }
    }
}
