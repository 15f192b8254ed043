#pragma once
// Keeps one copy of the program running: the second copy asks the first to
// bring its window to the front and ends.
#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;
    // True when this is the first copy (it then listens for later copies).
    // False when another copy runs; that copy has been asked to raise itself.
    bool acquire();
    // The local socket name that stands for a key.
    static QString serverName(const QString &key);
    // The key of the copy that runs from a program folder: one folder runs
    // once, two installs in two folders run side by side. Different spellings
    // of the same folder (a trailing "/", "..", a link) give the same key.
    static QString keyForFolder(const QString &programFolder);

signals:
    void raiseRequested();

private:
    QString m_key;
    QLocalServer *m_server = nullptr;
};

// Brings a top-level window to the front for a later copy. A minimised
// window comes back as it was before: maximised (or full screen) again when
// it was, not at its normal size.
void BringToFront(QWidget *w);

}  // namespace platform
