#include "platform/webpane.h"

#include "platform/codec.h"
#include "platform/pagereducer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace platform {

namespace {

constexpr int kMaxRedirects = 5;

// The page's text: UTF-8 when the reply or the page says so, otherwise the
// program's single-byte code page (every byte shows as some character).
QString decodePage(const QByteArray &body, const QByteArray &contentType, bool html)
{
    const QByteArray type = contentType.toLower();
    const qsizetype at = type.indexOf("charset=");
    if (at >= 0) {
        QByteArray charset = type.mid(at + 8).trimmed();
        charset = charset.left(charset.indexOf(';') < 0 ? charset.size() : charset.indexOf(';'));
        charset.replace('"', "").replace('\'', "");
        if (charset == "utf-8" || charset == "utf8")
            return QString::fromUtf8(body);
        return fromCp1252(body);
    }
    if (html && body.contains("charset")) {
        const auto declared = QStringConverter::encodingForHtml(body);
        if (declared && *declared == QStringConverter::Utf8)
            return QString::fromUtf8(body);
    }
    return fromCp1252(body);
}

// The pane's document: it fetches nothing a page refers to. (A plain
// document reads local files itself when its editor brings nothing.)
class SealedDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Pictures inside a page take their place but are never read: the
// standard picture handler would load a picture file named by the page
// straight from the disc.
class NoPictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const qreal w = image.width() > 0 ? qMin<qreal>(image.width(), 2000) : 0;
        const qreal h = image.height() > 0 ? qMin<qreal>(image.height(), 2000) : 0;
        return QSizeF(w, h);
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

// One network access for every pane, as a browser has: a manager brings its
// own thread and connection cache, and a board opens a pane each time.
QNetworkAccessManager *SharedNetwork()
{
    static QPointer<QNetworkAccessManager> net;
    if (!net) {
        net = new QNetworkAccessManager(QCoreApplication::instance());
        // It ends while the application still stands. Left to go with the
        // application's other children, it would end after the application
        // has let go of its event delivery, while its network thread may
        // still be delivering a socket's event (a load ended just before
        // leaves one behind): that thread then crashes the program's end.
        qAddPostRoutine([] { delete net.data(); });
    }
    return net;
}

}  // namespace

WebPane::WebPane(QWidget *parent) : QTextBrowser(parent), m_net(SharedNetwork())
{
    setDocument(new SealedDocument(this));
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new NoPictures(document()));
    // Links are ours to follow: never handed to the desktop, never opened as
    // a local source.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    // The panes sit on dark windows: empty or loading, a pane shows a dark
    // ground rather than a bright white block, and a page's text is light
    // on it. An owner may give the pane a palette of its own.
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, kGround);
        pal.setColor(group, QPalette::Text, kText);
    }
    setPalette(pal);
    connect(this, &QTextBrowser::anchorClicked, this, &WebPane::onLinkClicked);
    fitLinkColour();

    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();  // ends as a failed load
    });
}

WebPane::~WebPane()
{
    // A reply must not report to a pane that is going, and the shared
    // manager outlives the pane: the load is ended here.
    dropLoad();
}

bool WebPane::IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool WebPane::Navigate(const QString &url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(address))
        return false;

    dropLoad();
    m_requested = address;
    m_tooLarge = false;

    QNetworkRequest request(address);
    // Redirects stay on http and https and never go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(kLoadTimeoutMs);
    QNetworkReply *reply = m_net->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [reply](const QUrl &to) {
        if (!IsWebAddress(to))
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > kMaxPageBytes || total > kMaxPageBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    m_deadline.start(kLoadTimeoutMs);
    return true;
}

void WebPane::dropLoad()
{
    m_deadline.stop();
    if (QNetworkReply *old = m_reply.data()) {
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
}

void WebPane::onFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply.data())
        return;  // a load that was dropped
    m_reply = nullptr;
    m_deadline.stop();

    // Any answer of the server is shown, an error page as well; no answer
    // (no connection, time-out, a refused redirect, too large) is an empty
    // page. Either way the load has ended.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && !m_tooLarge &&
                          reply->error() != QNetworkReply::OperationCanceledError &&
                          reply->error() != QNetworkReply::TimeoutError &&
                          reply->error() != QNetworkReply::ProtocolUnknownError &&
                          reply->error() != QNetworkReply::TooManyRedirectsError &&
                          reply->error() != QNetworkReply::InsecureRedirectError;
    m_base = answered ? reply->url() : m_requested;
    if (answered)
        showPage(reply->read(kMaxPageBytes), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    else
        clear();
    const QString location = m_requested.toString();
    QString title = document()->metaInformation(QTextDocument::DocumentTitle).simplified();
    if (title.isEmpty())
        title = location;
    // The new location and its title change are told together, from the
    // event loop rather than from inside the network reply's signal: a
    // handler may unload the window this pane sits in.
    ++m_reportsPending;
    QMetaObject::invokeMethod(
        this,
        [this, location, title] {
            --m_reportsPending;
            m_location = location;
            emit TitleChange(title);
        },
        Qt::QueuedConnection);
}

void WebPane::showEvent(QShowEvent *e)
{
    QTextBrowser::showEvent(e);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // From the event loop, and only when nobody has given the pane a page
    // meanwhile (a window that navigates right after showing it).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_location == kNothingLoaded && !Busy())
                emit TitleChange(kNothingLoaded);
        },
        Qt::QueuedConnection);
}

void WebPane::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        fitLinkColour();
}

void WebPane::fitLinkColour()
{
    // Left alone, the rich text gives links the application's link blue,
    // which cannot be read on a dark pane: they take a colour that stands out
    // from this pane's own ground, from the next page on.
    const bool darkGround = palette().color(QPalette::Base).lightness() < 128;
    document()->setDefaultStyleSheet(darkGround ? QStringLiteral("a { color: #8cc4ff; }")
                                                : QStringLiteral("a { color: #0b3fb0; }"));
}

void WebPane::showPage(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    const bool html = type.isEmpty() || type.contains("html");
    if (html) {
        // Only the reduced page reaches the rich text: its cost stays small
        // however the page was built.
        setHtml(ReducePage(decodePage(body, contentType, true)));
    } else if (type.startsWith("text/")) {
        setPlainText(decodePage(body, contentType, false).left(PageLimits().maxChars));
    } else {
        clear();  // pictures and other files are not shown in a pane
    }
}

void WebPane::onLinkClicked(const QUrl &link)
{
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment() && !link.hasQuery()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl base = m_base.isValid() && !m_base.isEmpty() ? m_base : m_requested;
    Navigate(base.resolved(link).toString());
}

QVariant WebPane::loadResource(int, const QUrl &)
{
    return QVariant();
}

}  // namespace platform

#include "webpane.moc"
