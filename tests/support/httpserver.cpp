/*
 * Answers HTTP requests on loopback from a table of routes, inside the Qt event loop. Each
 * accepted socket gathers bytes in its own buffer until the blank line ending the headers; the
 * request is then logged and, unless the server is silent, answered from the table, after which
 * the connection closes.
 */
#include "tests/support/httpserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace testsupport {

HttpServer::HttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            // The request text lives as long as the socket's connections: a
            // socket destroyed without a disconnected signal leaks nothing.
            auto request = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::disconnected, s, [s] { s->deleteLater(); });
            connect(s, &QTcpSocket::readyRead, this, [this, s, request] {
                request->append(s->readAll());
                // A client that sends over 64 KiB without completing its headers is cut off, so
                // the buffer cannot grow on.
                if (request->size() > 65536) {
                    s->abort();
                    return;
                }
                // One readyRead may carry only part of the headers; the text stays buffered until
                // the rest comes.
                const int end = request->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
                QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString("/");
                m_requests << QString::fromLatin1(words.value(0)) + " " + path;
                request->clear();
                if (m_silent)
                    return;
                // A route set with its query wins over the bare path: "/a?x=1" is looked up whole,
                // then as "/a", then gives 404.
                const int q = path.indexOf('?');
                const QString bare = q >= 0 ? path.left(q) : path;
                Route r{404, "text/plain", "404 Not Found"};
                if (m_routes.contains(path))
                    r = m_routes.value(path);
                else if (m_routes.contains(bare))
                    r = m_routes.value(bare);
                QByteArray reply = "HTTP/1.0 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Error") +
                                   "\r\nContent-Type: " + r.contentType +
                                   "\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + r.body;
                s->write(reply);
                // Closes only after the pending reply bytes are written, where abort() would drop
                // them.
                s->disconnectFromHost();
            });
        }
    });
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(quint16 port)
{
    m_server->close();  // listening again moves the server to the new port
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const
{
    // After listen(0) this is the port the system picked; it is 0 while not listening.
    return m_server->serverPort();
}

QString HttpServer::baseUrl() const
{
    return QString("http://127.0.0.1:%1").arg(port());
}

void HttpServer::setRoute(const QString &path, const QByteArray &body, int status, const QByteArray &contentType)
{
    m_routes.insert(path, Route{status, contentType, body});
}

}  // namespace testsupport
