// The windows a player writes in besides the lobby, opened as the player
// opens them against the practice server: the input line has the keyboard
// focus as the window opens, so the keys typed next and Enter go out at once.
#include "admin/adminmenu.h"
#include "admin/frmadmin.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmmsgwind.h"
#include "lobby/playerlist.h"
#include "lobby/privatemessages.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/tools/practice_players.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace {

using namespace practicetest;

// One constant feeds both the server's options and the answer typed into the key prompt, so the
// two cannot drift apart.
const QString kStaffKey = "42424242";

// Keys as the keyboard gives them: to whatever control has the focus.
void typeIntoFocus(const QString &text)
{
    // Press and release each look the focus up afresh, because handling the press may move it or
    // close the window. With no focus the key is dropped silently, and the row then fails on its
    // sent check.
    const auto key = [](int code, const QString &typed) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                return;
            QKeyEvent e(type, code, Qt::NoModifier, typed);
            QApplication::sendEvent(focus, &e);
        }
    };
    // The key code is counted from Key_A, so 'h' gives Key_A + 7, which is Key_H. This holds only
    // for the letters a to z and the space; digits or punctuation would get wrong codes.
    for (const QChar c : text)
        key(c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.toLower().unicode() - u'a'), QString(c));
    key(Qt::Key_Return, QStringLiteral("\r"));
}

class OpeningInputs : public ClientInLobby {};

TEST_F(OpeningInputs, TheInputLineHasTheFocusAndEnterSendsAtOnce)
{
    practice::ServiceOptions options;
    options.staffKey = kStaffKey;
    options.staffLevel = 4;
    server.setServiceOptions(options);
    ASSERT_TRUE(logIn("alice"));
    Player bob(server.gamePort(), "bob");
    frmchildchat &lobby = Forms::get<frmchildchat>();
    // The private-message row picks bob out of this list, so he has to be in it before the rows
    // run.
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.playerlist->containsNick("bob"); }));

    // The steps are stored as functions because each window, and so its input line, exists only
    // after open has run.
    struct Row {
        const char *window;
        std::function<QWidget *()> open;  // the window, once open
        std::function<QLineEdit *()> input;
        std::function<bool()> sent;       // what was typed went out
    };
    const Row rows[] = {
        {"admin window",
         [&]() -> QWidget * {
             // Queued before the trigger, so that the answer is ready when the menu item asks for
             // the key.
             boxes.queue(frmcontest::Typed(kStaffKey));
             MenuItems<admin::AdminMenu>().mnuadmin->trigger();
             if (!testutil::waitUntil([] { return Forms::loaded<frmadmin>() && Forms::loaded<frmadmin>()->isVisible(); }))
                 return nullptr;
             return Forms::loaded<frmadmin>();
         },
         [] { return Forms::loaded<frmadmin>()->chatout; },
         [&] { return sentTo("alice", "ADMINCHAT alice hello%20there"); }},
        {"private-message window",
         [&]() -> QWidget * {
             for (int i = 0; i < lobby.playerlist->ListCount(); ++i) {
                 if (lobby.playerlist->List(i) == "bob")
                     lobby.playerlist->setListIndex(i);
             }
             lobby.playerlist_DblClick();
             // Slots are searched from 1 and may be empty, hence the null check. Unlike the admin
             // row nothing waits here: the window must be showing when the double-click handler
             // returns.
             for (int slot = 1; slot < PmWindowPool().size(); ++slot) {
                 if (PmWindow(slot) && PmWindow(slot)->Tag == "bob" && PmWindow(slot)->isVisible())
                     return PmWindow(slot);
             }
             return nullptr;
         },
         [] {
             for (int slot = 1; slot < PmWindowPool().size(); ++slot) {
                 if (PmWindow(slot) && PmWindow(slot)->Tag == "bob")
                     return PmWindow(slot)->chatout;
             }
             // The cast keeps both returns of the lambda the same type; a bare nullptr would not
             // compile.
             return static_cast<QLineEdit *>(nullptr);
         },
         [&] { return bob.next("INPM alice ").endsWith(" hello%20there"); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.window);
        QWidget *window = r.open();
        // Stops the test here, since input() for the admin row would dereference a form that is
        // not loaded.
        ASSERT_NE(window, nullptr) << "the window did not open";
        QLineEdit *input = r.input();
        EXPECT_TRUE(testutil::waitUntil([&] { return QApplication::focusWidget() == input; }))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        typeIntoFocus("hello there");
        EXPECT_TRUE(r.sent()) << "typed: \"" << input->text().toStdString() << "\"";
        EXPECT_EQ(input->text(), "");
    }
}

}  // namespace
