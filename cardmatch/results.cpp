// The end of a card match: GP, experience, the result and the card lines
// that fill the lobby's figures and the result box, and a match the server
// kills or drops. The server sends these lines in an order of its own; each
// handler works whatever came before it.
#include "cardmatch/cardmatchwords.h"
#include "cardmatch/displayline.h"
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

namespace {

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
            lobby->lblgp->setText(Number(SatAdd(ValLng(lobby->lblgp->text()), ValLng(f[1]))));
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
    IgnoreErrors([&] { gstrExpGained = Number(SatAdd(ValLng(gstrExpGained), ValLng(f[1]))); });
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
                   platform::clrOlive);
    });
}

void display(frmCon &, const QString &line)
{
    const MatchDisplay d = ParseDisplayLine(line);
    const bool win = d.result == MatchResult::Win;
    const bool loss = d.result == MatchResult::Loss;
    const bool draw = d.result == MatchResult::Draw;

    // 1. The take; every match's take counts from nothing.
    gstrCardsToTake = Number(d.cardsToTake);
    gintCardsTaken = 0;
    const int toTake = CardsToTake();
    const bool noChoice = toTake == 0 || toTake == kTakeWithoutChoice;

    frmdisplaybox *box = nullptr;
    IgnoreErrors([&] { box = &Forms::get<frmdisplaybox>(); });
    Steps boxStep(box);

    // 2. A box as it opens: the lists empty, the take controls up, the
    // closing and the notices hidden.
    boxStep([&] {
        box->lstget->clear();
        box->lstcards->clear();
        box->lstlosercards->clear();
        box->lstlosercards->hide();
        box->lstcards->show();
        box->lstget->show();
        box->cmdadd->setEnabled(true);
        box->cmdadd->show();
        box->cmdnone->show();
        box->imgokay->hide();
        box->lblevent->hide();
        box->lblwinevent->hide();
        box->lblcardsnum->hide();
    });

    // 3. GP total and change.
    boxStep([&] { box->lblgp->setText(GpText(d)); });

    // 4. The head-to-head record and the level block.
    IgnoreErrors([&] {
        if (win)
            IncrementHeadToHeadRecord(d.opponent, kHeadToHeadWins);
        else if (loss)
            IncrementHeadToHeadRecord(d.opponent, kHeadToHeadLost);
        else if (draw)
            IncrementHeadToHeadRecord(d.opponent, kHeadToHeadDraw);
    });
    if (draw) {
        // A draw brings no experience line: the level block shows the lobby's.
        IgnoreErrors([&] {
            frmchildchat *lobby = Forms::loaded<frmchildchat>();
            if (!lobby)
                return;
            if (boxStep.alive()) {
                box->lblnextlvl->setText(lobby->lblnextlvl->text());
                box->lbllevelexp->setText(lobby->lblexp->text());
                box->lbllevel->setText(lobby->lbllevel->text());
            }
            lobby->SetExperienceBar();
        });
    }
    if (win || loss || draw)
        boxStep([&] { box->SetLevelBar(); });

    // 5. Win percentage; no matches leave it as it was.
    boxStep([&] {
        if (const std::optional<QString> pct = WinPercentText(d))
            box->lblwinpct->setText(*pct);
    });

    // 6. Experience, score, result.
    boxStep([&] {
        box->lblexp->setText(d.experience + QStringLiteral(" (+") + d.experienceGained + QLatin1Char(')'));
        box->lblscore->setText(d.ownScore + QLatin1Char('-') + d.opponentScore);
        box->lblresult->setText(d.resultText);
    });

    // 7. The record, the result's count one up.
    boxStep([&] {
        box->lblwins->setText(d.wins);
        box->lbllosses->setText(d.losses);
        box->lbldraws->setText(d.draws);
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
        if (boxStep.alive())
            label = win ? box->lblwins : loss ? box->lbllosses : box->lbldraws;
        if (label)
            label->setText(label->text() + QStringLiteral(" (+1)"));
        *counter = Number(SatAdd(ValLng(*counter), 1));
        boxStep([&] { box->imgdisplay->setPixmap(LoadPicture(QLatin1String(picture))); });
        PlaySoundEffect(sound);
    });

    // 8. The take controls.
    boxStep([&] {
        if (noChoice) {
            box->lblcardsnum->hide();
            if (toTake == 0)
                box->imgokay->show();
            for (QWidget *w : std::initializer_list<QWidget *>{box->lblevent, box->lblwinevent, box->lstcards,
                                                                box->lstget, box->cmdadd, box->cmdnone})
                w->hide();
        } else if (win) {
            box->lblcardsnum->setText(QLatin1Char('(') + Number(toTake) + QLatin1Char(')'));
            box->lblcardsnum->show();
            box->cmdadd->show();
            box->cmdnone->show();
        } else if (draw) {
            box->lblcardsnum->setText(QString());
            box->imgokay->show();
            box->lblevent->hide();
            box->lblwinevent->hide();
        }
    });

    // 9. Quits, opponent, streak.
    boxStep([&] {
        box->lblquits->setText(d.quits);
        box->lblopponent->setText(d.opponent);
        box->lblstreak->setText(d.streak);
    });

    // 10. Who picks.
    if (!noChoice) {
        boxStep([&] {
            if (d.picker == TakePicker::Own) {
                box->lstcards->addItems(d.cards);
                box->lblevent->hide();
            } else if (d.picker == TakePicker::Opponent) {
                box->lstcards->hide();
                box->lstget->hide();
                box->cmdadd->hide();
                box->cmdnone->hide();
                if (!draw) {
                    box->lblevent->setText(GetLangText(QStringLiteral("opp_pick")) + QLatin1Char(' ') +
                                           gstrCardsToTake + QLatin1Char(' ') +
                                           GetLangText(QStringLiteral("opp_cards")));
                    box->lblevent->show();
                }
            }
        });
    }

    // 11. The box in view, showing only the captions and panels it filled.
    boxStep([&] {
        box->FitPanels();
        box->show();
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
