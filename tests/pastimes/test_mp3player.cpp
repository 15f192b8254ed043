// The music player window with a fake media player: playlists saved and
// loaded through the options file, the order of Next and Previous with
// shuffle and repeat, moving on at a song's end, files that cannot be loaded,
// removing entries, dropped folders and the lines a playlist file may hold.
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/ini.h"
#include "lobby/frmchildchat.h"
#include "pastimes/frmmp3.h"
#include "pastimes/mp3menu.h"
#include "pastimes/mp3playlist.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "tests/pastimes/fakemediaplayer.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QIdentityProxyModel>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using platform::DialogAnswer;
using platform::DialogKind;
using platform::MediaPlayer;

// The same entries with every text taken away (colours, fonts and the
// selection stay).
class BlankTexts : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString()) : QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString())
                                       : QIdentityProxyModel::headerData(section, orientation, role);
    }
};

class Mp3Player : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        gstrNick = QStringLiteral("Listener");
        Forms::unload<frmMp3>();
    }
    void TearDown() override
    {
        Forms::unload<frmMp3>();
        ResetGlobals();
    }

    frmMp3 &open() { return Forms::get<frmMp3>(); }
    testutil::FakeMediaPlayer &media() { return players.last(); }
    // One status tick, as the window's timer gives it every 500 ms.
    void tick() { clock->advance(500); }

    QString write(const QString &rel, const QByteArray &bytes)
    {
        folder.write(rel, bytes);
        return folder.path() + QLatin1Char('/') + rel;
    }
    // n songs the window is handed by path; none exists.
    static void addSongs(frmMp3 &w, int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(w.AddTrack(QStringLiteral("/music/Song %1.wav").arg(i)));
    }

    testutil::TempProgramFolder folder;
    platform::FakeClockGuard clock;
    testutil::FakeMediaPlayers players;
    platform::DialogRecorder boxes;
};

TEST_F(Mp3Player, ASavedPlaylistIsNamedInTheOptionsFileAndLoadedAtTheNextOpening)
{
    frmMp3 &w = open();
    tick();
    EXPECT_EQ(w.Label2->text(), "No file selected        0:00/0:00");
    w.AddTrack("/music/One.mp3");
    w.AddTrack("/music/Two.wav");
    w.AddTrack("/music/Three.mid");
    EXPECT_FALSE(w.AddTrack("/music/notes.txt"));

    const QString list = folder.path() + "/lists/mine";  // the dialog's default extension is added
    QDir().mkpath(folder.path() + "/lists");
    boxes.queue(DialogAnswer{platform::vbOK, list, true, {}});
    w.cmdSave_Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(boxes.records()[0].defaultText, "Playlist (*.mpl *.MPL)");
    QFile saved(list + ".mpl");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "/music/One.mp3\r\n/music/Two.wav\r\n/music/Three.mid\r\n");
    EXPECT_EQ(ReadIni("MP3", "List", GetIniFile()), list + ".mpl");

    Forms::unload<frmMp3>();
    frmMp3 &again = open();
    EXPECT_EQ(again.lstFilenames(), QStringList({"/music/One.mp3", "/music/Two.wav", "/music/Three.mid"}));
    // The first entry is loaded and highlighted; nothing plays.
    EXPECT_EQ(media().fileName(), "/music/One.mp3");
    EXPECT_EQ(again.playlist().highlighted(), 0);
    EXPECT_EQ(again.selectedEntry(), 1);
    EXPECT_EQ(again.Label1->text(), "Current Song: One by ");
    EXPECT_EQ(again.windowTitle(), " - [One-]  ");
    tick();
    EXPECT_EQ(again.Label2->text(), "Stopped                 0:00/0:00");
    EXPECT_EQ(media().playState(), MediaPlayer::Stopped);
}

