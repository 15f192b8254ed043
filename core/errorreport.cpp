#include "core/errorreport.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/lobbyhold.h"
#include "core/session.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "platform/dialogs.h"
#include "platform/events.h"

#include <QApplication>
#include <QWidget>

namespace {

// The report of the statistics card's printing: it only tells the user.
constexpr int kReportOnlyCode = 645;

// Set while a report sends QUIT and closes the connection, so a failure
// reported from inside that step cannot send and shut down a second time.
bool gblnEndingSession = false;

}  // namespace

QString DisableRunningBoard()
{
    QString board;
    if (gintCwMatch == -1)
        board = QStringLiteral("frmcardwars");
    else if (gintZdMatch == 1)
        board = QStringLiteral("frmorrowind");
    else if (gintKvMatch == -1)
        board = QStringLiteral("frmplaying");
    // core/ names no later window: the board is found by its object name and
    // takes no input when it is loaded.
    if (!board.isEmpty()) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == board)
                w->setEnabled(false);
    }
    return board;
}

void HandleError(const QString &errorText, int code)
{
    PlaySoundEffect(sndError);
    const QString text = GetLangText("programerror") + " " + errorText + " " + GetLangText("subprocedure") +
                         QString::number(code);

    if (code == kReportOnlyCode) {
        // Only a report: the lobby is held while its box is open and then
        // given back as it was, so one failed print does not leave the
        // player busy for the rest of the session.
        const LobbyHold found = LobbyHold::Take();
        platform::MsgBox(text, platform::vbCritical | platform::vbOKOnly, "Error");
        found.GiveBack();
        return;
    }

    platform::MsgBox(text, platform::vbCritical | platform::vbOKOnly, "Error");
    SetLobbyActionsEnabled(0);
    DisableRunningBoard();

    frmCon *con = Forms::loaded<frmCon>();
    if (!con || con->Winsock.State() != platform::Winsock::sckConnected || gblnEndingSession)
        return;
    gblnEndingSession = true;
    Steps step(con);
    con->SendToServer(QuitLine(false));
    platform::DoEvents();
    // The pump may have run anything, frmCon's unloading included.
    if (step.alive())
        con->Winsock.Close();
    gblnEndingSession = false;
    ShutDown();
}
