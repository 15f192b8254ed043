#include "core/frmmenu.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/windowparts.h"

#include <QKeySequence>
#include <utility>

namespace {

MenuPopper &popperSlot()
{
    static MenuPopper popper;
    return popper;
}

std::vector<std::pair<std::type_index, MenuPartMaker>> &joinedParts()
{
    static std::vector<std::pair<std::type_index, MenuPartMaker>> parts;
    return parts;
}

}  // namespace

MenuPopper setMenuPopper(MenuPopper popper)
{
    return std::exchange(popperSlot(), std::move(popper));
}

void PopupMenu(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return;
    if (popperSlot())
        popperSlot()(menu, globalPos);
    else
        menu->popup(globalPos);
}

void ShowUserMenu(const QPoint &globalPos)
{
    PopupMenu(Forms::get<frmmenu>().command, globalPos);
}

frmmenu::frmmenu()
{
    // --- View
    mnuview = new QMenu(QStringLiteral("View"), this);
    exit = mnuview->addAction(QStringLiteral("Exit"));
    connectItem(exit, &frmmenu::exit_Click);

    // --- Game
    mnugame = new QMenu(QStringLiteral("Game"), this);
    mnuaway = mnugame->addMenu(QStringLiteral("Away Mode"));
    mnuawayon = mnuaway->addAction(QStringLiteral("On"));
    mnuawayon->setCheckable(true);
    connectItem(mnuawayon, &frmmenu::mnuawayon_Click);
    mnuawayoff = mnuaway->addAction(QStringLiteral("Off"));
    mnuawayoff->setCheckable(true);
    connectItem(mnuawayoff, &frmmenu::mnuawayoff_Click);

    mnubotmode = mnugame->addMenu(QStringLiteral("Bot Mode"));
    mnu8ball = mnubotmode->addAction(QStringLiteral("8 Ball"));
    mnu8ball->setCheckable(true);
    mnu8ball->setEnabled(false);
    connectItem(mnu8ball, &frmmenu::mnu8ball_Click);
    mnutriviabot = mnubotmode->addAction(QStringLiteral("Trivia Bot"));
    connectItem(mnutriviabot, &frmmenu::mnutriviabot_Click);

    mnuclearchat = mnugame->addAction(QStringLiteral("Clear Chat"));
    // Shown with the item; the lobby's chat input acts on the keys itself,
    // since this window is never the active one.
    mnuclearchat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuclearchat->setShortcutVisibleInContextMenu(true);
    connectItem(mnuclearchat, &frmmenu::mnuclearchat_Click);
    mnufavrules = mnugame->addAction(QStringLiteral("Customize Favorite Rules"));
    connectItem(mnufavrules, &frmmenu::mnufavrules_Click);
    mnueditpass = mnugame->addAction(QStringLiteral("Edit your Account/Password"));
    connectItem(mnueditpass, &frmmenu::mnueditpass_Click);
    mnufusecards = mnugame->addAction(QStringLiteral("Fuse Cards"));
    mnunewdeckhotkey = mnugame->addAction(QStringLiteral("Get New Deck"));
    mnurules = mnugame->addAction(QStringLiteral("See Rules"));
    mnurules->setEnabled(false);
    connectItem(mnurules, &frmmenu::mnurules_Click);
    mnusidegames = mnugame->addMenu(QStringLiteral("Side Games"));
    mnutreasurehunter = mnusidegames->addAction(QStringLiteral("Treasure Hunter"));
    mnutreasurehunter->setEnabled(false);

    // --- Command
    command = new QMenu(QStringLiteral("Command"), this);
    mnubuddyadd = command->addAction(QStringLiteral("Add to Buddy List"));
    connectItem(mnubuddyadd, &frmmenu::mnubuddyadd_Click);
    mnubuddydelete = command->addAction(QStringLiteral("Remove from Buddy Alert"));
    connectItem(mnubuddydelete, &frmmenu::mnubuddydelete_Click);
    ignore = command->addAction(QStringLiteral("Ignore"));
    connectItem(ignore, &frmmenu::ignore_Click);
    UnIgnore = command->addAction(QStringLiteral("UnIgnore"));
    connectItem(UnIgnore, &frmmenu::UnIgnore_Click);
    mnuplayer = command->addAction(QStringLiteral("Player's Stats"));
    connectItem(mnuplayer, &frmmenu::mnuplayer_Click);
    mnupm = command->addAction(QStringLiteral("Private Message"));
    connectItem(mnupm, &frmmenu::mnupm_Click);
    mnumaketrade = command->addAction(QStringLiteral("Negotiate a Trade"));

    // --- The top menus later subsystems fill
    challenge = new QMenu(QStringLiteral("challenge"), this);
    mnuchallengemenu = new QMenu(QStringLiteral("Games"), this);
    mnuendmatchrequests = new QMenu(QStringLiteral("End Matches"), this);

    for (const auto &[type, make] : joinedParts())
        parts_.emplace_back(type, make(*this));

    // The menus pop up over the dark lobby and boards: they take the same
    // dark look as those windows' own controls. Every menu is a window of its
    // own, so each is given the palette (it does not pass to submenus).
    const QPalette dark = DarkControlPalette();
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setPalette(dark);
}

frmmenu::~frmmenu() = default;

MenuPart &frmmenu::findPart(std::type_index type) const
{
    for (const auto &[t, part] : parts_) {
        if (t == type)
            return *part;
    }
    qFatal("A menu part was not joined at start: %s", type.name());
}

void JoinMenuPart(std::type_index type, MenuPartMaker make)
{
    for (const auto &[t, m] : joinedParts()) {
        if (t == type)
            return;
    }
    joinedParts().emplace_back(type, make);
}

void frmmenu::connectItem(QAction *item, void (frmmenu::*click)())
{
    connectItem(item, [this, click] { (this->*click)(); });
}

void frmmenu::connectItem(QAction *item, std::function<void()> click)
{
    connect(item, &QAction::triggered, this, [this, item, click = std::move(click)](bool checked) {
        // Qt flips a checkable item's tick before this runs; the procedure
        // decides the tick itself from the state before the click.
        if (item->isCheckable())
            item->setChecked(!checked);
        // A failure inside a menu procedure never escapes into the event loop.
        Steps<frmmenu>(this)(click);
    });
}
