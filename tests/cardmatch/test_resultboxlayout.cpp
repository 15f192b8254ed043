// The result box as the player sees it in each situation the server's lines
// bring about: no text runs into another, each caption stands only with what
// it names, and a box that shows a card change alone shows nothing else.
#include "tests/cardmatch/results_fixture.h"

#include <QImage>
#include <algorithm>
#include <QLabel>
#include <gtest/gtest.h>

using resultstest::DisplayLine;

namespace {

class ResultBoxLayout : public resultstest::ResultsTest {
protected:
    frmdisplaybox &box()
    {
        frmdisplaybox *b = Forms::loaded<frmdisplaybox>();
        EXPECT_NE(b, nullptr);
        return *b;
    }
};

// The widest figures the lines can bring: 10-digit totals and changes.
QStringList LongFields(const QString &result, const QString &picks, const QString &toTake,
                       const QStringList &cards = {})
{
    QStringList f = {"2147483647", "-2147483647", "2147483647", "2147483647", "2147483647", "2147483647",
                     result,       "2147483647",  "2147483647", "2147483647", "2147483647", "Zedekiah_the_Long",
                     "2147483647", picks,         toTake};
    f << cards;
    return f;
}

const QStringList kHand = {"Cinder%20Newt", "Brine%20Wisp", "Glimmering%20Ooze%20of%20the%20Deep"};

// Where a label's text is drawn in the box: its lines as the label lays
// them out, within the label.
QRect TextArea(const QLabel *label)
{
    const QRect inside = label->contentsRect();
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect text = label->fontMetrics().boundingRect(inside, flags, label->text());
    return text.intersected(inside).translated(label->pos());
}

// Every area of the box that shows text or a picture now, by name.
std::vector<std::pair<QString, QRect>> ShownAreas(frmdisplaybox &b)
{
    std::vector<std::pair<QString, QRect>> areas;
    for (QWidget *w : b.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(&b))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull()) {
            if (!label->text().isEmpty())
                areas.emplace_back(w->objectName(), TextArea(label));
        } else if (w != b.imgbar) {
            areas.emplace_back(w->objectName(), w->geometry());
        }
    }
    return areas;
}

std::vector<QString> ShownCaptions(frmdisplaybox &b)
{
    std::vector<QString> shown;
    for (QLabel *label : b.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(&b) && (label->objectName().startsWith("cap") || label->objectName().endsWith("caption")))
            shown.push_back(label->text());
    return shown;
}

bool Contains(const std::vector<QString> &list, const char *text)
{
    return std::find(list.begin(), list.end(), QLatin1String(text)) != list.end();
}

TEST_F(ResultBoxLayout, NoTextRunsIntoAnotherWhateverTheBoxShows)
{
    struct Row {
        const char *name;
        QStringList lines;
    };
    const Row table[] = {
        {"a loss, the opponent takes five", {DisplayLine(LongFields("Loss", "0", "5"))}},
        {"a loss, the opponent took none", {DisplayLine(LongFields("Loss", "0", "1")), "CARDLOST Nothing"}},
        {"a loss, cards lost",
         {DisplayLine(LongFields("Loss", "0", "2")), "CARDLOST Cinder%20Newt Glimmering%20Ooze%20of%20the%20Deep"}},
        {"a win, taking from the opponent's hand",
         {"EXP 2147483647 2147483647 2147483647 2147483647", DisplayLine(LongFields("Win", "1", "5", kHand))}},
        {"a win without a choice, then nothing gained", {DisplayLine(LongFields("Win", "1", "6")), "CARDGAIN Nothing"}},
        {"a draw", {DisplayLine(LongFields("Draw", "1", "0"))}},
        {"cards won in a box of their own", {"CARDGAIN Cinder%20Newt Glimmering%20Ooze%20of%20the%20Deep"}},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        receive(row.lines);
        frmdisplaybox &b = box();
        if (!b.lstcards->isHidden() && b.lstcards->count() > 0) {
            // A card looked at fills the card panel.
            b.lstcards->setCurrentRow(0);
            b.lstcards_Click();
        }
        if (b.timeout->Enabled())
            b.timeout_Timer();  // the running countdown shows a figure
        const auto areas = ShownAreas(b);
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                EXPECT_FALSE(areas[i].second.intersects(areas[j].second))
                    << areas[i].first.toStdString() << " and " << areas[j].first.toStdString() << " overlap";
        // The notices wrap within their labels: no line is cut off.
        for (QLabel *notice : {b.lblevent, b.lblwinevent}) {
            if (!notice->isVisibleTo(&b))
                continue;
            const QRect needed = notice->fontMetrics().boundingRect(notice->contentsRect(),
                                                                    int(notice->alignment()) | Qt::TextWordWrap,
                                                                    notice->text());
            EXPECT_LE(needed.height(), notice->height()) << notice->text().toStdString();
        }
        Forms::unload<frmdisplaybox>();
    }
}

TEST_F(ResultBoxLayout, CaptionsAndPanelsShowOnlyWithWhatTheyName)
{
    // A side game: figures but no cards. Neither the card lists nor the card
    // panel, nor their captions.
    receive({"EXP 10 10 1 100", "DISPLAY 1010 10 10 10 1 0 Win 1 0 0 0 bram 1 0 0"});
    {
        frmdisplaybox &b = box();
        const auto captions = ShownCaptions(b);
        for (const char *figure : {"OPPONENT", "GP", "RESULT", "WINS", "NEXT LEVEL"})
            EXPECT_TRUE(Contains(captions, figure)) << figure;
        for (const char *card : {"THEIR CARDS", "TAKEN", "CARD", "OFFENSE", "TOTAL"})
            EXPECT_FALSE(Contains(captions, card)) << card;
        EXPECT_FALSE(b.cardimage->isVisibleTo(&b));
        EXPECT_GT(b.imgbar->width(), 0);
    }
    Forms::unload<frmdisplaybox>();

    // The winner's choice: the opponent's cards, the taken list, the card
    // panel on the window's own ground while no card is looked at.
    receive({DisplayLine(LongFields("Win", "1", "2", kHand))});
    {
        frmdisplaybox &b = box();
        const auto captions = ShownCaptions(b);
        for (const char *card : {"THEIR CARDS", "TAKEN", "CARD", "OFFENSE", "TOTAL"})
            EXPECT_TRUE(Contains(captions, card)) << card;
        ASSERT_TRUE(b.cardimage->isVisibleTo(&b));
        b.show();
        const QImage shot = b.grab().toImage();
        // Not the lists' grey-brown ground: the window's own.
        EXPECT_NE(shot.pixelColor(b.cardimage->geometry().center()), QColor(72, 66, 56));
    }
    Forms::unload<frmdisplaybox>();

    // After the take the server's answer opens a box of its own: the cards
    // won under their own caption, an empty level bar, nothing else.
    receive({"CARDGAIN Cinder%20Newt"});
    {
        frmdisplaybox &b = box();
        const auto captions = ShownCaptions(b);
        EXPECT_TRUE(Contains(captions, "CARDS WON"));
        for (const char *other : {"THEIR CARDS", "OPPONENT", "GP", "EXP", "NEXT LEVEL", "RECORD", "TAKEN"})
            EXPECT_FALSE(Contains(captions, other)) << other;
        EXPECT_EQ(b.imgbar->width(), 0);
        EXPECT_EQ(rows(b.lstcards), QStringList({"Cinder Newt", "", "", "", ""}));
    }
}

}  // namespace
