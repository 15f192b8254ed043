#include "core/errorreport.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/session.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace {

// The report of the statistics card's printing: it only tells the user.
constexpr int kReportOnlyCode = 645;

// Set while a report sends QUIT and closes the connection, so a failure
// reported from inside that step cannot send and shut down a second time.
bool gblnEndingSession = false;

}  // namespace

QString DisableRunningBoard()
{
    // The boards are filled in with their windows: frmcardwars, frmorrowind
    // and frmplaying, each set to take no input when loaded.
    if (gintCwMatch == -1)
        return QStringLiteral("frmcardwars");
    if (gintZdMatch == 1)
        return QStringLiteral("frmorrowind");
    if (gintKvMatch == -1)
        return QStringLiteral("frmplaying");
    return QString();
}

void HandleError(const QString &errorText, int code)
{
    PlaySoundEffect(sndError);
    const QString text = GetLangText("programerror") + " " + errorText + " " + GetLangText("subprocedure") +
                         QString::number(code);

    if (code == kReportOnlyCode) {
        SetLobbyActionsEnabled(0);
        platform::MsgBox(text, platform::vbCritical | platform::vbOKOnly, "Error");
        return;
    }

    platform::MsgBox(text, platform::vbCritical | platform::vbOKOnly, "Error");
    SetLobbyActionsEnabled(0);
    DisableRunningBoard();

    frmCon *con = Forms::loaded<frmCon>();
    if (!con || con->Winsock.State() != platform::Winsock::sckConnected || gblnEndingSession)
        return;
    gblnEndingSession = true;
    con->SendToServer(QuitLine(false));
    platform::DoEvents();
    // The pump may have run anything, frmCon's unloading included.
    if ((con = Forms::loaded<frmCon>()))
        con->Winsock.Close();
    gblnEndingSession = false;
    ShutDown();
}
