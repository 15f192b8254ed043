// The start window: the server list from the service's web server, the
// picked server's details, the Login path and the connect state machine,
// against the scripted server over loopback.
#include "startwindow_fixture.h"

#include "core/ini.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTcpServer>

using startwindowtest::StartWindowTest;
using testsupport::ScriptedServer;
using testsupport::ServerEntry;
using testutil::waitUntil;

namespace {

// Used both to expect the request and to replace the reply, so the two cannot drift apart.
const QString kListPath = "/serverfiles/login_data.php";

}  // namespace

TEST_F(StartWindowTest, FetchesTheServerListAndShowsIt)
{
    frmstart &start = load();
    // Compares the whole list of requests, so a second fetch during loading would fail here too.
    EXPECT_EQ(server.http().requests(), QStringList{"GET " + kListPath});
    EXPECT_TRUE(start.isVisible());
    EXPECT_EQ(gridItems(start), QStringList{"Practice"});
    EXPECT_EQ(start.label1->text(), "Server list received.");
    EXPECT_TRUE(played(32));
    EXPECT_TRUE(start.publicjoin->isEnabled());
    EXPECT_EQ(start.txtproxy_port->text(), "1024") << "no port kept yet";
    EXPECT_TRUE(boxes.records().empty());

    // The reply as received, one CR LF behind it, in this window's own file.
    EXPECT_GE(start.intTempFile, 1);
    EXPECT_LE(start.intTempFile, 30000);
    EXPECT_EQ(tempLists(), QStringList{QString("tmp%1.ini").arg(start.intTempFile)});
    // The file is compared byte for byte with what the server sent, so a list that is parsed and
    // written out again would not pass.
    EXPECT_EQ(folder.read(QString("tmp%1.ini").arg(start.intTempFile)),
              ScriptedServer::serverListIni({ServerEntry{"Practice", "Practice", "", "1.0", "Corvanth", "English",
                                                         "127.0.0.1", server.gamePort(), "1"}}) +
                  "\r\n");
    // The program folders are made, and the private settings file with them
    // only from the second start on.
    for (const char *dir : {"msgs", "config", "cardlists", "images", "logs", "data", "bottxt", "stats"})
        EXPECT_TRUE(QFileInfo(folder.path() + "/" + dir).isDir()) << dir;
    EXPECT_FALSE(folder.exists("config/private.txt"));

    // Unloading the window removes its list.
    Forms::unload<frmstart>();
    EXPECT_TRUE(tempLists().isEmpty());
}

// Loading also writes: the file made here holds nothing but the port, so the value read back at
// the end was put there by load().
TEST_F(StartWindowTest, KeptLocalPortAndPrivateKeyAreRead)
{
    folder.write("config/private.txt", "[Proxy]\r\nPort=3456\r\n");
    frmstart &start = load();
    EXPECT_EQ(start.txtproxy_port->text(), "3456");
    EXPECT_EQ(ReadIni("Private", "127.0.0.1", folder.path() + "/config/private.txt"), "2000");
}

TEST_F(StartWindowTest, AnOldListOfTheSameNumberIsReplacedNotExtended)
{
    // The number is drawn at random, but under a fresh fake clock the draws repeat. The first load
    // finds out the number, and the inner block ends so that the second guard starts from the same
    // point.
    int number = 0;
    {
        platform::FakeClockGuard clock;
        number = load().intTempFile;
        Forms::unload<frmstart>();
    }
    // Left by an earlier run under the same number, naming another server.
    folder.write(QString("tmp%1.ini").arg(number), "[Servers]\r\nNumber=1\r\n1=Stale\r\n");
    platform::FakeClockGuard clock;  // the same draws again
    frmstart &start = load();
    // Without the same number the stale file would never be met and the rest would pass for
    // nothing.
    ASSERT_EQ(start.intTempFile, number);
    EXPECT_EQ(gridItems(start), QStringList{"Practice"});
    EXPECT_FALSE(folder.read(QString("tmp%1.ini").arg(number)).contains("Stale"));
}

