#include "platform/pagereducer.h"

#include "tests/support/testutil.h"

#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::PageLimits;
using platform::ReducePage;

namespace {

// The body of a reduced page, between <body> and </body>.
QString Body(const QString &reduced)
{
    const qsizetype from = reduced.indexOf("<body>") + 6;
    return reduced.mid(from, reduced.lastIndexOf("</body>") - from);
}

QString Repeat(const QString &unit, int n)
{
    return unit.repeated(n);
}

TEST(PageReducer, KeepsTextParagraphsBreaksLinksAndEmphasisOnly)
{
    const struct {
        const char *page;
        const char *body;
    } cases[] = {
        {"<p>Buy cards</p>", "<p>Buy cards</p>"},
        {"<p>one</p><div>two<br>three</div>", "<p>one</p><p>two<br>three</p>"},
        {"<p>a <b>bold</b> <i>it</i> <u>under</u> <strong>s</strong> <em>e</em></p>",
         "<p>a <b>bold</b> <i>it</i> <u>under</u> <b>s</b> <i>e</i></p>"},
        {"<p><b>both <i>kinds</i></b></p>", "<p><b>both </b><b><i>kinds</i></b></p>"},
        {"<a href=\"/ad.html\">Our sponsor</a>", "<p><a href=\"/ad.html\">Our sponsor</a></p>"},
        {"<a href=\"https://x.example/?a=1&amp;b=2\">go</a>",
         "<p><a href=\"https://x.example/?a=1&amp;b=2\">go</a></p>"},
        // Links that could only do harm stay text.
        {"<a href=\"javascript:alert(1)\">js</a>", "<p>js</p>"},
        {"<a href=\"file:///etc/passwd\">file</a>", "<p>file</p>"},
        {"<a href=\"ftp://x.example/\">ftp</a>", "<p>ftp</p>"},
        // Markup in text stays text; quotes cannot leave an address.
        {"<p>&lt;b&gt;not bold&lt;/b&gt;</p>", "<p>&lt;b&gt;not bold&lt;/b&gt;</p>"},
        {"<a href='/x\"><script>'>q</a>", "<p><a href=\"/x&quot;&gt;&lt;script&gt;\">q</a></p>"},
        // What the pane never shows.
        {"<script>alert(1)</script><style>p{}</style><p>seen</p><img src=x><iframe>f</iframe>", "<p>seen</p>"},
        {"<svg><text>drawn</text></svg><p>after</p>", "<p>after</p>"},
        {"<table><tr><td>cell 1</td><td>cell 2</td></tr></table>", "<p>cell 1</p><p>cell 2</p>"},
        // Blanks run together and open no paragraph.
        {"<p>  many \n\t blanks  </p>  <p> </p>", "<p>many blanks </p>"},
        {"text without markup", "<p>text without markup</p>"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Body(ReducePage(QString::fromUtf8(c.page))), QString::fromUtf8(c.body));
    }
}

TEST(PageReducer, KeepsTheTitleForThePanesTitleChange)
{
    QTextDocument doc;
    doc.setHtml(ReducePage("<html><head><title> Sponsor &amp; co </title></head><body>x</body></html>"));
    EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), "Sponsor & co");
    doc.setHtml(ReducePage("<p>no title</p>"));
    EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), "");
    doc.setHtml(ReducePage("<title>&lt;/title&gt;&lt;b&gt;</title>"));
    EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), "</title><b>");
}

TEST(PageReducer, ALargerPageShowsWhatFits)
{
    PageLimits limits;
    limits.maxTags = 50;
    limits.maxDepth = 5;
    limits.maxChars = 10;
    // Text after the last tag the parser is given is not shown.
    EXPECT_EQ(Body(ReducePage(Repeat("<p>x</p>", 30) + "<p>late</p>", limits)).count("x"), 10);
    limits.maxChars = 20000;
    EXPECT_FALSE(Body(ReducePage(Repeat("<p>x</p>", 30) + "<p>late</p>", limits)).contains("late"));
    // Text deeper than the depth limit is left out; what stands above it stays.
    const QString deep = "<p>top</p>" + Repeat("<div>", 10) + "hidden";
    const QString body = Body(ReducePage(deep, limits));
    EXPECT_TRUE(body.contains("top"));
    EXPECT_FALSE(body.contains("hidden"));
    // The text stops at its limit.
    limits.maxChars = 5;
    EXPECT_EQ(Body(ReducePage("<p>abcdefghij</p>", limits)), "<p>abcde</p>");
}

TEST(PageReducer, NestedTablesUnderThePageCapHoldAndShowFlat)
{
    // 30,000 tables in cells, under the pane's size cap: the page that used
    // to overflow the stack inside Qt's rich text.
    const QString page = "<html><body><p>Welcome</p>" + Repeat("<table><tr><td>", 30000) + "deep";
    ASSERT_LT(page.size(), 512 * 1024);
    testutil::CpuTimer timer;
    const QString reduced = ReducePage(page);
    QTextBrowser pane;
    pane.setHtml(reduced);
    EXPECT_LT(timer.elapsed(), 5000) << "a generous bound: the benchmark measures it";
    EXPECT_TRUE(pane.toPlainText().contains("Welcome"));
    // The reduced page is flat: never more than a paragraph, a link and
    // three kinds of emphasis deep.
    static const QRegularExpression tag("<(/?)([a-z]+)");
    int depth = 0, deepest = 0;
    for (auto it = tag.globalMatch(reduced); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == "br")
            continue;
        depth += m.captured(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    EXPECT_LE(deepest, 8);
    EXPECT_EQ(depth, 0);
}

}  // namespace
