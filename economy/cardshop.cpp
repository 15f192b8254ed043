#include "economy/cardshop.h"

#include "core/cards.h"
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "economy/economywords.h"
#include "economy/frmcardinfo.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace economy {

namespace {

// A sell quantity is a 16-bit number: a larger one is refused like any
// quantity out of range, never wrapped.
constexpr double kLeastSellQuantity = -32768;
constexpr double kMostSellQuantity = 32767;

// A deck database states its own card count; a file claiming more than this
// is read only this far, so a broken file cannot stall the login.
constexpr qint64 kMostShopCards = 100000;

// More than this many copies (reserved cards aside) and the player may sell.
constexpr qint64 kLeastCopiesKept = 15;

const QString kNoShopCard = QStringLiteral("cmbbuycards");
const QString kNoOwnedCard = QStringLiteral("cmbcards");

frmchildchat *lobby()
{
    return Forms::loaded<frmchildchat>();
}

// The sorted lists order names as the player reads them: letter case aside.
bool ListedBefore(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The row at which name stands, or would stand, in a sorted list.
int SortedRow(const QComboBox *box, const QString &name)
{
    int low = 0, high = box->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (ListedBefore(box->itemText(mid), name))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The reserved names (IsReservedCard) looked up once for a whole list.
class Reserved {
public:
    Reserved() : m_special(SpecialCard()) {}
    bool operator()(const QString &name) const
    {
        return name == QLatin1String("xxxxxx") || (!m_special.isEmpty() && name == m_special);
    }

private:
    QString m_special;
};

// What the owned list shows, kept beside it so that one card's change costs
// one entry: whether each slot of the collection is listed, and the copies
// counted for the 15-card rule.
struct OwnedList {
    QPointer<QComboBox> box;      // the list this describes
    std::vector<char> listed;     // by collection slot
    std::vector<int> counted;     // copies counted, by collection slot
    qint64 total = 0;
    Reserved reserved;            // as they were when the list was filled
    bool listsEmpty = false;      // the login's list, which names cards owned 0 times
    QString shown;                // the card whose figures the viewer shows

    void grow(int size)
    {
        if (static_cast<int>(listed.size()) < size) {
            listed.resize(size, 0);
            counted.resize(size, 0);
        }
    }
};

OwnedList &owned()
{
    static OwnedList list;
    return list;
}

// The copies a refresh counts for a slot: none for a reserved card or an
// empty count.
int CountedCopies(const clsCArds &card, const Reserved &reserved)
{
    return card.CardAmount > 0 && !reserved(card.cardname) ? card.CardAmount : 0;
}

// The whole owned list from the collection, sorted, in one fill.
void FillOwnedList(frmchildchat &l, bool listEmptyCounts)
{
    OwnedList &state = owned();
    if (state.box != l.cmbcards)
        state.shown.clear();  // another lobby: its viewer shows no card yet
    state.box = l.cmbcards;
    state.listsEmpty = false;
    state.listed.assign(CardCollection.UBound() + 1, 0);
    state.counted.assign(CardCollection.UBound() + 1, 0);
    state.total = 0;
    state.reserved = Reserved();
    const Reserved &reserved = state.reserved;
    QStringList names;
    names.reserve(CardCollection.UBound());
    for (int i = 1; i <= CardCollection.UBound(); ++i) {
        const clsCArds &card = CardCollection[i];
        if (card.cardname.isEmpty())
            continue;
        const int copies = CountedCopies(card, reserved);
        state.counted[i] = copies;
        state.total = SatAdd(state.total, copies);
        if (reserved(card.cardname) || (!listEmptyCounts && copies == 0))
            continue;
        state.listed[i] = 1;
        state.listsEmpty = state.listsEmpty || copies == 0;
        names << card.cardname;
    }
    std::sort(names.begin(), names.end(), ListedBefore);
    l.cmbcards->clear();
    l.cmbcards->addItems(names);
    l.cmbcards->setCurrentIndex(-1);
}

void ShowSellButton(frmchildchat &l, qint64 total)
{
    bool shown = total > kLeastCopiesKept;
    if (gintJustSold == 1) {
        gintJustSold = 0;
        shown = true;
    }
    l.cmdsell->setVisible(shown);
    // The quantity goes with the button: a Sell beside a box that cannot be
    // typed in would refuse every time.
    l.txtcardviewer_sell->setEnabled(shown);
}

// The copies owned of a card as the viewer shows them: those of the entry
// named exactly so, 0 when there is none.
int CopiesOwned(const QString &card)
{
    const int slot = CardCollection.find(card);
    return slot > 0 && CardCollection[slot].cardname == card ? CardCollection[slot].CardAmount : 0;
}

// The deck database's shop cards: level 7 or less, not marked unavailable,
// not the placeholder.
QStringList ShopCards()
{
    const QString db = DeckFolder() + DeckFileName();
    if (DeckFolder().isEmpty())
        return {};
    const qint64 total = std::min(ValLng(ReadIni(QStringLiteral("Main"), QStringLiteral("Total"), db)), kMostShopCards);
    QStringList names;
    for (qint64 n = 1; n <= total; ++n) {
        const QString name = ReadIni(QStringLiteral("ID"), QString::number(n), db);
        if (name.isEmpty() || name == QLatin1String("xxxxxx"))
            continue;
        const qint64 level = ValLng(ReadIni(name, QStringLiteral("Level"), db));
        const QString available = ReadIni(name, QStringLiteral("Available"), db).toLower();
        if (level <= 7 && available != QLatin1String("no"))
            names << name;
    }
    return names;
}

void AddSorted(QComboBox *box, const QStringList &names)
{
    for (const QString &name : names)
        box->insertItem(SortedRow(box, name), name);
}

// The quotes the player asked for (FINDLEVEL, SELLLVL sent) that the server
// has not answered yet. A quote nobody asked for opens no box: a stream of
// them cannot hold the session one box after another.
struct QuotesAsked {
    int purchase = 0;
    int sale = 0;
};

QuotesAsked &asked()
{
    static QuotesAsked quotes;
    return quotes;
}

// Takes one asked quote of a kind; false when none is awaited.
bool TakeAskedQuote(int &awaited)
{
    if (awaited <= 0)
        return false;
    --awaited;
    return true;
}

// A notice in red in the lobby chat with the "error" tag.
void ErrorNotice(const QString &key)
{
    ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(key), platform::vbRed);
}

// The product of a count and a price from the server as shown and sent.
qint64 Total(const QString &count, const QString &price)
{
    return SatMul(ValLng(count), ValLng(price));
}

// Opens the card information popup for the card a list shows, below the
// lobby's top left corner.
void ShowCardInfo(const QString &card)
{
    if (frmchildchat *l = lobby())
        OpenCardInfo(l->mapToGlobal(QPoint(0, platform::Twips(1000))), card);
}

// Hands the mouse moves over a card picture to its procedure.
class PictureHover : public QObject {
public:
    PictureHover(QObject *parent, void (*move)()) : QObject(parent), m_move(move) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            IgnoreErrors(m_move);
        return QObject::eventFilter(watched, event);
    }

private:
    void (*m_move)();
};

}  // namespace

