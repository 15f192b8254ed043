#include "core/session.h"

#include "core/corewords.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/program.h"


QString QuitLine(bool userLeaving)
{
    QString line = QStringLiteral("QUIT ") + QString::number(gintTopBannerClicks) + QLatin1Char(' ') +
                   QString::number(gintBottomBannerClicks) + QLatin1Char(' ') + QString::number(glngAdminMinutes);
    if (userLeaving)
        line += QStringLiteral(" 1");
    return line;
}

bool SendOwnQuit()
{
    // Every step may fail and the next still runs.
    IgnoreErrors([] { gintSessionState = 2; });
    frmCon *con = Forms::loaded<frmCon>();
    if (!con || con->Winsock.State() != platform::Winsock::sckConnected)
        return false;
    // The server answers QUITOKAY (the program ends) or NOQUIT; the wait
    // starts before the send, whose events may already bring the answer.
    IgnoreErrors([con] { con->tmrQuitAnswer.setEnabled(true); });
    IgnoreErrors([con] { con->SendToServer(QuitLine(true)); });
    IgnoreErrors([] { platform::DoEvents(); });
    return true;
}

void LeaveService()
{
    if (SendOwnQuit())
        return;
    // No server to say goodbye to: leave at once, or the player would have
    // no way out.
    try {
        ShutDown();
    } catch (const std::exception &) {
        platform::EndProgram();
    }
}

void ShutDown()
{
    // Every loaded window in its place (core/unloadorder.h), each with its own
    // unload (the start window removes its temporary server list); after the
    // single windows the private-message windows, whichever are open. Then
    // the connection.
    Forms::UnloadInOrder();
    Forms::unload<frmCon>();
    WaitForSoundsToEnd();  // the leaving sound is heard before the end
    platform::EndProgram();
}

// --- Server words that end or refuse the end of a session ---

void core::quitokay(frmCon &con, const QString &)
{
    con.Winsock.Close();
    PlaySoundEffect(sndDisconnect);
    ShutDown();
}

void core::noquit(frmCon &con, const QString &)
{
    con.tmrQuitAnswer.setEnabled(false);
    gintSessionState = 1;
    ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QStringLiteral("ingame")),
               platform::vbRed);
}

void core::exit(frmCon &, const QString &line)
{
    // Every step may fail; ShutDown is reached whatever happens.
    IgnoreErrors([&] {
        if (line.size() < 5)
            return;
        // The reason is shown as the server wrote it, blanks included.
        const QString reason = line.mid(5);
        platform::MsgBox(GetLangText(QStringLiteral("disconnected")) + QStringLiteral("\r\n\r\nReason : ") + reason,
                         platform::vbOKOnly | platform::vbInformation, QStringLiteral("Update"));
    });
    ShutDown();
}

void core::update(frmCon &con, const QString &)
{
    Steps step(&con);
    // Nothing after UPDATE is handled: what arrives while the box is open is
    // not kept either.
    con.packetblock = 1;
    IgnoreErrors([] {
        if (frmstart *start = Forms::loaded<frmstart>())
            start->setEnabled(false);
    });
    IgnoreErrors([] {
        platform::MsgBox(GetLangText(QStringLiteral("Update")), platform::vbOKOnly | platform::vbInformation,
                         QStringLiteral("Update"));
    });
    IgnoreErrors([&] {
        if (step.alive())
            con.Winsock.Close();
    });
    ShutDown();
    // Still running (a program end that returns): dispatch nothing more.
    if (step.alive())
        con.packetblock = 1;
}
