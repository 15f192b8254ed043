// Every text the program shows must be readable: each window and each kind of
// box is rendered offscreen with sample text in its labels, fields, lists and
// buttons, and the colour of each text is measured against the ground it is
// drawn on (a skin picture counts with its colours under the text). The chat
// displays are checked with the character formats their writers produce.
//
// A new window joins by adding one row to kWindows (or, for a subsystem's
// own windows, by a test of its own through tests/support/readability.h); a
// new writer of a chat display by adding a call to its display's row in
// kDisplays.
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmfavrules.h"
#include "challenges/frmrulesbox.h"
#include "challenges/frmtradebox.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmcreate.h"
#include "core/frmeditaccount.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/frmsplash.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/translucent.h"
#include "economy/frmcardinfo.h"
#include "economy/frmlevelup.h"
#include "economy/frmladder.h"
#include "economy/frmplayerstats.h"
#include "economy/frmtrading.h"
#include "lobby/chatwriters.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmconfig.h"
#include "lobby/frmgamerooms.h"
#include "lobby/frmmsgwind.h"
#include "lobby/frmroomlist.h"
#include "lobby/frmskyscraper.h"
#include "lobby/frmtrivia.h"
#include "lobby/privatemessages.h"
#include "pastimes/frmmp3.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/richtextbox.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTextBlock>
#include <QScopeGuard>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace readability;

// Measures text on windows, message boxes, chat displays and menus by loading the real forms and
// handing them to the checks of the readability helper. The tests share this fixture: it gives
// each one a program folder of its own and known globals, and unloads afterwards the forms a test
// may leave loaded. The window and box tests walk a table, opening, measuring and closing one row
// before the next. The chat test keeps its windows loaded from row to row, and the menu test
// renders items with and without their captions.
class Readability : public ::testing::Test {
protected:
    // A skip here returns at once, so the globals below are not set, and googletest then passes
    // over the test body but still calls TearDown.
    void SetUp() override
    {
        // The test's own copy of the build's pictures and data, so nothing a
        // window writes lands in the build.
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "element", "bottxt", "decks", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        // The reset comes before the assignments, so that a form loaded by the test finds this
        // language and nick and nothing left by an earlier test.
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        platform::resetProgramEnded();
    }
    // The chat test relies on this, as it closes none of its windows. Message windows go first and
    // frmCon, from which the other windows take pictures, goes last. It runs after each test, so
    // it also meets forms that the test never loaded.
    void TearDown() override
    {
        UnloadPmWindows();
        Forms::unload<frmchildchat>();
        Forms::unload<frmstart>();
        Forms::unload<frmCon>();
        platform::resetProgramEnded();
        ResetGlobals();
    }

    // Members are destroyed after TearDown has run, so the folder still exists while the forms are
    // being unloaded.
    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;  // no box a window opens while loading waits for an answer
};

// --- Windows -------------------------------------------------------------------

template <class T>
QWidget *openForm()
{
    // The form remains in the care of Forms. Callers must not delete the pointer, nor use it once
    // unloadForm has run for the same type.
    return &Forms::get<T>();
}

// Wraps the call as a plain function without arguments, so that an instance of it fits the close
// column of the tables.
template <class T>
void unloadForm()
{
    Forms::unload<T>();
}

// One window in one state. The open function must return the loaded window, never null, and close
// must undo whatever open changed outside the window, since the rows after it run in the same test
// without a reset between them.
struct WindowRow {
    // Serves both as the trace and as the context of a failure, so two rows for the same form need
    // different names to be told apart.
    const char *name;
    std::function<QWidget *()> open;
    std::function<void()> close;
    // False for a window with no text of its own yet (a frame for other
    // windows, a web pane, a stand-in): its text is checked once it has some.
    bool expectsText = true;
};

