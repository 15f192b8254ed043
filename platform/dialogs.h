#pragma once
// Message boxes, input boxes, file and font dialogs go through this seam. The
// program shows Qt dialogs; tests install a responder that records each box
// and answers it. Texts from outside are shown as plain text.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace platform {

// Buttons and icons, combined with | as the old MsgBox took them.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
// Answers.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Font, Printer };

// What an input box shows of the answer as it is typed: the text, or one mask
// character per character typed (a secret such as a pass key).
enum class Echo { Plain, Masked };

struct DialogRecord {
    DialogKind kind = DialogKind::MessageBox;
    QString title;
    QString text;          // message or prompt
    int style = 0;         // MsgStyle bits (message boxes)
    QString defaultText;   // input boxes; the filter for file dialogs
    Echo echo = Echo::Plain;  // input boxes
    // (file dialogs: text holds the start folder)
};

struct DialogAnswer {
    int button = vbOK;     // message boxes
    QString text;          // input boxes and file dialogs ("" = cancelled)
    bool accepted = true;  // font dialog
    QFont font;            // font dialog
    int copies = 1;        // printer dialog (accepted: printed; text: the printer, "" for none)
    QString file = {};     // printer dialog: the file chosen to print to ("" for none)
};

// The program's name, the title of a box that has none of its own.
QString AppTitle();

// openedFrom names the window the box is opened from (a board, the card
// selection, the trade window): the box belongs to that window and is centred
// on it, whichever window is active, or none (another program has the focus).
// Without one the box belongs to the window active as it opens. Either way a
// box opened while another box is up belongs to that box, so it stands in
// front of it.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString(),
           QWidget *openedFrom = nullptr);
// A box that tells and asks nothing, shown without waiting for its OK: the
// caller goes on at once (a handler of a server line lets the next line in)
// and the box stays in front until the player closes it. While a box of the
// same kind is showing, a further one puts its text and title into that box
// instead of opening a second, so a stream of lines never stacks up boxes.
// A responder is asked at once, as for MsgBox; its answer closes the box.
void ShowMsgBox(const QString &kind, const QString &text, int style = vbOKOnly, const QString &title = QString(),
                QWidget *openedFrom = nullptr);
// Returns the typed text, or "" when cancelled. Characters that Windows-1252
// cannot hold are refused while typing. The box belongs to openedFrom's
// window as a message box does.
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString(),
                 Echo echo = Echo::Plain, QWidget *openedFrom = nullptr);
// filter in Qt's form ("Text files (*.txt)"); returns "" when cancelled.
QString OpenFileDialog(const QString &title, const QString &folder, const QString &filter);
// Who asks before a chosen file is replaced: the dialog, or the caller (which
// then asks through MsgBox, so tests see the question too).
enum class OverwritePrompt { ByDialog, ByCaller };
QString SaveFileDialog(const QString &title, const QString &folder, const QString &filter,
                       OverwritePrompt prompt = OverwritePrompt::ByDialog);
// Several files at once; an empty list when cancelled. A responder answers
// with one chosen path a line in DialogAnswer::text.
QStringList OpenFilesDialog(const QString &title, const QString &folder, const QString &filter);
// Returns true and sets font when the user chose one.
bool FontDialog(QFont &font, const QString &title = QString());

using DialogResponder = std::function<DialogAnswer(const DialogRecord &)>;
// The installed responder's answer to a box shown elsewhere (the printer
// dialog, platform/printing.h); none while the real dialogs are in use.
std::optional<DialogAnswer> RespondedAnswer(const DialogRecord &record);
// Installs a responder (tests); returns the previous one. An empty responder
// restores the real dialogs.
DialogResponder setDialogResponder(DialogResponder responder);

// A responder for tests that records every box and answers with the queued
// answers in order (OK / empty text when none is queued).
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    void queue(const DialogAnswer &answer) { m_answers.push_back(answer); }
    const std::vector<DialogRecord> &records() const { return m_records; }
    void clear() { m_records.clear(); }

private:
    std::vector<DialogRecord> m_records;
    std::vector<DialogAnswer> m_answers;
    DialogResponder m_previous;
};

// The real boxes, built but not shown (the seam execs them; tests inspect them).
// openedFrom is the window the box is opened from: the box is kept in front of
// it and centred on it, but is never its child, so no style sheet of that
// window reaches the box.
namespace detail {
std::unique_ptr<QMessageBox> makeMessageBox(const QString &text, int style, const QString &title,
                                            QWidget *openedFrom = nullptr);
// The answer for the button that closed the box (or for Escape / the close
// button when none was clicked).
int msgBoxResult(const QMessageBox &box, int style);
std::unique_ptr<QInputDialog> makeInputDialog(const QString &prompt, const QString &title,
                                              const QString &defaultText, QWidget *openedFrom = nullptr,
                                              Echo echo = Echo::Plain);
}  // namespace detail

}  // namespace platform
