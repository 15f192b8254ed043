// The end of a card match: GP, experience, the result and the card lines
// that fill the lobby's figures and the result box, and a match the server
// kills or drops. The server sends these lines in an order of its own; each
// handler works whatever came before it.
#include "cardmatch/cardmatchwords.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/matchkinds.h"
#include "cardmatch/matchwindows.h"
#include "challenges/rules.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/stalemate.h"
#include "platform/colors.h"

#include <cmath>

namespace {

constexpr long kExpColour = 0x008080;  // red 128, green 128, blue 0

// The special take count: the cards change hands without a choice in the box.
constexpr int kTakeWithoutChoice = 6;

// A number written back as decimal text.
QString Number(qint64 n)
{
    return QString::number(n);
}

// Adds amount (as sent, sign included) to the lobby's GP and tells the player.
void GpLine(const QString &line, const char *block, const char *before, const char *after)
{
    const Fields35 f = SplitFields(line);
    IgnoreErrors([&] {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lblgp->setText(Number(ValLng(lobby->lblgp->text()) + ValLng(f[1])));
    });
    IgnoreErrors([&] {
        ChatNotice(GetLangBlock(QLatin1String(block)), QString(),
                   GetLangText(QLatin1String(before)) + QLatin1Char(' ') + f[1] + QLatin1Char(' ') +
                       GetLangText(QLatin1String(after)),
                   platform::clrLightBlue);
    });
}

// Every card name of the line's fields 1 to 5 with its blanks back.
QStringList FiveCards(const Fields35 &f)
{
    QStringList cards;
    for (int i = 1; i <= 5; ++i)
        cards << DecodeBlanks(f[i]);
    return cards;
}

}  // namespace

namespace cardmatch {

void gpwin(frmCon &, const QString &line)
{
    GpLine(line, "win", "gamewin", "gamewin2");
}

void gplost(frmCon &, const QString &line)
{
    // The amount is added as the server sent it: a loss comes with its sign.
    GpLine(line, "loss", "gameloss", "gameloss2");
}

void gpdraw(frmCon &, const QString &line)
{
    GpLine(line, "draw", "gamedraw", "gamedraw2");
}

void exp(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    IgnoreErrors([&] { gstrExpGained = Number(ValLng(gstrExpGained) + ValLng(f[1])); });
    IgnoreErrors([&] {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
            lobby->lblexp->setText(f[2]);
            lobby->lbllevel->setText(f[3]);
            lobby->lblnextlvl->setText(f[4]);
            lobby->SetExperienceBar();
        }
    });
    IgnoreErrors([&] {
        frmdisplaybox &box = Forms::get<frmdisplaybox>();
        box.lbllevelexp->setText(f[2]);
        box.lbllevel->setText(f[3]);
        box.lblnextlvl->setText(f[4]);
        box.SetLevelBar();
        box.FitPanels();
    });
    IgnoreErrors([&] {
        ChatNotice(QStringLiteral("EXP"), QString(),
                   GetLangText(QStringLiteral("yougain")) + QLatin1Char(' ') + f[1] + QLatin1Char(' ') +
                       GetLangText(QStringLiteral("exp1")) + QLatin1Char(' ') + f[2] + QLatin1Char(' ') +
                       GetLangText(QStringLiteral("exp2")),
                   kExpColour);
    });
}