// Whether the realm is down depends on the status and on an empty body, not on the text of the
// reply. The last row carries "404" both in its port and in its player count and must still be
// shown as a list.
TEST_F(StartWindowTest, RealmDownOnlyForAnErrorStatusOrAnEmptyReply)
{
    ServerEntry onPort4044;
    onPort4044.port = 4044;
    onPort4044.players = "404";
    const QByteArray list = ScriptedServer::serverListIni({onPort4044});
    const struct {
        const char *name;
        int status;
        QByteArray body;
        bool down;
    } rows[] = {
        {"404 status", 404, list, true},
        {"500 status", 500, list, true},
        {"empty body", 200, QByteArray(), true},
        {"port 4044 and 404 players", 200, list, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        server.http().setRoute(kListPath, r.body, r.status);
        sounds.clear();
        frmstart &start = load();
        EXPECT_TRUE(boxes.records().empty());
        if (r.down) {
            // The notice is an entry in the grid like a server, so picking it has to be told apart
            // from picking a real one. Login is disabled as well.
            EXPECT_EQ(gridItems(start), QStringList{"Realm Down"});
            EXPECT_FALSE(start.publicjoin->isEnabled());
            EXPECT_TRUE(tempLists().isEmpty());
            EXPECT_FALSE(played(32));
            // Picking it changes nothing.
            pick(start, "Realm Down");
            EXPECT_TRUE(start.lblserver->text().isEmpty());
            EXPECT_TRUE(start.server_ip->text().isEmpty());
        } else {
            EXPECT_EQ(gridItems(start), QStringList{"Practice"});
            EXPECT_TRUE(start.publicjoin->isEnabled());
            pick(start, "Practice");
            EXPECT_EQ(start.server_port->text(), "4044");
            EXPECT_EQ(start.lblplayerson->text(), "404");
        }
        Forms::unload<frmstart>();
    }
}

// A request that gets no answer at all differs from a realm that is down: it brings a box, leaves
// the grid without entries and keeps Login enabled. Login must then refuse by itself because
// nothing is picked.
TEST_F(StartWindowTest, ARequestThatFailsIsReportedAndLeavesTheListEmpty)
{
    const testutil::RefusingPort refusing;
    pointSettingsAt(QString("http://127.0.0.1:%1").arg(refusing.port()));
    frmstart &start = load();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].title, "Error");
    EXPECT_TRUE(boxes.records()[0].text.endsWith("in47")) << boxes.records()[0].text.toStdString();
    EXPECT_EQ(start.grid->count(), 0);
    EXPECT_TRUE(start.publicjoin->isEnabled());

    boxes.clear();
    start.publicjoin_Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "You must select a server in order to login.");
    EXPECT_EQ(boxes.records()[0].title, "Error");
    EXPECT_EQ(boxes.records()[0].style, platform::vbInformation);
    EXPECT_TRUE(start.publicjoin->isEnabled());
}

TEST_F(StartWindowTest, AMissingSkinIsALoadingError)
{
    // The start window's own picture, and those of the connection window it
    // loads.
    for (const char *skin : {"skins/server.jpg", "skins/trading.jpg", "skins/card-back.gif"}) {
        SCOPED_TRACE(skin);
        const QByteArray kept = folder.read(skin);
        // If the fixture did not supply this picture, removing it would prove nothing and the test
        // would restore an empty file.
        ASSERT_FALSE(kept.isEmpty());
        QFile::remove(folder.path() + "/" + skin);
        boxes.clear();
        frmstart &start = load();
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_TRUE(boxes.records()[0].text.contains(skin));
        EXPECT_TRUE(boxes.records()[0].text.endsWith("in47"));
        EXPECT_TRUE(server.http().requests().isEmpty()) << "the rest of the loading is skipped";
        EXPECT_EQ(start.grid->count(), 0);
        Forms::unload<frmstart>();
        // The connection window stays loaded when the start window goes. Without this the next
        // round would not read its pictures again and would miss the missing one.
        Forms::unload<frmCon>();
        folder.write(skin, kept);
    }
}

