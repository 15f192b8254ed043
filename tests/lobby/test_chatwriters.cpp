/*
 * Checks the functions that write lines into the chat displays: their wording, colours and fonts,
 * the trimming of old lines and the caret. A writer reads the font options, which lets waiting
 * events run, then trims a display that is over its limit, adds its pieces at the end and returns
 * where the new line starts, or -1 if it wrote nothing. The tests compare that position and the
 * text after it. The fixture loads a real lobby window under a fixed clock and restores the shared
 * globals afterwards.
 */
#include "lobby/chatwriters.h"
#include "tests/support/testutil.h"

#include "core/dispatch.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"
#include "tests/support/richtextprobe.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <array>
#include <optional>
#include <utility>
#include <vector>

using platform::RichTextBox;

using testutil::formatAt;

namespace {

using platform::vbGreen;
using platform::vbRed;
using platform::vbWhite;
using platform::vbYellow;

// A run of text that shares one colour and weight. Writers are checked as a list of these.
struct Piece {
    QString text;
    long colour;
    bool bold;
};

// The display's text from position from is exactly the pieces, each in its
// own colour and weight.
void expectPieces(const RichTextBox &box, int from, const std::vector<Piece> &pieces)
{
    QString all;
    for (const Piece &p : pieces)
        all += p.text;
    // The text is compared first, because the positions used below mean nothing if it differs. A
    // failure here leaves only this helper and not the calling test.
    ASSERT_EQ(box.Text().mid(from), all);
    int pos = from;
    for (const Piece &p : pieces) {
        for (const QChar ch : p.text) {
            // Line break characters are not checked for colour or weight, but each still counts as
            // one position.
            if (ch != u'\r' && ch != u'\n') {
                const QTextCharFormat f = formatAt(box, pos);
                EXPECT_EQ(platform::ToBGR(f.foreground().color()), p.colour)
                    << "colour of '" << QString(ch).toStdString() << "' in \"" << p.text.toStdString() << "\"";
                EXPECT_EQ(f.fontWeight() == QFont::Bold, p.bold)
                    << "weight of '" << QString(ch).toStdString() << "' in \"" << p.text.toStdString() << "\"";
            }
            ++pos;
        }
    }
}

// Text of exactly `total` counted characters: the given first lines (each
// ended by CR LF), then filler lines of 100.
QString displayText(const QStringList &firstLines, int total)
{
    QString text;
    for (const QString &l : firstLines)
        text += l + QStringLiteral("\r\n");
    int n = 0;
    while (text.size() < total) {
        // The remainder goes in as z without a line break once fewer than 102 places are left. A
        // total of 15001 after "first line!" gives 13 counted characters, 149 filler lines of 100
        // and then 88 z, so the text ends in the middle of a line.
        const int left = total - static_cast<int>(text.size());
        if (left >= 102)
            text += QStringLiteral("filler %1 ").arg(n++, 5, 10, QLatin1Char('0')).leftJustified(98, u'x') +
                    QStringLiteral("\r\n");
        else
            text += QString(left, u'z');
    }
    return text;
}

// A loaded lobby window (its pictures from the built program folder), then a
// fresh program folder for the option and language files.
class LobbyChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString previous = platform::ProgramFolder();
        // The lobby reads its pictures while loading, so the program folder points to the built
        // one just for that call. The temporary folder is created only after the old setting is
        // back.
        if (!testutil::builtProgramFolder().isEmpty())
            platform::setProgramFolder(testutil::builtProgramFolder());
        lobby = &Forms::get<frmchildchat>();
        platform::setProgramFolder(previous);
        folder.emplace();
        gstrNick = QStringLiteral("tester");
        gstrLanguage = QStringLiteral("english");
        // State 1 is the lobby. ChatNoticeLobby writes nothing in state 0.
        gintSessionState = 1;
        d = lobby->chatin;
        d->setText(QString());
    }
    void TearDown() override
    {
        // The window goes first, while the folder and the globals it was used with are still in
        // place.
        Forms::unload<frmchildchat>();
        folder.reset();
        gstrNick = savedNick;
        gstrLanguage = savedLanguage;
        gintSessionState = savedState;
    }
    void setOptions(const QByteArray &ini) { folder->write(QStringLiteral("config/tester.kvc"), ini); }

    platform::FakeClockGuard clock{QDateTime(QDate(2026, 1, 5), QTime(9, 7, 3))};
    // These copies are taken when the fixture is constructed, before SetUp overwrites the globals.
    QString savedNick = gstrNick;
    QString savedLanguage = gstrLanguage;
    int savedState = gintSessionState;
    std::optional<testutil::TempProgramFolder> folder;
    frmchildchat *lobby = nullptr;
    // The lobby's own display, borrowed. It must not be touched once a test has unloaded the
    // lobby.
    RichTextBox *d = nullptr;
};

}  // namespace

