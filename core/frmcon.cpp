#include "core/frmcon.h"

#include "core/corewords.h"
#include "core/dispatch.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/scrambler.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "lobby/chatwriters.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/desktopfocus.h"
#include "platform/colors.h"
#include "platform/cursorfile.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/paths.h"
#include "platform/program.h"


namespace {

constexpr char CR = '\r';

}  // namespace

frmCon::frmCon()
{
    // Queued: a handler may unload this window (ShutDown), and the socket is
    // part of it, so no handler may run inside the socket's own emission.
    connect(&Winsock, &platform::Winsock::Connected, this, &frmCon::Winsock_Connect, Qt::QueuedConnection);
    connect(&Winsock, &platform::Winsock::DataArrival, this, &frmCon::Winsock_DataArrival, Qt::QueuedConnection);
    connect(&Winsock, &platform::Winsock::SendComplete, this, &frmCon::Winsock_SendComplete, Qt::QueuedConnection);
    connect(&Winsock, &platform::Winsock::Closed, this, &frmCon::Winsock_Close, Qt::QueuedConnection);
    connect(&Winsock, &platform::Winsock::Error, this, &frmCon::Winsock_Error, Qt::QueuedConnection);
    tmrQuitAnswer.setInterval(kQuitAnswerWaitMs);
    tmrQuitAnswer.onTick = [this] { tmrQuitAnswer_Timer(); };
}

frmCon::~frmCon() = default;

void frmCon::Form_Load()
{
    // The window's own picture. It is never shown, so it is not kept, but a
    // program folder without it fails here, at start, like one without the
    // pictures below.
    LoadPicture(QStringLiteral("skins/trading.jpg"));
    // Pictures other windows take from here: card back, blocked cell (also the
    // memory game's matched pair), combo bolt, battle sword, hand pointer.
    img[0] = LoadPicture(QStringLiteral("skins/card-back.gif"));
    img[1] = LoadPicture(QStringLiteral("skins/card-zdblock.gif"));
    img[2] = LoadPicture(QStringLiteral("skins/bolt.gif"));
    img[3] = LoadPicture(QStringLiteral("skins/sword.gif"));
    // With the hot spot the file gives (the fingertip), not the picture's centre.
    handCursor = platform::LoadCursorFile(platform::FindAsset(QStringLiteral("skins/handofzult.cur")));
}

void frmCon::Form_Unload()
{
    IgnoreErrors([this] { Winsock.Close(); });
}

// --- Sending -------------------------------------------------------------

void frmCon::refuseUnsendableLine()
{
    ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QStringLiteral("unsendable")),
               platform::vbRed);
}

void frmCon::SendToServer(const QString &line)
{
    Steps step(this);
    try {
        bool encodable = true;
        const QByteArray bytes = platform::toCp1252(line, &encodable);
        std::optional<QByteArray> scrambled;
        if (encodable)
            scrambled = ScrambleLine(bytes);
        // A character that scrambles to CR before the end would cut the line
        // in two on the wire, and the second half would reach the server as a
        // command of its own: such a line is refused like an unsendable one.
        if (scrambled) {
            const qsizetype cr = scrambled->indexOf(CR);
            if (cr >= 0 && cr < scrambled->size() - 1)
                scrambled.reset();
        }
        if (!scrambled) {
            // Nothing of the line goes out; the session goes on.
            refuseUnsendableLine();
            return;
        }
        if (!scrambled->endsWith(CR))
            scrambled->append(CR);
        gstrDataWaitingToBeSent.append(*scrambled);
        // A send further down the call stack is waiting: it sends the queue.
        if (gblnSendingData)
            return;

        while (!gstrDataWaitingToBeSent.isEmpty()) {
            if (Winsock.State() == platform::Winsock::sckConnected) {
                gblnSendingData = true;
                const QByteArray block = std::exchange(gstrDataWaitingToBeSent, QByteArray());
                Winsock.SendData(block);
                do {
                    // Events run here: lines sent meanwhile join the queue.
                    platform::DoEvents();
                    if (!step.alive())
                        return;  // unloaded while waiting
                    if (Winsock.State() != platform::Winsock::sckConnected)
                        gblnSendingData = false;
                } while (gblnSendingData);
            } else {
                // Not connected: the queued lines are dropped.
                gblnSendingData = false;
                gstrDataWaitingToBeSent.clear();
            }
        }
        gblnSendingData = false;
    } catch (const std::exception &e) {
        QString text = QString::fromLocal8Bit(e.what());
        if (auto *re = dynamic_cast<const platform::RuntimeError *>(&e))
            text = re->description();
        // The report may send QUIT itself: leave the send state usable first.
        if (step.alive())
            gblnSendingData = false;
        HandleError(text, 28);
    }
}

