#pragma once
// Keeps one copy of the program running: the second copy asks the first to
// bring its window to the front and ends.
//
// What the second copy sends, one line each, the request last:
//     startup-id <DESKTOP_STARTUP_ID>
//     activation-token <XDG_ACTIVATION_TOKEN>
//     x11-time <X server time of the second start>
//     raise
// The lines before "raise" are the desktop's proof that a person started the
// second copy; a desktop that prevents focus stealing lets the first copy's
// window take the focus only with it. Every line but "raise" may be left
// out; a copy that knows only "raise" still raises for a newer one.
#include "platform/activationproof.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace platform {

// Reads DESKTOP_STARTUP_ID and XDG_ACTIVATION_TOKEN as the desktop handed
// them to this start, and keeps the toolkit's -display option (empty when
// not given). Called before the application is made: the toolkit takes the
// startup id out of the environment and -display out of the arguments.
void KeepStartupEnvironment(const QByteArray &displayOption);

// The proof of this start: what KeepStartupEnvironment kept, and on X11 the
// time now of the X server the toolkit uses (none when it does not answer
// within the bound the start-up check gives a display).
ActivationProof ProofOfThisStart();

// One line of a later copy's message (its "\n" already removed) applied to
// what that copy has sent so far. True when the line is the request to
// raise; unknown and malformed lines change nothing.
bool ReadRequestLine(const QByteArray &line, ActivationProof &pending);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Longest line a later copy may send, and most bytes in all on one
    // connection: a peer past either is cut off.
    static constexpr qint64 kMaxLine = 512;
    static constexpr qint64 kMaxMessage = 4096;

    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;
    // True when this is the first copy (it then listens for later copies of
    // its own user; a peer that runs as another user is cut off).
    // False when another copy runs; that copy has been asked to raise itself,
    // with the proof passed on. The proof is taken only then (on X11 it asks
    // the server for its time): a first start does without it.
    bool acquire(const std::function<ActivationProof()> &proof);
    bool acquire(const ActivationProof &proof = {});
    // The local socket name that stands for a key, for this user: a name in
    // the abstract namespace (QLocalSocket::AbstractNamespaceOption).
    static QString serverName(const QString &key);
    // The key of the copy that runs from a program folder: one folder runs
    // once, two installs in two folders run side by side. Different spellings
    // of the same folder (a trailing "/", "..", a link) give the same key.
    static QString keyForFolder(const QString &programFolder);
    // The message a later copy sends.
    static QByteArray requestFor(const ActivationProof &proof);

signals:
    void raiseRequested(const platform::ActivationProof &proof);

private:
    struct PeerState {
        ActivationProof pending;  // the lines read since the last request
        qint64 bytes = 0;         // all this peer has sent
    };
    void readRequests(QLocalSocket *peer, PeerState &state);

    QString m_key;
    QLocalServer *m_server = nullptr;
};

// Brings a top-level window to the front for a later copy, with the focus,
// passing on the later copy's proof of the person's action. A minimised
// window comes back as it was before: maximised (or full screen) again when
// it was, not at its normal size. A desktop that still refuses the focus is
// asked to mark the window as wanting attention.
void BringToFront(QWidget *w, const ActivationProof &proof = {});

}  // namespace platform