// The folder is checked before anything else that shows: the box is the only one, the program is
// marked as ended and no request goes out.
TEST_F(StartWindowTest, WithoutTheElementFolderTheProgramEnds)
{
    QDir(folder.path() + "/element").removeRecursively();
    load();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "Not in the program folder.");
    EXPECT_EQ(boxes.records()[0].title, "Placement");
    EXPECT_TRUE(platform::programEnded());
    EXPECT_TRUE(server.http().requests().isEmpty());
}

TEST_F(StartWindowTest, PickingAServerFillsItsDetails)
{
    // The fields are name, deck, deck address, version, operator, language, IP address, port and
    // players, as the labels below show them.
    ServerEntry first{"First Realm", "Ember", "http://decks.example/ember.zip", "2.5", "Mara", "English",
                      "127.0.0.1", 5001, "12"};
    ServerEntry second{"Second", "Frost", "", "1.1", "Tomas", "Deutsch", "10.0.0.2", 5002, "0"};
    ServerEntry unsafe{"Third", "Ash", "file:///etc/passwd", "1", "x", "y", "10.0.0.3", 5003, "1"};
    server.setServerList({first, second, unsafe});
    frmstart &start = load();
    ASSERT_EQ(gridItems(start), (QStringList{"First Realm", "Second", "Third"})) << "in the list's order";

    pick(start, "First Realm");
    EXPECT_EQ(start.lblserver->text(), "First Realm");
    EXPECT_EQ(start.lbldeck->text(), "Ember");
    EXPECT_EQ(start.lbldeckTag, "http://decks.example/ember.zip");
    EXPECT_EQ(start.lbldeck->toolTip(), "Download this deck");
    EXPECT_EQ(start.lblversion->text(), "2.5");
    EXPECT_EQ(start.lblserverop->text(), "Mara");
    EXPECT_EQ(start.lbllanguage->text(), "English");
    EXPECT_EQ(start.lblplayerson->text(), "12");
    EXPECT_EQ(start.server_ip->text(), "127.0.0.1");
    EXPECT_EQ(start.server_port->text(), "5001");
    start.lbldeck_Click();
    EXPECT_EQ(opened, QStringList{"http://decks.example/ember.zip"});

    // The second server has no deck address, so picking it must also take away the address and the
    // tool tip of the first. Otherwise a click on the deck would open the wrong download.
    pick(start, "Second");
    EXPECT_EQ(start.lblserver->text(), "Second");
    EXPECT_TRUE(start.lbldeckTag.isEmpty());
    EXPECT_TRUE(start.lbldeck->toolTip().isEmpty());
    EXPECT_EQ(start.server_ip->text(), "10.0.0.2");
    opened.clear();
    start.lbldeck_Click();
    EXPECT_TRUE(opened.isEmpty());

    // A deck address that is no web address is never handed to the desktop.
    pick(start, "Third");
    start.lbldeck_Click();
    EXPECT_TRUE(opened.isEmpty());
}

