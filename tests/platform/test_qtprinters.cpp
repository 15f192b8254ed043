// What a failing comparison of Qt strings shows: the text itself, quoted,
// with the characters that would break or hide in the output escaped.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

TEST(QtPrinters, StringsPrintAsReadableText)
{
    struct Row {
        QString text;
        const char *shown;
    };
    const Row rows[] = {
        {"CHAT alice hello", "\"CHAT alice hello\""},
        {QString(), "\"\""},
        {"line\r\nnext\tcell", "\"line\\r\\nnext\\tcell\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {QString(QChar(0)) + QChar(0x1b) + QChar(0x7f) + QChar(0x81), "\"\\u0000\\u001b\\u007f\\u0081\""},
        {QString::fromUtf8("caf\u00e9 \u20ac \U0001F0A1"), "\"caf\u00e9 \u20ac \U0001F0A1\""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(::testing::PrintToString(row.text), row.shown);
}

TEST(QtPrinters, ListsPrintEveryStringInOrder)
{
    EXPECT_EQ(::testing::PrintToString(QStringList{}), "{}");
    EXPECT_EQ(::testing::PrintToString(QStringList{"SHOWMENU", "a\rb"}), "{ \"SHOWMENU\", \"a\\rb\" }");
}
