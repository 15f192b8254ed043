#include "economy/frmplayerstats.h"

#include "challenges/frmchallenge.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kFormSizeIndex = 9;
constexpr int kWidthTwips = 6090;
// The challenge box as the lobby shows it, in twips.
constexpr int kChallengeBoxWidth = 6105;
constexpr int kChallengeBoxHeight = 4875;

QLabel *valueLabel(QWidget *parent, const QString &name, int left, int top, double points = 6.75)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(name);
    // Figures and names come from the server: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), points));
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    platform::PlaceTwips(l, left, top, 1200, 195);
    return l;
}

QLabel *stoneLabel(QWidget *parent, const char *name, int left, int top)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setScaledContents(true);
    platform::PlaceTwips(l, left, top, 450, 450);
    return l;
}

}  // namespace

frmplayerstats::frmplayerstats()
{
    setObjectName(QStringLiteral("frmplayerstats"));
    setWindowTitle(QStringLiteral("Player Statistics"));
    PaintBlackGround(this, true);

    lbltotalsp = valueLabel(this, QStringLiteral("lbltotalsp"), 3390, 300);
    lbltotalgp = valueLabel(this, QStringLiteral("lbltotalgp"), 3390, 495);
    const struct {
        int index;
        int top;
    } right[] = {{16, 840}, {17, 1050}, {12, 1800}, {13, 1995}, {14, 2190}, {15, 2385}};
    for (const auto &r : right)
        stats[r.index] = valueLabel(this, QStringLiteral("stats(%1)").arg(r.index), 3855, r.top);
    lblrecord = valueLabel(this, QStringLiteral("lblrecord"), 3855, 1275, 6);
    lblrecord->setText(QStringLiteral("0/0/0"));
    totalcards = valueLabel(this, QStringLiteral("totalcards"), 3855, 1590);
    exp = valueLabel(this, QStringLiteral("exp"), 1170, 3180);
    stats[20] = valueLabel(this, QStringLiteral("stats(20)"), 1170, 3375);
    stats[21] = valueLabel(this, QStringLiteral("stats(21)"), 1635, 3555);
    const int oddTops[] = {3180, 3390, 3600, 3825, 4050};
    const int evenTops[] = {3180, 3405, 3615, 3825, 4050};
    for (int k = 0; k < 5; ++k) {
        stats[2 * k + 1] = valueLabel(this, QStringLiteral("stats(%1)").arg(2 * k + 1), 3630, oddTops[k]);
        stats[2 * k + 2] = valueLabel(this, QStringLiteral("stats(%1)").arg(2 * k + 2), 4965, evenTops[k]);
        stats[2 * k + 1]->setFixedWidth(platform::Twips(800));
        stats[2 * k + 2]->setFixedWidth(platform::Twips(900));
    }

    // What each figure is, in the skin's quiet captions.
    MakeCaptionLabel(this, "capsp", QStringLiteral("SP"), 2400, 300, 900, 195, Qt::AlignRight | Qt::AlignVCenter);
    MakeCaptionLabel(this, "capgp", QStringLiteral("GP"), 2400, 495, 900, 195, Qt::AlignRight | Qt::AlignVCenter);
    MakeCaptionLabel(this, "caprecord", QStringLiteral("RECORD"), 2400, 1275, 1365, 195,
                     Qt::AlignRight | Qt::AlignVCenter);
    MakeCaptionLabel(this, "capcards", QStringLiteral("CARDS"), 2400, 1590, 1365, 195,
                     Qt::AlignRight | Qt::AlignVCenter);
    MakeCaptionLabel(this, "capexp", QStringLiteral("EXP"), 150, 3180, 960, 195, Qt::AlignRight | Qt::AlignVCenter);
    MakeCaptionLabel(this, "caplevel", QStringLiteral("LEVEL"), 150, 3375, 960, 195,
                     Qt::AlignRight | Qt::AlignVCenter);
    MakeCaptionLabel(this, "capnext", QStringLiteral("NEXT"), 150, 3555, 1425, 195,
                     Qt::AlignRight | Qt::AlignVCenter);
    for (int k = 0; k < 5; ++k) {
        MakeCaptionLabel(this, "caplevels", QStringLiteral("LV%1").arg(2 * k + 1), 3000, oddTops[k], 600, 195,
                         Qt::AlignRight | Qt::AlignVCenter);
        MakeCaptionLabel(this, "caplevels", QStringLiteral("LV%1").arg(2 * k + 2), 4320, evenTops[k], 600, 195,
                         Qt::AlignRight | Qt::AlignVCenter);
    }

    imgbar = new QLabel(this);
    imgbar->setObjectName(QStringLiteral("imgbar"));
    imgbar->setScaledContents(true);
    platform::PlaceTwips(imgbar, kBarLeftTwips, 3810, kBarFullTwips, 105);
    imgbar->hide();

    imgblack = stoneLabel(this, "imgblack", 675, 345);
    imgblue = stoneLabel(this, "imgblue", 1635, 345);
    imggreen = stoneLabel(this, "imggreen", 675, 1185);
    imgpurple = stoneLabel(this, "imgpurple", 1620, 1170);
    imgred = stoneLabel(this, "imgred", 675, 2010);
    imgyellow = stoneLabel(this, "imgyellow", 1620, 2025);

    okay = MakeTriggerLabel(this, "okay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(okay, 1410, 4050, 900, 210);
    // Queued: OK unloads the window the button belongs to.
    connect(okay, &ClickLabel::Click, this, [this] { okay_Click(); }, Qt::QueuedConnection);
}

void frmplayerstats::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/statistics.jpg"), &m_background, {okay});
    IgnoreErrors([this] {
        m_bar = LoadPicture(QStringLiteral("skins/progress-bar.gif"));
        imgbar->setPixmap(m_bar);
    });
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    // In front until its OK, whatever else inside the main window is clicked.
    mdichild::StayInFront(this);
}

