// Loading a long playlist into the music player: the window opened, a
// playlist file of 1,000, 10,000 and 100,000 songs read into it and the
// window shown and drawn. Beside it a bare Qt baseline reads the same file
// line by line into a QListWidget in a plain window, shown and drawn, its
// rows of one height as the player's list sets them. Both run one after the
// other in the same process; reported:
//   per_song_us  time of one load per song (flat when linear)
//   ratio        ours / bare, median over the rounds
//   tags_read    tags the player read for the load (only the songs shown
//                or selected are read)
// and, at the end, the per-song cost at each size and at 100,000 over 1,000.
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "core/forms.h"
#include "core/globals.h"
#include "pastimes/frmmp3.h"
#include "pastimes/mp3playlist.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

QTemporaryDir *gFolder = nullptr;

QString WritePlaylist(int songs)
{
    const QString path = gFolder->filePath(QStringLiteral("bench%1.mpl").arg(songs));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray text;
    for (int i = 0; i < songs; ++i) {
        const char *kinds[] = {"mp3", "wav", "mid"};
        text += QStringLiteral("/home/listener/Music/Band %1/Album %2/Band %1 - %3 - Song number %4.%5\r\n")
                    .arg(i % 97)
                    .arg(i % 13)
                    .arg(i % 20 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(QLatin1String(kinds[i % 3]))
                    .toUtf8();
    }
    file.write(text);
    return path;
}

int gTagsRead = 0;
std::map<int, double> gPerSong;  // songs -> ours' median per song, µs

double LoadOurs(const QString &playlist)
{
    QElapsedTimer t;
    t.start();
    frmMp3 &player = Forms::get<frmMp3>();
    player.LoadPlaylist(playlist);
    player.show();
    QCoreApplication::processEvents();
    player.lstPlayList1->repaint();
    const double us = t.nsecsElapsed() / 1000.0;
    gTagsRead = player.playlist().tagsRead();
    Forms::unload<frmMp3>();
    return us;
}

double LoadBare(const QString &playlist)
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    auto *list = new QListWidget(&window);
    list->setUniformItemSizes(true);
    (new QVBoxLayout(&window))->addWidget(list);
    window.resize(299, 294);
    QFile file(playlist);
    if (file.open(QIODevice::ReadOnly)) {
        QStringList names;
        while (!file.atEnd())
            names << QString::fromUtf8(file.readLine()).trimmed();
        list->addItems(names);
    }
    window.show();
    QCoreApplication::processEvents();
    list->repaint();
    return t.nsecsElapsed() / 1000.0;
}

void BM_LoadPlaylistBesideBare(benchmark::State &state)
{
    const int songs = static_cast<int>(state.range(0));
    const QString playlist = WritePlaylist(songs);
    const BesideBare rounds =
        RunBesideBare(state, [&] { return LoadOurs(playlist); }, [&] { return LoadBare(playlist); });
    rounds.report(state, "per_song_us", songs);
    gPerSong[songs] = rounds.oursMedian() / songs;
    state.counters["tags_read"] = gTagsRead;
}

}  // namespace

BENCHMARK(BM_LoadPlaylistBesideBare)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    QTemporaryDir folder;
    gFolder = &folder;
    // A program folder of its own, with the build's skins: the player's
    // options file is written nowhere else.
    platform::setProgramFolder(folder.path());
    QDir().mkpath(folder.filePath(QStringLiteral("skins")));
    QFile::copy(BuiltProgramFolder() + QStringLiteral("/skins/musicbox.jpg"),
                folder.filePath(QStringLiteral("skins/musicbox.jpg")));
    gstrNick = QStringLiteral("bencher");

    program.run();
    PrintPerLine("playlist load", "song", gPerSong);
    return 0;
}
