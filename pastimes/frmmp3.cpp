/*
 * Plays songs from a list the user fills by dialog, drag and drop, folder scan or playlist file.
 * The paths live in m_playlist, which is also the model of the list view, and SelectTrack loads
 * one of them into m_player while PlayTrack also starts it. Timer1_Timer polls the player, shows
 * its state and moves on through imgNext_Click when a song is over. bUserStopped keeps that timer
 * from restarting music that was stopped on purpose. Entry numbers, iCurrentTrack included, count
 * from 1, while the model's rows count from 0.
 */
#include "pastimes/frmmp3.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/ini.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "pastimes/mp3playlist.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/paths.h"
#include "platform/timer.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>

namespace {

// At 15 twips to a pixel the window is 299 pixels wide and 294 high.
constexpr int kWidthTwips = 4485;
constexpr int kHeightTwips = 4410;
// A playlist line longer than this (the longest path the system takes)
// names no song; it is skipped.
constexpr qint64 kMaxLineBytes = 4096;
// No more of a playlist file than this is read.
constexpr qint64 kMaxPlaylistBytes = 64 * 1024 * 1024;
// Folder scans go no deeper than this, and list no more folders.
constexpr int kMaxFolderDepth = 64;
// Counted over one whole scan by the size of the visited set, not per level.
constexpr int kMaxFolders = 10000;

// The trailing blanks set the state apart from the times, which Timer1_Timer appends directly.
const QString kStopped = QStringLiteral("Stopped                 ");
const QString kPaused = QStringLiteral("Paused                  ");
const QString kPlaying = QStringLiteral("Playing                 ");
const QString kNoFile = QStringLiteral("No file selected        ");

// Two semicolons part the filters. Both spellings of each ending are listed because matching may
// depend on case.
const QString kOpenFilter = QStringLiteral(
    "MP3 Audio (*.mp3 *.MP3);;Wave Files (*.wav *.WAV);;MIDI Files (*.mid *.MID);;PlayList (*.mpl *.MPL);;"
    "All Files (*)");
const QString kSaveFilter = QStringLiteral("Playlist (*.mpl *.MPL)");

// An entry on the selection bar keeps its own colour: the playing song stays
// yellow when it is the selected one too, the others white.
class EntryColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class must run first: it fills in the palette that is changed here. Only the colour
    // for selected text is replaced, as other rows get their foreground from the base class.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant colour = index.data(Qt::ForegroundRole);
        // An entry without a colour of its own yields an invalid variant and keeps the view's
        // usual selection colour.
        if (colour.canConvert<QColor>())
            option->palette.setColor(QPalette::HighlightedText, colour.value<QColor>());
    }
};

// Makes a click area without text; its picture is cut from the skin in Form_Load. Position and
// size are in twips, and the parent owns the result.
ClickLabel *makeButton(QWidget *parent, const char *name, const QString &tip, int l, int t, int w, int h)
{
    auto *b = new ClickLabel(parent);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // The button is drawn on the skin; the control only takes the click.
    b->setAttribute(Qt::WA_TranslucentBackground);
    platform::PlaceTwips(b, l, t, w, h);
    return b;
}

// Makes a white, centred, wrapping label that lets the skin show through; sizes are in twips.
QLabel *makeSongLabel(QWidget *parent, const char *name, int l, int t, int w, int h)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Titles come from the files: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    platform::PlaceTwips(label, l, t, w, h);
    return label;
}

// Unlike the buttons, a switch paints its own black ground and box, so it stays readable with or
// without the skin.
QCheckBox *makeSwitch(QWidget *parent, const char *name, const QString &caption, int l, int t, int w, int h)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    box->setStyleSheet(QStringLiteral(
        "QCheckBox { color: white; background: black; spacing: 3px; }"
        "QCheckBox::indicator { width: 9px; height: 9px; border: 1px solid white; background: black; }"
        "QCheckBox::indicator:checked { background: #ffd200; }"));
    platform::PlaceTwips(box, l, t, w, h);
    return box;
}

