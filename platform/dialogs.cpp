#include "platform/dialogs.h"

#include "platform/codec.h"
#include "platform/desktopfocus.h"
#include "platform/windowowner.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QValidator>

namespace platform {

namespace {

DialogResponder &responder()
{
    static DialogResponder r;
    return r;
}

// A box opened while another box is up belongs to that box, so it stands in
// front of it. Owned by another window (or by none, while the program is not
// the active one), it could come up behind the open box, which it blocks: the
// box in front would then take no click, and the one that does would be out
// of sight. Otherwise it belongs to the window it is opened from: the active
// window may be another (a server's line or a timer opens a box whatever the
// player is doing) or none (the player is in another program), and a box
// left without its window can come up under it.
QWidget *dialogParent(QWidget *openedFrom = nullptr)
{
    if (QWidget *open = QApplication::activeModalWidget())
        return open;
    return openedFrom ? openedFrom : QApplication::activeWindow();
}

// A box belongs to the window it was opened from (kept in front of it, centred
// on it) without being its child: a child widget takes on every style sheet
// of its parents, and the start window's white labels would make the box's
// text white on the box's light ground.
void attachTo(QWidget *box, QWidget *openedFrom)
{
    if (!openedFrom)
        return;
    QWidget *owner = openedFrom->window();
    box->adjustSize();
    QRect frame = box->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    box->move(frame.topLeft());
    SetOwner(box, owner);
}

QString titleOrApp(const QString &title)
{
    return title.isEmpty() ? AppTitle() : title;
}

DialogRecord messageRecord(const QString &text, int style, const QString &title)
{
    DialogRecord r;
    r.kind = DialogKind::MessageBox;
    r.title = titleOrApp(title);
    r.text = text;
    r.style = style;
    return r;
}

// Refuses any edit that would put a character the code page cannot hold into
// the line, so nothing typed or pasted is lost on its way to the wire.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override { return isCp1252(input) ? Acceptable : Invalid; }
};

QString withoutForeignCharacters(const QString &text)
{
    if (isCp1252(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isCp1252(c))
            out += c;
    }
    return out;
}

struct ButtonMap {
    QMessageBox::StandardButton qt;
    int result;
};

constexpr ButtonMap kButtons[] = {
    {QMessageBox::Ok, vbOK},         {QMessageBox::Cancel, vbCancel}, {QMessageBox::Abort, vbAbort},
    {QMessageBox::Retry, vbRetry},   {QMessageBox::Ignore, vbIgnore}, {QMessageBox::Yes, vbYes},
    {QMessageBox::No, vbNo},
};

QMessageBox::StandardButtons buttonsFor(int style)
{
    switch (style & 7) {
    case vbOKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case vbAbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case vbYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case vbYesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case vbRetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The answer of a box closed without a click on one of its buttons.
int closedWithoutButton(int style)
{
    switch (style & 7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbOK;
    }
}

}  // namespace

QString AppTitle()
{
    return QStringLiteral("Corvanth");
}

namespace detail {

std::unique_ptr<QMessageBox> makeMessageBox(const QString &text, int style, const QString &title,
                                            QWidget *openedFrom)
{
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(titleOrApp(title));
    // Texts often carry what the server or another player wrote.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(iconFor(style));
    box->setStandardButtons(buttonsFor(style));
    attachTo(box.get(), openedFrom);
    return box;
}

int msgBoxResult(const QMessageBox &box, int style)
{
    if (QAbstractButton *clicked = box.clickedButton()) {
        const QMessageBox::StandardButton b = box.standardButton(clicked);
        for (const ButtonMap &m : kButtons) {
            if (m.qt == b)
                return m.result;
        }
    }
    return closedWithoutButton(style);
}

std::unique_ptr<QInputDialog> makeInputDialog(const QString &prompt, const QString &title,
                                              const QString &defaultText, QWidget *openedFrom, Echo echo)
{
    auto dlg = std::make_unique<QInputDialog>();
    dlg->setWindowTitle(titleOrApp(title));
    dlg->setInputMode(QInputDialog::TextInput);
    dlg->setTextEchoMode(echo == Echo::Masked ? QLineEdit::Password : QLineEdit::Normal);
    dlg->setLabelText(prompt);
    dlg->setTextValue(withoutForeignCharacters(defaultText));
    if (QLineEdit *edit = dlg->findChild<QLineEdit *>())
        edit->setValidator(new Cp1252Validator(edit));
    // The prompt label is plain text like every other box text.
    for (QLabel *label : dlg->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    attachTo(dlg.get(), openedFrom);
    return dlg;
}

}  // namespace detail

int MsgBox(const QString &text, int style, const QString &title, QWidget *openedFrom)
{
    if (responder())
        return responder()(messageRecord(text, style, title)).button;
    auto box = detail::makeMessageBox(text, style, title, dialogParent(openedFrom));
    box->exec();
    return detail::msgBoxResult(*box, style);
}

void ShowMsgBox(const QString &kind, const QString &text, int style, const QString &title, QWidget *openedFrom)
{
    if (responder()) {
        responder()(messageRecord(text, style, title));
        return;
    }
    // The box of each kind last shown; a closed box deletes itself.
    static QHash<QString, QPointer<QMessageBox>> showing;
    QPointer<QMessageBox> &box = showing[kind];
    if (box && box->isVisible()) {
        box->setWindowTitle(titleOrApp(title));
        box->setText(text);
        if (ProgramHasFocus())
            box->raise();
        else
            QApplication::alert(box);
        return;
    }
    box = detail::makeMessageBox(text, style, title, dialogParent(openedFrom)).release();
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    // As modal as MsgBox's box, without a loop of its own that holds the caller.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, Echo echo,
                 QWidget *openedFrom)
{
    if (responder()) {
        DialogRecord r;
        r.kind = DialogKind::InputBox;
        r.title = titleOrApp(title);
        r.text = prompt;
        r.defaultText = defaultText;
        r.echo = echo;
        return withoutForeignCharacters(responder()(r).text);
    }
    auto dlg = detail::makeInputDialog(prompt, title, defaultText, dialogParent(openedFrom), echo);
    if (dlg->exec() != QDialog::Accepted)
        return QString();
    return withoutForeignCharacters(dlg->textValue());
}

namespace {

QStringList fileDialog(DialogKind kind, const QString &title, const QString &folder, const QString &filter,
                       bool several = false, bool dialogAsks = true)
{
    if (responder()) {
        DialogRecord r;
        r.kind = kind;
        r.title = title;
        r.text = folder;
        r.defaultText = filter;
        const QString answer = responder()(r).text;
        if (answer.isEmpty())
            return {};
        return several ? answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList{answer};
    }
    QFileDialog dlg(nullptr, title, folder, filter);
    if (kind == DialogKind::OpenFile) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !dialogAsks);
    }
    attachTo(&dlg, dialogParent());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return several ? dlg.selectedFiles() : QStringList{dlg.selectedFiles().constFirst()};
}

}  // namespace

QString OpenFileDialog(const QString &title, const QString &folder, const QString &filter)
{
    return fileDialog(DialogKind::OpenFile, title, folder, filter).value(0);
}

QStringList OpenFilesDialog(const QString &title, const QString &folder, const QString &filter)
{
    return fileDialog(DialogKind::OpenFile, title, folder, filter, true);
}

QString SaveFileDialog(const QString &title, const QString &folder, const QString &filter, OverwritePrompt prompt)
{
    return fileDialog(DialogKind::SaveFile, title, folder, filter, false, prompt == OverwritePrompt::ByDialog)
        .value(0);
}

bool FontDialog(QFont &font, const QString &title)
{
    if (responder()) {
        DialogRecord r;
        r.kind = DialogKind::Font;
        r.title = title;
        r.text = font.family();
        const DialogAnswer a = responder()(r);
        if (a.accepted)
            font = a.font;
        return a.accepted;
    }
    QFontDialog dlg(font);
    if (!title.isEmpty())
        dlg.setWindowTitle(title);
    attachTo(&dlg, dialogParent());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = dlg.selectedFont();
    return true;
}

std::optional<DialogAnswer> RespondedAnswer(const DialogRecord &record)
{
    if (!responder())
        return std::nullopt;
    return responder()(record);
}

DialogResponder setDialogResponder(DialogResponder r)
{
    DialogResponder previous = std::move(responder());
    responder() = std::move(r);
    return previous;
}

DialogRecorder::DialogRecorder()
{
    m_previous = setDialogResponder([this](const DialogRecord &r) {
        m_records.push_back(r);
        if (m_answers.empty())
            return DialogAnswer{};
        DialogAnswer a = m_answers.front();
        m_answers.erase(m_answers.begin());
        return a;
    });
}

DialogRecorder::~DialogRecorder()
{
    setDialogResponder(std::move(m_previous));
}

}  // namespace platform
