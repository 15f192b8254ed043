/*
 * Shows a falling-blocks game in a skinned window and passes input to a TetrisGame object that
 * holds the board and the moves. Timer ticks and the movement keys go to the game, which is given
 * the window itself; the display, tick and sound methods near the end are the window's side of
 * that link. Form_Load must run before play, as it reads colours, keys and score lists and clears
 * the board. The tick being enabled, gvarRunState and whether Label2 is hidden together tell
 * running, paused and idle apart, so starting, pausing, cancelling and ending a game must change
 * them in step.
 */
#include "pastimes/frmtetris.h"

#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "pastimes/virtualkeys.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/timer.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

using pastimes::TetrisGame;
using pastimes::TetrisSound;

namespace pastimes {

// A grid of squares with a black border and a solid fill; painting a square
// sets its fill colour. Board items count from the bottom-left cell, preview
// items from the top-left.
class TetrisGrid : public QWidget {
public:
    static constexpr int kStep = 16;    // 240 twips from square to square
    static constexpr int kSquare = 17;  // 255 twips: neighbours share their border

    // The squares tile the whole widget without gaps, which WA_OpaquePaintEvent relies on: Qt does
    // not clear the area before painting. Every square starts at colour 0.
    TetrisGrid(QWidget *parent, const char *name, int columns, int rows, bool fromBottom)
        : QWidget(parent), m_columns(columns), m_rows(rows), m_fromBottom(fromBottom),
          m_colours(size_t(columns * rows), 0)
    {
        setObjectName(QLatin1String(name));
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The last square takes 17 pixels and each one before it 16. The 4 by 3 preview is thus 3
        // * 16 + 17 = 65 pixels wide and 2 * 16 + 17 = 49 high.
        resize((columns - 1) * kStep + kSquare, (rows - 1) * kStep + kSquare);
    }

    int count() const { return int(m_colours.size()); }
    // An item outside the grid reads as 0, the same value a cleared square has, so a caller cannot
    // tell the two apart.
    long colour(int item) const { return item >= 0 && item < count() ? m_colours[size_t(item)] : 0; }
    void paintItem(int item, long colour)
    {
        // Items outside the grid are ignored, and a square that already has the colour asks for no
        // repaint, so repainting unchanged squares costs little.
        if (item < 0 || item >= count() || m_colours[size_t(item)] == colour)
            return;
        m_colours[size_t(item)] = colour;
        update(squareOf(item));
    }
    void reset()
    {
        std::fill(m_colours.begin(), m_colours.end(), 0);
        update();
    }

protected:
    // Neighbouring squares overlap by their one-pixel border. Both paint it black, so the order of
    // the loop does not matter.
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        for (int item = 0; item < count(); ++item) {
            const QRect square = squareOf(item);
            if (!e->rect().intersects(square))
                continue;
            // The border filled rather than stroked: on a scaled screen a
            // one-point pen fell short of the fill's edge, and a line of the
            // square's colour showed under its border.
            p.fillRect(square, Qt::black);
            // Taking one pixel off each side leaves a 15 by 15 fill inside the 17 by 17 black
            // square.
            p.fillRect(square.adjusted(1, 1, -1, -1), platform::FromBGR(m_colours[size_t(item)]));
        }
    }

private:
    // Items run along a row before moving to the next. In the preview, item 5 is column 1, row 1
    // and lies at (16, 16). In a grid counted from the bottom, item 0 has its top at (m_rows - 1)
    // * 16, the lowest row. The item must be inside the grid; callers check that or loop within
    // count().
    QRect squareOf(int item) const
    {
        const int column = item % m_columns, row = item / m_columns;
        const int top = m_fromBottom ? (m_rows - 1 - row) * kStep : row * kStep;
        return QRect(column * kStep, top, kSquare, kSquare);
    }

    int m_columns, m_rows;
    bool m_fromBottom;
    std::vector<long> m_colours;
};