// A playlist is read as UTF-8 (file names on this system); a file that is
// not valid UTF-8 is read in the old single-byte code page.
QString decodeLine(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a later
    // call. A line ending in the lone byte E9 therefore falls back to the code page and reads as
    // é. The choice is made for each line, so one file may hold both encodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = platform::fromCp1252(bytes);
    return text;
}

}  // namespace

// --- The list view ---------------------------------------------------------------

Mp3ListView::Mp3ListView(QWidget *parent) : QTreeView(parent)
{
    // Drops land on the viewport, so it has to accept them as well as the view. No drop indicator
    // is shown because the position of the drop is not used.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

void Mp3ListView::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

// The base class would ask the model whether it takes the data at this spot; accepting here lets
// files be dropped anywhere on the list.
void Mp3ListView::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

// Keeps local files and folders and passes over web addresses. The signal is sent only when at
// least one path is left, so its receiver never gets an empty list.
void Mp3ListView::dropEvent(QDropEvent *e)
{
    QStringList paths;
    for (const QUrl &url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    e->acceptProposedAction();
    if (!paths.isEmpty())
        emit filesDropped(paths);
}

// Delete is used up here; every other key goes to the base class, which moves the selection.
void Mp3ListView::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    QTreeView::keyPressEvent(e);
}

void Mp3ListView::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    // Runs before the base class and while the rows still exist, since their indexes are no longer
    // valid after the removal.
    platform::ForgetChoiceInRemovedRows(this, parent, first, last);
    QTreeView::rowsAboutToBeRemoved(parent, first, last);
}

// --- The window -------------------------------------------------------------------