void display(frmCon &, const QString &line)
{
    const Fields37 f = SplitFields37(line);
    const QString &result = f[7];
    const bool win = result == QLatin1String("Win");
    const bool loss = result == QLatin1String("Loss");
    const bool draw = result == QLatin1String("Draw");

    // 1. The take. A line has room for five names: a larger count (but the
    // special 6) takes five.
    IgnoreErrors([&] {
        int toTake = ValInt(f[15]);
        if (toTake > frmdisplaybox::kTakeSlots && toTake != kTakeWithoutChoice)
            toTake = frmdisplaybox::kTakeSlots;
        gstrCardsToTake = Number(toTake);
        gintCardsTaken = 0;  // every match's take counts from nothing
    });
    const int toTake = CardsToTake();
    const bool noChoice = toTake == 0 || toTake == kTakeWithoutChoice;

    frmdisplaybox *box = nullptr;
    IgnoreErrors([&] { box = &Forms::get<frmdisplaybox>(); });
    QPointer<frmdisplaybox> alive(box);
    const auto boxStep = [&](auto &&body) {
        if (alive)
            IgnoreErrors([&] { body(*alive); });
    };

    // 2. A box as it opens: the lists empty, the take controls up, the
    // closing and the notices hidden.
    boxStep([&](frmdisplaybox &b) {
        b.lstget->clear();
        b.lstcards->clear();
        b.lstlosercards->clear();
        b.lstlosercards->hide();
        b.lstcards->show();
        b.lstget->show();
        b.cmdadd->setEnabled(true);
        b.cmdadd->show();
        b.cmdnone->show();
        b.imgokay->hide();
        b.lblevent->hide();
        b.lblwinevent->hide();
        b.lblcardsnum->hide();
    });

    // 3. GP total and change.
    boxStep([&](frmdisplaybox &b) {
        b.lblgp->setText(Val(f[2]) > 0 ? f[1] + QStringLiteral(" (+") + f[2] + QLatin1Char(')')
                                       : f[1] + QStringLiteral(" (") + f[2] + QLatin1Char(')'));
    });

    // 4. The head-to-head record and the level block.
    IgnoreErrors([&] {
        if (win)
            IncrementHeadToHeadRecord(f[12], kHeadToHeadWins);
        else if (loss)
            IncrementHeadToHeadRecord(f[12], kHeadToHeadLost);
        else if (draw)
            IncrementHeadToHeadRecord(f[12], kHeadToHeadDraw);
    });
    if (draw) {
        // A draw brings no experience line: the level block shows the lobby's.
        IgnoreErrors([&] {
            frmchildchat *lobby = Forms::loaded<frmchildchat>();
            if (!lobby)
                return;
            if (alive) {
                alive->lblnextlvl->setText(lobby->lblnextlvl->text());
                alive->lbllevelexp->setText(lobby->lblexp->text());
                alive->lbllevel->setText(lobby->lbllevel->text());
            }
            lobby->SetExperienceBar();
        });
    }
    if (win || loss || draw)
        boxStep([&](frmdisplaybox &b) { b.SetLevelBar(); });

    // 5. Win percentage, rounded down; no matches leave it as it was.
    boxStep([&](frmdisplaybox &b) {
        const double wins = Val(f[8]), losses = Val(f[9]), draws = Val(f[10]);
        const double total = wins + losses + draws;
        if (total == 0)
            return;
        const double ratio = wins / total;
        const double pct = std::floor(ratio * 100);
        if (std::isfinite(pct))
            b.lblwinpct->setText(Number(static_cast<qint64>(pct)) + QLatin1Char('%'));
    });

    // 6. Experience, score, result.
    boxStep([&](frmdisplaybox &b) {
        b.lblexp->setText(f[3] + QStringLiteral(" (+") + f[4] + QLatin1Char(')'));
        b.lblscore->setText(f[5] + QLatin1Char('-') + f[6]);
        b.lblresult->setText(result);
    });

    // 7. The record, the result's count one up.
    boxStep([&](frmdisplaybox &b) {
        b.lblwins->setText(f[8]);
        b.lbllosses->setText(f[9]);
        b.lbldraws->setText(f[10]);
    });
    IgnoreErrors([&] {
        QString *counter = nullptr;
        QLabel *label = nullptr;
        const char *picture = nullptr;
        int sound = 0;
        if (win)
            counter = &gstrWins, picture = "skins/you-win.gif", sound = sndWin;
        else if (loss)
            counter = &gstrLosses, picture = "skins/you-lose.gif", sound = sndLose;
        else if (draw)
            counter = &gstrDraws, picture = "skins/draw.gif", sound = sndDraw;
        else
            return;
        if (alive)
            label = win ? alive->lblwins : loss ? alive->lbllosses : alive->lbldraws;
        if (label)
            label->setText(label->text() + QStringLiteral(" (+1)"));
        *counter = Number(ValLng(*counter) + 1);
        if (alive)
            IgnoreErrors([&] { alive->imgdisplay->setPixmap(LoadPicture(QLatin1String(picture))); });
        PlaySoundEffect(sound);
    });

    // 8. The take controls.
    boxStep([&](frmdisplaybox &b) {
        if (noChoice) {
            b.lblcardsnum->hide();
            if (toTake == 0)
                b.imgokay->show();
            for (QWidget *w : std::initializer_list<QWidget *>{b.lblevent, b.lblwinevent, b.lstcards, b.lstget,
                                                                b.cmdadd, b.cmdnone})
                w->hide();
        } else if (win) {
            b.lblcardsnum->setText(QLatin1Char('(') + Number(toTake) + QLatin1Char(')'));
            b.lblcardsnum->show();
            b.cmdadd->show();
            b.cmdnone->show();
        } else if (draw) {
            b.lblcardsnum->setText(QString());
            b.imgokay->show();
            b.lblevent->hide();
            b.lblwinevent->hide();
        }
    });

    // 9. Quits, opponent, streak.
    boxStep([&](frmdisplaybox &b) {
        b.lblquits->setText(f[11]);
        b.lblopponent->setText(f[12]);
        b.lblstreak->setText(f[13]);
    });

    // 10. Who picks.
    if (!noChoice) {
        boxStep([&](frmdisplaybox &b) {
            if (f[14] == QLatin1String("1")) {
                for (int i = 16; i <= 35; ++i)
                    if (!f[i].isEmpty())
                        b.lstcards->addItem(DecodeBlanks(f[i]));
                b.lblevent->hide();
            } else if (f[14] == QLatin1String("0")) {
                b.lstcards->hide();
                b.lstget->hide();
                b.cmdadd->hide();
                b.cmdnone->hide();
                if (!draw) {
                    b.lblevent->setText(GetLangText(QStringLiteral("opp_pick")) + QLatin1Char(' ') + gstrCardsToTake +
                                        QLatin1Char(' ') + GetLangText(QStringLiteral("opp_cards")));
                    b.lblevent->show();
                }
            }
        });
    }

    // 11. The box in view, showing only the captions and panels it filled.
    boxStep([&](frmdisplaybox &b) {
        b.FitPanels();
        b.show();
    });

    // 12. Every game window closes, whichever game it was.
    IgnoreErrors([&] {
        for (const MatchKind &kind : MatchKinds())
            kind.board.unload();
    });
}

