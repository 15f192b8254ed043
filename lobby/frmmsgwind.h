#pragma once
// The private-message window: one conversation with one player. Several can
// be open at once; each is taken from the window pool (lobby/privatemessages.h)
// and knows its own slot there.
//
// Whoever opens a window sets its caption ("<nick> - Private Message") and its
// Tag (the partner's nickname) and shows it. A closed window takes no further
// messages; its slot is given back to the pool.
#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
class QKeyEvent;
class QLabel;
class QLineEdit;
namespace platform {
class RichTextBox;
}

class frmMsgWind : public QWidget {
    Q_OBJECT
public:
    frmMsgWind();
    ~frmMsgWind() override;

    // The background picture and the hand pointers. A missing or unreadable
    // picture throws platform::RuntimeError.
    void Form_Load();

    platform::RichTextBox *chatin = nullptr;  // the conversation
    QLineEdit *chatout = nullptr;             // the line being written
    ClickLabel *trigger_send = nullptr;       // sends the line, as Enter does
    ClickLabel *trigger_close = nullptr;      // closes the window
    QLabel *Label1 = nullptr;                 // hidden: the window's slot number

    // The partner's nickname; empty until the opener sets it.
    QString Tag;

    // The slot number kept in Label1 (-1 when the window is not in the pool).
    int Slot() const;
    // True from the moment the window is closed: it takes no more messages.
    bool isClosed() const { return m_closed; }

    // Appends "<nick> " in nickColour (Verdana 7) and then text and a line
    // break in white at the end of the conversation. Both are plain text.
    // Once the conversation holds more than this many characters, its oldest
    // lines go before the next one is written, so that a stream of messages
    // from one sender keeps a bounded display.
    static constexpr int kKeepCharacters = 60000;
    void AddLine(const QString &nick, long nickColour, const QString &text);

    // Closes the window: it is hidden at once, takes no more messages, and is
    // destroyed (its slot freed) once control is back in the event loop, so a
    // close from inside one of its own handlers is safe.
    void Unload();

    // --- Event procedures -------------------------------------------------------
    void chatin_Change();
    void chatin_KeyPress(int &keyAscii);
    // keyAscii as the key's character code (13 Enter, 27 Escape, 22 Ctrl+V);
    // set to 0 to swallow the key, or to another code to type that instead.
    void chatout_KeyPress(int &keyAscii);
    void trigger_send_Click();
    void trigger_close_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool chatoutKeyEvent(QKeyEvent *e);

    QPixmap m_background;
    bool m_closed = false;
};