int ShopSpecialFactor(const QString &card)
{
    for (const ShopSpecialPrice &special : ShopSpecialPrices) {
        if (card == QLatin1String(special.name))
            return special.factor;
    }
    return 0;
}

void WireCardViewer(frmchildchat &l)
{
    QObject::connect(l.cmbcards, &QComboBox::activated, &l, [] { IgnoreErrors(cmbcards_Click); });
    QObject::connect(l.cmbbuycards, &QComboBox::activated, &l, [] { IgnoreErrors(cmbbuycards_Click); });
    QObject::connect(l.buy, &QPushButton::clicked, &l, [] { Trap(10, buy_Click); });
    QObject::connect(l.cmdsell, &QPushButton::clicked, &l, [] { IgnoreErrors(cmdsell_Click); });
    // Before a login the lists name nothing; a picked entry names a card.
    for (QComboBox *box : {l.cmbcards, l.cmbbuycards})
        box->setPlaceholderText(QStringLiteral("Pick a card"));
    // The popup opens as the mouse moves over a card picture.
    l.cardimage->setMouseTracking(true);
    l.cardimagebuy->setMouseTracking(true);
    l.cardimage->installEventFilter(new PictureHover(l.cardimage, cardimage_MouseMove));
    l.cardimagebuy->installEventFilter(new PictureHover(l.cardimagebuy, cardimagebuy_MouseMove));
    // Until the login has counted the cards: "0" as at design.
    for (QLabel *figure : {l.lblcardviewer_level, l.lblcardviewer_inhand, l.lblcardviewer_offense,
                           l.lblcardviewer_defense, l.lblcardshop_level, l.lblcardshop_price})
        figure->setText(QStringLiteral("0"));
    for (QLineEdit *quantity : {l.txtcardviewer_sell, l.txtcardshop_buy})
        quantity->setText(QStringLiteral("0"));
    // The buttons' faces from the skins folder, so they can be re-skinned;
    // without one a button keeps its caption.
    for (auto [button, face] : {std::pair{l.buy, "skins/lobby/buy.bmp"}, std::pair{l.cmdsell, "skins/lobby/sell.bmp"}}) {
        QPixmap picture;
        if (!picture.load(platform::FindAsset(QLatin1String(face))))
            continue;
        button->setToolTip(button->text());
        button->setText(QString());
        button->setIcon(QIcon(picture));
        button->setIconSize(button->size());
    }
}