// A caption-less label that acts on the mouse going down, and tells its
// window when the mouse moves over it.
class PressLabel : public QLabel {
public:
    PressLabel(Tetris *owner, int index) : QLabel(owner), m_owner(owner), m_index(index)
    {
        // Without tracking, Qt reports moves only while a button is held, and the hover colour
        // would not appear.
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent *) override { m_owner->lblPres_MouseDown(m_index); }
    // The base handler is not called, so the event stays accepted and does not travel on to the
    // window, whose own mouseMoveEvent would set the buttons back to idle at once.
    void mouseMoveEvent(QMouseEvent *) override { m_owner->lblPres_MouseMove(m_index); }

private:
    Tetris *m_owner;
    int m_index;
};

}  // namespace pastimes

namespace {

// Colours of the two text buttons, passed through platform::FromBGR: with red in the low byte
// these are three strengths of red, brightest under the mouse.
constexpr long kButtonIdle = 128;
constexpr long kButtonHot = 255;
constexpr long kButtonPressed = 192;
constexpr int kMusicChannel = 1;  // mmplayer1: the music and the game-over sound
constexpr int kEffectChannel = 2;  // mmplayer2: the drop and level-up sounds

// Position is in twips, and the size is fitted to the caption given here. A later change of text
// does not resize the label, so the setters of the figures call adjustSize themselves.
QLabel *gameLabel(QWidget *parent, const char *name, int leftTwips, int topTwips, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->move(platform::Twips(leftTwips), platform::Twips(topTwips));
    label->adjustSize();
    return label;
}

// A note that wraps is as tall as its lines in the font it is drawn in,
// at whatever scale, and never shorter than laid out: the twips fall a few
// pixels short of the lines.
void FitNoteHeight(QLabel *note, int heightTwips)
{
    // The label's width, font, wrapping and text must be set before this call, since the height is
    // worked out from them. Starting from the laid-out height each time lets a note shrink again
    // after a longer text.
    note->resize(note->width(), std::max(platform::Twips(heightTwips), note->heightForWidth(note->width())));
}

QPixmap musicSwitch(bool on)
{
    QPixmap p(10, 10);
    p.fill(on ? QColor(0, 170, 0) : QColor(170, 0, 0));
    QPainter painter(&p);
    painter.setPen(Qt::white);
    // A one-pixel outline of a 9 by 9 rectangle covers 10 by 10 pixels, so the white frame lies
    // exactly on the picture's edge.
    painter.drawRect(0, 0, 9, 9);
    return p;
}

const QString kHighScoresTitle = QStringLiteral("High Scores");

// Places are numbered from 1 in list order, so the list must already be sorted. An entry "Ann"
// with 1200 in front gives "1. Ann   1200". Each line ends in a line break, so more text can
// follow directly.
QString listText(const pastimes::HighScoreList &list)
{
    QString text;
    for (size_t k = 0; k < list.size(); ++k)
        text += QString::number(k + 1) + QStringLiteral(". ") + list[k].name + QStringLiteral("   ") +
                QString::number(list[k].score) + QStringLiteral("\r\n");
    if (list.empty())
        text = QStringLiteral("(no scores yet)\r\n");
    return text;
}

}  // namespace

