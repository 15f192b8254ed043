#include "lobby/frmchildchat.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/mdichild.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "core/windowparts.h"
#include "economy/cardshop.h"
#include "lobby/chatcontrols.h"
#include "lobby/chatwriters.h"
#include "lobby/links.h"
#include "lobby/snapshot.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/paths.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

// --- ClickLabel ----------------------------------------------------------------

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    m_clickedAt = e->globalPosition().toPoint();
    const bool left = e->button() == Qt::LeftButton;
    // A MouseUp handler may unload the window, and this label with it.
    QPointer<ClickLabel> alive(this);
    emit MouseUp(platform::VbButton(e->button()), platform::VbShift(e->modifiers()), p.x(), p.y());
    if (alive && left && rect().contains(p))
        emit Click();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

// --- helpers -------------------------------------------------------------------

namespace {

constexpr int kTrimAt = 15001;  // addmsg trims a display of this many characters or more

const QColor kTextColour(220, 228, 250);
const QColor kCaptionColour(150, 165, 205);
const QColor kListBase(8, 10, 22);

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text = QString(), double points = 7,
                  bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Figures, nicknames and server names come from the server: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::MakeFont(QStringLiteral("Verdana"), points, bold));
    l->setText(text);
    return l;
}

// A fixed word on the skin beside a figure.
QLabel *makeCaption(QWidget *parent, const QString &text)
{
    QLabel *l = makeLabel(parent, "", text, 6.75);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kCaptionColour);
    l->setPalette(p);
    return l;
}

