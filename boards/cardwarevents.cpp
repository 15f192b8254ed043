// The card-war board's server words (boards/cardwarevents.h).
#include "boards/cardwarevents.h"

#include "boards/frmcardwars.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "lobby/frmchildchat.h"
#include "platform/events.h"
#include "platform/tooltip.h"

#include <QLabel>
#include <QProgressBar>

namespace boards {

namespace {

constexpr int kCwPlayCode = 401;
constexpr int kTurnSeconds = 180;
constexpr double kHighCardPauseSeconds = 2;
// Battle values and scores are shown as sent, but only when they are whole
// numbers of a sane length: plain digits, a minus allowed.
constexpr int kMostDigits = 9;

const QString kEmptySlot = QStringLiteral("empty");

// The side a "who" field names: exactly 1 or 2, 0 for anything else.
int Side(const QString &who)
{
    return ExactNumberIn(who, 1, 2).value_or(0);
}

bool IsWholeNumber(const QString &text)
{
    return PlainDigits(text, kMostDigits, Negative::Allowed).has_value();
}

// A side and a card name, both as a card-war line carries them; false for a
// line that names no side or no card.
bool SideAndCard(const QString &line, int &side, QString &card)
{
    const Fields35 f = SplitFields(line);
    side = Side(f[1]);
    card = DecodeBlanks(f[2]);
    return side != 0 && !card.trimmed().isEmpty();
}

// The roles: player 1 attacks with the sword first, player 2 defends with
// the shield; the swap gives each the other icon.
void ShowRoles(frmcardwars &board, bool swapped)
{
    board.plr1status->setPixmap(board.imlicons[swapped ? 2 : 1]);
    board.plr2status->setPixmap(board.imlicons[swapped ? 1 : 2]);
}

}  // namespace

void cwplay(frmCon &con, const QString & /*line*/)
{
    Trap(kCwPlayCode, [&] {
        gintTurnSeconds = kTurnSeconds;
        frmcardwars &board = Forms::get<frmcardwars>();
        board.Timerints = kTurnSeconds;
        gintCwMatch = -1;
        board.iam = con.creator ? QStringLiteral("1") : QStringLiteral("2");
        board.lblbattle[1]->setText(QStringLiteral("0"));
        board.lblbattle[2]->setText(QStringLiteral("0"));
        board.plr1score->setText(QString::number(frmcardwars::kTurns));
        board.plr2score->setText(QString::number(frmcardwars::kTurns));
        board.Tag = con.versus;
        board.Start_timer();
        ShowRoles(board, false);
        board.turnsleft->setValue(frmcardwars::kTurns);
        board.turnsleft->setToolTip(QString::number(frmcardwars::kTurns));
        board.show();
    });
}

void cwturn(frmCon &con, const QString & /*line*/)
{
    frmcardwars *board = Forms::loaded<frmcardwars>();
    if (!board)
        return;
    // Each step on its own: a failing one costs only itself.
    gintTurnSeconds = kTurnSeconds;
    IgnoreErrors([&] {
        board->Timerints = kTurnSeconds;
        board->Tag = con.versus;
        board->Start_timer();
    });
    const QPixmap back = frmcardwars::CardBack();
    for (int n = 1; n <= 2; ++n) {
        IgnoreErrors([&] {
            board->win[n]->hide();
            board->imgcard[n]->setPixmap(back);
            board->lblbattle[n]->clear();
            board->imgcard[n]->Tag = kEmptySlot;
            board->imgcard[n]->setToolTip(QString());
            board->usedcard[n - 1]->hide();
        });
    }
    IgnoreErrors([&] { StepCardWarTurnsLeft(*board); });
}

void StepCardWarTurnsLeft(frmcardwars &board)
{
    const int left = board.turnsleft->value() - 1;
    if (left < 0)
        return;
    board.turnsleft->setValue(left);
    board.turnsleft->setToolTip(QString::number(left));
    if (left <= frmcardwars::kSwapRolesAt)
        ShowRoles(board, true);
}

void cwplayed(frmCon &, const QString &line)
{
    int side = 0;
    QString card;
    frmcardwars *board = Forms::loaded<frmcardwars>();
    if (!board || !SideAndCard(line, side, card))
        return;
    // Only the preview's picture changes.
    Steps step(board);
    const QPixmap picture = frmcardwars::CardPicture(card, side);  // a missing picture's box lets events run
    if (step.alive())
        (side == 1 ? board->imgplayer1 : board->imgplayer2)->setPixmap(picture);
}

void cwothercard(frmCon &, const QString &line)
{
    int side = 0;
    QString card;
    frmcardwars *board = Forms::loaded<frmcardwars>();
    if (!board || !SideAndCard(line, side, card))
        return;
    // The slot counts as taken for the rest of the round, picture or not.
    Steps step(board);
    ClickLabel *slot = board->imgcard[side];
    slot->Tag = card;
    platform::SetPlainToolTip(slot, card);
    const QPixmap picture = frmcardwars::CardPicture(card, side);  // a missing picture's box lets events run
    if (step.alive())
        slot->setPixmap(picture);
}

void cwbattle(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    frmcardwars *board = Forms::loaded<frmcardwars>();
    if (!board || !IsWholeNumber(f[1]) || !IsWholeNumber(f[2]))
        return;
    board->lblbattle[1]->setText(f[1]);
    board->lblbattle[2]->setText(f[2]);
    // Shown before the next line is taken.
    platform::Pause(0);
}

void cwhighcard(frmCon &, const QString &line)
{
    const int side = Side(SplitFields(line)[1]);
    frmcardwars *board = Forms::loaded<frmcardwars>();
    if (!board || side == 0)
        return;
    board->win[side]->show();
    board->win[3 - side]->hide();
    // The marker stays two seconds before the next line (the next round's
    // clearing among them) is taken.
    platform::Pause(kHighCardPauseSeconds);
}

void cwscore(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    frmcardwars *board = Forms::loaded<frmcardwars>();
    if (!board || !IsWholeNumber(f[1]) || !IsWholeNumber(f[2]))
        return;
    board->plr1score->setText(f[1]);
    board->plr2score->setText(f[2]);
}

}  // namespace boards
