#pragma once
// The music player window "MP3 Player": a small skinned window that plays MP3,
// WAV and MIDI files from the local disk while the client runs. It keeps a
// playlist (the open dialog, playlist files and files or folders dropped on
// the list add to it), plays it in order or shuffled, shows the current song,
// its state and its time, and reads and writes playlist files (".mpl", one
// full path a line). The playlist saved last is named by "List" of section
// "MP3" of the user's options file and loaded when the window opens.
//
// A single instance, shown without blocking by the lobby's music button and
// the "MP3 Player" item of the Game menu. The window never talks to the
// server.
#include "core/unloadorder.h"

#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

#include <memory>

class ClickLabel;
class Mp3Playlist;
class QCheckBox;
class QLabel;
namespace platform {
class MediaPlayer;
class Timer;
}  // namespace platform

// The playlist's list view: files and folders may be dropped on it, the
// Delete key is reported, and a removed entry leaves nothing selected.
class Mp3ListView : public QTreeView {
    Q_OBJECT
public:
    explicit Mp3ListView(QWidget *parent = nullptr);

signals:
    void filesDropped(const QStringList &paths);
    void deletePressed();

protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last) override;
};

class frmMp3 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmMp3;

    frmMp3();
    ~frmMp3() override;

    // Skin, hand pointers, the media player, the state, the saved playlist;
    // the status tick starts.
    void Form_Load();
    // Stops playing and lets the tag reader go.
    void Form_Unload();

    // --- Controls -----------------------------------------------------------
    QLabel *Label1 = nullptr;  // "Current Song: <title> by <artist>"
    QLabel *Label2 = nullptr;  // state and time: "Playing                 1:05/3:20"
    QLabel *lblNoMusic = nullptr;  // shown only where music cannot be played on this machine
    ClickLabel *imgprev = nullptr;
    ClickLabel *imgStop = nullptr;
    ClickLabel *imgPause = nullptr;
    ClickLabel *imgPlay = nullptr;
    ClickLabel *imgNext = nullptr;
    QCheckBox *cbShuffle = nullptr;
    QCheckBox *cbRepeat = nullptr;
    Mp3ListView *lstPlayList1 = nullptr;
    ClickLabel *cmdSave = nullptr;
    ClickLabel *imgexit = nullptr;
    ClickLabel *cmdOpen = nullptr;
    ClickLabel *cmdclear = nullptr;
    platform::Timer *Timer1 = nullptr;  // the status tick, 500 ms

    // The entries of the list view and their paths (the hidden path list).
    Mp3Playlist &playlist() const { return *m_playlist; }
    QStringList lstFilenames() const;
    platform::MediaPlayer &MediaPlayer1() const { return *m_player; }

    // --- State ----------------------------------------------------------------
    int iCurrentTrack = 1;      // number of the current entry
    bool bUserStopped = true;   // at rest by the user's choice: a stopped player does not move on
    QString sFormTitle;         // the caption SelectTrack built last
    QString sPlayerName;        // the caption's first part (nothing sets it)

    // --- Events ---------------------------------------------------------------
    void imgPlay_Click();
    void lstPlayList1_DblClick();
    void imgPause_Click();
    void imgStop_Click();
    void imgNext_Click();
    void imgprev_Click();
    void cmdclear_Click();
    void lstPlayList1_KeyDown(int keyCode);
    void cmdOpen_Click();
    void cmdSave_Click();
    void lstPlayList1_OLEDragDrop(const QStringList &paths);
    void imgexit_Click();
    void Timer1_Timer();

    // --- Procedures -------------------------------------------------------------
    // One entry for the song at path; false (nothing added) for a file of
    // another kind. The file need not exist.
    bool AddTrack(const QString &path);
    // Makes entry n current, loads its file (without starting it) and shows it.
    void SelectTrack(int n);
    // Selects entry n (1 when n is below 1) and starts playing it.
    void PlayTrack(int n);
    // Removes entry n; playback goes on.
    void RemoveTrack(int n);
    // Appends the songs a playlist file names; the first entry is then
    // selected. A missing file adds nothing.
    void LoadPlaylist(const QString &path);
    // Writes every path, one a line; false when the file cannot be written.
    bool SavePlaylist(const QString &path);
    // A whole number from 1 to n, uniformly; 0 for an empty list.
    static int RandomTrackIndex(int n);
    // Every song below folder, subfolders first (depth first).
    void AddFolderTracks(const QString &folder);
    // "m:ss" of a number of seconds (no hours).
    static QString FormatMinutesSeconds(double seconds);
    // The parent folder of a path; the root gives itself.
    static QString UpOneDir(const QString &path);

    // The entry selected in the list, by number; 0 for none.
    int selectedEntry() const;

protected:
    // A close from the window system is the exit: the music stops.
    void closeEvent(QCloseEvent *e) override;

private:
    void addFolder(const QString &folder, int depth, QSet<QString> &visited);
    // The texts an entry's title and artist are shown as.
    QString entryTitle(int n) const;
    QString entryArtist(int n) const;

    Mp3Playlist *m_playlist = nullptr;
    std::unique_ptr<platform::MediaPlayer> m_player;
    QPixmap m_background;
};