// Rows run from top to bottom. A form may appear twice, as frmselectcards and frmdisplaybox do, to
// be measured in a second state; the close of the first row is what lets the second start from a
// newly loaded form.
const WindowRow kWindows[] = {
    {"frmsplash", openForm<frmsplash>, unloadForm<frmsplash>},
    {"frmstart", openForm<frmstart>, unloadForm<frmstart>},
    {"frmcreate", openForm<frmcreate>, unloadForm<frmcreate>},
    {"frmeditaccount", openForm<frmeditaccount>, unloadForm<frmeditaccount>},
    {"frmmain", openForm<frmmain>, unloadForm<frmmain>, false},
    {"frmchildchat", openForm<frmchildchat>, unloadForm<frmchildchat>},
    {"frmMsgWind",
     [] { return static_cast<QWidget *>(PmWindow(OpenPmWindow(QStringLiteral("Partner")))); },
     UnloadPmWindows},
    {"frmconfig", openForm<frmconfig>, unloadForm<frmconfig>},
    {"frmtrivia", openForm<frmtrivia>, unloadForm<frmtrivia>},
    {"frmroomlist", openForm<frmroomlist>, unloadForm<frmroomlist>},
    {"frmgamerooms", openForm<frmgamerooms>, unloadForm<frmgamerooms>},
    {"frmbrowser", openForm<frmbrowser>, unloadForm<frmbrowser>},
    {"frmskyscraper", openForm<frmskyscraper>, unloadForm<frmskyscraper>, false},
    {"frmchallenge", openForm<frmchallenge>, unloadForm<frmchallenge>},
    {"frmtradebox", openForm<frmtradebox>, unloadForm<frmtradebox>},
    {"frmfavrules", [] {
         frmfavrules &w = Forms::get<frmfavrules>();
         // The row makes this call itself, so the form is measured in the state that follows it
         // and not merely as loaded.
         w.loadsavedrules();
         return static_cast<QWidget *>(&w);
     },
     unloadForm<frmfavrules>},
    {"frmchallengewaiting", openForm<frmchallengewaiting>, unloadForm<frmchallengewaiting>},
    {"frmrulesbox", [] {
         frmrulesbox &w = Forms::get<frmrulesbox>();
         w.loadrules();
         return static_cast<QWidget *>(&w);
     },
     unloadForm<frmrulesbox>},
    {"frmlevelup", openForm<frmlevelup>, unloadForm<frmlevelup>},
    {"frmplayerstats", openForm<frmplayerstats>, unloadForm<frmplayerstats>},
    {"frmladder", openForm<frmladder>, unloadForm<frmladder>},
    {"frmtrading", openForm<frmtrading>, unloadForm<frmtrading>},
    {"frmMp3", openForm<frmMp3>, unloadForm<frmMp3>},
    {"frmselectcards", openForm<frmselectcards>, unloadForm<frmselectcards>},
    {"frmselectcards (card war)",
     [] {
         auto &w = Forms::get<frmselectcards>();
         // The flag is set only around Start_this, which is to see a card war in progress. It is
         // put back to 0 before the window is handed over, so that no later row runs under it.
         gintCwMatch = -1;
         w.Start_this();
         // Stopped before measuring, because a tick during the rendering could change the window
         // between two pictures of it.
         w.Timer1->setEnabled(false);
         gintCwMatch = 0;
         return static_cast<QWidget *>(&w);
     },
     unloadForm<frmselectcards>},
    {"frmplaying", openForm<frmplaying>, unloadForm<frmplaying>, false},
    {"frmorrowind", openForm<frmorrowind>, unloadForm<frmorrowind>},
    {"frmcardwars", openForm<frmcardwars>, unloadForm<frmcardwars>},
    {"frmtictactoe", openForm<frmtictactoe>, unloadForm<frmtictactoe>},
    {"frmmemory", [] {
         frmmemory &w = Forms::get<frmmemory>();
         w.TurnAllFaceDown();
         // Different two-digit scores are set through the form's own method, so the labels are
         // measured in the look that method gives them.
         w.SetScores(QStringLiteral("11"), QStringLiteral("12"));
         return static_cast<QWidget *>(&w);
     },
     unloadForm<frmmemory>},
    {"frmprs", [] {
         frmprs &w = Forms::get<frmprs>();
         w.SetScores(QStringLiteral("7"), QStringLiteral("13"));
         return static_cast<QWidget *>(&w);
     },
     unloadForm<frmprs>},
    {"frmconnect4", openForm<frmconnect4>, unloadForm<frmconnect4>},
    {"frmdisplaybox", openForm<frmdisplaybox>, unloadForm<frmdisplaybox>},
    {"frmdisplaybox (cards lost, okay)",
     [] {
         auto &w = Forms::get<frmdisplaybox>();
         // The row above measures the box as it loads. Here the list, the event label and the okay
         // picture are shown by hand, so that they are on screen when the text is measured.
         w.lstlosercards->addItem(QStringLiteral("Cinder Newt"));
         w.lstlosercards->show();
         w.lblwinevent->show();
         w.imgokay->show();
         return static_cast<QWidget *>(&w);
     },
     unloadForm<frmdisplaybox>},
    {"frmendmatch", openForm<frmendmatch>, unloadForm<frmendmatch>},
    {"frmcardinfo (over a white desktop)",
     [] {
         // The lightest desktop leaves the lightest blue ground.
         setDesktopGrabber([](const QRect &area) {
             // Made to the size that was asked for, so the white reaches under the whole window
             // and no part is measured over another ground.
             QPixmap white(area.size());
             white.fill(Qt::white);
             return white;
         });
         // Set before the form is loaded and the card generated, so that both steps find a deck
         // name.
         gstrDeckName = QStringLiteral("Practice");
         auto &w = Forms::get<frmcardinfo>();
         w.invisibleme();
         w.generatecard(QStringLiteral("Crown of Nine Tides"));
         return static_cast<QWidget *>(&w);
     },
     [] {
         // The form goes first and the grabber after it, so the form never has to draw itself over
         // the real desktop.
         Forms::unload<frmcardinfo>();
         // The grabber is set for the whole program, not for this window. An empty function takes
         // it away; otherwise later windows would go on getting the white picture.
         setDesktopGrabber({});
     }},
};

}  // namespace

