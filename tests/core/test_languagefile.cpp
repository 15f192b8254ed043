// The hand-written data files as the build ships them in the program folder:
// the English language file and the practice server's deck database.
#include "platform/profile.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every key the program asks for with GetLangText (section "Main").
const char *const kMainKeys[] = {
    "addbuddy", "admin", "adminban", "adminkick", "adminpasskey", "adminwarn", "allgames", "and",
    "appointedlevel", "assaultcards", "awayreason", "backmode", "badnick", "badpass", "badpasskey", "bannedfor",
    "buycardq", "by", "Called at", "cancelchallenge", "cancelchallenge2", "cardconfirm", "carddeck",
    "cardpurchased", "CardShop", "cardssold", "challengeautodecline", "challenged", "challengedeclined",
    "challengelvldifference", "challengenoreply", "challengenotenoughcards", "challengereading",
    "challengetraderules", "challengewager", "chatclear", "closewinsock", "commandsent", "connected",
    "connecting", "connfailed", "createaccount", "cwchallenge", "cwonly", "datareceived", "datasent", "defeats",
    "disconnected", "doesntexist", "duperuleerror", "endedmatch", "endmatchrequest", "exp1", "exp2",
    "filereceived", "fixedgperror", "floodkick", "floodtimer", "for", "forceredeck", "gamecw", "gamedraw",
    "gamedraw2", "gameforfeit", "gamekv", "gameloss", "gameloss2", "gamememory", "gameprs", "gamestalemated",
    "gamettt", "gamewin", "gamewin2", "gameyourturn", "gamezd", "gettingcardlist", "gotanewdeck", "gpwager",
    "ignore", "ingame", "INPM", "invalidcharacters", "invalidemail", "invalidnumber", "isonline", "joined",
    "kickedfor", "killedmatch", "kvmaximum", "kvminimum", "kvonly", "kvstartee", "linetoolong", "listplayers",
    "loadingpicture", "loadviewer", "loggingin", "Match7", "matherror", "memorychallenge", "messagechange",
    "minimumrevision", "newuseremail", "newuserexist", "nicknoexist", "no8ball", "noadminqc", "nocards",
    "nocardsgained", "nocwcards", "noemail", "nofavrules", "nokeywordqc", "nokvgames", "nonickname", "nopass",
    "noreply", "noselcard", "notenoughgpcard", "notenoughsp", "notenoughsp2", "notenoughtokens", "notfound",
    "nozdgames", "numericalerror", "opp_cards", "opp_pick", "oppnocards", "parted", "passerror", "passkey",
    "passkeyfailed", "passkeysucceed", "pickcoors", "pickrandom", "pickserver", "playingversus", "programerror",
    "proxyinuse", "prschallenge", "queuedunban", "reason", "removebuddy", "revisionfailed", "revisionsucceed",
    "rulessaved", "rulesnotsaved", "seconds", "Sell Cards", "sellcardq", "serverop", "serversetmode", "settopic",
    "snapshottaken", "sprequest", "sptransfer", "stalematecommand", "statcard", "subprocedure", "timeup",
    "tokens", "toomanychars", "toomanyquestions", "trimultiple", "triviagranted", "tryagain", "tttchallenge",
    "unignorelist", "unsendable", "Update", "usersnameq", "wallvalue", "warnedfor", "whammy", "winsockconnerror",
    "wrongpassword", "wrongplace", "yougain", "younowhave", "zdchallenge", "zdonly", "ties", "Match1", "Match2",
    "Match3", "Match4", "Match5", "Match6", "challengeignore", "challengeaway", "challengepanel",
};

// Every key the program asks for with GetLangBlock (section "Blocks").
const char *const kBlockKeys[] = {
    "admin", "adminlogin", "and", "away", "back", "ban", "buddy", "cardshop", "challenge", "choosemax",
    "choosemin", "choosewall", "clear", "deck", "declined", "draw", "error", "errorselecting", "Failed",
    "flooding", "forceredeck", "games", "ignore", "join", "kick", "kill", "loss", "matherror", "message",
    "minrevision", "newadmin", "noreply", "notenough", "part", "passerror", "passkey", "placementerror",
    "quickcall", "quickdata", "request", "sellcards", "settopic", "startingplayer", "step2", "Succeed",
    "tokens", "topic_change", "trivia", "ugame", "unban", "unignore", "usaved", "usell", "ustored", "wager",
    "warn", "win", "yousure",
};

// Longest value the program's INI reads return whole.
constexpr int kMaxTextLength = 254;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One "key=value" line of an INI file, with the section it stands in.
struct RawEntry {
    QString section;
    QString key;
    int line = 0;
};

