/*
 * Turns the selected rows of two lists into a rule set and sends it as one challenge line.
 * challenge_Click prompts for values and checks the result, while sendDrawn takes a drawn
 * selection as it stands; both fill gChallengeRuleSet, set gstrChallengeTarget, build the line and
 * end in sendChallenge, which unloads the window. Row numbers tie everything together: a row in
 * the game list is also the index used by the presets, the favourite keys and GameSelection, so
 * the lists must stay unsorted. Much of the state is global and outlives the window, which is why
 * refusals clear it explicitly.
 */
#include "challenges/frmtradebox.h"

#include "cardmatch/frmselectcards.h"
#include "challenges/challengesend.h"
#include "challenges/rules.h"
#include "challenges/ruletable.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/mdichild.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/paths.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <cmath>
#include <iterator>

using namespace challenges;

namespace {

constexpr int kFormSizeIndex = 13;
// Has to match the path and section that the favourites window writes.
const QString kFavouritesFile = QStringLiteral("config/favrules.ini");
const QString kRulesSection = QStringLiteral("Rules");

// Nearly black lists with white text, in the pixel font; a selected line
// stays white on a dark blue.
void styleList(QListWidget *list)
{
    // The font comes before setColumns, which takes the row height from its metrics.
    list->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    QPalette p = list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, QColor(15, 16, 13));
        p.setColor(group, QPalette::Text, Qt::white);
        p.setColor(group, QPalette::Highlight, QColor(40, 70, 150));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    list->setPalette(p);
    list->setFrameShape(QFrame::NoFrame);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // Every rule stands in view: the columns hold them all.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The list must already have its font and its place, because the cell size comes from both. At 15
// twips to a pixel the game list is 3945 / 15 = 263 pixels wide, so three columns get 263 / 3 - 2
// = 85 pixels each, 255 together, and fit without a fourth wrapping out of view.
void setColumns(QListWidget *list, int columns)
{
    list->setGridSize(QSize(list->width() / columns - 2, list->fontMetrics().height()));
}

// The image is a pointer to a member, so one constant table can tell the constructor which field
// to fill and presetImage which field to read.
struct PresetPlace {
    ClickLabel *frmtradebox::*image;
    const char *caption;
    int top;
};

// The order must be that of Presets(): the same index picks the caption here and the rules there.
const PresetPlace kPresetPlaces[] = {
    {&frmtradebox::imgzult, "Zult", 255},       {&frmtradebox::imgferrol, "Ferrol", 525},
    {&frmtradebox::imgvarne, "Varne", 765},     {&frmtradebox::imgtormundel, "Tormundel", 1020},
    {&frmtradebox::imgyq, "Yq", 1230},          {&frmtradebox::imgcoldun, "Coldun", 1500},
    {&frmtradebox::imgwendel, "Wendel", 1710},  {&frmtradebox::imgmossel, "Mossel", 1950},
    {&frmtradebox::imgmorva, "Morva", 2190},
};

// The presets' column, evenly spaced from the first to the last, each on a
// whole pixel: the places as listed vary from 14 to 18 pixels apart, and two
// names almost touched.
int PresetTop(int index)
{
    constexpr int count = static_cast<int>(std::size(kPresetPlaces));
    const int first = kPresetPlaces[0].top;
    const int last = kPresetPlaces[count - 1].top;
    // For nine presets this is (2190 - 255) / 8 / 15 = 16.125 pixels.
    const double step = (last - first) / double(count - 1) / 15.0;  // pixels
    // The product is rounded and not the step, so the error does not add up: index 4 gives 64.5,
    // rounded to 65 pixels, or 255 + 975 = 1230, and index 8 lands exactly on 2190. A step rounded
    // to 16 would end at 2175.
    return first + static_cast<int>(std::lround(index * step)) * 15;
}

// The index is not checked here; the constructor passes only places from its own table. The
// preset's items are row numbers into ComposerGameItems.
QString presetTip(int index)
{
    QStringList names;
    const QStringList items = ComposerGameItems();
    for (int item : Presets()[index].gameItems)
        names << items.at(item);
    if (Presets()[index].selectsTradeOne)
        names << QStringLiteral("trade rule one");
    return names.join(QStringLiteral(", "));
}

// The composed challenge goes out as this player's own: the box goes first,
// then the line, and what the line brings in runs.
void sendChallenge(const QString &line)
{
    gintZdMatch = 0;
    // Set before the line goes out, because the rules box words the starter from this flag.
    Forms::get<frmCon>().creator = true;
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        lobby->accept[0]->show();
        lobby->accept[1]->hide();
    }
    // Reads the global target, so both callers set it before they come here.
    EnterOutgoingChallenge(gstrChallengeTarget);
    // The line belongs to the caller and not to the window, so it can still be sent after this.
    // Callers must not touch their members once this function returns.
    Forms::unload<frmtradebox>();
    // From here on this window is gone.
    SendLine(line);
    platform::DoEvents();
}

}  // namespace

