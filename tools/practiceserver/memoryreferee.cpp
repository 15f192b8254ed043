/*
 * Runs a game of finding pairs among face-down places. Each request passes through play, which
 * checks the seat, the place and the pick number, and then through pick, which reveals the card
 * and settles score and turn. Between the two picks of a turn the state is m_firstPick: -1 while
 * the first is awaited, else the place lying open.
 */
#include "tools/practiceserver/memoryreferee.h"

#include "platform/clock.h"
#include "tools/practiceserver/cairnfoldreferee.h"
#include "tools/practiceserver/refereeparts.h"

#include <utility>

namespace practice {

namespace {

// A whole number 0 .. limit-1 written plainly, else -1.
int plainIndex(const QString &field, int limit)
{
    bool ok = false;
    const int n = field.toInt(&ok);
    return ok && n >= 0 && n < limit ? n : -1;
}

}  // namespace

MemoryReferee::MemoryReferee(Seats &seats, const QStringList &layout)
    : ScoredSideGameReferee(seats), m_layout(layout)
{
    // Pads a short layout with empty names and cuts a long one, so that each place from 0 to 23
    // can be indexed.
    m_layout.resize(kPlaces);
}

QStringList MemoryReferee::ShuffledLayout()
{
    // Ten names in the deck, twelve pairs on the board: the first names
    // come twice over.
    QStringList names = PracticeCardNames();
    for (QString &name : names)
        name = CardOnWire(name);
    QStringList layout;
    // Pair 10 takes names[10 % 10], the first name again, which then lies on four places. Two of
    // those match in whatever combination, because pick compares names.
    for (int pair = 0; pair < kPlaces / 2 && !names.isEmpty(); ++pair)
        layout << names[pair % names.size()] << names[pair % names.size()];
    platform::Clock &source = platform::Clock::instance();
    for (int i = int(layout.size()) - 1; i > 0; --i)
        layout.swapItemsAt(i, source.randomInt(0, i));
    return layout;
}

void MemoryReferee::start()
{
    m_seats.sendToBoth("MEMORYTURN 1");
}

bool MemoryReferee::play(int seat, const QString &word, const QString &line)
{
    if (word != "MEMORYSLOT")
        return false;
    // "MEMORYSLOT <place> <pick>": the mover's, with the pick it expects and
    // a place still face down. Anything else gives the mover its pick again.
    if (seat != m_mover)
        return true;
    const int place = plainIndex(line.section(' ', 1, 1), kPlaces);
    const int pickNumber = line.section(' ', 2, 2).toInt();
    const int expected = m_firstPick < 0 ? 1 : 2;
    // The test for -1 must come first, since the place indexes m_matched next. The last test keeps
    // a card from being paired with itself. A pick number that is missing or not a number reads as
    // 0 and so is not the expected one.
    if (place < 0 || pickNumber != expected || m_matched[place] || place == m_firstPick) {
        if (m_firstPick < 0)
            m_seats.sendTo(m_mover, QString("MEMORYTURN %1").arg(m_mover));
        else
            m_seats.sendTo(m_mover, QString("MEMORYSLOT %1 %2 0 1").arg(m_layout[m_firstPick]).arg(m_firstPick));
        return true;
    }
    pick(place, pickNumber);
    return true;
}

void MemoryReferee::pick(int place, int pickNumber)
{
    const QString card = m_layout[place];
    if (pickNumber == 1) {
        m_firstPick = place;
        // Only the mover picks again.
        m_seats.sendTo(m_mover, QString("MEMORYSLOT %1 %2 0 1").arg(card).arg(place));
        m_seats.sendTo(3 - m_mover, QString("MEMORYSLOT %1 %2 0 0").arg(card).arg(place));
        return;
    }
    // Cleared before the cards are compared, so that after a match and a miss alike the next
    // request must be pick 1.
    const int first = std::exchange(m_firstPick, -1);
    m_seats.sendToBoth(QString("MEMORYSLOT %1 %2 1 0").arg(card).arg(place));
    if (m_layout[first] != card) {
        m_mover = 3 - m_mover;
        m_seats.sendToBoth(QString("MEMORYTURN %1").arg(m_mover));
        return;
    }
    m_matched[first] = m_matched[place] = true;
    ++m_scores[m_mover - 1];
    m_seats.sendToBoth(QString("MEMORYMATCH %1 %2").arg(first).arg(place));
    m_seats.sendToBoth(QString("MEMORYSCORE %1 %2").arg(m_scores[0]).arg(m_scores[1]));
    // Scores count pairs: 7 and 5 make 12, and no place is left face down.
    if (m_scores[0] + m_scores[1] == kPlaces / 2) {
        finish();
        return;
    }
    // A pair keeps the turn.
    m_seats.sendToBoth(QString("MEMORYTURN %1").arg(m_mover));
}

std::unique_ptr<Referee> MakeMemoryReferee(Seats &seats, const MatchStart &)
{
    return std::make_unique<MemoryReferee>(seats, MemoryReferee::ShuffledLayout());
}

}  // namespace practice