// Guards two limits: the work per entry must stay small for a long list, and a reply over
// kMaxServerListBytes must count as a failed request, not as a shortened list.
TEST_F(StartWindowTest, AThousandServersShowAtOnceAndAnOversizedListIsAFailedRequest)
{
    QList<ServerEntry> entries;
    for (int i = 1; i <= 1000; ++i)
        entries << ServerEntry{QString("Realm %1").arg(i), "Deck", "", "1.0", "Op", "English",
                               QString("10.0.%1.%2").arg(i / 256).arg(i % 256), 5000 + i, QString::number(i)};
    const QByteArray list = ScriptedServer::serverListIni(entries);
    // Comment lines make the list large, but still under the limit.
    QByteArray padded = list;
    const QByteArray comment = "; " + QByteArray(98, 'c') + "\r\n";
    // Each comment line has 2 + 98 + 2 = 102 bytes. The loop stops at least 1024 bytes below the
    // limit, so the list is as large as it may be with a little to spare.
    while (padded.size() + comment.size() < frmstart::kMaxServerListBytes - 1024)
        padded += comment;
    server.http().setRoute(kListPath, padded);

    testutil::CpuTimer timer;
    frmstart &start = load();
    ASSERT_EQ(start.grid->count(), 1000);
    EXPECT_LT(timer.elapsed(), 15000) << "a generous bound: the list used to be read again for every entry";
    EXPECT_EQ(start.grid->item(999)->text(), "Realm 1000");
    EXPECT_TRUE(boxes.records().empty());
    timer.restart();
    pick(start, "Realm 1000");
    // Entry 1000 gives 1000 / 256 = 3 and 1000 % 256 = 232 for the address, and 5000 + 1000 for
    // the port.
    EXPECT_EQ(start.server_ip->text(), "10.0.3.232");
    EXPECT_EQ(start.server_port->text(), "6000");
    EXPECT_EQ(start.lblplayerson->text(), "1000");
    pick(start, "Realm 1");
    EXPECT_EQ(start.server_port->text(), "5001");
    EXPECT_LT(timer.elapsed(), 5000);
    Forms::unload<frmstart>();

    // 50 MB of comments after the same list: no list at all, but the failed
    // request's report, and nothing read past the limit.
    QByteArray huge = list;
    huge += QByteArray(50 * 1024 * 1024, ';');
    server.http().setRoute(kListPath, huge);
    // Lets go of the test's own hold on the 50 MB before the window loads.
    huge = QByteArray();
    frmstart &again = load();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_TRUE(boxes.records()[0].text.endsWith("in47")) << boxes.records()[0].text.toStdString();
    EXPECT_EQ(again.grid->count(), 0);
    EXPECT_TRUE(tempLists().isEmpty());
}

// The nickname is tested before the password, and the first bad box gets the focus. Capitals,
// digits and the hyphen pass, as "Alice-9" gets as far as its password; a blank, an underscore and
// a letter outside ASCII do not.
TEST_F(StartWindowTest, LoginRefusesInvalidCharactersAndFocusesTheBox)
{
    frmstart &start = load();
    pick(start, "Practice");
    const struct {
        const char *nick;
        const char *password;
        bool nickBox;
    } rows[] = {
        {"al_ice", "secret", true},
        {"al ice", "secret", true},
        {"Alice-9", "sec ret", false},
        {"alice", "pässword", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.nick + std::string(" / ") + r.password);
        boxes.clear();
        start.txtlogin_username->setText(r.nick);
        start.txtlogin_password->setText(r.password);
        start.publicjoin_Click();
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "Letters, digits and - only.");
        EXPECT_EQ(boxes.records()[0].title, "Corvanth");
        EXPECT_EQ(start.focusWidget(), r.nickBox ? start.txtlogin_username : start.txtlogin_password);
        EXPECT_TRUE(start.publicjoin->isEnabled());
        EXPECT_FALSE(start.Timer1->Enabled());
    }
    EXPECT_EQ(start.txtlogin_password->echoMode(), QLineEdit::Password);
    start.txtlogin_password->setText("secret");
    EXPECT_EQ(start.txtlogin_password->displayText(), "******") << "the password shows as stars";
}

