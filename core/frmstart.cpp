#include "core/frmstart.h"

#include "core/cards.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmcreate.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "platform/listbox.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/windowreach.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

const QString kRealmDown = QStringLiteral("Realm Down");
constexpr int kConnectFirstMs = 500;
constexpr int kConnectTimeoutMs = 10000;
// More entries than any realm has; a list claiming more is read up to here,
// so a wild "Number" cannot keep the window loading for ever.
constexpr qint64 kMaxServers = 1000;
// Draws of a new local port after "address in use" before giving up.
constexpr int kPortDraws = 20;

QString &StatusNote()
{
    static QString note;
    return note;
}

// The status line's words, or the note in their place.
QString StatusText(const QString &key)
{
    return StatusNote().isEmpty() ? GetLangText(key) : StatusNote();
}

QString PrivateSettingsFile()
{
    return platform::AppPath(QStringLiteral("config/private.txt"));
}

QLabel *MakeLabel(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    platform::PlacePixels(label, x, y, w, h);
    return label;
}

QLineEdit *MakeBox(QWidget *parent, int x, int y, int w, int h)
{
    auto *box = new QLineEdit(parent);
    platform::PlacePixels(box, x, y, w, h);
    return box;
}

QPushButton *MakeButton(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *button = new QPushButton(text, parent);
    platform::PlacePixels(button, x, y, w, h);
    button->setFocusPolicy(Qt::NoFocus);  // image buttons: never take the focus
    button->setFlat(true);
    return button;
}

// The blue and the red picture of the special card are removed at every start.
void DeleteSpecialCardPictures()
{
    const auto card = platform::SafeComponent(SpecialCard());
    if (!card)
        return;
    for (const char *colour : {"blue", "red"}) {
        const QString path = platform::AppPath(QStringLiteral("cards/%1/%2.jpg").arg(colour, *card));
        if (FileExists(path))
            QFile::remove(path);
    }
}

}  // namespace

bool IsLoginText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-';
    });
}

