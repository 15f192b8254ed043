// Malformed and hostile lines of every reward word: none ends the session,
// opens a box or a window it should not, or reaches a path unchecked.
#include "tests/economy/rewards_fixture.h"

using frmcontest::ServeLines;

namespace {

// The fixture adds nothing to RewardsTest and only gives these tests their own suite name. Each
// test feeds server lines to the connected client and then looks at which windows and boxes came
// up.
class RewardWords : public rewardstest::RewardsTest {};

TEST_F(RewardWords, MalformedLinesAreSurvived)
{
    // Fields are missing, surplus, of the wrong kind or out of range. 1e400 is beyond a double and
    // the twenty-digit number beyond 64 bits.
    const char *const lines[] = {
        "GAMBLECARD",
        "GAMBLECARD ..%2F..%2Fsettings",
        "GAMBLECARD ../../settings.ini",
        "ENCHANT extra fields here",
        "ENCHANTEDCARD",
        "FUSE",
        "FUSE %20%20",
        "NOFUSE 1 2 3",
        "LEVELUP",
        "LEVELUP x y",
        "LEVELUP 99999999999999999999 -1 1e400",
        "LEVELGP",
        "LEVELTOKEN",
        "LOTTERYDATA",
        "LOTTERYDATA X",
        "TOKEN",
        "TOKEN x",
        "TOKENADD",
        "TOKENADD 1e400",
        "GETTOKENS",
        "TREASUREHUNTER",
        "TREASUREHUNTER Card",
        "TREASUREHUNTER Card 0 a",
        "TREASUREHUNTER GP 1e400",
        "SPADD",
    };
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(line)}));
        EXPECT_TRUE(stillAnswers());
    }
    // Checked after the loop, so the limit of one box holds for all the lines together.
    EXPECT_LE(boxes.records().size(), 1u) << "at most the one missing-picture box";
    EXPECT_FALSE(Forms::isLoaded<frmth>()) << "GETTOKENS opens the game only when asked for";
    EXPECT_FALSE(Forms::isLoaded<frmcardmod>()) << "a fusing reply opens no window";
}

TEST_F(RewardWords, ACardNameReachesNoPathOutsideTheCardFolder)
{
    // A real picture lies where the name would lead, so an empty pixmap below cannot be put down
    // to a missing file.
    folder.write("settings.jpg", frmcontest::TinyJpeg());
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD ../../settings")}));
    frmgamble *window = Forms::loaded<frmgamble>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->imgcardwon->pixmap().isNull()) << "the picture two folders up is not shown";
}

}  // namespace
