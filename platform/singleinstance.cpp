#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace platform {

namespace {

const QByteArray kRaise = "raise\n";

}  // namespace

// A name the local socket layer accepts whatever the key holds.
QString SingleInstance::serverName(const QString &key)
{
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QStringLiteral("corvanth-") + QString::fromLatin1(h);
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

bool SingleInstance::acquire()
{
    if (m_server)
        return true;
    const QString name = serverName(m_key);

    // Another copy answers on the name: ask it to come to the front.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            probe.write(kRaise);
            probe.waitForBytesWritten(1000);
            probe.disconnectFromServer();
            if (probe.state() != QLocalSocket::UnconnectedState)
                probe.waitForDisconnected(1000);
            return false;
        }
    }

    // Nobody answers: a name left behind by a copy that crashed is removed.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            auto readRaise = [this, s] {
                while (s->canReadLine()) {
                    if (s->readLine().trimmed() == "raise")
                        emit raiseRequested();
                }
            };
            connect(s, &QLocalSocket::readyRead, this, readRaise);
            readRaise();
        }
    });
    // When listening fails all the same, this copy still runs: better two
    // copies than none.
    m_server->listen(name);
    return true;
}

void BringToFront(QWidget *w)
{
    // Minimising keeps the maximised (or full-screen) state beside the
    // minimised one; taking only the latter away restores the window as it
    // was, where showNormal would drop both.
    if (w->isMinimized())
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    w->raise();
    w->activateWindow();
}

}  // namespace platform
