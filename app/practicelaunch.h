#pragma once
// corvanth --practice: the practice server started for this run of the
// client on free loopback ports, the settings pointed at it for this run only
// (settings.ini keeps the user's own server for the next plain start), and the
// server ended with the client, however the client ends.
#include <QObject>
#include <QString>

#include <optional>

class QProcess;

struct PracticePorts {
    quint16 game = 0;
    QString web;  // "http://127.0.0.1:<port>"
    quint16 webPort = 0;
};

// The ports from the practice server's first line ("Practice server: game port
// 6060, web http://127.0.0.1:6061"), or nothing for another line.
std::optional<PracticePorts> ParsePracticeServerLine(const QString &line);

// The practice server's program: beside the executable as
// corvanth-practiceserver (installed), else where the build puts it
// (<build>/tools/practiceserver beside <build>/corvanth). Empty when neither.
QString FindPracticeServer(const QString &exeDir);

class PracticeLaunch : public QObject {
    Q_OBJECT
public:
    explicit PracticeLaunch(QObject *parent = nullptr);
    ~PracticeLaunch() override;

    // Starts the server and waits, at most timeoutMs, for it to name its
    // ports. Returns an empty text on success, else what went wrong.
    QString start(const QString &serverProgram, int timeoutMs = 20000);
    const PracticePorts &ports() const { return m_ports; }
    qint64 serverProcessId() const;
    // This run's settings point at the server: the service's web server, the
    // image host, the scramble shifts, and the sites on this machine.
    void pointSettingsAtServer() const;
    void stop();

private:
    QProcess *m_process = nullptr;
    PracticePorts m_ports;
};

// With --practice among the arguments: starts the server and points the
// settings at it. False when that failed (the user has been told).
bool StartPracticeServerIfAsked(const QStringList &arguments, const QString &exeDir);