frmtradebox::frmtradebox()
{
    setObjectName(QStringLiteral("frmtradebox"));
    setWindowTitle(QStringLiteral("Challenge $username"));
    PaintBlackGround(this, true);

    lstgame = new platform::ListBox(this);
    lstgame->setObjectName(QStringLiteral("lstgame"));
    styleList(lstgame);
    // A plain click replaces the selection and a click with Ctrl adds or removes one rule, hence
    // the tip below.
    lstgame->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstgame->setToolTip(
        QStringLiteral("Hold down control and click each word to specific which rules you want played."));
    // Row i is rule i from here on; selectedGameRules and selectGameRule rely on it.
    lstgame->addItems(ComposerGameItems());
    platform::PlaceTwips(lstgame, 360, 270, 3945, 2190);
    setColumns(lstgame, 3);
    // The filter sees a key before the list does, so the two shortcuts can be kept from it.
    lstgame->installEventFilter(this);

    lsttrade = new platform::ListBox(this);
    lsttrade->setObjectName(QStringLiteral("lsttrade"));
    styleList(lsttrade);
    lsttrade->setSelectionMode(QAbstractItemView::SingleSelection);
    lsttrade->addItems(ComposerTradeItems());
    platform::PlaceTwips(lsttrade, 2430, 2850, 3180, 1110);
    setColumns(lsttrade, 2);

    // The presets stand in a column right of the rule list, each named, the
    // rules it picks in its tip.
    for (int i = 0; i < static_cast<int>(std::size(kPresetPlaces)); ++i) {
        const PresetPlace &p = kPresetPlaces[i];
        ClickLabel *image = MakeTriggerLabel(this, Presets()[i].image, QLatin1String(p.caption), Qt::white);
        image->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        image->setToolTip(presetTip(i));
        platform::PlaceTwips(image, 4440, PresetTop(i), 1500, 210);
        this->*p.image = image;
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // A preset never unloads the window, so the connection need not be queued.
        connect(image, &ClickLabel::Click, this, [this, i] { applyPreset(i); });
    }

    imgbutton = new QLabel(this);
    imgbutton->setObjectName(QStringLiteral("imgbutton"));
    imgbutton->setScaledContents(true);
    platform::PlaceTwips(imgbutton, 360, 2865, 1605, 1065);

    imgstats = MakeTriggerLabel(this, "imgstats", QStringLiteral("Player's stats"), Qt::white);
    platform::PlaceTwips(imgstats, 270, 4155, 1230, 255);
    connect(imgstats, &ClickLabel::Click, this, [this] { imgstats_Click(); });
    challenge = MakeTriggerLabel(this, "challenge", QStringLiteral("Challenge"), Qt::white);
    platform::PlaceTwips(challenge, 2970, 4185, 1215, 210);
    cancel = MakeTriggerLabel(this, "cancel", QStringLiteral("Cancel"), Qt::white);
    platform::PlaceTwips(cancel, 4500, 4170, 1170, 210);
    // Queued: both may unload the window their label belongs to.
    connect(challenge, &ClickLabel::Click, this, [this] { challenge_Click(); }, Qt::QueuedConnection);
    connect(cancel, &ClickLabel::Click, this, [this] { cancel_Click(); }, Qt::QueuedConnection);
}

