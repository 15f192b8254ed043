// Malformed admin lines: every word with missing, empty, odd and oversized
// fields. None may end the session, open a box, or grow a list or a display
// without bound; each does at most what its fields say.
#include "tests/admin/admin_fixture.h"

#include "platform/program.h"

namespace {

using namespace admintest;

class MalformedAdminLines : public AdminTest {};

TEST_F(MalformedAdminLines, AreHandledWithinTheirFieldsAndTheSessionGoesOn)
{
    const QString huge = QString("x").repeated(40000);
    struct Case {
        const char *word;
        QStringList lines;
    };
    const Case cases[] = {
        {"LOGADMIN", {"LOGADMIN", "LOGADMIN ", "LOGADMIN  0 @", "LOGADMIN bob", "LOGADMIN bob 0"}},
        {"ADMINLOGOUT", {"ADMINLOGOUT", "ADMINLOGOUT ", "ADMINLOGOUT  bob", "ADMINLOGOUT @"}},
        {"NEWADMIN", {"NEWADMIN", "NEWADMIN bob", "NEWADMIN " + huge}},
        {"PASS", {"PASS", "PASS  1", "PASS 11"}},
        {"ADMINSTATUS", {"ADMINSTATUS", "ADMINSTATUS ", "ADMINSTATUS 1x", "ADMINSTATUS -1"}},
        {"ADMINCHAT", {"ADMINCHAT", "ADMINCHAT  ", "ADMINCHAT bob " + huge, "ADMINCHAT bob %20%20"}},
        {"ADMINWARN", {"ADMINWARN", "ADMINWARN bob", "ADMINWARN bob " + huge}},
        {"SPREQUEST", {"SPREQUEST", "SPREQUEST 1", "SPREQUEST 1 100", "SPREQUEST 9 1 bob", "SPREQUEST x y z"}},
        {"REMOVETRIGGER", {"REMOVETRIGGER", "REMOVETRIGGER ", "REMOVETRIGGER " + huge}},
        {"ENDMATCH", {"ENDMATCH", "ENDMATCH a", "ENDMATCH a b"}},
        {"QUICKSTATGP", {"QUICKSTATGP", "QUICKSTATGP bob", "QUICKSTATGP bob " + huge}},
        {"QUICKPLAY", {"QUICKPLAY", "QUICKPLAY bob true", "QUICKPLAY bob true a b c d e f g h"}},
        {"GRANTTRIVIA", {"GRANTTRIVIA extra fields", "GRANTTRIVIA"}},
        {"PASSERROR", {"PASSERROR extra"}},
    };
    showPlayers({"alice", "bob"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        serve(c.lines);
        EXPECT_TRUE(boxes.records().empty());
        EXPECT_FALSE(platform::programEnded());
        EXPECT_LE(lobby->chatin->Length(), 2 * kChatTrimAbove);
    }
    // What the odd lines did, and no more.
    EXPECT_EQ(players(), (QStringList{"alice", "bob"})) << "a LOGADMIN without a symbol lists the bare name once";
    ASSERT_TRUE(Forms::isLoaded<frmadmin>());
    frmadmin &w = *Forms::loaded<frmadmin>();
    EXPECT_EQ(w.Requests(), (QStringList{"SPGP  ", "SPGP 100 "}));
    EXPECT_LE(w.chatin->Length(), 2 * kChatTrimAbove);
    EXPECT_EQ(gintAdmin, -1) << "any ADMINSTATUS is a login the server accepted";
}

}  // namespace
