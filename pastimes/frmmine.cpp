/*
 * Draws the minesweeper window and stands between the player and the engine. Mouse events on
 * MineSurface pass through the Form_Mouse methods to the engine's hit tests, and the engine draws
 * by calling the MineDisplay methods. These paint into m_canvas and mark the changed area, which
 * MineSurface later copies to the screen. The constructor builds the controls, Form_Load then
 * loads the pictures and makes the engine, and fitToField must have made the canvas before a cell
 * can be drawn. m_engine is null before Form_Load and after Exit, so the handlers that use it test
 * it first.
 */
#include "pastimes/frmmine.h"

#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/numbers.h"
#include "core/windowowner.h"
#include "pastimes/frmcustomdlg.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/paths.h"

#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

using pastimes::clsWinMine;
using pastimes::MineOverlay;
using pastimes::MinePicture;

namespace pastimes {

// The drawing surface: keeps what is drawn (a picture in memory) and passes
// its mouse events to the window.
class MineSurface : public QWidget {
public:
    // Being the parent, the window also deletes the surface; m_owner is a plain pointer back and
    // owns nothing.
    MineSurface(frmmine *owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("surface"));
        // Qt then does not clear the background before painting, which is allowed only because
        // paintEvent fills the whole rectangle it is asked for.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Move events then arrive only while a button is held, so TrackHitTest runs only during a
        // press.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        // Source and target are the same rectangle because fitToField gives canvas and surface one
        // size. Only the damaged part is copied.
        p.drawPixmap(e->rect(), m_owner->canvas(), e->rect());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint at = e->position().toPoint();
        m_owner->Form_MouseDown(platform::VbButton(e->button()), at.x(), at.y());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint at = e->position().toPoint();
        // For a move, button() is always none, so the set of held buttons is passed instead.
        m_owner->Form_MouseMove(platform::VbButton(e->buttons()), at.x(), at.y());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const QPoint at = e->position().toPoint();
        // At a release, buttons() no longer contains the button let go, while button() still names
        // it.
        m_owner->Form_MouseUp(platform::VbButton(e->button()), at.x(), at.y());
    }

private:
    frmmine *m_owner;
};

}  // namespace pastimes

namespace {

constexpr int kCell = clsWinMine::kCell;
constexpr int kLabelHeight = 14;  // 210 twips

// A picture of the skin, or a plain cell when the file cannot be read (the
// pictures are installed with the program; a missing one must not stop the game).
QPixmap skinPicture(const char *name, int width, int height, const QColor &fallback)
{
    QPixmap p(platform::FindAsset(QStringLiteral("skins/mine/") + QLatin1String(name)));
    if (!p.isNull())
        return p;
    p = QPixmap(width, height);
    p.fill(fallback);
    return p;
}

}  // namespace

