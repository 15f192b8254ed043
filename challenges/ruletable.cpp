/*
 * Translates Cairnfold rules between a rule set, the lines on the wire and the lines shown in the
 * boxes, by walking one table with a row per rule. An outgoing challenge goes from a rule set
 * through ChallengeLine. An incoming one goes from its fields to ChallengeBoxLines, and
 * RuleSetFromBoxLines turns such lines back into a rule set, from which ChallengeYesLine can build
 * the acceptance. The box texts and the test texts of the table must therefore stay in step. Trade
 * rule one has no field on the wire and is worked out from the other trade fields.
 */
#include "challenges/ruletable.h"

#include "core/linesplit.h"

#include <algorithm>
#include <vector>

namespace challenges {

namespace {

using R = ChallengeRuleSet;

// clang-format off
// trade, item, flag, value,
// composer's item, challenge box's line, rules box's line, favourites key,
// sent field, sent value field, word for on, word for off,
// box order (trade: rank), rules box order, drawn,
// accept's test, its text, value word
const RuleSpelling kRules[] = {
    {false, 0, &R::gstrRandom, nullptr, u"random", u"random", u"Random", u"random", 3, -1, u"Random", u"Normal", 27, 26, true, BoxTest::Equal, u"random", -1},
    {false, 1, &R::gstrOpen, nullptr, u"open", u"open", u"Open", u"open", 2, -1, u"Open", u"Basic", 26, 25, true, BoxTest::Equal, u"open", -1},
    {false, 2, &R::gstrNoDupes, nullptr, u"no dupes", u"no dupes", u"No dupes", u"no dupes", 5, -1, nullptr, nullptr, 24, 23, true, BoxTest::Equal, u"no dupes", -1},
    {false, 3, &R::gstrNoCcs, nullptr, u"no ccs", u"no ccs", u"no ccs", u"no ccs", 10, -1, nullptr, nullptr, 13, 14, true, BoxTest::Equal, u"no ccs", -1},
    {false, 4, &R::gstrTraditional, nullptr, u"traditional", u"traditional", u"Traditional", u"traditional", 13, -1, nullptr, nullptr, 15, 16, true, BoxTest::Equal, u"traditional", -1},
    {false, 5, &R::gstrSame, nullptr, u"same", u"same", u"Same", u"same", 11, -1, nullptr, nullptr, 17, 18, true, BoxTest::Equal, u"same", -1},
    {false, 6, &R::gstrWall, nullptr, u"wall", u"wall", u"Wall", u"wall", 18, -1, nullptr, nullptr, 8, 9, true, BoxTest::Equal, u"wall", -1},
    {false, 7, &R::gstrMirror, nullptr, u"mirror", u"mirror", u"Mirror", u"mirror", 21, -1, nullptr, nullptr, 5, 7, true, BoxTest::Equal, u"mirror", -1},
    {false, 8, &R::gstrMaxLevel, &R::gstrMaxLevelValue, u"max lvl", u"max lvl: ", u"maxlvl: ", u"max lvl", 8, 9, nullptr, nullptr, 21, 22, true, BoxTest::Contains, u"max lvl", 2},
    {false, 9, &R::gstrMinLevel, &R::gstrMinLevelValue, u"min lvl", u"min lvl: ", u"minlvl: ", u"min lvl", 14, 15, nullptr, nullptr, 20, 21, true, BoxTest::Contains, u"min lvl", 2},
    {false, 10, &R::gstrElemental, nullptr, u"elemental", u"elemental", u"Elemental", u"elemental", 22, -1, nullptr, nullptr, 4, 4, true, BoxTest::Equal, u"elemental", -1},
    {false, 11, &R::gstrCombo, nullptr, u"combo", u"combo", u"Combo", u"combo", 20, -1, nullptr, nullptr, 6, 8, true, BoxTest::Equal, u"combo", -1},
    {false, 12, &R::gstrPlus, nullptr, u"plus", u"plus", u"Plus", u"plus", 12, -1, nullptr, nullptr, 18, 19, true, BoxTest::Equal, u"plus", -1},
    {false, 13, &R::gstrCross, nullptr, u"cross", u"cross", u"Cross", u"cross", 25, -1, nullptr, nullptr, 1, 1, true, BoxTest::Equal, u"cross", -1},
    {false, 14, &R::gstrOrder, nullptr, u"order", u"order", u"Order", u"order", 24, -1, nullptr, nullptr, 2, 2, true, BoxTest::Equal, u"order", -1},
    {false, 15, &R::gstrNeutral, nullptr, u"neutral", u"neutral", u"Neutral", u"neutral", 23, -1, nullptr, nullptr, 3, 3, true, BoxTest::Equal, u"neutral", -1},
    {false, 16, &R::gstrWager, &R::gstrWagerAmount, u"wager", u"wager: ", u"wager: ", u"wager", 16, 17, nullptr, nullptr, 9, 12, false, BoxTest::Contains, u"wager", 1},
    {false, 17, &R::gstrReverse, nullptr, u"reverse", u"reverse", u"Reverse", u"reverse", 26, -1, nullptr, nullptr, 19, 20, true, BoxTest::Equal, u"reverse", -1},
    {false, 18, &R::gstrMinus, nullptr, u"minus", u"minus", u"Minus", u"minus", 27, -1, nullptr, nullptr, 22, 27, true, BoxTest::Equal, u"minus", -1},
    {false, 19, &R::gstrSetWall, &R::gstrSetWallValue, u"set wall", u"set wall: ", u"set wall: ", u"set wall", 29, 30, nullptr, nullptr, 25, 13, true, BoxTest::LowerContains, u"set wall", 2},
    {false, 20, &R::gstrSuddenDeath, nullptr, u"sudden death", u"sudden death", u"Sudden Death", u"sudden death", 39, -1, nullptr, nullptr, 10, 6, true, BoxTest::Equal, u"sudden death", -1},
    {false, 21, &R::gstrImmune, nullptr, u"immune", u"immune", u"Immune", u"immune", 32, -1, nullptr, nullptr, 14, 24, true, BoxTest::Equal, u"immune", -1},
    {false, 22, &R::gstrEliteLeague, nullptr, u"elite league", u"elite league", u"Elite League", u"elite league", 31, -1, nullptr, nullptr, 16, 5, false, BoxTest::Equal, u"elite league", -1},
    {false, 23, &R::gstrTournamentPlay, nullptr, u"t play", u"tournament play", u"tournament play", u"tournament play", 28, -1, nullptr, nullptr, 23, 15, false, BoxTest::Equal, u"tournament play", -1},
    {false, 24, &R::gstrAssault, nullptr, u"assault", u"assault", u"Assault", u"assault", 38, -1, nullptr, nullptr, 12, 10, false, BoxTest::Equal, u"assault", -1},
    {false, 25, &R::gstrStarter, &R::gstrStarterValue, u"starter", u"starter: ", u"starter: ", u"starter", 36, 37, nullptr, nullptr, 11, 11, true, BoxTest::Starter, u"starter", -1},
    {false, 26, &R::gstrSkip, nullptr, u"skip", u"skip", u"Skip", u"skip", 40, -1, nullptr, nullptr, 7, 17, true, BoxTest::Equal, u"skip", -1},
    {true, 0, &R::gstrTradeDifference, nullptr, u"difference", u"trade rule: difference", u"trade rule: difference", nullptr, 7, -1, nullptr, nullptr, 6, 34, true, BoxTest::TradeWord, u"difference", -1},
    {true, 1, &R::gstrTradeNone, nullptr, u"none", u"trade rule: none", u"trade rule: none", nullptr, 4, -1, nullptr, nullptr, 7, 35, true, BoxTest::TradeWord, u"none", -1},
    {true, 2, &R::gstrTradeOne, nullptr, u"one", u"trade rule: one", u"trade rule: one", nullptr, -1, -1, nullptr, nullptr, 0, 36, true, BoxTest::TradeOne, u"one", -1},
    {true, 3, &R::gstrTradeTwo, nullptr, u"two", u"trade rule: two", u"trade rule: two", nullptr, 33, -1, nullptr, nullptr, 2, 29, true, BoxTest::TradeWord, u"two", -1},
    {true, 4, &R::gstrTradeThree, nullptr, u"three", u"trade rule: three", u"trade rule: three", nullptr, 34, -1, nullptr, nullptr, 3, 31, true, BoxTest::TradeWord, u"three", -1},
    {true, 5, &R::gstrTradeFour, nullptr, u"four", u"trade rule: four", u"trade rule: four", nullptr, 35, -1, nullptr, nullptr, 4, 32, true, BoxTest::TradeWord, u"four", -1},
    {true, 6, &R::gstrTradeAll, nullptr, u"all", u"trade rule: all", u"trade rule: all", nullptr, 6, -1, nullptr, nullptr, 5, 33, true, BoxTest::TradeWord, u"all", -1},
    {true, 7, &R::gstrTradeDirect, nullptr, u"direct", u"trade rule: direct", u"trade rule: direct", nullptr, 19, -1, nullptr, nullptr, 1, 28, true, BoxTest::TradeWord, u"direct", -1},
    {true, 8, &R::gstrCapture, nullptr, u"capture", u"trade rule: capture", u"trade rule: capture", nullptr, 41, -1, nullptr, nullptr, 8, 30, true, BoxTest::TradeWord, u"capture", -1},
};
// clang-format on

const QString kOn = QStringLiteral("1");

// Only the exact text "1" is on; an empty text, "0" or anything else counts as off.
bool isOn(const QString &flag) { return flag == kOn; }

// The table's rows sorted by one of its order columns.
std::vector<const RuleSpelling *> orderedBy(int RuleSpelling::*order, bool trade)
{
    // These are pointers into kRules, not copies. The table lives as long as the program, so the
    // lists cached from this result stay valid.
    std::vector<const RuleSpelling *> rows;
    for (const RuleSpelling &r : kRules)
        if (r.trade == trade)
            rows.push_back(&r);
    // Ascending order: among the game rules cross, with box order 1, comes first and random, with
    // 27, last. Rows with equal numbers would keep their table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [order](const RuleSpelling *a, const RuleSpelling *b) { return a->*order < b->*order; });
    return rows;
}

const std::vector<const RuleSpelling *> &boxGameRules()
{
    // Sorted at the first call and kept, since the table never changes.
    static const auto rows = orderedBy(&RuleSpelling::boxOrder, false);
    return rows;
}

// For trade rules the column is a rank. When several trade fields hold "1", ChallengeBoxLines
// shows the first hit in this order, so direct (1) wins over two (2). Trade rule one (0) has no
// field and is handled apart.
const std::vector<const RuleSpelling *> &boxTradeRules()
{
    static const auto rows = orderedBy(&RuleSpelling::boxOrder, true);
    return rows;
}

// Game and trade rules are sorted together here, which orderedBy cannot do. Game rules hold the
// numbers 1 to 27 and trade rules 28 to 36, so the trade line comes last in the box.
const std::vector<const RuleSpelling *> &rulesBoxRows()
{
    static const auto rows = [] {
        std::vector<const RuleSpelling *> all;
        for (const RuleSpelling &r : kRules)
            all.push_back(&r);
        std::stable_sort(all.begin(), all.end(), [](const RuleSpelling *a, const RuleSpelling *b) {
            return a->rulesBoxOrder < b->rulesBoxOrder;
        });
        return all;
    }();
    return rows;
}

// The texts come out in table order, so the row order of kRules has to agree with its item column.
// Trade rows have no favourites key, which is why FavouriteKeys asks for game rules alone.
QStringList items(bool trade, bool favourites)
{
    QStringList out;
    for (const RuleSpelling &r : kRules)
        if (r.trade == trade)
            out << QString::fromUtf16(favourites ? r.favouritesKey : r.composerItem);
    return out;
}

// A field of a received line, or empty when the rule has no place there.
const QString &receivedField(const ChallengeFields &f, int sentField)
{
    // Static because the function returns a reference: the empty answer has to outlive the call.
    static const QString none;
    const int k = ReceivedField(sentField);
    return k >= 0 && k < static_cast<int>(f.size()) ? f[k] : none;
}

// The fields of the line as sent (first) or accepted, filled from the table.
QString ruleLine(const ChallengeRuleSet &rules, const QString &word, const QString &nick, bool acceptance)
{
    // A challenge has fields 0 to 41. The acceptance has one fewer, because no dupes, sent field
    // 5, is left out of it. The table covers each field from 2 on, so no position is left
    // unfilled.
    QStringList f(acceptance ? 41 : 42);
    f[0] = word;
    f[1] = nick;
    auto place = [&](int sentField, const QString &text) {
        const int k = acceptance ? AcceptanceField(sentField) : sentField;
        // Skips the -1 of a field without a place in the acceptance, and keeps a table entry from
        // overwriting the word or the nick in fields 0 and 1.
        if (k >= 2 && k < f.size())
            f[k] = text;
    };
    for (const RuleSpelling &r : kRules) {
        if (r.sentField < 0)
            continue;
        const QString &flag = rules.*(r.flag);
        // Random and open travel as words: field 3 is "Random" or "Normal", field 2 "Open" or
        // "Basic". An empty flag gives the off word too. The other flags go out exactly as held.
        if (r.sentOn)
            place(r.sentField, QString::fromUtf16(isOn(flag) ? r.sentOn : r.sentOff));
        else
            place(r.sentField, flag);
        if (r.value)
            place(r.valueSentField, rules.*(r.value));
    }
    // An unset value joins as an empty piece and leaves two blanks in a row. With max level off,
    // fields 8 and 9 are "0" and empty, and the fields after them keep their positions when the
    // line is split at single blanks.
    return f.join(QLatin1Char(' '));
}

// The rule word of a trade-rule line: what follows "trade rule:" and its blanks.
QString tradeRuleWord(const QString &lower)
{
    static const QString head = QStringLiteral("trade rule:");
    // The caller has already found the head in the line. Without it indexOf would give -1 and the
    // cut below would fall at a meaningless place.
    const qsizetype at = lower.indexOf(head);
    QString word = lower.mid(at + head.size());
    qsizetype start = 0;
    while (start < word.size() && word.at(start) == QLatin1Char(' '))
        ++start;
    return word.mid(start);
}

}  // namespace

std::span<const RuleSpelling> RuleSpellings()
{
    return kRules;
}

// Compares member pointers, not texts. A pointer to a value member such as gstrWagerAmount matches
// no row and gives nullptr, so the result needs a check unless the argument is known to be a flag.
const RuleSpelling *RuleByFlag(QString ChallengeRuleSet::*flag)
{
    for (const RuleSpelling &r : kRules)
        if (r.flag == flag)
            return &r;
    return nullptr;
}

QStringList ComposerGameItems() { return items(false, false); }
QStringList ComposerTradeItems() { return items(true, false); }
QStringList FavouriteKeys() { return items(false, true); }

// The relayed line has five more fields after field 4 and another one after sent field 15. Sent
// field 5 arrives at 10, 15 at 20 and 16 at 22; the wager amount moves from 17 to 23, and the kind
// from 42 to 48, the last slot of ChallengeFields.
int ReceivedField(int sentField)
{
    if (sentField < 0 || sentField > 42)
        return -1;
    if (sentField <= 4)
        return sentField;
    if (sentField <= 15)
        return sentField + 5;
    return sentField + 6;
}

// Closes the gap left by no dupes: 4 stays 4, 6 becomes 5, and 41 becomes 40, the last field of
// the acceptance. The kind, sent field 42, has no place there.
int AcceptanceField(int sentField)
{
    if (sentField < 0 || sentField == 5 || sentField > 41)
        return -1;
    return sentField < 5 ? sentField : sentField - 1;
}

QString ChallengeLine(const ChallengeRuleSet &rules, const QString &opponent, const QString &kind)
{
    QString line = ruleLine(rules, QStringLiteral("CHALLENGE"), opponent, false);
    // The kind becomes field 42, which CairnfoldBoxLook reads at 48 in the relayed line. An empty
    // kind adds no blank either, so the line then ends with field 41.
    if (!kind.isEmpty())
        line += QLatin1Char(' ') + kind;
    return line;
}

QString ChallengeYesLine(const ChallengeRuleSet &rules, const QString &challenger)
{
    return ruleLine(rules, QStringLiteral("CHALLENGEYES"), challenger, true);
}

// Makes explicit what the wire leaves unsaid: with no trade flag at "1", trade rule one applies.
// Its own flag is among those tested, so a second call changes nothing.
void ImplyTradeOne(ChallengeRuleSet &rules)
{
    for (const RuleSpelling &r : kRules)
        if (r.trade && isOn(rules.*(r.flag)))
            return;
    rules.gstrTradeOne = kOn;
}

QStringList ChallengeBoxLines(const ChallengeFields &f)
{
    QStringList lines;
    for (const RuleSpelling *r : boxGameRules()) {
        // A field missing from a short line reads as empty and so as off, for the flags sent as
        // words as well.
        const QString &field = receivedField(f, r->sentField);
        const bool on = r->sentOn ? field == QStringView(r->sentOn) : isOn(field);
        if (!on)
            continue;
        // Rows with a value end their box text in a colon and a blank, so "max lvl: " with value
        // field "7" gives "max lvl: 7". The starter is worded for the challenged player, who sees
        // this box: "1", the challenger starts, reads "opponent".
        QString line = QString::fromUtf16(r->boxLine);
        if (r->test == BoxTest::Starter)
            line += receivedField(f, r->valueSentField) == kOn ? QStringLiteral("opponent") : QStringLiteral("you");
        else if (r->value)
            line += receivedField(f, r->valueSentField);
        lines << line;
    }

    // One trade line. Trade rule one is never sent: every trade field "0"
    // stands for it. A field that is neither "0" nor "1" rules out one
    // without naming another, and then no trade line is shown.
    const RuleSpelling *one = nullptr;
    // Only an exact "0" keeps this true. A line cut short has empty trade fields and so does not
    // pass for trade rule one.
    bool allOff = true;
    for (const RuleSpelling *r : boxTradeRules()) {
        if (r->sentField < 0) {
            one = r;
            continue;
        }
        if (receivedField(f, r->sentField) != QLatin1String("0"))
            allOff = false;
    }
    if (allOff && one) {
        lines << QString::fromUtf16(one->boxLine);
        return lines;
    }
    for (const RuleSpelling *r : boxTradeRules()) {
        if (r->sentField >= 0 && isOn(receivedField(f, r->sentField))) {
            lines << QString::fromUtf16(r->boxLine);
            break;
        }
    }
    return lines;
}

ChallengeBoxLook CairnfoldBoxLook(const ChallengeFields &f)
{
    const QString &kind = f[48];
    ChallengeBoxLook look{QStringLiteral("kvnormal"), QStringLiteral("skins/kv-normal.jpg"), true};
    if (kind == QLatin1String("1"))
        look = {QStringLiteral("ghost"), QStringLiteral("skins/kv-ghost.jpg"), false};
    else if (kind == QLatin1String("2"))
        look = {QStringLiteral("randomized"), QStringLiteral("skins/kv-random.jpg"), false};
    // Any other kind is shown as a normal challenge: the player sees its rules.

    if (!look.listVisible) {
        // The two kinds without a visible list still show it when a rule with drawn false is on:
        // wager, elite league, tournament play or assault. A ghost challenge with a wager lists
        // its rules; one with just same on does not.
        for (const RuleSpelling &r : kRules) {
            if (!r.drawn && r.sentField >= 0 && isOn(receivedField(f, r.sentField))) {
                look.listVisible = true;
                break;
            }
        }
    }
    return look;
}

// Reads back the texts ChallengeBoxLines writes. A line that matches no row is ignored, and
// without a trade line all trade flags stay "0", so trade rule one is not implied here.
ChallengeRuleSet RuleSetFromBoxLines(const QStringList &lines)
{
    ChallengeRuleSet rules = ChallengeRuleSet::cleared();
    for (const QString &line : lines) {
        const QString lower = line.toLower();
        // Parts the two sorts of line before any row is tried, so a trade line cannot switch on a
        // game rule, nor a game line a trade rule.
        const bool tradeLine = lower.contains(QLatin1String("trade rule:"));
        for (const RuleSpelling &r : kRules) {
            const QString test = QString::fromUtf16(r.testText);
            bool match = false;
            switch (r.test) {
            // The whole line must match, which keeps "set wall: 5" from switching on wall as well.
            // Rows whose line goes on with a value need the looser tests below.
            case BoxTest::Equal: match = !tradeLine && line == test; break;
            case BoxTest::Contains:
            case BoxTest::Starter: match = !tradeLine && line.contains(test); break;
            case BoxTest::LowerContains: match = !tradeLine && lower.contains(test); break;
            case BoxTest::TradeWord: match = tradeLine && lower.contains(test); break;
            // "trade rule: none" also contains "one", so a plain search would set both rules. The
            // word after the head is taken instead and refused when it begins with "n".
            case BoxTest::TradeOne: {
                if (!tradeLine)
                    break;
                const QString word = tradeRuleWord(lower);
                match = word.contains(test) && !word.startsWith(QLatin1Char('n'));
                break;
            }
            }
            if (!match)
                continue;
            rules.*(r.flag) = kOn;
            // The box speaks to the challenged player, so "you" becomes "2" and "opponent" becomes
            // "1". Other values are picked by word number, counted from 0: word 2 of "max lvl: 7"
            // is "7", word 1 of "wager: 50" is "50".
            if (r.test == BoxTest::Starter)
                rules.*(r.value) = line.contains(QLatin1String("you")) ? QStringLiteral("2") : QStringLiteral("1");
            else if (r.value && r.valueWord >= 0)
                rules.*(r.value) = SplitFields(line)[r.valueWord];
        }
    }
    return rules;
}

// Trade rule one is listed only when its own flag is "1", so a set with all trade flags "0" shows
// no trade line unless ImplyTradeOne has run on it.
QStringList RulesBoxLines(const ChallengeRuleSet &rules, bool creator)
{
    QStringList lines;
    for (const RuleSpelling *r : rulesBoxRows()) {
        if (!isOn(rules.*(r->flag)))
            continue;
        QString line = QString::fromUtf16(r->rulesBoxLine);
        if (r->test == BoxTest::Starter) {
            // "1" the challenger starts, "2" the challenged player.
            const QString &starter = rules.*(r->value);
            // The same value reads differently on the two sides: "1" is "you" for the creator and
            // "opponent" for the other player. An empty value reads "opponent" on both.
            const bool you = creator ? starter == kOn : starter == QLatin1String("2");
            line += you ? QStringLiteral("you") : QStringLiteral("opponent");
        } else if (r->value) {
            line += rules.*(r->value);
        }
        lines << line;
    }
    return lines;
}

}  // namespace challenges