void frmplayerstats::SetBar(qint64 experience, qint64 nextLevel)
{
    qint64 width = 0;
    if (nextLevel != 0) {
        // In floating point: the figures may be as large as the server likes.
        const double share = static_cast<double>(experience) / static_cast<double>(nextLevel);
        const double room = kWidthTwips - kBarLeftTwips;
        width = static_cast<qint64>(std::clamp(share * kBarFullTwips, 0.0, room));
    }
    imgbar->setFixedWidth(platform::Twips(static_cast<int>(width)));
    imgbar->setVisible(true);
}

void frmplayerstats::okay_Click()
{
    PlaySoundEffect(sndCommand);
    if (Tag == QLatin1String("challenged")) {
        // Back to the challenge box that opened the window, when it is still
        // there: one closed meanwhile (answered, timed out) is not made again.
        if (frmchallenge *box = Forms::loaded<frmchallenge>()) {
            box->setFixedSize(platform::Twips(kChallengeBoxWidth), platform::Twips(kChallengeBoxHeight));
            box->show();
        }
    }
    Forms::unload<frmplayerstats>();
}

void frmplayerstats::ShowFromLobby()
{
    const bool opening = !Forms::isLoaded<frmplayerstats>();
    const LobbyHold found = LobbyHold::Take();
    frmplayerstats &window = Forms::get<frmplayerstats>();
    if (opening)
        window.m_foundLobby = found;
    window.show();
}

void frmplayerstats::Form_Unload()
{
    // Taken over by a challenge box, the window gives nothing back: the box
    // holds the lobby until it is answered. Opened by the challenge
    // composer, it took nothing.
    if (Tag != QLatin1String("challenged"))
        m_foundLobby.GiveBack();
}

void frmplayerstats::closeEvent(QCloseEvent *event)
{
    // The window cannot be destroyed inside its own close; OK runs as soon as
    // control is back in the event loop.
    CloseByWayOut(event, this, [this] { okay_Click(); });
}
