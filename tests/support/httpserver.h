#pragma once
// A small HTTP/1.0 server on loopback for tests and the practice server:
// fixed routes (path -> status, content type, body); anything else is 404.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;

namespace testsupport {

class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(QObject *parent = nullptr);
    ~HttpServer() override;
    // Listens on 127.0.0.1 (port 0: any free port). Returns false on failure.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString baseUrl() const;  // "http://127.0.0.1:<port>"

    void setRoute(const QString &path, const QByteArray &body, int status = 200,
                  const QByteArray &contentType = "text/plain; charset=windows-1252");
    // Requests seen, as "GET /path".
    QStringList requests() const { return m_requests; }
    // When set, requests are accepted but never answered (time-out tests).
    void setSilent(bool silent) { m_silent = silent; }

private:
    struct Route {
        int status;
        QByteArray contentType;
        QByteArray body;
    };
    QTcpServer *m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
    bool m_silent = false;
};

}  // namespace testsupport