TEST_F(LobbyChat, EachWriterAppendsItsPiecesInTheirColoursAndWeights)
{
    d->setText(QStringLiteral("earlier line\r\n"));
    int at = d->Length();
    // The return value is the position where the new line begins, which equals the display's
    // length before the call as long as nothing is trimmed.
    EXPECT_EQ(ChatNotice(QStringLiteral("command"), QStringLiteral("Bold"), QStringLiteral("---> sent"), vbGreen), at);
    expectPieces(*d, at,
                 {{"<", vbGreen, false},
                  {"command", vbWhite, true},
                  {"> ", vbGreen, false},
                  {"Bold ", vbGreen, true},
                  {"---> sent 09:07:03\r\n", vbGreen, false}});

    at = d->Length();
    // Given the same arguments, this writer puts the plain text before the bold one, the reverse
    // of ChatNotice.
    EXPECT_EQ(ChatNoticeLobby(QStringLiteral("info"), QStringLiteral("Nick"), QStringLiteral("has left"), vbYellow),
              at);
    expectPieces(*d, at,
                 {{"<", vbYellow, false},
                  {"info", vbWhite, true},
                  {"> ", vbYellow, false},
                  {"has left ", vbYellow, false},
                  {"Nick ", vbYellow, true},
                  {"09:07:03\r\n", vbYellow, false}});

    at = d->Length();
    // The green passed here does not show: the brackets are red and the nick and text white.
    EXPECT_EQ(ChatSay(QStringLiteral("someone"), QString(), QStringLiteral("hello all"), vbGreen), at);
    expectPieces(
        *d, at,
        {{"<<", vbRed, false}, {"someone", vbWhite, false}, {">> ", vbRed, false}, {"hello all \r\n", vbWhite, false}});

    // Empty tag and bold text keep their brackets and blanks.
    at = d->Length();
    // The two blanks before x are the one after the closing bracket and the one that follows the
    // empty bold text.
    ChatNotice(QString(), QString(), QStringLiteral("x"), vbRed);
    EXPECT_EQ(d->Text().mid(at), "<>  x 09:07:03\r\n");
    EXPECT_TRUE(d->Text().startsWith("earlier line\r\n<command>"));
}

TEST_F(LobbyChat, NoticesMeantForTheLobbyWaitForTheLobbyButOthersDoNot)
{
    gintSessionState = 0;
    EXPECT_EQ(ChatNoticeLobby(QStringLiteral("info"), QStringLiteral("b"), QStringLiteral("t"), vbWhite), -1);
    EXPECT_EQ(d->Length(), 0);
    // 0 is a valid result, the start of an empty display, so callers must test for -1 and not for
    // zero.
    EXPECT_EQ(ChatNotice(QStringLiteral("info"), QStringLiteral("b"), QStringLiteral("t"), vbWhite), 0);
    EXPECT_EQ(d->Text(), "<info> b t 09:07:03\r\n");
}