void cardgain(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    frmdisplaybox *box = nullptr;
    IgnoreErrors([&] { box = &Forms::get<frmdisplaybox>(); });
    if (!box)
        return;
    box->lstcards->clear();
    box->lstcards->show();
    box->lstget->hide();
    box->cmdadd->hide();
    box->cmdnone->hide();
    box->timeout->setEnabled(false);
    box->lbltimer->setText(QString());
    if (f[1] == QLatin1String("Nothing")) {
        box->lstcards->hide();
        box->lblwinevent->setText(GetLangText(QStringLiteral("nocardsgained")));
        box->lblwinevent->show();
    } else {
        box->lstcards->addItems(FiveCards(f));
        box->ShowCardsWon();
    }
    box->imgokay->show();
    box->FitPanels();
}

void cardlost(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    frmdisplaybox *box = nullptr;
    IgnoreErrors([&] { box = &Forms::get<frmdisplaybox>(); });
    if (!box)
        return;
    if (f[1] != QLatin1String("Nothing")) {
        box->lstlosercards->addItems(FiveCards(f));
        box->lstlosercards->show();
        box->lblevent->hide();
        box->lbltimer->hide();
        box->lbltimer->setText(QString());
    } else {
        box->lblevent->setText(GetLangText(QStringLiteral("oppnocards")));
        box->lblevent->show();
    }
    box->imgokay->show();
    box->FitPanels();
}

void dropgame(frmCon &, const QString &)
{
    // The selection, the end-match box and every card board go: nothing is
    // sent for this match any more, and a confirmation waiting in one of
    // them is abandoned when it returns.
    IgnoreErrors([] {
        for (const MatchKind &kind : MatchKinds())
            if (kind.cardGame)
                kind.board.unload();
        UnloadMatchWindows({QStringLiteral("frmselectcards"), QStringLiteral("frmendmatch")});
    });
    SetLobbyActionsEnabled(1);
    ClearMatchVariables(0);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->show();
}

void killmatch(frmCon &, const QString &)
{
    SetLobbyActionsEnabled(1);
    IgnoreErrors([] {
        ChatNotice(GetLangBlock(QStringLiteral("kill")), QString(), GetLangText(QStringLiteral("killedmatch")),
                   platform::clrLightBlue);
    });
    ClearMatchVariables(0);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->show();
    // The turn markers need no hiding: their board closes here. The
    // selection and the end-match box close with the boards, so that nothing
    // is sent for the killed match.
    IgnoreErrors([] {
        UnloadMatchWindows({QStringLiteral("frmselectcards"), QStringLiteral("frmendmatch")});
        for (const MatchKind &kind : MatchKinds())
            kind.board.unload();
    });
}

}  // namespace cardmatch
