// Writes the seed corpus and the dictionary of the receive-loop fuzz target
// from the dispatch table, so every word the client handles is reached from
// the first run, and a word added to the table joins at the next run:
//
//   fuzzseeds <corpus folder> <dictionary file>
//
// Each seed logs in first (the lines a server sends when a login succeeds, for
// the player "fuzzer", whom the harness logs in), then sends one word in each
// of its sample lines, scrambled as the server does. Words that share their
// first letters (a game's words, a challenge and its answers) also go
// together in one seed, in the table's order, so a word that needs what
// another one set up finds it. Login costs far more than any line, so lines
// are put together in few seeds: the whole set runs in a few seconds.
// The first byte of a seed is the harness's arrival size (0: all at once).
#include "app/subsystems.h"
#include "core/dispatch.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The lines of a successful login.
const char *const kLogin[] = {
    "LOADGAME-OK",
    "VARIABLES 10",
    "MOTD Welcome to the server",
    "CARD Cinder%20Newt 2 1",
    "CARD Slatebacked%20Toad 3 2",
    "NEWPLAYER fuzzer",
    "NEWPLAYER alice",
    "NEWPLAYER bob",
    "SHOWMAIN 1000 12 0 100 1 1 0 3 2 1 0 50 Practice Practice 0 5 2 100 7 0",
};

// Lines as servers send them, per word. A word without samples here gets the
// generic lines of GenericSamples.
const QHash<QString, QStringList> &Samples()
{
    static const QHash<QString, QStringList> s = {
        {"EXIT", {"EXIT you  were   flooding"}},
        {"VARIABLES", {"VARIABLES 15", "VARIABLES -1"}},
        {"MOTD", {"MOTD Welcome,  friends"}},
        {"CARD", {"CARD Brine%20Wisp 1 1", "CARD x 99999999999 -3"}},
        {"NEWPLAYER", {"NEWPLAYER carol", "NEWPLAYER @admin"}},
        {"SHOWMAIN", {"SHOWMAIN 5 1 0 100 0 0 0 0 0 0 0 0 Deck Realm 1 0 1 0 0 0"}},
        {"INPM", {"INPM bob 7 hi%20there%50next%20line", "INPM carol 12 a%20b%50c"}},
        {"CHAT", {"CHAT bob hello there", "CHAT bob /me is away.  Reason: gone  fishing", "CHAT bob !8ball will I win"}},
        {"STALEMATE", {"STALEMATE 11", "STALEMATE 0"}},
        {"REMPLAYER", {"REMPLAYER alice"}},
        {"MATCH", {"MATCH alice bob 5 5 1", "MATCH alice bob 3 1 "}},
        {"DECKCOMMAND", {"DECKCOMMAND bob"}},
        {"ADDBLOCK", {"ADDBLOCK Ad%20min big%20name hello%20there 65280"}},
        {"CHALLENGESTART", {"CHALLENGESTART ann ben 8"}},
        {"INVALIDCOMMAND", {"INVALIDCOMMAND 2"}},
        {"WORDCOMMAND", {"WORDCOMMAND 11", "WORDCOMMAND 1"}},
        {"WHERE", {"WHERE bob the%20main%20lobby"}},
        {"SOUNDWAV", {"SOUNDWAV 2"}},
        {"TEXTAD", {"TEXTAD Visit%20www.shop.example%20today <b>Sale</b> Big%20Sale"}},
        {"ROOMLIST", {"ROOMLIST Main%20Lobby 12", "ROOMLIST Cards%20(Casual) 3"}},
        {"CHATROOM", {"CHATROOM Main%20Lobby 12 40 Practice"}},
    };
    return s;
}

// Lines for a word nobody wrote samples for: the word alone, fields naming
// the players of the session and small numbers (flags, cells, counts, codes),
// a long run of them (rule sets and boards take dozens of fields), and
// numbers out of every range.
QStringList GenericSamples(const QString &word)
{
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QLatin1Char(' ') + QString::number(i % 3 == 2 ? i : i % 2);
    return {word,
            word + QStringLiteral(" alice"),
            word + QStringLiteral(" alice 1 2 3 some%20text 65280"),
            word + QStringLiteral(" fuzzer alice 0 1 4 8"),
            word + QStringLiteral(" alice") + many,
            word + QStringLiteral(" 1 alice 0 1 1 0 2"),
            word + QStringLiteral(" -1 99999999999 x")};
}

QStringList SamplesOf(const QString &word)
{
    return Samples().value(word, GenericSamples(word));
}

QByteArray Wire(const QString &line, int shift)
{
    const auto scrambled = ScrambleBytes(line.toLatin1(), shift);
    return scrambled ? *scrambled + '\r' : QByteArray();
}

// libFuzzer's dictionary form: every byte outside plain ASCII as \xNN.
QByteArray DictEntry(const QByteArray &bytes)
{
    QByteArray out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out += char(c);
        else
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
    }
    return out + "\"";
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    JoinSubsystems();
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzzseeds <corpus folder> <dictionary file>\n");
        return 2;
    }
    // The shift the harness sees: its program folder has no settings file.
    QTemporaryDir empty;
    platform::setProgramFolder(empty.path());
    const int shift = ReceiveShift();

    QByteArray login;
    for (const char *line : kLogin)
        login += Wire(QString::fromLatin1(line), shift);

    const QString corpus = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(corpus);
    int written = 0;
    auto seed = [&](const QByteArray &input) {
        const QByteArray name = QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex();
        if (!WriteFile(corpus + "/" + QString::fromLatin1(name), input))
            return false;
        ++written;
        return true;
    };

    QByteArray dict;
    const QStringList words = DispatchWords();
    const QByteArray ping = Wire(QStringLiteral("PING"), shift);
    auto wireAll = [&](const QStringList &lines) {
        QByteArray out;
        for (const QString &line : lines)
            out += Wire(line, shift);
        return out;
    };
    // The login alone, whole and cut into arrivals of 7 bytes (the fuzzer
    // varies the first byte from there); a ping after the lines shows the loop
    // still answers.
    if (!seed(char(0) + login + ping) || !seed(char(7) + login + ping))
        return 1;
    // One seed per word with all its samples, and one per family of words
    // (the same first three letters) with all of theirs.
    QMap<QString, QStringList> families;
    for (const QString &word : words) {
        const QStringList samples = SamplesOf(word);
        if (!seed(char(0) + login + wireAll(samples) + ping))
            return 1;
        families[word.left(3)] += samples;
        const auto scrambled = ScrambleBytes((word + ' ').toLatin1(), shift);
        if (scrambled)
            dict += "w_" + word.toLatin1().replace('-', '_') + "=" + DictEntry(*scrambled) + "\n";
    }
    for (auto it = families.cbegin(); it != families.cend(); ++it) {
        const bool alone = std::count_if(words.cbegin(), words.cend(),
                                         [&](const QString &w) { return w.left(3) == it.key(); }) < 2;
        if (!alone && !seed(char(0) + login + wireAll(it.value()) + ping))
            return 1;
    }
    for (const char *piece : {"%20", "%50", " 0 ", " 1 ", " -1 ", " 65280", "alice", "bob", "fuzzer"}) {
        if (const auto s = ScrambleBytes(QByteArray(piece), shift))
            dict += DictEntry(*s) + "\n";
    }
    dict += DictEntry("\r") + "\n";
    if (!WriteFile(QString::fromLocal8Bit(argv[2]), dict))
        return 1;
    std::printf("%d seeds, %lld words\n", written, static_cast<long long>(words.size()));
    return 0;
}
