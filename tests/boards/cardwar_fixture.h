#pragma once
// A connected client in the lobby with the practice deck's cards (three
// copies each, with their pictures), the board's pictures, the texts the
// card-war paths show and a fake clock, for the card-war board tests.
#include "boards/frmcardwars.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/frmmenu.h"
#include "core/syshelpers.h"
#include "platform/clock.h"
#include "platform/listbox.h"
#include "tests/support/playerclient_fixture.h"

#include <QProgressBar>
#include <gtest/gtest.h>

namespace cardwartest {

inline const char *kLanguage =
    "[Main]\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "timeup=Time is up!\r\n"
    "gameforfeit=You ran out of time for your turn and forfeited the match.\r\n"
    "cwchallenge=challenged you to card war.\r\n"
    "cardconfirm=Do you want to play with the cards you picked?\r\n"
    "trimultiple=Three copies at most.\r\n"
    "pickrandom=Time is up: cards are being picked for you...\r\n"
    "playingversus=Playing versus\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "challenge=Challenge\r\n"
    "errorselecting=Selection Error\r\n"
    "yousure=Are You Sure?\r\n";

// The practice deck's ten cards.
inline const QStringList kCards = {"Cinder Newt",        "Brine Wisp", "Burrow Mite",    "Puddle Skink",
                                   "Slatebacked Toad",   "Spindlehog", "Mirefang Eel",   "Galewing Heron",
                                   "Ashmantle Boar",     "Glimmer Ooze"};

// Twenty cards, three copies at most, in a fixed order.
inline QStringList Deck()
{
    QStringList deck;
    for (int i = 0; i < 20; ++i)
        deck << kCards[i % kCards.size()];
    return deck;
}

inline QString Wire(QString card)
{
    return card.replace(QLatin1Char(' '), QStringLiteral("%20"));
}

class CardWarTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer(kLanguage, {sndCommand, sndBeep, sndChallenge});
        gstrDeckName = QStringLiteral("Practice");
        // Pictures told apart by their sizes.
        folder.write("skins/playingboard.jpg", frmcontest::TinyJpeg(QSize(500, 498), QColor(20, 24, 40)));
        folder.write("skins/p1-turn.gif", frmcontest::TinyJpeg(QSize(47, 29)));
        folder.write("skins/p2-turn.gif", frmcontest::TinyJpeg(QSize(47, 30)));
        folder.write("skins/cw-sword.gif", frmcontest::TinyJpeg(QSize(26, 26)));
        folder.write("skins/cw-shield.gif", frmcontest::TinyJpeg(QSize(26, 27)));
        folder.write("skins/cw-used.gif", frmcontest::TinyJpeg(QSize(93, 88)));
        for (const char *picture : {"cw-normal.jpg", "cw-random.jpg", "challenge-box.jpg", "selectcards.jpg"})
            folder.write(QStringLiteral("skins/") + picture, frmcontest::TinyJpeg());
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        CardCollection.reset();
        for (const QString &card : kCards)
            own(card, 3, 1);
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        con = &connectTo(server);
    }

    void TearDown() override
    {
        for (auto unload : {Forms::unload<frmchallenge>, Forms::unload<frmchallengewaiting>,
                            Forms::unload<frmselectcards>, Forms::unload<frmcardwars>, Forms::unload<frmmenu>})
            unload();
        CardCollection.reset();
        frmselectcards::Tag.clear();
        gChallengeRuleSet = ChallengeRuleSet();
        FrmConTest::TearDown();
    }

    // An owned card with its blue and red pictures, each of its own colour.
    void own(const QString &name, int amount, int level)
    {
        StoreCard(name, amount, level);
        folder.write(QStringLiteral("decks/Practice/blue/%1.jpg").arg(name),
                     frmcontest::TinyJpeg(QSize(62, 63), QColor(Qt::blue)));
        folder.write(QStringLiteral("decks/Practice/red/%1.jpg").arg(name),
                     frmcontest::TinyJpeg(QSize(62, 63), QColor(Qt::red)));
    }

    // The board as card selection leaves it: the own deck listed, the
    // opponent in Tag, shown; the match not yet started.
    frmcardwars &boardWithDeck(bool challenger)
    {
        con->creator = challenger;
        con->versus = QStringLiteral("Zed");
        frmcardwars &board = Forms::get<frmcardwars>();
        (challenger ? board.player1 : board.player2)->addItems(Deck());
        board.Tag = QStringLiteral("Zed");
        board.show();
        return board;
    }

    // The lines sent, then a PING: once it is answered every line before it
    // has been handled. What the client sent meanwhile is kept for sent().
    void serve(const QStringList &lines)
    {
        for (const QString &line : lines)
            server.sendLine(line);
        server.sendLine(QStringLiteral("PING"));
        for (QString line = server.nextLine(); line != QLatin1String("PING"); line = server.nextLine()) {
            ASSERT_FALSE(line.isNull()) << "no PING answer after " << lines.join(" | ").toStdString();
            answered << line;
        }
    }

    // Every line the client sent since the last call.
    QStringList sent()
    {
        con->SendToServer(QStringLiteral("MARK"));
        QStringList lines = answered;
        answered.clear();
        for (QString line = server.nextLine(); !line.isNull() && line != QLatin1String("MARK");
             line = server.nextLine())
            lines << line;
        return lines;
    }

    // The colour at the middle of a label's picture: which side's card it shows.
    static QColor middleOf(const QLabel *picture)
    {
        const QImage image = picture->pixmap().toImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    static bool isBlue(const QLabel *p) { return middleOf(p).blue() > 200 && middleOf(p).red() < 60; }
    static bool isRed(const QLabel *p) { return middleOf(p).red() > 200 && middleOf(p).blue() < 60; }
    static bool showsCardBack(const QLabel *picture)
    {
        return !picture->pixmap().isNull() && picture->pixmap().cacheKey() == frmcardwars::CardBack().cacheKey();
    }

    platform::FakeClockGuard clock;  // before the windows, so their timers run on it
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
    QStringList answered;
};

}  // namespace cardwartest