frmmine::frmmine()
{
    setObjectName(QStringLiteral("frmmine"));
    setWindowTitle(QStringLiteral("Mine Sweeper"));
    // A title bar without system menu or buttons: Game, Exit closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A window of its own: the main window does not own it.
    windowowner::KeepUnowned(this);
    // Closing must not delete the window by itself: closeEvent leads to mnuExit_Click, which
    // unloads it through Forms.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // The bar stays inside the window on every platform; fitToField counts on its height when it
    // places the surface below it.
    menuBar->setNativeMenuBar(false);
    // The menu reads light on the window's black.
    menuBar->setStyleSheet(QStringLiteral("QMenuBar { background: black; color: white; }"
                                          "QMenuBar::item { background: transparent; color: white; padding: 2px 6px; }"
                                          "QMenuBar::item:selected { background: #2a3550; }"));
    QMenu *game = menuBar->addMenu(QStringLiteral("Game"));
    mnuNew = game->addAction(QStringLiteral("New"));
    game->addSeparator();
    mnuBeginner = game->addAction(QStringLiteral("Beginner"));
    mnuIntermediate = game->addAction(QStringLiteral("Intermediate"));
    mnuExpert = game->addAction(QStringLiteral("Expert"));
    mnuCustom = game->addAction(QStringLiteral("Custom"));
    game->addSeparator();
    mnuExit = game->addAction(QStringLiteral("Exit"));
    for (QAction *level : {mnuBeginner, mnuIntermediate, mnuExpert, mnuCustom})
        level->setCheckable(true);
    mnuBeginner->setChecked(true);
    // triggered comes from a user's choice and not from setChecked, so checkLevel can set the
    // marks without starting these handlers again.
    connect(mnuNew, &QAction::triggered, this, [this] { mnuNew_Click(); });
    connect(mnuBeginner, &QAction::triggered, this, [this] { mnuBeginner_Click(); });
    connect(mnuIntermediate, &QAction::triggered, this, [this] { mnuIntermediate_Click(); });
    connect(mnuExpert, &QAction::triggered, this, [this] { mnuExpert_Click(); });
    connect(mnuCustom, &QAction::triggered, this, [this] { mnuCustom_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });

    surface = new pastimes::MineSurface(this);

    lblMinesLeft = new QLabel(this);
    lblMinesLeft->setObjectName(QStringLiteral("lblMinesLeft"));
    lblMinesLeft->setTextFormat(Qt::PlainText);
    lblMinesLeft->setFrameShape(QFrame::Box);
    lblMinesLeft->setAutoFillBackground(true);
    lblMinesLeft->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75, true));
    QPalette label = lblMinesLeft->palette();
    label.setColor(QPalette::Window, Qt::black);
    label.setColor(QPalette::WindowText, Qt::white);
    lblMinesLeft->setPalette(label);

    // As children of the surface the overlays share the canvas's coordinates and lie above
    // whatever paintEvent copies.
    imgPressed = new QLabel(surface);
    imgPressed->setObjectName(QStringLiteral("imgPressed"));
    imgQsPressed = new QLabel(surface);
    imgQsPressed->setObjectName(QStringLiteral("imgQsPressed"));
    for (QLabel *o : {imgPressed, imgQsPressed}) {
        // The window keeps the mouse: the overlays only show the press.
        o->setAttribute(Qt::WA_TransparentForMouseEvents);
        o->resize(kCell, kCell);
        o->hide();
    }
    m_numberFont = platform::MakeFont(QStringLiteral("System"), 9.75, false);
}

frmmine::~frmmine() = default;

// Loads the pictures before the engine gets its display, so a drawing call made from then on finds
// them ready.
void frmmine::Form_Load()
{
    m_background = skinPicture("background.jpg", clsWinMine::kMostColumns * kCell, clsWinMine::kMostRows * kCell,
                               QColor(90, 96, 110));
    const struct {
        MinePicture picture;
        const char *file;
        QColor fallback;
    } pictures[] = {
        {MinePicture::Blown, "hitmine.jpg", QColor(200, 0, 0)},
        {MinePicture::Button, "unpressed.jpg", QColor(90, 96, 110)},
        {MinePicture::Flag, "unpressed_flagged.jpg", QColor(160, 40, 40)},
        {MinePicture::Mine, "displayedmine.jpg", QColor(20, 20, 20)},
        {MinePicture::Pressed, "pressed.jpg", QColor(225, 225, 225)},
        {MinePicture::QsPressed, "pressed_question.jpg", QColor(200, 200, 120)},
        {MinePicture::Question, "unpressed_question.jpg", QColor(120, 120, 60)},
        {MinePicture::WrongMine, "impropermine.jpg", QColor(200, 120, 0)},
    };
    // The enumerator's value is the index, so the values must stay within 0 to 7. A further
    // picture needs a longer m_pictures as well as a row in the table.
    for (const auto &p : pictures)
        m_pictures[int(p.picture)] = skinPicture(p.file, kCell, kCell, p.fallback);
    // A strip one cell high and as wide as the widest field; drawOpenBlocks cuts a run of any
    // length from its left end.
    m_openBlocks = skinPicture("mineblocks.jpg", clsWinMine::kMostColumns * kCell, kCell, QColor(225, 225, 225));
    imgPressed->setPixmap(m_pictures[int(MinePicture::Pressed)]);
    imgQsPressed->setPixmap(m_pictures[int(MinePicture::QsPressed)]);

    // The first game uses the mines the engine placed when it was made.
    m_engine = std::make_unique<clsWinMine>();
    m_engine->setFrmDisplay(this);
}