void frmCon::Winsock_SendComplete()
{
    gblnSendingData = false;
}

// --- Receiving -----------------------------------------------------------

void frmCon::Winsock_DataArrival(qint64 /*bytesTotal*/)
{
    receiveBytes(Winsock.GetData());
}

void frmCon::ClearReceiveBuffer()
{
    gstrDataWaitingToBeProcessed.clear();
    // A new connection reads the shift again.
    receiveTableReady = false;
}

QString frmCon::decodeLine(QByteArrayView wire) const
{
    QString line(wire.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    const auto *in = reinterpret_cast<const unsigned char *>(wire.data());
    for (qsizetype i = 0, n = wire.size(); i < n; ++i)
        out[i] = receiveTable[in[i]];
    return line;
}

void frmCon::receiveBytes(QByteArrayView bytes)
{
    // Blocked (UPDATE): nothing more is handled, so nothing more is kept.
    if (packetblock == 1)
        return;
    gstrDataWaitingToBeProcessed.append(bytes);
    // Dispatching already (a handler further down the call stack waits): that
    // loop takes these lines, in order, once the handler returns. Until then
    // no more is read than a few megabytes.
    if (gblnProcessingData) {
        if (gstrDataWaitingToBeProcessed.pending() > kMostWaitingBytes)
            Winsock.HoldReading(true);
        return;
    }

    Steps step(this);
    gblnProcessingData = true;
    // The lines of one arrival are one burst: what they read of the files is
    // looked up once, and their handlers' courtesy pumps poll the system now
    // and then instead of once a line.
    const platform::Burst burst;
    if (!receiveTableReady) {
        // Unscrambling wraps modulo 256, so every wire byte has a character.
        const std::array<char16_t, 256> &cp1252 = platform::cp1252Table();
        const int shift = ReceiveShift();
        for (int b = 0; b < 256; ++b)
            receiveTable[b] = cp1252[(b - shift) & 0xFF];
        receiveTableReady = true;
    }
    QByteArrayView taken;
    for (;;) {
        reportDroppedLines();
        if (!step.alive())
            return;
        if (!gstrDataWaitingToBeProcessed.takeLine(&taken)) {
            // A line dropped for its length: its notice comes first, then the
            // lines behind it.
            if (gstrDataWaitingToBeProcessed.hasLine())
                continue;
            break;
        }
        // The view lasts only until the next arrival: the line is decoded
        // out of it before its handler can pump events.
        const QString line = decodeLine(taken);
        dispatchLine(line);
        if (!step.alive())
            return;  // a handler unloaded the window (ShutDown)
        if (packetblock == 1) {
            // UPDATE: nothing more is dispatched, and what is left is dropped.
            gstrDataWaitingToBeProcessed.clear();
            break;
        }
    }
    // Once per arrival, so a burst of lines costs time in proportion to its
    // length.
    gstrDataWaitingToBeProcessed.compact();
    gblnProcessingData = false;
    // Everything that waited is handled: the socket is read again.
    Winsock.HoldReading(false);
    // A close that came meanwhile, unless the handlers closed the socket
    // themselves (a refusal does).
    if (m_closeAfterLines) {
        m_closeAfterLines = false;
        if (Winsock.State() == platform::Winsock::sckClosing)
            Winsock_Close();
    }
}

void frmCon::reportDroppedLines()
{
    // One notice per line dropped for its length; the session goes on.
    for (int n = gstrDataWaitingToBeProcessed.takeDropped(); n > 0; --n) {
        Steps step(this);
        IgnoreErrors([] {
            ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QStringLiteral("linetoolong")),
                       platform::vbRed);
        });
        if (!step.alive())
            return;
    }
}

