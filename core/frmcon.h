#pragma once
// The hidden connection window: the socket, the send queue, the receive loop
// and the state other windows share through it. It is never shown.
//
// The handlers of the server's command words are not here: each subsystem
// lists its words and handlers in its words file (core/corewords.h,
// lobby/lobbywords.h), and core/dispatch.cpp joins those tables.
#include "core/linebuffer.h"
#include "platform/timer.h"
#include "platform/winsock.h"

#include <QByteArray>
#include <QCursor>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>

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
    // While dispatch is held (a handler shows a box or pauses), arriving lines
    // wait in the buffer; past this many bytes the socket is no longer read
    // until the held handler returns, so the server's sends wait instead of
    // the client's memory growing. Nothing is lost.
    static constexpr qsizetype kMostWaitingBytes = 4 * 1024 * 1024;
    LineBuffer gstrDataWaitingToBeProcessed;
    bool gblnProcessingData = false;
    int packetblock = 0;           // 1: nothing more is handled (UPDATE)
    // The player's own QUIT waits this long for QUITOKAY or NOQUIT; a server
    // that answers neither (stalled, or a network that dropped without a
    // close) no longer holds the program after it.
    static constexpr int kQuitAnswerWaitMs = 10000;
    platform::Timer tmrQuitAnswer{this};
    // Wire byte -> the character of (byte - receive shift), built from the
    // settings once per connection (on its first arrival).
    std::array<char16_t, 256> receiveTable{};
    bool receiveTableReady = false;

    // The one way every window sends a line.
    void SendToServer(const QString &line);

    // What DataArrival does with the bytes it took from the socket: append
    // them to the buffer and, unless already dispatching, take every complete
    // line off it in order (benchmarks and fuzzing feed the loop through here
    // too). While blocked, arriving bytes are discarded. While a handler
    // further down the call stack holds dispatch, the bytes are kept, and the
    // reading of the socket is held once kMostWaitingBytes wait.
    void receiveBytes(QByteArrayView bytes);
    // Forgets every received byte not yet taken as a line.
    void ClearReceiveBuffer();

    // Socket events
    void Winsock_Connect();
    void Winsock_DataArrival(qint64 bytesTotal);
    void Winsock_SendComplete();
    void Winsock_Close();
    void Winsock_Error(int number, const QString &description);
    void tmrQuitAnswer_Timer();

    // Writes text and a line break in colour (&HBBGGRR) at the end of the
    // lobby chat display, in the user's chat font. Returns the position where
    // the line begins, or -1 when nothing was written (lobby not loaded, or
    // the write failed: a lost chat line never ends the session). Defined
    // beside the lobby's chat reception (lobby/chatreception.cpp).
    int AddText(const QString &text, long colour);

private:
    // The line of wire bytes, unscrambled and decoded in one pass.
    QString decodeLine(QByteArrayView wire) const;
    void dispatchLine(const QString &line);
    void refuseUnsendableLine();
    void reportDroppedLines();

    // The server closed while one of its lines was still being handled.
    bool m_closeAfterLines = false;
};
