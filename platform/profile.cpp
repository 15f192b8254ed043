#include "platform/profile.h"

#include "platform/codec.h"
#include "platform/filestatus.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>


namespace platform {

namespace {

// Blanks around names and values; a CR before the LF is one of them, so
// files with CR LF and with LF line ends read alike.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline bool isBlank(QChar c)
{
    return c.unicode() < 0x80 && isBlank(char(c.unicode()));
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// One line of the file, parsed where it lies: nothing is copied.
struct Line {
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    qsizetype begin = 0;    // first byte of the line
    qsizetype end = 0;      // the LF, or the end of the data
    qsizetype next = 0;     // first byte of the next line
    Span name;              // section or key name, blanks trimmed
    Span value;             // key value, blanks trimmed
    qsizetype afterEquals = 0;
    bool blank = true;      // nothing but blanks
};

class LineReader {
public:
    explicit LineReader(const QByteArray &data) : m_data(data.constData()), m_size(data.size()) {}

    bool next(Line &line)
    {
        if (m_pos >= m_size)
            return false;
        line = Line{};
        line.begin = m_pos;
        const void *lf = std::memchr(m_data + m_pos, '\n', size_t(m_size - m_pos));
        line.end = lf ? static_cast<const char *>(lf) - m_data : m_size;
        line.next = lf ? line.end + 1 : m_size;
        m_pos = line.next;
        parse(line);
        return true;
    }

private:
    Span trim(qsizetype b, qsizetype e) const
    {
        while (b < e && isBlank(m_data[b]))
            ++b;
        while (e > b && isBlank(m_data[e - 1]))
            --e;
        return {b, e};
    }

    void parse(Line &line) const
    {
        const Span content = trim(line.begin, line.end);
        if (content.size() == 0)
            return;
        line.blank = false;
        const char first = m_data[content.begin];
        if (first == ';')
            return;  // a comment
        if (first == '[') {
            // The name runs to the last ']' of the line, so a name holding
            // ']' reads back as it was written.
            for (qsizetype i = content.end - 1; i > content.begin; --i) {
                if (m_data[i] == ']') {
                    line.kind = Line::Section;
                    line.name = trim(content.begin + 1, i);
                    return;
                }
            }
            return;  // no closing bracket: not a section, nor a key
        }
        const void *eq = std::memchr(m_data + content.begin, '=', size_t(content.size()));
        if (!eq)
            return;  // a line without "=" holds no value
        const qsizetype eqPos = static_cast<const char *>(eq) - m_data;
        line.kind = Line::Key;
        line.name = trim(content.begin, eqPos);
        line.afterEquals = eqPos + 1;
        line.value = trim(eqPos + 1, content.end);
    }

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// Compares a name in the file with a wanted name without regard to letter
// case. The code page has one byte per character, so lengths are compared
// first and most lines are passed over without decoding.
bool sameName(const QByteArray &data, Span span, const QString &wanted)
{
    if (span.size() != wanted.size())
        return false;
    const QString found = fromCp1252(QByteArray::fromRawData(data.constData() + span.begin, span.size()));
    return found.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool readFile(const QString &path, QByteArray *data)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *data = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// Where the wanted section and key lie in a file.
struct Lookup {
    bool sectionFound = false;
    bool keyFound = false;
    Line key;                   // the key's line, when found
    qsizetype insertAt = 0;     // after the section's last non-blank line
};

Lookup find(const QByteArray &data, const QString &section, const QString &key)
{
    Lookup r;
    LineReader reader(data);
    Line line;
    bool inSection = false;
    while (reader.next(line)) {
        if (line.kind == Line::Section) {
            if (r.sectionFound)
                break;  // only the first section of that name counts
            inSection = sameName(data, line.name, section);
            if (inSection) {
                r.sectionFound = true;
                r.insertAt = line.next;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.blank)
            r.insertAt = line.next;
        if (line.kind == Line::Key && sameName(data, line.name, key)) {
            r.keyFound = true;
            r.key = line;
            return r;
        }
    }
    return r;
}

bool hasLineBreakOrNul(const QString &s)
{
    for (QChar c : s)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    return false;
}

}  // namespace

// --- the parsed copies ------------------------------------------------------
//
// The language file and the options file are read for nearly every line the
// server sends. Each file is parsed once into a table and parsed again only
// when it changed on disk (a hand edit: its size, time or identity differs) or
// this program wrote it.

namespace {

// What tells one state of a file from another without reading it: within a
// burst of lines it is looked up once (platform/filestatus.h).
struct Stamp {
    bool exists = false;
    FileStatus status;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    Stamp s;
    s.status = FileStatusOf(path);
    s.exists = s.status.isFile;
    return s;
}

// Names compared without regard to letter case, one character for one, as
// QString::compare(Qt::CaseInsensitive) folds them.
QString foldedName(const QString &name)
{
    QString out(name.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const QChar c : name)
        *o++ = c.toCaseFolded();
    return out;
}

struct ParsedFile {
    Stamp stamp;
    // folded section name -> folded key name -> value (quotes stripped); only
    // the first section of a name counts, and in it the first key of a name.
    QHash<QString, QHash<QString, QString>> sections;
};

std::shared_ptr<const ParsedFile> parse(const QByteArray &data, const Stamp &stamp)
{
    auto parsed = std::make_shared<ParsedFile>();
    parsed->stamp = stamp;
    LineReader reader(data);
    Line line;
    QHash<QString, QString> *current = nullptr;
    auto text = [&](Span sp) { return fromCp1252(QByteArray::fromRawData(data.constData() + sp.begin, sp.size())); };
    while (reader.next(line)) {
        if (line.kind == Line::Section) {
            const QString name = foldedName(text(line.name));
            current = parsed->sections.contains(name) ? nullptr : &parsed->sections[name];
            continue;
        }
        if (!current || line.kind != Line::Key)
            continue;
        const QString key = foldedName(text(line.name));
        if (current->contains(key))
            continue;
        Span v = line.value;
        // A value between matching quotes is read without them.
        if (v.size() >= 2) {
            const char q = data[v.begin];
            if ((q == '"' || q == '\'') && data[v.end - 1] == q) {
                ++v.begin;
                --v.end;
            }
        }
        current->insert(key, fromCp1252(QByteArray(data.constData() + v.begin, v.size())));
    }
    return parsed;
}

// A handful of files are read this way; a program that reads many more
// simply starts over rather than keep them all.
constexpr int kMaxCachedFiles = 64;

class ParsedFiles {
public:
    std::shared_ptr<const ParsedFile> get(const QString &path)
    {
        const Stamp stamp = stampOf(path);
        std::lock_guard lock(m_mutex);
        if (!stamp.exists) {
            m_files.remove(path);
            return nullptr;
        }
        const auto it = m_files.constFind(path);
        if (it != m_files.cend() && (*it)->stamp == stamp)
            return *it;
        QByteArray data;
        if (!readFile(path, &data)) {
            m_files.remove(path);
            return nullptr;
        }
        // Stamped before the read: a change made during it is seen next time.
        auto parsed = parse(data, stamp);
        if (m_files.size() >= kMaxCachedFiles)
            m_files.clear();
        m_files.insert(path, parsed);
        return parsed;
    }

    void forget(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        m_files.remove(path);
    }

private:
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const ParsedFile>> m_files;
};

ParsedFiles &parsedFiles()
{
    static ParsedFiles files;
    return files;
}

}  // namespace

ProfileData ProfileData::parse(const QByteArray &bytes)
{
    ProfileData r;
    r.m_sections = platform::parse(bytes, Stamp())->sections;
    return r;
}

QString ProfileData::value(const QString &section, const QString &key, const QString &defaultValue,
                           int maxChars) const
{
    if (maxChars <= 0)
        return {};
    const auto sec = m_sections.constFind(foldedName(trimBlanks(section)));
    if (sec != m_sections.cend()) {
        const auto value = sec->constFind(foldedName(trimBlanks(key)));
        if (value != sec->cend())
            return value->left(maxChars);
    }
    return defaultValue.left(maxChars);
}

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file, int maxChars)
{
    if (maxChars <= 0)
        return {};
    const QString fallback = defaultValue.left(maxChars);
    const std::shared_ptr<const ParsedFile> parsed = parsedFiles().get(file);
    if (!parsed)
        return fallback;
    const auto sec = parsed->sections.constFind(foldedName(trimBlanks(section)));
    if (sec == parsed->sections.cend())
        return fallback;
    const auto value = sec->constFind(foldedName(trimBlanks(key)));
    if (value == sec->cend())
        return fallback;
    return value->left(maxChars);
}

bool isSafeProfileEntry(const QString &section, const QString &key, const QString &value)
{
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value))
        return false;
    const QString k = trimBlanks(key);
    if (k.isEmpty() || k.contains(u'=') || k.startsWith(u';') || k.startsWith(u'['))
        return false;
    return true;
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file)
{
    if (!isSafeProfileEntry(section, key, value))
        return false;
    const QString wantedSection = trimBlanks(section);
    const QString wantedKey = trimBlanks(key);

    QByteArray data;
    const bool existed = QFileInfo::exists(file);
    if (existed && !readFile(file, &data))
        return false;

    // New lines follow the file's own line ends; a new file gets CR LF.
    const qsizetype firstLf = data.indexOf('\n');
    const QByteArray eol = (firstLf > 0 && data[firstLf - 1] != '\r') ? QByteArray("\n") : QByteArray("\r\n");
    const QByteArray encodedValue = toCp1252(value);

    const Lookup found = find(data, wantedSection, wantedKey);
    QByteArray out;
    if (found.keyFound) {
        // Only the value changes: the key's name, the blanks before the value
        // and the line's end are kept, and so is every other line.
        const Line &line = found.key;
        qsizetype valueFrom = line.afterEquals;
        qsizetype lineEnd = line.end;
        while (valueFrom < lineEnd && data[valueFrom] != '\r' && isBlank(data[valueFrom]))
            ++valueFrom;
        if (lineEnd > line.begin && data[lineEnd - 1] == '\r')
            --lineEnd;
        out.reserve(data.size() + encodedValue.size());
        out.append(data.constData(), valueFrom);
        out.append(encodedValue);
        out.append(data.constData() + lineEnd, data.size() - lineEnd);
    } else {
        const QByteArray keyLine = toCp1252(wantedKey) + '=' + encodedValue + eol;
        const qsizetype at = found.sectionFound ? found.insertAt : data.size();
        out.reserve(data.size() + keyLine.size() + wantedSection.size() + 8);
        out.append(data.constData(), at);
        if (at > 0 && out.back() != '\n')
            out.append(eol);
        if (!found.sectionFound)
            out.append('[' + toCp1252(wantedSection) + ']' + eol);
        out.append(keyLine);
        out.append(data.constData() + at, data.size() - at);
    }

    if (existed && out == data)
        return true;
    // Whatever happens to the write, the next read looks at the file again.
    parsedFiles().forget(file);
    ForgetFileStatus();
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    const bool written = f.commit();
    parsedFiles().forget(file);
    ForgetFileStatus();
    return written;
}

}  // namespace platform
