// The server's lines of a running Cairnfold match, written into the board:
// who starts, whose turn it is, the opponent's placements, flips, the rule
// banners, element cells and their modifiers, the scores, the cards the Open
// rule shows, the shortened turn and the sudden-death re-deal.
//
// None of them asks whether a match runs: each acts on the board as it finds
// it, creating it hidden when it is not loaded. A line whose cell, slot or
// starting player lies outside the board is ignored whole.
#include "boards/boardswords.h"
#include "cardmatch/cardmatchwords.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/handsend.h"
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "lobby/frmchildchat.h"
#include "platform/paths.h"
#include "platform/tooltip.h"

#include <optional>

namespace cardmatch {

namespace {

// Procedure codes of the error reports.
constexpr int kStarterCode = 127;
constexpr int kYourTurnCode = 120;
constexpr int kTurnOverCode = 121;
constexpr int kPlacedCardCode = 131;

const QString kFreeCell = QStringLiteral("empty");
constexpr int kHandSize = 5;

// The seat of the events, by the challenger mark: player 1 plays blue on
// the left.
struct Seat {
    ClickLabel *const *own;
    ClickLabel *const *opponent;
    QString ownColour;
    QString opponentColour;
};

Seat SeatOf(const frmCon &con, frmplaying &board)
{
    if (con.creator)
        return {board.Player1, board.Player2, QStringLiteral("blue"), QStringLiteral("red")};
    return {board.Player2, board.Player1, QStringLiteral("red"), QStringLiteral("blue")};
}

// A card shown on a control of the board: its picture in the colour. Without
// a picture a cell or the opponent's slot shows the card back; the own hand
// keeps no picture instead, since a card back there would mark the card as
// played. A reported missing picture lets events run: the board may be gone
// before the picture is set.
enum class Missing { CardBack, NoPicture };
void ShowCard(const Steps<frmplaying> &board, QLabel *control, const QString &card, const QString &colour,
              Missing missing = Missing::CardBack)
{
    const QPixmap picture = LoadCardPicture(card, colour);
    if (!board.alive())
        return;
    if (picture.isNull() && missing == Missing::CardBack)
        ShowCardBack(control);
    else
        control->setPixmap(picture);
}

void Banner(const QString &text, int sound)
{
    frmplaying &board = Forms::get<frmplaying>();
    IgnoreErrors([&] { board.gamestatus->setText(text); });
    IgnoreErrors([&] { PlaySoundEffect(sound); });
}

// The element modifier as the server sends it: "+n" for a gain, "-n" for a
// loss, nothing for 0; a fraction between -1 and 1 changes nothing, and a
// text that is no number is shown after a "+".
std::optional<QString> ElementModifier(const QString &value)
{
    bool number = false;
    const double v = value.trimmed().toDouble(&number);
    if (!number)
        return QStringLiteral("+") + value;
    if (v >= 1)
        return QStringLiteral("+") + value;
    if (v == 0)
        return QString();
    if (v <= -1)
        return value;
    return std::nullopt;
}

void ChangeElement(const QString &line)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> cell = LeadingNumberIn(f[1], 0, 8);
    if (!cell)
        return;
    const std::optional<QString> label = ElementModifier(f[2]);
    if (!label)
        return;
    frmplaying &board = Forms::get<frmplaying>();
    IgnoreErrors([&] { board.element[*cell]->setText(*label); });
}

void ColourCell(const QString &line, const QString &colour)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> cell = LeadingNumberIn(f[1], 0, 8);
    if (!cell)
        return;
    const QString card = DecodeBlanks(f[2]);
    frmplaying &board = Forms::get<frmplaying>();
    Steps step(&board);
    board.Board[*cell]->Tag = card;
    step([&] { ShowCard(step, board.Board[*cell], card, colour); });
}

}  // namespace

void starter(frmCon &con, const QString &line)
{
    if (gintZdMatch != 0) {
        boards::StartOrrowindMatch(con, line);
        return;
    }
    QString word;
    QString rest;
    SplitFirst(line, QStringLiteral(" "), word, rest);
    // The rest of the line is read as one number: only a seat starts, any
    // other number leaves the board as it is.
    const std::optional<int> seat = LeadingNumberIn(rest, 1, 2);
    if (!seat)
        return;
    const int n = *seat;
    Trap(kStarterCode, [&] {
        gintTurnSeconds = 180;
        frmplaying &board = Forms::get<frmplaying>();
        for (ClickLabel *cell : board.Board) {
            if (cell->pixmap().isNull())
                ShowCardBack(cell);
        }
        if (con.creator) {
            board.iam = QStringLiteral("1");
            board.playerturn[n]->show();
            if (n == 1) {
                board.gamestatus->setText(GetLangText(QStringLiteral("gameyourturn")));
                board.Start_timer();
            }
        } else {
            board.iam = QStringLiteral("2");
            board.playerturn[n]->show();
            board.show();
            board.Tag = con.versus;
            board.playerturn[n == 1 ? 2 : 1]->hide();
            if (n == 2)
                board.Start_timer();
        }
        board.ordernum = 0;
        board.Timer2->setEnabled(true);
    });
}

void yourturn(frmCon &, const QString &)
{
    Trap(kYourTurnCode, [&] {
        frmplaying &board = Forms::get<frmplaying>();
        // Before a start there is no seat, and so no turn to take.
        if (board.iam != QLatin1String("1") && board.iam != QLatin1String("2"))
            return;
        const int own = board.iam.toInt();
        board.gamestatus->setText(GetLangText(QStringLiteral("gameyourturn")));
        board.playerturn[own]->show();
        board.playerturn[3 - own]->hide();
        board.Start_timer();
    });
}