void frmtradebox::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/make-challenge.jpg"), &m_background,
                 {lstgame, imgstats, imgzult, imgferrol, imgvarne, imgtormundel, imgyq, imgcoldun, imgwendel,
                  imgmossel, imgmorva, lsttrade, challenge, cancel});
    // Without this picture the label just stays empty; the rest of the window does not depend on
    // it.
    IgnoreErrors([&] { imgbutton->setPixmap(LoadPicture(QStringLiteral("skins/kv-normal.jpg"))); });
    embed(Qt::WindowTitleHint, kFormSizeIndex);
}

ClickLabel *frmtradebox::presetImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(std::size(kPresetPlaces)))
        return nullptr;
    return this->*kPresetPlaces[index].image;
}

GameSelection frmtradebox::selectedGameRules() const
{
    // Starts with every rule off, and the loop stops at the shorter of the list and the array, so
    // a rule without a row counts as not selected.
    GameSelection game{};
    for (int i = 0; i < kGameItems && i < lstgame->count(); ++i)
        game[i] = lstgame->item(i)->isSelected();
    return game;
}

int frmtradebox::selectedTradeRule() const
{
    // The list allows one selected row at most, so the first one found is the answer.
    for (int i = 0; i < lsttrade->count(); ++i)
        if (lsttrade->item(i)->isSelected())
            return i;
    return -1;
}

void frmtradebox::selectGameRule(int item, bool on)
{
    // item gives null for a row outside the list, so such a number is ignored.
    if (QListWidgetItem *it = lstgame->item(item))
        it->setSelected(on);
}

void frmtradebox::selectTradeRule(int item)
{
    // Cleared first, so a number outside the list, such as -1, leaves no trade rule selected.
    lsttrade->clearSelection();
    if (QListWidgetItem *it = lsttrade->item(item)) {
        it->setSelected(true);
        lsttrade->setCurrentItem(it);
    }
}

// Adds to the selection and clears nothing itself; the callers clear the list first.
void frmtradebox::selectOnly(const std::vector<int> &items)
{
    for (int item : items)
        selectGameRule(item, true);
}

void frmtradebox::applyPreset(int index)
{
    if (index < 0 || index >= static_cast<int>(Presets().size()))
        return;
    // Only the game list is cleared: a trade rule chosen earlier stays selected unless the preset
    // brings its own. The clearing also happens in a hidden window, the selecting does not.
    lstgame->clearSelection();
    if (!isVisible())
        return;
    selectOnly(Presets()[index].gameItems);
    if (Presets()[index].selectsTradeOne)
        selectTradeRule(tradeOne);
}

// Works like applyPreset with a rule list of its own, but never touches the trade list.
void frmtradebox::ApplyQuickPreset()
{
    lstgame->clearSelection();
    if (!isVisible())
        return;
    selectOnly(QuickPresetItems());
}

void frmtradebox::LoadFavouriteRules()
{
    if (!isVisible())
        return;
    const QString file = platform::AppPath(kFavouritesFile);
    // Checked before any row changes, so without a file the player keeps the current selection.
    if (!FileExists(file)) {
        platform::MsgBox(GetLangText(QStringLiteral("nofavrules")), platform::vbExclamation,
                         GetLangBlock(QStringLiteral("error")));
        return;
    }
    // Key i is applied to row i, so FavouriteKeys must run in the order of ComposerGameItems. Each
    // of these rows is set or cleared, so no clearing is needed first: if the third key reads "1",
    // row 2 is selected, and a key that is missing deselects its row.
    const QStringList keys = FavouriteKeys();
    for (int i = 0; i < keys.size(); ++i)
        selectGameRule(i, ReadIni(kRulesSection, keys.at(i), file) == u"1");
}

