/*
 * Lays out the trade window, moves card copies and GP between the own and offered sides, and
 * reports each own move to the server. The constructor makes the controls, Form_Load supplies the
 * pictures, and FillForTrade then sets the starting state, so they must run in that order. Clicks
 * on the arrows end in moveSelected or moveGold, which change the window at once, put the own
 * light back to not ready and send one line. No separate flag holds readiness: the picture on a
 * light is the state, and trigger_trade_Click reads it back. Leaving by the link or by closing the
 * window goes through trigger_exit_Click.
 */
#include "economy/frmtrading.h"

#include "core/cards.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "core/windowparts.h"
#include "economy/amountprompt.h"
#include "lobby/frmchildchat.h"
#include "lobby/notices.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

// Twips, 15 to the pixel at 96 dpi: 4485 by 5250 is 299 by 350 pixels.
constexpr int kWidthTwips = 4485;
constexpr int kHeightTwips = 5250;

// Sorting stays on, so an entry added later falls into its place by name and not at the end.
QListWidget *cardList(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QListWidget *list = MakeBlackList(parent, name, QStringLiteral("Verdana"));
    list->setSortingEnabled(true);
    platform::PlacePixels(list, left, top, width, height);
    return list;
}

QLabel *figure(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    platform::PlacePixels(l, left, top, width, 14);
    return l;
}

ClickLabel *arrowButton(QWidget *parent, const char *name, const QString &tip, int left, int top)
{
    auto *b = new ClickLabel(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setScaledContents(true);
    platform::PlacePixels(b, left, top, 26, 20);
    return b;
}

QLabel *light(QWidget *parent, const char *name, int left, int top)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setScaledContents(true);
    platform::PlacePixels(l, left, top, 22, 22);
    return l;
}

// A light drawn here when its picture is missing: the two must differ, and a
// light without any picture would read as neither.
QPixmap plainLight(const QColor &colour)
{
    QPixmap p(22, 22);
    p.fill(Qt::black);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::white);
    painter.drawEllipse(QRectF(3, 3, 16, 16));
    return p;
}

// A picture that fails to load leaves the null pixmap in place, and the fallback is returned. The
// fallback may itself be null, so a caller that passes QPixmap() must check the result, as
// Form_Load does for the arrows.
QPixmap pictureOr(const QString &rel, const QPixmap &fallback)
{
    QPixmap picture;
    IgnoreErrors([&] { picture = LoadPicture(rel); });
    return picture.isNull() ? fallback : picture;
}

}  // namespace

frmtrading::frmtrading()
{
    setObjectName(QStringLiteral("frmtrading"));
    setWindowTitle(QStringLiteral("Trading with $username"));
    PaintBlackGround(this, true);
    FixWindowFrame(this, kWidthTwips, kHeightTwips);
    // Clear of the lobby's chat input, buttons and links as it opens.
    windowowner::OpenClearOfUncovered(this);

    // Captions are placed in twips but the controls under them in pixels, so both must be moved
    // together: a caption at 150 stands over a list at 10, and one at 2520 over a list at 168
    // (2520 / 15).
    MakeCaptionLabel(this, "capown", QStringLiteral("YOUR CARDS"), 150, 150, 1800, 195);
    MakeCaptionLabel(this, "capoffer", QStringLiteral("YOUR OFFER"), 2520, 150, 1800, 195);
    lstcards[0] = cardList(this, "lstcards(0)", 10, 26, 120, 140);
    lstcards[2] = cardList(this, "lstcards(2)", 168, 26, 120, 140);
    imgadd = arrowButton(this, "imgadd", QStringLiteral("Offer the selected card"), 136, 66);
    imgremove = arrowButton(this, "imgremove", QStringLiteral("Take the selected card back"), 136, 96);

    MakeCaptionLabel(this, "capgold", QStringLiteral("GP LEFT"), 150, 2550, 1800, 195);
    MakeCaptionLabel(this, "capgoldoffer", QStringLiteral("GP OFFERED"), 2520, 2550, 1800, 195);
    txtgold = figure(this, "txtgold", 10, 186, 120);
    lblgptrade = figure(this, "lblgptrade", 168, 186, 120);
    Image1 = arrowButton(this, "Image1", QStringLiteral("Offer GP"), 136, 172);
    imggpremove = arrowButton(this, "imggpremove", QStringLiteral("Take GP back"), 136, 196);

    MakeCaptionLabel(this, "capready", QStringLiteral("YOU"), 150, 3330, 600, 195);
    imgtrade[1] = light(this, "imgtrade(1)", 52, 218);

    MakeCaptionLabel(this, "cappartner", QStringLiteral("PARTNER OFFERS"), 150, 3660, 2400, 195);
    lstcards[1] = cardList(this, "lstcards(1)", 10, 259, 200, 60);
    MakeCaptionLabel(this, "cappartnergp", QStringLiteral("GP"), 3225, 3660, 600, 195);
    // Index 1 is the partner's here and in lstcards, but in imgtrade it is the own light.
    // lbltradegp[0] is not made here and stays null.
    lbltradegp[1] = figure(this, "lbltradegp(1)", 215, 259, 80);
    MakeCaptionLabel(this, "cappartnerready", QStringLiteral("READY"), 3225, 4200, 1000, 195);
    imgtrade[0] = light(this, "imgtrade(0)", 215, 296);

    trigger_trade = MakeTriggerLabel(this, "trigger_trade", QStringLiteral("Ready"), Qt::white);
    platform::PlacePixels(trigger_trade, 84, 220, 80, 18);
    trigger_exit = MakeTriggerLabel(this, "trigger_exit", QStringLiteral("Exit Trade"), Qt::white);
    platform::PlacePixels(trigger_exit, 110, 327, 80, 18);

    // Queued where the click may unload the window its control belongs to.
    connect(imgadd, &ClickLabel::Click, this, [this] { imgadd_Click(); });
    connect(imgremove, &ClickLabel::Click, this, [this] { imgremove_Click(); });
    connect(Image1, &ClickLabel::Click, this, [this] { Image1_Click(); }, Qt::QueuedConnection);
    connect(imggpremove, &ClickLabel::Click, this, [this] { imggpremove_Click(); }, Qt::QueuedConnection);
    connect(trigger_trade, &ClickLabel::Click, this, [this] { trigger_trade_Click(); });
    connect(trigger_exit, &ClickLabel::Click, this, [this] { trigger_exit_Click(); }, Qt::QueuedConnection);
}

