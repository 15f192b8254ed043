// The Orrowind board's server words: the start of the match, the turns, the
// opponent's placements, blocked cells, each step of a battle and the counts.
//
// The battle steps are shown one at a time: most wait a second, so a burst of
// lines plays back as an animation. Dispatch does not nest: the next line of
// the burst is handled only after this one's pause is over. A pause lets the
// player's clicks and the timers run, so the board may be gone afterwards:
// the steps after a pause run through the step runner (core/errorreport.h),
// which skips them once the board is unloaded.
#include "boards/orrowindevents.h"

#include "boards/boardswords.h"
#include "boards/frmorrowind.h"
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "platform/tooltip.h"

#include <optional>

namespace {

// Report codes of the handlers that report their failures.
constexpr int kStartCode = 401;
constexpr int kYourTurnCode = 120;
constexpr int kTurnOverCode = 121;
constexpr int kPlacedCardCode = 408;

constexpr int kTurnSeconds = 180;
constexpr double kStepSeconds = 1;

// The board's numbers are written as plain digits, at most four: anything
// else (empty, signed, fractional, longer, out of range) is no number, and
// the line carrying it is dropped.
constexpr int kFieldDigits = 4;

std::optional<int> wholeField(const QString &field, int lo, int hi)
{
    return PlainDigitsIn(field, kFieldDigits, lo, hi);
}

std::optional<int> cellField(const QString &field)
{
    return wholeField(field, 0, frmorrowind::kCells - 1);
}

// A card name as it travels ("%20" for each blank) turned back; empty for a
// field that names no card.
QString cardField(const QString &field)
{
    return field.isEmpty() ? QString() : DecodeBlanks(field);
}

frmorrowind *board()
{
    return Forms::loaded<frmorrowind>();
}

// The pause of a battle step, run as a step of the board: the runner says
// whether the board is still there after it.
void stepPause()
{
    Pause(kStepSeconds);
}

// ORROBLUECARD and ORROREDCARD: a card changing owner.
void colourCard(const QString &line, const QString &colour)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> cell = cellField(f[1]);
    const QString card = cardField(f[2]);
    frmorrowind *b = board();
    if (!cell || card.isEmpty() || !b)
        return;
    Steps step(b);
    if (!step(stepPause))
        return;
    step([&] { b->Board[*cell]->Tag = card; });
    QPixmap picture;
    if (!step([&] { picture = LoadCardPicture(card, colour); }))
        return;  // the board went while a missing picture was reported
    step([&] { b->Board[*cell]->setPixmap(picture); });
    step([&] { b->element[*cell]->setText(QString()); });
    step([&] { b->lstcolors[*cell] = colour; });
}

}  // namespace

