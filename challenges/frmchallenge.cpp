#include "challenges/frmchallenge.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "cardmatch/boardparts.h"
#include "challenges/declining.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "challenges/ruletable.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "economy/frmplayerstats.h"
#include "economy/frmtrading.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "sidegames/sidegameframe.h"

#include <QCloseEvent>
#include <QLabel>

#include <algorithm>
#include <type_traits>

namespace {

// Error report codes of the box's procedures.
constexpr int kAcceptCode = 11;
constexpr int kDeclineCode = 12;
constexpr int kCountdownCode = 15;

constexpr int kCountdownStart = 121;

QLabel *makeInfoLabel(QWidget *parent, const char *name, int left, int top, int width, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);  // nicknames and information from the server
    label->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75, bold));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    platform::PlaceTwips(label, left, top, width, 210);
    return label;
}

// What an acceptance needs of the box, taken before anything is sent: the
// send lets the server's lines in, and one of them may unload the box.
struct Answer {
    QString challenger;
    QString kind;
    QStringList lines;
};

// The box's last steps of every acceptance: its countdown off, the lobby's
// answer picture back to idle, the box unloaded. An incoming challenge is no
// longer pending and this player is now busy with the match, so further
// challenges are refused with code 4 instead of being dropped for the rest of
// the session or popping up during the game.
void closeAnsweredBox()
{
    if (frmchallenge *box = Forms::loaded<frmchallenge>()) {
        box->Timer1->setEnabled(false);
        box->Timer1->setInterval(0);
    }
    challenges::StopReplyCountdown();
    Forms::unload<frmchallenge>();
    gintBusy = -1;
    gintChallengePending = 0;
}

void clearCreator()
{
    if (frmCon *con = Forms::loaded<frmCon>())
        con->creator = false;
}

QPixmap cardBack()
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con ? con->img[0] : QPixmap();
}

void acceptCairnfold(const Answer &a)
{
    PlaySoundEffect(sndCommand);
    frmplaying &board = Forms::get<frmplaying>();
    for (QLabel *slot : board.Player1)
        slot->setPixmap(cardBack());
    // The rules come back from the box's lines, hidden ones included.
    gChallengeRuleSet = challenges::RuleSetFromBoxLines(a.lines);
    frmselectcards::Tag =
        gstrRandom == QLatin1String("1") ? QStringLiteral("Random") : QStringLiteral("Normal");
    gintGhostRules = a.kind == QLatin1String("ghost") ? -1 : 0;
    SendLine(challenges::ChallengeYesLine(gChallengeRuleSet, a.challenger));
    Forms::get<frmplaying>().Tag = a.challenger;
    gintZdMatch = 0;
    closeAnsweredBox();
}

void acceptOrrowind(const Answer &a)
{
    Forms::unload<frmorrowind>();
    frmorrowind &board = Forms::get<frmorrowind>();
    for (QLabel *slot : board.Player1)
        slot->setPixmap(cardBack());
    for (QLabel *cell : board.Board)
        cell->setPixmap(cardBack());
    Forms::get<frmchallengewaiting>().show();
    SendLine(QStringLiteral("ORROWINDYES ") + a.challenger +
             (a.kind == QLatin1String("zdnone") ? QStringLiteral(" 1") : QStringLiteral(" 0")));
    frmorrowind &shown = Forms::get<frmorrowind>();
    shown.setWindowTitle(GetLangText(QStringLiteral("playingversus")) + QLatin1Char(' ') + a.challenger);
    shown.Tag = a.challenger;
    gintZdMatch = 1;
    frmselectcards::Tag.clear();
    closeAnsweredBox();
}

void acceptCardWar(const Answer &a)
{
    Forms::unload<frmcardwars>();
    Forms::get<frmchallengewaiting>().show();
    const bool regular = a.kind == QLatin1String("cwreg");
    gstrRandom = regular ? QStringLiteral("0") : QStringLiteral("1");
    SendLine(QStringLiteral("CWCHALLENGEYES ") + a.challenger + (regular ? QStringLiteral(" 0") : QStringLiteral(" 1")));
    Forms::get<frmcardwars>().Tag = a.challenger;
    gintCwMatch = -1;
    gintZdMatch = 0;
    closeAnsweredBox();
}

