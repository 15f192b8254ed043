/*
 * Checks the language file lookups and the text helpers used with them. The lookup tests write
 * data/english.clt into a temporary folder and choose it through the global gstrLanguage, which
 * supplies the file name before ".clt". The helper tests need no files: they run mainly from
 * tables of inputs and expected results, and a failing row is reported by its input text.
 */
#include "core/globals.h"
#include "core/lang.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

namespace {

class LangFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that it cannot undo the language chosen on the next line.
        ResetGlobals();
        gstrLanguage = "english";
    }
    testutil::TempProgramFolder folder;
};

}  // namespace

TEST_F(LangFiles, LooksUpMainAndBlocksAndGivesEmptyForMissingParts)
{
    // "chatclear" is present without a value and "nosuchkey" is absent; a caller gets the same
    // empty text for both.
    folder.write("data/english.clt",
                 "[Main]\r\nprogramerror=An error occurred:\r\nchatclear=\r\n[Blocks]\r\nclear=Clear\r\n");
    EXPECT_TRUE(LanguageFileExists());
    EXPECT_EQ(GetLangText("programerror"), "An error occurred:");
    EXPECT_EQ(GetLangText("PROGRAMERROR"), "An error occurred:");
    EXPECT_EQ(GetLangBlock("clear"), "Clear");
    // Each section answers only for its own keys.
    EXPECT_EQ(GetLangText("clear"), "");
    EXPECT_EQ(GetLangBlock("programerror"), "");
    EXPECT_EQ(GetLangText("chatclear"), "");
    EXPECT_EQ(GetLangText("nosuchkey"), "");
}

TEST_F(LangFiles, ReadsTheFileAnewOnEveryCall)
{
    folder.write("data/english.clt", "[Main]\r\nkicked=first\r\n");
    EXPECT_EQ(GetLangText("kicked"), "first");
    // The second write replaces the first text under the same name, so a lookup that kept earlier
    // results would still answer "first".
    folder.write("data/english.clt", "[Main]\r\nkicked=second\r\n");
    EXPECT_EQ(GetLangText("kicked"), "second");
}

TEST_F(LangFiles, MissingLanguageFileGivesEmptyTexts)
{
    EXPECT_FALSE(LanguageFileExists());
    EXPECT_EQ(GetLangText("programerror"), "");
    EXPECT_EQ(GetLangBlock("clear"), "");
    // Another language name looks for another file.
    folder.write("data/english.clt", "[Main]\r\nx=1\r\n");
    // The English file stays in place; only the global changes, so the lookup has to build its
    // path from the current language at each call.
    gstrLanguage = "french";
    EXPECT_FALSE(LanguageFileExists());
    EXPECT_EQ(GetLangText("x"), "");
}

TEST(ReplaceKeepCase, ReplacesPairByPairKeepingTheCaseOfEachMatch)
{
    // The pairs are one flat list in which find texts and replacements alternate.
    struct Row {
        QString text;
        QStringList pairs;
        QString expected;
    };
    // In the case row, "Cat" gives "Dog", "cat" gives "dog" and "CAT" gives "DOG", whatever the
    // case of the replacement "doG"; only "cAt" takes it as written. In the odd row, "a" becomes
    // "b" and the leftover "c" has no partner, so "abc" ends as "bbc".
    const Row rows[] = {
        {"a%20b%20%20c", {"%20", " "}, "a b  c"},
        {"two words here", {" ", "%20"}, "two%20words%20here"},
        {"left alone", {}, "left alone"},
        // Each match gets the replacement in its own case form; a mixed-case
        // match gets the replacement as written.
        {"Cat cat CAT cAt", {"cat", "doG"}, "Dog dog DOG doG"},
        // A replacement holding the find text is never searched again.
        {"aaa", {"a", "aa"}, "aaaaaa"},
        // Pairs apply one after another on what the previous pairs left.
        {"x", {"x", "y", "y", "z"}, "z"},
        // An odd last element is ignored.
        {"abc", {"a", "b", "c"}, "bbc"},
        // An empty find text changes nothing (and must not loop).
        {"abc", {"", "x"}, "abc"},
        {"", {"a", "b"}, ""},
        {"no match", {"zz", "y"}, "no match"},
    };
    for (const Row &row : rows) {
        // ReplaceKeepCase changes its argument as well as returning the result, so it works on a
        // copy and both are compared.
        QString text = row.text;
        const QString result = ReplaceKeepCase(text, row.pairs);
        EXPECT_EQ(result, row.expected) << row.text.toStdString();
        EXPECT_EQ(text, row.expected) << "changed in place: " << row.text.toStdString();
    }
}

