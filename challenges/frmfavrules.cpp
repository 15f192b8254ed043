/*
 * Splits the rule keys between two sorted lists and stores the split in an ini file. Construction
 * builds the widgets and Form_Load adds the pictures and embeds the window, but neither fills the
 * lists: loadsavedrules has to be called for that. The text of a list item is the ini key itself,
 * so until Save the two lists are the only record of what the player moved. Save writes both lists
 * back, and Cancel unloads the window without touching the file.
 */
#include "challenges/frmfavrules.h"

#include "challenges/ruletable.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/mdichild.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/paths.h"

#include <QCloseEvent>
#include <QLabel>

namespace {

// Used by embed and again by loadsavedrules, so that both ask for the same window size.
constexpr int kFormSizeIndex = 5;
// The rule composer reads the favourites through its own copies of this path and the section name;
// a change here has to be made there as well.
const QString kFavouritesFile = QStringLiteral("config/favrules.ini");
const QString kRulesSection = QStringLiteral("Rules");

QListWidget *makeRuleList(QWidget *parent, const char *name)
{
    platform::ListBox *list = MakeBlackList(parent, name, QStringLiteral("Silkscreen"));
    QPalette p = list->palette();
    // The same highlight in all three colour groups keeps the selected rule readable when the
    // window is not the active one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Highlight, QColor(40, 70, 150));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    list->setPalette(p);
    // Sorting means a row number says nothing about a rule's place in FavouriteKeys, so the code
    // below goes by item text.
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Moves the selected rule of from to the end of to (which sorts itself).
void moveSelected(QListWidget *from, QListWidget *to)
{
    // A list can have a current item that is not selected, so both are checked; without a selected
    // rule the click moves nothing.
    QListWidgetItem *item = from->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString rule = item->text();
    to->addItem(rule);
    // The row is found again by its text, and with equal texts only the first goes. takeItem hands
    // the item over to the caller, which is why it is deleted here.
    const QList<QListWidgetItem *> same = from->findItems(rule, Qt::MatchExactly);
    if (!same.isEmpty())
        delete from->takeItem(from->row(same.first()));
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace

frmfavrules::frmfavrules()
{
    setObjectName(QStringLiteral("frmfavrules"));
    setWindowTitle(QStringLiteral("Configure Favorite Rules"));
    PaintBlackGround(this, true);

    lstrules = makeRuleList(this, "lstrules");
    lstrules->setToolTip(QStringLiteral("Trade rules must be picked at the time of challenge"));
    platform::PlaceTwips(lstrules, 240, 360, 2400, 2310);
    lsttaken = makeRuleList(this, "lsttaken");
    platform::PlaceTwips(lsttaken, 3450, 360, 2400, 2310);
    // Each list under its name, so the empty one is found too.
    const std::pair<const char *, int> captions[] = {{"Available rules", 240}, {"Favourite rules", 3450}};
    for (const auto &[caption, left] : captions) {
        auto *label = new QLabel(QLatin1String(caption), this);
        label->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
        label->setAttribute(Qt::WA_TranslucentBackground);
        platform::PlaceTwips(label, left, 90, 2400, 240);
    }
    // Qt draws a plain frame in WindowText, while list items take their colour from Text, so this
    // grey does not reach the rule names.
    for (QListWidget *list : {lstrules, lsttaken}) {
        QPalette p = list->palette();
        p.setColor(QPalette::WindowText, QColor(110, 110, 110));
        list->setPalette(p);
    }

    // The arrows stand in the gap between the lists: it runs from 240 + 2400 = 2640 to 3450, and
    // an arrow from 2790 to 3300 leaves 150 twips on either side.
    imgadd = MakeTriggerLabel(this, "imgadd", QStringLiteral(">>"), Qt::white);
    platform::PlaceTwips(imgadd, 2790, 1080, 510, 300);
    imgremove = MakeTriggerLabel(this, "imgremove", QStringLiteral("<<"), Qt::white);
    platform::PlaceTwips(imgremove, 2790, 1560, 510, 300);
    imgsave = MakeTriggerLabel(this, "imgsave", QStringLiteral("Save"), Qt::white);
    platform::PlaceTwips(imgsave, 3450, 2820, 1050, 240);
    imgcancel = MakeTriggerLabel(this, "imgcancel", QStringLiteral("Cancel"), Qt::white);
    platform::PlaceTwips(imgcancel, 4800, 2820, 1050, 240);

    // Moving a rule leaves the window and its labels alive, so these two can run directly inside
    // the click.
    connect(imgadd, &ClickLabel::Click, this, [this] { imgadd_Click(); });
    connect(imgremove, &ClickLabel::Click, this, [this] { imgremove_Click(); });
    // Queued: both may unload the window their label belongs to.
    connect(imgsave, &ClickLabel::Click, this, [this] { imgsave_Click(); }, Qt::QueuedConnection);
    connect(imgcancel, &ClickLabel::Click, this, [this] { imgcancel_Click(); }, Qt::QueuedConnection);
}

void frmfavrules::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/favorites.jpg"), &m_background,
                 {lstrules, lsttaken, imgadd, imgremove, imgsave, imgcancel});
    // The arrows show their pictures when there are any, else their text.
    const std::pair<ClickLabel *, const char *> arrows[] = {{imgadd, "skins/right.gif"},
                                                            {imgremove, "skins/left.gif"}};
    for (const auto &arrow : arrows) {
        ClickLabel *image = arrow.first;
        const char *file = arrow.second;
        // Each arrow has its own IgnoreErrors, so a failure with one picture does not keep the
        // other from being tried.
        IgnoreErrors([&] {
            image->setPixmap(LoadPicture(QLatin1String(file)));
            image->setScaledContents(true);
        });
    }
    embed(Qt::WindowTitleHint, kFormSizeIndex);
}

void frmfavrules::AddToTakenList(const QString &rule)
{
    lsttaken->addItem(rule);
}

void frmfavrules::AddToAvailableList(const QString &rule)
{
    lstrules->addItem(rule);
}

void frmfavrules::loadsavedrules()
{
    ApplyFormSize(kFormSizeIndex, this);
    lstrules->clear();
    lsttaken->clear();
    const QString file = platform::AppPath(kFavouritesFile);
    // The keys come from the rule table and not from the file: a rule the file does not mention is
    // still listed, and an unknown key in the file is passed over.
    for (const QString &key : challenges::FavouriteKeys()) {
        if (ReadIni(kRulesSection, key, file) == u"1")
            AddToTakenList(key);
        else
            AddToAvailableList(key);
    }
}

void frmfavrules::imgadd_Click()
{
    PlaySoundEffect(sndCommand);
    moveSelected(lstrules, lsttaken);
}

void frmfavrules::imgremove_Click()
{
    PlaySoundEffect(sndCommand);
    moveSelected(lsttaken, lstrules);
}

void frmfavrules::imgsave_Click()
{
    PlaySoundEffect(sndCommand);
    bool saved = true;
    // A failure to make the folder is not reported by itself; the results of the writes below
    // decide what the player is told.
    IgnoreErrors([&] { EnsureAppFolder(QStringLiteral("config")); });
    const QString file = platform::AppPath(kFavouritesFile);
    // WriteIni stands to the left of the &&, so the remaining rules are still written after one
    // has failed, and a failure is never forgotten: results 1, 0, 1 leave saved true, false,
    // false.
    for (const QString &rule : texts(lsttaken))
        saved = WriteIni(kRulesSection, rule, QStringLiteral("1"), file) != 0 && saved;
    // The zeros matter too: a rule moved out of the favourites still has its old "1" in the file
    // and would come back as a favourite without this.
    for (const QString &rule : texts(lstrules))
        saved = WriteIni(kRulesSection, rule, QStringLiteral("0"), file) != 0 && saved;
    // The lists are left as they are, so Save can be pressed again.
    if (!saved) {
        platform::MsgBox(GetLangText(QStringLiteral("rulesnotsaved")), platform::vbExclamation,
                         GetLangBlock(QStringLiteral("error")));
        return;
    }
    platform::MsgBox(GetLangText(QStringLiteral("rulessaved")), platform::vbInformation,
                     GetLangBlock(QStringLiteral("usaved")));
    // Has to stay the last statement, since the window is not to be used once it is unloaded.
    Forms::unload<frmfavrules>();
}

void frmfavrules::imgcancel_Click()
{
    Forms::unload<frmfavrules>();
}

void frmfavrules::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the cancel.
    CloseByWayOut(event, this, imgcancel, [this] { imgcancel_Click(); });
}