TEST_F(Mp3Player, SavingOverAPlaylistAsksFirstAndAFailedSaveNamesNothing)
{
    frmMp3 &w = open();
    addSongs(w, 2);
    const QString list = write("old.mpl", "/keep/me.mp3\r\n");
    WriteIni("MP3", "List", "/earlier.mpl", GetIniFile());

    boxes.queue(DialogAnswer{platform::vbOK, list, true, {}});
    boxes.queue(DialogAnswer{platform::vbNo, {}, true, {}});
    w.cmdSave_Click();
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[1].kind, DialogKind::MessageBox);
    EXPECT_TRUE(boxes.records()[1].text.contains(list));
    EXPECT_EQ(folder.read("old.mpl"), "/keep/me.mp3\r\n");
    EXPECT_EQ(ReadIni("MP3", "List", GetIniFile()), "/earlier.mpl");

    boxes.clear();
    boxes.queue(DialogAnswer{platform::vbOK, list, true, {}});
    boxes.queue(DialogAnswer{platform::vbYes, {}, true, {}});
    w.cmdSave_Click();
    EXPECT_EQ(folder.read("old.mpl"), "/music/Song 1.wav\r\n/music/Song 2.wav\r\n");
    EXPECT_EQ(ReadIni("MP3", "List", GetIniFile()), list);

    // A folder that does not exist cannot take the file: the user is told,
    // and the options file keeps the playlist saved before.
    boxes.clear();
    boxes.queue(DialogAnswer{platform::vbOK, folder.path() + "/no/such/folder/x.mpl", true, {}});
    w.cmdSave_Click();
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_TRUE(boxes.records()[1].text.contains("could not be saved"));
    EXPECT_EQ(ReadIni("MP3", "List", GetIniFile()), list);

    // A cancelled dialog does nothing.
    boxes.clear();
    w.cmdSave_Click();
    EXPECT_EQ(boxes.records().size(), 1u);
}

TEST_F(Mp3Player, APlaylistFileIsOnlyReadForTheSongsItNames)
{
    // Another playlist, a folder full of songs, a command and an overlong
    // line: none of them is followed, run or opened.
    const QString other = write("other.mpl", "/other/Never.mp3\r\n");
    write("deep/Deep.mp3", "x");
    const QString list = write("list.mpl", "/a/First.mp3\r\n\r\n" + other.toUtf8() + "\r\n" + folder.path().toUtf8() +
                                               "/deep\r\n/bin/sh -c 'touch pwned'\n" + QByteArray(70000, 'z') +
                                               ".mp3\r\n/b/Second Song.WAV\n/c/Last\xe9.mid");
    WriteIni("MP3", "List", list, GetIniFile());
    frmMp3 &w = open();
    EXPECT_EQ(w.lstFilenames(),
              QStringList({"/a/First.mp3", "/b/Second Song.WAV", QString::fromUtf8("/c/Last\u00e9.mid")}));
    EXPECT_FALSE(QFile::exists("pwned"));

    // A playlist named but gone opens an empty list.
    Forms::unload<frmMp3>();
    QFile::remove(list);
    EXPECT_EQ(open().playlist().count(), 0);
}

// Bytes this process has read from files so far.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

TEST_F(Mp3Player, APlaylistWithoutLineEndsIsReadOnlyAsFarAsTheCap)
{
    if (BytesRead() < 0)
        GTEST_SKIP() << "no count of the bytes read here";
    // 256 MB without a line end and a song after it, as a sparse file: it
    // takes no room on the disk.
    const QString list = write("huge.mpl", QByteArray());
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(qint64(256) * 1024 * 1024));
        ASSERT_TRUE(file.seek(file.size()));
        file.write("\r\n/a/Late.mp3\r\n");
    }
    frmMp3 &w = open();
    const qint64 before = BytesRead();
    w.LoadPlaylist(list);
    const qint64 read = BytesRead() - before;
    EXPECT_LT(read, qint64(96) * 1024 * 1024) << read << " bytes read";
    EXPECT_EQ(w.playlist().count(), 0) << "nothing past the cap is listed";
}

TEST_F(Mp3Player, RelativePathsNameSongsOfTheProgramFolder)
{
    // The program was started from another folder: the songs are still the
    // program folder's, and the playlist keeps them as named.
    const QString list = write("music/list.mpl", "music/Tune.wav\r\nmusic\\Other.wav\r\n/abs/Far.wav\r\n");
    frmMp3 &w = open();
    w.LoadPlaylist(list);
    EXPECT_EQ(media().file, folder.path() + "/music/Tune.wav");
    w.PlayTrack(2);
    EXPECT_EQ(media().file, folder.path() + "/music/Other.wav");
    w.PlayTrack(3);
    EXPECT_EQ(media().file, "/abs/Far.wav");
    EXPECT_EQ(w.lstFilenames(), QStringList({"music/Tune.wav", "music\\Other.wav", "/abs/Far.wav"}));
}