// --- The panel ---------------------------------------------------------------

void loadcardviewer()
{
    frmchildchat *l = lobby();
    if (!l)
        return;
    l->cmbcards->clear();
    // A new session has asked for no quote yet.
    asked() = QuotesAsked();

    const bool shopOpen = gintShopOpen != 0;
    l->cmbbuycards->setVisible(shopOpen);
    l->buy->setVisible(shopOpen);
    l->txtcardshop_buy->setEnabled(shopOpen);
    // A desk the login names closed starts closed; its own line opens it.
    l->buy->setEnabled(gintShopOpen == -1 && gintBusy != -1);
    l->cmdsell->setEnabled(gintSellOpen == -1 && gintBusy != -1);

    // The sell rule at login counts every card, the reserved ones included.
    qint64 every = 0;
    for (int i = 1; i <= CardCollection.UBound(); ++i)
        every = SatAdd(every, CardCollection[i].CardAmount);
    l->txtcardviewer_sell->setEnabled(every > kLeastCopiesKept);
    l->cmdsell->setVisible(every > kLeastCopiesKept);

    FillOwnedList(*l, true);

    AddSorted(l->cmbbuycards, ShopCards());
    l->cmbbuycards->setCurrentIndex(-1);
}

void refreshsellbox(const QString &card)
{
    frmchildchat *l = lobby();
    if (!l)
        return;
    OwnedList &state = owned();
    if (state.box != l->cmbcards || state.listsEmpty) {
        // A lobby loaded after the login, or the login's list with cards
        // owned 0 times: listed whole, once, owned cards only.
        FillOwnedList(*l, false);
    } else {
        const int slot = CardCollection.find(card);
        if (slot > 0) {
            state.grow(slot + 1);
            const clsCArds &entry = CardCollection[slot];
            const int copies = CountedCopies(entry, state.reserved);
            state.total = SatAdd(SatSub(state.total, state.counted[slot]), copies);
            state.counted[slot] = copies;
            const bool show = copies > 0;
            if (show != (state.listed[slot] != 0)) {
                const int row = SortedRow(l->cmbcards, entry.cardname);
                if (show)
                    l->cmbcards->insertItem(row, entry.cardname);
                else if (row < l->cmbcards->count() && l->cmbcards->itemText(row) == entry.cardname)
                    l->cmbcards->removeItem(row);
                state.listed[slot] = show ? 1 : 0;
            }
        }
        // As after a refill: nothing picked.
        l->cmbcards->setCurrentIndex(-1);
    }
    // A sale, a trade or a fuse changes the count of the card on view.
    const int changed = CardCollection.find(card);
    if (changed > 0 && !state.shown.isEmpty() && changed == CardCollection.find(state.shown))
        l->lblcardviewer_inhand->setText(QString::number(CopiesOwned(state.shown)));
    ShowSellButton(*l, state.total);
    l->cmbcards->update();
}

