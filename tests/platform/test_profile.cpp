/*
 * Checks reading and writing of INI files at the level of bytes. The fixture puts exact bytes into
 * a temporary file, calls the profile functions on it, and compares either the value read or the
 * whole file afterwards. Reading is lenient about blanks, quotes, case and line ends, while
 * writing must leave every line it was not asked about as it stood. Later tests cover when a
 * changed file is noticed, inside and outside a Burst, and that ProfileData, parsed once from the
 * same bytes, gives the same answers as the file.
 */
#include "platform/profile.h"

#include "platform/events.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::GetPrivateProfileString;
using platform::isSafeProfileEntry;
using platform::WritePrivateProfileString;

namespace {

class Profile : public ::testing::Test {
protected:
    QString path(const QString &name = "test.ini") const { return m_dir.path() + "/" + name; }

    // Replaces the whole file, without text translation, so CR LF and code page bytes arrive as
    // given. A failed ASSERT here leaves only this helper; the calling test runs on.
    void put(const QByteArray &bytes, const QString &name = "test.ini") const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A missing file and an empty one both come back as empty bytes, so tests that care about the
    // difference ask QFileInfo::exists.
    QByteArray contents(const QString &name = "test.ini") const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString read(const QString &section, const QString &key, const QString &def = QString(), int maxChars = 254) const
    {
        return GetPrivateProfileString(section, key, def, path(), maxChars);
    }

    bool write(const QString &section, const QString &key, const QString &value) const
    {
        return WritePrivateProfileString(section, key, value, path());
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, which is removed
    // with the object.
    QTemporaryDir m_dir;
};

// A file as people and programs leave them: comments, odd blanks, quotes,
// duplicates and a second section of the same name.
const QByteArray kSample =
    "orphan=before any section\r\n"
    "; comment=not a key\r\n"
    "[Options]\r\n"
    "Name = Alice  \r\n"
    "quoted=\"  spaced  \"\r\n"
    "single='x y'\r\n"
    "unmatched=\"abc\r\n"
    "lonequote=\"\r\n"
    "emptyquotes=\"\"\r\n"
    "empty=\r\n"
    "blankvalue=    \r\n"
    "novalue\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "\t Indented\t=\tyes\r\n"
    "eq=a=b\r\n"
    ";commented=1\r\n"
    "  ;alsocommented=1\r\n"
    "[unclosed\r\n"
    "\r\n"
    "[options]\r\n"
    "later=in the second section of that name\r\n"
    "[ Spaced Section ] trailing words\r\n"
    "k=v\r\n"
    "[a]b]\r\n"
    "k=bracketed\r\n"
    "[Other]\r\n"
    "Name=Bob";  // no line end on the last line

struct ReadCase {
    const char *section;
    const char *key;
    const char *expected;  // nullptr: the default comes back
};

// The table separates a key with an empty value, which gives "", from a line without "=", which is
// no key and gives the default. Quotes come off only as a pair: "\"abc" keeps its quote, and so
// does a value that is a single quote. A header's name ends at the last bracket, so [a]b] is the
// section "a]b".
const ReadCase kReads[] = {
    {"Options", "Name", "Alice"},
    {"OPTIONS", "nAmE", "Alice"},
    {" Options ", " Name ", "Alice"},
    {"Options", "quoted", "  spaced  "},
    {"Options", "single", "x y"},
    {"Options", "unmatched", "\"abc"},
    {"Options", "lonequote", "\""},
    {"Options", "emptyquotes", ""},
    {"Options", "empty", ""},
    {"Options", "blankvalue", ""},
    {"Options", "novalue", nullptr},
    {"Options", "dup", "first"},
    {"Options", "Indented", "yes"},
    {"Options", "eq", "a=b"},
    {"Options", ";commented", nullptr},
    {"Options", "commented", nullptr},
    {"Options", "comment", nullptr},
    {"Options", "later", nullptr},  // only the first section of a name counts
    {"Options", "missing", nullptr},
    {"Spaced Section", "k", "v"},
    {"a]b", "k", "bracketed"},
    {"Other", "Name", "Bob"},
    {"", "orphan", nullptr},
    {"Missing", "Name", nullptr},
};

void expectReads(const QString &file, const char *lineEnds)
{
    for (const ReadCase &c : kReads) {
        // The default is a text that no entry in the sample holds, so a missing key cannot be
        // mistaken for an empty value.
        const QString got = GetPrivateProfileString(c.section, c.key, "dflt", file);
        EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : QString("dflt"))
            << lineEnds << " [" << c.section << "] " << c.key;
    }
}

}  // namespace

