#include "platform/inet.h"

#include "platform/codec.h"
#include "platform/errors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

bool isHttpUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

// An HTTP error status (404, 500 ..) is still a reply. A broken or aborted
// connection is not, even after the headers came, and neither is a redirect
// that was not followed (Qt ends those with ProtocolUnknownError).
bool isHttpStatusOutcome(QNetworkReply::NetworkError e)
{
    return e == QNetworkReply::NoError ||
           (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           e == QNetworkReply::ProtocolInvalidOperationError ||  // 400
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// The GET itself; *timedOut tells a time-out apart from other failures.
HttpResult get(const QString &address, int timeoutMs, qint64 maxBytes, bool *timedOut)
{
    *timedOut = false;
    if (maxBytes <= 0)
        maxBytes = kDefaultMaxBodyBytes;
    HttpResult result;
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isHttpUrl(url)) {
        result.error = QString("Not an http address: %1").arg(address);
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed between http addresses only, never from https
    // down to http; one to any other scheme ends the request without a reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The body is held in memory: past the limit the transfer stops at once,
    // whatever the server announced.
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes, &tooLarge](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    if (timeoutMs > 0)
        timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::AllEvents);
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (tooLarge || reply->bytesAvailable() > maxBytes) {
        result.error = QString("Reply larger than %1 bytes: %2").arg(maxBytes).arg(address);
    } else if (!*timedOut && status.isValid() && isHttpStatusOutcome(error)) {
        result.ok = true;
        result.status = status.toInt();
        result.body = reply->readAll();
    } else if (*timedOut) {
        result.error = QString("Request timed out: %1").arg(address);
    } else {
        result.error = reply->errorString();
    }
    delete reply;
    return result;
}

}  // namespace

HttpResult HttpGet(const QString &url, int timeoutMs, qint64 maxBytes)
{
    bool timedOut = false;
    return get(url, timeoutMs, maxBytes, &timedOut);
}

QByteArray Inet::OpenURLBytes(const QString &url)
{
    m_status = 0;
    bool timedOut = false;
    const HttpResult r =
        get(url, RequestTimeout > 0 ? qMin(RequestTimeout, 1000000) * 1000 : 0, MaxBodyBytes, &timedOut);
    if (!r.ok)
        throw RuntimeError(timedOut ? err::InetTimeout : err::InetCannotConnect, r.error);
    m_status = r.status;
    return r.body;
}

QString Inet::OpenURL(const QString &url)
{
    return fromCp1252(OpenURLBytes(url));
}

}  // namespace platform
