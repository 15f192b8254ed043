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

// Every body is held in memory whole, so none is let in without a bound:
// this one, unless the caller sets its own. Far above any page or list the
// client fetches, far below what would strain the machine.
constexpr qint64 kDefaultMaxBodyBytes = 4 * 1024 * 1024;

// Plain GET of an http or https address. Never throws. A body larger than
// maxBytes (0 or less: kDefaultMaxBodyBytes) is no reply: the request fails.
HttpResult HttpGet(const QString &url, int timeoutMs = 20000, qint64 maxBytes = kDefaultMaxBodyBytes);

class Inet {
public:
    int RequestTimeout = 20;  // seconds
    // A larger reply body fails the request as a broken connection would;
    // 0 or less: kDefaultMaxBodyBytes. There is no unlimited.
    qint64 MaxBodyBytes = kDefaultMaxBodyBytes;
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