TEST_F(Profile, ReadsFilesWithCrLfLineEnds)
{
    put(kSample);
    expectReads(path(), "CR LF");
}

TEST_F(Profile, ReadsFilesWithLfLineEnds)
{
    // Works on a copy, since the sample is shared by both line end tests.
    put(QByteArray(kSample).replace("\r\n", "\n"));
    expectReads(path(), "LF");
}

TEST_F(Profile, MissingFileOrUnreadablePathGivesTheDefault)
{
    EXPECT_EQ(read("Options", "Name", "dflt"), "dflt");
    EXPECT_EQ(read("Options", "Name"), "");
    EXPECT_FALSE(QFileInfo::exists(path())) << "a read never creates the file";
    // A folder stands where the file should be, so the path exists but cannot be read as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    EXPECT_EQ(GetPrivateProfileString("Options", "Name", "dflt", path("folder.ini")), "dflt");
}

TEST_F(Profile, ReadsAreCutAtMaxChars)
{
    // 300 characters exceed the default limit of 254. The quoted value also gives 254 letters,
    // which shows that the quotes come off before the cut and do not count towards it.
    const QByteArray longValue(300, 'x');
    put("[S]\r\nlong=" + longValue + "\r\nquotedlong=\"" + longValue + "\"\r\nshort=abc\r\n");
    EXPECT_EQ(read("S", "long"), QString(254, 'x'));
    EXPECT_EQ(read("S", "quotedlong"), QString(254, 'x'));
    EXPECT_EQ(read("S", "long", {}, 10), QString(10, 'x'));
    EXPECT_EQ(read("S", "short", {}, 2), "ab");
    EXPECT_EQ(read("S", "short", {}, 0), "");
    // The default is cut like a stored value: "default" at 3 gives "def".
    EXPECT_EQ(read("S", "missing", "default", 3), "def");
}

TEST_F(Profile, TextIsWindows1252)
{
    // The bytes are single Windows-1252 characters: E9 and C9 are é and É, 80 is the euro sign, 93
    // and 94 are the curly quotes. Those quotes are ordinary text and are not taken off.
    put("[Caf\xE9]\r\nCL\xC9=\x80uro \x93q\x94\r\n");
    EXPECT_EQ(read(QString::fromUtf8("CAFÉ"), QString::fromUtf8("clé")), QString::fromUtf8("€uro “q”"));
    ASSERT_TRUE(write(QString::fromUtf8("Café"), QString::fromUtf8("clé"), QString::fromUtf8("œ – ÿ")));
    // The value is written in the code page again, œ as 9C and the dash as 96, while the key keeps
    // the capital É it had in the file.
    EXPECT_EQ(contents(), QByteArray("[Caf\xE9]\r\nCL\xC9=\x9C \x96 \xFF\r\n"));
}

TEST_F(Profile, WriteCreatesTheFileWithCrLfLines)
{
    ASSERT_TRUE(write("Options", "Name", "Alice"));
    EXPECT_EQ(contents(), QByteArray("[Options]\r\nName=Alice\r\n"));
    // "options" finds the existing [Options], so the key joins that section and no second header
    // appears.
    ASSERT_TRUE(write("options", "Sound", "1"));
    ASSERT_TRUE(write("Chat", "Font", "Verdana"));
    EXPECT_EQ(contents(), QByteArray("[Options]\r\nName=Alice\r\nSound=1\r\n[Chat]\r\nFont=Verdana\r\n"));
    EXPECT_EQ(read("OPTIONS", "sound"), "1");
    EXPECT_EQ(read("chat", "font"), "Verdana");
}

