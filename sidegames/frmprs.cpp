// The paper-rock-scissors board; see the header.
#include "sidegames/frmprs.h"

#include "core/errorreport.h"
#include "core/frmcon.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/listbox.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// Fields not set here, width, height and the turn countdown among them, keep the defaults of
// FrameLook.
sidegames::FrameLook PrsLook()
{
    sidegames::FrameLook look;
    look.name = "frmprs";
    look.caption = "Paper, Rock, and Scissors";
    look.marker1 = QPoint(2310, 5505);
    look.marker2 = QPoint(4470, 5505);
    look.endMatch = QRect(225, 6165, 1260, 255);
    look.endMatchId = "prs";
    look.sponsorSlot = frmprs::kSponsorSlot;
    look.sponsorFrame = QRect(225, 6480, 6975, 915);
    look.cycleTimer = false;
    return look;
}

// The order of these names is shared: kChoicePictures lists its files the same way, ChoicePicture
// returns the position plus one, and the submit sends the position itself. "Rock" is entry 1, so
// it gives picture 2 and goes out as 1. Reorder one list alone and players see or send the wrong
// choice.
const char *const kChoices[] = {"Paper", "Rock", "Scissors"};
const char *const kChoicePictures[] = {"skins/paper.gif", "skins/rock.gif", "skins/scissors.gif"};

// All three colour groups are set, so the white text and the ground stay the same when the window
// loses the focus or the widget is disabled. Highlight colours keep those of base.
QPalette WhiteOn(const QPalette &base, const QColor &ground)
{
    QPalette pal = base;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::WindowText, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::white);
        pal.setColor(group, QPalette::Base, ground);
        pal.setColor(group, QPalette::Window, ground);
    }
    return pal;
}

QLabel *PictureBox(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *box = new QLabel(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    platform::PlaceTwips(box, left, top, width, height);
    return box;
}

// The font is set before adjustSize, because the label takes its size from the text as drawn in
// that font.
QLabel *ScoreLabel(QWidget *parent, const char *name, int left, int top)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::MakeFont(QStringLiteral("Arial Black"), 9.75));
    label->setPalette(WhiteOn(label->palette(), Qt::black));
    label->move(platform::Twips(left), platform::Twips(top));
    label->adjustSize();
    return label;
}

}  // namespace

// Builds the widgets and their connections only. The list rows, the choice pictures and the names
// of the sides are filled in by Form_Load.
frmprs::frmprs() : SideGameFrame(PrsLook())
{
    // The empty first entry lets the player numbers 1 and 2 index the table directly, as they do
    // the widget arrays.
    const QPoint listAt[3] = {{}, {735, 2505}, {5805, 2580}};
    for (int n : {1, 2}) {
        player[n] = new platform::ListBox(this);
        player[n]->setObjectName(QStringLiteral("player_%1").arg(n));
        player[n]->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
        player[n]->setPalette(WhiteOn(player[n]->palette(), Qt::black));
        player[n]->setFrameShape(QFrame::NoFrame);
        player[n]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        platform::PlaceTwips(player[n], listAt[n].x(), listAt[n].y(), 960, 2100);
        // The preview follows the list's current row however it moves (a
        // click, a press dragged onto another row, the keys), as the submit
        // does; a click on the current row shows it again.
        connect(player[n], &QListWidget::currentRowChanged, this, [this, n](int row) {
            // The row is -1 when the list has no current row, as after the clear in Form_Load;
            // there is nothing to preview then.
            if (row >= 0)
                player_Click(n);
        });
        connect(player[n], &QListWidget::itemClicked, this, [this, n] { player_Click(n); });
    }
    imgprs[1] = PictureBox(this, QStringLiteral("imgprs_1"), 2175, 2235, 1140, 2655);
    imgprs[2] = PictureBox(this, QStringLiteral("imgprs_2"), 4080, 2250, 1050, 2655);
    imglook[1] = PictureBox(this, QStringLiteral("imglook_1"), 480, 5070, 1665, 900);
    imglook[2] = PictureBox(this, QStringLiteral("imglook_2"), 5505, 4950, 1665, 1110);

    turnsleft = new QProgressBar(this);
    turnsleft->setObjectName(QStringLiteral("turnsleft"));
    turnsleft->setRange(kLeastTurns, kMostTurns);
    turnsleft->setValue(kLeastTurns);
    turnsleft->setTextVisible(false);
    // The bar shows no text of its own, so the number is given in the tool tip.
    turnsleft->setToolTip(QStringLiteral("20"));
    platform::PlaceTwips(turnsleft, 2520, 675, 2205, 240);

    lblsubmit = new ClickLabel(this);
    lblsubmit->setObjectName(QStringLiteral("lblsubmit"));
    lblsubmit->setText(QStringLiteral("Submit"));
    lblsubmit->setTextFormat(Qt::PlainText);
    lblsubmit->setAlignment(Qt::AlignCenter);
    lblsubmit->setFont(platform::MakeFont(QStringLiteral("Verdana"), 6.75));
    lblsubmit->setPalette(WhiteOn(lblsubmit->palette(), Qt::black));
    platform::PlaceTwips(lblsubmit, 2415, 1035, 2430, 210);
    connect(lblsubmit, &ClickLabel::Click, this, &frmprs::lblsubmit_Click);

    player1_cards = ScoreLabel(this, "player1_cards", 3390, 5145);
    player2_cards = ScoreLabel(this, "player2_cards", 3900, 5130);

    lblturnscaption = MakeCaptionLabel(this, "lblturnscaption", QStringLiteral("TURNS LEFT"), 2520, 465, 2205, 195,
                                       Qt::AlignCenter);
    // Empty for now: Form_Load writes YOU or OPPONENT here once it has asked for the own player
    // number.
    lblsidecaption[1] = MakeCaptionLabel(this, "lblsidecaption_1", QString(), 735, 2310, 960, 195);
    lblsidecaption[2] = MakeCaptionLabel(this, "lblsidecaption_2", QString(), 5805, 2385, 960, 195);
    // Left of player 1's score, right of player 2's: the pair reads
    // "YOU 7 13 OPPONENT" (or the other way round).
    lblscorecaption[1] = MakeCaptionLabel(this, "lblscorecaption_1", QString(), 2280, 5145, 1035, 270,
                                          Qt::AlignRight | Qt::AlignVCenter);
    lblscorecaption[2] = MakeCaptionLabel(this, "lblscorecaption_2", QString(), 4500, 5130, 990, 270);
}