QLabel *frmmine::overlay(MineOverlay o) const
{
    return o == MineOverlay::Pressed ? imgPressed : imgQsPressed;
}

// --- Menu ------------------------------------------------------------------------

void frmmine::checkLevel(QAction *chosen)
{
    // All four marks are set on every choice. A click on the level already marked has just
    // switched its mark off, and this puts it back, so the items act like radio buttons.
    for (QAction *level : {mnuBeginner, mnuIntermediate, mnuExpert, mnuCustom})
        level->setChecked(level == chosen);
}

// Serves the three fixed sizes; rows come before columns. The mark in the menu changes even when
// there is no engine to resize.
void frmmine::setLevel(QAction *item, int rows, int columns, int mines)
{
    checkLevel(item);
    if (!m_engine)
        return;
    // The count is narrowed to 8 bits without a check, so callers must stay at 255 or below: 256
    // would become 0. The fixed levels use at most 100.
    quint8 asked = quint8(mines);
    m_engine->SetMineFieldDimension(qint16(rows), qint16(columns), asked, false);
    m_engine->mblnNewGame = true;
}

void frmmine::mnuNew_Click()
{
    if (m_engine)
        m_engine->NewGame();
}

void frmmine::mnuBeginner_Click()
{
    setLevel(mnuBeginner, 8, 8, 10);
}

void frmmine::mnuIntermediate_Click()
{
    setLevel(mnuIntermediate, 16, 16, 40);
}

void frmmine::mnuExpert_Click()
{
    setLevel(mnuExpert, 16, 30, 100);
}

void frmmine::mnuCustom_Click()
{
    checkLevel(mnuCustom);
    if (!m_engine)
        return;
    frmCustomDlg &dialog = Forms::get<frmCustomDlg>();
    const clsWinMine::Dimensions now = m_engine->GetMineFieldDimensions();
    dialog.fill(now.rows, now.columns, now.mines);
    frmCustomDlg::showModal(dialog);
    // The dialog may have been unloaded while it was shown, which would leave the reference above
    // dangling. It is looked up again, and only this pointer is used from here on.
    frmCustomDlg *still = Forms::loaded<frmCustomDlg>();
    if (!still || still->mblnEscape) {
        Forms::unload<frmCustomDlg>();
        return;
    }
    // Each box's leading number, rounded half to even; a typed size is held
    // inside the field's limits before it is narrowed, so no typed number
    // wraps around into another size.
    const auto typed = [](const QString &text, qint64 least, qint64 most) {
        // Clamping comes before the cast: 40000 narrowed directly to qint16 would give -25536,
        // whereas here it becomes the largest allowed size.
        return std::clamp(ValLng(text), least, most);
    };
    const qint16 rows = qint16(typed(still->txtRows->text(), clsWinMine::kLeastRows, clsWinMine::kMostRows));
    const qint16 columns =
        qint16(typed(still->txtColumns->text(), clsWinMine::kLeastColumns, clsWinMine::kMostColumns));
    // The limits are those of quint8 itself, so 300 becomes 255 and not 44.
    quint8 mines = quint8(typed(still->txtMines->text(), 0, 255));
    m_engine->SetMineFieldDimension(rows, columns, mines, true);
    // Unloaded only now, after the last box has been read; still must not be used below.
    Forms::unload<frmCustomDlg>();
    m_engine->mblnNewGame = true;
}

void frmmine::mnuExit_Click()
{
    // The engine was given this window as its display, so it goes first. The unload comes last
    // because the window may be gone once it returns.
    m_engine.reset();
    Forms::unload<frmmine>();
}

void frmmine::closeEvent(QCloseEvent *e)
{
    // Not merely hidden: the next opening starts a fresh field, as after Exit.
    CloseByWayOut(e, this, [this] { mnuExit_Click(); });
}

// --- Mouse -----------------------------------------------------------------------

