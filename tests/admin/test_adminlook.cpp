// The admin window, its chat and its pop-up menus and boxes, rendered with
// the program's own skin: every text stands out from its ground.
#include "admin/adminmenu.h"
#include "admin/frmadmin.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/program.h"
#include "platform/richtextbox.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using namespace readability;

// Renders the admin window, its chat, its pop-up menus and its input boxes with skin files copied
// from the built program, and measures whether the text can be told from what lies behind it.
// SetUp fills a temporary program folder, resets the globals and loads frmCon; where the folder
// cannot be filled, the test is skipped instead of failed. The tests then put sample texts into
// the windows and pass them to the readability helpers, which do the measuring. TearDown unloads
// the forms before it resets the globals, and it also runs after a skip, when SetUp has loaded no
// form.
class AdminLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        Forms::get<frmCon>();
    }
    void TearDown() override
    {
        Forms::unload<frmadmin>();
        Forms::unload<frmchildchat>();
        Forms::unload<frmmenu>();
        Forms::unload<frmCon>();
        platform::resetProgramEnded();
        ResetGlobals();
    }

    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

TEST_F(AdminLook, TheWindowItsChatAndItsRequestsAreReadable)
{
    frmadmin &w = Forms::get<frmadmin>();
    // Qt's lightness runs from 0 to 255, so a value above 60 is no longer a dark ground. The
    // ASSERT ends the test there, before any text is measured against the wrong ground.
    ASSERT_FALSE(w.palette().color(QPalette::Window).lightness() > 60) << "a dark ground";
    w.AddRequest("ENDGAME Partner");
    w.AddRequest("SPGP 500 Partner");
    w.chatout->setText("a line being typed");
    expectReadableText(&w, "frmadmin");

    // Every writer of the display, in every colour it is given.
    Forms::get<frmchildchat>();
    gintSessionState = 1;
    AdminChatSay(QStringLiteral("Partner"), QString(), QStringLiteral("hello staff"), platform::vbWhite);
    Forms::get<frmchildchat>().AddAdminText(QStringLiteral("*** Partner waves"), platform::vbGreen);
    w.AddText(QStringLiteral("--> Nobody is not here."), platform::RGB(255, 255, 0));
    expectReadableFormats(&w, w.chatin, "admin chat");
}

TEST_F(AdminLook, ThePopUpMenusAreDarkAndTheirItemsReadable)
{
    admin::AdminMenu &m = MenuItems<admin::AdminMenu>();
    for (QMenu *menu : {m.mnuendmatches, m.mnuadminqd}) {
        SCOPED_TRACE(menu->title().toStdString());
        EXPECT_LT(luminance(menu->palette().color(QPalette::Window)), 0.05);
        // The menu is not popped up here, so it is given its size by hand before the rectangles of
        // its items are read.
        menu->adjustSize();
        for (QAction *item : menu->actions()) {
            const QRect area = menu->actionGeometry(item);
            ASSERT_FALSE(area.isEmpty());
            const QString caption = item->text();
            // The same rectangle is grabbed with the caption and again with the caption emptied,
            // so the pixels that differ between the two images are those of the text. Both are
            // converted to one pixel format to be comparable.
            const QImage with = menu->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            item->setText(QString());
            const QImage without = menu->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            // The caption goes back before the next item is grabbed, so the menu has its full set
            // of texts again.
            item->setText(caption);
            expectReadablePixels(with, without, menu->title().toStdString() + " > " + caption.toStdString());
        }
    }
}

TEST_F(AdminLook, ThePassKeyAndReasonBoxesAreReadableAndTheKeyIsMasked)
{
    auto key = platform::detail::makeInputDialog(QStringLiteral("Type your admin pass key (8 digits):"),
                                                 QStringLiteral("Admin Login"), QString(), nullptr, platform::Echo::Masked);
    key->findChild<QLineEdit *>()->setText(QStringLiteral("12345678"));
    const QString shown = key->findChild<QLineEdit *>()->displayText();
    ASSERT_EQ(shown.size(), 8);
    // Eight copies of the first character shown must equal the whole display. The size check above
    // has to come first, as at(0) needs a character to read, and the check below rules out a
    // display of eight times "1".
    EXPECT_EQ(shown, QString(8, shown.at(0))) << "one mask character per character typed";
    EXPECT_NE(shown.at(0), QChar(u'1'));
    expectReadableText(key.get(), "pass key box");
    key->hide();
    auto reason = platform::detail::makeInputDialog(QStringLiteral("What reason do you wish to give this user"),
                                                    QStringLiteral("Reason"), QStringLiteral("Request Denied"));
    expectReadableText(reason.get(), "reason box");
    reason->hide();
}

}  // namespace