TEST_F(Profile, WriteIntoAMissingFolderFails)
{
    const QString file = m_dir.path() + "/nofolder/test.ini";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", file));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/nofolder"));
}

TEST_F(Profile, ReplacingAValueKeepsEveryOtherByte)
{
    // The sample mixes CR LF with a lone LF, and [Options2] begins with the name of the section
    // written to. A prefix match, or line ends made uniform, would show up in the comparison.
    const QByteArray before =
        "; settings\r\n"
        "[Options]\r\n"
        "  Name =  Alice  \r\n"
        "Other=keep\n"
        "[Options2]\r\n"
        "Name=untouched\r\n";
    put(before);
    ASSERT_TRUE(write("OPTIONS", "name", "Bob"));
    // The key keeps its spelling and the blanks before the value; the line
    // keeps its CR LF; trailing blanks of the old value go with it.
    EXPECT_EQ(contents(), QByteArray(before).replace("  Name =  Alice  \r\n", "  Name =  Bob\r\n"));
    EXPECT_EQ(read("Options", "Name"), "Bob");

    // An empty value keeps the key, so reading it gives "" and not the default.
    ASSERT_TRUE(write("Options", "Other", ""));
    EXPECT_EQ(read("Options", "Other", "dflt"), "");
    EXPECT_EQ(read("Options2", "Name"), "untouched");
    EXPECT_EQ(contents(), QByteArray("; settings\r\n[Options]\r\n  Name =  Bob\r\nOther=\n[Options2]\r\nName=untouched\r\n"));
}

TEST_F(Profile, ReplacesOnlyTheFirstOfDuplicateKeys)
{
    put("[S]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n");
    ASSERT_TRUE(write("s", "K", "x"));
    EXPECT_EQ(contents(), QByteArray("[S]\r\nk=x\r\nk=2\r\n[s]\r\nk=3\r\n"));
}

TEST_F(Profile, ReplacesTheLastLineWithoutALineEnd)
{
    // The old value goes together with its quotes, and the last line gets no line end that it did
    // not have.
    put("[S]\r\nk=\"old value\"");
    ASSERT_TRUE(write("S", "k", "new"));
    EXPECT_EQ(contents(), QByteArray("[S]\r\nk=new"));
}

TEST_F(Profile, NewKeyGoesToTheEndOfItsSection)
{
    // The new key follows the last line of the section that is not blank, here the comment. The
    // empty line stays between the key and [B], where it separates the sections.
    put("[A]\r\na1=1\r\n; note\r\n\r\n[B]\r\nb1=1\r\n");
    ASSERT_TRUE(write("a", "a2", "2"));
    EXPECT_EQ(contents(), QByteArray("[A]\r\na1=1\r\n; note\r\na2=2\r\n\r\n[B]\r\nb1=1\r\n"));
    ASSERT_TRUE(write("B", "b2", "2"));
    EXPECT_EQ(contents(), QByteArray("[A]\r\na1=1\r\n; note\r\na2=2\r\n\r\n[B]\r\nb1=1\r\nb2=2\r\n"));
}

TEST_F(Profile, NewSectionAfterALastLineWithoutALineEnd)
{
    // The unfinished last line must be ended first, or the header would become part of the value:
    // "a=1[B]".
    put("[A]\r\na=1");
    ASSERT_TRUE(write("B", "b", "2"));
    EXPECT_EQ(contents(), QByteArray("[A]\r\na=1\r\n[B]\r\nb=2\r\n"));
    // There is no line end in this file to follow, so CR LF is used.
    put("[A]");
    ASSERT_TRUE(write("A", "a", "1"));
    EXPECT_EQ(contents(), QByteArray("[A]\r\na=1\r\n"));
}

