/*
 * Lays out a map of game tables, each with two clickable chairs, and turns a click on a chair into
 * a seat request to the server. The constructor builds the controls with plain captions, and
 * loadgameicons later puts the pictures in and empties every chair. Who sits where is kept in each
 * chair label's Tag: chairClick compares it with gstrNick, and a click does not change it. Closing
 * hides the map and queues its unload, where Form_Unload tells the server.
 */
#include "lobby/frmgamerooms.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/translucent.h"
#include "lobby/frmchildchat.h"
#include "core/mdichild.h"
#include "core/windowparts.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/tooltip.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>

using platform::Twips;

namespace {

constexpr int kWidth = 9270;   // twips
constexpr int kHeight = 8355;

// One table's block: west chair, table, east chair side by side.
constexpr int kChairWidth = 450;
constexpr int kChairHeight = 600;
constexpr int kTableSize = 900;
// A block is 450 + 30 + 900 + 30 + 450 = 1860 twips wide, so this step leaves 390 between
// neighbours. The last block ends at 330 + 3 * 2250 + 1860 = 8940, inside kWidth.
constexpr int kColumnStep = 2250;
constexpr int kRowStep = 1890;
constexpr int kLeft = 330;
constexpr int kTop = 600;

// A picture of the map; without it the control keeps its caption and a box
// (it can still be clicked).
void setPicture(QLabel *l, const QString &rel)
{
    // The frame goes only after the picture is in: an error from LoadPicture skips the second call
    // and the box stays.
    IgnoreErrors([&] {
        l->setPixmap(LoadPicture(rel));
        l->setFrameShape(QFrame::NoFrame);
    });
}

}  // namespace

frmgamerooms::frmgamerooms()
{
    setObjectName(QStringLiteral("frmgamerooms"));
    setWindowTitle(QStringLiteral("Game Rooms"));
    resize(Twips(kWidth), Twips(kHeight));
    PaintBlackGround(this, true);

    for (int i = 0; i < kTables; ++i) {
        // Table 6 is in column 2, row 1: left = 330 + 2 * 2250 = 4830, top = 600 + 1890 = 2490.
        // Its chairs start 150 lower, centred on the taller table.
        const int left = kLeft + (i % 4) * kColumnStep;
        const int top = kTop + (i / 4) * kRowStep;
        const QString n = QString::number(i);

        imgwest[i] = new ClickLabel(this);
        imgwest[i]->setObjectName(QStringLiteral("imgwest_") + n);
        platform::PlaceTwips(imgwest[i], left, top + (kTableSize - kChairHeight) / 2, kChairWidth, kChairHeight);

        imgtable[i] = new QLabel(this);
        imgtable[i]->setObjectName(QStringLiteral("imgtable_") + n);
        imgtable[i]->setTextFormat(Qt::PlainText);
        platform::PlaceTwips(imgtable[i], left + kChairWidth + 30, top, kTableSize, kTableSize);

        imgeast[i] = new ClickLabel(this);
        imgeast[i]->setObjectName(QStringLiteral("imgeast_") + n);
        platform::PlaceTwips(imgeast[i], left + kChairWidth + kTableSize + 60, top + (kTableSize - kChairHeight) / 2,
                             kChairWidth, kChairHeight);

        imgtable[i]->setText(QString::number(i + 1));
        imgwest[i]->setText(QStringLiteral("W"));
        imgeast[i]->setText(QStringLiteral("E"));
        for (QLabel *l : {imgtable[i], static_cast<QLabel *>(imgwest[i]), static_cast<QLabel *>(imgeast[i])}) {
            l->setAlignment(Qt::AlignCenter);
            l->setFrameShape(QFrame::Box);
            l->setScaledContents(true);
        }
        connect(imgwest[i], &ClickLabel::Click, this, [this, i] { imgwest_Click(i); });
        connect(imgeast[i], &ClickLabel::Click, this, [this, i] { imgeast_Click(i); });
    }

    cmdtarget = new QPushButton(QStringLiteral("C"), this);
    cmdtarget->setObjectName(QStringLiteral("cmdtarget"));
    cmdtarget->setFont(platform::MakeFont(QStringLiteral("Wingdings"), 12));
    platform::PlaceTwips(cmdtarget, kWidth - 600, 120, 375, 375);
    cmdtarget->setEnabled(false);
    cmdtarget->hide();
    connect(cmdtarget, &QPushButton::clicked, this, [this] { cmdtarget_Click(); });
}

void frmgamerooms::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/gameicons/kvgamemap.gif"), &m_background, {});
    // A title with a close box; no minimise or maximise.
    embed(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void frmgamerooms::Form_Unload()
{
    SendLine(QStringLiteral("SITDOWN"));
}

// Empties every Tag as well, so the names of seated players have to be set after this call, and
// set again if it is repeated.
void frmgamerooms::loadgameicons()
{
    for (int i = 0; i < kTables; ++i) {
        setPicture(imgwest[i], QStringLiteral("skins/gameicons/chairright.gif"));
        setPicture(imgeast[i], QStringLiteral("skins/gameicons/chairleft.gif"));
        setPicture(imgtable[i], QStringLiteral("skins/gameicons/tablebasic.gif"));
        SetChairNick(imgwest[i], QString());
        SetChairNick(imgeast[i], QString());
    }
}

void frmgamerooms::SetChairNick(ClickLabel *chair, const QString &nick)
{
    chair->Tag = nick;
    platform::SetPlainToolTip(chair, nick);
}

QString frmgamerooms::ChairNick(const ClickLabel *chair)
{
    return chair->Tag;
}

// Serves both sides, so the array and the side letter must belong together. Index 4 of imgwest
// sends "SITDOWN W 5", the number captioned on that table.
void frmgamerooms::chairClick(ClickLabel *const chairs[], int index, const QString &side)
{
    if (index < 0 || index >= kTables)
        return;
    const QString seated = ChairNick(chairs[index]);
    // Case counts in this comparison. One's own chair passes and sends the request again.
    if (!seated.isEmpty() && seated != gstrNick)
        return;
    SendLine(QStringLiteral("SITDOWN ") + side + QLatin1Char(' ') + QString::number(index + 1));
}

void frmgamerooms::imgwest_Click(int index)
{
    chairClick(imgwest, index, QStringLiteral("W"));
}

void frmgamerooms::imgeast_Click(int index)
{
    chairClick(imgeast, index, QStringLiteral("E"));
}

void frmgamerooms::cmdtarget_Click()
{
    SendLine(QStringLiteral("PLAYERGAMEROOM X"));
}

void frmgamerooms::closeEvent(QCloseEvent *event)
{
    // The user's close: the map is unloaded (and leaves its seat) once this
    // event is over; the window system never destroys it behind our back.
    event->ignore();
    // A second close before the queued unload has run must not queue another.
    if (m_closing)
        return;
    m_closing = true;
    hide();
    QPointer<frmgamerooms> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // Forms::unload picks the window by type, not by pointer, so this first makes sure
            // that the loaded map is still this one.
            if (self && Forms::loaded<frmgamerooms>() == self.data())
                Forms::unload<frmgamerooms>();
        },
        Qt::QueuedConnection);
}