frmtrading::~frmtrading() = default;

void frmtrading::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/trading.jpg"), &m_background, {trigger_trade, trigger_exit});
    // Must run before the first showReady: until then both pictures are null, and a light set from
    // them would not count as not ready.
    m_on = pictureOr(QStringLiteral("skins/trade-ready.gif"), plainLight(QColor(40, 200, 70)));
    m_off = pictureOr(QStringLiteral("skins/trade-notready.gif"), plainLight(QColor(200, 40, 40)));
    imgadd->setPixmap(pictureOr(QStringLiteral("skins/right.gif"), QPixmap()));
    Image1->setPixmap(imgadd->pixmap());
    imgremove->setPixmap(pictureOr(QStringLiteral("skins/left.gif"), QPixmap()));
    imggpremove->setPixmap(imgremove->pixmap());
    for (ClickLabel *b : {imgadd, Image1, imgremove, imggpremove}) {
        b->setCursor(ProgramHandCursor());
        // Image1 and imggpremove were given the pictures of imgadd and imgremove, so a missing
        // file turns both arrows of that direction into text.
        if (b->pixmap().isNull())  // no picture: the arrow as text
            b->setText(b == imgadd || b == Image1 ? QStringLiteral(">") : QStringLiteral("<"));
    }
    // A trade holds the lobby on both sides until it ends.
    SetLobbyActionsEnabled(0);
}

void frmtrading::Form_Unload()
{
    // Undoes the SetLobbyActionsEnabled(0) of Form_Load; without it the lobby would stay off after
    // the trade.
    SetLobbyActionsEnabled(1);
    if (frmCon *con = Forms::loaded<frmCon>())
        con->versus.clear();
}

// Lights should be set through here, since showsNotReady recognises nothing but the m_off picture
// itself.
void frmtrading::showReady(QLabel *light, bool ready)
{
    light->setPixmap(ready ? m_on : m_off);
}

bool frmtrading::showsNotReady(const QLabel *light) const
{
    // Copies of a pixmap share its cache key, so this tells whether the label was given m_off
    // without comparing pixels. Drawing into m_off or loading it again would change the key, and
    // lights set earlier would no longer match.
    const QPixmap shown = light->pixmap();
    return !shown.isNull() && shown.cacheKey() == m_off.cacheKey();
}

void frmtrading::AddEntry(QListWidget *list, const QString &text)
{
    if (list->count() < kMostEntries)
        list->addItem(text);
}

bool frmtrading::RemoveFirst(QListWidget *list, const QString &text)
{
    return RemoveFirstSorted(list, text);
}

