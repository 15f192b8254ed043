#include "tools/practiceserver/relay.h"

#include <algorithm>
#include <array>

namespace practice {

namespace {

// The one-word challenges besides Cairnfold's: every one carries the player
// information; the card games add one unread field and their mode.
struct Kind {
    const char *word;
    bool hasMode;
};
constexpr std::array<Kind, 7> kKinds{{
    {"ORROWINDCHALLENGE", true},
    {"CWCHALLENGE", true},
    {"TTTCHALLENGE", false},
    {"MEMORYCHALLENGE", false},
    {"PRSCHALLENGE", false},
    {"CONNECT4CHALLENGE", false},
    {"MAKETRADE", false},
}};

constexpr std::array<Acceptance, 8> kAcceptances{{
    {"CHALLENGEYES", "CHALLENGE", nullptr, nullptr, "PICKCARDS"},
    // The challenger learns its seat before both are asked for cards.
    {"ORROWINDYES", "ORROWINDCHALLENGE", "ORROWINDYES", nullptr, "ORROWINDPICKCARDS"},
    {"CWCHALLENGEYES", "CWCHALLENGE", "CWYES", nullptr, "CWPICKCARDS"},
    {"TTTCHALLENGEYES", "TTTCHALLENGE", "TTTYES", nullptr, nullptr},
    {"MEMORYCHALLENGEYES", "MEMORYCHALLENGE", "MEMORYYES", nullptr, nullptr},
    {"PRSCHALLENGEYES", "PRSCHALLENGE", "PRSYES 1", "PRSYES 0", nullptr},
    {"C4CHALLENGEYES", "CONNECT4CHALLENGE", "C4YES", nullptr, "C4START"},
    {"INITIATETRADE", "MAKETRADE", "TRADEYES", nullptr, "TRADESTART"},
}};

const Kind *findKind(const QString &word)
{
    for (const Kind &k : kKinds)
        if (word == QLatin1String(k.word))
            return &k;
    return nullptr;
}

// Where a Cairnfold field of the challenger's line lands in the relayed one.
int relayedField(int sent)
{
    if (sent >= 2 && sent <= 4)
        return sent;
    if (sent >= 5 && sent <= 15)
        return sent + 5;
    if (sent >= 16 && sent <= 42)
        return sent + 6;
    return -1;
}

constexpr int kLastSentField = 42;
constexpr int kServerField = 21;

QString relayedCairnfold(const QString &challenger, const QStringList &sent)
{
    // Single blanks: an empty rule value is an empty field and stays one.
    const int lastSent = std::min(int(sent.size()) - 1, kLastSentField);
    const int last = std::max(kServerField, relayedField(lastSent));
    QStringList out(last + 1);
    out[0] = "CHALLENGE";
    out[1] = challenger;
    for (int i = 0; i < kPlayerInfo.size(); ++i)
        out[5 + i] = kPlayerInfo[i];
    out[kServerField] = "0";
    for (int i = 2; i <= lastSent; ++i)
        out[relayedField(i)] = sent[i];
    return out.join(' ');
}

}  // namespace

bool IsChallengeWord(const QString &word)
{
    return word == "CHALLENGE" || findKind(word);
}

QString ChallengeTarget(const QString &line)
{
    if (!IsChallengeWord(line.section(' ', 0, 0)))
        return QString();
    return line.section(' ', 1, 1);
}

QString RelayedChallenge(const QString &challenger, const QString &line)
{
    if (ChallengeTarget(line).isEmpty())
        return QString();
    const QStringList sent = line.split(' ');
    if (sent[0] == "CHALLENGE")
        return relayedCairnfold(challenger, sent);
    QStringList out{sent[0], challenger};
    out << kPlayerInfo;
    if (findKind(sent[0])->hasMode) {
        out << "0";
        if (sent.size() > 2)
            out << sent[2];
    }
    return out.join(' ');
}

const Acceptance *FindAcceptance(const QString &word)
{
    for (const Acceptance &a : kAcceptances)
        if (word == QLatin1String(a.word))
            return &a;
    return nullptr;
}

}  // namespace practice