// The side games and the trade: the kind's window opens afresh at once, the
// waiting box goes.
//
// The window shows only once the box has gone. A window manager hands the
// focus from a box that closes to the window that owns it (the main
// window); one that is busy as the box closes and the window comes learns of
// both at once, and the window it has just focused loses the focus to the
// main window when it learns of the closing after the window. Closed first,
// the box's focus goes to the main window first, and the window the person's
// Accept opens takes it from there.
template <class Window>
void acceptWithWindow(const Answer &a, const char *word, int *matchFlag)
{
    Forms::unload<Window>();
    Forms::unload<frmchallengewaiting>();
    Window &w = Forms::get<Window>();
    if constexpr (std::is_same_v<Window, frmmemory>) {
        for (QLabel *card : w.cardspot)
            card->setPixmap(cardBack());
    }
    SendLine(QLatin1String(word) + QLatin1Char(' ') + a.challenger);
    if constexpr (std::is_same_v<Window, frmtrading>) {
        // The trade window keeps its partner's name.
        if (frmtrading *trade = Forms::loaded<frmtrading>()) {
            if (const frmCon *con = Forms::loaded<frmCon>())
                trade->Tag = con->versus;
        }
    }
    if (matchFlag)
        sidegames::MarkSideMatchRunning(*matchFlag);
    closeAnsweredBox();
    // A line handled while the answer went out may have closed the window.
    if (Window *opened = Forms::loaded<Window>())
        opened->show();
}

}  // namespace

frmchallenge::frmchallenge()
{
    SetupMatchWindow(this, QStringLiteral("frmchallenge"), QStringLiteral("Game Challenge"), 6015, 4500);
    // Read while the lobby goes on: it opens beside the lobby, or clear of
    // its chat input, picture buttons and links.
    windowowner::OpenClearOfUncovered(this);

    lstgame = new QListWidget(this);
    lstgame->setObjectName(QStringLiteral("lstgame"));
    lstgame->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    // Display only. A disabled list would grey its text; this one keeps white
    // on its dark ground and takes no input.
    QPalette listPalette = lstgame->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        listPalette.setColor(group, QPalette::Base, platform::FromBGR(0x0D100F));
        listPalette.setColor(group, QPalette::Text, Qt::white);
    }
    lstgame->setPalette(listPalette);
    lstgame->setSelectionMode(QAbstractItemView::NoSelection);
    lstgame->setFocusPolicy(Qt::NoFocus);
    lstgame->setEnabled(false);
    platform::PlaceTwips(lstgame, 360, 225, 5190, 2310);
    // Two columns: the lines run down the first and on into the second, in
    // the order written.
    lstgame->setFlow(QListView::TopToBottom);
    lstgame->setWrapping(true);
    lstgame->setResizeMode(QListView::Adjust);
    lstgame->setGridSize(QSize(lstgame->width() / 2 - 4, lstgame->fontMetrics().height() + 2));
    // A short list (a side game's title, a card game's two lines) has the
    // whole width for one column, so its long lines show in full; a list
    // that needs the second column gets it.
    const auto fitColumns = [this] {
        const int rowHeight = lstgame->fontMetrics().height() + 2;
        // The list's inside, from its own size: the viewport is laid out
        // only once the box is shown.
        const int inner = 2 * lstgame->frameWidth();
        const int rowsInOneColumn = std::max(1, (lstgame->height() - inner) / rowHeight);
        const int columns = lstgame->count() > rowsInOneColumn ? 2 : 1;
        lstgame->setGridSize(QSize((lstgame->width() - inner) / columns - 4, rowHeight));
    };
    connect(lstgame->model(), &QAbstractItemModel::rowsInserted, this, fitColumns);
    connect(lstgame->model(), &QAbstractItemModel::rowsRemoved, this, fitColumns);
    connect(lstgame->model(), &QAbstractItemModel::modelReset, this, fitColumns);

    playerinfo[0] = makeInfoLabel(this, "playerinfo_0", 2970, 2910, 2900);
    playerinfo[12] = makeInfoLabel(this, "playerinfo_12", 2985, 3090, 2900);
    playerinfo[11] = makeInfoLabel(this, "playerinfo_11", 3105, 3420, 2800);
    playerinfo[13] = makeInfoLabel(this, "playerinfo_13", 3390, 3750, 2500);

    imgbutton = new ClickLabel(this);
    imgbutton->setObjectName(QStringLiteral("imgbutton"));
    imgbutton->setScaledContents(true);
    platform::PlaceTwips(imgbutton, 375, 2880, 1605, 1065);

    Label1 = makeInfoLabel(this, "Label1", 1410, 4230, 1200, true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(QStringLiteral("120"));

    accept = MakeTriggerLabel(this, "accept", QStringLiteral("Accept"), Qt::white);
    platform::PlaceTwips(accept, 2970, 4185, 1275, 210);
    decline = MakeTriggerLabel(this, "decline", QStringLiteral("Decline"), Qt::white);
    platform::PlaceTwips(decline, 4455, 4170, 1275, 210);
    seestats = MakeTriggerLabel(this, "seestats", QStringLiteral("See Stats"), Qt::white);
    platform::PlaceTwips(seestats, 255, 4170, 1275, 210);
    // Queued: an answer unloads the box its button belongs to.
    connect(accept, &ClickLabel::Click, this, [this] { accept_Click(); }, Qt::QueuedConnection);
    connect(decline, &ClickLabel::Click, this, [this] { decline_Click(); }, Qt::QueuedConnection);
    connect(seestats, &ClickLabel::Click, this, [this] { seestats_Click(); }, Qt::QueuedConnection);

    Timer1 = MakeNamedTimer(this, "Timer1", 1000, [this] { Timer1_Timer(); });
}

