#pragma once
// A light web pane for the sponsor banners: pages are fetched over http or
// https and shown as rich text. No scripts run, no plug-ins load, pictures
// and style sheets inside a page are not fetched, and nothing from the local
// disc is ever read through a page. A click on a link inside the pane loads
// that link in the pane.
//
//   pane->Navigate("http://host/page.html");  // returns at once
//   ...                                       // TitleChange(title) after the load
//   pane->LocationURL();                      // "http://host/page.html"
#include <QColor>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

class WebPane : public QTextBrowser {
    Q_OBJECT
public:
    // The location of a pane that has loaded nothing yet.
    static inline const QString kNothingLoaded = QStringLiteral("http:///");
    // A page that takes longer than this is given up (an empty page is shown).
    static constexpr int kLoadTimeoutMs = 15000;
    // A reply larger than this is given up as well: a banner is small.
    static constexpr qint64 kMaxPageBytes = 512 * 1024;
    // The pane's own ground and text, unless its owner sets others.
    static inline const QColor kGround = QColor(12, 14, 24);
    static inline const QColor kText = QColor(222, 226, 236);

    explicit WebPane(QWidget *parent = nullptr);
    ~WebPane() override;

    // Starts loading an http or https address (a load still running is
    // dropped). Anything else is refused: nothing is loaded, the location
    // stays, and false is returned. The load always ends with TitleChange,
    // a failed one on an empty page.
    bool Navigate(const QString &url);
    // The address of the page loaded last, as it was asked for;
    // kNothingLoaded before the first load has ended.
    QString LocationURL() const { return m_location; }
    // True while a load is running or its end is still to be reported.
    bool Busy() const { return !m_reply.isNull() || m_reportsPending > 0; }

    // Whether the pane would load this address.
    static bool IsWebAddress(const QUrl &url);

signals:
    // After every load: the page's title, or its address when it has none.
    // Never empty. A pane shown for the first time with nothing loaded and
    // nothing loading reports its blank page once, at location
    // kNothingLoaded with that as its title, so its owner can give it its
    // first page at once.
    void TitleChange(const QString &title);

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *event) override;

    // Nothing a page refers to is fetched: no pictures, no style sheets, and
    // above all no local files.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void onFinished(QNetworkReply *reply);
    void onLinkClicked(const QUrl &link);
    void dropLoad();
    void fitLinkColour();
    void showPage(const QByteArray &body, const QByteArray &contentType);

    QNetworkAccessManager *m_net;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QUrl m_requested;     // the address of the running load
    QString m_location = kNothingLoaded;
    QUrl m_base;          // where the shown page came from, after redirects
    bool m_tooLarge = false;
    int m_reportsPending = 0;  // ended loads whose TitleChange is still to come
    bool m_shownOnce = false;
};

}  // namespace platform