TEST_F(Mp3Player, TheCurrentSongIsYellowAlsoOnTheSelectionBar)
{
    frmMp3 &w = open();
    addSongs(w, 2);
    w.show();
    w.PlayTrack(1);
    // Yellow ink (bright red and green, little blue) in one row of the list.
    const auto yellowIn = [&](int row) {
        const QImage image = w.lstPlayList1->viewport()->grab().toImage();
        const QRect r = w.lstPlayList1->visualRect(w.playlist().index(row, Mp3Playlist::SongTitle));
        int yellow = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                yellow += c.red() > 180 && c.green() > 180 && c.blue() < 100;
            }
        return yellow;
    };
    ASSERT_TRUE(w.lstPlayList1->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_GT(yellowIn(0), 5) << "the playing song, selected";
    EXPECT_EQ(yellowIn(1), 0);
    // Another entry selected: it is white on the bar, the playing one stays yellow.
    w.lstPlayList1->selectionModel()->select(w.playlist().index(1, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_GT(yellowIn(0), 5);
    EXPECT_EQ(yellowIn(1), 0);
}

TEST_F(Mp3Player, ALongPlaylistLoadsWithoutReadingEveryTag)
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += write(QStringLiteral("songs/Band - %1 - Song.mp3").arg(i), QByteArray(10, 'x')).toUtf8() + "\r\n";
    WriteIni("MP3", "List", write("long.mpl", text), GetIniFile());
    frmMp3 &w = open();
    EXPECT_EQ(w.playlist().count(), 2000);
    EXPECT_LE(w.playlist().tagsRead(), 1) << "only the selected entry's tag";
    EXPECT_EQ(w.playlist().title(1999), "Song");
    EXPECT_EQ(w.playlist().artist(1999), "Band");
}

TEST_F(Mp3Player, NextAndPreviousFollowRepeatAndTheEndOfTheList)
{
    frmMp3 &w = open();
    addSongs(w, 3);
    struct Step {
        const char *what;
        std::function<void()> act;
        int current;
        bool playing;
    };
    const std::vector<Step> steps = {
        {"play 2", [&] { w.PlayTrack(2); }, 2, true},
        {"next", [&] { w.imgNext_Click(); }, 3, true},
        {"next at the end, no repeat: entry 1 loaded, at rest", [&] { w.imgNext_Click(); }, 1, false},
        {"previous on 1 plays the last", [&] { w.imgprev_Click(); }, 3, true},
        {"previous", [&] { w.imgprev_Click(); }, 2, true},
        {"repeat: next, next wraps and plays", [&] {
             w.cbRepeat->setChecked(true);
             w.imgNext_Click();
             w.imgNext_Click();
         },
         1, true},
        {"play below 1 plays the first", [&] { w.PlayTrack(0); }, 1, true},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(w.iCurrentTrack, s.current) << s.what;
        EXPECT_EQ(media().fileName(), QStringLiteral("/music/Song %1.wav").arg(s.current)) << s.what;
        EXPECT_EQ(media().playState() == MediaPlayer::Playing, s.playing) << s.what;
        EXPECT_EQ(w.bUserStopped, !s.playing) << s.what;
        EXPECT_EQ(w.playlist().highlighted(), s.current - 1) << s.what;
    }
}

TEST_F(Mp3Player, ShuffleNeverRepeatsTheCurrentEntryWhileThereIsAnother)
{
    platform::Clock::instance().seed(20261215);
    for (int count : {1, 2, 5}) {
        Forms::unload<frmMp3>();
        frmMp3 &w = open();
        addSongs(w, count);
        w.cbShuffle->setChecked(true);
        w.cbRepeat->setChecked(false);  // plays no part in shuffle
        w.PlayTrack(1);
        QSet<int> seen;
        for (int i = 0; i < 60; ++i) {
            const int before = w.iCurrentTrack;
            w.imgNext_Click();
            ASSERT_GE(w.iCurrentTrack, 1);
            ASSERT_LE(w.iCurrentTrack, count);
            if (count >= 2) {
                ASSERT_NE(w.iCurrentTrack, before) << count << " entries";
            }
            EXPECT_EQ(media().playState(), MediaPlayer::Playing);
            seen.insert(w.iCurrentTrack);
        }
        EXPECT_EQ(seen.size(), count) << "every entry comes up";
    }
    EXPECT_EQ(frmMp3::RandomTrackIndex(0), 0);
}

TEST_F(Mp3Player, ASongMovesOnAtItsRealEndOnly)
{
    frmMp3 &w = open();
    addSongs(w, 2);
    w.PlayTrack(1);

    // Its length still being found out: the song is busy, not over.
    tick();
    EXPECT_EQ(w.iCurrentTrack, 1);
    EXPECT_EQ(w.Label2->text(), "Playing                 0:00/0:00");

    media().dur = 180.4;
    media().pos = 179.6;  // rounds to the whole length, yet a second is left
    tick();
    EXPECT_EQ(w.iCurrentTrack, 1);
    EXPECT_EQ(w.Label2->text(), "Playing                 2:59/3:00");

    // Paused is shown, and stays.
    w.imgPause_Click();
    tick();
    EXPECT_EQ(w.Label2->text(), "Paused                  2:59/3:00");
    w.imgPause_Click();
    EXPECT_EQ(media().playState(), MediaPlayer::Playing);

    // The player stops at the end by itself: the next song starts.
    media().state = MediaPlayer::Stopped;
    media().pos = 180.4;
    tick();
    EXPECT_EQ(w.iCurrentTrack, 2);
    EXPECT_EQ(media().playState(), MediaPlayer::Playing);

    // A player that reaches the end still playing moves on too.
    media().dur = 3;
    media().pos = 3;
    w.cbRepeat->setChecked(true);
    tick();
    EXPECT_EQ(w.iCurrentTrack, 1);

    // Stopped by the user: it stays stopped.
    w.imgStop_Click();
    EXPECT_EQ(media().pos, 0);
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(w.iCurrentTrack, 1);
    EXPECT_EQ(w.Label2->text(), "Stopped                 0:00/0:00");
}

TEST_F(Mp3Player, WithNoFileLoadedTheNextTickStartsTheSecondSong)
{
    frmMp3 &w = open();
    addSongs(w, 2);
    tick();
    EXPECT_EQ(w.iCurrentTrack, 2);
    EXPECT_EQ(media().playState(), MediaPlayer::Playing);
}

TEST_F(Mp3Player, AFileThatCannotBeLoadedLeavesTheOneLoadedBefore)
{
    frmMp3 &w = open();
    addSongs(w, 3);
    media().unloadable = {"/music/Song 2.wav"};
    w.PlayTrack(1);
    w.PlayTrack(2);
    // Entry 2 is current and shown; the player plays what it still holds.
    EXPECT_EQ(w.iCurrentTrack, 2);
    EXPECT_EQ(w.Label1->text(), "Current Song: /music/Song 2 by Unknown");
    EXPECT_EQ(media().fileName(), "/music/Song 1.wav");
    EXPECT_EQ(media().playState(), MediaPlayer::Playing);

    // With nothing loaded at all, the entry is selected and nothing plays.
    Forms::unload<frmMp3>();
    frmMp3 &fresh = open();
    addSongs(fresh, 1);
    media().unloadable = {"/music/Song 1.wav"};
    fresh.imgPlay_Click();  // nothing selected: nothing happens
    EXPECT_EQ(fresh.iCurrentTrack, 1);
    fresh.PlayTrack(1);
    EXPECT_TRUE(fresh.bUserStopped);
    EXPECT_EQ(media().playState(), MediaPlayer::NoFile);
    tick();
    EXPECT_EQ(fresh.Label2->text(), "No file selected        0:00/0:00");
}

TEST_F(Mp3Player, RemovingAnEntryRenumbersAndPlaybackGoesOn)
{
    frmMp3 &w = open();
    addSongs(w, 4);
    w.PlayTrack(3);
    w.RemoveTrack(2);
    EXPECT_EQ(w.lstFilenames(), QStringList({"/music/Song 1.wav", "/music/Song 3.wav", "/music/Song 4.wav"}));
    QStringList numbers;
    for (int row = 0; row < 3; ++row)
        numbers << w.playlist().data(w.playlist().index(row, Mp3Playlist::Number)).toString();
    EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
    EXPECT_EQ(w.iCurrentTrack, 3);
    EXPECT_EQ(w.playlist().highlighted(), 1) << "the highlight stays on the song playing";
    EXPECT_EQ(media().fileName(), "/music/Song 3.wav");
    EXPECT_EQ(media().playState(), MediaPlayer::Playing);

    // The Delete key removes the selected entry; with none selected nothing goes.
    w.SelectTrack(1);
    w.lstPlayList1_KeyDown(46);
    EXPECT_EQ(w.lstFilenames(), QStringList({"/music/Song 3.wav", "/music/Song 4.wav"}));
    w.lstPlayList1->clearSelection();
    w.cmdclear_Click();
    EXPECT_EQ(w.playlist().count(), 2);
}

TEST_F(Mp3Player, EntriesAreTitledByHowTheyCameIn)
{
    const QString song = write("Music/Band/Song Name.mp3", QByteArray(200, 'x'));
    const QString wav = write("Music/Chime.wav", "RIFF");
    const QString top = folder.path().section('/', 1, 1);  // the first folder of the path
    frmMp3 &w = open();

    // Dropped: the full path. The MP3's guess climbs to the top folder.
    w.lstPlayList1_OLEDragDrop({song, wav});
    ASSERT_EQ(w.playlist().count(), 2);
    EXPECT_EQ(w.playlist().title(0), "Song Name");
    EXPECT_EQ(w.playlist().artist(0), top);
    EXPECT_EQ(w.playlist().title(1), wav.chopped(4));
    EXPECT_EQ(w.playlist().artist(1), "Unknown");

    // Through the open dialog: titled by the bare name, played by the full path.
    boxes.queue(DialogAnswer{platform::vbOK, song + "\n" + wav, true, {}});
    w.cmdOpen_Click();
    ASSERT_EQ(w.playlist().count(), 4);
    EXPECT_EQ(boxes.records().back().kind, DialogKind::OpenFile);
    EXPECT_EQ(w.playlist().title(2), "Song Name");
    EXPECT_EQ(w.playlist().artist(2), "Song Name");
    EXPECT_EQ(w.playlist().title(3), "Chime");
    EXPECT_EQ(w.lstFilenames().mid(2), QStringList({song, wav}));

    // A playlist chosen in the dialog is loaded; a cancelled dialog adds nothing.
    const QString list = write("two.mpl", "/x/A.mp3\r\n/x/B.mid\r\n");
    boxes.queue(DialogAnswer{platform::vbOK, list, true, {}});
    w.cmdOpen_Click();
    EXPECT_EQ(w.playlist().count(), 6);
    w.cmdOpen_Click();
    EXPECT_EQ(w.playlist().count(), 6);

    // A tag's fields are shown up to their NUL filler; a title of NULs only
    // is a title, shown empty, not replaced by the file name.
    const QByteArray tagEnd = "TAG" + QByteArray("Tagged Title").leftJustified(30, '\0') +
                              QByteArray("Tagged Band").leftJustified(30, '\0') + QByteArray(64, '\0') + '\x0c';
    ASSERT_TRUE(w.AddTrack(write("Tagged.mp3", QByteArray(100, 'x') + tagEnd)));
    EXPECT_EQ(w.playlist().title(6), "Tagged Title");
    EXPECT_EQ(w.playlist().artist(6), "Tagged Band");
    ASSERT_TRUE(w.AddTrack(write("Blank.mp3", "TAG" + QByteArray(125, '\0'))));
    EXPECT_EQ(w.playlist().title(7), "");
    w.SelectTrack(7);
    EXPECT_EQ(w.Label1->text(), "Current Song: Tagged Title by Tagged Band");

    // Names too short to lose an extension.
    EXPECT_TRUE(w.AddTrack("mp3"));
    EXPECT_EQ(w.playlist().title(8), "");
    EXPECT_TRUE(w.AddTrack(".wav"));
    EXPECT_EQ(w.playlist().title(9), "");
}

TEST_F(Mp3Player, DroppedFoldersAreScannedOnceEvenThroughALinkBackIntoThemselves)
{
    write("tree/b/Two.WAV", "x");
    write("tree/b/notes.txt", "x");
    write("tree/a/One.mp3", QByteArray(10, 'x'));
    write("tree/Top.mid", "x");
    const QString tree = folder.path() + "/tree";
    ASSERT_TRUE(QFile::link(tree, tree + "/b/loop"));
    ASSERT_TRUE(QFile::link(tree + "/b", tree + "/a/sideways"));
    frmMp3 &w = open();
    w.AddFolderTracks(tree);
    // Subfolders before files, depth first: "b" is met first through the link in "a".
    EXPECT_EQ(w.lstFilenames(),
              QStringList({tree + "/a/sideways/Two.WAV", tree + "/a/One.mp3", tree + "/Top.mid"}));

    // A folder that is not there adds nothing; a dropped playlist is refused.
    w.AddFolderTracks(folder.path() + "/nothing");
    w.lstPlayList1_OLEDragDrop({write("x.mpl", "/a/b.mp3\r\n")});
    EXPECT_EQ(w.playlist().count(), 3);
}

TEST(Mp3PlayerTexts, MinutesAndSecondsAndTheFolderAbove)
{
    const struct {
        double seconds;
        const char *text;
    } times[] = {{0, "0:00"},       {59.9, "0:59"},     {61, "1:01"},   {600, "10:00"},
                 {3599.5, "59:59"}, {3600, "60:00"},    {-61, "1:01"},  {std::nan(""), "0:00"},
                 {1e300, "0:00"}};
    for (const auto &t : times)
        EXPECT_EQ(frmMp3::FormatMinutesSeconds(t.seconds), t.text) << t.seconds;
    EXPECT_EQ(frmMp3::UpOneDir("/music/rock"), "/music");
    EXPECT_EQ(frmMp3::UpOneDir("/music"), "/");
    EXPECT_EQ(frmMp3::UpOneDir("/"), "/");
}

TEST_F(Mp3Player, TheGameMenuItemShowsTheOnePlayerWithItsPlaylist)
{
    pastimes::Mp3Menu &items = MenuItems<pastimes::Mp3Menu>();
    EXPECT_EQ(items.mnump3player->text(), "MP3 Player");
    items.mnump3player->trigger();
    frmMp3 *w = Forms::loaded<frmMp3>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "MP3 Player");
    addSongs(*w, 2);
    items.mnump3player->trigger();
    EXPECT_EQ(Forms::loaded<frmMp3>(), w);
    EXPECT_EQ(w->playlist().count(), 2);

    // The close button unloads it (queued: it belongs to the window).
    emit w->imgexit->Click();
    EXPECT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmMp3>(); }));
}