void cmbcards_Click()
{
    frmchildchat *l = lobby();
    if (!l)
        return;
    const QString card = l->cmbcards->currentText();
    if (card.isEmpty())
        return;
    Steps step(l);
    step([&] { l->lblcardviewer_level->setText(GetCardLevel(card)); });
    step([&] {
        const QPixmap picture = LoadCardPicture(card, QStringLiteral("blue"));
        if (frmchildchat *now = lobby())
            now->cardimage->setPixmap(picture);
    });
    if (!step.alive())
        return;
    step([&] {
        owned().shown = card;
        l->lblcardviewer_inhand->setText(QString::number(CopiesOwned(card)));
    });
    step([&] {
        const qint64 up = ValLng(GetCardValue(QStringLiteral("Up"), card));
        const qint64 down = ValLng(GetCardValue(QStringLiteral("Down"), card));
        const qint64 left = ValLng(GetCardValue(QStringLiteral("Left"), card));
        const qint64 right = ValLng(GetCardValue(QStringLiteral("Right"), card));
        l->lblcardviewer_offense->setText(QString::number(SatMul(left, right)));
        l->lblcardviewer_defense->setText(QString::number(SatMul(up, down)));
    });
}

void cmbbuycards_Click()
{
    frmchildchat *l = lobby();
    if (!l)
        return;
    const QString card = l->cmbbuycards->currentText();
    if (card.isEmpty())
        return;
    l->lblcardshop_level->setText(GetCardLevel(card));
    const qint64 perLevel = ValLng(gstrShopLevelPrice);
    const int factor = ShopSpecialFactor(card);
    const qint64 price = factor ? SatMul(factor, perLevel) : SatMul(ValLng(l->lblcardshop_level->text()), perLevel);
    l->lblcardshop_price->setText(QString::number(price) + QStringLiteral("GP"));
    const QPixmap picture = LoadCardPicture(card, QStringLiteral("blue"));
    if (frmchildchat *now = lobby())
        now->cardimagebuy->setPixmap(picture);
}

// --- Buying --------------------------------------------------------------------

void buy_Click()
{
    frmchildchat *l = lobby();
    if (!l)
        return;
    Steps step(l);
    PlaySoundEffect(sndCommand);
    l->buy->hide();
    const double quantity = std::floor(Val(l->txtcardshop_buy->text()));
    const QString card = l->cmbbuycards->currentText();
    if (card.isEmpty() || card == kNoShopCard) {
        platform::MsgBox(GetLangText(QStringLiteral("tryagain")), platform::vbOKOnly);
        if (step.alive())
            l->buy->show();
        return;
    }
    if (quantity <= 0) {
        platform::MsgBox(GetLangText(QStringLiteral("numericalerror")), platform::vbOKOnly);
        if (step.alive())
            l->buy->show();
        return;
    }
    // The Buy button stays hidden until the quote is handled. Counted as
    // asked before the line goes: the quote may come while it is sent.
    frmCon &con = Forms::get<frmCon>();
    ++asked().purchase;
    con.SendToServer(QStringLiteral("FINDLEVEL ") + EncodeBlanks(card) + QLatin1Char(' ') +
                     QString::number(CLngSafe(quantity)));
}