Tetris::Tetris()
{
    setObjectName(QStringLiteral("Tetris"));
    setWindowTitle(QStringLiteral("Tetris"));
    // No control box: the exit picture (or the end of the program) closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::Twips(6645), platform::Twips(6300));
    // Played beside the lobby: it opens clear of the chat input, the panel
    // buttons and the links, as the boards do.
    windowowner::OpenClearOfUncovered(this);
    setFont(platform::MakeFont(QStringLiteral("Comic Sans MS"), 12));
    setFocusPolicy(Qt::StrongFocus);
    // Moves over the bare window must arrive with no button held, because they are what turns a
    // highlighted button back to idle.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Shape1 = new pastimes::TetrisGrid(this, "Shape1", TetrisGame::kColumns, TetrisGame::kRows, true);
    // 5940 twips is the top of the bottom row. Each further row raises the grid by 240 twips, the
    // same 16 pixels as kStep, so the bottom edge stays put if the number of rows changes.
    Shape1->move(platform::Twips(1020), platform::Twips(5940 - 240 * (TetrisGame::kRows - 1)));
    Shape3 = new pastimes::TetrisGrid(this, "Shape3", 4, 3, false);
    Shape3->move(platform::Twips(4965), platform::Twips(1125));

    Label3 = gameLabel(this, "Label3", 5535, 2400, QStringLiteral("0"));
    Label3->setToolTip(QStringLiteral("  Score  "));
    lblLines = gameLabel(this, "lblLines", 5535, 2760, QStringLiteral("0"));
    lblLevel = gameLabel(this, "lblLevel", 5535, 3120, QStringLiteral("1"));
    // The minimum width keeps adjustSize from shrinking a figure to the width of a single digit.
    for (QLabel *figure : {Label3, lblLines, lblLevel})
        figure->setMinimumWidth(platform::Twips(1000));

    Label2 = gameLabel(this, "Label2", 4515, 5355,
                       QStringLiteral("Press Game - New Game to start playing new game. Thanks."));
    platform::PlaceTwips(Label2, 4515, 5355, 1695, 615);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setToolTip(QStringLiteral("  Press Ctrl+N for new game  "));
    Label6 = gameLabel(this, "Label6", 4500, 5025, QStringLiteral("Press 'P' to continue playing"));
    platform::PlaceTwips(Label6, 4500, 5025, 1695, 300);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setWordWrap(true);
    Label6->setToolTip(QStringLiteral("  Pause  "));
    // Done after placing and switching on word wrap, since the fitted height depends on the final
    // width.
    FitNoteHeight(Label2, 615);
    FitNoteHeight(Label6, 300);
    Label6->hide();

    // The index given here decides what a press does: 0 starts a new game, 1 cancels.
    lblPres[0] = new pastimes::PressLabel(this, 0);
    lblPres[0]->setObjectName(QStringLiteral("lblPres0"));
    platform::PlaceTwips(lblPres[0], 4815, 4185, 1200, 255);
    lblPres[0]->setToolTip(QStringLiteral("  New Game  "));
    lblPres[1] = new pastimes::PressLabel(this, 1);
    lblPres[1]->setObjectName(QStringLiteral("lblPres1"));
    platform::PlaceTwips(lblPres[1], 4740, 4545, 1350, 270);
    lblPres[1]->setToolTip(QStringLiteral("  Cancel Game  "));
    setButtonColours(kButtonIdle, kButtonIdle);

    imgmusic = new ClickLabel(this);
    imgmusic->setObjectName(QStringLiteral("imgmusic"));
    platform::PlaceTwips(imgmusic, 4770, 3525, 1275, 210);
    connect(imgmusic, &ClickLabel::Click, this, [this] { imgmusic_Click(); });
    decline_switch = new QLabel(this);
    decline_switch->setObjectName(QStringLiteral("decline_switch"));
    platform::PlaceTwips(decline_switch, 4545, 3555, 150, 150);
    mnuexit = new ClickLabel(this);
    mnuexit->setObjectName(QStringLiteral("mnuexit"));
    platform::PlaceTwips(mnuexit, 4785, 3885, 1275, 210);
    connect(mnuexit, &ClickLabel::Click, this, [this] { mnuExit_Click(); });

    Timer1 = new platform::Timer(this);
    Timer1->onTick = [this] {
        // A failing tick ends quietly; the next one runs as usual.
        try {
            m_game->Timer1_Timer();
        } catch (const std::exception &) {
        }
    };

    // The mode items of the menu "&Options", which is never shown: their
    // shortcuts reach them.
    mnuGameOne = new QAction(QStringLiteral("&Game With Only First Level"), this);
    mnuGameOne->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    mnuGameAll = new QAction(QStringLiteral("Game With &All Levels"), this);
    mnuGameAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    for (QAction *mode : {mnuGameOne, mnuGameAll}) {
        mode->setCheckable(true);
        // A shortcut works only for an action that belongs to a widget; adding it to the window
        // does that without a menu. Disabling the action also silences its shortcut.
        addAction(mode);
    }
    mnuGameAll->setChecked(true);
    // The tick is the program's to set: a click runs with the tick as it was.
    connect(mnuGameOne, &QAction::triggered, this, [this](bool checked) {
        // Qt flips a checkable action before it emits triggered, so the flip is undone first. With
        // "All Levels" ticked, Ctrl+F2 arrives with checked false and the tick is set back to
        // true. A handler that refuses the change then leaves the ticks right. setChecked does not
        // emit triggered, so this does not call itself.
        mnuGameOne->setChecked(!checked);
        mnuGameOne_Click();
    });
    connect(mnuGameAll, &QAction::triggered, this, [this](bool checked) {
        mnuGameAll->setChecked(!checked);
        mnuGameAll_Click();
    });

    // Made after the controls, since the game gets a reference to this window. The tick handler
    // captures the window and looks up m_game when it runs, so it may be set up earlier.
    m_game = std::make_unique<TetrisGame>(*this);
}

