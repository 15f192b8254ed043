#pragma once
// The client's TCP socket, behaving as the program expects of its old socket
// control, over QTcpSocket.
//
// State: 0 closed (before any connect and after Close), 6 connecting,
// 7 connected, 8 closing (the peer closed; stays until Close is called),
// 9 error (a failed connect; Close brings it back to 0).
// Connect binds LocalPort at once and throws RuntimeError 10048 when the port
// is taken; a refused connection (10061) and other failures arrive later as
// the Error signal. Signals are the old control's events: Connected,
// DataArrival, SendComplete, Closed (only when the peer closes, never after a
// local Close), Error. Bytes pass unchanged.
//
// Reading can be held: while held, nothing more is taken from the connection.
// The socket keeps at most kReadBufferBytes of what arrives; the rest waits in
// the system's buffers and then at the sender, whose sends wait as TCP
// intends. Nothing is lost: released, the reading goes on where it stopped.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QTcpSocket;

namespace platform {

class Winsock : public QObject {
    Q_OBJECT
public:
    enum StateValue { sckClosed = 0, sckConnecting = 6, sckConnected = 7, sckClosing = 8, sckError = 9 };
    // The most the socket takes from the system before the bytes are read.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

    explicit Winsock(QObject *parent = nullptr);
    ~Winsock() override;

    int LocalPort = 0;      // 0: any free port
    QString RemoteHost;
    int RemotePort = 0;

    int State() const { return m_state; }
    // Throws RuntimeError(10048) when LocalPort is in use and
    // RuntimeError(40020) when the socket is not closed.
    void Connect();
    void Close();
    // Hands bytes to the connection; SendComplete follows once they have gone.
    // Throws RuntimeError(40006) when not connected.
    void SendData(const QByteArray &data);
    // Everything received and not yet taken.
    QByteArray GetData();
    int BytesReceived() const { return static_cast<int>(m_received.size()); }
    // Holds (true) or resumes (false) the reading. Resuming takes at once
    // what waited in the socket (a DataArrival follows), since the socket
    // tells of no bytes it already holds. A new connection starts reading.
    void HoldReading(bool hold);
    bool ReadingHeld() const { return m_readingHeld; }

signals:
    void Connected();
    void DataArrival(qint64 bytesTotal);
    void SendComplete();
    void Closed();
    void Error(int number, const QString &description);

private:
    void resetSocket();
    // Raises a signal later, from the event loop; dropped when the connection
    // it belongs to has been closed or replaced by then.
    void post(std::function<void()> emitter);
    void onPeerClosed();
    // Takes what the socket holds and raises DataArrival for it.
    void takeArrived();
    QTcpSocket *m_socket = nullptr;
    int m_state = sckClosed;
    QByteArray m_received;
    quint64 m_generation = 0;       // one per connection
    std::deque<qint64> m_sendSizes; // bytes of each SendData not yet fully written
    qint64 m_written = 0;           // bytes written towards m_sendSizes.front()
    bool m_readingHeld = false;
};

}  // namespace platform
