#include "economy/frmgamble.h"

#include "core/cardpicture.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmmain.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/timer.h"
#include "platform/paths.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMovie>

#include <utility>

namespace {
constexpr int kFormSizeIndex = 7;
// The card in the middle of the animation's square.
constexpr int kAnimLeft = 47, kAnimTop = 40, kAnimSize = 96;
constexpr int kCardSize = 62;  // 930 twips
// How long a result's card stands alone before the animation runs over it.
constexpr int kRevealMs = 2000;
}  // namespace

frmgamble::frmgamble()
{
    setObjectName(QStringLiteral("frmgamble"));
    setWindowTitle(QStringLiteral("Gamble"));
    PaintBlackGround(this, true);

    imgcardwon = new QLabel(this);
    imgcardwon->setObjectName(QStringLiteral("imgcardwon"));
    imgcardwon->setScaledContents(true);
    platform::PlacePixels(imgcardwon, kAnimLeft + (kAnimSize - kCardSize) / 2, kAnimTop + (kAnimSize - kCardSize) / 2,
                          kCardSize, kCardSize);

    anigif = new QLabel(this);
    anigif->setObjectName(QStringLiteral("anigif"));
    anigif->setAttribute(Qt::WA_TranslucentBackground);
    platform::PlacePixels(anigif, kAnimLeft, kAnimTop, kAnimSize, kAnimSize);
    movie = new QMovie(this);
    anigif->setMovie(movie);

    trigger_cancel = MakeTriggerLabel(this, "trigger_cancel", QStringLiteral("Close"), Qt::white);
    platform::PlacePixels(trigger_cancel, 65, 190, 60, 16);
    // Queued: the click unloads the window its label belongs to.
    connect(trigger_cancel, &ClickLabel::Click, this, [this] { trigger_cancel_Click(); }, Qt::QueuedConnection);
    tmrreveal = MakeNamedTimer(this, "tmrreveal", kRevealMs, [this] { tmrreveal_Timer(); });
}

void frmgamble::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/gambling.jpg"), &m_background, {trigger_cancel});
    // Loading does not start it: the first frame stands until a result.
    movie->setFileName(platform::FindAsset(QStringLiteral("skins/ani_gamble.gif")));
    movie->jumpToFrame(0);
    embed(Qt::WindowTitleHint, kFormSizeIndex);
}

void frmgamble::ShowResult(const QString &caption, const QPixmap &card)
{
    setWindowTitle(caption);
    if (QMdiSubWindow *frame = mdichild::frameOf(this))
        frame->setWindowTitle(caption);
    imgcardwon->setPixmap(card);
}

void frmgamble::StartAnimation()
{
    if (movie->state() != QMovie::NotRunning)
        movie->stop();
    movie->jumpToFrame(0);
    movie->start();
}

void frmgamble::RevealLater(const QString &tag, const QString &card)
{
    WritePendingNotice();
    m_pendingTag = tag;
    m_pendingCard = card;
    tmrreveal->setEnabled(false);
    tmrreveal->setEnabled(true);
}

void frmgamble::tmrreveal_Timer()
{
    tmrreveal->setEnabled(false);
    IgnoreErrors([this] { StartAnimation(); });
    WritePendingNotice();
}

void frmgamble::WritePendingNotice()
{
    if (m_pendingTag.isEmpty())
        return;
    const QString tag = std::exchange(m_pendingTag, QString());
    const QString card = std::exchange(m_pendingCard, QString());
    IgnoreErrors([&] { economy::CardWonNotice(tag, card); });
}

void frmgamble::trigger_cancel_Click()
{
    // Closed before its animation: the card is still told in the chat.
    tmrreveal->setEnabled(false);
    WritePendingNotice();
    if (frmmain *main = Forms::loaded<frmmain>())
        main->activateWindow();
    movie->stop();
    Forms::unload<frmgamble>();
}

void frmgamble::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the cancel (the card
    // won is still told in the chat).
    CloseByWayOut(event, this, trigger_cancel, [this] { trigger_cancel_Click(); });
}

namespace economy {

void CardWonNotice(const QString &tag, const QString &card)
{
    ChatNotice(tag, QString(), QStringLiteral("You got a(n) ") + card + QStringLiteral(" at"), platform::vbRed);
}

void ShowCardResult(const QString &caption, const QString &card, const QString &tag)
{
    frmgamble *window = nullptr;
    IgnoreErrors([&] { window = &Forms::get<frmgamble>(); });
    Steps step(window);
    step([&] { window->show(); });
    // A missing picture asks for a box, which lets events run: the steps
    // look for the window again afterwards.
    QPixmap picture;
    IgnoreErrors([&] { picture = LoadCardPicture(card, QStringLiteral("blue")); });
    step([&] { window->ShowResult(caption, picture); });
    // The wait runs on the window's timer, not in this handler: the next
    // line is taken at once.
    if (!step([&] { window->RevealLater(tag, card); }))
        IgnoreErrors([&] { CardWonNotice(tag, card); });
}

}  // namespace economy