// A row that returns no window ends the whole test through the ASSERT. A text that fails inside
// expectReadableText returns only from that helper, so the window is still closed and the
// remaining rows are measured too.
TEST_F(Readability, EveryWindowsTextStandsOutFromItsGround)
{
    Forms::get<frmCon>();  // the pictures and pointer the windows take from it
    for (const WindowRow &row : kWindows) {
        SCOPED_TRACE(row.name);
        QWidget *window = row.open();
        ASSERT_NE(window, nullptr);
        expectReadableText(window, row.name, row.expectsText);
        // Closed before the next row opens, so one row's window is not left loaded while another
        // is measured.
        row.close();
    }
}

// --- Boxes ---------------------------------------------------------------------

TEST_F(Readability, EveryKindOfBoxIsReadableWhicheverWindowOpensIt)
{
    Forms::get<frmCon>();
    // The opener matters because Qt hands a parent's style sheet down to its children, dialogs
    // included. The same box can therefore come out with white text from one window and dark text
    // from another.
    struct Opener {
        const char *name;
        std::function<QWidget *()> open;
        std::function<void()> close;
    } openers[] = {
        {"no window", [] { return static_cast<QWidget *>(nullptr); }, [] {}},
        {"frmstart", openForm<frmstart>, unloadForm<frmstart>},  // white labels on black
        {"frmeditaccount", openForm<frmeditaccount>, unloadForm<frmeditaccount>},
        {"frmchildchat", openForm<frmchildchat>, unloadForm<frmchildchat>},
        {"frmconfig", openForm<frmconfig>, unloadForm<frmconfig>},  // white labels and check boxes
    };
    // Each entry joins a set of buttons with an icon by OR, as the flags of a Visual Basic MsgBox
    // are joined; the last has buttons and no icon. Five kinds from five openers make 25 message
    // boxes, and each opener adds one input box.
    const int kinds[] = {platform::vbOKOnly | platform::vbInformation, platform::vbOKCancel | platform::vbCritical,
                         platform::vbYesNo | platform::vbQuestion, platform::vbRetryCancel | platform::vbExclamation,
                         platform::vbYesNoCancel};
    for (const Opener &opener : openers) {
        SCOPED_TRACE(opener.name);
        QWidget *from = opener.open();
        // The first opener returns null on purpose: its boxes are made without a parent, and there
        // is nothing to show.
        if (from)
            from->show();
        for (const int kind : kinds) {
            SCOPED_TRACE(kind);
            // The box is built but not executed, so no modal loop waits for a click. It is freed
            // at the end of each turn of this loop, while the window it belongs to is still
            // loaded.
            auto box = platform::detail::makeMessageBox(QStringLiteral("Invalid password"), kind, QString(), from);
            expectReadableText(box.get(), std::string("message box from ") + opener.name);
            box->hide();
        }
        auto input = platform::detail::makeInputDialog(QStringLiteral("Type your nickname:"), QString(),
                                                       QStringLiteral("Wanderer"), from);
        expectReadableText(input.get(), std::string("input box from ") + opener.name);
        input->hide();
        opener.close();
    }
}

