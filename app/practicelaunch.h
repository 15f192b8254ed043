#pragma once
// corvanth --practice: the practice server at the address the shipped
// settings name, so that a plain start of a second player on this computer
// (another user, or another program folder) finds it there. A practice server
// already answering there is used as it is and left running; one this run
// started ends with the client, however the client ends. Only when something
// else holds those ports does the server take free ones, and the start window
// says where. The settings are pointed at it for this run only (settings.ini
// keeps the user's own server for the next plain start).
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

// Where the practice server serves for the shipped ServiceWebServer address
// (http://127.0.0.1:6061 as shipped): its web port, and the game port right
// below it (6060), as the practice server's own defaults pair them; the
// server list names the game port, so a client needs no setting for it.
// Nothing when that address is not one the practice server can serve: not
// http on this machine's loopback, with a path, or on a web port below 2.
std::optional<PracticePorts> UsualPracticePorts(const QString &serviceWebServer);

// The practice server answering at webPort on 127.0.0.1: its ports, read
// from the server list it serves there, which names "Practice". Nothing when
// nothing answers in timeoutMs, or what answers is something else.
std::optional<PracticePorts> FindRunningPracticeServer(quint16 webPort, int timeoutMs);

// The practice server's program: beside the executable as
// corvanth-practiceserver (installed), else where the build puts it
// (<build>/tools/practiceserver beside <build>/corvanth). Empty when neither.
QString FindPracticeServer(const QString &exeDir);

class PracticeLaunch : public QObject {
    Q_OBJECT
public:
    explicit PracticeLaunch(QObject *parent = nullptr);
    ~PracticeLaunch() override;

    // This run's practice server: the one already answering at usual, else
    // one started there, else one started on free ports (as well when usual
    // is nothing). Returns an empty text on success, else what went wrong.
    QString open(const QString &serverProgram, const std::optional<PracticePorts> &usual, int timeoutMs = 20000);
    // Starts the server on the given ports (0: a free one) and waits, at most
    // timeoutMs, for it to name its ports. Returns an empty text on success,
    // else what went wrong.
    QString start(const QString &serverProgram, int timeoutMs = 20000, quint16 gamePort = 0, quint16 webPort = 0);
    const PracticePorts &ports() const { return m_ports; }
    // 0 when this run started no server (it uses one already running).
    qint64 serverProcessId() const;
    // Where a second player points ServiceWebServer, when the server is not
    // at the address the shipped settings name; "" when it is.
    const QString &secondPlayerNote() const { return m_note; }
    // This run's settings point at the server: the service's web server, the
    // image host, the scramble shifts, and the sites on this machine.
    void pointSettingsAtServer() const;
    void stop();

private:
    QProcess *m_process = nullptr;
    PracticePorts m_ports;
    QString m_note;
};

// With --practice among the arguments (read as the command line is): finds or
// starts the server at the address of the shipped settings
// (platform::ShippedSettingsFile) and points this run's settings at it.
// False when that failed (the user has been told).
bool StartPracticeServerIfAsked(const QStringList &arguments, const QString &exeDir);