Tetris::~Tetris() = default;

// Puts the window into its idle state: music switch on, not paused, tick off and board empty.
// Label2 stays visible, so the pause key has no effect until a game starts.
void Tetris::Form_Load()
{
    m_background = QPixmap(platform::FindAsset(QStringLiteral("skins/tetris.jpg")));
    // Without the skin nothing would mark the exit spot, so the label shows a text of its own.
    if (m_background.isNull())
        ShowOwnFace(mnuexit, QStringLiteral("EXIT"));
    LoadHighScores();
    LoadColors();
    LoadKeys();
    const QCursor hand = ProgramHandCursor();
    for (QWidget *button : std::initializer_list<QWidget *>{mnuexit, lblPres[1], lblPres[0], imgmusic})
        button->setCursor(hand);
    m_switchOn = musicSwitch(true);
    m_switchOff = musicSwitch(false);
    decline_switch->setPixmap(m_switchOn);
    decline_switchTag = QStringLiteral("1");
    gvarRunState = 1;
    TetrisGame &g = *m_game;
    // The game's arrays and the coloured squares are separate copies; both must be cleared, here
    // and in CancelGame, or the picture and the board would disagree.
    g.gintPreview = {};
    for (auto &column : g.gintBoard)
        column.fill(0);
    resetGrids();
    Timer1->setEnabled(false);
}

void Tetris::Form_Unload()
{
    Timer1->setEnabled(false);
    // Unloading ends the players, and the music with them.
    StopChannel(kMusicChannel);
    StopChannel(kEffectChannel);
}

void Tetris::closeEvent(QCloseEvent *e)
{
    // Hidden, the game would run on with the lobby held and the music open.
    CloseByWayOut(e, this, [this] { mnuExit_Click(); });
}

void Tetris::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Black goes first, so the window is still covered when the skin is missing or smaller than
    // the window.
    p.fillRect(rect(), Qt::black);
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
    // The frame of the board.
    p.setPen(QPen(Qt::white, 2));
    // The frame has fixed positions, while the board's size follows kColumns and kRows; changing
    // those means moving these lines too.
    p.drawLine(platform::Twips(1005), platform::Twips(180), platform::Twips(1005), platform::Twips(6200));
    p.drawLine(platform::Twips(3450), platform::Twips(180), platform::Twips(3450), platform::Twips(6200));
    p.drawLine(platform::Twips(1005), platform::Twips(6210), platform::Twips(3445), platform::Twips(6210));
    p.drawLine(platform::Twips(1020), platform::Twips(180), platform::Twips(3420), platform::Twips(180));
}

// --- Files -----------------------------------------------------------------------

void Tetris::LoadColors()
{
    try {
        for (int n = 0; n <= 6; ++n) {
            const QString value =
                ReadIni(QStringLiteral("Colors"), QStringLiteral("FCOL") + QString::number(n), platform::AppPath("color.ini"));
            // FCOL0 to FCOL6 fill entries 1 to 7, and entry 0 is left alone. Values are held
            // within 0 to 0xFFFFFF: -5 becomes 0 and 20000000 becomes 16777215. If a read throws,
            // colours already stored stay and the rest keep their earlier values.
            m_game->gstrKindColours[size_t(n + 1)] = long(std::clamp<qint64>(ValLng(value), 0, 0xFFFFFF));
        }
    } catch (const std::exception &) {
        platform::MsgBox(QStringLiteral("Could not find file '") + platform::ProgramFolder() +
                             QStringLiteral("\\color.ini'."),
                         platform::vbInformation);
    }
}

void Tetris::LoadKeys()
{
    try {
        // The two tables are matched by position, so a key added to one must be added at the same
        // place in the other, and the loop's count raised.
        long *keys[] = {&gstrKeyLeft, &gstrKeyRight, &gstrKeyDown, &gstrKeyRotate, &gstrKeyPause};
        const char *names[] = {"left", "right", "down", "rotate", "pause"};
        for (int k = 0; k < 5; ++k) {
            const QString value = ReadIni(QStringLiteral("key"), QLatin1String(names[k]), platform::AppPath("key.ini"));
            *keys[k] = long(std::clamp<qint64>(ValLng(value), 0, 0xFFFF));
        }
    } catch (const std::exception &) {
        platform::MsgBox(QStringLiteral("Could not find file '") + platform::ProgramFolder() +
                             QStringLiteral("\\key.ini'."),
                         platform::vbInformation);
    }
}

