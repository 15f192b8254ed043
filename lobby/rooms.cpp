// Chat rooms: the server's room list, the lobby's rooms button, and entering
// a room (the lobby starts afresh with the room's banner; the first entry of
// the run also shows the message of the day).
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/lobbywords.h"
#include "lobby/frmroomlist.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"


namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One piece at the end of the lobby chat in the room colour, in the user's
// chat font read again for it. Reading the options file may let events run:
// the lobby may be gone after it, and then nothing is written.
void writeRoomText(frmchildchat &lobby, const Steps<frmchildchat> &step, const QString &text)
{
    const ChatFont font = ReadChatFont();
    if (!step.alive())
        return;
    platform::RichTextBox &d = *lobby.chatin;
    ApplyChatFont(d, font);
    d.setSelStart(d.Length());
    d.setSelColor(platform::clrLightOrange);
    d.setSelText(text);
}

}  // namespace

// --- Lines from the server ---------------------------------------------------------

void lobby::roomlist(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    // Listed in arrival order; the window waits hidden until the rooms button
    // shows it.
    frmroomlist &list = Forms::get<frmroomlist>();
    list.lstrooms->addItem(DecodeBlanks(f[1]) + QStringLiteral(" (") + f[2] + QLatin1Char(')'));
}

void lobby::chatroom(frmCon &, const QString &line)
{
    ++gintRoomEntries;
    const Fields35 f = SplitFields(line);
    const QString room = DecodeBlanks(f[1]);
    const QString here = f[2];
    const QString all = f[3];
    const QString server = f[4];

    frmchildchat &lobby = Forms::get<frmchildchat>();
    Steps step(&lobby);
    // The first entry of the run comes with the login's player list.
    if (gintRoomEntries > 1)
        lobby.playerlist->Clear();
    lobby.chatin->setText(QString());
    lobby.trigger_rooms->setEnabled(true);

    writeRoomText(lobby, step, QStringLiteral("You are currently logged into ") + server + QLatin1Char('.') + kCrLf);
    writeRoomText(lobby, step, QStringLiteral("You are in chat room: ") + room + kCrLf);
    writeRoomText(lobby, step, QStringLiteral("There are ") + here + QStringLiteral(" players in this room and ") + all +
                             QStringLiteral(" playing throughout the entire server."));
    if (gintRoomEntries == 1)
        writeRoomText(lobby, step, kCrLf + kCrLf + QStringLiteral("Message of the day: ") + gstrMotd + kCrLf);
    else
        writeRoomText(lobby, step, kCrLf);
    if (!step.alive())
        return;
    // The display shows its end.
    lobby.chatin->setSelStart(lobby.chatin->Length());
    lobby.chatin->ensureCursorVisible();
    SettlePlayerCount();
    lobby.lblactive->setText(here);
}

// --- The lobby's rooms button --------------------------------------------------------

void frmchildchat::wireRooms()
{
    connect(trigger_rooms, &ClickLabel::Click, this, [this] { trigger_rooms_Click(); });
}

void frmchildchat::trigger_rooms_Click()
{
    PlaySoundEffect(sndCommand);
    frmroomlist &list = Forms::get<frmroomlist>();
    list.lstrooms->clear();
    list.show();
    // Sending waits for the socket and lets events run: the lobby may be
    // unloaded meanwhile (the session ended).
    Steps step(this);
    SendLine(QStringLiteral("ROOMLIST"));
    if (!step.alive())
        return;
    // Back on with the server's answer (entering a room) or the list's Cancel.
    trigger_rooms->setEnabled(false);
}
