/*
 * Builds the level-up window and turns the player's pick into one request to the server. The three
 * reward labels all lead to choose, which switches them off, hides the lobby's button and sends
 * the line. The window stays open after that, so that ShowCard and the figure labels can show what
 * was won. The exit label and a window-system close both end in lblexit_Click.
 */
#include "economy/frmlevelup.h"

#include "core/cardpicture.h"
#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <exception>
#include <QLabel>

namespace {

// Makes one reward label, 90 by 60 pixels in a common row. With the lefts used below (16, 130,
// 244) neighbours stand 24 pixels apart: 16 + 90 = 106, and the next begins at 130.
ClickLabel *makeChoice(QWidget *parent, const char *name, const char *picture, int left)
{
    auto *c = new ClickLabel(parent);
    c->setObjectName(QLatin1String(name));
    c->setScaledContents(true);
    try {
        c->setPixmap(LoadPicture(QLatin1String(picture)));
    } catch (const std::exception &) {
        c->setText(QLatin1String(name));  // still a place to click
    }
    platform::PlacePixels(c, left, 178, 90, 60);
    return c;
}

}  // namespace

frmlevelup::frmlevelup()
{
    setObjectName(QStringLiteral("frmlevelup"));
    setWindowTitle(QStringLiteral("Corvanth - Level Up"));
    PaintBlackGround(this, true);
    resize(platform::Twips(5250), platform::Twips(4515));

    MakeCaptionLabel(this, "caplevel", QStringLiteral("LEVEL"), 150, 300, 1200, 240);
    lbllevel = MakeFigureLabel(this, "lbllevel", 90, 20, 80);
    MakeCaptionLabel(this, "capexp", QStringLiteral("EXPERIENCE"), 2700, 300, 1500, 240);
    lblexp = MakeFigureLabel(this, "lblexp", 280, 20, 60);
    MakeCaptionLabel(this, "capnext", QStringLiteral("NEXT LEVEL AT"), 2700, 600, 1500, 240);
    lbllevelup = MakeFigureLabel(this, "lbllevelup", 280, 40, 60);

    lbldetails = new QLabel(this);
    lbldetails->setObjectName(QStringLiteral("lbldetails"));
    lbldetails->setTextFormat(Qt::PlainText);
    lbldetails->setWordWrap(true);
    lbldetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbldetails->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    lbldetails->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    platform::PlacePixels(lbldetails, 12, 64, 326, 64);

    imgcard = new QLabel(this);
    imgcard->setObjectName(QStringLiteral("imgcard"));
    imgcard->setScaledContents(true);
    platform::PlacePixels(imgcard, 144, 112, 62, 62);
    MakeCaptionLabel(this, "capgp", QStringLiteral("GP"), 180, 1725, 600, 240);
    lblgp = MakeFigureLabel(this, "lblgp", 44, 114, 70);
    MakeCaptionLabel(this, "captokens", QStringLiteral("TOKENS"), 3330, 1725, 1200, 240);
    lbltokens = MakeFigureLabel(this, "lbltokens", 300, 114, 44);

    imggamble = makeChoice(this, "imggamble", "skins/levelup-gamble.jpg", 16);
    imggp = makeChoice(this, "imggp", "skins/levelup-gp.jpg", 130);
    imgtokens = makeChoice(this, "imgtokens", "skins/levelup-tokens.jpg", 244);
    // Connected directly, unlike the exit label: a choice leaves the window loaded, so the clicked
    // label outlives its own click.
    connect(imggamble, &ClickLabel::Click, this, [this] { imggamble_Click(); });
    connect(imggp, &ClickLabel::Click, this, [this] { imggp_Click(); });
    connect(imgtokens, &ClickLabel::Click, this, [this] { imgtokens_Click(); });

    lblexit = MakeTriggerLabel(this, "lblexit", QStringLiteral("Close"), Qt::white);
    platform::PlacePixels(lblexit, 145, 262, 60, 16);
    // Queued: the click unloads the window its label belongs to.
    connect(lblexit, &ClickLabel::Click, this, [this] { lblexit_Click(); }, Qt::QueuedConnection);
}

void frmlevelup::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/levelup.jpg"), &m_background,
                 {imggamble, imggp, imgtokens, lblexit});
    embed(Qt::WindowTitleHint);
}

// Shared by the three rewards. The labels go off before the request is sent, so a second click
// cannot ask for another reward, and nothing here switches them on again for this window.
void frmlevelup::choose(const QString &request)
{
    for (ClickLabel *choice : {imggamble, imggp, imgtokens})
        choice->setEnabled(false);
    // The lobby may not be loaded; the request is sent either way. Hiding the button as well as
    // disabling it keeps the player from opening the window again for a reward already taken.
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        lobby->imglevelup->setToolTip(QString());
        lobby->imglevelup->setEnabled(false);
        lobby->imglevelup->setVisible(false);
    }
    SendLine(request);
}

void frmlevelup::imggamble_Click()
{
    choose(QStringLiteral("LEVELGAMBLE"));
}

void frmlevelup::imggp_Click()
{
    choose(QStringLiteral("LEVELGP"));
}

void frmlevelup::imgtokens_Click()
{
    choose(QStringLiteral("LEVELTOKENS"));
}

void frmlevelup::lblexit_Click()
{
    // Sends nothing and leaves the lobby's level-up button alone. Only choose takes that button
    // away, so closing without a pick lets the player come back.
    Forms::unload<frmlevelup>();
}

void frmlevelup::ShowCard(const QPixmap &picture)
{
    // The label scales its contents, so a picture of any size is drawn into its 62 by 62 pixels.
    imgcard->setPixmap(picture);
}

void frmlevelup::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is its exit label.
    CloseByWayOut(event, this, lblexit, [this] { lblexit_Click(); });
}
