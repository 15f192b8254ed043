#include "lobby/frmskyscraper.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "lobby/sponsor.h"
#include "platform/colors.h"

#include <QCloseEvent>
#include <QMetaObject>

using platform::Twips;

namespace {
constexpr int kSlot = 9;
}

frmskyscraper::frmskyscraper()
{
    setObjectName(QStringLiteral("frmskyscraper"));
    setWindowTitle(QStringLiteral("Skyscraper Ad"));
    // A fixed tool window: no task bar entry.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips(2640), Twips(9600));  // the size of skyscraper.jpg

    WebBrowser1 = new platform::WebPane(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    platform::PlaceTwips(WebBrowser1, 120, 120, 2400, 9360);
    WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(WebBrowser1, &platform::WebPane::TitleChange, this, &frmskyscraper::WebBrowser1_TitleChange);

    tmrskyscraper = new platform::Timer(this);
    tmrskyscraper->setObjectName(QStringLiteral("tmrskyscraper"));
    tmrskyscraper->setInterval(30000);
    tmrskyscraper->onTick = [this] { tmrskyscraper_Timer(); };
}

frmskyscraper::~frmskyscraper() = default;

void frmskyscraper::Form_Load()
{
    // Without its skin the window stays plain and usable.
    LoadFormSkin(this, QStringLiteral("skins/skyscraper.jpg"), nullptr, {});
}

void frmskyscraper::tmrskyscraper_Timer()
{
    RefreshSponsor(kSlot);
}

void frmskyscraper::WebBrowser1_TitleChange(const QString &title)
{
    // No failure leaves the handler; a failing step is skipped.
    if (title.isEmpty())
        return;
    QString location;
    IgnoreErrors([&] { location = WebBrowser1->LocationURL(); });
    if (location == platform::WebPane::kNothingLoaded) {
        IgnoreErrors([] { RefreshSponsor(kSlot); });
        return;
    }
    if (location == SponsorSkyscraperPage())
        return;
    // The advertiser's page goes to the desktop's browser (web addresses
    // only), and the pane back to the sponsor page.
    IgnoreErrors([&] { ShellOpen(location); });
    IgnoreErrors([] { RefreshSponsor(kSlot); });
}

void frmskyscraper::closeEvent(QCloseEvent *event)
{
    // Closed from its title bar: as the lobby's skyscraper button would, once
    // this event is over.
    event->ignore();
    tmrskyscraper->setEnabled(false);
    hide();
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Shown again by the lobby's button in the meantime: it stays.
            if (Forms::loaded<frmskyscraper>() == this && !isVisible())
                Forms::unload<frmskyscraper>();
        },
        Qt::QueuedConnection);
}
