#pragma once
// Whether the texts a window shows are readable: each text is rendered with
// and without it, and the colour of the pixels it changes is measured against
// the ground under it (WCAG contrast, at least kLeastContrast). Used by the
// program-wide readability test and by each subsystem's tests of its windows.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QTextEdit;
class QWidget;

namespace readability {

double luminance(const QColor &c);
double contrast(const QColor &a, const QColor &b);
inline constexpr double kLeastContrast = 4.5;

std::string describe(const QWidget *w);
std::string name(const QColor &c);

// One piece of text in a window: how to take it away and put it back.
struct TextPiece {
    QWidget *widget;
    std::function<void()> hide;
    std::function<void()> show;
};

// Every control of the window that shows text, filled with sample text where
// it has none. Pictures, hidden controls, disabled ones (greyed on purpose,
// as every disabled control is) and the rich displays (checked by their
// formats) are left out.
std::vector<TextPiece> textPieces(QWidget *window);

QImage render(QWidget *window, const QRect &area);

// The same area drawn with and without a text: the pixels that change are
// the text; a failed expectation names `what`.
void expectReadablePixels(const QImage &with, const QImage &without, const std::string &what);

// Shows the window, renders it with and without each text and checks what
// changes. expectsText: a window with no text found fails.
void expectReadableText(QWidget *window, const std::string &context, bool expectsText = true);

// A display's ground: the average colour of its empty viewport as drawn.
QColor displayGround(QWidget *window, QTextEdit *display);

// Every piece of text in the display against the display's ground, in the
// colour its character format gives it (or the display's text colour).
void expectReadableFormats(QWidget *window, QTextEdit *display, const std::string &context);

}  // namespace readability