frmMp3::frmMp3()
{
    setObjectName(QStringLiteral("frmMp3"));
    setWindowTitle(QStringLiteral("MP3 Player"));
    PaintBlackGround(this, true);
    FixWindowFrame(this, kWidthTwips, kHeightTwips);

    Label1 = makeSongLabel(this, "Label1", 240, 195, 3990, 435);
    Label2 = makeSongLabel(this, "Label2", 240, 780, 3975, 450);

    imgprev = makeButton(this, "imgprev", QString(), 180, 1365, 285, 210);
    imgStop = makeButton(this, "imgStop", QStringLiteral("Stop"), 510, 1350, 375, 255);
    imgPause = makeButton(this, "imgPause", QStringLiteral("Pause"), 870, 1320, 375, 285);
    imgPlay = makeButton(this, "imgPlay", QStringLiteral("Play"), 1245, 1350, 375, 240);
    imgNext = makeButton(this, "imgNext", QStringLiteral("Next Track"), 1590, 1350, 375, 270);
    // Wide enough for the captions beside the boxes; Repeat a little to the
    // left, so its caption ends inside the window.
    cbShuffle = makeSwitch(this, "cbShuffle", QStringLiteral("Shuffle"), 2655, 1365, 840, 255);
    cbRepeat = makeSwitch(this, "cbRepeat", QStringLiteral("Repeat"), 3540, 1365, 900, 255);

    // The view shows this model directly, so a change to the playlist needs no separate update of
    // the list.
    m_playlist = new Mp3Playlist(this);
    lstPlayList1 = new Mp3ListView(this);
    lstPlayList1->setObjectName(QStringLiteral("lstPlayList1"));
    lstPlayList1->setModel(m_playlist);
    lstPlayList1->setItemDelegate(new EntryColourDelegate(lstPlayList1));
    lstPlayList1->setRootIsDecorated(false);
    // Lets the view measure one row instead of all of them, which matters for a long playlist.
    lstPlayList1->setUniformRowHeights(true);
    lstPlayList1->setItemsExpandable(false);
    lstPlayList1->setAllColumnsShowFocus(true);
    lstPlayList1->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPlayList1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstPlayList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPlayList1->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    lstPlayList1->header()->setStretchLastSection(true);
    lstPlayList1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstPlayList1->header()->setSectionsMovable(false);
    lstPlayList1->setColumnWidth(Mp3Playlist::Number, 44);
    lstPlayList1->setColumnWidth(Mp3Playlist::SongTitle, 125);
    lstPlayList1->setStyleSheet(QStringLiteral(
        "QTreeView { background: black; color: white; border: 1px solid #405070;"
        " selection-background-color: #23408e; selection-color: white; }"
        "QHeaderView::section { background: #101c38; color: white; border: 0px;"
        " border-right: 1px solid #405070; padding: 1px 3px; }"));
    platform::PlaceTwips(lstPlayList1, 180, 1980, 4110, 1980);

    cmdSave = makeButton(this, "cmdSave", QString(), 270, 4050, 555, 180);
    imgexit = makeButton(this, "imgexit", QString(), 1020, 4065, 675, 165);
    cmdOpen = makeButton(this, "cmdOpen", QString(), 3645, 4005, 345, 255);
    cmdclear = makeButton(this, "cmdclear", QString(), 4080, 4035, 270, 180);

    // Two ticks a second drive both the time display and the step to the next song. Form_Load
    // switches the timer on, Form_Unload switches it off.
    Timer1 = MakeNamedTimer(this, "Timer1", 500, [this] { Timer1_Timer(); });

    connect(imgPlay, &ClickLabel::Click, this, [this] { imgPlay_Click(); });
    connect(imgPause, &ClickLabel::Click, this, [this] { imgPause_Click(); });
    connect(imgStop, &ClickLabel::Click, this, [this] { imgStop_Click(); });
    connect(imgNext, &ClickLabel::Click, this, [this] { imgNext_Click(); });
    connect(imgprev, &ClickLabel::Click, this, [this] { imgprev_Click(); });
    connect(cmdclear, &ClickLabel::Click, this, [this] { cmdclear_Click(); });
    connect(cmdOpen, &ClickLabel::Click, this, [this] { cmdOpen_Click(); });
    connect(cmdSave, &ClickLabel::Click, this, [this] { cmdSave_Click(); });
    // Queued: closing unloads the window its button belongs to.
    connect(imgexit, &ClickLabel::Click, this, [this] { imgexit_Click(); }, Qt::QueuedConnection);
    connect(lstPlayList1, &QAbstractItemView::doubleClicked, this, [this] { lstPlayList1_DblClick(); });
    // 46 is the code lstPlayList1_KeyDown expects for the Delete key.
    connect(lstPlayList1, &Mp3ListView::deletePressed, this, [this] { lstPlayList1_KeyDown(46); });
    connect(lstPlayList1, &Mp3ListView::filesDropped, this,
            [this](const QStringList &paths) { lstPlayList1_OLEDragDrop(paths); });

    // Made even when nothing can be played, so the methods below use m_player without a null test.
    m_player = platform::MakeMediaPlayer();
    // Where nothing can be played the window still opens, its playlists can
    // still be kept, and it says so once, here, not at every button.
    lblNoMusic = makeSongLabel(this, "lblNoMusic", 180, 1650, 4110, 300);
    lblNoMusic->setText(QStringLiteral("Music cannot be played on this machine."));
    lblNoMusic->setVisible(!m_player->canPlay());
}

frmMp3::~frmMp3() = default;

