// The bare Qt programs that bench/footprint.sh measures the client against.
// Without options: the minimal Qt Widgets program, one window with a label,
// shown, then idle. With --picture FILE [--size WxH]: the fair baseline for
// the lobby, a window of the lobby's size (the picture's, unless given) with
// that background picture, holding a QTcpSocket connected (on loopback, to a
// server of its own), then idle. The script takes the time to the first
// window and the memory from outside, as for the client.
#include <QApplication>
#include <QCommandLineParser>
#include <QHostAddress>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTcpServer>
#include <QTcpSocket>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"picture", "The window's background picture.", "FILE"});
    parser.addOption({"size", "The window's size.", "WxH"});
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
    window.show();
    return app.exec();
}