void Tetris::LoadHighScores()
{
    // Each list on its own: a missing or broken first file leaves the second
    // one read.
    gvarFirstLevelList = pastimes::ReadHighScores(platform::FindAsset(QStringLiteral("plylist1.sop")));
    gvarAllLevelsList = pastimes::ReadHighScores(platform::FindAsset(QStringLiteral("plylist2.sop")));
}

// --- Keys ------------------------------------------------------------------------

void Tetris::keyPressEvent(QKeyEvent *e)
{
    // Every key is the game's; typed characters are discarded.
    Form_KeyDown(pastimes::VirtualKeyOf(e->key(), e->modifiers()));
    e->accept();
}

// The pause key is handled first because it must work while the tick is off; the other keys count
// only while it runs. A key code is compared with the codes LoadKeys read.
void Tetris::Form_KeyDown(int keyCode)
{
    const bool pauseKey = keyCode == gstrKeyPause;
    if (!pauseKey && !Timer1->Enabled())
        return;
    // A hidden Label2 stands for a game in progress: StartNewGame hides it, CancelGame and
    // gameEnded show it. isHidden tests the label's own state, whether or not the window is on
    // screen.
    if (pauseKey && Label2->isHidden()) {
        if (gvarRunState == 1) {
            Timer1->setEnabled(false);
            UpdateModeMenus();
            gvarRunState = 0;
            Label6->setText(QStringLiteral("To continue playing please press : ") +
                            pastimes::VirtualKeyName(int(gstrKeyPause)));
            FitNoteHeight(Label6, 300);
            Label6->show();
        } else {
            Timer1->setEnabled(true);
            DisableModeMenus();
            gvarRunState = 1;
            Label6->hide();
        }
    }
    // Ends the call when the key has just paused the game. After resuming, the code goes on, so a
    // move that shares its key with pause is made at once.
    if (!Timer1->Enabled())
        return;
    TetrisGame &g = *m_game;
    // Kind 1 can be moved but not turned, and at kind 0 none of the four actions runs. The tests
    // are separate, not a chain: a code given to two actions triggers both, in this order, with
    // the kind read anew each time.
    if (keyCode == gstrKeyRotate && g.gvarKind > 1)
        g.Rotera();
    if (keyCode == gstrKeyLeft && g.gvarKind > 0)
        g.MoveLeft();
    if (keyCode == gstrKeyRight && g.gvarKind > 0)
        g.MoveRight();
    if (keyCode == gstrKeyDown && g.gvarKind > 0)
        g.HardDrop();
}

// --- Buttons ---------------------------------------------------------------------

void Tetris::setButtonColours(long newGame, long cancelGame)
{
    const long colours[2] = {newGame, cancelGame};
    for (int k = 0; k < 2; ++k) {
        QPalette pal = lblPres[k]->palette();
        pal.setColor(QPalette::WindowText, platform::FromBGR(colours[k]));
        lblPres[k]->setPalette(pal);
    }
}

void Tetris::lblPres_MouseDown(int index)
{
    if (index == 0) {
        setButtonColours(kButtonPressed, kButtonIdle);
        StartNewGame();
    } else {
        setButtonColours(kButtonIdle, kButtonPressed);
        CancelGame();
    }
}

void Tetris::lblPres_MouseMove(int index)
{
    setButtonColours(index == 0 ? kButtonHot : kButtonIdle, index == 1 ? kButtonHot : kButtonIdle);
}

void Tetris::ResetButtonColors()
{
    setButtonColours(kButtonIdle, kButtonIdle);
}

void Tetris::mouseMoveEvent(QMouseEvent *)
{
    ResetButtonColors();
}

