#include "tests/support/readability.h"

#include "tests/support/wholewindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace readability {

// The usual accessibility rule: WCAG's relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
const QString kSample = QStringLiteral("Sample Il0");
}  // namespace

std::string describe(const QWidget *w)
{
    return (QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName()).toStdString();
}

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

// Every control of the window that shows text, filled with sample text where
// it has none. Pictures, hidden controls, disabled ones (greyed on purpose,
// as every disabled control is) and the rich displays (checked by their
// formats) are left out.
std::vector<TextPiece> textPieces(QWidget *window)
{
    std::vector<TextPiece> pieces;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->width() < 4 || w->height() < 4)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->pixmap().isNull() || label->movie())
                continue;
            if (label->text().trimmed().isEmpty())
                label->setText(kSample);
            const QString text = label->text();
            pieces.push_back({w, [label] { label->setText(QString()); }, [label, text] { label->setText(text); }});
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->text().isEmpty())
                edit->setText(kSample);
            const QString text = edit->text();
            pieces.push_back({w, [edit] { edit->setText(QString()); }, [edit, text] { edit->setText(text); }});
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;  // a picture button
            const QString text = button->text();
            pieces.push_back(
                {w, [button] { button->setText(QString()); }, [button, text] { button->setText(text); }});
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->count() == 0)
                combo->addItem(kSample);
            if (combo->currentIndex() < 0)
                combo->setCurrentIndex(0);
            const int at = combo->currentIndex();
            const QString text = combo->itemText(at);
            pieces.push_back({w, [combo, at] { combo->setItemText(at, QString()); },
                              [combo, at, text] { combo->setItemText(at, text); }});
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            if (list->count() == 0)
                list->addItem(kSample);
            list->clearSelection();  // the text on the list's own ground
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
            pieces.push_back({w,
                              [list] {
                                  for (int i = 0; i < list->count(); ++i)
                                      list->item(i)->setText(QString());
                              },
                              [list, texts] {
                                  for (int i = 0; i < list->count() && i < texts.size(); ++i)
                                      list->item(i)->setText(texts[i]);
                              }});
        }
    }
    return pieces;
}

QImage render(QWidget *window, const QRect &area)
{
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The same area drawn with and without a text: the pixels that change are
// the text. Its colour is the one of those pixels that stands out most from
// the ground, the ground the average of what lies under the text without it.
void expectReadablePixels(const QImage &with, const QImage &without, const std::string &what)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), c = without.pixel(x, y);
            if (std::abs(qRed(a) - qRed(c)) + std::abs(qGreen(a) - qGreen(c)) + std::abs(qBlue(a) - qBlue(c)) <= 24)
                continue;
            r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
        }
    }
    EXPECT_GT(n, 0) << what << ": its text cannot be seen at all";
    if (n == 0)
        return;
    const QColor ground(int(r / n), int(g / n), int(b / n));
    QColor text = ground;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QColor c = with.pixelColor(x, y);
            if (c.rgb() != without.pixel(x, y) && contrast(c, ground) > contrast(text, ground))
                text = c;
        }
    }
    EXPECT_GE(contrast(text, ground), kLeastContrast) << what << " text " << name(text) << " on " << name(ground);
}

// Renders the window with and without each text and checks what changes.
void expectReadableText(QWidget *window, const std::string &context, bool expectsText)
{
    // A text cut off by its control or by the window is not read either;
    // looked at before empty controls get sample text.
    wholewindow::expectShownWhole(window, context);
    const std::vector<TextPiece> pieces = textPieces(window);
    if (expectsText) {
        ASSERT_FALSE(pieces.empty()) << context << ": no text found to check";
    }
    window->show();
    QCoreApplication::processEvents();
    for (const TextPiece &piece : pieces) {
        const QRect area(piece.widget->mapTo(window, QPoint(0, 0)), piece.widget->size());
        const QImage with = render(window, area);
        piece.hide();
        const QImage without = render(window, area);
        piece.show();
        if (with.size() != without.size() || with.isNull())
            continue;
        expectReadablePixels(with, without, context + ": " + describe(piece.widget));
    }
}

// A display's ground: the average colour of its empty viewport as drawn.
QColor displayGround(QWidget *window, QTextEdit *display)
{
    const QString saved = display->toHtml();
    display->clear();
    QWidget *viewport = display->viewport();
    const QImage image = render(window, QRect(viewport->mapTo(window, QPoint(0, 0)), viewport->size()));
    display->setHtml(saved);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// Every piece of text in the display against the display's ground, in the
// colour its character format gives it (or the display's text colour).
void expectReadableFormats(QWidget *window, QTextEdit *display, const std::string &context)
{
    window->show();
    QCoreApplication::processEvents();
    const QString content = display->toPlainText();
    ASSERT_FALSE(content.trimmed().isEmpty()) << context << ": the writers wrote nothing";
    const QColor ground = displayGround(window, display);
    int pieces = 0;
    for (QTextBlock block = display->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor colour = format.foreground().style() == Qt::NoBrush
                                      ? display->palette().color(QPalette::Text)
                                      : format.foreground().color();
            ++pieces;
            EXPECT_GE(contrast(colour, ground), kLeastContrast)
                << context << ": \"" << fragment.text().toStdString() << "\" in " << name(colour) << " on "
                << name(ground);
        }
    }
    EXPECT_GT(pieces, 0) << context;
}

}  // namespace readability
