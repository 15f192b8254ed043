#pragma once
// A timer as the program's windows use it: Interval in milliseconds, Enabled,
// and a Tick. Runs on QTimer with the real clock, and on the fake clock's
// advance() in tests.
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    int Interval() const { return m_interval; }
    void setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // Handler called on every tick (in addition to the Tick signal).
    std::function<void()> onTick;

    // Used by the fake clock.
    qint64 dueAt() const { return m_due; }
    void fireFromFakeClock();

signals:
    void Tick();

private:
    void restart();
    void fire();
    int m_interval = 0;
    bool m_enabled = false;
    qint64 m_due = 0;
    QTimer m_qtimer;
    bool m_onFake = false;
};

}  // namespace platform