TEST_F(LobbyChat, TheChatFontIsReadForEveryLineAndAnUnsetFontStillWritesTheLine)
{
    // The option file changes between two lines of the same open window, and each line must follow
    // the file as it stands then.
    setOptions("[Chat]\r\nFont=Verdana\r\nFontSize=10.5\r\n");
    ChatSay(QStringLiteral("a"), QString(), QStringLiteral("first"), 0);
    QTextCharFormat f = formatAt(*d, 4);
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 10.5);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), platform::FontFamily(QStringLiteral("Verdana")));

    // A user who never chose a font: the line is written in the display's own.
    setOptions("[Chat]\r\nFont=\r\nFontSize=0\r\n");
    const int at = ChatSay(QStringLiteral("b"), QString(), QStringLiteral("second"), 0);
    ASSERT_GE(at, 0);
    EXPECT_EQ(d->Text().mid(at), "<<b>> second \r\n");
    // "<<b>> " is six characters long, so this is the first letter of the text.
    f = formatAt(*d, at + 6);
    // An unset font must leave the properties out altogether. A stored size of 0 or an empty
    // family would not be the same as the display's own font.
    EXPECT_FALSE(f.hasProperty(QTextFormat::FontPointSize));
    EXPECT_FALSE(f.hasProperty(QTextFormat::FontFamilies));
}

TEST_F(LobbyChat, AWriteLeavesTheInputCaretAtTheEndOfWhatIsBeingTyped)
{
    lobby->chatout->setText(QStringLiteral("half a sent"));
    lobby->chatout->setCursorPosition(2);
    ChatNotice(QStringLiteral("t"), QString(), QStringLiteral("x"), vbWhite);
    // 11 is the length of the typed text. The caret moves there from position 2, and the text
    // stays as it was.
    EXPECT_EQ(lobby->chatout->cursorPosition(), 11);
    EXPECT_EQ(lobby->chatout->text(), "half a sent");
}

TEST_F(LobbyChat, TrimmingStartsAbove15000CharactersCountingEachLineBreakAsTwo)
{
    // 150 lines of 98 characters and CR LF: 15000 counted, 14850 in the
    // document. Not over the threshold: nothing goes.
    d->setText(displayText({}, 15000));
    ASSERT_EQ(d->Length(), 15000);
    // The limit is tested before the new line is added, so this line may carry the display past
    // 15000 without anything being removed.
    ChatSay(QStringLiteral("n"), QString(), QStringLiteral("t"), 0);
    EXPECT_TRUE(d->Text().startsWith("filler 00000 "));

    // One more character: 15001 counted (only 14851 without the breaks'
    // second character). The oldest line becomes one blank.
    d->setText(displayText({"first line!"}, 15001));
    ASSERT_EQ(d->Length(), 15001);
    const int at = ChatSay(QStringLiteral("n"), QString(), QStringLiteral("t"), 0);
    EXPECT_TRUE(d->Text().startsWith(" filler 00000 ")) << d->Text().left(30).toStdString();
    // "first line!" and its break count 13 and are replaced by one blank, so the new line starts
    // at 14989.
    EXPECT_EQ(at, 15001 - 13 + 1);
    EXPECT_EQ(d->Text().mid(at), "<<n>> t \r\n");
}

TEST_F(LobbyChat, AWriteRemovesAtMostTwoOldLines)
{
    // After the first trim the display is still over 15000: a second line
    // goes (with the blank the first trim left), and no third.
    d->setText(displayText({"aaaaaaaa", "bbbbbbbb", "cccccccc"}, 15040));
    ASSERT_EQ(d->Length(), 15040);
    const int at = ChatNotice(QStringLiteral("t"), QString(), QStringLiteral("x"), vbWhite);
    EXPECT_TRUE(d->Text().startsWith(" cccccccc\r\nfiller 00000")) << d->Text().left(30).toStdString();
    // The first cut takes 8 characters and a break and leaves a blank, 15040 to 15031. The second
    // takes that blank with the next line, 11 in all, and leaves a blank again, 15021. That is
    // still over the limit, and the rest waits for later writes.
    EXPECT_EQ(at, 15040 - 10 + 1 - 11 + 1);
    EXPECT_GT(d->Length(), 15000);
}