// Also restarts a game that is running or paused. The mode is taken from the menu tick and handed
// over before StartGame, so the game begins with it. Hiding Label2 is what brings the pause key to
// life.
void Tetris::StartNewGame()
{
    m_game->allLevels = mnuGameAll->isChecked();
    m_game->StartGame();
    gvarRunState = 1;
    Label6->hide();
    Label2->hide();
    Timer1->setEnabled(true);
    lblLines->setText(QStringLiteral("0"));
    lblLevel->setText(QStringLiteral("1"));
    m_game->gvarGameOn = 1;
    DisableModeMenus();
    // Music that already plays goes on when the switch is off.
    if (decline_switchTag == QLatin1String("1"))
        playFile(kMusicChannel, "ctetris/background.mid");
    // Key presses reach the window only while it has the focus.
    setFocus();
}

// Returns to the idle state from any point, throwing the score away without the high-score step.
// The labels are set by hand because changing the game's numbers here does not redraw them.
void Tetris::CancelGame()
{
    TetrisGame &g = *m_game;
    g.gvarGameOn = 0;
    g.gvarScore = 0;
    g.gvarLines = 0;
    Label3->setText(QStringLiteral("0"));
    lblLines->setText(QStringLiteral("0"));
    lblLevel->setText(QStringLiteral("1"));
    mnuGameOne->setEnabled(true);
    mnuGameAll->setEnabled(true);
    StopChannel(kMusicChannel);
    Label2->show();
    // Reads the colours again, so an edited color.ini takes effect from the next game without
    // reopening the window.
    LoadColors();
    gvarRunState = 1;
    Label6->hide();
    g.gintPreview = {};
    for (auto &column : g.gintBoard)
        column.fill(0);
    resetGrids();
    Timer1->setEnabled(false);
}

// Changes the switch alone and neither starts nor stops music. StartNewGame reads the tag, "1" for
// on, so the choice counts from the next game.
void Tetris::imgmusic_Click()
{
    if (decline_switchTag == QLatin1String("0")) {
        decline_switch->setPixmap(m_switchOn);
        decline_switchTag = QStringLiteral("1");
    } else {
        decline_switch->setPixmap(m_switchOff);
        decline_switchTag = QStringLiteral("0");
    }
}

void Tetris::mnuExit_Click()
{
    StopChannel(kMusicChannel);
    StopChannel(kEffectChannel);
    lobbyHold.GiveBack();
    // Kept last: unloading may end this object, so no member may be touched after it.
    Forms::unload<Tetris>();
}

// --- Modes -----------------------------------------------------------------------

void Tetris::mnuGameAll_Click()
{
    // The mode is fixed while a game is on, as highScoreStep picks its list by the menu tick when
    // the game is over.
    if (m_game->gvarGameOn == 1) {
        platform::MsgBox(QStringLiteral("You can change this option when you are playing.You can only change it when "
                                        "game is over.Thanks!"),
                         platform::vbInformation);
        return;
    }
    // Both ticks are set by hand because the two actions are not in an exclusive group.
    mnuGameAll->setChecked(true);
    mnuGameOne->setChecked(false);
    lblLevel->show();
    m_game->allLevels = true;
}

void Tetris::mnuGameOne_Click()
{
    if (m_game->gvarGameOn == 1) {
        platform::MsgBox(QStringLiteral("You can change this option when you are playing.You can only change it when "
                                        "game is over.Thanks!"),
                         platform::vbInformation);
        return;
    }
    mnuGameOne->setChecked(true);
    mnuGameAll->setChecked(false);
    // The level figure is hidden in this mode, but it is still written to, for example by
    // StartNewGame.
    lblLevel->hide();
    m_game->allLevels = false;
}

void Tetris::DisableModeMenus()
{
    mnuGameOne->setEnabled(false);
    mnuGameAll->setEnabled(false);
}

// Depends on gvarGameOn, not on the tick: pausing a game that is on leaves the mode items
// disabled.
void Tetris::UpdateModeMenus()
{
    const bool on = m_game->gvarGameOn != 1;
    mnuGameOne->setEnabled(on);
    mnuGameAll->setEnabled(on);
}

// --- Display ---------------------------------------------------------------------

void Tetris::paintBoard(int index, long colour)
{
    Shape1->paintItem(index, colour);
}

void Tetris::paintPreview(int index, long colour)
{
    Shape3->paintItem(index, colour);
}

