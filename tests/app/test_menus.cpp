// The menu window as the program builds it: every pop-up menu's items in order,
// with their captions, shortcuts, ticks and whether they start enabled. The
// items come from several subsystems; the menus must read the same whichever
// folder builds them.
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"

#include <gtest/gtest.h>

#include <QKeySequence>

namespace {

// One line per item, submenus indented under their entry:
//   "caption [shortcut] (checkable) (off)"
void listItems(const QMenu *menu, const QString &indent, QStringList &out)
{
    // Appends to the caller's list in the order the menu shows its items, going down into a
    // submenu straight after the entry that holds it.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            // A separator is written as a line of its own, so one that is moved or lost also
            // changes the result.
            out << indent + "----";
            continue;
        }
        QString line = indent + a->text();
        if (!a->shortcut().isEmpty())
            line += " [" + a->shortcut().toString() + "]";
        if (a->isCheckable())
            line += " (checkable)";
        // Hidden takes the place of off, so an item that is both reads only "(hidden)". The marks
        // describe the item itself: the entries below "Admin Controls (hidden)" are still listed,
        // without a mark of their own.
        if (!a->isVisible())
            line += " (hidden)";
        else if (!a->isEnabled())
            line += " (off)";
        out << line;
        // Each level adds two spaces, so "Nickname Ban", two levels below its menu, starts with
        // four.
        if (a->menu())
            listItems(a->menu(), indent + "  ", out);
    }
}

QStringList items(const QMenu *menu)
{
    QStringList out;
    listItems(menu, QString(), out);
    return out;
}

}  // namespace

TEST(MenuWindow, EveryMenuListsItsItemsInOrder)
{
    ResetGlobals();
    // These tests have no fixture. A menu window left by an earlier test could carry changed ticks
    // or enabled states, so it is dropped and built anew from the reset globals.
    Forms::unload<frmmenu>();
    const frmmenu &m = Forms::get<frmmenu>();

    const struct {
        const char *name;
        const QMenu *menu;
        // The marks must stand in the order in which listItems adds them: shortcut, then
        // checkable, then hidden or off, as in "8 Ball (checkable) (off)".
        QStringList expected;
    } menus[] = {
        {"View", m.mnuview, {"Exit"}},
        {"Game",
         m.mnugame,
         {"Admin Login", "Away Mode", "  On (checkable)", "  Off (checkable)", "Bot Mode", "  8 Ball (checkable) (off)",
          "  Trivia Bot", "Card Enchanting (off)", "Clear Chat [Ctrl+A]", "Customize Favorite Rules",
          "Edit your Account/Password", "Exchange SP", "  To GP", "  To Tokens", "Fuse Cards", "Gamble for Card",
          "Get New Deck", "MP3 Player", "See Rules (off)", "Side Games", "  Lottery",
          "  Treasure Hunter (1 Token) (off)", "Statistic Cards", "  Print Stat Card", "  Store Stats in TXT File"}},
        {"Command",
         m.command,
         {"Add to Buddy List", "Remove from Buddy Alert", "Ignore", "UnIgnore", "Player's Stats", "Private Message",
          "Negotiate a Trade", "Admin Controls (hidden)", "  Warn", "  Kick", "  Ban", "  Special Bans", "    Nickname Ban",
          "    Nickname Unban", "  IP Check", "    Single IP Check", "    Mass IP Check", "  End User's Match",
          "  Grant Trivia Access", "  Invoke Redeck on User", "  Change Topic", "  Ban/Unban List", "  Set Pass Key",
          "  Quickdata", "    Check All", "    # of Cards Given", "    # of GP Given", "    # of Redecks",
          "    # of Sold Cards", "    User Playing/Opponent", "    User's GP", "    User's SP",
          "  Remote Server Commands", "    Change Minimum Revision", "    Chat Clears", "    Turn On/Off Games",
          "  Set Admin Statuses", "    Set User as Regular", "    Set User as Helper", "    Set User as SubAdmin",
          "    Set User as Admin"}},
        {"challenge", m.challenge, {"Decline", "Decline and Ignore this user"}},
        {"Games",
         m.mnuchallengemenu,
         {"Radu Zuzo", "  Random", "  Regular", "Cairnfold", "  Regular", "  Randomized", "  Ghost Rules",
          "Orrowind", "  None", "  Regular", "Connect Four", "Memory", "Paper, Rock, and Scissors", "TicTacToe", "----",
          "Single Player Games (off)", "Minesweeper", "Tetris"}},
        {"End Matches", m.mnuendmatchrequests, {"Request Admin to End Match", "Request Stalemate"}},
    };
    for (const auto &c : menus) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.menu, nullptr);
        EXPECT_EQ(c.menu->title(), QLatin1String(c.name));
        // Compares the whole list at once, so an extra, missing or moved item fails. The joined
        // text in the message shows what the menu really held.
        EXPECT_EQ(items(c.menu), c.expected) << items(c.menu).join(" | ").toStdString();
    }
    // Not reached when the ASSERT above fails, which is one more reason for the unload at the
    // start of each test.
    Forms::unload<frmmenu>();
}

// Builds the window twice in one run. A builder that kept its items from the first window and
// added to them would return a longer list the second time, and one that built only once would
// return a shorter one.
TEST(MenuWindow, ARebuiltWindowRebuildsEverySubsystemsItems)
{
    ResetGlobals();
    Forms::unload<frmmenu>();
    const QStringList first = items(Forms::get<frmmenu>().mnuchallengemenu) + items(Forms::get<frmmenu>().challenge) +
                              items(Forms::get<frmmenu>().mnuendmatchrequests);
    Forms::unload<frmmenu>();
    const QStringList again = items(Forms::get<frmmenu>().mnuchallengemenu) + items(Forms::get<frmmenu>().challenge) +
                              items(Forms::get<frmmenu>().mnuendmatchrequests);
    // Without this, two empty lists would compare as equal and the test would pass on nothing.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(again, first) << "items are made once per window, never twice";
    Forms::unload<frmmenu>();
}
