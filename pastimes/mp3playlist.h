#pragma once
// The music player's playlist: the entries its list view shows (number, song
// title, artist) and the full path of each, kept together so an entry and its
// path always describe the same song. An MP3 entry's title and artist come
// from its tag, read when the entry is first shown, played or asked for, not
// when it is added: a long playlist loads without opening every song.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class clsMP3Info;

class Mp3Playlist : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number = 0, SongTitle = 1, Artist = 2 };
    // More entries than this are not added: a playlist file or a folder scan
    // cannot grow the list without bound.
    static constexpr int kMaxEntries = 100000;

    explicit Mp3Playlist(QObject *parent = nullptr);
    ~Mp3Playlist() override;

    // The entry kind of a path by its last three characters, any case: "mp3",
    // "wav" or "mid"; anything else is no song.
    static bool IsSongPath(const QString &path);
    // The file a playlist path stands for: a relative one ("\" or "/") lies
    // below the program folder, so the shipped playlist plays the songs of
    // the folder it was copied with, wherever the program was started from.
    static QString SongFile(const QString &path);

    // Adds one entry for the song at path, titled from name (the name the
    // song was handed over by: a bare file name from the open dialog, else
    // the path itself). False, and nothing added, for a path of another kind
    // or a full list.
    bool add(const QString &name, const QString &path);
    // Adds many at once (a playlist file), each as add(path, path); returns
    // how many were added.
    int addPaths(const QStringList &paths);
    void removeEntry(int row);
    void clearEntries();

    int count() const { return int(m_entries.size()); }
    QString path(int row) const;
    QStringList paths() const;
    QString title(int row) const;
    QString artist(int row) const;

    // The highlighted entry (bold, title and artist in yellow); -1 for none.
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // How many tags have been read (a long playlist reads only those shown).
    int tagsRead() const { return m_tagsRead; }

private:
    struct Entry {
        QString name;  // what the title is taken from
        QString path;
        mutable QString title;
        mutable QString artist;
        mutable bool known = false;  // title and artist worked out
    };
    void know(const Entry &e) const;

    std::vector<Entry> m_entries;
    int m_highlighted = -1;
    mutable std::unique_ptr<clsMP3Info> m_reader;  // made at its first use
    mutable int m_tagsRead = 0;
};