// Reads back the colour last painted, not the game's array, and gives 0 for an index outside the
// board.
long Tetris::boardColour(int index) const
{
    return Shape1->colour(index);
}

void Tetris::resetGrids()
{
    Shape1->reset();
    Shape3->reset();
}

void Tetris::setScore(const QString &text)
{
    Label3->setText(text);
    Label3->adjustSize();
}

void Tetris::setLines(const QString &text)
{
    lblLines->setText(text);
    lblLines->adjustSize();
}

void Tetris::setLevel(const QString &text)
{
    lblLevel->setText(text);
    lblLevel->adjustSize();
}

// The label's text is itself the stored level, so setting the label to "1" in StartNewGame and
// CancelGame also resets what is read here.
QString Tetris::level() const
{
    return lblLevel->text();
}

void Tetris::setTickInterval(int ms)
{
    Timer1->setInterval(ms);
}

// Switching the tick off blocks the movement keys as well, since Form_KeyDown tests the same flag.
void Tetris::setTickEnabled(bool on)
{
    Timer1->setEnabled(on);
}

void Tetris::takeFocus()
{
    setFocus();
}

// A missing file is passed over silently, so the game plays on without that sound.
void Tetris::playFile(int channel, const char *file)
{
    // Each sound only when its file is installed, whatever the sound option says.
    const QString path = platform::FindAsset(QLatin1String(file));
    if (FileExists(path))
        PlayOnChannel(channel, path);
}

void Tetris::playSound(TetrisSound sound)
{
    switch (sound) {
    case TetrisSound::Drop:
        playFile(kEffectChannel, "ctetris/drop.wav");
        break;
    case TetrisSound::NewLevel:
        playFile(kEffectChannel, "ctetris/newlevel.wav");
        break;
    case TetrisSound::GameOver:
        playFile(kMusicChannel, "ctetris/gameover.wav");
        break;
    }
}

// Shows the result and, for a good enough score, asks for a name and saves the list. A score equal
// to the lowest place qualifies: with LowestPlace at 500, 499 only shows the list, while 500 asks
// for a name.
void Tetris::highScoreStep(qint32 finalScore)
{
    const bool allLevels = mnuGameAll->isChecked();
    // A reference, so the new entry goes into the window's own list and counts for later games
    // even if writing the file fails.
    pastimes::HighScoreList &list = allLevels ? gvarAllLevelsList : gvarFirstLevelList;
    const QString mode = allLevels ? QStringLiteral("All levels") : QStringLiteral("First level only");
    if (finalScore < pastimes::LowestPlace(list)) {
        platform::MsgBox(QStringLiteral("Game over. Your score: ") + QString::number(finalScore) +
                             QStringLiteral("\r\n\r\n") + mode + QStringLiteral("\r\n") + listText(list),
                         platform::vbInformation, kHighScoresTitle);
        return;
    }
    QString name = pastimes::HighScoreName(platform::InputBox(
        QStringLiteral("Game over. Your score of ") + QString::number(finalScore) +
            QStringLiteral(" is a high score!\r\nType your name:"),
        kHighScoresTitle, pastimes::HighScoreName(gstrNick)));
    // A name left empty, or emptied by HighScoreName, is entered as "Player".
    if (name.isEmpty())
        name = QStringLiteral("Player");
    list = pastimes::WithEntry(list, {name, finalScore});
    // The file names must pair with the lists as in LoadHighScores: plylist2.sop for all levels,
    // plylist1.sop for the first level.
    const QString file = platform::AppPath(allLevels ? QStringLiteral("plylist2.sop") : QStringLiteral("plylist1.sop"));
    QString written;
    if (!pastimes::WriteHighScores(file, list))
        written = QStringLiteral("\r\n(The list could not be saved.)");
    platform::MsgBox(mode + QStringLiteral("\r\n") + listText(list) + written, platform::vbInformation,
                     kHighScoresTitle);
}

void Tetris::gameEnded()
{
    // The hint is shown again, so the pause key cannot start the tick of a
    // finished game.
    Label2->show();
    Label6->hide();
    gvarRunState = 1;
    // Enabled directly instead of through UpdateModeMenus, whose result depends on gvarGameOn.
    // Unlike CancelGame, this leaves the board and the figures on view.
    mnuGameOne->setEnabled(true);
    mnuGameAll->setEnabled(true);
}