void cardlevel(frmCon &con, const QString &line)
{
    if (!TakeAskedQuote(asked().purchase))
        return;
    Trap(138, [&] {
        const Fields35 f = SplitFields(line);
        const QString card = DecodeBlanks(f[1]);
        const QString &price = f[3];
        const QString &count = f[4];
        frmchildchat *l = lobby();
        const qint64 gp = l ? ValLng(l->lblgp->text()) : 0;
        const qint64 total = Total(count, price);
        auto focusShop = [] {
            if (frmchildchat *now = lobby())
                now->cmbbuycards->setFocus();
        };
        if (total > gp) {
            platform::MsgBox(GetLangText(QStringLiteral("notenoughgpcard")) + QLatin1Char(' ') +
                                 QString::number(total),
                             platform::vbOKOnly);
            focusShop();
        } else if (price.isEmpty() || price == QLatin1String("0")) {
            platform::MsgBox(GetLangText(QStringLiteral("notfound")), platform::vbOKOnly);
            focusShop();
        } else {
            const QString question = GetLangText(QStringLiteral("buycardq")) + QLatin1Char(' ') + count +
                                     QLatin1Char(' ') + card + QLatin1Char(' ') + GetLangText(QStringLiteral("for")) +
                                     QLatin1Char(' ') + QString::number(total) + QStringLiteral("GP?");
            if (platform::MsgBox(question, platform::vbYesNo, QStringLiteral("Buy ") + card) == platform::vbYes) {
                Steps step(&con);
                con.SendToServer(QStringLiteral("CARDSHOPADD ") + EncodeBlanks(card) + QLatin1Char(' ') + count +
                                 QLatin1Char(' ') + gstrNick);
                if (!step.alive())
                    return;
                platform::MsgBox(GetLangText(QStringLiteral("cardpurchased")), platform::vbOKOnly);
                // The balance as it stands now: a GPADD may have come meanwhile.
                if (frmchildchat *now = lobby())
                    now->lblgp->setText(QString::number(SatSub(ValLng(now->lblgp->text()), total)));
            } else {
                focusShop();
            }
        }
        if (frmchildchat *now = lobby())
            now->buy->show();
    });
}

// --- Selling -------------------------------------------------------------------

void cmdsell_Click()
{
    frmchildchat *l = lobby();
    if (!l)
        return;
    PlaySoundEffect(sndCommand);
    l = lobby();
    if (!l)
        return;
    l->cmdsell->hide();
    const double typed = std::floor(Val(l->txtcardviewer_sell->text()));
    const QString card = l->cmbcards->currentText();
    auto refuse = [](const char *key, bool showSell) {
        ErrorNotice(QLatin1String(key));
        frmchildchat *now = lobby();
        if (now && showSell)
            now->cmdsell->show();
    };
    if (card.isEmpty() || card == kNoOwnedCard) {
        refuse("tryagain", true);
        return;
    }
    if (typed < kLeastSellQuantity || typed > kMostSellQuantity) {
        refuse("numericalerror", true);
        return;
    }
    const int quantity = static_cast<int>(typed);
    if (quantity <= 0 || quantity > Val(l->lblcardviewer_inhand->text())) {
        refuse("numericalerror", true);
        return;
    }
    qint64 kept = 0;
    const Reserved reserved;
    for (int i = 1; i <= CardCollection.UBound(); ++i) {
        const clsCArds &entry = CardCollection[i];
        if (!reserved(entry.cardname))
            kept = SatAdd(kept, entry.CardAmount);
    }
    if (kept <= kLeastCopiesKept) {
        refuse("numericalerror", false);
        return;
    }
    const int slot = CardCollection.find(card);
    if (slot > 0 && CardCollection[slot].cardname == card) {
        if (CardCollection[slot].CardAmount >= quantity) {
            ++asked().sale;
            Forms::get<frmCon>().SendToServer(QStringLiteral("SELLLVL ") + EncodeBlanks(card) + QLatin1Char(' ') +
                                              QString::number(quantity));
            if (frmchildchat *now = lobby())
                now->cmdsell->show();
            return;
        }
        ErrorNotice(QStringLiteral("nocards"));
    }
    // Nothing sent: the Sell button stays hidden.
}