// The widgets are children of the board, so Qt deletes them with it.
frmprs::~frmprs() = default;

void frmprs::Form_Load()
{
    LoadFrame();
    // The skin's end-match button is no hand-pointer control on this board.
    trigger_endmatch->unsetCursor();
    // Slots count from 1, since 0 stands for no choice in ChoicePicture. Each picture loads under
    // its own guard, so one that fails does not keep the others from loading.
    for (int i = 1; i <= 3; ++i)
        IgnoreErrors([&] { imlprs[i] = LoadPicture(QLatin1String(kChoicePictures[i - 1])); });
    for (int n : {1, 2}) {
        // Without the clear, a second load would add the three choices again below the first
        // three.
        player[n]->clear();
        for (const char *choice : kChoices)
            player[n]->addItem(QLatin1String(choice));
    }
    SetScores(QStringLiteral("0"), QStringLiteral("0"));
    const int own = sidegames::OwnPlayerNumber();
    for (int n : {1, 2}) {
        // With own number 2, side 1 reads OPPONENT and side 2 reads YOU.
        const QString side = n == own ? QStringLiteral("YOU") : QStringLiteral("OPPONENT");
        lblsidecaption[n]->setText(side);
        lblscorecaption[n]->setText(side);
    }
}

// Gives the slot in imlprs, 1 to 3, or 0 when the text is none of the choices. The match is exact,
// capitals included.
int frmprs::ChoicePicture(const QString &item)
{
    for (int i = 0; i < 3; ++i) {
        if (item == QLatin1String(kChoices[i]))
            return i + 1;
    }
    return 0;
}

// Empties the preview and the submitted picture of both players; the list selections and intplay
// stay as they are.
void frmprs::ClearChoicePictures()
{
    for (int n : {1, 2}) {
        imglook[n]->setPixmap(emptyimage);
        imgprs[n]->setPixmap(emptyimage);
    }
}

void frmprs::SetScores(const QString &player1, const QString &player2)
{
    sidegames::ShowScores(player1_cards, player2_cards, player1, player2);
}

// Runs for a moved row as well as for a click, so one click may call it twice; the second call
// only sets the same picture again. While intplay is 0 the lists can still be used, but no preview
// changes.
void frmprs::player_Click(int index)
{
    if (intplay == 0 || index < 1 || index > 2)
        return;
    // Either list previews into the own picture; only the own list submits.
    const QListWidgetItem *item = player[index]->currentItem();
    const int picture = item ? ChoicePicture(item->text()) : 0;
    if (picture == 0)
        return;
    // The own player number must be 1 or 2 here, as the constructor makes boxes for those two
    // slots only.
    imglook[sidegames::OwnPlayerNumber()]->setPixmap(imlprs[picture]);
}

// Takes the choice from the own list, shows it as the submitted picture, closes the round for this
// player and then tells the server. With no valid choice it returns before intplay changes, so the
// player can still pick and submit.
void frmprs::lblsubmit_Click()
{
    if (intplay == 0)
        return;
    const int own = sidegames::OwnPlayerNumber();
    const QListWidgetItem *item = player[own]->currentItem();
    // A row can be current without being selected. The preview accepts such a row, but a submit
    // needs it selected too.
    const int picture = item && item->isSelected() ? ChoicePicture(item->text()) : 0;
    if (picture == 0)
        return;
    imgprs[own]->setPixmap(imlprs[picture]);
    // Closed before the line goes: a click while it is sent submits nothing.
    intplay = 0;
    // The server's numbers start at 0 and the picture slots at 1: Scissors is picture 3 and goes
    // out as "PRSREADY 2".
    SendLine(QStringLiteral("PRSREADY %1").arg(picture - 1));
}