// The key lines of an INI file in file order, found the way the profile
// reader finds them (comments and lines without "=" hold no key).
QList<RawEntry> rawEntries(const QByteArray &bytes)
{
    QList<RawEntry> entries;
    QString section;
    int number = 0;
    for (const QByteArray &raw : bytes.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.lastIndexOf(']');
            if (close > 0)
                section = QString::fromLatin1(line.mid(1, close - 1).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        entries.append({section, QString::fromLatin1(line.left(eq).trimmed()), number});
    }
    return entries;
}

// A fixture over one shipped file; skipped when the tests run outside the
// build, which is the only case in which there is no program folder.
class ShippedFile : public ::testing::Test {
protected:
    void open(const QString &relative)
    {
        const QString folder = testutil::builtProgramFolder();
        if (folder.isEmpty())
            GTEST_SKIP() << "no program folder laid out by the build";
        m_path = folder + "/" + relative;
        ASSERT_TRUE(QFile::exists(m_path)) << "the build did not ship " << relative.toStdString();
        m_bytes = readFile(m_path);
    }

    QString read(const QString &section, const QString &key, int maxChars = kMaxTextLength) const
    {
        return platform::GetPrivateProfileString(section, key, QString(), m_path, maxChars);
    }

    QString m_path;
    QByteArray m_bytes;
};

class LanguageFile : public ShippedFile {
protected:
    void SetUp() override { open("data/english.clt"); }
};

TEST_F(LanguageFile, EveryKeyTheProgramAsksForHasAText)
{
    QStringList missing;
    for (const char *key : kMainKeys) {
        if (read("Main", key).trimmed().isEmpty())
            missing << QStringLiteral("[Main] %1").arg(key);
    }
    for (const char *key : kBlockKeys) {
        if (read("Blocks", key).trimmed().isEmpty())
            missing << QStringLiteral("[Blocks] %1").arg(key);
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing or empty: " << missing.join(", ").toStdString();
}

TEST_F(LanguageFile, NoTextIsCutOnRead)
{
    const QList<RawEntry> entries = rawEntries(m_bytes);
    ASSERT_FALSE(entries.isEmpty());
    for (const RawEntry &e : entries) {
        const QString whole = read(e.section, e.key, 100000);
        EXPECT_LE(whole.size(), kMaxTextLength)
            << "line " << e.line << ": [" << e.section.toStdString() << "] " << e.key.toStdString();
    }
}

TEST_F(LanguageFile, HoldsOnlyWindows1252TextInCrLfLines)
{
    ASSERT_FALSE(m_bytes.isEmpty());
    for (qsizetype i = 0; i < m_bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(m_bytes[i]);
        // The five byte values the code page leaves without a character.
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_FALSE(undefined) << "byte 0x" << std::hex << int(b) << " at offset " << std::dec << i;
        if (b == '\r') {
            EXPECT_TRUE(i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n') << "lone CR at offset " << i;
        } else if (b == '\n') {
            EXPECT_TRUE(i > 0 && m_bytes[i - 1] == '\r') << "LF without CR at offset " << i;
        } else {
            EXPECT_GE(b, 0x20) << "control byte at offset " << i;
            EXPECT_NE(b, 0x7F) << "control byte at offset " << i;
        }
    }
}

// The reader takes the first of two equal keys, so a second one would be an
// edit that never shows; and texts live only in the two sections asked for.
TEST_F(LanguageFile, EachKeyStandsOnceInMainOrBlocks)
{
    QSet<QString> seen;
    for (const RawEntry &e : rawEntries(m_bytes)) {
        const QString section = e.section.toLower();
        EXPECT_TRUE(section == "main" || section == "blocks")
            << "line " << e.line << " is in section [" << e.section.toStdString() << "]";
        const QString id = section + "/" + e.key.toLower();
        EXPECT_FALSE(seen.contains(id)) << "line " << e.line << ": " << e.key.toStdString() << " again";
        seen.insert(id);
    }
}

// What a staff member reads after granting a player's request speaks to the
// staff member, not to the player who asked.
TEST_F(LanguageFile, StaffNoticesAreNotWrittenToTheRequester)
{
    for (const char *key : {"endmatchrequest", "sprequest"}) {
        const QString text = read("Main", key);
        EXPECT_FALSE(text.startsWith("Your", Qt::CaseInsensitive)) << key << ": " << text.toStdString();
    }
}

class PracticeDeck : public ShippedFile {
protected:
    void SetUp() override { open("decks/Practice/Practice.db"); }
};

TEST_F(PracticeDeck, TotalMatchesTheIdList)
{
    bool ok = false;
    const int total = read("Main", "Total").toInt(&ok);
    ASSERT_TRUE(ok) << "Total is not a number";
    ASSERT_GT(total, 0);
    for (int id = 1; id <= total; ++id)
        EXPECT_FALSE(read("ID", QString::number(id)).isEmpty()) << "no card for ID " << id;
    EXPECT_TRUE(read("ID", QString::number(total + 1)).isEmpty()) << "an ID beyond Total";
    // Every ID line is counted by Total.
    int idLines = 0;
    for (const RawEntry &e : rawEntries(m_bytes))
        idLines += e.section.compare("ID", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(idLines, total);
}

TEST_F(PracticeDeck, EveryCardHasItsSectionWithLevelAndFourSides)
{
    const int total = read("Main", "Total").toInt();
    ASSERT_GT(total, 0);
    QSet<QString> names;
    for (int id = 1; id <= total; ++id) {
        const QString card = read("ID", QString::number(id));
        if (card.isEmpty() || card == "xxxxxx")
            continue;
        // Sections match without regard to letter case: two such names would share one.
        EXPECT_FALSE(names.contains(card.toLower())) << card.toStdString() << " listed twice";
        names.insert(card.toLower());
        for (const char *key : {"Level", "Up", "Down", "Left", "Right"}) {
            bool ok = false;
            const int value = read(card, key).toInt(&ok);
            EXPECT_TRUE(ok && value >= 1 && value <= 10)
                << card.toStdString() << " " << key << " = \"" << read(card, key).toStdString() << "\"";
        }
    }
    EXPECT_FALSE(names.isEmpty());
}

}  // namespace
