// The roads into a card-war match, end to end over the scripted server: the
// challenger's menu item and the accepting player's challenge box, each
// through card selection (a random deck, drawn when its one second runs out)
// to the board and its first round.
#include "lobby/playerlist.h"
#include "challenges/challengemenu.h"
#include "tests/boards/cardwar_fixture.h"

using namespace cardwartest;
using testutil::waitUntil;

namespace {

class CardWarPaths : public CardWarTest {
protected:
    // Card selection's one second runs out and the deck is drawn and sent.
    QStringList randomDeckSent()
    {
        EXPECT_TRUE(Forms::isLoaded<frmselectcards>());
        EXPECT_EQ(Forms::get<frmselectcards>().intSecondsLeft, 1);
        clock->advance(1000);
        EXPECT_TRUE(waitUntil([] { return !Forms::isLoaded<frmselectcards>(); }));
        return sent();
    }

    // The deck line holds twenty practice cards, three copies at most.
    static void expectDeckLine(const QString &line, const QStringList &listed)
    {
        const QStringList f = line.split(u' ');
        ASSERT_EQ(f.size(), 21) << line.toStdString();
        EXPECT_EQ(f[0], "CWMYCARD");
        QStringList decoded;
        for (int i = 1; i <= 20; ++i)
            decoded << QString(f[i]).replace(QStringLiteral("%20"), QStringLiteral(" "));
        for (const QString &card : decoded) {
            EXPECT_TRUE(kCards.contains(card)) << card.toStdString();
            EXPECT_LE(decoded.count(card), 3);
        }
        EXPECT_EQ(listed, decoded) << "the board lists the deck in slot order";
    }
};

}  // namespace

TEST_F(CardWarPaths, TheChallengerPlaysFromTheMenuItemToTheFirstRound)
{
    // A board left from an earlier match goes with the challenge.
    Forms::get<frmcardwars>().player1->addItem(QStringLiteral("left over"));
    lobby->playerlist->Clear();
    lobby->playerlist->AddItem(QStringLiteral("Zed"));
    lobby->playerlist->setListIndex(0);
    MenuItems<challenges::GamesMenu>().mnucwrandom_Click();
    EXPECT_FALSE(Forms::isLoaded<frmcardwars>());
    EXPECT_EQ(sent(), QStringList{"CWCHALLENGE Zed 1"});

    serve({"CWYES", "CWPICKCARDS"});
    EXPECT_TRUE(con->creator);
    EXPECT_EQ(gintCwMatch, -1);
    frmcardwars *board = Forms::loaded<frmcardwars>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->Timer2->Enabled()) << "its sponsor pane runs";
    EXPECT_TRUE(board->player1->count() == 0);

    const QStringList lines = randomDeckSent();
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    expectDeckLine(lines[0], rows(board->player1));
    EXPECT_EQ(lines[1], "CWREADY alice");
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->Tag, "Zed");
    EXPECT_EQ(board->player2->count(), 0) << "the opponent's deck stays unknown";

    serve({"CWPLAY"});
    EXPECT_EQ(board->iam, "1");
    board->player1->setCurrentRow(0);
    board->player1_Click();
    board->imgcard_Click(1);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 0 Zed"});
    serve({"CWPLAYED 1 " + Wire(board->player1->item(0)->text()), "CWOTHERCARD 2 Spindlehog", "CWBATTLE 3 8",
           "CWHIGHCARD 2", "CWSCORE 19 21", "CWTURN"});
    EXPECT_EQ(board->plr2score->text(), "21");
    EXPECT_EQ(board->turnsleft->value(), 19);
    EXPECT_EQ(board->imgcard[1]->Tag, "empty");
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(CardWarPaths, TheAcceptingPlayerPlaysFromTheChallengeBoxToTheFirstRound)
{
    con->creator = true;  // left from an earlier match of its own
    serve({"CWCHALLENGE Zed 12 3 4 1 Gold x 1"});
    clock->advance(1000);
    emit lobby->accept[1]->Click();
    frmchallenge *box = Forms::loaded<frmchallenge>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->imgbutton->Tag, "cwrandom");
    box->accept_Click();
    EXPECT_EQ(sent(), QStringList{"CWCHALLENGEYES Zed 1"});
    EXPECT_FALSE(con->creator);

    serve({"CWPICKCARDS"});
    frmcardwars *board = Forms::loaded<frmcardwars>();
    ASSERT_NE(board, nullptr);
    const QStringList lines = randomDeckSent();
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    expectDeckLine(lines[0], rows(board->player2));
    EXPECT_EQ(lines[1], "CWREADY alice");
    EXPECT_EQ(board->player1->count(), 0);
    EXPECT_TRUE(board->isVisible());

    serve({"CWPLAY"});
    EXPECT_EQ(board->iam, "2");
    EXPECT_EQ(board->Tag, "Zed");
    board->player2->setCurrentRow(19);
    board->player2_Click();
    board->imgcard_Click(2);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 19 Zed"});
    serve({"CWOTHERCARD 1 Spindlehog", "CWPLAYED 1 Spindlehog", "CWBATTLE 9 2", "CWHIGHCARD 1", "CWSCORE 21 19",
           "CWTURN"});
    EXPECT_EQ(board->plr1score->text(), "21");
    EXPECT_EQ(board->turnsleft->value(), 19);
    EXPECT_EQ(board->imgcard[2]->Tag, "empty");
    EXPECT_TRUE(boxes.records().empty());
}
