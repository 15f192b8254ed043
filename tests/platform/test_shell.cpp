/*
 * Checks which document strings become openable URLs and what ShellOpenUrl reports for them. The
 * opener is a replaceable function shared by the whole process, so the tests swap in their own and
 * nothing is really launched. ShellOpenUrl hands an accepted address to the current opener; these
 * tests expect 33 when that returns true, and 2 when it returns false or the address is refused.
 */
#include "platform/shell.h"

#include <QStringList>
#include <gtest/gtest.h>

using platform::allowedShellUrl;
using platform::setShellOpener;
using platform::ShellOpenUrl;

namespace {

// Records what would have been opened; restores the previous opener.
class ShellRecorder {
public:
    // The opener holds this object's address, so the recorder has to stay where it was built for
    // as long as it is installed.
    explicit ShellRecorder(bool answer = true)
        : m_previous(setShellOpener([this, answer](const QUrl &url) {
              opened << url.toString();
              return answer;
          }))
    {
    }
    // Runs before the members are destroyed, so the opener is swapped out while the list it writes
    // to still exists.
    ~ShellRecorder() { setShellOpener(m_previous); }
    QStringList opened;

private:
    std::function<bool(const QUrl &)> m_previous;
};

}  // namespace

TEST(Shell, AllowsWebMailAndFtpAddresses)
{
    const struct {
        const char *document;
        const char *opened;
    } cases[] = {
        {"http://example.com/forum", "http://example.com/forum"},
        {"https://example.com/decks?id=3", "https://example.com/decks?id=3"},
        {"HTTPS://Example.com/", "https://example.com/"},
        {"Http://example.com", "http://example.com"},
        {"ftp://files.example.com/deck.zip", "ftp://files.example.com/deck.zip"},
        {"mailto:support@example.com", "mailto:support@example.com"},
        {"MAILTO:support@example.com", "mailto:support@example.com"},
        {"www.example.com", "http://www.example.com"},
        {"WWW.Example.com/faq.html", "http://www.example.com/faq.html"},
        {"  http://example.com/  ", "http://example.com/"},
    };
    for (const auto &c : cases) {
        const QUrl url = allowedShellUrl(c.document);
        ASSERT_TRUE(url.isValid()) << c.document;
        EXPECT_EQ(url.toString(), c.opened) << c.document;
    }
}

TEST(Shell, RefusesEverythingElse)
{
    const char *refused[] = {
        "",
        "   ",
        "file:///etc/passwd",
        "FILE:///C:/Windows/system32/calc.exe",
        "javascript:alert(1)",
        "data:text/html,<b>x</b>",
        "vbscript:msgbox",
        "ssh://host",
        "news:comp.lang",
        "relative/page.html",
        "page.html",
        "C:\\Windows\\notepad.exe",
        "\\\\server\\share\\x.exe",
        "/usr/bin/xterm",
        "http://",
        "https:///path-only",
        "mailto:",
        "wwwexample.com",
        "www",
        "example.com",
    };
    for (const char *document : refused)
        EXPECT_FALSE(allowedShellUrl(document).isValid()) << document;
}

TEST(Shell, ShellOpenUrlOpensOnlyAllowedAddresses)
{
    ShellRecorder recorder;
    EXPECT_EQ(ShellOpenUrl("www.example.com/help"), 33);
    EXPECT_EQ(ShellOpenUrl("file:///etc/passwd"), 2);
    EXPECT_EQ(ShellOpenUrl("javascript:alert(1)"), 2);
    EXPECT_EQ(ShellOpenUrl(""), 2);
    EXPECT_EQ(ShellOpenUrl("mailto:a@example.com"), 33);
    EXPECT_EQ(recorder.opened, QStringList({"http://www.example.com/help", "mailto:a@example.com"}));
}

TEST(Shell, AFailedOpenReportsFailure)
{
    // The address is recorded before the answer is given, so it is listed although the open fails.
    ShellRecorder recorder(false);
    EXPECT_EQ(ShellOpenUrl("https://example.com"), 2);
    EXPECT_EQ(recorder.opened, QStringList({"https://example.com"}));
}

TEST(Shell, SetShellOpenerReturnsThePreviousOpener)
{
    int firstCalls = 0;
    auto original = setShellOpener([&](const QUrl &) {
        ++firstCalls;
        return true;
    });
    auto first = setShellOpener([](const QUrl &) { return false; });
    EXPECT_EQ(ShellOpenUrl("http://example.com"), 2);
    ASSERT_TRUE(first);
    // Puts the counting opener back; the earlier call went to its replacement, so the count ends
    // at 1.
    setShellOpener(first);
    EXPECT_EQ(ShellOpenUrl("http://example.com"), 33);
    EXPECT_EQ(firstCalls, 1);
    setShellOpener(original);
}
