#include "platform/singleinstance.h"

#include "platform/x11activation.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray kRaise = "raise";
const QByteArray kStartupId = "startup-id ";
const QByteArray kActivationToken = "activation-token ";
const QByteArray kX11Time = "x11-time ";

// What the desktop handed this start, kept before the toolkit removes it.
ActivationProof &startupEnvironment()
{
    static ActivationProof kept;
    return kept;
}

// A value that fits on one line of the message: text, no control bytes.
bool isLineValue(const QByteArray &value)
{
    if (value.isEmpty())
        return false;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Whether the process at the other end of a local connection runs as this
// one's user. Anyone on the machine can reach an abstract socket.
bool peerIsOwnUser(const QLocalSocket *peer)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::getuid();
}

// How long the desktop may take to hand a window the focus before the window
// asks for attention instead.
constexpr int kFocusGraceMs = 1500;

}  // namespace

void KeepStartupEnvironment(const QByteArray &displayOption)
{
    startupEnvironment().startupId = qgetenv("DESKTOP_STARTUP_ID");
    startupEnvironment().activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
    x11::KeepToolkitDisplay(displayOption);
}

ActivationProof ProofOfThisStart()
{
    ActivationProof proof = startupEnvironment();
    proof.x11Time = x11::ServerTime();
    return proof;
}

bool ReadRequestLine(const QByteArray &line, ActivationProof &pending)
{
    const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
    if (text.trimmed() == kRaise)
        return true;
    if (text.startsWith(kStartupId)) {
        const QByteArray value = text.mid(kStartupId.size());
        if (isLineValue(value))
            pending.startupId = value;
    } else if (text.startsWith(kActivationToken)) {
        const QByteArray value = text.mid(kActivationToken.size());
        if (isLineValue(value))
            pending.activationToken = value;
    } else if (text.startsWith(kX11Time)) {
        bool ok = false;
        const QByteArray digits = text.mid(kX11Time.size());
        const quint32 time = digits.toUInt(&ok);
        if (ok && time != 0 && !digits.startsWith('+') && !digits.startsWith('-'))
            pending.x11Time = time;
    }
    return false;
}

QByteArray SingleInstance::requestFor(const ActivationProof &proof)
{
    QByteArray message;
    // A value that would not fit on its line, or not within the limits the
    // first copy reads, is left out: the request itself must get through.
    const auto add = [&](const QByteArray &key, const QByteArray &value) {
        if (isLineValue(value) && key.size() + value.size() + 1 <= kMaxLine)
            message += key + value + '\n';
    };
    add(kStartupId, proof.startupId);
    add(kActivationToken, proof.activationToken);
    if (proof.x11Time != 0)
        add(kX11Time, QByteArray::number(proof.x11Time));
    return message + kRaise + '\n';
}

// A name the local socket layer accepts whatever the key holds, with the
// user's id in it: two users starting one folder (a shared build) each run a
// copy of their own.
QString SingleInstance::serverName(const QString &key)
{
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QStringLiteral("corvanth-%1-").arg(::getuid()) + QString::fromLatin1(h);
}

QString SingleInstance::keyForFolder(const QString &programFolder)
{
    const QFileInfo info(programFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty())  // not there (yet): the cleaned absolute spelling
        folder = QDir::cleanPath(info.absoluteFilePath());
    return QStringLiteral("Corvanth:") + folder;
}

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::acquire(const ActivationProof &proof)
{
    return acquire([&proof] { return proof; });
}

bool SingleInstance::acquire(const std::function<ActivationProof()> &proof)
{
    if (m_server)
        return true;
    const QString name = serverName(m_key);

    // Another copy answers on the name: ask it to come to the front. The
    // name is an abstract socket's: it lives in no folder, so every start
    // finds it whatever its TMPDIR, and it goes with the copy that holds it.
    {
        QLocalSocket probe;
        probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            probe.write(requestFor(proof()));
            probe.waitForBytesWritten(1000);
            probe.disconnectFromServer();
            if (probe.state() != QLocalSocket::UnconnectedState)
                probe.waitForDisconnected(1000);
            return false;
        }
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            // Requests come from this user's own copies only.
            if (!peerIsOwnUser(s)) {
                s->abort();
                s->deleteLater();
                continue;
            }
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // What this peer has sent so far lives as long as the connection.
            auto sent = std::make_shared<PeerState>();
            connect(s, &QLocalSocket::readyRead, this, [this, s, sent] { readRequests(s, *sent); });
            readRequests(s, *sent);
        }
    });
    // When listening fails all the same, this copy still runs: better two
    // copies than none.
    m_server->listen(name);
    return true;
}

void SingleInstance::readRequests(QLocalSocket *peer, PeerState &state)
{
    const auto cutOff = [peer] {
        peer->abort();
        peer->deleteLater();
    };
    while (peer->canReadLine()) {
        const QByteArray line = peer->readLine(kMaxLine + 1);
        state.bytes += line.size();
        if (!line.endsWith('\n') || state.bytes > kMaxMessage)
            return cutOff();
        if (ReadRequestLine(line.chopped(1), state.pending)) {
            const ActivationProof proof = std::exchange(state.pending, ActivationProof());
            emit raiseRequested(proof);
        }
    }
    // No end of line within the limits: a peer that is not a copy of this program.
    if (peer->bytesAvailable() > kMaxLine || state.bytes + peer->bytesAvailable() > kMaxMessage)
        cutOff();
}

void BringToFront(QWidget *w, const ActivationProof &proof)
{
    // Minimising keeps the maximised (or full-screen) state beside the
    // minimised one; taking only the latter away restores the window as it
    // was, where showNormal would drop both.
    if (w->isMinimized())
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    w->raise();
    // On X11 the activation carries the later start's time: the toolkit's own
    // would carry the last event this copy saw, older than the person's last
    // click elsewhere, and a window manager that prevents focus stealing
    // would leave the window behind.
    if (!x11::Activate(w, proof))
        w->activateWindow();
    // Still no window of the program holds the focus: the desktop refused it.
    QTimer::singleShot(kFocusGraceMs, w, [w] {
        if (!QApplication::activeWindow())
            QApplication::alert(w);
    });
}

}  // namespace platform
