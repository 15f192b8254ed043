#include "pastimes/mp3playlist.h"

#include "pastimes/clsmp3info.h"
#include "platform/paths.h"

#include <QColor>
#include <QDir>
#include <QFont>

namespace {

QString lastThree(const QString &path)
{
    return path.right(3).toLower();
}

// The path less its last four characters (".wav"); nothing is left of a
// shorter one.
QString lessExtension(const QString &path)
{
    return path.left(qMax<qsizetype>(0, path.size() - 4));
}

}  // namespace

Mp3Playlist::Mp3Playlist(QObject *parent) : QAbstractTableModel(parent) {}

Mp3Playlist::~Mp3Playlist() = default;

bool Mp3Playlist::IsSongPath(const QString &path)
{
    const QString ext = lastThree(path);
    return ext == QLatin1String("mp3") || ext == QLatin1String("wav") || ext == QLatin1String("mid");
}

QString Mp3Playlist::SongFile(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))))
        return path;
    return platform::AppPath(path);
}

bool Mp3Playlist::add(const QString &name, const QString &path)
{
    if (!IsSongPath(name) || count() >= kMaxEntries)
        return false;
    beginInsertRows(QModelIndex(), count(), count());
    m_entries.push_back(Entry{name, path, {}, {}, false});
    endInsertRows();
    return true;
}

int Mp3Playlist::addPaths(const QStringList &paths)
{
    std::vector<Entry> fresh;
    fresh.reserve(std::min<std::size_t>(paths.size(), kMaxEntries));
    for (const QString &p : paths) {
        if (count() + int(fresh.size()) >= kMaxEntries)
            break;
        if (IsSongPath(p))
            fresh.push_back(Entry{p, p, {}, {}, false});
    }
    if (fresh.empty())
        return 0;
    beginInsertRows(QModelIndex(), count(), count() + int(fresh.size()) - 1);
    m_entries.insert(m_entries.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    endInsertRows();
    return int(fresh.size());
}

void Mp3Playlist::removeEntry(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + row);
    // The highlight stays on the entry that had it.
    if (m_highlighted == row)
        m_highlighted = -1;
    else if (m_highlighted > row)
        --m_highlighted;
    endRemoveRows();
    // Every entry after it shows its new number.
    if (row < count())
        emit dataChanged(index(row, Number), index(count() - 1, Number));
}

void Mp3Playlist::clearEntries()
{
    beginResetModel();
    m_entries.clear();
    m_highlighted = -1;
    endResetModel();
}

QString Mp3Playlist::path(int row) const
{
    return row >= 0 && row < count() ? m_entries[row].path : QString();
}

QStringList Mp3Playlist::paths() const
{
    QStringList out;
    out.reserve(count());
    for (const Entry &e : m_entries)
        out.append(e.path);
    return out;
}

void Mp3Playlist::know(const Entry &e) const
{
    if (e.known)
        return;
    e.known = true;
    if (lastThree(e.name) == QLatin1String("mp3")) {
        if (!m_reader)
            m_reader = std::make_unique<clsMP3Info>();
        m_reader->setFilename(e.name, SongFile(e.path));
        ++m_tagsRead;
        e.title = m_reader->Title();
        e.artist = m_reader->Artist();
        if (e.title.isEmpty()) {
            const qsizetype cut = e.name.lastIndexOf(QLatin1Char('/'));
            e.title = lessExtension(cut < 0 ? e.name : e.name.mid(cut + 1));
        }
        // A tag's NUL filler ends the text where it is shown.
        e.title.truncate(e.title.indexOf(QChar(0)) < 0 ? e.title.size() : e.title.indexOf(QChar(0)));
        e.artist.truncate(e.artist.indexOf(QChar(0)) < 0 ? e.artist.size() : e.artist.indexOf(QChar(0)));
    } else {
        // WAV and MIDI entries keep their folder in the title.
        e.title = lessExtension(e.name);
        e.artist = QStringLiteral("Unknown");
    }
}

QString Mp3Playlist::title(int row) const
{
    if (row < 0 || row >= count())
        return {};
    know(m_entries[row]);
    return m_entries[row].title;
}

QString Mp3Playlist::artist(int row) const
{
    if (row < 0 || row >= count())
        return {};
    know(m_entries[row]);
    return m_entries[row].artist;
}

void Mp3Playlist::setHighlighted(int row)
{
    const int old = m_highlighted;
    m_highlighted = row >= 0 && row < count() ? row : -1;
    if (old >= 0 && old < count())
        emit dataChanged(index(old, Number), index(old, Artist));
    if (m_highlighted >= 0)
        emit dataChanged(index(m_highlighted, Number), index(m_highlighted, Artist));
}

int Mp3Playlist::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int Mp3Playlist::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant Mp3Playlist::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case Number:
            return QString::number(row + 1);
        case SongTitle:
            return title(row);
        case Artist:
            return artist(row);
        }
        return {};
    case Qt::FontRole:
        if (row == m_highlighted) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (row == m_highlighted && index.column() != Number)
            return QColor(Qt::yellow);
        return QColor(Qt::white);
    }
    return {};
}

QVariant Mp3Playlist::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return QStringLiteral("Number");
    case SongTitle:
        return QStringLiteral("SongTitle");
    case Artist:
        return QStringLiteral("Artist");
    }
    return {};
}