void frmMp3::Form_Load()
{
    // Has to come before the copying below, which reads m_background.
    LoadFormSkin(this, QStringLiteral("skins/musicbox.jpg"), &m_background,
                 {imgprev, imgStop, imgPlay, imgPause, imgNext, imgexit, cbRepeat, cbShuffle, cmdclear, cmdOpen,
                  cmdSave});
    // Each button shows its own piece of the skin, so it reads as the
    // picture it is.
    if (!m_background.isNull()) {
        // A button's geometry is used as a rectangle in the picture, so the skin must match the
        // window pixel for pixel.
        for (ClickLabel *b : {imgprev, imgStop, imgPause, imgPlay, imgNext, cmdSave, imgexit, cmdOpen, cmdclear})
            b->setPixmap(m_background.copy(b->geometry()));
    } else {
        ShowOwnFace(imgexit, QStringLiteral("EXIT"));
    }
    // Centres the window on the part of the screen free of panels. A window of 299 by 294 on a
    // free area of 1920 by 1080 at the origin goes to 959 - 149 = 810 and 539 - 146 = 393.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    iCurrentTrack = 1;
    // Set before the timer starts, so a playlist loaded below is shown with its first song ready
    // but does not begin to play.
    bUserStopped = true;

    // The playlist last saved by cmdSave_Click is opened again. When the entry names no existing
    // file, the list starts empty.
    const QString list = ReadIni(QStringLiteral("MP3"), QStringLiteral("List"), GetIniFile());
    if (FileExists(list))
        LoadPlaylist(list);
    // Started last, so the first tick already sees the loaded playlist.
    Timer1->setEnabled(true);
}

// The timer goes first: a tick that found the player stopped while bUserStopped is false would
// start the next song.
void frmMp3::Form_Unload()
{
    Timer1->setEnabled(false);
    m_player->stop();
}

QStringList frmMp3::lstFilenames() const
{
    return m_playlist->paths();
}

// Gives the selected entry counted from 1, or 0 for none, so callers can test the result directly
// in an if.
int frmMp3::selectedEntry() const
{
    const QModelIndexList rows = lstPlayList1->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.constFirst().row() + 1;
}

QString frmMp3::entryTitle(int n) const
{
    return m_playlist->title(n - 1);
}

QString frmMp3::entryArtist(int n) const
{
    return m_playlist->artist(n - 1);
}

// --- Entries ----------------------------------------------------------------------

bool frmMp3::AddTrack(const QString &path)
{
    // The full path serves both as the text the title is made from and as the file to play;
    // cmdOpen_Click passes two different values instead.
    return m_playlist->add(path, path);
}

// Makes entry n the current one: loads its file, writes the titles and selects its row, but does
// not start it. A number outside 1 to count changes nothing, and iCurrentTrack keeps its value.
void frmMp3::SelectTrack(int n)
{
    if (m_playlist->count() < n || n < 1)
        return;
    // The old highlight is taken away before the track changes; the new one is set at the end.
    m_playlist->setHighlighted(-1);
    iCurrentTrack = n;
    // A file that cannot be loaded leaves the player with the one it held.
    m_player->setFileName(Mp3Playlist::SongFile(m_playlist->path(n - 1)));
    const QString title = entryTitle(n);
    const QString artist = entryArtist(n);
    Label1->setText(QStringLiteral("Current Song: ") + title + QStringLiteral(" by ") + artist);
    sFormTitle = sPlayerName + QStringLiteral(" - [") + title + QLatin1Char('-') + artist + QStringLiteral("]  ");
    setWindowTitle(sFormTitle);
    const QModelIndex index = m_playlist->index(n - 1, Mp3Playlist::Number);
    lstPlayList1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The row was selected just above, so NoUpdate moves only the keyboard position, and the arrow
    // keys go on from this song.
    lstPlayList1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    lstPlayList1->scrollTo(index);
    m_playlist->setHighlighted(n - 1);
}

// Numbers below 1 become 1, which covers the 0 that RandomTrackIndex and an empty list give. With
// no entries SelectTrack then returns without loading anything.
void frmMp3::PlayTrack(int n)
{
    SelectTrack(n < 1 ? 1 : n);
    // The test is on the file the player holds, not on what SelectTrack did. Clearing bUserStopped
    // lets the timer go on to the next song when this one ends.
    if (!m_player->fileName().isEmpty()) {
        m_player->play();
        bUserStopped = false;
    }
}

// Takes the number counted from 1, as selectedEntry returns it.
void frmMp3::RemoveTrack(int n)
{
    m_playlist->removeEntry(n - 1);
}

// Draws from 1 to n, both included. An empty list has no such number and gives 0.
int frmMp3::RandomTrackIndex(int n)
{
    if (n < 1)
        return 0;
    return platform::Clock::instance().randomInt(1, n);
}

