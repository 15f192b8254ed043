#pragma once
// The moderation items of "Admin Controls" (laid out by admin::AdminMenu):
// warn, kick and ban the selected player, ban and unban a typed nickname, the
// IP checks, the ban list, the player's redeck, the topic and the server
// commands. Each item only sends the request; the server decides and answers
// with lines every client shows. The items keep no state.
//
// Reached through MenuItems<admin::ModerationMenu>(); joined after AdminMenu.
#include "core/frmmenu.h"

#include <QString>

namespace admin {

struct ModerationMenu : MenuPart {
    explicit ModerationMenu(frmmenu &menu);

    void mnuwarn_Click();
    void mnukick_Click();
    void mnuban_Click();
    void mnunicknameban_Click();
    void mnunicknameunban_Click();
    void mnusinglecheck_Click();
    void mnumassipcheck_Click();
    void mnubanlist_Click();
    void mnuredeck_Click();
    void mnuchangetopic_Click();
    void mnurevision_Click();
    void mnuchatclears_Click();
    void mnuturnoffgames_Click();
};

// The longest topic the server takes, counted before its blanks are encoded.
inline constexpr int kMostTopicCharacters = 180;

// The request lines, "" where the answer sends nothing.
// WARN, KICK or BAN for a player-list entry (its rank symbol removed) and a
// reason (blanks as "%20").
QString MeasureLine(const QString &word, const QString &entry, const QString &reason);
// NICKBAN for a typed nickname; none for a nickname holding a blank, which no
// nickname can hold (it would name another player).
QString NickBanLine(const QString &nick, const QString &reason);
// TOPIC for the answer of the topic box: none for an empty, all-blank or "2"
// answer (the length is the item's to check).
QString TopicLine(const QString &answer);
// CHANGEVERSION with the answer as typed: none for an empty or "2" answer.
QString RevisionLine(const QString &answer);

}  // namespace admin