// --- Chat displays -------------------------------------------------------------

TEST_F(Readability, ChatDisplaysShowWhatTheirWritersWriteReadably)
{
    Forms::get<frmCon>();
    // Every colour the program writes a notice in, as &HBBGGRR.
    using namespace platform;
    // The list is kept by hand. A writer that starts using another colour is not covered until the
    // colour is added here. Each of the 13 entries is written twice below, once by each notice
    // writer.
    const long noticeColours[] = {vbWhite,  vbRed,         vbYellow,   vbGreen,     vbCyan,
                                  clrGrey,  clrDarkYellow, clrDarkCyan, clrLightBlue, clrLightOrange,
                                  clrOlive, clrPaleCyan,   clrRequestBlue};
    // Open gives the window, write fills it and display picks the text field to measure. They are
    // separate because the check takes both the window and the field. The lobby writers ignore the
    // window they are passed, as ChatSay and ChatNotice take no window.
    struct Display {
        const char *name;
        std::function<QWidget *()> open;
        std::function<QTextEdit *(QWidget *)> display;
        std::function<void(QWidget *)> write;
    } displays[] = {
        {"lobby chat", openForm<frmchildchat>,
         [](QWidget *w) { return static_cast<QTextEdit *>(static_cast<frmchildchat *>(w)->chatin); },
         [&](QWidget *) {
             // Set before the first line is written. Nothing in this test sets it back, so it also
             // holds for the rows below, until TearDown resets the globals.
             gintSessionState = 1;
             ChatSay(QStringLiteral("Partner"), QString(), QStringLiteral("hello there"), 0xFFFFFF);
             for (const long colour : noticeColours) {
                 ChatNotice(QStringLiteral("Notice"), QStringLiteral("Partner"), QStringLiteral("a notice"), colour);
                 ChatNoticeLobby(QStringLiteral("Join"), QStringLiteral("Partner"), QStringLiteral("joined"),
                                 colour);
             }
         }},
        // Checked apart: the clear leaves only its own notice.
        {"lobby chat after a clear", openForm<frmchildchat>,
         [](QWidget *w) { return static_cast<QTextEdit *>(static_cast<frmchildchat *>(w)->chatin); },
         [](QWidget *) {
             // The lobby window is still loaded from the row above, with its notices in it, so
             // there is text for the command to clear.
             ChatClearCommand();
             ChatSay(QStringLiteral("Partner"), QString(), QStringLiteral("after the clear"), 0xFFFFFF);
         }},
        {"private messages",
         [] { return static_cast<QWidget *>(PmWindow(OpenPmWindow(QStringLiteral("Partner")))); },
         [](QWidget *w) { return static_cast<QTextEdit *>(static_cast<frmMsgWind *>(w)->chatin); },
         [](QWidget *w) {
             // The cast is not checked at run time. It holds because this row's open function
             // returns a message window.
             auto *pm = static_cast<frmMsgWind *>(w);
             // With the bytes in the order blue, green, red, 0xFF8080 has blue FF, green 80 and
             // red 80, a light blue, while 0x0000FF on the next line is pure red.
             pm->AddLine(QStringLiteral("Partner"), 0xFF8080, QStringLiteral("a message to you"));  // received
             pm->AddLine(QStringLiteral("Wanderer"), 0x0000FF, QStringLiteral("my answer"));        // sent
         }},
        {"sponsor banner", openForm<frmchildchat>,
         [](QWidget *w) { return static_cast<QTextEdit *>(static_cast<frmchildchat *>(w)->WebBrowser1); },
         [](QWidget *w) {
             // The paragraph holds plain text as well as a link, because Qt gives links a colour
             // of their own and both have to stand out.
             static_cast<frmchildchat *>(w)->WebBrowser1->setHtml(
                 QStringLiteral("<p>Our sponsor. <a href=\"http://127.0.0.1/\">Visit our sponsor</a></p>"));
         }},
    };
    for (const Display &d : displays) {
        SCOPED_TRACE(d.name);
        QWidget *window = d.open();
        ASSERT_NE(window, nullptr);
        // Written before the field is measured, since the colours under test arrive with the text
        // that the writers add.
        d.write(window);
        expectReadableFormats(window, d.display(window), d.name);
    }
}

