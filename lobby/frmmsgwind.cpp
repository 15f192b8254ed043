/*
 * Runs one private conversation, from typed line to sent message, and gives the window back to its
 * pool on closing. Keys typed in chatout pass through eventFilter and chatoutKeyEvent as character
 * codes to chatout_KeyPress; the Send label calls it with the code of Enter. That handler shows
 * the line with AddLine and sends it to the nickname in Tag. Escape, the Close label and a system
 * close all meet in Unload, which hides the window at once and uses the slot number in Label1 to
 * release it later.
 */
#include "lobby/frmmsgwind.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "lobby/chatcontrols.h"
#include "lobby/chatinput.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/links.h"
#include "lobby/privatemessages.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

using platform::Twips;

frmMsgWind::frmMsgWind()
{
    setObjectName(QStringLiteral("frmMsgWind"));
    // A fixed single border: a title, no control box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Username - Private Message"));
    setFixedSize(Twips(4485), Twips(4500));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    chatin = MakeChatDisplay(this);
    platform::PlaceTwips(chatin, 120, 120, 4140, 3315);
    connect(chatin, &platform::RichTextBox::Change, this, &frmMsgWind::chatin_Change);
    connect(chatin, &platform::RichTextBox::KeyPress, this, &frmMsgWind::chatin_KeyPress);
    // Addresses in the conversation open on a click, through the shell's
    // allow-list only.
    AttachLinkHandling(chatin);

    chatout = MakeChatInput(this);
    platform::PlaceTwips(chatout, 120, 3525, 4140, 300);
    chatout->installEventFilter(this);

    trigger_send = MakeTriggerLabel(this, "trigger_send", QStringLiteral("Send"), Qt::white);
    platform::PlaceTwips(trigger_send, 120, 3915, 1500, 285);
    connect(trigger_send, &ClickLabel::Click, this, &frmMsgWind::trigger_send_Click);
    trigger_close = MakeTriggerLabel(this, "trigger_close", QStringLiteral("Close"), Qt::white);
    platform::PlaceTwips(trigger_close, 2760, 3915, 1500, 285);
    // A direct call is enough here: Unload only queues the destruction, so the label outlives its
    // own click handler.
    connect(trigger_close, &ClickLabel::Click, this, &frmMsgWind::trigger_close_Click);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->hide();
}

frmMsgWind::~frmMsgWind() = default;

void frmMsgWind::Form_Load()
{
    const QString rel = QStringLiteral("skins/pm-box.jpg");
    const QString path = platform::FindAsset(rel);
    // Tested apart from load, which returns false for a missing and for an unreadable file alike,
    // so that each gets its own error.
    if (!platform::PathExists(path))
        throw platform::RuntimeError(platform::err::FileNotFound, QStringLiteral("File not found: ") + rel);
    if (!m_background.load(path))
        throw platform::RuntimeError(platform::err::InvalidPicture, QStringLiteral("Invalid picture: ") + rel);

    const QCursor hand = ProgramHandCursor();
    trigger_send->setCursor(hand);
    trigger_close->setCursor(hand);
    update();
}

int frmMsgWind::Slot() const
{
    bool ok = false;
    // toInt gives 0 on failure too, so ok is what tells slot 0 from an empty or non-numeric
    // Label1.
    const int n = Label1->text().toInt(&ok);
    return ok ? n : -1;
}

void frmMsgWind::AddLine(const QString &nick, long nickColour, const QString &text)
{
    // Trimming comes before the append, so the new message may take the box past the limit until
    // the next call. The line break test ends the loop when no complete line is left to drop.
    while (chatin->Length() > kKeepCharacters && chatin->FirstLineBreak() >= 0)
        chatin->ReplaceFirstLine(QString());
    // The caret may stand anywhere in the conversation, so it is moved to the end first. Colour
    // and font apply to the text inserted next and must be set before each setSelText.
    chatin->setSelStart(chatin->Length());
    chatin->setSelColor(nickColour);
    chatin->setSelFontName(QStringLiteral("Verdana"));
    chatin->setSelFontSize(7);
    chatin->setSelText(QStringLiteral("<") + nick + QStringLiteral("> "));
    chatin->setSelColor(platform::vbWhite);
    chatin->setSelText(text + QStringLiteral("\r\n"));
}