void selllvl(frmCon &con, const QString &line)
{
    if (!TakeAskedQuote(asked().sale))
        return;
    Trap(140, [&] {
        const Fields35 f = SplitFields(line);
        const QString card = DecodeBlanks(f[1]);
        const QString &price = f[3];
        const QString &count = f[4];
        auto enableSell = [] {
            if (frmchildchat *now = lobby())
                now->cmdsell->setEnabled(true);
        };
        if (f[1].isEmpty() || f[2].isEmpty() || price.isEmpty() || count.isEmpty()) {
            enableSell();
            return;
        }
        const int slot = CardCollection.find(card);
        if (slot > 0 && CardCollection[slot].cardname == card && ValLng(count) > CardCollection[slot].CardAmount) {
            platform::MsgBox(GetLangText(QStringLiteral("nocards")), platform::vbOKOnly);
            return;
        }
        const QString question = GetLangText(QStringLiteral("sellcardq")) + QLatin1Char(' ') + count +
                                 QLatin1Char(' ') + card + QLatin1Char(' ') + GetLangText(QStringLiteral("for")) +
                                 QLatin1Char(' ') + QString::number(Total(count, price)) + QStringLiteral("GP?");
        const QString title = GetLangBlock(QStringLiteral("usell")) + QLatin1Char(' ') + card;
        if (platform::MsgBox(question, platform::vbYesNo, title) == platform::vbYes) {
            Steps step(&con);
            con.SendToServer(QStringLiteral("CARDSHOPMINUS ") + EncodeBlanks(card) + QLatin1Char(' ') + count +
                             QLatin1Char(' ') + gstrNick);
            if (!step.alive())
                return;
            platform::MsgBox(GetLangText(QStringLiteral("cardssold")), platform::vbOKOnly);
            gintJustSold = 1;
        }
        enableSell();
    });
}

// --- Balance and the desks' opening --------------------------------------------

void gpadd(frmCon &, const QString &line)
{
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        if (frmchildchat *l = lobby())
            l->lblgp->setText(QString::number(SatAdd(ValLng(l->lblgp->text()), ValLng(f[1]))));
    });
}

namespace {

// A desk opened or closed by the server. An open desk's button comes on
// only while the lobby's actions are on: a match in progress switches it on
// when it ends.
void SetDeskOpen(const QString &flag, int &open, QPushButton *frmchildchat::*button, const char *block,
                 const char *text)
{
    if (Val(flag) != 0) {
        IgnoreErrors([&] {
            if (frmchildchat *l = lobby())
                (l->*button)->setEnabled(gintBusy != -1);
        });
        open = -1;
        return;
    }
    IgnoreErrors([&] {
        ChatNotice(GetLangBlock(QLatin1String(block)), QString(), GetLangText(QLatin1String(text)),
                   platform::clrLightOrange);
    });
    IgnoreErrors([&] {
        if (frmchildchat *l = lobby())
            (l->*button)->setEnabled(false);
    });
    open = 0;
}

}  // namespace

void cshopdead(frmCon &, const QString &line)
{
    SetDeskOpen(SplitFields(line)[1], gintShopOpen, &frmchildchat::buy, "cardshop", "CardShop");
}

void selldead(frmCon &, const QString &line)
{
    SetDeskOpen(SplitFields(line)[1], gintSellOpen, &frmchildchat::cmdsell, "sellcards", "Sell Cards");
}

// --- Card information ------------------------------------------------------------

void cardimage_MouseMove()
{
    if (frmchildchat *l = lobby())
        ShowCardInfo(l->cmbcards->currentText());
}

void cardimagebuy_MouseMove()
{
    if (frmchildchat *l = lobby())
        ShowCardInfo(l->cmbbuycards->currentText());
}

// --- Get New Deck ------------------------------------------------------------------

void mnunewdeckhotkey_Click()
{
    const int answer = platform::MsgBox(
        QStringLiteral("Are you sure you want to get a newdeck? You will lose all of your cards and your GP.  You "
                       "are allowed two per day."),
        platform::vbYesNo | platform::vbQuestion, QStringLiteral("New Deck"));
    if (answer != platform::vbYes)
        return;
    Forms::get<frmCon>().SendToServer(QStringLiteral("ABNEWDECK ") + gstrNick);
    if (frmchildchat *l = lobby())
        l->cmbcards->setEnabled(false);
    ChatNotice(QStringLiteral("Newdeck"), QString(), QStringLiteral("Please wait while the server recognizes your command."),
               platform::vbRed);
}

ShopMenu::ShopMenu(frmmenu &menu)
{
    menu.connectItem(menu.mnunewdeckhotkey, mnunewdeckhotkey_Click);
}

}  // namespace economy