TEST_F(StartWindowTest, AClickBelowTheLastServerKeepsThePickedOne)
{
    frmstart &start = load();
    start.show();
    pick(start, "Practice");
    QWidget *viewport = start.grid->viewport();
    // Twenty pixels under the last entry. The check that follows matters because a point outside
    // the viewport would test no click at all.
    const QPoint below(10, start.grid->visualItemRect(start.grid->item(start.grid->count() - 1)).bottom() + 20);
    ASSERT_TRUE(viewport->rect().contains(below)) << "the list has room below its last entry";
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(below), viewport->mapToGlobal(QPointF(below)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    // Press and release go to the viewport, since that is the widget of an item view that receives
    // the mouse.
    QApplication::sendEvent(viewport, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(below), viewport->mapToGlobal(QPointF(below)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &up);

    ASSERT_EQ(start.grid->selectedItems().size(), 1);
    EXPECT_EQ(start.grid->selectedItems().first()->text(), "Practice");
    EXPECT_EQ(start.lblserver->text(), "Practice");
    start.txtproxy_port->setText("0");
    start.publicjoin_Click();
    EXPECT_TRUE(boxes.records().empty()) << "the server shown is the server Login uses";
    EXPECT_TRUE(server.expectLine(testutil::versionLine()));
}

// The click itself does not connect. It saves the port, sets the state to "debut" and starts the
// timer at 500 ms; the first tick connects and moves the state to "connecting". This test runs on
// the real clock, hence the waiting.
TEST_F(StartWindowTest, LoginConnectsAndTheServerHearsTheVersion)
{
    frmstart &start = load();
    pick(start, "Practice");
    // Empty nickname and password are the server's to refuse.
    start.txtproxy_port->setText("0");  // any free local port
    start.publicjoin_Click();
    EXPECT_EQ(start.label1->text(), "Connecting...");
    EXPECT_TRUE(played(49));
    EXPECT_FALSE(start.publicjoin->isEnabled());
    EXPECT_EQ(start.strConnectState, "debut");
    EXPECT_EQ(start.Timer1->Interval(), 500);
    EXPECT_EQ(ReadIni("Proxy", "Port", folder.path() + "/config/private.txt"), "0");

    ASSERT_TRUE(server.expectLine(testutil::versionLine()));
    EXPECT_TRUE(waitUntil([&] { return !start.Timer1->Enabled(); }));
    EXPECT_EQ(start.label1->text(), "Connected to the server.");
    EXPECT_EQ(start.strConnectState, "connecting");
    EXPECT_TRUE(boxes.records().empty());
}

// The attempt ends by the timer and not by the socket's error: the refusal arrives early, but the
// status stays "Connecting..." until the full ten seconds after the first tick have passed.
TEST_F(StartWindowTest, ARefusedConnectionGivesUpOnceAfterTenSeconds)
{
    platform::FakeClockGuard clock;
    frmstart &start = load();
    pick(start, "Practice");
    server.setAccepting(false);
    start.txtproxy_port->setText("0");
    start.publicjoin_Click();

    clock->advance(500);
    EXPECT_EQ(start.strConnectState, "connecting");
    frmCon &con = Forms::get<frmCon>();
    // The socket works in real time while the fake clock stands still, so the refusal has to be
    // waited for before the clock moves on.
    ASSERT_TRUE(waitUntil([&] { return con.Winsock.State() == platform::Winsock::sckError; }));
    clock->advance(9999);
    EXPECT_EQ(start.label1->text(), "Connecting...");
    EXPECT_EQ(soundCount(44), 0);

    // 500 ms to the first tick and 10000 ms to the second. The second one closes the socket, which
    // a new Login needs in order to start again.
    clock->advance(1);  // 10.5 s after Login
    EXPECT_EQ(start.label1->text(), "Could not connect.");
    EXPECT_EQ(soundCount(44), 1);
    EXPECT_TRUE(start.publicjoin->isEnabled());
    EXPECT_FALSE(start.Timer1->Enabled());
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckClosed);

    clock->advance(30000);
    EXPECT_EQ(soundCount(44), 1) << "shown once";
    EXPECT_TRUE(boxes.records().empty());

    // The next Login starts over and gets through.
    server.setAccepting(true);
    start.publicjoin_Click();
    clock->advance(500);
    EXPECT_TRUE(server.expectLine(testutil::versionLine()));
}

TEST_F(StartWindowTest, APortInUseIsRetriedFromARandomPort)
{
    platform::FakeClockGuard clock;
    // Listens without naming a port, so the system picks a free one. It has to live to the end of
    // the test, or the typed port would become free.
    QTcpServer holder;  // holds the typed local port
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4));
    frmstart &start = load();
    pick(start, "Practice");
    start.txtproxy_port->setText(QString::number(holder.serverPort()));
    start.publicjoin_Click();
    clock->advance(500);

    const QString status = start.label1->text();
    ASSERT_TRUE(status.startsWith("Port in use, now port")) << status.toStdString();
    // The number in the status text is compared with the box and with the socket below, as all
    // three must name the same port.
    const QString port = status.mid(QString("Port in use, now port").size());
    EXPECT_GE(port.toInt(), 1000);
    EXPECT_LE(port.toInt(), 19999);
    EXPECT_EQ(start.txtproxy_port->text(), port);
    EXPECT_EQ(Forms::get<frmCon>().Winsock.LocalPort, port.toInt());
    EXPECT_EQ(start.strConnectState, "connecting");
    // The retry gets the full ten seconds, and the same tick goes on to connect, so no second
    // click is needed.
    EXPECT_EQ(start.Timer1->Interval(), 10000);
    ASSERT_TRUE(server.expectLine(testutil::versionLine()));
    EXPECT_TRUE(boxes.records().empty());

    // The next Login keeps the new port.
    Forms::get<frmCon>().Winsock.Close();
    start.publicjoin_Click();
    // Stops the new attempt before its first tick; the click alone has already saved the port that
    // is read next.
    start.Timer1->setEnabled(false);
    EXPECT_EQ(ReadIni("Proxy", "Port", folder.path() + "/config/private.txt"), port);
}