// Minutes are not split into hours and the sign is dropped: 125.9 gives 2:05, 3661 gives 61:01 and
// -5 gives 0:05.
QString frmMp3::FormatMinutesSeconds(double seconds)
{
    // Whole seconds, fraction cut off; a wild value reads as 0.
    const double whole = std::trunc(std::fabs(seconds));
    // The bound is checked before the cast, because converting a double too large for qint64 is
    // undefined. NaN and infinity fail isfinite.
    const qint64 s = std::isfinite(whole) && whole < 1e15 ? qint64(whole) : 0;
    const qint64 secs = s % 60;
    return QString::number(s / 60) + QLatin1Char(':') + (secs < 10 ? QStringLiteral("0") : QString()) +
           QString::number(secs);
}

// Works on the text alone, without looking at the disk: "/music/rock" gives "/music", while
// "/music" and a name without a slash both give "/". With a slash at the end, only that slash is
// removed.
QString frmMp3::UpOneDir(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0)
        return QStringLiteral("/");
    return path.left(cut);
}

// --- Playlist files -----------------------------------------------------------------

void frmMp3::LoadPlaylist(const QString &path)
{
    // An empty name, a folder or a missing file is passed over without a message. The present list
    // is not cleared before the new entries are added.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Every line is only a name: it is added as an entry when it names a
    // song, and nothing it names is opened, run or followed here.
    QStringList lines;
    // The lines collected so far count towards the entry limit because they reach the playlist
    // only after the loop. The size cap is tested between reads, so the last read may go a little
    // past it.
    while (!file.atEnd() && file.pos() < kMaxPlaylistBytes &&
           m_playlist->count() + lines.size() < Mp3Playlist::kMaxEntries) {
        QByteArray line = file.readLine(kMaxLineBytes);
        // A blank line still holds its line end, so an empty result means that the read failed;
        // going on could loop forever.
        if (line.isEmpty())
            break;
        // A missing line end before the end of the file means the read hit the length limit. The
        // last line of a file may lack one and is still used.
        if (!line.endsWith('\n') && !file.atEnd()) {
            // Too long to name a song: the rest of it is skipped, as far as
            // the cap (a file without line ends is not read to its end).
            while (!file.atEnd() && file.pos() < kMaxPlaylistBytes) {
                const QByteArray more = file.readLine(kMaxLineBytes);
                if (more.isEmpty() || more.endsWith('\n'))
                    break;
            }
            continue;
        }
        // Removes both kinds of line end; SavePlaylist writes a carriage return and a line feed.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        QString text = decodeLine(line);
        if (Mp3Playlist::IsSongPath(text))
            lines.append(std::move(text));
    }
    file.close();
    m_playlist->addPaths(lines);
    // Loads the first entry of the whole list without starting it, even when songs were there
    // before this file.
    if (m_playlist->count() >= 1)
        SelectTrack(1);
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed save
// leaves an older playlist as it was. The paths are written as UTF-8, which decodeLine tries
// first.
bool frmMp3::SavePlaylist(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (const QString &p : m_playlist->paths()) {
        text += p.toUtf8();
        text += "\r\n";
    }
    // After a short write commit is not reached, and the temporary file is discarded.
    return file.write(text) == text.size() && file.commit();
}

// --- Folders ------------------------------------------------------------------------

void frmMp3::AddFolderTracks(const QString &folder)
{
    // Each call starts with an empty set, so the folder limit holds for one dropped folder and not
    // for the session.
    QSet<QString> visited;
    addFolder(folder, 0, visited);
}

// Adds the songs of a folder and its subfolders, subfolders first, each group sorted by name
// without regard to case. The first folder has depth 0, and all calls of one scan share the
// visited set.
void frmMp3::addFolder(const QString &folder, int depth, QSet<QString> &visited)
{
    // A folder linked back into itself (or met twice through links) is
    // scanned once.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || depth > kMaxFolderDepth || visited.contains(canonical) ||
        visited.size() >= kMaxFolders || m_playlist->count() >= Mp3Playlist::kMaxEntries)
        return;
    visited.insert(canonical);
    const QDir dir(folder);
    // The path is built on the folder as it was given, not on its canonical form, so entries keep
    // the route the user chose. The test avoids a double slash after the root folder.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        addFolder(prefix + sub, depth + 1, visited);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Compares the last three letters in lower case, so "Song.MP3" is taken.
        const QString ext = name.right(3).toLower();
        if (ext == QLatin1String("mp3") || ext == QLatin1String("mid") || ext == QLatin1String("wav"))
            AddTrack(prefix + name);
    }
}

