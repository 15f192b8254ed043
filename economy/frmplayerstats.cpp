// STAND-IN for the player statistics window; see the header.
#include "economy/frmplayerstats.h"

#include "challenges/frmchallenge.h"
#include "core/forms.h"
#include "core/syshelpers.h"
#include "core/mdichild.h"
#include "platform/colors.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

frmplayerstats::frmplayerstats()
{
    setObjectName(QStringLiteral("frmplayerstats"));
    setWindowTitle(QStringLiteral("Player Stats"));
    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    // Queued: OK unloads the window the button belongs to.
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); }, Qt::QueuedConnection);
}

void frmplayerstats::Form_Load()
{
    embed(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, 9, [this] {
        cmdok->setGeometry(width() - platform::Twips(1200), height() - platform::Twips(600), platform::Twips(1050),
                           platform::Twips(375));
    });
}

void frmplayerstats::cmdok_Click()
{
    if (Tag == QLatin1String("challenged")) {
        // Opened from a challenge box: back to that box; the lobby stays busy
        // with the challenge.
        if (frmchallenge *box = Forms::loaded<frmchallenge>())
            box->show();
    } else {
        SetLobbyActionsEnabled(1);
    }
    Forms::unload<frmplayerstats>();
}

void frmplayerstats::closeEvent(QCloseEvent *event)
{
    // The window cannot be destroyed inside its own close; OK runs as soon as
    // control is back in the event loop.
    event->ignore();
    QTimer::singleShot(0, this, [this] { cmdok_Click(); });
}