TEST_F(LobbyChat, ADisplayWithoutLineBreaksOrOfTwentyCharactersIsNeverTrimmed)
{
    // Trimming removes up to a line break, so with none there is nothing to cut, however long the
    // text is.
    const QString oneLine(16000, u'x');
    d->setText(oneLine);
    ChatSay(QStringLiteral("n"), QString(), QStringLiteral("t"), 0);
    EXPECT_EQ(d->Text(), oneLine + "<<n>> t \r\n");

    struct Row {
        QString text;
        QString after;
    };
    // Called directly, TrimMainChat does not wait for 15000 characters. It cuts the first line of
    // any text longer than 20 that has a break, and only one line per call.
    const Row rows[] = {
        {"", ""},
        {"no line break at all", "no line break at all"},
        {"0123456789abcdef\r\nxy", "0123456789abcdef\r\nxy"},     // 20
        {"0123456789abcdef\r\nxyz", " xyz"},                      // 21
        {"first\r\nsecond\r\nthird line", " second\r\nthird line"},  // 25
    };
    for (const Row &r : rows) {
        d->setText(r.text);
        TrimMainChat();
        EXPECT_EQ(d->Text(), r.after) << r.text.toStdString();
    }
}

TEST_F(LobbyChat, AdminLinesTrimTheAdminDisplayOnlyAndWaitForTheAdminWindow)
{
    // A box and an input that belong to no window, handed over as a ChatDisplay, so the admin
    // writer can be tested without loading the admin form.
    RichTextBox admin;
    QLineEdit adminInput;
    adminInput.setText(QStringLiteral("typing"));
    adminInput.setCursorPosition(0);
    // The lobby is over the limit as well, so a trim aimed at the wrong display would show in the
    // comparison further down.
    const QString lobbyText = displayText({"lobby first"}, 15001);
    d->setText(lobbyText);
    admin.setText(displayText({"admin first"}, 15001));

    const int at = AdminChatSay(ChatDisplay{&admin, &adminInput}, QStringLiteral("boss"), QString(),
                                QStringLiteral("hi staff"), 0);
    EXPECT_TRUE(admin.Text().startsWith(" filler 00000"));
    expectPieces(
        admin, at,
        {{"<<", vbRed, false}, {"boss", vbWhite, false}, {">> ", vbRed, false}, {"hi staff \r\n", vbWhite, false}});
    EXPECT_EQ(adminInput.cursorPosition(), 6);
    EXPECT_EQ(d->Text(), lobbyText);

    // No admin window yet: nothing is written anywhere.
    EXPECT_EQ(AdminChatSay(QStringLiteral("boss"), QString(), QStringLiteral("x"), 0), -1);
    TrimAdminChat();
    EXPECT_EQ(d->Text(), lobbyText);
}

TEST_F(LobbyChat, LinesWrittenWhileTheFontIsReadDoNotInterleave)
{
    // Reading the option file lets pending events run: a line another
    // handler writes then comes first, whole.
    QMetaObject::invokeMethod(
        qApp, [] { ChatSay(QStringLiteral("other"), QString(), QStringLiteral("quick"), 0); }, Qt::QueuedConnection);
    ChatNotice(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("x"), vbWhite);
    // The queued call can run only when events are processed, so its line proves that the notice
    // let them run. The notice must pick its place after that, or the two lines would mix.
    EXPECT_EQ(d->Text(), "<<other>> quick \r\n<t> b x 09:07:03\r\n");
}

TEST_F(LobbyChat, ALobbyClosedWhileTheFontIsReadIsNotWrittenTo)
{
    d->setText(displayText({"old"}, 15010));
    // The window is destroyed in the middle of the next call, so a display pointer taken before
    // the font is read would be dangling. The test itself no longer uses d after this.
    QMetaObject::invokeMethod(qApp, [] { Forms::unload<frmchildchat>(); }, Qt::QueuedConnection);
    EXPECT_EQ(ChatNotice(QStringLiteral("t"), QString(), QStringLiteral("x"), vbWhite), -1);
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
    // And the writers do not bring it back.
    EXPECT_EQ(ChatSay(QStringLiteral("n"), QString(), QStringLiteral("t"), 0), -1);
    ChatClearCommand();
    TrimMainChat();
    EnableChatInput();
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
}