namespace boards {

void StartOrrowindMatch(frmCon &con, const QString &line)
{
    // An unknown starter has no marker: the line is dropped, not reported
    // (a report would end the session).
    const std::optional<int> n = wholeField(SplitFields(line)[1], 1, 2);
    frmorrowind *b = board();
    if (!n || !b)
        return;
    Trap(kStartCode, [&] {
        gintTurnSeconds = kTurnSeconds;
        if (con.creator) {
            b->iam = QStringLiteral("1");
            b->playerturn[*n]->show();
            if (*n == 1)
                b->Start_timer();
        } else {
            b->iam = QStringLiteral("2");
            b->playerturn[*n]->show();
            b->Tag = con.versus;
            b->playerturn[*n == 1 ? 2 : 1]->hide();
            if (*n == 2)
                b->Start_timer();
        }
        b->Timerints = kTurnSeconds;
        b->Timer2->setEnabled(true);
        b->lstoptions.clear();
        b->lstcolors.clear();
        for (int i = 0; i < frmorrowind::kCells; ++i)
            b->lstcolors << QStringLiteral("empty");
        b->show();
    });
}

void orroyourturn(frmCon &, const QString &)
{
    frmorrowind *b = board();
    if (!b)
        return;
    Trap(kYourTurnCode, [&] {
        const bool one = b->iam == QLatin1String("1");
        b->playerturn[one ? 2 : 1]->hide();
        b->playerturn[one ? 1 : 2]->show();
        b->Start_timer();
    });
}

void orroturnover(frmCon &, const QString &)
{
    frmorrowind *b = board();
    if (!b)
        return;
    Trap(kTurnOverCode, [&] {
        const bool one = b->iam == QLatin1String("1");
        b->playerturn[one ? 1 : 2]->hide();
        b->playerturn[one ? 2 : 1]->show();
        b->StopCountdown();
        for (int i = 0; i < frmorrowind::kCells; ++i) {
            b->attack[i]->setText(QString());
            b->element[i]->setText(QString());
        }
    });
}

void orroplacedcard(frmCon &con, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const QString card = cardField(f[3]);
    const std::optional<int> cell = cellField(f[1]);
    const std::optional<int> slot = wholeField(f[2], 0, frmorrowind::kHand - 1);
    frmorrowind *b = board();
    if (!cell || !slot || card.isEmpty() || !b)
        return;
    Trap(kPlacedCardCode, [&] {
        const QString colour = con.creator ? QStringLiteral("red") : QStringLiteral("blue");
        Steps step(b);
        const QPixmap picture = LoadCardPicture(card, colour);
        if (!step.alive())
            return;  // the board went while a missing picture was reported
        ClickLabel *target = b->Board[*cell];
        target->Tag = card;
        platform::SetPlainToolTip(target, card);
        target->setPixmap(picture);
        ClickLabel *const *column = con.creator ? b->Player2 : b->Player1;
        if (const frmCon *c = Forms::loaded<frmCon>())
            column[*slot]->setPixmap(c->img[0]);
        b->lstcolors[*cell] = colour;
    });
}

void cardblock(frmCon &con, const QString &line)
{
    // The cell keeps its Tag "empty": the board refuses it by its picture.
    const std::optional<int> cell = cellField(SplitFields(line)[1]);
    if (frmorrowind *b = board(); b && cell)
        b->Board[*cell]->setPixmap(con.img[1]);
}

void cardbattle(frmCon &, const QString &)
{
    frmorrowind *b = board();
    if (!b)
        return;
    Steps step(b);
    if (!step(stepPause))
        return;
    PlaySoundEffect(sndCardBattle);
}

void cardbattlenumber(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> cell = cellField(f[1]);
    frmorrowind *b = board();
    if (!cell || !b)
        return;
    b->element[*cell]->setText(f[2]);
    b->element[*cell]->show();
    stepPause();
}

void orroclear(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const std::optional<int> a = cellField(f[1]);
    const std::optional<int> c = cellField(f[2]);
    frmorrowind *b = board();
    if (!a || !c || !b)
        return;
    Steps step(b);
    if (!step(stepPause))
        return;
    for (int cell : {*a, *c}) {
        b->element[cell]->hide();
        b->element[cell]->setText(QString());
    }
}

void orrobluecard(frmCon &, const QString &line)
{
    colourCard(line, QStringLiteral("blue"));
}

void orroredcard(frmCon &, const QString &line)
{
    colourCard(line, QStringLiteral("red"));
}

void orrocombo(frmCon &con, const QString &line)
{
    const std::optional<int> cell = cellField(SplitFields(line)[1]);
    frmorrowind *b = board();
    if (!cell || !b)
        return;
    Steps step(b);
    b->imgIcon[*cell]->setPixmap(con.img[2]);
    PlaySoundEffect(sndComboBolt);
    if (step(stepPause))
        b->imgIcon[*cell]->setPixmap(b->emptyimage);
}

void orrocardflip(frmCon &, const QString &)
{
    frmorrowind *b = board();
    if (!b)
        return;
    Steps step(b);
    if (step(stepPause) && b->isVisible())
        IgnoreErrors([] { PlaySoundEffect(sndCardFlip); });
}

void orropoints(frmCon &, const QString &line)
{
    // Shown as sent; only counts that are counts are shown.
    const Fields35 f = SplitFields(line);
    frmorrowind *b = board();
    if (!b || !wholeField(f[1], 0, 9999) || !wholeField(f[2], 0, 9999))
        return;
    b->player1_cards->setText(f[1]);
    b->player2_cards->setText(f[2]);
}

}  // namespace boards
