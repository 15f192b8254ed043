#pragma once
// What the practice server's referees have in common: the lines that end a
// match for one player, and the course of a card match (Cairnfold, card war)
// from the cards picked to the card taken.
// What a match brings is settled in the players' accounts (the card taken
// too), and the end lines carry the accounts' figures.
#include "tools/practiceserver/referee.h"

#include <QString>
#include <QStringList>

#include <array>

namespace practice {

// A card's name as it travels (blanks as "%20") and as it is (blanks as
// blanks).
QString CardOnWire(const QString &card);
QString CardFromWire(const QString &wire);

// The winner's take of a card match. Only a copy the loser's account still
// holds can be taken: a card picked for the match may have been sold or
// fused since, or never been held at all.
bool HoldsCopy(const Account &account, const QString &card);
// The strongest of cards by value (the first of equal ones) that the account
// still holds; empty when it holds none of them.
QString StrongestHeld(const QStringList &cards, const Account &account, int (*value)(const QString &));
// Settles the take of a card the loser holds (HoldsCopy): one copy goes from
// the loser's account to the winner's, and each of them hears the new count
// (CARD, 0 once the loser's last copy went), as after a trade.
void MoveTakenCard(Seats &seats, int winner, const QString &card);

// How a match ended for one player and what it brought.
struct MatchOutcome {
    const char *result;  // the result word of DISPLAY: "Win", "Loss" or "Draw"
    const char *gpWord;  // GPWIN, GPLOST or GPDRAW
    int gp;              // sent as it is added, sign included
    int exp;
};

// Settles what the match brought in the player's account (a loss takes no
// more GP than the account holds) and returns the lines that end the match
// for that player, all with the same figures: the GP line with the change as
// settled, EXP with the account's experience and level, then DISPLAY with the
// GP and experience after the match, the scores (own, then the opponent's),
// the result, the opponent's nickname and the result box (whether this player
// picks the cards to take, how many; 0 closes the box at once). DISPLAY's
// sixteen fields are followed by displayTail, as a card match's box wants
// them (CardMatchDisplayTail).
QStringList MatchEndLines(Account &account, const MatchOutcome &outcome, int own, int other, const QString &opponent,
                          bool picks, int cardsToTake, const QStringList &displayTail = {});

// MatchEndLines for the player in seat, from the account the seat names; a
// win is settled first (Seats::wins), so the lines carry all it brought.
QStringList SeatEndLines(Seats &seats, int seat, const MatchOutcome &outcome, int own, int other,
                         const QString &opponent, bool picks, int cardsToTake, const QStringList &displayTail = {});

// DISPLAY's fields 16 to 36 at the end of a card match: the cards the box
// offers to take from (twenty at the most, as on the wire), blanks for the
// rest, and lastField last (a field the client does not read).
QStringList CardMatchDisplayTail(const QStringList &cards, const QString &lastField);

// A card match: both players pick their cards and say they are ready; then
// they play; when the result leaves the winner a card to choose, the winner
// takes it. Each phase takes only its own words; a line of another phase
// goes on as a lobby line. A match under way that a player leaves is dropped
// for the one who stays (DROPGAME); one still picking is simply forgotten.
class CardMatchReferee : public Referee {
public:
    // What a card match brings, in GP and experience.
    static constexpr MatchOutcome kWin{"Win", "GPWIN", 20, 10};
    static constexpr MatchOutcome kLoss{"Loss", "GPLOST", -5, 5};
    static constexpr MatchOutcome kDraw{"Draw", "GPDRAW", 5, 5};

    bool handle(int seat, const QString &word, const QString &line) final;
    void leave(int seat) final;
    bool over() const final { return m_phase == Phase::Over; }
    bool decided() const final { return m_phase == Phase::Taking || m_phase == Phase::Over; }

protected:
    enum class Phase { Picking, Playing, Taking, Over };
    // The words that pick a card, say a player is ready and play; the take
    // is TAKECARD in every match that has one.
    struct Words {
        const char *pick;
        const char *ready;
        const char *play;
    };

    CardMatchReferee(Seats &seats, const Words &words);

    // A pick from a player not yet ready.
    virtual void pick(int seat, const QString &line) = 0;
    // True when the player's cards make a whole hand, so READY counts.
    virtual bool holdsWholeHand(int seat) const = 0;
    // Both players are ready: the match is under way.
    virtual void begin() = 0;
    virtual void play(int seat, const QString &line) = 0;
    // TAKECARD in the Taking phase.
    virtual void take(int, const QString &) {}

    Seats &m_seats;
    Phase m_phase = Phase::Picking;

private:
    void ready(int seat);

    Words m_words;
    std::array<bool, 2> m_ready{};
};

}  // namespace practice
