/*
 * Checks the message, input, file and font boxes from two sides. Some tests put a DialogRecorder
 * in place of the real boxes: answers queued beforehand are handed out one per box in the order
 * queued, and what the call asked for is kept in records(), so no box waits for a user. Others
 * build the real Qt dialogs through the detail functions and click or type into them without
 * running them. The last test runs real message boxes, one over another, driven by zero-delay
 * timers. The responder is shared state, so a test that replaces it has to put the earlier one
 * back.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace platform;

// Two answers are queued for three boxes, so the test covers both the queue order and the fallback
// once the queue has run dry.
TEST(Dialogs, RecorderRecordsEveryBoxAndAnswersInOrder)
{
    DialogRecorder rec;
    DialogAnswer no;
    no.button = vbNo;
    DialogAnswer cancel;
    cancel.button = vbCancel;
    rec.queue(no);
    rec.queue(cancel);

    EXPECT_EQ(MsgBox("Leave the match?", vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(MsgBox("Sure?", vbYesNoCancel, "Trade"), vbCancel);
    EXPECT_EQ(MsgBox("<b>from the server</b>"), vbOK) << "nothing queued: OK";

    // The size is asserted, not just expected, because the indexing below would read past the end
    // of a shorter list.
    ASSERT_EQ(rec.records().size(), 3u);
    // This refers into the recorder's own list, so it must not be read after the clear() further
    // down.
    const DialogRecord &first = rec.records()[0];
    EXPECT_EQ(first.kind, DialogKind::MessageBox);
    EXPECT_EQ(first.title, "Corvanth") << "a box without a title shows the program's name";
    EXPECT_EQ(first.text, "Leave the match?");
    // The style is recorded as passed, with the button set and the icon flag still combined in one
    // number.
    EXPECT_EQ(first.style, vbYesNo | vbQuestion);
    EXPECT_EQ(rec.records()[1].title, "Trade");
    EXPECT_EQ(rec.records()[2].text, "<b>from the server</b>");
    EXPECT_EQ(rec.records()[2].style, vbOKOnly);

    rec.clear();
    EXPECT_TRUE(rec.records().empty());
}

TEST(Dialogs, InputBoxAnswersAndRefusesForeignCharacters)
{
    DialogRecorder rec;
    DialogAnswer typed;
    typed.text = QString::fromUtf8("caf\u00e9 \u20ac5 \u4e2d\u0142x");  // é and € fit the code page; 中 and ł do not
    rec.queue(typed);

    // The character check applies to the responder's answer as well. Of the eleven characters
    // queued, the two foreign ones are dropped without a substitute and nine are left, both spaces
    // included.
    EXPECT_EQ(InputBox("Your deck name?", "", "deck1"), QString::fromUtf8("caf\u00e9 \u20ac5 x"));
    // The queue is empty by now. The caller gets an empty string either way and cannot tell a
    // cancelled box from an empty answer.
    EXPECT_EQ(InputBox("Again?"), "") << "cancelled or nothing typed";

    ASSERT_EQ(rec.records().size(), 2u);
    EXPECT_EQ(rec.records()[0].kind, DialogKind::InputBox);
    EXPECT_EQ(rec.records()[0].title, "Corvanth");
    EXPECT_EQ(rec.records()[0].text, "Your deck name?");
    EXPECT_EQ(rec.records()[0].defaultText, "deck1");
}

TEST(Dialogs, FileAndFontDialogsGoThroughTheSeam)
{
    DialogRecorder rec;
    DialogAnswer file;
    file.text = "/tmp/deck.txt";
    rec.queue(file);
    rec.queue(DialogAnswer{});  // an empty name: cancelled
    DialogAnswer font;
    font.font = QFont("Courier New", 14);
    rec.queue(font);
    DialogAnswer refused;
    refused.accepted = false;
    // The refused answer carries a font on purpose: if FontDialog copied it without looking at
    // accepted, the family check after the second call would fail.
    refused.font = QFont("Nope", 3);
    rec.queue(refused);

    EXPECT_EQ(OpenFileDialog("Open deck", "/decks", "Decks (*.txt)"), "/tmp/deck.txt");
    EXPECT_EQ(SaveFileDialog("Save log", "/logs", "Logs (*.log)"), "");

    // The font goes in and comes out through the same variable, and is overwritten only when the
    // answer is accepted.
    QFont f("Arial", 9);
    EXPECT_TRUE(FontDialog(f, "Chat font"));
    EXPECT_EQ(f.family(), "Courier New");
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_FALSE(FontDialog(f));
    EXPECT_EQ(f.family(), "Courier New") << "a refused font dialog leaves the font as it was";

    ASSERT_EQ(rec.records().size(), 4u);
    const DialogRecord &open = rec.records()[0];
    EXPECT_EQ(open.kind, DialogKind::OpenFile);
    EXPECT_EQ(open.title, "Open deck");
    // File dialogs reuse the general record fields: text holds the starting folder and defaultText
    // the file filter.
    EXPECT_EQ(open.text, "/decks");
    EXPECT_EQ(open.defaultText, "Decks (*.txt)");
    EXPECT_EQ(rec.records()[1].kind, DialogKind::SaveFile);
    EXPECT_EQ(rec.records()[1].defaultText, "Logs (*.log)");
    EXPECT_EQ(rec.records()[2].kind, DialogKind::Font);
    EXPECT_EQ(rec.records()[2].title, "Chat font");
}

// A recorder takes over as responder when constructed and hands back to the previous one when
// destroyed, so recorders must end in the reverse order of their creation, as nested scopes
// ensure.
TEST(Dialogs, RecordersNestAndRestoreTheOuterResponder)
{
    DialogRecorder outer;
    {
        DialogRecorder inner;
        MsgBox("inner");
        EXPECT_EQ(inner.records().size(), 1u);
    }
    MsgBox("outer");
    ASSERT_EQ(outer.records().size(), 1u);
    EXPECT_EQ(outer.records()[0].text, "outer");

    // A responder installed by hand receives the box and its answer is used.
    int calls = 0;
    // setDialogResponder returns the responder it replaces, here the outer recorder's. The lambda
    // holds a reference to calls, so it has to be taken out again before that variable goes out of
    // scope.
    DialogResponder previous = setDialogResponder([&](const DialogRecord &r) {
        ++calls;
        DialogAnswer a;
        a.button = r.style == vbRetryCancel ? vbRetry : vbAbort;
        return a;
    });
    EXPECT_EQ(MsgBox("disk", vbRetryCancel), vbRetry);
    EXPECT_EQ(calls, 1);
    setDialogResponder(previous);
    MsgBox("back");
    // One record from "outer" plus one from "back" makes two; "disk" went to the lambda and left
    // no trace here.
    EXPECT_EQ(outer.records().size(), 2u);
}

TEST(Dialogs, RealMessageBoxShowsPlainTextWithTheOldButtonsAndAnswers)
{
    auto box = detail::makeMessageBox("<b>x</b> &lt; <a href='http://e'>link</a>", vbOKOnly, "");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "<b>x</b> &lt; <a href='http://e'>link</a>");
    EXPECT_EQ(box->windowTitle(), "Corvanth");

    // One row per button set: the icon expected for the style, each button with the code it must
    // return, and the answer for a box left without a click.
    struct Row {
        int style;
        QMessageBox::Icon icon;
        std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
        int closed;  // answer when closed without a click
    };
    // The closed answer is Cancel wherever the set has one. Without it, Yes/No gives No,
    // Abort/Retry/Ignore gives Abort, and a lone OK gives OK.
    const Row rows[] = {
        {vbOKOnly, QMessageBox::NoIcon, {{QMessageBox::Ok, vbOK}}, vbOK},
        {vbOKCancel | vbCritical, QMessageBox::Critical, {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}},
         vbCancel},
        {vbAbortRetryIgnore | vbExclamation,
         QMessageBox::Warning,
         {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}},
         vbAbort},
        {vbYesNoCancel | vbQuestion,
         QMessageBox::Question,
         {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}},
         vbCancel},
        {vbYesNo | vbInformation, QMessageBox::Information, {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}, vbNo},
        {vbRetryCancel, QMessageBox::NoIcon, {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}, vbCancel},
    };
    for (const Row &r : rows) {
        auto probe = detail::makeMessageBox("t", r.style, "T");
        EXPECT_EQ(probe->icon(), r.icon) << "style " << r.style;
        // Catches a surplus button, which the loop over the expected ones would not notice.
        EXPECT_EQ(probe->buttons().size(), static_cast<qsizetype>(r.buttons.size())) << "style " << r.style;
        // Nothing has been clicked on probe, so msgBoxResult has to work out its answer from the
        // style alone.
        EXPECT_EQ(detail::msgBoxResult(*probe, r.style), r.closed) << "style " << r.style;
        for (const auto &[button, result] : r.buttons) {
            // A fresh box for each button keeps an earlier click from affecting the answer being
            // checked.
            auto b = detail::makeMessageBox("t", r.style, "T");
            QAbstractButton *pb = b->button(button);
            ASSERT_NE(pb, nullptr) << "style " << r.style;
            pb->click();
            EXPECT_EQ(detail::msgBoxResult(*b, r.style), result) << "style " << r.style;
        }
    }
}

TEST(Dialogs, RealInputBoxRefusesTypedForeignCharacters)
{
    auto dlg = detail::makeInputDialog("<i>Name?</i>", "", QString::fromUtf8("ab\u4e2dc"));
    EXPECT_EQ(dlg->windowTitle(), "Corvanth");
    EXPECT_EQ(dlg->labelText(), "<i>Name?</i>");
    EXPECT_EQ(dlg->textValue(), "abc") << "a default holding a foreign character loses it";

    // QInputDialog creates its line edit internally, so it has to be looked up among the children.
    QLineEdit *edit = dlg->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Puts the cursor at the end with nothing selected; a selection would be replaced by the first
    // typed character instead of being added to.
    edit->end(false);
    const auto type = [&](const QString &text) {
        // The line edit inserts the text the event carries, so the key code does not matter here.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &e);
    };
    type(QString::fromUtf8("\u00e9"));
    type(QString::fromUtf8("\u4e2d"));
    type(QString::fromUtf8("\u20ac"));
    // This character takes two UTF-16 units, and neither half may be left behind.
    type(QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("abc\u00e9\u20ac"));
    EXPECT_EQ(dlg->textValue(), QString::fromUtf8("abc\u00e9\u20ac"));

    edit->insert(QString::fromUtf8("\u0142"));  // a paste goes through the same check
    EXPECT_EQ(edit->text(), QString::fromUtf8("abc\u00e9\u20ac"));
}

TEST(Dialogs, BoxesOpenedFromAStyledWindowKeepTheirOwnLook)
{
    // A window that makes every label white on its black ground, as the start
    // window does: the boxes opened from it must not take that on.
    QWidget window;
    // Qt passes a widget's style sheet on to its child widgets, which is how a box parented to
    // this window would pick up the white labels.
    window.setStyleSheet("QLabel { color: white; background: transparent; }"
                         "QLineEdit { background: #4a4238; color: white; }");
    // Showing the window gives it a native window handle, which the owner check below compares
    // against.
    window.show();

    auto box = detail::makeMessageBox("Invalid password", vbOKOnly | vbCritical, "", &window);
    auto input = detail::makeInputDialog("Your nickname?", "", "", &window);
    for (QWidget *dialog : {static_cast<QWidget *>(box.get()), static_cast<QWidget *>(input.get())}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        // Having no parent widget keeps the style sheet out; the tie to the window is made between
        // the native windows instead.
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle())
            << "the box stays in front of the window it was opened from";
        // Style sheets reach the palette when a widget is polished. These dialogs are never shown,
        // so without this step the colour check could pass for no good reason.
        dialog->ensurePolished();
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            label->ensurePolished();
            EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::white))
                << "label " << label->text().toStdString();
        }
    }
}

TEST(Dialogs, MaskedInputBoxHidesWhatIsTypedAndTheSeamSaysSo)
{
    // The real box: the typed characters are drawn as mask characters, and
    // the answer is still the text typed.
    auto masked = detail::makeInputDialog("Pass key?", "", "", nullptr, Echo::Masked);
    EXPECT_EQ(masked->textEchoMode(), QLineEdit::Password);
    QLineEdit *edit = masked->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setText("12345678");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(masked->textValue(), "12345678");
    EXPECT_EQ(detail::makeInputDialog("Name?", "", "")->textEchoMode(), QLineEdit::Normal);

    // Through the seam the responder learns which kind of box it answers.
    DialogRecorder boxes;
    DialogAnswer typed;
    typed.text = "secret12";
    boxes.queue(typed);
    EXPECT_EQ(InputBox("Pass key?", "Login", "", Echo::Masked), "secret12");
    // No answer is left for this call; it is made only to record the echo mode used when none is
    // given.
    InputBox("Name?");
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[0].echo, Echo::Masked);
    EXPECT_EQ(boxes.records()[1].echo, Echo::Plain);
}

// A box that comes up while another box is open (a kick over a question the
// player has not answered yet), at a moment the program is not the active one.
// It must stand in front of the open box: it blocks that box, so a box behind
// it would leave the player an OK that does nothing.
TEST(Dialogs, ABoxOpenedOverAnOpenBoxStandsInFrontOfIt)
{
    const DialogResponder previous = setDialogResponder({});  // the real boxes
    QWindow *firstWindow = nullptr;
    QWindow *secondOwner = nullptr;
    int secondAnswer = 0;
    // Queued before the first MsgBox blocks, this runs inside that box's own event loop. The inner
    // timer does the same for the second box, so the calls unwind in order: second box answered,
    // then the first.
    QTimer::singleShot(0, [&] {
        auto *first = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!first)
            return;
        firstWindow = first->windowHandle();
        QApplication::setActiveWindow(nullptr);  // the player is in another program
        QTimer::singleShot(0, [&] {
            auto *second = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Does nothing if the second box is not up yet, so the first one is never clicked by
            // mistake.
            if (!second || second == first)
                return;
            if (second->windowHandle())
                secondOwner = second->windowHandle()->transientParent();
            second->button(QMessageBox::Ok)->click();
        });
        secondAnswer = MsgBox("You have been kicked.", vbOKOnly | vbCritical, "Kicked");
        // Reached only after the second MsgBox has returned; this click lets the first one return
        // too.
        first->button(QMessageBox::No)->click();
    });
    const int firstAnswer = MsgBox("Leave the room?", vbYesNo | vbQuestion, "Leave");
    // Restored ahead of the assertions, because a failing ASSERT leaves the test at once.
    setDialogResponder(previous);

    ASSERT_NE(firstWindow, nullptr);
    // Only the pointer values are compared; neither window is accessed after its box has returned.
    EXPECT_EQ(secondOwner, firstWindow) << "the second box is owned by the box it opened over";
    EXPECT_EQ(secondAnswer, vbOK);
    EXPECT_EQ(firstAnswer, vbNo);
}