// Resets the window for one trade, so nothing of an earlier offer remains in the lists or the
// offered GP. It puts the partner in the title but does not set Tag.
void frmtrading::FillForTrade(const QString &partner)
{
    for (QListWidget *list : lstcards)
        list->clear();
    lblgptrade->clear();
    lbltradegp[1]->clear();
    QStringList own;
    // The collection is read from 1 up to and including UBound. The limit is tested here and again
    // per copy, so one card with a huge amount cannot pass it either.
    for (int i = 1; i <= CardCollection.UBound() && own.size() < kMostEntries; ++i) {
        const clsCArds &card = CardCollection[i];
        if (card.cardname.isEmpty() || IsReservedCard(card.cardname) || card.CardAmount <= 0)
            continue;
        // A card with CardAmount 3 gives three equal entries, so copies can be offered one at a
        // time.
        for (int copy = 0; copy < card.CardAmount && own.size() < kMostEntries; ++copy)
            own << card.cardname;
    }
    // In one go: the list sorts once.
    lstcards[0]->addItems(own);
    if (const frmchildchat *lobby = Forms::loaded<frmchildchat>())
        txtgold->setText(lobby->lblgp->text());
    setWindowTitle(QStringLiteral("Trading with ") + partner);
    showReady(imgtrade[0], false);
    showReady(imgtrade[1], false);
}

// Moves one copy by name; among equal entries it does not matter which one goes. The two own lists
// start with at most kMostEntries copies between them, so a move from one finds room in the other.
void frmtrading::moveSelected(QListWidget *from, QListWidget *to, const char *word)
{
    const QListWidgetItem *selected = from->currentItem();
    // The current item need not be selected, so both are checked. The text is copied before the
    // lists change, because the removal may delete this very item.
    const QString card = selected && selected->isSelected() ? selected->text() : QString();
    if (card.isEmpty())
        return;
    AddEntry(to, card);
    RemoveFirst(from, card);
    // A changed offer needs a new confirmation: with the light back to not ready, the next click
    // on Ready sends TRADEFINISHED 1.
    showReady(imgtrade[1], false);
    // Blanks are encoded so that a card name of several words stays one field of the line.
    SendLine(QLatin1String(word) + QLatin1Char(' ') + EncodeBlanks(card));
}

void frmtrading::imgadd_Click()
{
    moveSelected(lstcards[0], lstcards[2], "TRADESEND");
}

void frmtrading::imgremove_Click()
{
    moveSelected(lstcards[2], lstcards[0], "TRADEREMOVE");
}

void frmtrading::moveGold(const QString &prompt, QLabel *from, QLabel *to, const char *word, const QString &tooMuch)
{
    // The prompt lets the partner's lines in: a TRADEEXIT among them unloads
    // this window, and then nothing more is done.
    Steps step(this);
    // An empty string from the check accepts the answer; other text is the reason for refusal. The
    // limit is read from the label when an answer is checked, not when the prompt opens.
    const std::optional<QString> typed = economy::AskAmount(
        prompt, QString(),
        [&](const QString &answer) {
            if (Val(answer) <= 0)
                return QStringLiteral("The amount must be more than 0.");
            if (Val(answer) > Val(from->text()))
                return tooMuch.arg(NumberText(Val(from->text())));
            return QString();
        },
        this);
    // Must come before the labels are touched, as they are children of this window and go with it.
    if (!typed || !step.alive())
        return;
    // Fractions are cut off before anything moves. With 500 left and 100 offered, typing 50.7
    // moves 50: 150 offered, 450 left, and the line carries 50.
    const QString amount = NumberText(std::trunc(Val(*typed)));
    to->setText(NumberText(Val(to->text()) + Val(amount)));
    from->setText(NumberText(Val(from->text()) - Val(amount)));
    showReady(imgtrade[1], false);
    SendLine(QLatin1String(word) + QLatin1Char(' ') + amount);
}

void frmtrading::Image1_Click()
{
    moveGold(QStringLiteral("How much gold do you wish to deposit?"), txtgold, lblgptrade, "TRADEGPADD",
             QStringLiteral("You have only %1 GP to offer."));
}

void frmtrading::imggpremove_Click()
{
    moveGold(QStringLiteral("How much gold do you wish to remove?"), lblgptrade, txtgold, "TRADEGPREMOVE",
             QStringLiteral("You have offered only %1 GP."));
}

void frmtrading::trigger_trade_Click()
{
    // A click flips the own light: from not ready it turns ready and sends 1, otherwise it turns
    // not ready and sends 0.
    const bool ready = showsNotReady(imgtrade[1]);
    showReady(imgtrade[1], ready);
    SendLine(ready ? QStringLiteral("TRADEFINISHED 1") : QStringLiteral("TRADEFINISHED 0"));
}

void frmtrading::trigger_exit_Click()
{
    // The line goes out before the unload, which must stay last because this window may not
    // outlive it.
    SendLine(QStringLiteral("TRADEEXIT"));
    // Form_Unload gives the lobby back and forgets the partner.
    Forms::unload<frmtrading>();
}

void frmtrading::closeEvent(QCloseEvent *event)
{
    // The window cannot be destroyed inside its own close: the exit runs as
    // soon as control is back in the event loop.
    CloseByWayOut(event, this, [this] { trigger_exit_Click(); });
}