void frmMsgWind::Unload()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    // Destroyed once this event is over: the close may come from one of the
    // window's own key or click handlers.
    const int slot = Slot();
    QPointer<frmMsgWind> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, slot] {
            if (!self)
                return;
            // The pool may no longer hold this window at the slot read earlier. The comparison
            // leaves a different window there alone, and this one then deletes itself.
            if (PmWindowPool().at(slot) == self.data())
                PmWindowPool().unload(slot);
            else
                self->deleteLater();
        },
        Qt::QueuedConnection);
}

// --- Event procedures ------------------------------------------------------------

void frmMsgWind::chatin_Change()
{
    IgnoreErrors([this] {
        if (chatin->Length() > 0)
            chatin->setSelStart(chatin->Length());
    });
}

void frmMsgWind::chatin_KeyPress(int &keyAscii)
{
    if (keyAscii == 27) {
        keyAscii = 0;
        Unload();
    }
}

// The order of the tests matters: with a character 3 in the line even Escape does nothing, and on
// a blank line Enter and Ctrl+V leave with their codes unchanged.
void frmMsgWind::chatout_KeyPress(int &keyAscii)
{
    const QString input = chatout->text();
    // A line holding the control character 3 is left alone entirely.
    if (input.contains(QChar(3)))
        return;
    if (keyAscii == 27) {
        keyAscii = 0;
        Unload();
        return;
    }
    if (input.trimmed().isEmpty())
        return;
    // Ctrl+V types a blank instead of pasting.
    if (keyAscii == 22)
        keyAscii = 32;
    if (keyAscii != 13 && keyAscii != 10)
        return;

    keyAscii = 0;
    const QString text = TidySpaces(input);
    chatout->setText(text);
    // Shown before sending, while the window is sure to exist.
    AddLine(gstrNick, platform::vbRed, text);

    // Must be made before SendLine, so that it can tell afterwards whether the window survived.
    Steps step(this);
    SendLine(QStringLiteral("PM ") + Tag + QLatin1Char(' ') + EncodePmText(text));
    // Sending lets events run: the window may be gone now.
    if (step.alive())
        chatout->setText(QString());
    // Writing ends away mode.
    IgnoreErrors([] {
        // Touches no member, so it can run even when the window is gone.
        if (frmmenu *menu = Forms::loaded<frmmenu>())
            menu->mnuawayoff_Click();
    });
}

void frmMsgWind::trigger_send_Click()
{
    int keyAscii = 13;
    chatout_KeyPress(keyAscii);
}

void frmMsgWind::trigger_close_Click()
{
    Unload();
}

// --- Qt events ------------------------------------------------------------------------

void frmMsgWind::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // What the player types first is the message.
    chatout->setFocus();
}

void frmMsgWind::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    // Null until Form_Load has loaded the picture; the black palette shows until then.
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
}

void frmMsgWind::closeEvent(QCloseEvent *e)
{
    // Closed by the window system (the window has no close box, but a key
    // combination can still close it): the same as the close button.
    e->accept();
    Unload();
}

bool frmMsgWind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chatout && event->type() == QEvent::KeyPress)
        return chatoutKeyEvent(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool frmMsgWind::chatoutKeyEvent(QKeyEvent *e)
{
    // The key as a character code; keys that type nothing (arrows, Shift)
    // never reach the handler.
    int keyAscii = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        keyAscii = 13;
    else if (e->key() == Qt::Key_Escape)
        keyAscii = 27;
    else if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_V && (e->modifiers() & Qt::ControlModifier)))
        keyAscii = 22;
    else if (e->text().size() == 1) {
        // A typed "é" becomes 233; without the unsigned cast a signed char would make it -23. A
        // character outside the basic plane has a text size of 2, so it misses this branch and
        // goes to the line edit unhandled.
        const QByteArray b = platform::toCp1252(e->text());
        keyAscii = b.isEmpty() ? '?' : static_cast<unsigned char>(b.at(0));
    } else
        return false;

    return HandleKeyPress(this, chatout, keyAscii, [this](int &key) { chatout_KeyPress(key); });
}
