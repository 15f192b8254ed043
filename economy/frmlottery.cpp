/*
 * Shows the lottery window and handles the server's lottery line. lotterydata either writes a chat
 * notice or fills the window with the draw, the pot and the player's GP. While the player types,
 * txtgp_Change holds the amount between 0 and that GP. cmdsubmit_Click checks the amount again,
 * sends it and unloads the window.
 */
#include "economy/frmlottery.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "economy/economywords.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel *makeFigure(QWidget *parent, const char *name, int left, int top)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The figures come from the server: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    platform::PlacePixels(l, left, top, 110, 14);
    return l;
}

}  // namespace

frmlottery::frmlottery()
{
    setObjectName(QStringLiteral("frmlottery"));
    setWindowTitle(QStringLiteral("GP Lottery/Raffle"));
    PaintBlackGround(this, true);
    resize(platform::Twips(2985), platform::Twips(1680));

    MakeCaptionLabel(this, "capdate", QStringLiteral("DRAW"), 120, 90, 1000, 210);
    lbldate = makeFigure(this, "lbldate", 80, 6);
    MakeCaptionLabel(this, "cappot", QStringLiteral("POT"), 120, 330, 1000, 210);
    lblpot = makeFigure(this, "lblpot", 80, 22);
    MakeCaptionLabel(this, "capgp", QStringLiteral("YOUR GP"), 120, 570, 1000, 210);
    lblgp = makeFigure(this, "lblgp", 80, 38);

    txtgp = new QLineEdit(this);
    txtgp->setObjectName(QStringLiteral("txtgp"));
    txtgp->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    txtgp->setStyleSheet(QStringLiteral("color: white; background: #10204a; border: 1px solid #6080c0;"));
    platform::PlacePixels(txtgp, 8, 56, 94, 18);
    // textChanged also fires when code sets the text, so the amount lotterydata puts in passes
    // through the same limits as typed ones.
    connect(txtgp, &QLineEdit::textChanged, this, [this] { txtgp_Change(); });

    cmdsubmit = MakeTriggerLabel(this, "cmdsubmit", QStringLiteral("Enter"), Qt::white);
    platform::PlacePixels(cmdsubmit, 108, 58, 40, 16);
    cmdexit = MakeTriggerLabel(this, "cmdexit", QStringLiteral("Close"), Qt::white);
    platform::PlacePixels(cmdexit, 152, 58, 40, 16);
    // Queued: both may unload the window their label belongs to.
    connect(cmdsubmit, &ClickLabel::Click, this, [this] { cmdsubmit_Click(); }, Qt::QueuedConnection);
    connect(cmdexit, &ClickLabel::Click, this, [this] { cmdexit_Click(); }, Qt::QueuedConnection);
}

void frmlottery::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/lottery.jpg"), &m_background, {cmdsubmit, cmdexit});
    embed(Qt::WindowTitleHint);
}

void frmlottery::txtgp_Change()
{
    // Setting the text runs this again, so the text set must already lie
    // within both bounds. With a GP below 0 there is nothing to put in and
    // the box holds "0": capping at the GP and raising to 0 in turn would
    // set each other's text for ever.
    const double gp = Val(lblgp->text());
    // With 300 GP shown, "500" becomes "300"; the nested run finds 300 not above 300 and stops.
    // "-5" becomes "0" in the same way. With -20 shown, "0" is still above the GP, but kept equals
    // the text already there, so it is not set again.
    const double typed = Val(txtgp->text());
    // Stays null while the text is within bounds, which tells "leave the box alone" apart from a
    // replacement text.
    QString kept;
    if (typed > gp)
        kept = gp < 0 ? QStringLiteral("0") : lblgp->text();
    else if (typed < 0)
        kept = QStringLiteral("0");
    if (!kept.isNull() && kept != txtgp->text())
        txtgp->setText(kept);
}

void frmlottery::cmdsubmit_Click()
{
    const QString typed = txtgp->text();
    // The checks use the number, but the line carries the text as typed, which is why the text
    // must also be a single field. An amount above the GP, below 0 or with a blank in it is
    // dropped without a notice, and the window stays open.
    const qint64 amount = ValLng(typed);
    if (amount > ValLng(lblgp->text()) || amount < 0 || !economy::IsOneField(typed))
        return;
    // 49 brings the notice and leaves the window open for another try; 50 goes through.
    if (amount < kLeastAmount) {
        ChatNotice(QStringLiteral("GP"), QString(), QStringLiteral("Not enough GP, must be greater than 50GP"),
                   platform::vbYellow);
        return;
    }
    SendLine(QStringLiteral("LOTTERYDATA 1 ") + typed);
    Forms::unload<frmlottery>();
}

void frmlottery::cmdexit_Click()
{
    Forms::unload<frmlottery>();
}

void frmlottery::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the exit.
    CloseByWayOut(event, this, cmdexit, [this] { cmdexit_Click(); });
}

namespace economy {

// "12 34" is refused and "1234" accepted. isSpace also catches blanks other than the plain one,
// such as the no-break space. An empty text passes, since there is no character to refuse; the
// amount itself is the caller's to check.
bool IsOneField(const QString &typed)
{
    for (const QChar c : typed) {
        if (c == u' ' || c.category() == QChar::Other_Control || c.isSpace())
            return false;
    }
    return true;
}

void lotterydata(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    // Field 1 decides how the line is read: "Y" announces the search for a winner, "X" brings the
    // winner in field 2 and the amount in field 3. Anything else is the pot, followed by the draw
    // date and the player's GP. Both notices return early, so they never open the window.
    if (f[1] == QLatin1String("Y")) {
        ChatNotice(QStringLiteral("Lottery"), QString(),
                   QStringLiteral("Please wait, finding lottery winner.  Server may lag momentarily"),
                   platform::vbYellow);
        return;
    }
    if (f[1] == QLatin1String("X")) {
        ChatNotice(QStringLiteral("Winner"), QString(),
                   f[2] + QStringLiteral(" won ") + f[3] + QStringLiteral("GP in yesterday's lottery.  Congrats!"),
                   platform::vbYellow);
        return;
    }
    frmlottery *window = nullptr;
    IgnoreErrors([&] { window = &Forms::get<frmlottery>(); });
    Steps step(window);
    step([&] { window->show(); });
    step([&] { window->lbldate->setText(f[2]); });
    step([&] { window->lblpot->setText(f[1]); });
    // The GP label must be set before the amount box, because filling the box runs txtgp_Change
    // against this label. With an older 100 still shown, a new 300 would be cut to 100.
    step([&] { window->lblgp->setText(f[3]); });
    step([&] { window->txtgp->setText(f[3]); });
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->lblgp->setText(f[3]);
}

}  // namespace economy
