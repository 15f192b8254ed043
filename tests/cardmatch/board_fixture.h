#pragma once
// A Cairnfold match at its start, as card selection leaves it: a connected
// client, the own hand dealt into its column, the opponent "Zed", a fake
// clock for the turn countdown, and card pictures whose colour tells which
// player's picture a control shows.
#include "core/cardpicture.h"
#include "platform/clock.h"
#include "tests/cardmatch/selection_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace boardtest {

inline const char *kBoardLanguage =
    "gameyourturn=It is your turn.\r\n"
    "timeup=Time is up!\r\n"
    "gameforfeit=You ran out of time for your turn and forfeited the match.\r\n";

// The hand of every test, in slot order; the opponent plays other cards.
inline const QStringList kHand = {"Cinder Newt", "Brine Wisp", "Fernwhit", "Burrow Mite", "Spindlehog"};

const QColor kBlue(0, 0, 200);
const QColor kRed(200, 0, 0);

class BoardTest : public selectiontest::SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        QByteArray language(selectiontest::kSelectionLanguage);
        language.replace("[Blocks]", QByteArray(kBoardLanguage) + "[Blocks]");
        folder.write("data/english.clt", language);
        for (int id : {sndSame, sndPlus, sndMinus, sndCombo, sndCardFlip, sndHaste, sndBeep})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        for (const QString &card : kHand)
            picture(card);
        for (const char *card : {"Ashmantle Boar", "Glimmer Ooze", "Galewing Heron", "Mirefang Eel", "Puddle Skink"})
            picture(QLatin1String(card));
        folder.write("element/Fire.gif", frmcontest::TinyGif());
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        con = &connectTo(server);
        con->versus = QStringLiteral("Zed");
    }

    // A card's blue and red pictures, each filled with its player's colour.
    void picture(const QString &card)
    {
        folder.write(QStringLiteral("decks/Practice/blue/%1.jpg").arg(card), frmcontest::TinyJpeg(QSize(62, 63), kBlue));
        folder.write(QStringLiteral("decks/Practice/red/%1.jpg").arg(card), frmcontest::TinyJpeg(QSize(62, 63), kRed));
    }

    // The board as card selection shows it for this seat: the own column
    // dealt, the opponent's face down, every cell still without a picture.
    frmplaying &deal(bool challenger)
    {
        con->creator = challenger;
        gintKvMatch = -1;
        frmplaying &board = Forms::get<frmplaying>();
        for (int slot = 0; slot < 5; ++slot) {
            board.Player1[slot]->setPixmap(con->img[0]);
            board.Player2[slot]->setPixmap(con->img[0]);
        }
        ClickLabel *const *own = challenger ? board.Player1 : board.Player2;
        const QString colour = challenger ? "blue" : "red";
        for (int slot = 0; slot < 5; ++slot) {
            gstrMyHand[slot] = kHand[slot];
            own[slot]->setPixmap(LoadCardPicture(kHand[slot], colour));
            own[slot]->Tag = kHand[slot];
            own[slot]->setToolTip(kHand[slot]);
        }
        board.setWindowTitle("Playing versus Zed");
        board.Tag = "Zed";
        board.Timerints = 180;
        board.ordernum = 0;
        board.show();
        return board;
    }

    // The colour a control's picture shows in its middle; black for none.
    static QColor shownColour(const QLabel *label)
    {
        const QImage image = label->pixmap().toImage();
        if (image.isNull())
            return Qt::black;
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    static bool showsBlue(const QLabel *label) { return shownColour(label).blue() > 150 && shownColour(label).red() < 60; }
    static bool showsRed(const QLabel *label) { return shownColour(label).red() > 150 && shownColour(label).blue() < 60; }

    platform::FakeClockGuard clock;
    frmCon *con = nullptr;
};

}  // namespace boardtest