void turnover(frmCon &, const QString &)
{
    Trap(kTurnOverCode, [&] {
        frmplaying &board = Forms::get<frmplaying>();
        board.gamestatus->setText(board.Tag + QStringLiteral("'s Turn"));
        if (board.iam == QLatin1String("1") || board.iam == QLatin1String("2")) {
            const int own = board.iam.toInt();
            board.playerturn[own]->hide();
            board.playerturn[3 - own]->show();
        }
        board.StopTurnTimer();
    });
}

void placedcard(frmCon &con, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> cell = LeadingNumberIn(f[1], 0, 8);
    const std::optional<int> slot = LeadingNumberIn(f[2], 0, kHandSize - 1);
    if (!cell || !slot)
        return;
    const QString card = DecodeBlanks(f[3]);
    Trap(kPlacedCardCode, [&] {
        frmplaying &board = Forms::get<frmplaying>();
        Steps step(&board);
        const Seat seat = SeatOf(con, board);
        seat.opponent[*slot]->Tag = card;
        board.Board[*cell]->Tag = card;
        platform::SetPlainToolTip(board.Board[*cell], card);
        ShowCard(step, board.Board[*cell], card, seat.opponentColour);
        if (step.alive())
            ShowCardBack(seat.opponent[*slot]);
    });
}

void bluecard(frmCon &, const QString &line)
{
    ColourCell(line, QStringLiteral("blue"));
}

void redcard(frmCon &, const QString &line)
{
    ColourCell(line, QStringLiteral("red"));
}

void opencard(frmCon &con, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> slot = LeadingNumberIn(f[1], 0, kHandSize - 1);
    if (!slot)
        return;
    const QString card = DecodeBlanks(f[2]);
    frmplaying &board = Forms::get<frmplaying>();
    Steps step(&board);
    const Seat seat = SeatOf(con, board);
    seat.opponent[*slot]->Tag = card;
    step([&] { ShowCard(step, seat.opponent[*slot], card, seat.opponentColour); });
}

void points(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    frmplaying &board = Forms::get<frmplaying>();
    IgnoreErrors([&] { board.player1_cards->setText(f[1]); });
    IgnoreErrors([&] { board.player2_cards->setText(f[2]); });
}

void same(frmCon &, const QString &)
{
    Banner(QStringLiteral("SAME"), sndSame);
}

void plus(frmCon &, const QString &)
{
    Banner(QStringLiteral("PLUS"), sndPlus);
}

void minus(frmCon &, const QString &)
{
    Banner(QStringLiteral("MINUS"), sndMinus);
}

void combo(frmCon &, const QString &)
{
    Banner(QStringLiteral("COMBO"), sndCombo);
}

void cardflip(frmCon &, const QString &)
{
    IgnoreErrors([] { PlaySoundEffect(sndCardFlip); });
}

void haste(frmCon &, const QString &)
{
    // Only the next countdown is shorter; a running one keeps its length.
    gintTurnSeconds = 20;
    IgnoreErrors([] { PlaySoundEffect(sndHaste); });
}

void element(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> cell = LeadingNumberIn(f[1], 0, 8);
    if (!cell)
        return;
    // The element's name reaches the path only as one plain file name; a
    // missing picture leaves the cell as it was.
    const std::optional<QString> name = platform::SafeComponent(f[2] + QStringLiteral(".gif"));
    if (!name)
        return;
    frmplaying &board = Forms::get<frmplaying>();
    IgnoreErrors([&] { board.Board[*cell]->setPixmap(LoadPicture(QStringLiteral("element/") + *name)); });
}

void pluselement(frmCon &, const QString &line)
{
    ChangeElement(line);
}

void minuselement(frmCon &, const QString &line)
{
    ChangeElement(line);
}

void death(frmCon &con, const QString &line)
{
    const Fields35 f = SplitFields(line);
    QString hand[kHandSize];
    for (int i = 0; i < kHandSize; ++i) {
        hand[i] = DecodeBlanks(f[i + 1]);
        // A re-deal without five cards cannot be played: it is ignored.
        if (hand[i].isEmpty())
            return;
    }
    IgnoreErrors([&] {
        frmplaying &board = Forms::get<frmplaying>();
        Steps step(&board);
        const Seat seat = SeatOf(con, board);
        const bool left = seat.own == board.Player1;

        // The card the player never placed stays in the hand, in slot 4.
        for (int i = 0; i < kHandSize; ++i) {
            if (!ShowsCardBack(seat.own[i])) {
                if (!gstrMyHand[i].isEmpty())
                    hand[kHandSize - 1] = gstrMyHand[i];
                break;
            }
        }
        // A selection made in the old deal belongs to no card now.
        if (!board.selected.isEmpty()) {
            const int was = board.selected.toInt();
            if (was >= 0 && was < kHandSize)
                seat.own[was]->move(frmplaying::HomeOf(left, was));
            board.selected.clear();
        }

        const auto showOwnHand = [&] {
            for (int slot = 0; slot < kHandSize; ++slot) {
                ShowCard(step, seat.own[slot], hand[slot], seat.ownColour, Missing::NoPicture);
                if (!step.alive())
                    return;
                seat.own[slot]->Tag = hand[slot];
                platform::SetPlainToolTip(seat.own[slot], hand[slot]);
            }
        };
        // Nothing goes out for a match that ended meanwhile.
        if (!SendHand(hand, [&] { return step.alive(); }, showOwnHand))
            return;
        board.show();
        board.ordernum = 0;
        for (int i = 0; i < 9; ++i) {
            ShowCardBack(board.Board[i]);
            board.Board[i]->Tag = kFreeCell;
            board.Board[i]->setToolTip(QString());
            board.element[i]->clear();
        }
    });
}

}  // namespace cardmatch
