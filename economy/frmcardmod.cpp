/*
 * Lets the player choose card copies to fuse, sends their names to the server in one line and
 * shows what comes back. A copy sits in one of two sorted lists and the add and remove clicks move
 * it across; the card collection is read here but not changed. Sending disables the Fuse button,
 * and the server's answer, arriving through fuse or nofuse, enables it again. A success empties
 * the fusing list and plays the animation over the new picture; a refusal puts the chosen copies
 * back.
 */
#include "economy/frmcardmod.h"

#include "core/cardpicture.h"
#include "core/cards.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "economy/economywords.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/listbox.h"
#include "platform/paths.h"

#include <algorithm>
#include <QCloseEvent>
#include <QLabel>
#include <QMovie>

namespace {

constexpr int kCardSize = 62;  // 930 twips

// Pairs a result word with its gem picture. A result that matches no row is taken for a card name.
struct Stone {
    const char *word;
    const char *picture;
};
// Compared exactly: "cardshop" is a card's name, not the haggle stone.
constexpr Stone kStones[] = {
    {"Gamble", "skins/gems/black-gem.gif"},   {"Expera", "skins/gems/blue-gem.gif"},
    {"Luck", "skins/gems/green-gem.gif"},     {"Loyal", "skins/gems/purple-gem.gif"},
    {"Cardshop", "skins/gems/red-gem.gif"},   {"Millionaire", "skins/gems/yellow-gem.gif"},
};

}  // namespace

frmcardmod::frmcardmod()
{
    setObjectName(QStringLiteral("frmcardmod"));
    setWindowTitle(QStringLiteral("Card Mod"));
    PaintBlackGround(this, true);
    resize(platform::Twips(3585), platform::Twips(3135));

    for (int i = 0; i < 2; ++i) {
        lstcards[i] = MakeBlackList(this, i == 0 ? "lstcards0" : "lstcards1", QStringLiteral("Verdana"));
        lstcards[i]->setSortingEnabled(true);
        // Names are cut at the list's edge rather than scrolled sideways.
        lstcards[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lstcards[i]->setTextElideMode(Qt::ElideRight);
    }
    MakeCaptionLabel(this, "capown", QStringLiteral("YOUR CARDS"), 75, 60, 1350, 210);
    MakeCaptionLabel(this, "capfuse", QStringLiteral("TO FUSE"), 2070, 60, 1350, 210);
    platform::PlacePixels(lstcards[0], 5, 20, 96, 118);
    platform::PlacePixels(lstcards[1], 138, 20, 96, 118);

    imgadd = MakeTriggerLabel(this, "imgadd", QStringLiteral("Add >"), Qt::white);
    platform::PlacePixels(imgadd, 101, 46, 37, 16);
    imgremove = MakeTriggerLabel(this, "imgremove", QStringLiteral("< Out"), Qt::white);
    platform::PlacePixels(imgremove, 101, 80, 37, 16);
    imgokay = MakeTriggerLabel(this, "imgokay", QStringLiteral("Fuse"), Qt::white);
    platform::PlacePixels(imgokay, 20, 168, 60, 16);
    imgcancel = MakeTriggerLabel(this, "imgcancel", QStringLiteral("Close"), Qt::white);
    platform::PlacePixels(imgcancel, 159, 168, 60, 16);

    imgcardwon = new QLabel(this);
    imgcardwon->setObjectName(QStringLiteral("imgcardwon"));
    imgcardwon->setScaledContents(true);
    imgcardwon->setAlignment(Qt::AlignCenter);
    // Centred in the window's width: 3585 twips are 239 pixels, so (239 - 62) / 2 puts the left
    // edge at 88.
    platform::PlacePixels(imgcardwon, (239 - kCardSize) / 2, 142, kCardSize, kCardSize);
    AniGIF = new QLabel(this);
    AniGIF->setObjectName(QStringLiteral("AniGIF"));
    AniGIF->setAttribute(Qt::WA_TranslucentBackground);
    // The same rectangle as the result picture. Created after it, this label lies on top and
    // covers the result while it is shown.
    platform::PlacePixels(AniGIF, (239 - kCardSize) / 2, 142, kCardSize, kCardSize);
    AniGIF->hide();
    movie = new QMovie(this);
    AniGIF->setMovie(movie);
    // The animation runs a fixed number of times; its end uncovers the result.
    connect(movie, &QMovie::finished, AniGIF, &QWidget::hide);

    DarkenControls(this);
    connect(imgadd, &ClickLabel::Click, this, [this] { imgadd_Click(); });
    connect(imgremove, &ClickLabel::Click, this, [this] { imgremove_Click(); });
    connect(imgokay, &ClickLabel::Click, this, [this] { imgokay_Click(); });
    // Queued: the click unloads the window its label belongs to.
    connect(imgcancel, &ClickLabel::Click, this, [this] { imgcancel_Click(); }, Qt::QueuedConnection);
}

void frmcardmod::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/cardmod.jpg"), &m_background, {imgadd, imgremove, imgokay, imgcancel});
    // Naming the file does not start the animation; Fused does that for each result.
    movie->setFileName(platform::FindAsset(QStringLiteral("skins/ani_fuse.gif")));
    embed(Qt::WindowTitleHint);
}

