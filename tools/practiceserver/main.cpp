// practiceserver: a game server and web server on loopback, so the client can
// be started and tried on a machine with no service at hand. Point the
// client's web-server setting at the address printed on start (port 0 takes a
// free port; that first line names the ports taken, and the client's
// --practice reads it there). It prints its own events (logins, challenges,
// matches started and ended, lines refused); --verbose adds every line in and
// out.
#include "tools/practiceserver/practice.h"
#include "tools/practiceserver/staff.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <optional>

namespace {

std::optional<int> intOption(const QCommandLineParser &p, const QString &name, int lo, int hi)
{
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("practiceserver");

    QCommandLineParser parser;
    parser.setApplicationDescription("A practice game server and server list on 127.0.0.1.");
    parser.addHelpOption();
    parser.addOption({"game-port", "TCP port of the game server (0: a free one).", "N", "6060"});
    parser.addOption({"http-port", "TCP port of the web server that lists the game server (0: a free one).", "N",
                      "6061"});
    parser.addOption({"send-shift", "Shift the client adds to each byte it sends.", "N", "5"});
    parser.addOption({"receive-shift", "Shift this server adds to each byte it sends.", "N", "7"});
    parser.addOption({"chat-burst", "For measuring: chat lines sent in one burst to a player in the lobby.", "N", "0"});
    parser.addOption({"player-burst", "For measuring: NEWPLAYER lines sent in one burst to a player in the lobby.", "N", "0"});
    parser.addOption({"stall-check", "For measuring: one burst of lines that could stall the client: pictures, flood or turns.", "KIND"});
    parser.addOption({"host", "Address to listen on; only 127.0.0.1.", "ADDRESS", "127.0.0.1"});
    parser.addOption({"staff-key", "Pass key (8 digits, the first not 0) that puts a player on admin duty; never printed.", "KEY"});
    parser.addOption({"staff-level", "Access level (1 to 5) of a player on duty with the staff key.", "N", "5"});
    parser.addOption({"verbose", "Print every line received and sent as well as the events."});
    parser.process(app);

    QTextStream err(stderr);
    const auto gamePort = intOption(parser, "game-port", 0, 65535);
    const auto httpPort = intOption(parser, "http-port", 0, 65535);
    const auto sendShift = intOption(parser, "send-shift", 0, 255);
    const auto receiveShift = intOption(parser, "receive-shift", 0, 255);
    if (!gamePort || !httpPort) {
        err << "Ports are whole numbers from 0 to 65535.\n";
        return 2;
    }
    if (!sendShift || !receiveShift) {
        err << "Shifts are whole numbers from 0 to 255.\n";
        return 2;
    }
    const QString host = parser.value("host");
    if (host != "127.0.0.1" && host != "localhost") {
        err << "The practice server listens on 127.0.0.1 only.\n";
        return 2;
    }
    if (QString::number(*gamePort).contains("404"))
        err << "Warning: the client takes a server list holding \"404\" for a server that is down; "
               "pick a game port without those digits.\n";
    err.flush();

    practice::PracticeServer server(*sendShift, *receiveShift);
    const auto chatBurst = intOption(parser, "chat-burst", 0, 10000000);
    const auto playerBurst = intOption(parser, "player-burst", 0, 10000000);
    if (!chatBurst || !playerBurst) {
        err << "Bursts are whole numbers from 0 to 10000000.\n";
        return 2;
    }
    server.setBursts(*chatBurst, *playerBurst);
    if (!server.setStallCheck(parser.value("stall-check"))) {
        err << "Stall checks are pictures, flood or turns.\n";
        return 2;
    }
    practice::ServiceOptions services;
    services.rewardNotices = true;  // starting tokens and SP, level-ups after won matches
    if (parser.isSet("staff-key")) {
        services.staffKey = parser.value("staff-key");
        if (!practice::StaffService::IsSendableKey(services.staffKey)) {
            // The client sends the number a typed key begins with: any other
            // key would be matched by keys that are not it, or by none.
            err << "The staff key is 8 digits, the first of them not 0.\n";
            return 2;
        }
    }
    const auto staffLevel = intOption(parser, "staff-level", 1, 5);
    if (!staffLevel) {
        err << "The staff level is a whole number from 1 to 5.\n";
        return 2;
    }
    services.staffLevel = *staffLevel;
    server.setServiceOptions(services);
    QTextStream out(stdout);
    const auto print = [&out](const QString &text) {
        out << text << '\n';
        out.flush();
    };
    // The whole log holds the events too.
    if (parser.isSet("verbose"))
        QObject::connect(&server, &practice::PracticeServer::logLine, &server, print);
    else
        QObject::connect(&server, &practice::PracticeServer::happened, &server, print);
    bool listening = server.listen(quint16(*gamePort), quint16(*httpPort));
    // A free port chosen for the game server may hold "404" all the same: the
    // next free one is taken then.
    for (int again = 0; listening && *gamePort == 0 && again < 20 && QString::number(server.gamePort()).contains("404");
         ++again)
        listening = server.listen(0, quint16(*httpPort));
    if (!listening) {
        err << "Cannot listen on 127.0.0.1 port " << *gamePort << " or " << *httpPort << ".\n";
        return 1;
    }
    out << "Practice server: game port " << server.gamePort() << ", web " << server.httpBaseUrl() << '\n';
    if (!services.staffKey.isEmpty())
        out << "Staff: the staff key puts a player on admin duty at level " << services.staffLevel << '\n';
    out.flush();
    return app.exec();
}