TEST_F(LobbyChat, ChatClearLeavesOnlyTheYellowClearNotice)
{
    // The "clear" block supplies the tag between the brackets and the "chatclear" text supplies
    // the message.
    folder->write(QStringLiteral("data/english.clt"),
                  "[Main]\r\nchatclear=The chat was cleared.\r\n[Blocks]\r\nclear=Clear\r\n");
    d->setText(displayText({"one", "two"}, 3000));
    // Through the dispatch table, as the server's word arrives.
    const DispatchHandler handler = FindHandler(QStringLiteral("CHATCLEAR"));
    ASSERT_NE(handler, nullptr);
    frmCon con;
    QString line = QStringLiteral("CHATCLEAR");
    handler(con, line);
    // Checking from position 0 shows that the old lines are gone. The notice has no bold text,
    // which leaves just its blank, in bold.
    expectPieces(*d, 0,
                 {{"<", vbYellow, false},
                  {"Clear", vbWhite, true},
                  {"> ", vbYellow, false},
                  {" ", vbYellow, true},
                  {"The chat was cleared. 09:07:03\r\n", vbYellow, false}});
}

TEST_F(LobbyChat, EnableChatInputEnablesTheLobbyInput)
{
    // Disabled first, so that the check cannot pass on the state the window loaded with.
    lobby->chatout->setEnabled(false);
    EnableChatInput();
    EXPECT_TRUE(lobby->chatout->isEnabled());
}

TEST(StripRankSymbol, DropsTheFirstCharacterWhenAnyRankMarkIsPresent)
{
    // The mark only decides whether a character is dropped, and it is the first one that goes,
    // wherever the mark stands. So "Ni@ck" loses its N and keeps the mark, and "@" alone becomes
    // empty.
    const std::pair<QString, QString> rows[] = {
        {"@Nick", "Nick"}, {"+Nick", "Nick"}, {"*Nick", "Nick"},   {"#Nick", "Nick"},
        {"Nick", "Nick"},  {"", ""},          {"Ni@ck", "i@ck"},    {"ab-c#", "b-c#"},
        {"@", ""},
    };
    for (const auto &[entry, nick] : rows)
        EXPECT_EQ(StripRankSymbol(entry), nick) << entry.toStdString();
}

TEST_F(LobbyChat, TextLongerThanTheDisplayHoldsGoesInCutAndTheLineStillEnds)
{
    // One text with blanks to break at and one without, since both must be cut to size.
    const QString words = QStringLiteral("word ").repeated(60000);  // 300,000 characters
    const QString word(300000, u'w');
    for (const QString &text : {words, word}) {
        // Starting above the limit makes the long line go through trimming as well.
        d->setText(displayText({"oldest"}, 15001));
        const int at = ChatSay(QStringLiteral("bob"), QString(), text, 0);
        ASSERT_GE(at, 0);
        // The text fits the display: no single insert is larger than it.
        EXPECT_LE(d->Length() - at, QStringLiteral("<<bob>> ").size() + kChatTrimAbove);
        const QString line = d->Text().mid(at);
        EXPECT_TRUE(line.startsWith("<<bob>> " + text.left(100)));
        EXPECT_TRUE(line.endsWith("\r\n"));
        // The cut must not lose the closing break or add another one, as the next line would then
        // not begin on its own.
        EXPECT_EQ(line.count(QStringLiteral("\r\n")), 1);

        // The next line starts on a line of its own.
        const int next = ChatSay(QStringLiteral("amy"), QString(), QStringLiteral("hi"), 0);
        EXPECT_EQ(d->Text().mid(next), "<<amy>> hi \r\n");
        EXPECT_LE(d->Length(), 2 * kChatTrimAbove + 50);
    }
    // A notice with a long bold text and text alike.
    d->setText(QString());
    // Both long parts land in one line, so the bound has to hold for them together and not just
    // for each alone.
    ChatNotice(QStringLiteral("t"), word, words, platform::vbWhite);
    EXPECT_LE(d->Length(), 2 * kChatTrimAbove + 50);
    EXPECT_TRUE(d->Text().endsWith("\r\n"));
}

