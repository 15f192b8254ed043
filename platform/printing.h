#pragma once
// The printer: its dialog goes through the dialog seam (platform/dialogs.h,
// DialogKind::Printer), and a document of text lines is printed to the
// printer chosen there, or, where there is no printer, to a PDF file.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

struct PrinterChoice {
    bool accepted = false;  // false: the dialog was cancelled
    int copies = 1;         // at least 1
    QString printerName;    // "": no printer (the documents go to PDF files)
    QString file;           // the PDF file chosen in the dialog ("print to file"); "" when none was
};

// The printer dialog, proposing defaultFile where there is no printer. The
// program shows Qt's; a test's responder is shown defaultFile as the record's
// defaultText and answers with accepted, copies, the printer's name in text
// and the chosen file in file.
PrinterChoice ShowPrinter(const QString &defaultFile = QString());

// One document of lines in font, from the top of each page down, a new page
// when one is full. To the printer named, or to pdfFile when printerName is
// empty. Throws RuntimeError when the document cannot be started.
void PrintLines(const QStringList &lines, const QFont &font, const QString &printerName, const QString &pdfFile);

}  // namespace platform