TEST(SplitFirst, SplitsAtTheFirstExactSeparator)
{
    struct Row {
        QString text, separator, head, rest;
    };
    // The separator itself lands in neither part, and later ones stay in the rest: "a%20b%20c"
    // gives "a" and "b%20c". Without a separator the whole text is the head.
    const Row rows[] = {
        {"one two three", " ", "one", "two three"},
        {"single", " ", "single", ""},
        {"trailing ", " ", "trailing", ""},
        {" leading", " ", "", "leading"},
        {"a%20b%20c", "%20", "a", "b%20c"},
        {"aXb", "x", "aXb", ""},  // case counts
        {"", " ", "", ""},
    };
    for (const Row &row : rows) {
        // The starting values prove that both outputs are assigned even when a part is empty, as
        // the rest of "single" is.
        QString head = "stale", rest = "stale";
        SplitFirst(row.text, row.separator, head, rest);
        EXPECT_EQ(head, row.head) << row.text.toStdString();
        EXPECT_EQ(rest, row.rest) << row.text.toStdString();
    }
    // The text may be one of the outputs.
    QString line = "WORD rest of it";
    QString rest;
    // Storing the head before taking the rest would leave only "WORD" to search, and the rest
    // would be lost.
    SplitFirst(line, " ", line, rest);
    EXPECT_EQ(line, "WORD");
    EXPECT_EQ(rest, "rest of it");
}

TEST(CaseTests, FollowTheUpperAndLowerFormsOfTheText)
{
    struct Row {
        QString text;
        bool upper, lower, proper;
    };
    // A text passes a test when it equals its own form in that case, so texts without letters pass
    // all three. "A" is both upper and proper, and "1abc" is proper because its first character
    // has no case and the others are lower.
    const Row rows[] = {
        {"", true, true, true},
        {"ABC", true, false, false},
        {"abc", false, true, false},
        {"Abc", false, false, true},
        {"aBC", false, false, false},
        {"%20", true, true, true},
        {"A", true, false, true},
        {"1abc", false, true, true},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(IsUpperCase(row.text), row.upper) << row.text.toStdString();
        EXPECT_EQ(IsLowerCase(row.text), row.lower) << row.text.toStdString();
        EXPECT_EQ(IsProperCase(row.text), row.proper) << row.text.toStdString();
    }
    EXPECT_EQ(ProperCase(""), "");
    // Only the first character of the whole text is raised, not that of each word.
    EXPECT_EQ(ProperCase("hELLO wORLD"), "Hello world");
    EXPECT_EQ(ProperCase("x"), "X");
}

TEST(TidySpaces, LeavesOneBlankBetweenWordsAndNoneAroundLineBreaks)
{
    struct Row {
        QString in, out;
    };
    // Blanks touching a line break go entirely, but the breaks stay: "a\r\n \r\n b" keeps both,
    // with an empty line between them.
    const Row rows[] = {
        {"  two    words  ", "two words"},
        {"     ", ""},
        {"", ""},
        {"a b", "a b"},
        {"a \r\n b", "a\r\nb"},
        {"a    \r\n    b", "a\r\nb"},
        {"a\r\n \r\n b", "a\r\n\r\nb"},
        {"tabs\t\tstay", "tabs\t\tstay"},
        {"\ta  b\t", "\ta b\t"},  // only the blank character is trimmed
    };
    for (const Row &row : rows)
        EXPECT_EQ(TidySpaces(row.in), row.out) << row.in.toStdString();
}