TEST_F(LobbyChat, ALineIntoAFullDisplayGivesOneChangeAndLeavesTheCaretAtTheEnd)
{
    // At 15040 characters the write needs two trims and one insertion, all of which must reach
    // listeners as a single Change.
    d->setText(displayText({"aaaaaaaa", "bbbbbbbb"}, 15040));
    // A selection near the start, so the checks below show that the write moved the caret and
    // cleared the selection.
    d->setSelStart(3);
    d->setSelLength(5);
    int changes = 0;
    QObject::connect(d, &RichTextBox::Change, [&] { ++changes; });
    ChatSay(QStringLiteral("n"), QString(), QStringLiteral("t"), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(d->Text().startsWith(" filler 00000"));
    EXPECT_EQ(d->SelStart(), d->Length());
    EXPECT_EQ(d->SelLength(), 0);
    ChatNotice(QStringLiteral("t"), QString(), QStringLiteral("x"), platform::vbWhite);
    EXPECT_EQ(changes, 2);
}

TEST_F(LobbyChat, AFloodInOneBurstShowsWhatLinesWrittenOneByOneShow)
{
    // The window is shown so that the scroll range and the caret's place checked at the end come
    // from a real layout.
    lobby->show();
    // Every writer, past the display's trimming size, with a selection the
    // player made before the flood; what the writers answer and what is read
    // after each line, and what the display shows at the end.
    auto flood = [&](bool inOneBurst) {
        // Both runs start from the same text and selection, so any difference comes from the burst
        // alone.
        d->setText(QStringLiteral("before the flood\r\n"));
        d->setSelStart(2);
        d->setSelLength(5);
        std::vector<std::array<int, 4>> reads;
        auto lines = [&] {
            for (int i = 0; i < 400; ++i) {
                const QString text = QStringLiteral("line %1, anyone up for a game of cards tonight?").arg(i);
                int start = -1;
                // The three writers take turns by the remainder of i, so plain, bold and italic
                // pieces and all three return values are covered.
                if (i % 3 == 0)
                    start = ChatSay(QStringLiteral("player%1").arg(i % 40), QString(), text, vbWhite);
                else if (i % 3 == 1)
                    start = ChatNotice(QStringLiteral("join"), QStringLiteral("player"), text, vbGreen);
                else
                    start = ChatPieces({{QStringLiteral("*** "), vbYellow, true, false},
                                        {text, vbRed, false, true},
                                        {QStringLiteral("\r\n"), vbWhite}});
                // Read after each line, inside the burst too, so that a value brought up to date
                // only when the burst ends would be caught.
                reads.push_back({start, d->SelStart(), d->SelLength(), d->Length()});
            }
        };
        if (inOneBurst) {
            // The burst lasts as long as this object, so it is over at the closing brace, before
            // events are processed and the display is compared.
            const platform::Burst burst;
            lines();
        } else {
            lines();
        }
        // Lets waiting updates finish in both runs before the display's state is recorded.
        QCoreApplication::processEvents();
        return std::make_pair(reads, testutil::displayState(*d));
    };
    const auto [oneByOneReads, oneByOne] = flood(false);
    const auto [burstReads, burst] = flood(true);
    EXPECT_EQ(burstReads, oneByOneReads);
    EXPECT_SAME_DISPLAY(burst, oneByOne);
    // The text must be taller than the window, or the check that the newest line is in view would
    // prove nothing.
    EXPECT_GT(oneByOne.scrollMaximum, 0);
    EXPECT_TRUE(d->viewport()->rect().contains(d->cursorRect())) << "the newest line shows";
    // The last line goes in after the final trim, so the display may end a little over the limit,
    // and 200 leaves room for that.
    EXPECT_LE(d->Length(), kChatTrimAbove + 200) << "the flood was trimmed";
}
