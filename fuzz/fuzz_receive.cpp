// Arbitrary bytes through the receive loop with every handler that exists.
// Boxes are answered, the program's end, addresses and sounds are recorded,
// and time is a fake clock, so nothing blocks or ends the process. The first
// byte sets how many bytes each data arrival carries, so lines are also cut
// across arrivals.
//
// The program folder holds the shipped text files (language file, deck
// database), so a login reaches the lobby instead of ending the session for a
// missing deck. Every input starts from a program without windows and with
// only those files: what one input loaded or wrote is gone before the next, so
// an input does the same whenever it runs, and nothing piles up over a long
// run.
//
// Memory over a long run: without the sanitizers the heap grows by under a
// kilobyte an input, in Qt's style and icon drawings, whether the windows are
// unloaded after each input or kept; no allocation of the client's own code
// is left behind. What grows by hundreds of megabytes
// is AddressSanitizer's bookkeeping: its quarantine of freed memory (256 MB
// by default, which every window unloaded fills) and the stack it records
// for every allocation. For runs of hours:
//   ASAN_OPTIONS=quarantine_size_mb=64:malloc_context_size=5
#include "app/subsystems.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/sound.h"
#include "lobby/privatemessages.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPixmapCache>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The pictures the connection window loads, drawn here.
void WriteSkins(const QString &folder)
{
    QDir().mkpath(folder + "/skins");
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray gif;  // Qt reads GIF but cannot write it: a one-pixel GIF by hand
    static const unsigned char tiny[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                         0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                         0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    gif = QByteArray(reinterpret_cast<const char *>(tiny), sizeof tiny);
    for (const char *name : {"trading.jpg", "card-back.gif", "card-zdblock.gif", "bolt.gif", "sword.gif"})
        WriteFile(folder + "/skins/" + name, gif);
    QByteArray cur;
    QBuffer buffer(&cur);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "ico").write(image);
    if (cur.size() > 3)
        cur[2] = 2;  // type word: cursor
    WriteFile(folder + "/skins/handofzult.cur", cur);
}

// The program folder of every run; removed when the process ends.
std::filesystem::path g_folder;
// What it holds before any input: the rest is written by an input.
std::vector<std::filesystem::path> g_shipped;

void RemoveFolder()
{
    // Plain C++ and no Qt: this runs at exit, when Qt's own globals may
    // already be gone.
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

// Removes what the last input wrote (messages, statistics, logs, options).
// Inputs write into folders of their own, never into the shipped ones.
void RemoveWritten()
{
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(g_folder, ignored)) {
        if (std::find(g_shipped.begin(), g_shipped.end(), entry.path()) == g_shipped.end())
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never destroyed: a function-static application would be
    // destroyed at exit after Qt's per-thread data, and crash the process
    // after libFuzzer has reported a clean run.
    static QApplication *const app = new QApplication(*argc, *argv);
    (void)app;
    QApplication::setQuitOnLastWindowClosed(false);
    JoinSubsystems();
    platform::setDialogResponder([](const platform::DialogRecord &) { return platform::DialogAnswer{}; });
    platform::setEndProgramHandler([] {});
    platform::setShellOpener([](const QUrl &) { return true; });
    platform::Clock::install(new platform::FakeClock());
    setSoundPlayer([](const QString &) {});
    // Handlers write option files, each synced to disk: memory-backed
    // storage, where there is one, keeps the runs fast.
    QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm/fuzz_receive-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/fuzz_receive-XXXXXX"));
    folder.setAutoRemove(false);
    g_folder = folder.path().toStdString();
    std::atexit(RemoveFolder);
    platform::setProgramFolder(folder.path());
    std::error_code copyError;
    std::filesystem::copy(CORVANTH_ASSETS_DIR, g_folder, std::filesystem::copy_options::recursive, copyError);
    if (copyError)
        std::abort();  // without the deck every login ends at once: no use fuzzing
    WriteSkins(folder.path());
    for (const auto &entry : std::filesystem::directory_iterator(g_folder))
        g_shipped.push_back(entry.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    ResetGlobals();
    // The player the seeds log in: the start window, which would give the
    // name, is not loaded.
    gstrNick = QStringLiteral("fuzzer");
    platform::resetProgramEnded();
    const qsizetype arrival = data[0] == 0 ? static_cast<qsizetype>(size) : data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    QPointer<frmCon> con(&Forms::get<frmCon>());
    con->ClearReceiveBuffer();
    con->packetblock = 0;
    for (qsizetype at = 0; at < bytes.size() && con; at += arrival)
        con->receiveBytes(bytes.mid(at, arrival));
    // What is left (a line without its CR, or text held back by UPDATE) goes
    // with this input, and so does every window it loaded, as at the end of
    // the program but without ending it.
    if (con)
        con->ClearReceiveBuffer();
    Forms::UnloadInOrder();
    Forms::unload<frmCon>();
    PreparePmWindowPool();
    // Windows without a place in the unload order (menus, boxes of their
    // own) stay in the program until its end; here they go with the input.
    QList<QPointer<QWidget>> left;
    for (QWidget *w : QApplication::topLevelWidgets())
        left.append(w);
    for (const QPointer<QWidget> &w : left)
        delete w.data();
    // Objects handed to deleteLater are deleted by an event loop, which a
    // fuzzer never returns to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The style's drawings of the windows just gone: a cache that would fill
    // to its limit over the first thousands of inputs.
    QPixmapCache::clear();
    RemoveWritten();
    return 0;
}
