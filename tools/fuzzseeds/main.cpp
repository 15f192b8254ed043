// Writes the seed corpus and the dictionary of the receive-loop fuzz target
// from the dispatch table, so every word the client handles is reached from
// the first run, and a word added to the table joins at the next run:
//
//   fuzzseeds <corpus folder> <dictionary file>
//
// Each seed logs in first (the lines a server sends when a login succeeds),
// then sends one word with realistic fields, scrambled as the server does.
// The first byte of a seed is the harness's arrival size (0: all at once).
#include "core/dispatch.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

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
    "SHOWMAIN 1000 12 0 100 1 1 0 3 2 1 0 50 Practice Practice 0 5 2 100 7 0",
};

// Lines as servers send them, per word. A word without samples here gets the
// generic fields below.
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
    for (const QString &word : words) {
        const QStringList samples = Samples().value(
            word, {word, word + " alice bob 1 2 3 some%20text 65280", word + " -1 99999999999 x"});
        for (const QString &sample : samples) {
            // Whole, and cut into arrivals of 7 bytes; a ping after the word
            // shows the loop still answers.
            const QByteArray lines = login + Wire(sample, shift) + Wire("PING", shift);
            if (!seed(char(0) + lines) || !seed(char(7) + lines))
                return 1;
        }
        const auto scrambled = ScrambleBytes((word + ' ').toLatin1(), shift);
        if (scrambled)
            dict += "w_" + word.toLatin1().replace('-', '_') + "=" + DictEntry(*scrambled) + "\n";
    }
    for (const char *piece : {"%20", "%50", " 0 ", " -1 ", " 65280", "alice", "bob"}) {
        if (const auto s = ScrambleBytes(QByteArray(piece), shift))
            dict += DictEntry(*s) + "\n";
    }
    dict += DictEntry("\r") + "\n";
    if (!WriteFile(QString::fromLocal8Bit(argv[2]), dict))
        return 1;
    std::printf("%d seeds, %lld words\n", written, static_cast<long long>(words.size()));
    return 0;
}