// Where music cannot be played on this machine the window opens all the
// same and says so once, in itself: no box comes with the buttons, and its
// playlists are still kept. Where music can be played it says nothing of it.
TEST_F(Mp3Player, WhereMusicCannotBePlayedTheWindowSaysSoOnceInItself)
{
    const QString built = testutil::builtProgramFolder();
    if (!built.isEmpty())
        testutil::copyTree(built + "/skins", folder.path() + "/skins");
    players.playable = false;
    frmMp3 &w = open();
    w.show();
    EXPECT_TRUE(w.lblNoMusic->isVisible());
    EXPECT_EQ(w.lblNoMusic->text(), "Music cannot be played on this machine.");
    readability::expectReadableText(&w, "frmMp3 without music");
    addSongs(w, 2);
    w.imgPlay_Click();
    w.imgNext_Click();
    w.imgPause_Click();
    w.imgStop_Click();
    tick();
    tick();
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(w.playlist().count(), 2);

    Forms::unload<frmMp3>();
    players.playable = true;
    frmMp3 &again = open();
    again.show();
    EXPECT_FALSE(again.lblNoMusic->isVisible());
}

TEST_F(Mp3Player, ItsTextsAreReadableWhileASongPlays)
{
    const QString built = testutil::builtProgramFolder();
    if (!built.isEmpty())
        testutil::copyTree(built + "/skins", folder.path() + "/skins");
    frmMp3 &w = open();
    w.AddTrack("/music/Corvanth - 01 - Lobby Tune.wav");
    w.AddTrack("/music/Quiet Interlude.mp3");
    w.cbShuffle->setChecked(true);
    w.PlayTrack(1);
    media().dur = 10;
    media().pos = 4;
    tick();
    readability::expectReadableText(&w, "frmMp3 playing");

    // The playlist's texts (and its header) against their ground, the
    // highlighted and selected song's among them: drawn with them and
    // without them.
    const QRect area = w.lstPlayList1->geometry();
    const QImage with = readability::render(&w, area);
    BlankTexts blank;
    blank.setSourceModel(&w.playlist());
    w.lstPlayList1->setModel(&blank);
    w.lstPlayList1->selectionModel()->select(blank.index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QImage without = readability::render(&w, area);
    w.lstPlayList1->setModel(&w.playlist());
    readability::expectReadablePixels(with, without, "frmMp3 lstPlayList1");
}

}  // namespace