frmchallenge::~frmchallenge()
{
    // The list's model goes with the list, after this window's own part is
    // gone, and announces its reset on the way: the column fit must not hear
    // it then.
    disconnect(lstgame->model(), nullptr, this, nullptr);
}

void frmchallenge::Form_Load()
{
    intCountdown = kCountdownStart;
    Timer1->setEnabled(true);
    // The box works without its picture: it is shown plain.
    LoadFormSkin(this, QStringLiteral("skins/challenge-box.jpg"), &m_background, {accept, decline, seestats});
}

void frmchallenge::setKind(const QString &picture, const QString &kindWord)
{
    imgbutton->Tag = kindWord;
    QPixmap face;
    IgnoreErrors([&] { face = LoadPicture(picture); });
    imgbutton->setPixmap(face);
}

void frmchallenge::Timer1_Timer()
{
    Trap(kCountdownCode, [this] {
        intCountdown = static_cast<qint16>(intCountdown - 1);
        Timer1->setInterval(1000);
        Timer1->setEnabled(intCountdown > 0);
        if (intCountdown >= 1 && intCountdown <= kCountdownStart) {
            Label1->setText(QString::number(intCountdown));
            platform::DoEvents();
        } else {
            Label1->setText(QStringLiteral("0"));
        }
    });
}

void frmchallenge::accept_Click()
{
    Trap(kAcceptCode, [this] {
        Answer a{Tag, imgbutton->Tag, {}};
        for (int i = 0; i < lstgame->count(); ++i)
            a.lines << lstgame->item(i)->text();

        ClearMatchVariables(0);
        // This player accepts, so is not the challenger of this match,
        // whatever it was in the last one: cleared before any window of the
        // match loads, since boards take their side as they load.
        clearCreator();
        Forms::get<frmchallengewaiting>().show();
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
            lobby->Timer1->setEnabled(false);
            lobby->lbltimer->clear();
        }

        // From here on the box may be unloaded under the procedures (a line
        // handled while one is sent): they reach it by name only.
        const QString &k = a.kind;
        if (k == QLatin1String("zdreg") || k == QLatin1String("zdnone"))
            acceptOrrowind(a);
        else if (k == QLatin1String("c4"))
            acceptWithWindow<frmconnect4>(a, "C4CHALLENGEYES", &gintC4Match);
        else if (k == QLatin1String("ttt"))
            acceptWithWindow<frmtictactoe>(a, "TTTCHALLENGEYES", &gintTttMatch);
        else if (k == QLatin1String("memory"))
            acceptWithWindow<frmmemory>(a, "MEMORYCHALLENGEYES", &gintMemoryMatch);
        else if (k == QLatin1String("cwrandom") || k == QLatin1String("cwreg"))
            acceptCardWar(a);
        else if (k == QLatin1String("prs"))
            acceptWithWindow<frmprs>(a, "PRSCHALLENGEYES", &gintPrsMatch);
        else if (k == QLatin1String("trade"))
            acceptWithWindow<frmtrading>(a, "INITIATETRADE", nullptr);
        else
            acceptCairnfold(a);
    });
}

void frmchallenge::decline_Click()
{
    Trap(kDeclineCode, [] {
        PlaySoundEffect(sndBeep);
        challenges::ShowDeclineMenu();
    });
}

void frmchallenge::seestats_Click()
{
    PlaySoundEffect(sndCommand);
    hide();
    frmplayerstats &stats = Forms::get<frmplayerstats>();
    stats.Tag = QStringLiteral("challenged");
    stats.show();
    const QString challenger = playerinfo[0]->text();
    seestats->hide();
    seestats->setEnabled(false);
    SendLine(QStringLiteral("STATS ") + challenger);
}

void frmchallenge::closeEvent(QCloseEvent *event)
{
    // No control box: only the buttons answer the challenge.
    event->ignore();
}