TEST_F(Profile, NewLinesFollowAFileWithLfLineEnds)
{
    put("[A]\na=1\n");
    ASSERT_TRUE(write("A", "b", "2"));
    ASSERT_TRUE(write("C", "c", "3"));
    EXPECT_EQ(contents(), QByteArray("[A]\na=1\nb=2\n[C]\nc=3\n"));
}

TEST_F(Profile, WrittenValuesReadBack)
{
    // Brackets and semicolons have a meaning at the start of a line only. Here they stand after
    // "trip=", so they are stored and read back as they are.
    const char *values[] = {"plain", "", "a=b", "[not a section]", "; not a comment", "%20spaced%20", "tab\there"};
    for (const char *v : values) {
        ASSERT_TRUE(write("Round", "trip", v)) << v;
        EXPECT_EQ(read("Round", "trip", "dflt"), QString::fromUtf8(v)) << v;
    }
    // The platform trims blanks and takes off quotes when reading.
    ASSERT_TRUE(write("Round", "trip", "  padded  "));
    EXPECT_EQ(read("Round", "trip"), "padded");
    ASSERT_TRUE(write("Round", "trip", "'quoted'"));
    EXPECT_EQ(read("Round", "trip"), "quoted");
    // All the writes above went to one line under one header; a repeated write replaces and does
    // not append.
    EXPECT_EQ(contents().count("[Round]"), 1);
    EXPECT_EQ(contents().count("trip="), 1);
}

TEST_F(Profile, RefusesEntriesThatWouldAddLines)
{
    struct Case {
        QString section, key, value;
    };
    // Held as a QString because a plain C string literal would end at the NUL.
    const QString nul(QChar(0));
    // Each entry would change how the file is read. The first value would add an [Admin] section;
    // a key "a=b" would be written as "a=b=v" and read back as key "a"; a key starting with ";" or
    // "[" would turn into a comment or a header. Blanks in front do not help, since reading skips
    // them, and a blank key has no name to be found by.
    const Case refused[] = {
        {"S", "k", "line\r\n[Admin]\r\npass=1"},
        {"S", "k", "a\nb"},
        {"S", "k", "a\rb"},
        {"S", "k", "a" + nul + "b"},
        {"S\r\n[T]", "k", "v"},
        {"S\n", "k", "v"},
        {"S" + nul, "k", "v"},
        {"S", "k\r\nx", "v"},
        {"S", "k" + nul, "v"},
        {"S", "a=b", "v"},
        {"S", "=", "v"},
        {"S", ";k", "v"},
        {"S", "  ;k", "v"},
        {"S", "[k", "v"},
        {"S", " [T]", "v"},
        {"S", "", "v"},
        {"S", "   ", "v"},
    };
    const QByteArray before = "[S]\r\nk=old\r\n";
    put(before);
    for (const Case &c : refused) {
        EXPECT_FALSE(isSafeProfileEntry(c.section, c.key, c.value)) << c.section.toStdString() << "/" << c.key.toStdString();
        EXPECT_FALSE(write(c.section, c.key, c.value)) << c.section.toStdString() << "/" << c.key.toStdString();
        EXPECT_EQ(contents(), before);
    }
    // A refused write does not create the file either.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "a\nb", path("new.ini")));
    EXPECT_FALSE(QFileInfo::exists(path("new.ini")));

    // Characters that are harmless where they stand are accepted.
    EXPECT_TRUE(isSafeProfileEntry("[S]", "k;x", "=;[]"));
    // The bracket does not open the key, so the line cannot be taken for a header. An empty
    // section name and an empty value pass too.
    EXPECT_TRUE(isSafeProfileEntry("", "k[1]", ""));
}

