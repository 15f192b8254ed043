// The folders' order: core/ includes no folder above lobby/ and from lobby/
// only what core/layering.h lists; platform/ includes nothing but itself.
// Walks the source tree as it is, so a new include is caught the day it is
// written.
#include "buildpaths.h"
#include "core/layering.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// Every "folder/..." include of the project in the files of one folder, as
// "file.cpp -> folder/header.h".
QStringList projectIncludes(const QString &folder)
{
    QStringList out;
    // The multiline option lets ^ match at every line start, not just at the start of the file.
    // Includes in angle brackets do not match, nor do those behind a // mark.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QDirIterator it(QStringLiteral(CORVANTH_SOURCE_DIR "/") + folder, {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        // Names are relative to the searched folder, so a file in a subfolder keeps that part of
        // its path in the edge.
        const QString file = QDir(QStringLiteral(CORVANTH_SOURCE_DIR "/") + folder).relativeFilePath(path);
        for (auto m = include.globalMatch(text); m.hasNext();)
            out << file + " -> " + m.next().captured(1);
    }
    // The directory iterator promises no order; sorting keeps failure messages the same from run
    // to run.
    out.sort();
    return out;
}

// Gives the first path part of the included header: "a.cpp -> lobby/b.h" yields "lobby". A header
// named without a folder yields an empty string, which both tests accept.
QString folderOf(const QString &edge)
{
    const QString header = edge.section(" -> ", 1);
    return header.contains(u'/') ? header.section(u'/', 0, 0) : QString();
}

}  // namespace

TEST(Layering, CoreIncludesOnlyTheListedLobbyHeadersAndNothingAbove)
{
    // Rows are joined into the same text form as the edges, so a permission covers one file and
    // one header together. Another core file including the same lobby header is still refused.
    QSet<QString> allowed;
    for (const auto &row : layering::kCoreLobbyIncludes)
        allowed << QString::fromLatin1(row.coreFile) + " -> " + QString::fromLatin1(row.lobbyHeader);

    const QStringList edges = projectIncludes("core");
    // With no edges the refused list would be empty too, and the check would pass without having
    // looked at anything.
    ASSERT_FALSE(edges.isEmpty()) << "the source tree was not found at " CORVANTH_SOURCE_DIR;
    QStringList refused;
    QSet<QString> used;
    for (const QString &edge : edges) {
        const QString folder = folderOf(edge);
        if (folder.isEmpty() || folder == "core" || folder == "platform")
            continue;
        if (folder == "lobby" && allowed.contains(edge))
            used << edge;
        else
            refused << edge;
    }
    EXPECT_TRUE(refused.isEmpty()) << "core/ includes a later subsystem:\n  " << refused.join("\n  ").toStdString();
    // What remains are rows that no include matched, so the list has to shrink when a core file
    // drops a lobby header.
    const QStringList stale = QStringList((allowed - used).values());
    EXPECT_TRUE(stale.isEmpty()) << "listed in core/layering.h but no longer included:\n  "
                                 << stale.join("\n  ").toStdString();
}

TEST(Layering, PlatformIncludesNothingOfTheGame)
{
    const QStringList edges = projectIncludes("platform");
    ASSERT_FALSE(edges.isEmpty());
    QStringList refused;
    for (const QString &edge : edges) {
        const QString folder = folderOf(edge);
        // Unlike core/, this folder has no list of exceptions: one include from another named
        // folder fails the test.
        if (!folder.isEmpty() && folder != "platform")
            refused << edge;
    }
    EXPECT_TRUE(refused.isEmpty()) << "platform/ includes the game:\n  " << refused.join("\n  ").toStdString();
}
