/*
 * Asks for a printer and prints lines of text. ShowPrinter returns a choice whose printer name and
 * file are what PrintLines takes: a name selects that printer, an empty one a PDF file. The number
 * of copies is only reported, as PrintLines prints a single copy per call.
 */
#include "platform/printing.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace platform {

PrinterChoice ShowPrinter(const QString &defaultFile)
{
    PrinterChoice choice;
    DialogRecord r;
    r.kind = DialogKind::Printer;
    r.title = QStringLiteral("Print");
    r.defaultText = defaultFile;
    // An answer given here replaces Qt's dialog entirely, and no QPrinter is created.
    if (const std::optional<DialogAnswer> answered = RespondedAnswer(r)) {
        const DialogAnswer &a = *answered;
        choice.accepted = a.accepted;
        choice.copies = std::max(1, a.copies);
        choice.printerName = a.text;
        choice.file = a.file;
        return choice;
    }
    QPrinter printer;
    const bool havePrinter = !QPrinterInfo::availablePrinters().isEmpty();
    // Without a printer the dialog offers only a file, and proposes ours; with
    // one, its own printer stays chosen until the player picks a file.
    if (!havePrinter) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(defaultFile);
    }
    QPrintDialog dialog(&printer);
    // On cancel the untouched defaults are returned: not accepted, one copy, no names.
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    choice.accepted = true;
    choice.copies = std::max(1, printer.copyCount());
    // Printing to a file chosen in the dialog is printing without a printer,
    // to the file named there.
    if (havePrinter && printer.outputFormat() == QPrinter::NativeFormat)
        choice.printerName = printer.printerName();
    else
        choice.file = printer.outputFileName();
    return choice;
}

void PrintLines(const QStringList &lines, const QFont &font, const QString &printerName, const QString &pdfFile)
{
    QPrinter printer(QPrinter::HighResolution);
    if (printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    } else {
        printer.setPrinterName(printerName);
    }
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw RuntimeError(err::PathFileAccess, QStringLiteral("The printer could not be started"));
    // The font and its metrics are bound to the printer, so line heights are in the same device
    // units as the page height.
    QFont printed(font, &printer);
    painter.setFont(printed);
    const QFontMetrics metrics(printed, &printer);
    const QRect page = painter.viewport();
    // y is the baseline, so the first line starts one ascent down and is not cut off at the top.
    int y = metrics.ascent();
    for (const QString &line : lines) {
        // With ascent 80, descent 20, spacing 110 and height 320, baselines 80, 190 and 300 fit,
        // the last exactly; 410 starts a new page at 80.
        if (y + metrics.descent() > page.height()) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    painter.end();
}

}  // namespace platform
