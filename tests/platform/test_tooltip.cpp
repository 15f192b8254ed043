// Tooltips show text from outside exactly as written.
#include "platform/tooltip.h"
#include "tests/support/tooltipprobe.h"

#include <QLabel>
#include <gtest/gtest.h>

using testutil::ShownToolTip;

TEST(PlainToolTip, ShowsTheTextAsWritten)
{
    const char *const texts[] = {
        "Salt & \"Brine\"",       // markup characters of a card name
        "<b>bold</b> <br>",       // markup that must not take effect
        "a&amp;b &lt;",           // escapes that must show as typed
        "two  blanks ",           // blanks rich text would fold
        " leading",
        "line\nbreak",
        "Fernwhit",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const QString tip = platform::PlainToolTip(QString::fromUtf8(text));
        EXPECT_EQ(ShownToolTip(tip), QString::fromUtf8(text));
    }
}

TEST(PlainToolTip, EmptyTextGivesNoTip)
{
    EXPECT_EQ(platform::PlainToolTip(QString()), QString());
    QLabel label;
    label.setToolTip(QStringLiteral("earlier"));
    platform::SetPlainToolTip(&label, QString());
    EXPECT_TRUE(label.toolTip().isEmpty());
    platform::SetPlainToolTip(&label, QStringLiteral("Salt & Brine"));
    EXPECT_EQ(ShownToolTip(&label), "Salt & Brine");
    platform::SetPlainToolTip(nullptr, QStringLiteral("x"));  // no widget: nothing to do
}
