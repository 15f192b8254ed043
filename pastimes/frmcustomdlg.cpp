/*
 * Runs the small modal dialog that asks for the rows, columns and mines of a custom minefield and
 * holds each box to its upper limit as its text changes. OK and Escape both end the modal wait by
 * hiding the dialog, and mblnEscape tells them apart: Form_Load clears it, OK leaves it alone, and
 * Escape, closing and unloading set it. The waiting itself can be handed to an installed runner
 * instead of exec().
 */
#include "pastimes/frmcustomdlg.h"

#include "core/frmcon.h"
#include "core/numbers.h"
#include "core/translucent.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/paths.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// Kept inside a function so that it exists from the first use on; an empty runner means the real
// modal wait.
frmCustomDlg::ModalRunner &modalRunner()
{
    static frmCustomDlg::ModalRunner runner;
    return runner;
}

}  // namespace

frmCustomDlg::frmCustomDlg()
{
    setObjectName(QStringLiteral("frmCustomDlg"));
    setWindowTitle(QStringLiteral("Customized Minefield"));
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(platform::Twips(3285), platform::Twips(1785));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    const QFont font = platform::MakeFont(QStringLiteral("Silkscreen"), 6.75);
    const auto box = [&](const char *name, int left, int top, int width, int height) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFrame(false);
        edit->setFont(font);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Highlight, QColor(0, 90, 200));
        p.setColor(QPalette::HighlightedText, Qt::white);
        edit->setPalette(p);
        edit->setTextMargins(0, 0, 0, 0);
        platform::PlaceTwips(edit, left, top, width, height);
        edit->installEventFilter(this);
        return edit;
    };
    txtRows = box("txtRows", 810, 330, 1980, 195);
    txtColumns = box("txtColumns", 1050, 615, 1740, 210);
    txtMines = box("txtMines", 855, 915, 1935, 210);
    // The limits are 40 rows, 40 columns and 150 mines, checked on each change, whether typed or
    // set by code.
    connect(txtRows, &QLineEdit::textChanged, this, [this] { capBox(txtRows, 40); });
    connect(txtColumns, &QLineEdit::textChanged, this, [this] { capBox(txtColumns, 40); });
    connect(txtMines, &QLineEdit::textChanged, this, [this] { capBox(txtMines, 150); });

    cmdOk = new ClickLabel(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    platform::PlaceTwips(cmdOk, 1815, 1410, 1275, 210);
    connect(cmdOk, &ClickLabel::Click, this, [this] { cmdOk_Click(); });

    cmdEscape = new QPushButton(QStringLiteral("ESC"), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    platform::PlaceTwips(cmdEscape, 720, 2280, 495, 255);
    // Never seen or clicked with the mouse; the Escape key reaches the same handler through
    // reject().
    cmdEscape->setVisible(false);
    connect(cmdEscape, &QPushButton::clicked, this, [this] { cmdEscape_Click(); });
}

frmCustomDlg::~frmCustomDlg() = default;

void frmCustomDlg::Form_Load()
{
    m_background = QPixmap(platform::FindAsset(QStringLiteral("skins/custommine.jpg")));
    if (!m_background.isNull()) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(m_background));
        setPalette(pal);
    } else {
        // The OK label has no text of its own, so without the background picture it needs a face
        // to be found.
        ShowOwnFace(cmdOk, QStringLiteral("OK"));
    }
    mblnEscape = false;
    cmdOk->setCursor(ProgramHandCursor());
}

void frmCustomDlg::Form_Unload()
{
    mblnEscape = true;
}

void frmCustomDlg::fill(int rows, int columns, int mines)
{
    // Setting the text passes through capBox, so 50 rows would show as 40. The selection comes
    // last because setText drops it.
    txtRows->setText(QString::number(rows));
    txtColumns->setText(QString::number(columns));
    txtMines->setText(QString::number(mines));
    for (QLineEdit *b : {txtRows, txtColumns, txtMines})
        b->selectAll();
}

void frmCustomDlg::capBox(QLineEdit *box, int most)
{
    // setText raises textChanged again, but the second pass ends at once: 99 becomes 40, and 40 is
    // not above 40.
    if (Val(box->text()) > most)
        box->setText(QString::number(most));
}

void frmCustomDlg::cmdOk_Click()
{
    // Hiding ends the modal wait; the dialog stays loaded so the boxes can be read.
    done(QDialog::Accepted);
}

void frmCustomDlg::cmdEscape_Click()
{
    mblnEscape = true;
    // The Custom command unloads the dialog once the modal wait has ended.
    done(QDialog::Rejected);
}

void frmCustomDlg::reject()
{
    // QDialog calls this for the Escape key. The handler ends with done(), not reject(), so the
    // two do not call each other endlessly.
    cmdEscape_Click();
}

void frmCustomDlg::closeEvent(QCloseEvent *e)
{
    // Set here as well because QDialog's handler goes through reject() only while the dialog is
    // visible.
    mblnEscape = true;
    QDialog::closeEvent(e);
}

bool frmCustomDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Put off until the event loop runs again, since the mouse press that brings the focus
        // would otherwise place the cursor and drop the selection. With the box as context, the
        // call lapses if the box is destroyed first.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmCustomDlg::showModal(frmCustomDlg &dialog)
{
    if (modalRunner()) {
        modalRunner()(dialog);
        return;
    }
    dialog.exec();
}

frmCustomDlg::ModalRunner frmCustomDlg::setModalRunner(ModalRunner runner)
{
    // The previous runner is handed back so that the caller can restore it; installing an empty
    // one returns to exec().
    ModalRunner previous = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return previous;
}
