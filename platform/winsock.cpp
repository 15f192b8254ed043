#include "platform/winsock.h"

#include "platform/errors.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <utility>

namespace platform {

namespace {

// Numbers the old control used that only this file needs.
constexpr int InvalidPropertyValue = 380;
constexpr int WrongState = 40006;  // send while not connected

int errorNumber(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
        return err::ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return err::HostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return err::TimedOut;
    case QAbstractSocket::AddressInUseError:
        return err::AddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::NetworkError:
        return 10065;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    default:
        return 10053;
    }
}

}  // namespace

Winsock::Winsock(QObject *parent) : QObject(parent) {}

Winsock::~Winsock()
{
    // Drop the socket before our members go, so that its last signals
    // (aborting emits some) never reach a half-destroyed object.
    resetSocket();
}

void Winsock::post(std::function<void()> emitter)
{
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, emitter = std::move(emitter)] {
            if (generation == m_generation)
                emitter();
        },
        Qt::QueuedConnection);
}

void Winsock::resetSocket()
{
    ++m_generation;
    m_sendSizes.clear();
    m_written = 0;
    m_readingHeld = false;
    if (!m_socket)
        return;
    QTcpSocket *old = std::exchange(m_socket, nullptr);
    QObject::disconnect(old, nullptr, this, nullptr);
    old->abort();
    // The old socket may be the one whose signal is being handled further up
    // the stack; let the event loop delete it.
    old->deleteLater();
}

void Winsock::Connect()
{
    if (m_state != sckClosed)
        throw RuntimeError(err::InvalidOperation, "Invalid operation at current state");
    if (LocalPort < 0 || LocalPort > 65535)
        throw RuntimeError(InvalidPropertyValue, "Invalid property value (LocalPort)");
    if (RemotePort <= 0 || RemotePort > 65535)
        throw RuntimeError(InvalidPropertyValue, "Invalid property value (RemotePort)");

    resetSocket();
    m_received.clear();
    auto *socket = new QTcpSocket(this);
    // Bounded, so that what is not read while reading is held stays with the
    // system and the sender rather than piling up here.
    socket->setReadBufferSize(kReadBufferBytes);
    // The local port is taken now, so a busy port is told to the caller at
    // once rather than as a later event.
    if (LocalPort != 0 && !socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(LocalPort))) {
        const QAbstractSocket::SocketError e = socket->error();
        const QString text = socket->errorString();
        delete socket;
        if (e == QAbstractSocket::AddressInUseError)
            throw RuntimeError(err::AddressInUse, "Address in use");
        throw RuntimeError(errorNumber(e), text);
    }
    m_socket = socket;
    const quint64 generation = m_generation;

    connect(socket, &QTcpSocket::connected, this, [this, generation] {
        if (generation != m_generation || m_state != sckConnecting)
            return;
        m_state = sckConnected;
        post([this] { emit Connected(); });
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, generation] {
        if (generation != m_generation || m_readingHeld)
            return;
        takeArrived();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, generation](qint64 n) {
        if (generation != m_generation)
            return;
        m_written += n;
        // One SendComplete per SendData, once all of its bytes have gone.
        while (!m_sendSizes.empty() && m_written >= m_sendSizes.front()) {
            m_written -= m_sendSizes.front();
            m_sendSizes.pop_front();
            post([this] { emit SendComplete(); });
        }
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, generation, socket](QAbstractSocket::SocketError e) {
        if (generation != m_generation)
            return;
        if (e == QAbstractSocket::RemoteHostClosedError && m_state == sckConnected) {
            onPeerClosed();
            return;
        }
        if (m_state != sckConnecting && m_state != sckConnected)
            return;  // already reported
        m_state = sckError;
        const int number = errorNumber(e);
        const QString text = socket->errorString();
        post([this, number, text] { emit Error(number, text); });
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, generation] {
        if (generation != m_generation)
            return;
        onPeerClosed();
    });

    m_state = sckConnecting;
    socket->connectToHost(RemoteHost, static_cast<quint16>(RemotePort));
}

void Winsock::takeArrived()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_received.append(bytes);
    const qint64 total = m_received.size();
    post([this, total] { emit DataArrival(total); });
}

void Winsock::HoldReading(bool hold)
{
    if (hold == m_readingHeld)
        return;
    m_readingHeld = hold;
    if (!hold && m_socket && m_state == sckConnected)
        takeArrived();
}

void Winsock::onPeerClosed()
{
    if (m_state != sckConnected || !m_socket)
        return;
    // What the peer sent just before closing is still delivered, ahead of the
    // close.
    const QByteArray rest = m_socket->readAll();
    if (!rest.isEmpty()) {
        m_received.append(rest);
        const qint64 total = m_received.size();
        post([this, total] { emit DataArrival(total); });
    }
    m_state = sckClosing;
    m_sendSizes.clear();
    m_written = 0;
    post([this] { emit Closed(); });
}

void Winsock::Close()
{
    resetSocket();
    m_received.clear();
    m_state = sckClosed;
}

void Winsock::SendData(const QByteArray &data)
{
    if (m_state != sckConnected || !m_socket)
        throw RuntimeError(WrongState, "Wrong protocol or connection state for the requested transaction or request");
    if (data.isEmpty()) {
        if (m_sendSizes.empty())
            post([this] { emit SendComplete(); });
        else
            m_sendSizes.push_back(0);  // completes right after the sends before it
        return;
    }
    if (m_socket->write(data) != data.size())
        throw RuntimeError(WrongState, m_socket->errorString());
    m_sendSizes.push_back(data.size());
}

QByteArray Winsock::GetData()
{
    return std::exchange(m_received, QByteArray());
}

}  // namespace platform