void frmCon::dispatchLine(const QString &line)
{
    // Only the command word is read here, as a view of the line; handlers
    // split the line again.
    QStringView word(line);
    const qsizetype blank = word.indexOf(u' ');
    if (blank >= 0)
        word = word.first(blank);
    if (word.endsWith(u'\r'))
        word.chop(1);
    const DispatchHandler handler = FindHandler(word);
    if (!handler)
        return;
    // What a line opens is the program's own doing, not the person's: while
    // another program has the focus, it shows without taking it.
    const platform::OwnAccord ownAccord;
    // A failing handler ends neither the loop nor the session: it reports what
    // it must itself, and the next line is taken.
    try {
        handler(*this, line);
    } catch (...) {
    }
}

void core::ping(frmCon &con, const QString &)
{
    con.SendToServer(QStringLiteral("PING"));
}

// --- Connection events ---------------------------------------------------

void frmCon::Winsock_Connect()
{
    Trap(26, [this] {
        // A new connection starts with an empty buffer, so half a line left by
        // an earlier connection cannot join the first line of this one.
        ClearReceiveBuffer();
        frmstart *start = Forms::loaded<frmstart>();
        Steps startStep(start);
        if (start)
            start->label1->setText(GetLangText(QStringLiteral("connected")));
        PlaySoundEffect(sndConnMade);
        if (startStep.alive())
            start->Timer1->setEnabled(false);
        SendToServer(QStringLiteral("VERSION ") + ProgramVersion());
    });
}

void frmCon::Winsock_Error(int number, const QString & /*description*/)
{
    // Refused: the start window's connect timer reports the failure.
    if (number == platform::err::ConnectionRefused)
        return;
    IgnoreErrors([this] { Winsock.Close(); });
    frmstart *start = Forms::loaded<frmstart>();
    const bool atStart = start && start->isVisible();
    // The player is leaving: no answer to the QUIT can come any more.
    if (gintSessionState == 2 && !atStart) {
        ShutDown();
        return;
    }
    // In the lobby the client stays without a connection; later sends are
    // dropped.
    if (!atStart)
        return;
    // Connect again from a new local port. A port that cannot be bound (taken,
    // or not ours to use) is replaced by another draw; after a few the start
    // window's connect timer has the last word.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int port = platform::Clock::instance().randomInt(1000, 4999);
        start->label1->setText(GetLangText(QStringLiteral("proxyinuse")) + QString::number(port));
        start->txtproxy_port->setText(QString::number(port));
        Winsock.LocalPort = port;
        try {
            Winsock.Connect();
            return;
        } catch (const std::exception &) {
            IgnoreErrors([this] { Winsock.Close(); });
        }
    }
}

void frmCon::Winsock_Close()
{
    // The close is the server's last word: while a line it sent before is
    // still being handled (its box still open, a pause), the close waits
    // for it, so the player reads that box before the closed connection's.
    if (gblnProcessingData) {
        m_closeAfterLines = true;
        return;
    }
    Steps step(this);
    Trap(25, [&] {
        // The user is quitting and the server closed instead of answering:
        // no QUITOKAY can come any more, so this is the end, without a box.
        if (gintSessionState == 2) {
            IgnoreErrors([this] { Winsock.Close(); });
            ShutDown();
            return;
        }
        platform::MsgBox(GetLangText(QStringLiteral("closewinsock")), platform::vbOKOnly, platform::AppTitle());
        if (step.alive() && Winsock.State() != platform::Winsock::sckClosed) {
            Winsock.Close();
            if (gintSessionState == 1)
                ShutDown();
        }
        platform::EndProgram();
    });
}

void frmCon::tmrQuitAnswer_Timer()
{
    tmrQuitAnswer.setEnabled(false);
    // NOQUIT came meanwhile: the player is back in the lobby.
    if (gintSessionState != 2)
        return;
    IgnoreErrors([this] { Winsock.Close(); });
    ShutDown();
}

QCursor ProgramHandCursor()
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con && con->handCursor.shape() == Qt::BitmapCursor ? con->handCursor : QCursor(Qt::PointingHandCursor);
}

void SendLine(const QString &line)
{
    if (frmCon *con = Forms::loaded<frmCon>())
        con->SendToServer(line);
}