// --- Events -------------------------------------------------------------------------

void frmMp3::imgPlay_Click()
{
    // Plays the selected entry, which need not be the current track; without a selection nothing
    // happens.
    if (const int n = selectedEntry())
        PlayTrack(n);
}

void frmMp3::lstPlayList1_DblClick()
{
    if (const int n = selectedEntry())
        PlayTrack(n);
}

void frmMp3::imgPause_Click()
{
    // The same button pauses and resumes: a playing song is paused, and in another state play is
    // called if an entry is selected.
    if (m_player->playState() == platform::MediaPlayer::Playing) {
        m_player->pause();
        return;
    }
    // Resumes the loaded file where it stands; the selected entry is not loaded.
    if (selectedEntry())
        m_player->play();
}

void frmMp3::imgStop_Click()
{
    // bUserStopped is what makes the stop last; without it the next tick would see a stopped
    // player and call imgNext_Click.
    m_player->stop();
    m_player->setPosition(0);
    bUserStopped = true;
}

// Serves the button and also the timer at the end of a song. Shuffle is looked at first, so Repeat
// has no effect while it is on.
void frmMp3::imgNext_Click()
{
    const int count = m_playlist->count();
    if (cbShuffle->isChecked()) {
        int r = RandomTrackIndex(count);
        // Draws again until the song differs from the current one. With a single song that could
        // never happen, hence the test for at least two.
        while (count >= 2 && r == iCurrentTrack)
            r = RandomTrackIndex(count);
        PlayTrack(r);
    } else if (iCurrentTrack != count) {
        PlayTrack(iCurrentTrack + 1);
    } else if (cbRepeat->isChecked()) {
        PlayTrack(1);
    } else {
        // At the end of the list without Repeat, the first song is made ready but not started, and
        // the flag keeps the timer from starting it.
        bUserStopped = true;
        SelectTrack(1);
    }
}

// Going back from track 1 leads to the last one whether Repeat is on or not. Unlike imgNext_Click,
// a shuffled step may draw the current song again.
void frmMp3::imgprev_Click()
{
    if (cbShuffle->isChecked())
        PlayTrack(RandomTrackIndex(m_playlist->count()));
    else if (iCurrentTrack == 1)
        PlayTrack(m_playlist->count());
    else
        PlayTrack(iCurrentTrack - 1);
}

void frmMp3::cmdclear_Click()
{
    // Removes only the selected entry, not the whole list.
    if (const int n = selectedEntry())
        RemoveTrack(n);
}

void frmMp3::lstPlayList1_KeyDown(int keyCode)
{
    if (keyCode != 46)
        return;
    // Takes the number shown in the row's Number column, not the row position itself.
    if (const int n = selectedEntry())
        RemoveTrack(m_playlist->data(m_playlist->index(n - 1, Mp3Playlist::Number)).toInt());
}

void frmMp3::cmdOpen_Click()
{
    // A cancelled dialog gives an empty list, and the loop does nothing.
    const QStringList chosen =
        platform::OpenFilesDialog(QStringLiteral("Open"), platform::AppPath(QStringLiteral("music")), kOpenFilter);
    for (const QString &file : chosen) {
        const QFileInfo info(file);
        const QString name = info.fileName();
        // A chosen playlist adds the songs it names, any other file becomes an entry itself; both
        // kinds may be chosen together.
        if (name.right(3).compare(QLatin1String("mpl"), Qt::CaseInsensitive) == 0)
            LoadPlaylist(info.absoluteFilePath());
        else
            // Titled by the bare name, as the dialog hands it over; played
            // from the folder it was chosen in.
            m_playlist->add(name, info.absoluteFilePath());
    }
}

