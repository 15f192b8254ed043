// The bare side of the burst measurement (bench/burst.sh): what a plain Qt
// program does for the same bursts the practice server sends the client. A
// sender thread writes each burst to a loopback socket in one write, the
// same lines in the same wire form, followed by a PING, and times the write
// to the PING's answer. The window reads them as a plain program would: cut
// at CR, shift back, decode; a chat line goes into a QTextEdit of the lobby
// display's size in its coloured pieces with one cursor, its first line
// removed past 15000 characters; a player into a sorted QListWidget of the
// player list's size, its items of one size as the client's list sets them;
// INTCHECK sets two counters. Prints
// "BURST <word> <lines> <ms>" like the practice server, then "BURST done".
// With --hidden-chat the chat display is never shown (the window and its
// player list are): a hidden QTextEdit lays nothing out, the least a chat
// burst can cost.
//   bare_burst --chat-burst N --player-burst M [--hidden-chat]
#include "barechat.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kReceiveShift = 7;  // what the server adds to each byte
constexpr int kSendShift = 5;     // what the client adds
constexpr int kHolds = 15000;

QByteArray wireLine(const QByteArray &line, int shift)
{
    QByteArray out = line;
    for (char &c : out)
        c = static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFF);
    out += '\r';
    return out;
}

// The same lines the practice server sends.
QByteArray burstLine(const QByteArray &word, int i)
{
    if (word == "CHAT")
        return "CHAT player" + QByteArray::number(i % 40) + " line " + QByteArray::number(i) +
               " of the lobby chat, anyone up for a game of cards tonight?";
    if (word == "NEWPLAYER")
        return "NEWPLAYER burst-player-" + QByteArray::number(i);
    return "INTCHECK " + QByteArray::number(i % 7) + " " + QByteArray::number(i % 11);
}

struct Phase {
    QByteArray word;
    int lines;
};

// The server side, on its own thread with a blocking socket.
void serve(int fd, const std::vector<Phase> &phases)
{
    usleep(1500 * 1000);  // the window shows and settles first
    for (const Phase &p : phases) {
        QByteArray wire;
        for (int i = 0; i < p.lines; ++i)
            wire += wireLine(burstLine(p.word, i), kReceiveShift);
        wire += wireLine("PING", kReceiveShift);
        QElapsedTimer t;
        t.start();
        for (qsizetype at = 0; at < wire.size();) {
            const ssize_t n = ::write(fd, wire.constData() + at, size_t(wire.size() - at));
            if (n <= 0)
                return;
            at += n;
        }
        const QByteArray answer = wireLine("PING", kSendShift);
        QByteArray got;
        while (!got.contains(answer)) {
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                return;
            got.append(buf, n);
        }
        std::printf("BURST %s %d %lld\n", p.word.constData(), p.lines, static_cast<long long>(t.elapsed()));
        std::fflush(stdout);
        usleep(1000 * 1000);  // a moment to paint what the burst left
    }
    std::printf("BURST done\n");
    std::fflush(stdout);
}

class BareLobby : public QWidget {
public:
    explicit BareLobby(bool hiddenChat)
    {
        setWindowTitle(QStringLiteral("bare lobby"));
        auto *row = new QHBoxLayout(this);
        chat = new QTextEdit;
        chat->setReadOnly(true);
        chat->document()->setUndoRedoEnabled(false);
        QPalette pal = chat->palette();
        pal.setColor(QPalette::Base, Qt::black);
        pal.setColor(QPalette::Text, Qt::white);
        chat->setPalette(pal);
        chat->setFixedSize(478, 326);
        players = new QListWidget;
        players->setSortingEnabled(true);
        players->setUniformItemSizes(true);
        players->setFixedSize(150, 232);
        row->addWidget(chat);
        row->addWidget(players);
        if (hiddenChat)
            chat->hide();
        red.setForeground(QColor(255, 0, 0));
        white.setForeground(QColor(255, 255, 255));
    }

    void onData(QTcpSocket *s)
    {
        buffer += s->readAll();
        qsizetype from = 0;
        for (;;) {
            const qsizetype cr = buffer.indexOf('\r', from);
            if (cr < 0)
                break;
            QByteArray raw(buffer.constData() + from, cr - from);
            from = cr + 1;
            for (char &c : raw)
                c = static_cast<char>((static_cast<unsigned char>(c) - kReceiveShift) & 0xFF);
            handle(QString::fromLatin1(raw), s);
        }
        buffer.remove(0, from);
    }

private:
    void handle(const QString &line, QTcpSocket *s)
    {
        const qsizetype blank = line.indexOf(u' ');
        const QString word = blank < 0 ? line : line.left(blank);
        if (word == QLatin1String("CHAT")) {
            const qsizetype second = line.indexOf(u' ', blank + 1);
            const QString nick = line.mid(blank + 1, second - blank - 1);
            const QString text = line.mid(second + 1);
            barechat::Write(*chat, kHolds, red, white, nick, text);
        } else if (word == QLatin1String("NEWPLAYER")) {
            players->addItem(line.mid(blank + 1));
        } else if (word == QLatin1String("INTCHECK")) {
            counters[0] = line.section(u' ', 1, 1).toInt();
            counters[1] = line.section(u' ', 2, 2).toInt();
        } else if (word == QLatin1String("PING")) {
            s->write(wireLine("PING", kSendShift));
        }
    }

    QTextEdit *chat;
    QListWidget *players;
    QTextCharFormat red, white;
    QByteArray buffer;
    int counters[2] = {0, 0};
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"chat-burst", "Chat lines in the burst.", "N", "0"});
    parser.addOption({"player-burst", "NEWPLAYER lines in the burst.", "N", "0"});
    parser.addOption({"hidden-chat", "The chat display is not shown."});
    parser.process(app);
    const int chatLines = parser.value("chat-burst").toInt();
    const int players = parser.value("player-burst").toInt();
    std::vector<Phase> phases;
    if (chatLines > 0)
        phases.insert(phases.end(), {{"INTCHECK", chatLines}, {"CHAT", chatLines}});
    if (players > 0)
        phases.insert(phases.end(), {{"INTCHECK", players}, {"NEWPLAYER", players}});

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server.serverPort());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        return 1;
    if (!server.waitForNewConnection(5000))
        return 1;
    QTcpSocket *client = server.nextPendingConnection();

    BareLobby lobby(parser.isSet("hidden-chat"));
    lobby.show();
    QObject::connect(client, &QTcpSocket::readyRead, &lobby, [&] { lobby.onData(client); });

    std::atomic<bool> finished = false;
    std::thread sender([&] {
        serve(fd, phases);
        finished = true;
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (finished)
            app.quit();
    });
    poll.start(100);
    const int rc = app.exec();
    sender.join();
    ::close(fd);
    return rc;
}