ClickLabel *makeButton(QWidget *parent, const char *name)
{
    auto *b = new ClickLabel(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A button's face: its picture from the skins folder, so the faces can be
// re-skinned; without one the button shows its caption in a box.
void setFace(ClickLabel *b, const QString &picture, const QString &caption)
{
    QPixmap face;
    if (face.load(platform::FindAsset(QStringLiteral("skins/lobby/") + picture))) {
        b->setPixmap(face);
        b->setScaledContents(true);
        return;
    }
    b->setText(caption);
    b->setAlignment(Qt::AlignCenter);
    b->setFrameShape(QFrame::Box);
    b->setFont(platform::MakeFont(QStringLiteral("Verdana"), 6.75));
}

}  // namespace

ClickLabel *MakeTriggerLabel(QWidget *parent, const char *name, const QString &caption, const QColor &colour)
{
    ClickLabel *t = makeButton(parent, name);
    t->setText(caption);
    t->setAlignment(Qt::AlignCenter);
    QFont f = platform::MakeFont(QStringLiteral("Verdana"), 7, true);
    f.setUnderline(true);
    t->setFont(f);
    if (colour.isValid()) {
        QPalette p = t->palette();
        p.setColor(QPalette::WindowText, colour);
        t->setPalette(p);
    }
    return t;
}

// --- the window ------------------------------------------------------------------

frmchildchat::frmchildchat()
{
    setObjectName(QStringLiteral("frmchildchat"));
    setWindowTitle(QStringLiteral("Corvanth Control Panel"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, kTextColour);
    setPalette(p);
    setMouseTracking(true);  // the card viewer's hover pop-up ends over the window itself
    createControls();
    createTimers();
    wireChatInput();
    wireOptions();
    wirePanelMenus();
    wireChallengeButton();
    wireLobbyLists();
    wireReplyCountdown();
    wireSnapshots();
    wireRooms();
    wirePanelButtons();
    wireSponsorPanes();
    economy::WireCardViewer(*this);
    // The card viewer's and shop's boxes and buttons and the lists' scroll
    // bars in the skin's dark look.
    DarkenControls(this);
}

void frmchildchat::closeEvent(QCloseEvent *e)
{
    // The lobby has no way out of its own: it lives as long as the session,
    // and a close of its frame (a key of the main window's window area) would
    // only hide it.
    e->ignore();
}

frmchildchat::~frmchildchat()
{
    // The frame the main window gave the lobby goes with it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->deleteLater();
}

void frmchildchat::embedInMainWindow()
{
    // An inner window of the main window when that is loaded (it is, in the
    // session): borderless, at the lobby's fixed size.
    frmmain *main = Forms::loaded<frmmain>();
    if (!main || !main->mdiArea)
        return;
    QMdiSubWindow *sub = main->mdiArea->addSubWindow(this, Qt::FramelessWindowHint);
    const QMargins m = sub->contentsMargins();
    sub->setFixedSize(width() + m.left() + m.right(), height() + m.top() + m.bottom());
    sub->move(0, 0);
    // The ground of the main window: the boxes stay in front of it.
    mdichild::MakeGround(sub);
    hide();  // loaded hidden, like a window on its own, until it is shown
}

void frmchildchat::setVisible(bool visible)
{
    // The login burst loads the lobby before the main window exists: it
    // moves into the main window when it is first shown there.
    if (visible && !qobject_cast<QMdiSubWindow *>(parentWidget()))
        embedInMainWindow();
    // Showing or hiding the lobby shows or hides its frame in the main window.
    QWidget::setVisible(visible);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setVisible(visible);
}

void frmchildchat::createControls()
{
    QPalette listPalette = palette();
    listPalette.setColor(QPalette::Base, kListBase);
    listPalette.setColor(QPalette::Text, kTextColour);

    // Sponsor panes: a top and a bottom banner, each in its frame.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    platform::PlaceTwips(Frame1, 120, 240, 7050, 900);
    WebBrowser1 = new platform::WebPane(Frame1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    platform::PlaceTwips(WebBrowser1, 15, 15, 7020, 870);
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    platform::PlaceTwips(Frame2, 120, 7560, 7050, 900);
    WebBrowser2 = new platform::WebPane(Frame2);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    platform::PlaceTwips(WebBrowser2, 15, 15, 7020, 870);
    for (QTextBrowser *pane : {WebBrowser1, WebBrowser2}) {
        pane->setOpenLinks(false);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setPalette(listPalette);
    }

    // Own nickname, server, clock and time online.
    lblnick = makeLabel(this, "lblnick", QString(), 9, true);
    platform::PlaceTwips(lblnick, 7320, 120, 3180, 270);
    lblservername = makeLabel(this, "lblservername");
    platform::PlaceTwips(lblservername, 7320, 420, 3180, 210);
    platform::PlaceTwips(makeCaption(this, QStringLiteral("Time")), 7320, 690, 510, 210);
    lbltime = makeLabel(this, "lbltime");
    platform::PlaceTwips(lbltime, 7830, 690, 900, 210);
    platform::PlaceTwips(makeCaption(this, QStringLiteral("Online")), 8790, 690, 660, 210);
    lbltimeon = makeLabel(this, "lbltimeon");
    platform::PlaceTwips(lbltimeon, 9450, 690, 1050, 210);

    imgavatar = makeButton(this, "imgavatar");
    imgavatar->setScaledContents(true);
    platform::PlaceTwips(imgavatar, 10605, 90, 960, 960);

    // The chat display and the input line.
    chatin = MakeChatDisplay(this);
    platform::PlaceTwips(chatin, 120, 1170, 7170, 4890);
    connect(chatin, &platform::RichTextBox::Change, this, &frmchildchat::chatin_Change);
    connect(chatin, &platform::RichTextBox::KeyPress, this, &frmchildchat::chatin_KeyPress);

    chatout = MakeChatInput(this);
    chatout->setPalette(listPalette);
    chatout->setEnabled(false);  // until the player is in the lobby
    platform::PlaceTwips(chatout, 120, 6120, 7170, 300);

    // Panel: a row of picture buttons, a row of label buttons. What each opens
    // or sends comes with the panel's actions.
    struct Face {
        ClickLabel **button;
        const char *name;
        const char *picture;
        const char *caption;
    };
    const Face faces[] = {
        {&Image1, "Image1", "image1.bmp", "Sponsor"},
        {&imgspawn, "imgspawn", "imgspawn.bmp", "Pop-up"},
        {&imgcash, "imgcash", "imgcash.bmp", "Cash"},
        {&imgfloat, "imgfloat", "imgfloat.bmp", "Float"},
        {&imgladder, "imgladder", "imgladder.bmp", "Ladder"},
        {&imgmusic, "imgmusic", "imgmusic.bmp", "Music"},
        {&imglevelup, "imglevelup", "imglevelup.bmp", "Level up"},
        {&imgfont, "imgfont", "imgfont.bmp", "Font"},
    };
    int left = 120;
    for (const Face &f : faces) {
        *f.button = makeButton(this, f.name);
        setFace(*f.button, QLatin1String(f.picture), QLatin1String(f.caption));
        platform::PlaceTwips(*f.button, left, 6510, 840, 330);
        left += 900;
    }

    struct Trigger {
        ClickLabel **label;
        const char *name;
        const char *caption;
    };
    const Trigger triggers[] = {
        {&trigger_help, "trigger_help", "Help"},
        {&trigger_config, "trigger_config", "Options"},
        {&trigger_mystats, "trigger_mystats", "My Stats"},
        {&trigger_snapshot, "trigger_snapshot", "Snapshot"},
        {&trigger_rooms, "trigger_rooms", "Rooms"},
        {&trigger_view, "trigger_view", "View"},
        {&trigger_game, "trigger_game", "Game"},
    };
    left = 120;
    for (const Trigger &t : triggers) {
        *t.label = MakeTriggerLabel(this, t.name, QLatin1String(t.caption));
        platform::PlaceTwips(*t.label, left, 6900, 960, 240);
        left += 1020;
    }
    trigger_snapshot->setToolTip(QStringLiteral("Press Cntrl-S in certain places to take a snapshot"));
    // What a player reaches for during a match: the separate windows of a
    // match open clear of these.
    windowowner::KeepUncovered(chatout);
    for (const Face &f : faces)
        windowowner::KeepUncovered(*f.button);
    for (const Trigger &t : triggers)
        windowowner::KeepUncovered(*t.label);

    // Players in the room and private messages waiting.
    playerlist = new PlayerList(this);
    playerlist->setObjectName(QStringLiteral("playerlist"));
    playerlist->setPalette(listPalette);
    playerlist->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7.5));
    platform::PlaceTwips(playerlist, 7410, 1170, 2250, 3480);
    lstpending = new platform::ListBox(this);
    lstpending->setObjectName(QStringLiteral("lstpending"));
    lstpending->setPalette(listPalette);
    lstpending->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    lstpending->setToolTip(QStringLiteral("Double Click to Open, Delete key to Remove"));
    platform::PlaceTwips(lstpending, 7410, 4740, 2250, 870);

    // Figures: a caption on the left, the value on the right.
    struct Figure {
        QLabel **label;
        const char *name;
        const char *caption;
        const char *design;
        int top;
    };
    const Figure figures[] = {
        {&lblgp, "lblgp", "GP", "", 1170},
        {&lblsp, "lblsp", "SP", "", 1395},
        {&lbltokens, "lbltokens", "Tokens", "", 1620},
        {&lblcash, "lblcash", "Cash", "", 1845},
        {&lbllevel, "lbllevel", "Level", "1", 2070},
        {&lblexp, "lblexp", "Exp", "", 2295},
        {&lblnextlvl, "lblnextlvl", "Next", "", 2520},
        {&lblmembers, "lblmembers", "Members", "", 3000},
        {&lblactive, "lblactive", "Players", "1", 3225},
    };
    for (const Figure &f : figures) {
        platform::PlaceTwips(makeCaption(this, QLatin1String(f.caption)), 9780, f.top, 720, 210);
        *f.label = makeLabel(this, f.name, QLatin1String(f.design));
        platform::PlaceTwips(*f.label, 10530, f.top, 1035, 210);
    }
    imgbar = makeLabel(this, "imgbar");
    imgbar->setScaledContents(true);
    platform::PlaceTwips(imgbar, 9780, 2790, 1650, 120);  // full width: kBarFullWidth pixels

    // Challenges: the idle and the answer picture share a place, the seconds
    // left to answer below them, then the challenge button.
    for (int i = 0; i < 2; ++i) {
        accept[i] = makeButton(this, i == 0 ? "accept_0" : "accept_1");
        platform::PlaceTwips(accept[i], 9780, 3540, 1785, 330);
    }
    accept[0]->Tag = QStringLiteral("false");
    accept[1]->Tag = QStringLiteral("true");
    setFace(accept[0], QStringLiteral("accept-idle.bmp"), QStringLiteral("No challenge"));
    setFace(accept[1], QStringLiteral("accept-answer.bmp"), QStringLiteral("Answer challenge"));
    accept[1]->hide();
    lbltimer = makeLabel(this, "lbltimer", QString(), 8, true);
    lbltimer->setAlignment(Qt::AlignCenter);
    platform::PlaceTwips(lbltimer, 9780, 3900, 1785, 210);
    challenge = makeButton(this, "challenge");
    setFace(challenge, QStringLiteral("challenge.bmp"), QStringLiteral("Challenge"));
    platform::PlaceTwips(challenge, 9780, 4170, 1785, 330);

    // Card viewer (own cards, selling) and card shop (buying).
    platform::PlaceTwips(makeCaption(this, QStringLiteral("Your cards")), 7410, 5760, 2040, 210);
    platform::PlaceTwips(makeCaption(this, QStringLiteral("Card shop")), 9540, 5760, 2025, 210);
    cmbcards = new QComboBox(this);
    cmbcards->setObjectName(QStringLiteral("cmbcards"));
    platform::PlaceTwips(cmbcards, 7410, 6000, 2040, 300);
    cmbbuycards = new QComboBox(this);
    cmbbuycards->setObjectName(QStringLiteral("cmbbuycards"));
    platform::PlaceTwips(cmbbuycards, 9540, 6000, 2025, 300);
    for (QComboBox *box : {cmbcards, cmbbuycards})
        box->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    cardimage = makeLabel(this, "cardimage");
    cardimage->setScaledContents(true);
    platform::PlaceTwips(cardimage, 7410, 6390, 930, 945);
    cardimagebuy = makeLabel(this, "cardimagebuy");
    cardimagebuy->setScaledContents(true);
    platform::PlaceTwips(cardimagebuy, 9540, 6390, 930, 945);
    // Each figure beside the picture with its caption in front of it.
    struct CardFigure {
        QLabel **label;
        const char *name;
        const char *caption;
        int left;
        int top;
        int captionWidth;  // the figure takes the rest of 1035 twips
    };
    const CardFigure cardFigures[] = {
        {&lblcardviewer_level, "lblcardviewer_level", "Level", 8400, 6390, 630},
        {&lblcardviewer_inhand, "lblcardviewer_inhand", "Copies", 8400, 6630, 630},
        {&lblcardviewer_offense, "lblcardviewer_offense", "Offense", 8400, 6870, 630},
        {&lblcardviewer_defense, "lblcardviewer_defense", "Defense", 8400, 7110, 630},
        {&lblcardshop_level, "lblcardshop_level", "Level", 10530, 6390, 420},
        {&lblcardshop_price, "lblcardshop_price", "Price", 10530, 6630, 420},
    };
    for (const CardFigure &f : cardFigures) {
        platform::PlaceTwips(makeCaption(this, QLatin1String(f.caption)), f.left, f.top, f.captionWidth, 210);
        *f.label = makeLabel(this, f.name);
        platform::PlaceTwips(*f.label, f.left + f.captionWidth, f.top, 1035 - f.captionWidth, 210);
    }
    txtcardviewer_sell = new QLineEdit(this);
    txtcardviewer_sell->setObjectName(QStringLiteral("txtcardviewer_sell"));
    platform::PlaceTwips(txtcardviewer_sell, 7410, 7440, 900, 300);
    txtcardshop_buy = new QLineEdit(this);
    txtcardshop_buy->setObjectName(QStringLiteral("txtcardshop_buy"));
    platform::PlaceTwips(txtcardshop_buy, 9540, 7440, 900, 300);
    for (QLineEdit *box : {txtcardviewer_sell, txtcardshop_buy}) {
        box->setPalette(listPalette);
        box->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    }
    cmdsell = new QPushButton(QStringLiteral("Sell"), this);
    cmdsell->setObjectName(QStringLiteral("cmdsell"));
    platform::PlaceTwips(cmdsell, 8400, 7440, 1050, 300);
    buy = new QPushButton(QStringLiteral("Buy"), this);
    buy->setObjectName(QStringLiteral("buy"));
    platform::PlaceTwips(buy, 10530, 7440, 1035, 300);
    for (QPushButton *b : {cmdsell, buy})
        b->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    // Reached between matches: a window that stays open leaves them
    // uncovered.
    for (QWidget *between : {static_cast<QWidget *>(accept[0]), static_cast<QWidget *>(accept[1]),
                             static_cast<QWidget *>(challenge), static_cast<QWidget *>(cmdsell),
                             static_cast<QWidget *>(buy)})
        windowowner::KeepUncovered(between, windowowner::Uncovered::BetweenMatches);

    // The font dialog of the font button goes through the program's dialog
    // seam; it needs no control here.
}

void frmchildchat::createTimers()
{
    auto make = [this](const char *name, int interval, bool on, void (frmchildchat::*handler)()) {
        auto *t = new platform::Timer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(interval);
        t->setEnabled(on);
        if (handler)
            t->onTick = [this, handler] { (this->*handler)(); };
        return t;
    };
    floodtimers = make("floodtimers", 20000, true, &frmchildchat::floodtimers_Timer);
    // The challenge reply countdown sets its own interval when a challenge
    // comes in (its tick is wired with the countdown).
    Timer1 = make("Timer1", 0, false, nullptr);
    tmrchecktime = make("tmrchecktime", 1000, true, &frmchildchat::tmrchecktime_Timer);
    Timer2 = make("Timer2", 25000, true, &frmchildchat::Timer2_Timer);
    tmrcycle = make("tmrcycle", 10000, true, &frmchildchat::tmrcycle_Timer);
    tmradmin = make("tmradmin", 60000, true, &frmchildchat::tmradmin_Timer);
    tmrpopup = make("tmrpopup", 60000, true, &frmchildchat::tmrpopup_Timer);
    // Started by the avatar's laugh, with the panel's actions.
    tmrlorrel = make("tmrlorrel", 0, false, nullptr);
}

void frmchildchat::SetExperienceBar()
{
    const double next = Val(lblnextlvl->text());
    if (next == 0)
        return;
    // A bar never runs backwards or out of its place.
    const double width = Val(lblexp->text()) / next * kBarFullWidth;
    const int shown = !std::isfinite(width) || width <= 0
                          ? 0
                          : static_cast<int>(std::lround(std::min(width, double(kBarFullWidth))));
    imgbar->resize(shown, imgbar->height());
}

void frmchildchat::ShowSessionFigures(const Fields35 &f)
{
    lblgp->setText(f[1]);
    lblmembers->setText(f[2]);
    lblexp->setText(f[12]);
    lblservername->setText(f[14]);
    lbltokens->setText(QString::number(ValInt(f[16])));
    lbllevel->setText(f[17]);
    lblnextlvl->setText(f[18]);
    lblsp->setText(f[19]);
    lblcash->setText(QStringLiteral("$") + f[20]);
    SetExperienceBar();
    lbltime->setText(platform::Clock::instance().now().toString(QStringLiteral("hh:mm:ss")));
    tmrchecktime->setEnabled(true);
    Tag = gstrNick;
    lblnick->setText(gstrNick);
}

void frmchildchat::RefreshSessionFigures()
{
    lblservername->setText(gstrServerName);
    SetExperienceBar();
}

void frmchildchat::Form_Load()
{
    setChatFontFromOptions();

    m_skin = LoadPicture(QStringLiteral("skins/control-panel.jpg"));
    imgbar->setPixmap(LoadPicture(QStringLiteral("skins/progress-bar.gif")));
    SetExperienceBar();

    const QString avatarRel = QStringLiteral("skins/lorrel-laugh.gif");
    const QString avatarPath = platform::FindAsset(avatarRel);
    if (!platform::PathExists(avatarPath))
        throw platform::RuntimeError(platform::err::FileNotFound, QStringLiteral("File not found: ") + avatarRel);
    auto *movie = new QMovie(avatarPath, QByteArray(), imgavatar);
    if (!movie->isValid()) {
        delete movie;
        throw platform::RuntimeError(platform::err::InvalidPicture, QStringLiteral("Invalid picture: ") + avatarRel);
    }
    imgavatar->setMovie(movie);
    movie->jumpToFrame(0);  // still until the avatar laughs

    ApplyFormSize(3, this);
    embedInMainWindow();

    // The program's hand pointer (kept by the connection window, which is
    // loaded for the whole session) over everything that can be clicked.
    const QCursor hand = ProgramHandCursor();
    for (QWidget *w : std::initializer_list<QWidget *>{
             Image1, imgspawn, imgfloat, imgladder, imgcash, trigger_view, trigger_game, accept[0], accept[1], buy,
             challenge, cmbbuycards, cmbcards, cmdsell, imgfont, imgmusic, lstpending, playerlist, trigger_config,
             trigger_help, trigger_rooms, trigger_snapshot, trigger_mystats})
        w->setCursor(hand);

    // Links in the chat display: marked as lines arrive, opened on a click.
    AttachLinkHandling(chatin);

    // Notices that came before the lobby existed, once the loading is over.
    QMetaObject::invokeMethod(this, [] { WriteKeptNotices(); }, Qt::QueuedConnection);

    update();
}

void frmchildchat::Start_main()
{
}

void frmchildchat::setChatFontFromOptions()
{
    // A user who never chose a chat font keeps the display's own.
    const QString file = GetIniFile();
    const QString name = ReadIni(QStringLiteral("Chat"), QStringLiteral("Font"), file);
    const QString size = ReadIni(QStringLiteral("Chat"), QStringLiteral("FontSize"), file);
    if (!name.isEmpty())
        chatin->setSelFontName(name);
    if (!size.isEmpty())
        chatin->setSelFontSize(Val(size));
}

void frmchildchat::addmsg(const QString &textmsg, long color)
{
    IgnoreErrors([&] {
        if (chatin->Length() >= kTrimAt)
            TrimMainChat();
    });
    IgnoreErrors([&] { setChatFontFromOptions(); });
    chatin->setSelStart(chatin->Length());
    chatin->setSelColor(color);
    chatin->setSelText(textmsg + QStringLiteral("\r\n"));
    chatin->setSelStart(chatin->Length());
}

// --- chat display ----------------------------------------------------------------

void frmchildchat::chatin_Change()
{
    // New text always shows its end.
    IgnoreErrors([this] {
        if (chatin->SelLength() != 0)
            chatin->setSelLength(0);
        if (chatin->Length() > 0)
            chatin->setSelStart(chatin->Length());
    });
}

bool frmchildchat::handleWindowKey(int keyAscii)
{
    switch (keyAscii) {
    case 1:  // Ctrl+A
        chatin->setText(QString());
        return true;
    case 19:  // Ctrl+S
        PlaySoundEffect(sndSnapshot);
        TakeSnapshot();
        return true;
    default:
        return false;
    }
}

void frmchildchat::chatin_KeyPress(int &keyAscii)
{
    // Handled here, the key goes no further (not on to the window as well).
    if (handleWindowKey(keyAscii))
        keyAscii = 0;
}

void frmchildchat::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    if (typed.size() == 1 && handleWindowKey(typed.at(0).unicode())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmchildchat::mouseMoveEvent(QMouseEvent *e)
{
    // Over the window itself, not one of its controls: the card viewer's
    // hover pop-up ends.
    if (!childAt(e->position().toPoint()))
        UnloadCardInfo();
    QWidget::mouseMoveEvent(e);
}

void frmchildchat::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_skin.isNull())
        p.drawPixmap(0, 0, m_skin);
}

// --- timers ----------------------------------------------------------------------

void frmchildchat::floodtimers_Timer()
{
    IgnoreErrors([] { gintFloodCount = 0; });
}

void frmchildchat::tmrchecktime_Timer()
{
    lbltime->setText(platform::Clock::instance().now().toString(QStringLiteral("hh:mm:ss")));
    if (++intOnlineSeconds == 60) {
        intOnlineSeconds = 0;
        ++intOnlineMinutes;
    }
    if (intOnlineMinutes == 60) {
        intOnlineMinutes = 0;
        ++intOnlineHours;
    }
    lbltimeon->setText(QStringLiteral("%1:%2:%3").arg(intOnlineHours).arg(intOnlineMinutes).arg(intOnlineSeconds));
    tmrchecktime->setEnabled(true);
}

void frmchildchat::tmrcycle_Timer()
{
    gintAdClickLock = 0;
}

void frmchildchat::tmradmin_Timer()
{
    if (gintAdmin == -1)
        ++glngAdminMinutes;
}

void frmchildchat::tmrpopup_Timer()
{
    imgspawn->setEnabled(true);
}