void frmtradebox::lstgame_KeyPress(int &keyAscii)
{
    // A handled key is set to 0 to mark it as used up.
    if (keyAscii == 17) {
        ApplyQuickPreset();
        keyAscii = 0;
    } else if (keyAscii == 6) {
        LoadFavouriteRules();
        keyAscii = 0;
    }
}

bool frmtradebox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstgame && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Takes the character the event carries, if there is one. For Ctrl+Q without a control
        // character the fallback below gives 81 - 65 + 1 = 17, for Ctrl+F 70 - 65 + 1 = 6.
        int keyAscii = 0;
        if (!key->text().isEmpty())
            keyAscii = key->text().at(0).unicode();
        // Some platforms give no character for Ctrl and a letter: make the
        // control character the key stands for.
        if ((keyAscii == 0 || keyAscii > 31) && (key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A
            && key->key() <= Qt::Key_Z)
            keyAscii = key->key() - Qt::Key_A + 1;
        // Returning true keeps just these two keys from the list; others, such as Ctrl+A, go on to
        // it as usual.
        if (keyAscii == 17 || keyAscii == 6) {
            lstgame_KeyPress(keyAscii);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmtradebox::imgstats_Click()
{
    // Only the request: the server's STATS reply fills and shows the
    // statistics window (economy/playerstats.cpp).
    SendLine(QStringLiteral("STATS ") + StripRankSymbol(SelectedLobbyEntry()));
}

void frmtradebox::cancel_Click()
{
    PlaySoundEffect(sndCommand);
    // The lobby comes back to life before the unload, which has to stay last.
    SetLobbyActionsEnabled(1);
    Forms::unload<frmtradebox>();
}

void frmtradebox::challenge_Click()
{
    // A return inside the lambda ends the whole attempt, as nothing follows the Trap.
    Trap(501, [&] {
        if (gintZdOnly == 1) {
            platform::MsgBox(GetLangText(QStringLiteral("nokvgames")), platform::vbOKOnly);
            return;
        }
        const QString entry = SelectedLobbyEntry();
        if (entry.isEmpty())
            return;
        PlaySoundEffect(sndCommand);
        const QString opponent = OpponentOfEntry(entry);

        // The composer stays busy: a challenge that comes in during the
        // prompts is refused instead of resetting the rules asked for here.
        ClearMatchVariables(0);
        gintBusy = -1;

        // Taken once, before the prompts: they let events through, and a click in the list
        // meanwhile must not change which values are asked for.
        const GameSelection game = selectedGameRules();
        SetComposedFlags(gChallengeRuleSet, game, selectedTradeRule());
        // Random hands: card selection then gives a one-second pick.
        frmselectcards::Tag = game[itemRandom] ? QStringLiteral("Random") : QStringLiteral("Normal");

        // The amount shown in the lobby, read once and handed to every prompt; 0 when the lobby is
        // not loaded.
        const double ownGp = [] {
            const frmchildchat *lobby = Forms::loaded<frmchildchat>();
            return lobby ? Val(lobby->lblgp->text()) : 0.0;
        }();
        // Made before the first box opens, so that it can tell afterwards whether the window was
        // lost during one.
        Steps<frmtradebox> step(this);
        for (const ValuePrompt &ask : ValuePrompts()) {
            if (!game[ask.item])
                continue;
            const QString prompt = GetLangText(QLatin1String(ask.promptKey));
            const QString title = GetLangBlock(QLatin1String(ask.titleKey));
            const QString defaultAnswer = QLatin1String(ask.defaultAnswer);
            // When the callback is called with further set, the invalid-number text goes in front
            // of the same question.
            const PromptOutcome outcome = AskRuleValue(
                ask.rule,
                [&](bool further) {
                    return platform::InputBox(
                        further ? GetLangText(QStringLiteral("invalidnumber")) + u' ' + prompt : prompt, title,
                        defaultAnswer);
                },
                ownGp);
            // The boxes let events through: the window may be gone.
            if (!step.alive())
                return;
            // The table names the fields through member pointers. The flag is written along with
            // the value, so the prompt's outcome replaces what the selection had set.
            gChallengeRuleSet.*ask.flag = outcome.flag;
            gChallengeRuleSet.*ask.value = outcome.value;
        }
        // Runs after the prompts so that it works on the final flags, and before the check and the
        // line that depend on them.
        ImplyTradeOne(gChallengeRuleSet);

        // Assault "1" together with trade none "0" is refused; with trade none "1" the challenge
        // goes on.
        if (gstrAssault == u"1" && gstrTradeNone == u"0") {
            platform::MsgBox(GetLangText(QStringLiteral("assaultcards")), platform::vbExclamation,
                             GetLangBlock(QStringLiteral("error")));
            // The lists keep their selection, so the player can alter a rule and try again. The
            // composer is still open and therefore stays busy.
            ClearMatchVariables(0);
            gintBusy = -1;
            return;
        }
        if (!ChallengeConnectionOpen()) {
            // Nothing can go out: no waiting box, the window stays for a retry.
            ClearMatchVariables(0);
            gintBusy = -1;
            return;
        }

        // Set only when nothing can refuse the challenge any more; sendChallenge reads it.
        gstrChallengeTarget = opponent;
        const QString line = ChallengeLine(gChallengeRuleSet, opponent);
        sendChallenge(line);
    });
}

void frmtradebox::randomrules()
{
    Trap(315, [&] { sendDrawn(false); });
}

// Errors are dropped silently here, whereas randomrules hands its own to Trap.
void frmtradebox::ghostrules()
{
    IgnoreErrors([&] { sendDrawn(true); });
}

void frmtradebox::giveUpDrawn()
{
    // After the unload only a free function is called, which needs nothing from this window; the
    // callers return at once.
    ClearMatchVariables(0);
    Forms::unload<frmtradebox>();
    SetLobbyActionsEnabled(1);
}

void frmtradebox::sendDrawn(bool ghost)
{
    if (gintZdOnly == 1) {
        platform::MsgBox(GetLangText(QStringLiteral("nokvgames")), platform::vbOKOnly);
        giveUpDrawn();
        return;
    }
    const QString entry = SelectedLobbyEntry();
    if (entry.isEmpty() || !ChallengeConnectionOpen()) {
        giveUpDrawn();
        return;
    }
    const QString opponent = OpponentOfEntry(entry);
    // The match variables are not cleared first as in challenge_Click, because the draw has
    // already written its values. With no prompts to change them, the flags come straight from the
    // lists.
    SetDrawnFlags(gChallengeRuleSet, selectedGameRules(), selectedTradeRule());
    ImplyTradeOne(gChallengeRuleSet);
    frmselectcards::Tag = gstrRandom == u"1" ? QStringLiteral("Random") : QStringLiteral("Normal");

    gstrChallengeTarget = opponent;
    // While this is -1, pickcards does not enable the menu's rules entry.
    if (ghost)
        gintGhostRules = -1;
    // The last argument tells the draws apart, "1" for ghost and "2" for random; challenge_Click
    // leaves it out.
    const QString line = ChallengeLine(gChallengeRuleSet, opponent, ghost ? QStringLiteral("1") : QStringLiteral("2"));
    sendChallenge(line);
}

void frmtradebox::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the cancel, while the
    // cancel is on (not while a random challenge is drawn and sent).
    CloseByWayOut(event, this, cancel, [this] { cancel_Click(); });
}