frmstart::frmstart()
{
    setWindowTitle(QStringLiteral("Corvanth - Pick a Server"));
    StyleStartWindow(this);
    setFixedSize(platform::Twips(5955), platform::Twips(6000));

    MakeLabel(this, QStringLiteral("Servers"), 15, 24, 170, 14);
    grid = new platform::ListBox(this);
    platform::PlacePixels(grid, 15, 40, 170, 150);
    grid->setSortingEnabled(false);

    const char *captions[] = {"Server", "Deck", "Version", "Operator", "Language", "Players"};
    QLabel **details[] = {&lblserver, &lbldeck, &lblversion, &lblserverop, &lbllanguage, &lblplayerson};
    for (int i = 0; i < 6; ++i) {
        MakeLabel(this, QString::fromLatin1(captions[i]), 200, 40 + i * 20, 68, 16);
        *details[i] = MakeLabel(this, QString(), 270, 40 + i * 20, 115, 16);
    }
    MakeLabel(this, QStringLiteral("Address"), 200, 162, 120, 14);
    MakeLabel(this, QStringLiteral("Port"), 325, 162, 60, 14);
    server_ip = MakeBox(this, 200, 176, 120, 18);
    server_port = MakeBox(this, 325, 176, 60, 18);

    MakeLabel(this, QStringLiteral("Nickname"), 15, 212, 85, 16);
    txtlogin_username = MakeBox(this, 100, 210, 150, 18);
    MakeLabel(this, QStringLiteral("Password"), 15, 236, 85, 16);
    txtlogin_password = MakeBox(this, 100, 234, 150, 18);
    txtlogin_password->setEchoMode(QLineEdit::Password);
    MakeLabel(this, QStringLiteral("Local port"), 15, 260, 85, 16);
    txtproxy_port = MakeBox(this, 100, 258, 60, 18);

    publicjoin = MakeButton(this, QStringLiteral("Login"), 15, 296, 110, 26);
    newuser = MakeButton(this, QStringLiteral("New Account"), 143, 296, 110, 26);
    cmdquit = MakeButton(this, QStringLiteral("Quit"), 271, 296, 110, 26);

    label1 = MakeLabel(this, QString(), 15, 338, 367, 48);
    label1->setWordWrap(true);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Below the visible part of the window.
    trigger_tallowmere = MakeLabel(this, QStringLiteral("Partner site"), 15, platform::Twips(8775), 200, 16);

    Timer1 = new platform::Timer(this);
    Timer1->onTick = [this] { Timer1_Timer(); };

    connect(grid, &QListWidget::itemSelectionChanged, this, [this] { grid_Click(); });
    connect(publicjoin, &QPushButton::clicked, this, [this] { publicjoin_Click(); });
    connect(newuser, &QPushButton::clicked, this, [this] { newuser_Click(); });
    connect(cmdquit, &QPushButton::clicked, this, [this] { cmdquit_Click(); });
    lbldeck->installEventFilter(this);
    trigger_tallowmere->installEventFilter(this);
    txtproxy_port->installEventFilter(this);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

frmstart::~frmstart() = default;

QString frmstart::ServerListFile() const
{
    return platform::AppPath(QStringLiteral("tmp%1.ini").arg(intTempFile));
}

void frmstart::deleteServerListFile()
{
    const QString file = ServerListFile();
    if (FileExists(file))
        QFile::remove(file);
}

void frmstart::Form_Load()
{
    // Any failure ends the loading here and is reported; the window is shown
    // by the splash all the same, with what was done so far.
    Trap(47, [this] {
        CardCollection.reset();

        Picture = LoadPicture(QStringLiteral("skins/server.jpg"));
        SetFormPicture(this, Picture);
        frmCon &con = Forms::get<frmCon>();
        for (QWidget *w : {static_cast<QWidget *>(publicjoin), static_cast<QWidget *>(cmdquit),
                           static_cast<QWidget *>(newuser), static_cast<QWidget *>(grid),
                           static_cast<QWidget *>(lbldeck)})
            w->setCursor(con.handCursor);

        con.packetblock = 0;

        platform::Clock &clock = platform::Clock::instance();
        intTempFile = clock.randomInt(0, 9999);
        gstrLanguage = QStringLiteral("english");
        Timer1->setEnabled(false);
        deleteServerListFile();

        // The program was started from somewhere else than its own folder.
        if (!QFileInfo(platform::AppPath(QStringLiteral("element"))).isDir()) {
            platform::MsgBox(GetLangText(QStringLiteral("wrongplace")), platform::vbOKOnly,
                             GetLangBlock(QStringLiteral("placementerror")));
            platform::EndProgram();
            return;
        }

        DeleteSpecialCardPictures();

        // Before the folders are made: on a first start there is no config
        // folder yet and this write has no effect.
        if (ReadIni(QStringLiteral("Private"), QStringLiteral("127.0.0.1"), PrivateSettingsFile()).isEmpty() ||
            !FileExists(PrivateSettingsFile()))
            WriteIni(QStringLiteral("Private"), QStringLiteral("127.0.0.1"), QStringLiteral("2000"),
                     PrivateSettingsFile());

        for (const char *folder : {"msgs", "config", "cardlists", "images", "logs", "data", "bottxt", "stats"})
            EnsureAppFolder(QString::fromLatin1(folder));

        label1->setText(StatusText(QStringLiteral("pickserver")));
        const QString port = ReadIni(QStringLiteral("Proxy"), QStringLiteral("Port"), PrivateSettingsFile());
        txtproxy_port->setText(port.isEmpty() ? QStringLiteral("1024") : port);

        // One synchronous request; a failure (no connection, time-out) is a
        // loading error and leaves the list empty.
        Inet1.MaxBodyBytes = kMaxServerListBytes;
        const QString body = Inet1.OpenURL(ServiceWebServer() + kServerListPath);
        LoadServerList(body);
    });
}

void frmstart::LoadServerList(const QString &body)
{
    show();

    // An error status (404 and the others) or nothing at all: no realm. The
    // body's text is not searched for "404": a port or a player count may
    // hold those digits.
    if (Inet1.ResponseCode() >= 400 || body.isEmpty()) {
        grid->addItem(kRealmDown);
        Timer1->setEnabled(false);
        publicjoin->setEnabled(false);
        m_realmDown = true;
        return;
    }

    // A fresh file: a leftover of the same number must not stand in front.
    intTempFile = platform::Clock::instance().randomInt(1, 30000);
    const QString file = ServerListFile();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::RuntimeError(platform::err::PathFileAccess, QStringLiteral("Path/File access error"));
    const QByteArray bytes = platform::toCp1252(body) + "\r\n";
    if (out.write(bytes) != bytes.size())
        throw platform::RuntimeError(platform::err::PathFileAccess, QStringLiteral("Path/File access error"));
    out.close();
    m_serverList = platform::ProfileData::parse(bytes);

    const qint64 count =
        std::min(ValLng(m_serverList.value(QStringLiteral("Servers"), QStringLiteral("Number"))), kMaxServers);
    QStringList names;
    for (qint64 i = 1; i <= count; ++i)
        names << m_serverList.value(QStringLiteral("Servers"), QString::number(i));
    grid->addItems(names);

    label1->setText(StatusText(QStringLiteral("filereceived")));
    PlaySoundEffect(sndConnect);
    Pause(0.5);
}

void frmstart::SetStatusNote(const QString &note)
{
    StatusNote() = note;
}

QString frmstart::gridText() const
{
    // The picked entry: a list that merely has the focus has picked nothing.
    const QList<QListWidgetItem *> picked = grid->selectedItems();
    return picked.isEmpty() ? QString() : picked.first()->text();
}

void frmstart::grid_Click()
{
    const QString name = gridText();
    if (name.isEmpty() || name == kRealmDown)
        return;
    auto value = [&](const char *key) { return m_serverList.value(name, QString::fromLatin1(key)); };
    lblserver->setText(name);
    lbldeck->setText(value("Deck"));
    const QString deckUrl = value("DeckUrl");
    if (!deckUrl.isEmpty()) {
        lbldeckTag = deckUrl;
        lbldeck->setToolTip(QStringLiteral("Download this deck"));
    } else {
        lbldeckTag.clear();
        lbldeck->setToolTip(QString());
    }
    lblversion->setText(value("Version"));
    lblserverop->setText(value("ServerOP"));
    lbllanguage->setText(value("Language"));
    lblplayerson->setText(m_serverList.value(QStringLiteral("Players"), name));
    server_ip->setText(value("IP"));
    server_port->setText(value("Port"));
}

void frmstart::lbldeck_Click()
{
    if (!lbldeckTag.isEmpty())
        ShellOpen(lbldeckTag);
}

void frmstart::trigger_tallowmere_Click()
{
    ShellOpen(PartnerSite());
}

void frmstart::txtproxy_port_LostFocus()
{
    const double port = Val(txtproxy_port->text());
    if (port < 1000 || port >= 65536) {
        txtproxy_port->setText(QStringLiteral("1024"));
        // Taken back once the focus change that is under way has ended.
        QPointer<QLineEdit> box(txtproxy_port);
        QMetaObject::invokeMethod(
            this, [box] { if (box) box->setFocus(); }, Qt::QueuedConnection);
    }
}

void frmstart::loginbuttons(int enabled)
{
    publicjoin->setEnabled(enabled != 0);
}

void frmstart::refuseLogin()
{
    // The account window disables Login before it hands over: a refusal here
    // must give it back, and end the hand-over.
    Tag.clear();
    if (!m_realmDown)
        publicjoin->setEnabled(true);
}

void frmstart::publicjoin_Click()
{
    if (gridText().isEmpty()) {
        platform::MsgBox(QStringLiteral("You must select a server in order to login."), platform::vbInformation,
                         QStringLiteral("Error"));
        refuseLogin();
        return;
    }
    for (QLineEdit *box : {txtlogin_username, txtlogin_password}) {
        if (!IsLoginText(box->text())) {
            platform::MsgBox(GetLangText(QStringLiteral("invalidcharacters")), platform::vbOKOnly, platform::AppTitle());
            box->setFocus();
            refuseLogin();
            return;
        }
    }

    gstrNick = txtlogin_username->text();
    publicjoin->setEnabled(false);

    frmCon &con = Forms::get<frmCon>();
    // The typed port as a number; one the socket cannot take is the box's
    // own fallback.
    qint64 localPort = ValLng(txtproxy_port->text());
    if (localPort < 0 || localPort > 65535) {
        localPort = 1024;
        txtproxy_port->setText(QStringLiteral("1024"));
    }
    con.Winsock.LocalPort = static_cast<int>(localPort);

    if (server_port->text().isEmpty() || server_ip->text().isEmpty()) {
        publicjoin->setEnabled(true);
        return;
    }
    con.Winsock.RemoteHost = server_ip->text();
    con.Winsock.RemotePort = static_cast<int>(std::clamp<qint64>(ValLng(server_port->text()), -1, 65536));
    gstrLanguage = QStringLiteral("english");

    WriteIni(QStringLiteral("Proxy"), QStringLiteral("Port"), txtproxy_port->text(), PrivateSettingsFile());

    label1->setText(GetLangText(QStringLiteral("connecting")));
    PlaySoundEffect(sndLoginAttempt);

    Timer1->setInterval(kConnectFirstMs);
    strConnectState = QStringLiteral("debut");
    Timer1->setEnabled(true);
}

void frmstart::connectFromNewPort()
{
    frmCon &con = Forms::get<frmCon>();
    for (int attempt = 1;; ++attempt) {
        con.Winsock.Close();
        const int port = platform::Clock::instance().randomInt(1000, 19999);
        label1->setText(GetLangText(QStringLiteral("proxyinuse")) + QString::number(port));
        txtproxy_port->setText(QString::number(port));
        con.Winsock.LocalPort = port;
        try {
            con.Winsock.Connect();
            return;
        } catch (const platform::RuntimeError &e) {
            if (e.number() != platform::err::AddressInUse || attempt >= kPortDraws)
                throw;
        }
    }
}

void frmstart::Timer1_Timer()
{
    Steps step(this);
    try {
        if (strConnectState == u"debut") {
            try {
                Forms::get<frmCon>().Winsock.Connect();
            } catch (const platform::RuntimeError &e) {
                if (e.number() != platform::err::AddressInUse)
                    throw;
                connectFromNewPort();
            }
            strConnectState = QStringLiteral("connecting");
            Timer1->setInterval(kConnectTimeoutMs);
        } else if (strConnectState == u"connecting") {
            // Ten seconds without a connection.
            label1->setText(GetLangText(QStringLiteral("connfailed")));
            PlaySoundEffect(sndConnFailed);
            publicjoin->setEnabled(true);
            Forms::get<frmCon>().Winsock.Close();
            Timer1->setEnabled(false);
        }
    } catch (const std::exception &e) {
        const auto *re = dynamic_cast<const platform::RuntimeError *>(&e);
        HandleError(re ? re->description() : QString::fromLocal8Bit(e.what()), 48);
        // The attempt is over: without this the timer would try again, and
        // report again, every half second.
        if (step.alive()) {
            Timer1->setEnabled(false);
            IgnoreErrors([] {
                if (frmCon *con = Forms::loaded<frmCon>())
                    con->Winsock.Close();
            });
            if (!m_realmDown)
                publicjoin->setEnabled(true);
        }
    }
}

AccountWindowPlaces PlaceAccountWindow(const QRect &startFrame, const QSize &createFrame, const QRect &area, int gap)
{
    int startLeft = startFrame.left() - createFrame.width();
    int createLeft = startLeft + startFrame.width() + gap;
    // The pair moves as one: first off the right edge, then off the left,
    // which wins where the area is narrower than the pair.
    const int overRight = createLeft + createFrame.width() - (area.right() + 1);
    if (overRight > 0) {
        startLeft -= overRight;
        createLeft -= overRight;
    }
    const int overLeft = area.left() - startLeft;
    if (overLeft > 0) {
        startLeft += overLeft;
        createLeft += overLeft;
    }
    // Too narrow for both side by side: the account window overlaps the
    // start window rather than leave the screen.
    createLeft = std::max(area.left(), std::min(createLeft, area.right() + 1 - createFrame.width()));
    const auto within = [&area](int top, int height) {
        return std::max(area.top(), std::min(top, area.bottom() + 1 - height));
    };
    const int startTop = within(startFrame.top(), startFrame.height());
    return {QPoint(startLeft, startTop), QPoint(createLeft, within(startTop, createFrame.height()))};
}

void frmstart::newuser_Click()
{
    intLeft = x();
    intTop = y();
    setEnabled(false);
    frmcreate &create = Forms::get<frmcreate>();
    create.show();
    // The windows are placed by their frames' whole reach, the resize borders
    // a window manager does not draw included, so that neither frame lies
    // over the other window. The account window's frame is not known before
    // the window manager has framed it: it gets the start window's.
    const QRect frame = frameGeometry();
    const QRect reach = platform::WindowReach(this);
    const QMargins borders(geometry().left() - reach.left(), geometry().top() - reach.top(),
                           reach.right() - geometry().right(), reach.bottom() - geometry().bottom());
    const QSize createReach = create.size().grownBy(borders);
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(frame.topLeft(), frame.size() * 4);
    const int gap = platform::Twips(6050) - width();
    const AccountWindowPlaces places = PlaceAccountWindow(reach, createReach, area, std::max(0, gap));
    move(places.start + (frame.topLeft() - reach.topLeft()));
    // Placed by its inner corner: a frame position means nothing to a window
    // manager that has not framed the window yet.
    create.setGeometry(QRect(places.create + QPoint(borders.left(), borders.top()), create.size()));
}

void frmstart::cmdquit_Click()
{
    PlaySoundEffect(sndCommand);
    deleteServerListFile();
    WaitForSoundsToEnd();
    platform::EndProgram();
}

void frmstart::Form_Unload()
{
    Timer1->setEnabled(false);
    IgnoreErrors([this] { deleteServerListFile(); });
}

void frmstart::closeEvent(QCloseEvent *event)
{
    // Closing the start window ends the program.
    Timer1->setEnabled(false);
    IgnoreErrors([this] { deleteServerListFile(); });
    event->accept();
    platform::EndProgram();
}

bool frmstart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == lbldeck)
                lbldeck_Click();
            else if (watched == trigger_tallowmere)
                trigger_tallowmere_Click();
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtproxy_port) {
        txtproxy_port_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}
