#pragma once
// A connected client seated at an Orrowind board as a match seats it: the
// server's pick-cards request loads the board, the hand is dealt into the own
// column, and the start line seats the player. Time runs on the fake clock,
// so every battle step's pause passes at once and can be measured.
#include "boards/boardswords.h"
#include "boards/frmorrowind.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "tests/cardmatch/selection_fixture.h"

#include <QImage>

namespace orrowindtest {

inline const char *kLanguage =
    "[Main]\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "cardconfirm=Do you want to play with the cards you picked?\r\n"
    "playingversus=Playing versus\r\n"
    "timeup=Time is up!\r\n"
    "gameforfeit=You took too long and forfeited the match.\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "yousure=Are You Sure?\r\n";

inline const QStringList kHand = {"Cinder Newt", "Brine Wisp", "Burrow Mite", "Puddle Skink", "Spindlehog"};

class OrrowindTest : public selectiontest::SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        folder.write("data/english.clt", kLanguage);
        for (int id : {sndChooseAttack, sndCardBattle, sndComboBolt, sndCardFlip, sndBeep})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        // Each card blue in the blue folder and red in the red one, so a
        // cell's colour can be read off its picture.
        for (const QString &card : kHand + QStringList{"Mirefang Eel", "Glimmer Ooze", "Galewing Heron"}) {
            folder.write("decks/Practice/blue/" + card + ".jpg", frmcontest::TinyJpeg(QSize(8, 8), Qt::blue));
            folder.write("decks/Practice/red/" + card + ".jpg", frmcontest::TinyJpeg(QSize(8, 8), Qt::red));
        }
    }

    // The board of a match that has started: seat 1 (the challenger) or 2,
    // player `starter` moving first.
    frmorrowind &seat(bool creator, int starter)
    {
        if (!con)
            con = &connectTo(server);
        con->versus = QStringLiteral("Zed");
        con->creator = false;
        QStringList lines;
        if (creator)
            lines << QStringLiteral("ORROWINDYES");
        lines << QStringLiteral("ORROWINDPICKCARDS");
        EXPECT_TRUE(frmcontest::ServeLines(server, lines));
        Forms::unload<frmselectcards>();
        frmorrowind &board = Forms::get<frmorrowind>();
        ClickLabel *const *own = creator ? board.Player1 : board.Player2;
        const QString colour = creator ? QStringLiteral("blue") : QStringLiteral("red");
        for (int slot = 0; slot < 5; ++slot) {
            own[slot]->setPixmap(QPixmap(folder.path() + "/decks/Practice/" + colour + "/" + kHand[slot] + ".jpg"));
            own[slot]->Tag = kHand[slot];
            own[slot]->setToolTip(kHand[slot]);
        }
        board.Tag = QStringLiteral("Zed");
        EXPECT_TRUE(frmcontest::ServeLines(server, {QStringLiteral("STARTER %1").arg(starter)}));
        return board;
    }

    // The lines the client sent since the last look.
    QStringList sent() { return linesUntilQuiet(); }

    // Which colour a control's picture is: "blue", "red", "back" (the card
    // back), "block", or "" for none.
    QString colourOf(const QLabel *control) const
    {
        const QPixmap shown = control->pixmap();
        if (shown.isNull())
            return QString();
        if (shown.cacheKey() == con->img[0].cacheKey())
            return QStringLiteral("back");
        if (shown.cacheKey() == con->img[1].cacheKey())
            return QStringLiteral("block");
        const QColor c = shown.toImage().pixelColor(4, 4);
        if (c.blue() > 200 && c.red() < 60)
            return QStringLiteral("blue");
        if (c.red() > 200 && c.blue() < 60)
            return QStringLiteral("red");
        return QStringLiteral("other");
    }

    // Everything a line could change on the board, as one text.
    QString dump(const frmorrowind &b) const
    {
        QStringList parts;
        for (int i = 0; i < frmorrowind::kCells; ++i) {
            parts << QStringLiteral("%1:%2/%3/%4/%5%6/%7")
                         .arg(i)
                         .arg(b.Board[i]->Tag, b.Board[i]->toolTip(), colourOf(b.Board[i]), b.element[i]->text())
                         .arg(b.element[i]->isHidden() ? "" : "+")
                         .arg(b.imgIcon[i]->pixmap().cacheKey());
        }
        for (int s = 0; s < 5; ++s)
            parts << b.Player1[s]->Tag + colourOf(b.Player1[s]) << b.Player2[s]->Tag + colourOf(b.Player2[s]);
        parts << QString::number(b.playerturn[1]->isHidden()) << QString::number(b.playerturn[2]->isHidden())
              << b.player1_cards->text() << b.player2_cards->text() << b.lstcolors.join(',')
              << b.lstoptions.join(',') << b.selected << b.txtplaced << b.iam << b.Tag
              << QString::number(b.TimerTurn->Enabled());
        return parts.join(' ');
    }

    qint64 now() { return clock->steadyMs(); }

    platform::FakeClockGuard clock;
    frmCon *con = nullptr;
};

}  // namespace orrowindtest
