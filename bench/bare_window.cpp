// The minimal Qt Widgets program that bench/footprint.sh measures the client
// against: one window with a label, shown, then idle. The script takes the
// time to its first window and its memory from outside, as for the client.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("A minimal Qt Widgets program"));
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