// 70000 is above 65535, the highest TCP port, so the connect call itself fails instead of the
// server refusing. Its report ends in "in48", while errors during loading end in "in47".
TEST_F(StartWindowTest, AConnectErrorIsReportedOnceAndLoginIsUsableAgain)
{
    platform::FakeClockGuard clock;
    ServerEntry badPort;
    badPort.port = 70000;  // no TCP port
    server.setServerList({badPort});
    frmstart &start = load();
    pick(start, "Practice");
    start.txtproxy_port->setText("0");
    start.publicjoin_Click();
    // Long enough for ten ticks of 500 ms. If the error did not stop the timer, the box would come
    // up again and again.
    clock->advance(5000);
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_TRUE(boxes.records()[0].text.endsWith("in48"));
    EXPECT_FALSE(start.Timer1->Enabled());
    EXPECT_TRUE(start.publicjoin->isEnabled());
}

TEST_F(StartWindowTest, LocalPortBoxRules)
{
    frmstart &start = load();
    // Leaving the box: the box's own range.
    const struct {
        // The range is 1000 to 65535, tested on both sides of each end. "2000x" stays as typed,
        // since the number at its start is in range, and the other texts fall back to 1024.
        const char *typed;
        const char *kept;
    } leaving[] = {{"999", "1024"}, {"1000", "1000"}, {"65535", "65535"}, {"65536", "1024"},
                   {"abc", "1024"}, {"", "1024"},     {"2000x", "2000x"}};
    for (const auto &r : leaving) {
        SCOPED_TRACE(r.typed);
        start.txtproxy_port->setText(r.typed);
        start.txtproxy_port_LostFocus();
        EXPECT_EQ(start.txtproxy_port->text(), r.kept);
    }

    // Pressing Login straight after typing: the number of the text, unless
    // the socket cannot take it.
    pick(start, "Practice");
    // Login is more lenient than leaving the box: 999 is taken as it is, "1500.4" becomes 1500 and
    // a text without a number becomes 0. Outside the range of a port, as with 70000 and -5, both
    // the socket and the box get 1024.
    const struct {
        const char *typed;
        int localPort;
        const char *text;
    } atLogin[] = {{"999", 999, "999"}, {"1500.4", 1500, "1500.4"}, {"65535", 65535, "65535"},
                   {"70000", 1024, "1024"}, {"-5", 1024, "1024"}, {"abc", 0, "abc"}};
    frmCon &con = Forms::get<frmCon>();
    for (const auto &r : atLogin) {
        SCOPED_TRACE(r.typed);
        start.txtproxy_port->setText(r.typed);
        start.publicjoin_Click();
        // Stops the attempt before it connects and enables the button that Login disabled, so the
        // next row starts from the same state.
        start.Timer1->setEnabled(false);
        start.publicjoin->setEnabled(true);
        EXPECT_EQ(con.Winsock.LocalPort, r.localPort);
        EXPECT_EQ(start.txtproxy_port->text(), r.text);
    }
}

// The click must remove the list file by itself, since the test does not unload the window before
// looking.
TEST_F(StartWindowTest, QuitRemovesTheListAndEnds)
{
    frmstart &start = load();
    ASSERT_EQ(tempLists().size(), 1);
    start.cmdquit_Click();
    EXPECT_TRUE(played(2));
    EXPECT_TRUE(tempLists().isEmpty());
    EXPECT_TRUE(platform::programEnded());
}
