#pragma once
// The print procedure every document screen calls: it prepares the bound
// template (printing::prepare), lays the HTML out with Qt's rich-text
// engine and paints it on the default printer, into a PDF file or into a
// preview window. On A4 the document is paged; in print-and-stop mode
// (softsetup.jdjt = 1) it is one page exactly as tall as the content, so
// continuous paper stops right after it. When no printer is installed the
// operator is told "打印失败。" with the reason and may save a PDF instead.
// Text is printed in WenQuanYi Micro Hei whatever the template names, Latin
// letters and digits in that face's own, so they stand on one baseline with
// the Chinese beside them; every line is drawn on its own page only, so the
// text a PDF carries (search, copy, screen readers) is exactly the text printed.
//
// A document screen prints like this:
//     printing::PrintRequest request;
//     request.templateName = QStringLiteral("销售单");
//     request.taxRate = header.number(0, "shl");       // picks the invoice variant
//     request.data.dataSets["frxsum"] = header;        // one row
//     request.data.dataSets["frxmx"] = lines;          // the lines
//     request.data.texts["Memo1"] = QStringLiteral("销 售 单");
//     request.data.texts["Memo28"] = printing::amountInWordsText(total);
//     printing::printDocument(dm(), request, printing::PrintAction::Print, this);

#include "reports/print_data.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QTextDocument;
class QWidget;
class Database;

namespace printing {

enum class PrintAction {
    Print,    // straight to the default printer
    Preview,  // on screen, with buttons to print or save as PDF
    SavePdf,  // ask for a file and write the PDF
};

enum class PrintResult { Printed, Previewed, SavedPdf, Cancelled, Failed };

// The whole procedure, messages included (missing template, template
// faults, no printer with the PDF offer). Returns what happened.
PrintResult printDocument(Database& db, const PrintRequest& request, PrintAction action, QWidget* parent = nullptr);
// A stored document printed at once: true when it was printed or saved as PDF.
bool printStored(Database& db, const PrintRequest& request, QWidget* parent = nullptr);

// Paints bound HTML on a paged device (a QPrinter or a QPdfWriter): sets
// the page (A4 portrait, or for continuous paper the same width and the
// content's height) and draws every page. On A4 every page is numbered
// "第 x 页 共 y 页" at its foot, each page after the first carries the
// running head at its top.
// Returns the number of pages.
int paintDocument(const QString& html, bool continuous, QPagedPaintDevice* device, const QString& runningHead = {});
// Gives every piece of text of a document the print face, ahead of the
// faces its HTML names (those stand in for characters the face lacks); the
// symbols the face would print blank (℃) are drawn in a face holding them.
void usePrintFace(QTextDocument& doc);
// Writes bound HTML as a PDF file; false with *error when it cannot.
bool writePdf(const QString& html, bool continuous, const QString& file, QString* error = nullptr,
              const QString& title = {}, const QString& runningHead = {});

// Why the default printer cannot be used, or empty when it can. Tests and
// machines without a print system replace the check.
using PrinterCheck = std::function<QString()>;
void setPrinterCheck(PrinterCheck check);  // an empty function restores the real one
QString printerProblem();

}  // namespace printing
