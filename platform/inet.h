#pragma once
// A synchronous HTTP GET, as the program's old transfer control did it: the
// caller waits for the whole reply while events are pumped, with a time-out
// so a dead server cannot freeze start-up.
#include <QByteArray>
#include <QString>

namespace platform {

struct HttpResult {
    bool ok = false;         // a reply arrived (any status)
    int status = 0;          // HTTP status, 0 when none
    QByteArray body;
    QString error;           // why no reply arrived
};

// Plain GET of an http or https address. Never throws. A body larger than
// maxBytes (when above 0) is no reply: the request fails.
HttpResult HttpGet(const QString &url, int timeoutMs = 20000, qint64 maxBytes = 0);

class Inet {
public:
    int RequestTimeout = 20;  // seconds
    // A larger reply body fails the request as a broken connection would;
    // 0: no limit.
    qint64 MaxBodyBytes = 0;
    // The reply body as Windows-1252 text. Throws RuntimeError when no reply
    // arrived (no connection, unknown host, time-out, not an http address).
    QString OpenURL(const QString &url);
    // The same, as bytes (pictures).
    QByteArray OpenURLBytes(const QString &url);
    int ResponseCode() const { return m_status; }

private:
    int m_status = 0;
};

}  // namespace platform