// The texts are a copy, so FillOwnCards can strike entries off it without touching the list on
// screen.
QStringList frmcardmod::Entries(const platform::ListBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void frmcardmod::FillOwnCards()
{
    lstcards[0]->clear();
    const QString reserved = SpecialCard();
    QStringList chosen = Entries(lstcards[1]);
    // Slots count from 1, and UBound itself is a valid slot.
    for (int slot = 1; slot <= CardCollection.UBound(); ++slot) {
        const clsCArds &card = CardCollection[slot];
        // Passes over placeholder slots, the reserved card and cards owned 0 times. An empty
        // reserved name reserves nothing.
        if (card.cardname == QLatin1String("xxxxxx") || (!reserved.isEmpty() && card.cardname == reserved)
            || card.CardAmount <= 0)
            continue;
        // A list of one entry per copy: bounded by what a list can show.
        const int copies = std::min(card.CardAmount, 999);
        for (int copy = 0; copy < copies; ++copy) {
            // A copy already chosen stays in the fusing list only.
            if (const qsizetype at = chosen.indexOf(card.cardname); at >= 0) {
                // Each chosen entry hides one copy and is then used up. With 3 copies owned and 1
                // chosen, the first pass removes the entry and the other two add a row each.
                chosen.removeAt(at);
                continue;
            }
            lstcards[0]->addItem(card.cardname);
        }
    }
}

void frmcardmod::imgadd_Click()
{
    QListWidgetItem *selected = lstcards[0]->currentItem();
    // A list can have a current row that is not selected, so both are tested. The click also does
    // nothing once nine copies are chosen.
    if (!selected || !selected->isSelected() || lstcards[1]->count() >= kMaxCopies)
        return;
    // The text is taken out before the row is removed; the item pointer is not used after that.
    const QString text = selected->text();
    lstcards[1]->addItem(text);
    RemoveFirstSorted(lstcards[0], text);
}

void frmcardmod::imgremove_Click()
{
    QListWidgetItem *selected = lstcards[1]->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const QString text = selected->text();
    lstcards[0]->addItem(text);
    RemoveFirstSorted(lstcards[1], text);
}

void frmcardmod::imgokay_Click()
{
    if (lstcards[1]->count() == 0)
        return;
    // Stays disabled until Refused or Fused runs, so a second click cannot send the same copies
    // again while the answer is awaited.
    imgokay->setEnabled(false);
    QString line = QStringLiteral("FUSE");
    for (const QString &card : Entries(lstcards[1]))
        line += u' ' + EncodeBlanks(card);
    SendLine(line);
}

void frmcardmod::imgcancel_Click()
{
    // Nothing has to be put back: choosing copies changed the window's lists, not the collection.
    Forms::unload<frmcardmod>();
}

void frmcardmod::Refused()
{
    // Enabled first: nofuse ignores errors, and one further down would otherwise leave the button
    // disabled.
    imgokay->setEnabled(true);
    while (lstcards[1]->count() > 0) {
        lstcards[0]->addItem(lstcards[1]->item(0)->text());
        // The rows below move up, so row 0 is taken each time. takeItem hands the item over to the
        // caller, who must delete it.
        delete lstcards[1]->takeItem(0);
    }
    PlaySoundEffect(sndDenied);
}

QString frmcardmod::StonePicture(const QString &result)
{
    for (const Stone &stone : kStones) {
        if (result == QLatin1String(stone.word))
            return QLatin1String(stone.picture);
    }
    return QString();
}

void frmcardmod::Fused(const QString &result)
{
    // Loading a picture can let events run that close the window. What touches the window
    // therefore goes through step, while the stone's name and the picture are locals that outlive
    // it.
    Steps step(this);
    step([&] { AniGIF->show(); });
    step([&] { lstcards[1]->clear(); });
    const QString stone = StonePicture(result);
    QPixmap picture;
    if (!stone.isEmpty()) {
        IgnoreErrors([&] { picture = LoadPicture(stone); });
    } else {
        // Only a card joins the own list; a stone does not. The copies spent left that list when
        // they were chosen.
        step([&] { lstcards[0]->addItem(result); });
        // A missing picture asks for a box, which lets events run.
        IgnoreErrors([&] { picture = LoadCardPicture(result, QStringLiteral("blue")); });
    }
    // Set even when loading failed: the null pixmap then clears the picture of an earlier result.
    step([&] { imgcardwon->setPixmap(picture); });
    step([&] {
        // A run still going starts again from its first frame.
        if (movie->state() != QMovie::NotRunning)
            movie->stop();
        movie->start();
    });
    step([&] { imgokay->setEnabled(true); });
}

void frmcardmod::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the cancel.
    CloseByWayOut(event, this, imgcancel, [this] { imgcancel_Click(); });
}

namespace economy {

void OpenFusing()
{
    frmcardmod &window = Forms::get<frmcardmod>();
    window.show();
    // On a window already open the fusing list keeps its copies, and the refill leaves them out of
    // the own list.
    window.FillOwnCards();
}

// A reply to a window that was closed meanwhile has nothing left to show:
// the copies it named went with the window.
void fuse(frmCon &, const QString &line)
{
    // Field 0 is the word FUSE, field 1 the stone or card with its blanks encoded.
    if (frmcardmod *window = Forms::loaded<frmcardmod>())
        window->Fused(DecodeBlanks(SplitFields(line)[1]));
}

void nofuse(frmCon &, const QString &)
{
    if (frmcardmod *window = Forms::loaded<frmcardmod>())
        IgnoreErrors([&] { window->Refused(); });
}

}  // namespace economy
