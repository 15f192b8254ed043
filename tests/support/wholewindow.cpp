#include "tests/support/wholewindow.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace wholewindow {

namespace {

std::string describe(const QWidget *w)
{
    return (QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName()).toStdString();
}

std::string text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

std::string text(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString();
}

// Inside a scrolled area (a list's rows, the inner windows of the main
// window) a control is brought into view by scrolling, not by the window.
bool Scrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p)
            return true;
    }
    return false;
}

// The part of w its parents show, in the window's coordinates.
QRect ShownPart(const QWidget *w, const QWidget *window)
{
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return shown;
}

// The size a caption needs in its control, beside the size it has; none
// where the control shows no caption of its own.
struct Need {
    QSize need;
    QSize have;
};

std::optional<Need> CaptionNeed(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (!label->pixmap().isNull() || label->movie() || label->text().trimmed().isEmpty())
            return std::nullopt;
        const QRect inside = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QSize need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            if (label->wordWrap())
                doc.setTextWidth(inside.width());
            need = QSize(int(std::ceil(label->wordWrap() ? inside.width() : doc.idealWidth())),
                         int(std::ceil(doc.size().height())));
        } else {
            const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect bound(0, 0, label->wordWrap() ? inside.width() : 100000, 100000);
            need = label->fontMetrics().boundingRect(bound, flags, label->text()).size();
        }
        return Need{need, inside.size()};
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        QString caption = button->text();
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (caption.trimmed().isEmpty())
            return std::nullopt;
        const QFontMetrics metrics = button->fontMetrics();
        QSize need(metrics.horizontalAdvance(caption), metrics.height());
        if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
            // The box or dot and the room before the caption come first.
            need.setWidth(button->sizeHint().width());
        }
        return Need{need, button->size()};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> faults(QWidget *window)
{
    std::vector<std::string> found;
    const QRect whole = window->rect();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        bool inWindow = true;
        for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inWindow = inWindow && !p->isWindow();
        if (!inWindow || Scrolled(w, window))
            continue;
        const QRect shown = ShownPart(w, window);
        if (shown.isEmpty())
            continue;
        // A control kept wholly beyond the window's edge is kept out of
        // sight on purpose; one the edge cuts is cut.
        if (!whole.intersects(shown))
            continue;
        if (!whole.contains(shown))
            found.push_back(describe(w) + " at " + text(shown) + " is cut by the window's edge " + text(whole));
        if (const std::optional<Need> caption = CaptionNeed(w)) {
            if (caption->need.width() > caption->have.width() || caption->need.height() > caption->have.height())
                found.push_back(describe(w) + " needs " + text(caption->need) + " for its caption, has " +
                                text(caption->have));
        }
    }
    return found;
}

void expectShownWhole(QWidget *window, const std::string &context)
{
    // Laid out as shown; a window that was not shown is hidden again, so
    // what the caller does next finds it as it was.
    const bool shown = window->isVisible();
    window->show();
    QCoreApplication::processEvents();
    for (const std::string &fault : faults(window))
        ADD_FAILURE() << context << ": " << fault;
    if (!shown)
        window->hide();
}

}  // namespace wholewindow
