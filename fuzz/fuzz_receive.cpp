// Arbitrary bytes through the receive loop with every handler that exists.
// Boxes are answered, the program's end, addresses and sounds are recorded,
// and time is a fake clock, so nothing blocks or ends the process. The first
// byte sets how many bytes each data arrival carries, so lines are also cut
// across arrivals.
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/sound.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    for (const char *name : {"card-back.gif", "card-zdblock.gif", "bolt.gif", "sword.gif"})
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
std::string g_folder;

void RemoveFolder()
{
    // Plain C++ and no Qt: this runs at exit, when Qt's own globals may
    // already be gone.
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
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
    platform::setDialogResponder([](const platform::DialogRecord &) { return platform::DialogAnswer{}; });
    platform::setEndProgramHandler([] {});
    platform::setShellOpener([](const QUrl &) { return true; });
    platform::Clock::install(new platform::FakeClock());
    setSoundPlayer([](const QString &) {});
    QTemporaryDir folder;
    folder.setAutoRemove(false);
    g_folder = folder.path().toStdString();
    std::atexit(RemoveFolder);
    platform::setProgramFolder(folder.path());
    WriteSkins(folder.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    ResetGlobals();
    platform::resetProgramEnded();
    const qsizetype arrival = data[0] == 0 ? static_cast<qsizetype>(size) : data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    QPointer<frmCon> con(&Forms::get<frmCon>());
    con->ClearReceiveBuffer();
    con->packetblock = 0;
    for (qsizetype at = 0; at < bytes.size() && con; at += arrival)
        con->receiveBytes(bytes.mid(at, arrival));
    // What is left (a line without its CR, or text held back by UPDATE) goes
    // with this input.
    if (con)
        con->ClearReceiveBuffer();
    return 0;
}
