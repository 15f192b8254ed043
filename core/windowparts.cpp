// The parts windows build alike; see the header.
#include "core/windowparts.h"

#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/timer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QProgressBar>
#include <QScrollBar>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <QWindow>

#include <utility>

void PaintBlackGround(QWidget *w, bool whiteText)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    if (whiteText)
        pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void FixWindowFrame(QWidget *w, int widthTwips, int heightTwips)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setFixedSize(platform::Twips(widthTwips), platform::Twips(heightTwips));
}

namespace {

Qt::WindowFlags WithClose(Qt::WindowFlags flags, bool offer)
{
    // The menu goes with the close: the toolkit adds it to a close button
    // anyway, and a window without one then has neither.
    flags.setFlag(Qt::WindowCloseButtonHint, offer);
    flags.setFlag(Qt::WindowSystemMenuHint, offer);
    return flags;
}

}  // namespace

void OfferWindowClose(QWidget *w, bool offer)
{
    const Qt::WindowFlags flags = WithClose(w->windowFlags(), offer);
    QWindow *handle = w->testAttribute(Qt::WA_WState_Created) ? w->windowHandle() : nullptr;
    if (!handle) {
        // Not made yet: the flags are written when it is.
        if (flags != w->windowFlags())
            w->setWindowFlags(flags);
        return;
    }
    // setWindowFlags would remake the window: it hides, and the window
    // manager places it anew when it is shown again. The platform window
    // takes the new hints where it stands, and keeps its own type (an owned
    // window's native type says dialog, so that its owner is written).
    w->overrideWindowFlags(flags);
    const Qt::WindowFlags native = WithClose(handle->flags(), offer);
    if (native == handle->flags())
        return;
    handle->setFlags(native);
    // Some window managers (metacity) take new hints at once but paint the
    // title bar again only when something on it changes: the owned window's
    // button would show only once the pointer passes over it. The same title
    // written again has the title bar painted now.
    handle->setTitle(handle->title());
}

void SetupMatchWindow(QWidget *w, const QString &name, const QString &caption, int widthTwips, int heightTwips)
{
    w->setObjectName(name);
    w->setWindowTitle(caption);
    PaintBlackGround(w, true);
    FixWindowFrame(w, widthTwips, heightTwips);
}

platform::Timer *MakeNamedTimer(QObject *parent, const char *name, int intervalMs, std::function<void()> onTick)
{
    auto *timer = new platform::Timer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    timer->onTick = std::move(onTick);
    return timer;
}

platform::ListBox *MakeBlackListBox(QWidget *parent, const char *name, const QString &fontFamily)
{
    auto *list = new platform::ListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(platform::MakeFont(fontFamily, 6.75));
    QPalette pal = list->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::black);
        pal.setColor(group, QPalette::Text, Qt::white);
    }
    list->setPalette(pal);
    return list;
}

platform::ListBox *MakeBlackList(QWidget *parent, const char *name, const QString &fontFamily)
{
    platform::ListBox *list = MakeBlackListBox(parent, name, fontFamily);
    list->setFrameShape(QFrame::Box);
    return list;
}

bool RemoveFirstSorted(QListWidget *list, const QString &text)
{
    int row = 0;
    const QListWidgetItem probe(text);
    if (list->isSortingEnabled()) {
        // The first entry the list orders at or after text.
        int high = list->count();
        while (row < high) {
            const int mid = row + (high - row) / 2;
            if (*list->item(mid) < probe)
                row = mid + 1;
            else
                high = mid;
        }
    }
    for (; row < list->count(); ++row) {
        const QListWidgetItem *entry = list->item(row);
        if (entry->text() == text) {
            delete list->takeItem(row);
            return true;
        }
        // Past the entries the order ranks with text: none is equal.
        if (list->isSortingEnabled() && probe < *entry)
            return false;
    }
    return false;
}

QLabel *MakeCaptionLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                         int height, Qt::Alignment align)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(align);
    QPalette pal = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, QColor(150, 165, 205));
    label->setPalette(pal);
    platform::PlaceTwips(label, left, top, width, height);
    return label;
}

QLabel *MakeFigureLabel(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::MakeFont(QStringLiteral("Verdana"), 8, true));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    platform::PlacePixels(label, left, top, width, 16);
    return label;
}

QPalette DarkControlPalette()
{
    QPalette dark;
    const QColor face(40, 50, 88);
    const QColor ground(14, 18, 34);
    const QColor text(232, 236, 246);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, ground);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, ground);
        dark.setColor(group, QPalette::AlternateBase, face);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, face);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, face.lighter(160));
        dark.setColor(group, QPalette::Midlight, face.lighter(130));
        dark.setColor(group, QPalette::Mid, face.darker(130));
        dark.setColor(group, QPalette::Dark, face.darker(160));
        dark.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        dark.setColor(group, QPalette::Highlight, QColor(72, 96, 170));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::PlaceholderText, QColor(150, 160, 190));
    }
    // Disabled controls are greyed on purpose, and still seen.
    const QColor greyed(120, 128, 150);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, greyed);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light,
                                     QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow,
                                     QPalette::Highlight, QPalette::HighlightedText})
        dark.setColor(QPalette::Disabled, role, dark.color(QPalette::Active, role));
    return dark;
}

void DarkenControls(QWidget *window)
{
    const QPalette dark = DarkControlPalette();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow())
            continue;
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->setPalette(dark);
            combo->view()->setPalette(dark);  // the drop-down list
        } else if (qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLabel *>(w)) {
            w->setPalette(dark);
        } else if (qobject_cast<QScrollBar *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                   qobject_cast<QProgressBar *>(w)) {
            w->setPalette(dark);
        }
    }
}
