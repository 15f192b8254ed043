#pragma once
// The hidden connection window: the socket, the send queue, the receive loop
// and the handlers of the server's command words. It is never shown.
//
// Handlers are declared here once and defined in the folder of the subsystem
// that owns them (frmCon::chat in lobby/). The dispatch table (core/dispatch.cpp)
// names the words whose handlers exist; any other word is ignored.
#include "platform/winsock.h"

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QCursor>

// Sends a line through the connection window when it is loaded (nothing
// otherwise; the window itself drops lines while not connected).
void SendLine(const QString &line);

// The program's hand pointer (the connection window's, loaded for the whole
// session), or the system's pointing hand when that is not there.
QCursor ProgramHandCursor();

class frmCon : public QObject {
    Q_OBJECT
public:
    frmCon();
    ~frmCon() override;
    void Form_Load();
    void Form_Unload();

    platform::Winsock Winsock;

    // Shared state other windows use.
    bool creator = false;          // this client issued the current challenge
    QString versus;                // the current opponent
    QString lblsidegametag;
    QPixmap img[4];                // card back, blocked cell, combo bolt, battle sword
    QCursor handCursor;            // img(4): the hand pointer

    // Send state
    QByteArray gstrDataWaitingToBeSent;
    bool gblnSendingData = false;
    // Receive state
    QByteArray gstrDataWaitingToBeProcessed;
    qsizetype readOffset = 0;      // start of the not yet taken text in the buffer
    bool gblnProcessingData = false;
    int packetblock = 0;

    // The one way every window sends a line.
    void SendToServer(const QString &line);

    // What DataArrival does with the bytes it took from the socket: append
    // them to the buffer and, unless blocked or already dispatching, take
    // every complete line off it in order (benchmarks and fuzzing feed the
    // loop through here too).
    void receiveBytes(const QByteArray &bytes);
    // Forgets every received byte not yet taken as a line.
    void ClearReceiveBuffer();

    // Socket events
    void Winsock_Connect();
    void Winsock_DataArrival(qint64 bytesTotal);
    void Winsock_SendComplete();
    void Winsock_Close();
    void Winsock_Error(int number, const QString &description);

    // Handlers (session frame)
    void quitokay();
    void noquit();
    void update();
    void exit(QString &line);

    // Login and session entry
    void showmenu();
    void loadgameok();
    void variables(const QString &line);
    void motd(const QString &line);
    void card(const QString &line);
    void newplayer(const QString &line);
    void showmain(const QString &line);
    void newuserok();
    void loadgamenosuchnick();
    void loadgamewrongpass();
    void newusernickexist();
    void newuseremailexist();
    void loadonline();
    void regfailed();

    // Private messages
    void inpm(const QString &line);

    // Lobby chat reception
    void chat(const QString &line);
    // Writes text and a line break in colour (&HBBGGRR) at the end of the
    // lobby chat display, in the user's chat font. Returns the position where
    // the line begins, or -1 when nothing was written (lobby not loaded, or
    // the write failed: a lost chat line never ends the session).
    int AddText(const QString &text, long colour);

    // Stalemate and records
    // STALEMATE: an offer of the opponent (field 1 not "1") or both sides'
    // agreement (field 1 "1").
    void stalemate(const QString &line);
    // Adds one to the count of kind (1 wins, 2 losses, 3 draws) against the
    // opponent; any other kind, or a nickname that cannot be a file name,
    // does nothing.
    void IncrementHeadToHeadRecord(const QString &opponent, int kind);
    // The count of kind against the opponent; 0 when missing, for any other
    // kind and for a nickname that cannot be a file name.
    qint32 ReadHeadToHeadRecord(const QString &opponent, int kind);

    // Rooms
    // ROOMLIST: one room and its player count for the room list window.
    void roomlist(const QString &line);
    // CHATROOM: the player is in a room; the lobby starts afresh with its banner.
    void chatroom(const QString &line);

    // Lobby notices
    void remplayer(const QString &line);
    void match(const QString &line);
    void deckcommand(const QString &line);
    void addblock(const QString &line);
    void challengestart(const QString &line);
    void allgames();
    void kvogames();
    void orrowindgames();
    void cwgames();
    void invalidcommand(const QString &line);
    void wordcommand(const QString &line);
    void where(const QString &line);
    void soundwav(const QString &line);
    void textad(const QString &line);

private:
    void dispatchLine(QString &line);
    void refuseUnsendableLine();
};