// --- Menus ---------------------------------------------------------------------

// Each item's caption against the menu's ground, as the menu draws it: the
// item rendered with and without its caption, the changed pixels are the text.
static void expectReadableMenu(QMenu *menu, const std::string &context)
{
    // The menu is never popped up here, so it has to be given its size before the places of its
    // items are asked for.
    menu->adjustSize();
    for (QAction *item : menu->actions()) {
        if (item->isSeparator() || item->text().isEmpty())
            continue;
        // An item hidden until the program shows it (the staff's) is checked
        // as it will look.
        const bool hidden = !item->isVisible();
        if (hidden) {
            item->setVisible(true);
            // The item now takes up room, so the menu is laid out again before its place is read.
            menu->adjustSize();
        }
        // A guard and not a line at the end, because each ASSERT below returns early and would
        // leave the item showing.
        const auto hideAgain = qScopeGuard([&] {
            if (hidden)
                item->setVisible(false);
        });
        // Read once, while the caption is still there, and used for both pictures. An item without
        // its caption could be laid out differently, and the two pictures would no longer cover
        // the same area.
        const QRect area = menu->actionGeometry(item);
        ASSERT_FALSE(area.isEmpty()) << context;
        const QString caption = item->text();
        // Both pictures are brought to one format without transparency, so that they can be
        // compared pixel by pixel.
        const QImage with = menu->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        item->setText(QString());
        const QImage without = menu->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        // Put back before the checks, so a failing one does not leave the item blank. The message
        // uses the saved caption for the same reason.
        item->setText(caption);
        // The path grows with each level, as in "Command > Admin Controls > Warn".
        const std::string what = context + " > " + caption.toStdString();
        ASSERT_EQ(with.size(), without.size()) << what;
        expectReadablePixels(with, without, what);
        // Done while a hidden parent is still shown, as the guard runs only at the end of this
        // turn. An ASSERT that fails in the submenu returns from the inner call alone, and the
        // parent's other items are still checked.
        if (item->menu())
            expectReadableMenu(item->menu(), what);
    }
}

// Unlike the other tests, this one does not load frmCon.
TEST_F(Readability, EveryMenuIsDarkLikeItsWindowsAndItsItemsReadable)
{
    // Unloaded first so that the menus are built anew under the globals of this test.
    Forms::unload<frmmenu>();
    frmmenu &m = Forms::get<frmmenu>();
    for (QMenu *menu : {m.mnuview, m.mnugame, m.command, m.challenge, m.mnuchallengemenu, m.mnuendmatchrequests}) {
        SCOPED_TRACE(menu->title().toStdString());
        // Dark like the lobby's and the boards' own controls, not the light
        // system look.
        EXPECT_LT(luminance(menu->palette().color(QPalette::Window)), 0.05) << menu->title().toStdString();
        expectReadableMenu(menu, menu->title().toStdString());
    }
    // TearDown does not unload this form, so the test must do it.
    Forms::unload<frmmenu>();
}