void frmmine::Form_MouseDown(int button, int x, int y)
{
    // A mouse event can still arrive after Exit has dropped the engine; it is then ignored, here
    // and in the two methods below.
    if (m_engine)
        m_engine->BeginHitTest(button, x, y);
}

void frmmine::Form_MouseMove(int button, int x, int y)
{
    if (m_engine)
        m_engine->TrackHitTest(button, x, y);
}

void frmmine::Form_MouseUp(int button, int x, int y)
{
    if (m_engine)
        m_engine->EndHitTest(button, x, y);
}

// --- Drawing ---------------------------------------------------------------------

void frmmine::clearSurface()
{
    // Before the first fitToField there is no canvas, and a painter cannot work on a null pixmap.
    if (m_canvas.isNull())
        return;
    QPainter p(&m_canvas);
    // The black comes first because a background picture smaller than the field leaves part of the
    // canvas uncovered.
    p.fillRect(m_canvas.rect(), Qt::black);
    p.drawPixmap(0, 0, m_background);
    p.end();
    surface->update();
}

// The picture is drawn at its own size, unscaled, while only one cell is marked for repainting, so
// a skin file should measure kCell by kCell.
void frmmine::drawPicture(MinePicture picture, int x, int y)
{
    QPainter p(&m_canvas);
    p.drawPixmap(x, y, m_pictures[int(picture)]);
    p.end();
    surface->update(x, y, kCell, kCell);
}

// Draws a run of opened cells in one step: three cells side by side take a width of 3 * kCell. A
// width beyond the strip has no picture to copy.
void frmmine::drawOpenBlocks(int x, int y, int width)
{
    QPainter p(&m_canvas);
    p.drawPixmap(QPoint(x, y), m_openBlocks, QRect(0, 0, width, kCell));
    p.end();
    surface->update(x, y, width, kCell);
}

// Draws only the digit, centred in its cell, over what the canvas already shows there; nothing is
// erased first.
void frmmine::drawNumber(int x, int y, int number, long colour)
{
    QPainter p(&m_canvas);
    p.setFont(m_numberFont);
    p.setPen(platform::FromBGR(colour));
    p.drawText(QRect(x, y, kCell, kCell), Qt::AlignCenter, QString::number(number));
    p.end();
    surface->update(x, y, kCell, kCell);
}

void frmmine::moveOverlay(MineOverlay o, int x, int y)
{
    overlay(o)->move(x, y);
}

void frmmine::showOverlay(MineOverlay o, bool visible)
{
    overlay(o)->setVisible(visible);
}

bool frmmine::overlayVisible(MineOverlay o) const
{
    // isVisible would also be false while the window itself is not on screen; isHidden tells what
    // showOverlay last asked for.
    return !overlay(o)->isHidden();
}

void frmmine::setMinesLeft(const QString &caption)
{
    lblMinesLeft->setText(caption);
}

// Lays menu, surface and mine label out from top to bottom and starts a blank canvas. Everything
// drawn before is lost, so a field has to be drawn again after this call.
void frmmine::fitToField(int rows, int columns)
{
    m_numberFont.setBold(true);
    const int top = menuBar->sizeHint().height();
    const int width = columns * kCell, height = rows * kCell;
    menuBar->setGeometry(0, 0, width, top);
    surface->setGeometry(0, top, width, height);
    lblMinesLeft->setGeometry(0, top + height, width, kLabelHeight);
    // A new pixmap's content is undefined until clearSurface paints it.
    m_canvas = QPixmap(width, height);
    clearSurface();
    // A fixed size keeps the user from resizing the window, so surface and canvas stay equally
    // large. For 8 rows the height is the menu's plus 8 * kCell plus 14.
    setFixedSize(width, top + height + kLabelHeight);
}

// Returns before the box appears, so a caller cannot wait for its answer. With this window as the
// timer's context, the box is dropped if the window is destroyed first.
void frmmine::showBox(const QString &text, int style, const QString &title)
{
    // A box opened inside the mouse's press or release would start while the
    // surface still holds the mouse, and the window system takes it down at
    // once: it opens as soon as the mouse event is over.
    QTimer::singleShot(0, this, [text, style, title] { platform::MsgBox(text, style, title); });
}