TEST_F(Profile, WritingTheStoredValueAgainLeavesTheFileAlone)
{
    // The blank after "same" matters. Writing "same " gives exactly the stored bytes, whereas
    // "same" would drop that blank and so change the file.
    put("[S]\r\nk = same \r\n");
    // The inode number tells a file that was left alone from one put in its place with equal
    // bytes, which a comparison of contents cannot do. Zero stands for a failed stat.
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(path()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    ASSERT_TRUE(write("S", "k", "same "));
    EXPECT_EQ(contents(), QByteArray("[S]\r\nk = same \r\n"));
    EXPECT_EQ(inode(), before) << "the file was replaced";
    ASSERT_TRUE(write("S", "k", "other"));
    EXPECT_NE(inode(), before) << "a change is written as a new file";
}

TEST_F(Profile, ReadsSeeAHandEditTheProgramsOwnWritesAndARemovedFile)
{
    // Arial and Tahom have five letters each, so the edit below leaves the file size unchanged and
    // the size alone could not reveal it.
    put("[Chat]\r\nFont=Arial\r\nFontSize=9\r\n");
    EXPECT_EQ(read("Chat", "Font"), "Arial");

    // Edited by hand to text of the same length: the next read sees it.
    put("[Chat]\r\nFont=Tahom\r\nFontSize=9\r\n");
    EXPECT_EQ(read("chat", "FONT"), "Tahom");
    // Longer, with a new key.
    put("[Chat]\r\nFont=Verdana\r\nFontSize=9\r\nColour=1\r\n");
    EXPECT_EQ(read("Chat", "Font"), "Verdana");
    EXPECT_EQ(read("Chat", "Colour"), "1");

    // Written by the program: read back at once.
    ASSERT_TRUE(WritePrivateProfileString("Chat", "Font", "Tahoma", path()));
    EXPECT_EQ(read("Chat", "Font"), "Tahoma");
    ASSERT_TRUE(WritePrivateProfileString("Other", "Key", "v", path()));
    EXPECT_EQ(read("Other", "Key"), "v");

    // Gone: the default; back again: its new text.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(read("Chat", "Font", "none"), "none");
    put("[Chat]\r\nFont=Courier\r\n");
    EXPECT_EQ(read("Chat", "Font"), "Courier");
}

// Inside a burst of lines a file is looked at once; whatever changed it is
// read once the burst is over or an event loop waited inside it, and the
// program's own writes at once.
TEST_F(Profile, InsideABurstAHandEditIsReadOnceTheBurstEndsOrALoopWaited)
{
    // Runs a real event loop until a 1 ms timer ends it, which counts as waiting, unlike the
    // DoEvents call further down.
    auto waitInALoop = [] {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    };
    put("[Chat]\r\nFont=Arial\r\n");
    {
        // The burst lasts as long as this object, so the closing brace of the block ends it.
        const platform::Burst burst;
        EXPECT_EQ(read("Chat", "Font"), "Arial");
        put("[Chat]\r\nFont=Verdana\r\n");  // by hand, while a box waits
        waitInALoop();
        EXPECT_EQ(read("Chat", "Font"), "Verdana");

        // No loop runs after this edit. The write that follows must start from the file as it is
        // now, or it would put Verdana back over Courier.
        put("[Chat]\r\nFont=Courier\r\n");
        // Written by the program: read back at once, with the hand edit.
        ASSERT_TRUE(write("Chat", "FontSize", "12"));
        EXPECT_EQ(read("Chat", "FontSize"), "12");
        EXPECT_EQ(read("Chat", "Font"), "Courier");

        // This edit also drops FontSize. It is read after the block, where the end of the burst
        // makes the file be looked at again.
        put("[Chat]\r\nFont=Tahoma\r\n");
        platform::DoEvents();  // a pump waits for nothing
    }
    EXPECT_EQ(read("Chat", "Font"), "Tahoma");

    // Gone and back between two bursts.
    { const platform::Burst burst; EXPECT_EQ(read("Chat", "Font"), "Tahoma"); }
    ASSERT_TRUE(QFile::remove(path()));
    { const platform::Burst burst; EXPECT_EQ(read("Chat", "Font", "none"), "none"); }
    put("[Chat]\r\nFont=Georgia\r\n");
    { const platform::Burst burst; EXPECT_EQ(read("Chat", "Font", "none"), "Georgia"); }
}

TEST_F(Profile, OnlyTheFirstSectionAndKeyOfANameCountWhateverTheCase)
{
    // "late" stands only in the second [MAIN], which is ignored, so it is not found. A null
    // QString equals an empty one, so these checks accept either.
    put("Loose=before any section\r\n"
        "[Main]\r\nkey=first\r\nKEY=second\r\n; key=comment\r\n"
        "[other]\r\nkey=other\r\n"
        "[MAIN]\r\nkey=third\r\nlate=late\r\n");
    EXPECT_EQ(read("main", "Key"), "first");
    EXPECT_EQ(read("Other", "key"), "other");
    EXPECT_EQ(read("Main", "late"), QString());
    EXPECT_EQ(read("", "Loose"), QString());
    EXPECT_EQ(read("Main", "comment"), QString());
    // Letters of the code page beyond ASCII match without regard to case.
    put("[\xC4rger]\r\n\xC9t\xC9=\xE9t\xE9\r\n");
    // The lower case ä and é asked for match the bytes C4 and C9, which are Ä and É.
    EXPECT_EQ(read(QString::fromUtf8("ärger"), QString::fromUtf8("été")), QString::fromUtf8("été"));
}
namespace {

// A list read once into memory answers every lookup as the file does: the
// same awkward text, the same answers.
TEST_F(Profile, DataReadOnceAnswersAsTheFile)
{
    // "[broken" has no closing bracket and starts no section, so Port and the accented key after
    // it still belong to First Realm. The second [SERVERS] and its key 2 are shadowed by the
    // first.
    const QByteArray text = "; comment\r\n"
                            "stray=before any section\r\n"
                            "[Servers]\r\n"
                            "Number = 2 \r\n"
                            "1=First Realm\r\n"
                            "number=9\r\n"
                            "[ First Realm ]\r\n"
                            "IP=\"10.0.0.1\"\r\n"
                            "Deck='Ember\r\n"
                            "Empty=\r\n"
                            "no value line\r\n"
                            "[broken\r\n"
                            "Port=5001\n"
                            "Caf\xe9=\xe9t\xe9\r\n"
                            "[SERVERS]\r\n"
                            "2=shadowed\r\n"
                            "[Players]\r\n"
                            "First Realm=12\r\n"
                            "Long=" + QByteArray(300, 'x') + "\r\n"
                            "last=no line end";
    put(text);
    const platform::ProfileData data = platform::ProfileData::parse(text);
    const char *sections[] = {"Servers", "servers", "First Realm", "first realm ", "Players", "broken", "", "None"};
    // These names are UTF-8, so é takes two bytes here but one in the text above. Both spellings
    // must find the same key.
    const char *keys[] = {"Number", "1", "2", "IP", "Deck", "Empty", "Port", "Caf\xc3\xa9", "CAF\xc3\x89",
                          "First Realm", "Long", "last", "stray", "missing", ""};
    // Eight sections, fifteen keys and three limits make 360 lookups, most of them misses. Limit 3
    // cuts the default to "dfl" and limit 0 gives an empty text, so misses are compared under the
    // cut too.
    for (const char *s : sections)
        for (const char *k : keys)
            for (int max : {254, 3, 0}) {
                SCOPED_TRACE(std::string(s) + " / " + k + " / " + std::to_string(max));
                EXPECT_EQ(data.value(QString::fromUtf8(s), QString::fromUtf8(k), "dflt", max),
                          read(QString::fromUtf8(s), QString::fromUtf8(k), "dflt", max));
            }
    // The loop shows only that both ways agree. These fixed values make sure they do not agree on
    // a wrong answer.
    EXPECT_EQ(data.value("Servers", "Number"), "2");
    EXPECT_EQ(data.value("First Realm", "Port"), "5001");
    EXPECT_EQ(data.value("Players", "Long").size(), 254);
    // Data that was never parsed has no sections and gives the default.
    EXPECT_EQ(platform::ProfileData().value("Servers", "Number", "none"), "none");
}

}  // namespace
