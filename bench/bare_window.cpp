// The bare Qt programs that bench/footprint.sh measures the client against.
// Without options: the minimal Qt Widgets program, one window with a label,
// shown, then idle. With --picture FILE [--size WxH]: the fair baseline for
// the lobby, a window of the lobby's size (the picture's, unless given) with
// that background picture, holding a QTcpSocket connected (on loopback, to a
// server of its own), then idle. Built as bare_lobby it also takes
// --sound FILE: it plays that sound once, as the client plays its sounds (one
// QSoundEffect), so the sound stack is loaded (bare_window does not link it,
// so the smaller baselines carry none of it). With --text: a chat display with a few lines, a list with
// a name and a column of figures over the picture, so fonts and text shaping
// are in use as in the lobby. The script takes the time to the first window
// and the memory from outside, as for the client.
#include <QApplication>
#include <QCommandLineParser>
#include <QHostAddress>
#include <QLabel>
#include <QPalette>
#include <QListWidget>
#include <QPixmap>
#include <QTextEdit>
#include <QUrl>
#ifdef BARE_WITH_SOUND
#include <QSoundEffect>
#endif
#include <QTcpServer>
#include <QTcpSocket>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"picture", "The window's background picture.", "FILE"});
    parser.addOption({"size", "The window's size.", "WxH"});
#ifdef BARE_WITH_SOUND
    parser.addOption({"sound", "A sound played once.", "FILE"});
#endif
    parser.addOption({"text", "Text in a chat display, a list and labels."});
    parser.process(app);

    QLabel window(QStringLiteral("A minimal Qt Widgets program"));
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(400, 300);

    QTcpServer server;
    QTcpSocket socket;
    if (parser.isSet("picture")) {
        const QPixmap picture(parser.value("picture"));
        window.setText(QString());
        QPalette palette = window.palette();
        palette.setBrush(QPalette::Window, QBrush(picture));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(picture.size());
        const QStringList size = parser.value("size").split(u'x');
        if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
            window.resize(size[0].toInt(), size[1].toInt());
        if (!server.listen(QHostAddress::LocalHost, 0))
            return 1;
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!socket.waitForConnected(5000))
            return 1;
    }
    if (parser.isSet("text")) {
        auto *chat = new QTextEdit(&window);
        chat->setReadOnly(true);
        chat->setGeometry(8, 78, 450, 300);
        chat->append(QStringLiteral("<b>&lt;Tokens&gt;</b> You now have 5 tokens. 21:35:08"));
        chat->append(QStringLiteral("<b>&lt;Enchant&gt;</b> Card enchanting enabled 21:35:08"));
        auto *players = new QListWidget(&window);
        players->setGeometry(470, 78, 140, 220);
        players->addItem(QStringLiteral("bob"));
        const char *const captions[] = {"GP", "SP", "Tokens", "Cash", "Level", "Exp", "Next"};
        int top = 80;
        for (const char *caption : captions) {
            (new QLabel(QLatin1String(caption) + QStringLiteral("   1000"), &window))->move(625, top);
            top += 15;
        }
    }
#ifdef BARE_WITH_SOUND
    QSoundEffect sound;
    if (parser.isSet("sound")) {
        sound.setSource(QUrl::fromLocalFile(parser.value("sound")));
        sound.play();
    }
#endif
    window.show();
    return app.exec();
}