void frmMp3::cmdSave_Click()
{
    // The dialog leaves the overwrite question to this method because the ending is added
    // afterwards: for "party" the file to check is "party.mpl".
    QString path = platform::SaveFileDialog(QStringLiteral("Save As"), platform::AppPath(QStringLiteral("music")),
                                            kSaveFilter, platform::OverwritePrompt::ByCaller);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mpl");
    if (QFileInfo::exists(path) &&
        platform::MsgBox(path + QStringLiteral(" already exists.\nDo you want to replace it?"),
                         platform::vbYesNo | platform::vbExclamation, QStringLiteral("Save As")) != platform::vbYes)
        return;
    // Leaves before the ini file is written, so the entry there goes on naming the last playlist
    // that was saved.
    if (!SavePlaylist(path)) {
        platform::MsgBox(QStringLiteral("The playlist could not be saved to ") + path + QLatin1Char('.'),
                         platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Save As"));
        return;
    }
    // Form_Load reads this entry and opens the playlist the next time the window loads.
    WriteIni(QStringLiteral("MP3"), QStringLiteral("List"), path, GetIniFile());
}

void frmMp3::lstPlayList1_OLEDragDrop(const QStringList &paths)
{
    // The dot alone decides, without a look at the disk: a path containing one is added as a
    // single entry, another is scanned as a folder.
    for (const QString &path : paths) {
        if (path.contains(QLatin1Char('.')))
            AddTrack(path);
        else
            AddFolderTracks(path);
    }
}

// The window may be gone after the unload, so nothing may follow it here.
void frmMp3::imgexit_Click()
{
    Forms::unload<frmMp3>();
}

void frmMp3::closeEvent(QCloseEvent *e)
{
    // Hidden, the playlist would play on with nothing to stop it.
    CloseByWayOut(e, this, [this] { imgexit_Click(); });
}

// Runs at every tick: first shows the state and times in Label2, then decides whether to move on
// to another song.
void frmMp3::Timer1_Timer()
{
    using platform::MediaPlayer;
    QString state;
    switch (m_player->playState()) {
    case MediaPlayer::Stopped:
        // A stop the user did not ask for counts as the end of the song.
        if (!bUserStopped)
            imgNext_Click();
        state = kStopped;
        break;
    case MediaPlayer::Paused:
        state = kPaused;
        break;
    case MediaPlayer::Playing:
        state = kPlaying;
        break;
    case MediaPlayer::NoFile:
        state = kNoFile;
        break;
    }
    // The state is read again because imgNext_Click may just have started another song. The
    // wording chosen above then catches up at the next tick.
    const int now = m_player->playState();
    if (now != MediaPlayer::Stopped && now != MediaPlayer::NoFile)
        Label2->setText(state + FormatMinutesSeconds(m_player->position()) + QLatin1Char('/') +
                        FormatMinutesSeconds(m_player->duration()));
    else
        Label2->setText(state + QStringLiteral("0:00/0:00"));

    // With no file loaded every tick moves on (the first song added starts);
    // a loaded song moves on only at its real end, and one whose length is
    // still being found out is busy.
    if (m_player->fileName().isEmpty()) {
        // Returns at once, as there are no times to compare without a file.
        imgNext_Click();
        return;
    }
    // A length not yet known is 0, and position 0 would already count as the end, so the test for
    // more than 0 keeps a new song from being skipped. A song paused at its end stays where it is.
    const double duration = m_player->duration();
    if (duration > 0 && m_player->position() >= duration && m_player->playState() == MediaPlayer::Playing)
        imgNext_Click();
}
