#include "reports/ui/document_printer.h"

#include "app/file_questions.h"
#include "data/database.h"
#include "data/seams.h"
#include "reports/ui/print_output.h"
#include "reports/ui/print_preview_dialog.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <limits>

namespace printing {

namespace {

// The rich-text layout works at 96 dots per inch whatever the screen; the
// painter scales from there to the device, as Qt's own document printing does.
constexpr double layoutDpi = 96.0;
constexpr double mmPerInch = 25.4;
const QMarginsF a4Margins(12, 10, 12, 10);
const QMarginsF continuousMargins(8, 4, 8, 4);
constexpr double paperWidthMm = 210;
constexpr double a4HeightMm = 297;

double mmToLayout(double mm) { return mm / mmPerInch * layoutDpi; }
double layoutToMm(double px) { return px / layoutDpi * mmPerInch; }

// The face every text of a document is printed in, Chinese and Latin alike.
// Qt's PDF writer names the character of each glyph in the text layer by the
// lowest code point the font maps to that glyph. A CJK font that draws a
// radical with the glyph of its ideograph (⼾ U+2F3E and 户, ⻋ U+2ECB and 车,
// as the Noto CJK faces do) therefore gives a PDF whose text says radicals:
// search, copy and screen readers get the wrong characters. WenQuanYi Micro
// Hei maps no radical code point and covers every ideograph of
// U+4E00..U+9FA5, so what a document prints in it reads back as printed.
// Its own Latin letters and digits are drawn to stand on the line with its
// ideographs; Latin text taken from another face (the templates name Times
// New Roman, DejaVu Serif) sits higher than the Chinese beside it. So the
// face comes first for every piece of text, and the faces the template
// names only stand in for characters it lacks.
const QString printFace = QStringLiteral("WenQuanYi Micro Hei");

QStringList withPrintFace(QStringList families) {
    families.removeAll(printFace);
    families.prepend(printFace);
    return families;
}

// WenQuanYi Micro Hei maps a few symbols to a glyph without an outline
// (℃ among them): the layout takes the face as holding them and prints a
// blank. Those are drawn in faces that hold them; symbols only, so no
// radical comes back into the text a PDF carries.
const QStringList symbolFaces = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")};

bool blankInPrintFace(QChar c) {
    if (c.isSpace() || c.unicode() < 0x80 || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) || c.isSurrogate())
        return false;
    static QHash<char16_t, bool> known;
    const auto it = known.constFind(c.unicode());
    if (it != known.cend())
        return *it;
    const QRawFont face = QRawFont::fromFont(QFont(printFace));
    const QList<quint32> glyphs = face.glyphIndexesForString(QString(c));
    const bool blank = glyphs.isEmpty() || glyphs.first() == 0 || face.pathForGlyph(glyphs.first()).isEmpty();
    known.insert(c.unicode(), blank);
    return blank;
}

// Gives the characters the print face would print blank the symbol faces.
void drawBlanksInSymbolFaces(QTextDocument& doc) {
    QList<int> positions;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i)
            if (blankInPrintFace(text.at(i)))
                positions << block.position() + i;
    }
    if (positions.isEmpty())
        return;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (const int position : positions) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontFamilies(symbolFaces);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

}  // namespace

void usePrintFace(QTextDocument& doc) {
    QFont base = doc.defaultFont();
    base.setFamilies(withPrintFace(base.families().isEmpty() ? QStringList{base.family()} : base.families()));
    doc.setDefaultFont(base);

    struct Piece {
        int start;
        int end;
        QStringList families;
    };
    QList<Piece> pieces;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList families = fragment.charFormat().fontFamilies().toStringList();
            if (!families.isEmpty())
                pieces.append({fragment.position(), fragment.position() + fragment.length(), families});
        }
    }
    // One edit, so the document is laid out once afterwards, not per piece.
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (const Piece& piece : pieces) {
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontFamilies(withPrintFace(piece.families));
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    drawBlanksInSymbolFaces(doc);
}

namespace {

// The page a laid-out line lies on. The layout counts in 1/64 pixel and may
// put a page's first line that much above the page's top.
int pageOf(double y, double pageHeight) { return int((y + 1) / pageHeight); }

// Splits every paragraph that runs over a page break into one paragraph per
// page. When a page is drawn, the layout also draws the line just above the
// page of a paragraph it draws: cut off by the clip it does not show, yet a
// PDF keeps it in its text, so the last line before each break would be read
// twice. The split leaves every line where it was.
void splitParagraphsAtPageBreaks(QTextDocument& doc, double pageHeight) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const double top = layout->blockBoundingRect(block).top();  // lays the block out
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() < 2)
            continue;
        const int firstPage = pageOf(top + lines->lineAt(0).y(), pageHeight);
        for (int i = 1; i < lines->lineCount(); ++i) {
            if (pageOf(top + lines->lineAt(i).y(), pageHeight) != firstPage) {
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + lines->lineAt(i).textStart());
                cursor.insertBlock();
                break;  // the new paragraph is looked at next
            }
        }
    }
    // Lay the whole document out afresh after the splits.
    doc.markContentsDirty(0, doc.characterCount());
}

// The span a table row's text takes, top of its first line to foot of its
// last, over all its cells, in document coordinates.
QPair<double, double> rowSpan(QTextTable* table, int row, QAbstractTextDocumentLayout* layout) {
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column)
            continue;  // covered by a spanning cell
        const QTextBlock last = cell.lastCursorPosition().block();
        for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
            const QRectF rect = layout->blockBoundingRect(block);
            top = std::min(top, rect.top());
            bottom = std::max(bottom, rect.bottom());
            if (block == last)
                break;
        }
    }
    return {top, bottom};
}

QList<QTextTable*> tablesOf(QTextFrame* frame) {
    QList<QTextTable*> tables;
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables << table;
        tables << tablesOf(child);
    }
    return tables;
}

// Lengthens the row above a row that would run over a page break until the
// row's first line no longer fits the page: the layout then moves the whole
// row to the next page (under the repeated table head), so no row's text is
// read half on one page and half on the next. A row taller than a page
// cannot be kept whole and is left as it is. Returns whether a row moved.
bool moveFirstSplitRow(QTextDocument& doc, double pageHeight) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextTable* table : tablesOf(doc.rootFrame())) {
        const int firstBodyRow = std::max(1, table->format().headerRowCount());
        for (int row = firstBodyRow; row < table->rows(); ++row) {
            const auto [top, bottom] = rowSpan(table, row, layout);
            if (bottom <= top || bottom - top >= pageHeight ||
                pageOf(top, pageHeight) == pageOf(bottom - 2, pageHeight))
                continue;
            const double gap = (pageOf(top, pageHeight) + 1) * pageHeight - top - 1;
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell above = table->cellAt(row - 1, column);
                if (above.column() != column)
                    continue;
                QTextTableCellFormat format = above.format().toTableCellFormat();
                format.setBottomPadding(format.bottomPadding() + gap);
                above.setFormat(format);
            }
            return true;
        }
    }
    return false;
}

void keepRowsWhole(QTextDocument& doc, double pageHeight) {
    // Each move shifts the rows below it: look again from the start.
    for (int moves = 0; moves < 1000 && moveFirstSplitRow(doc, pageHeight); ++moves)
        doc.documentLayout()->blockBoundingRect(doc.lastBlock());  // lays the document out afresh
}

// How far a block's single line runs over the room it has: 1 when it fits.
double overrun(QTextDocument& doc, const QTextBlock& block, double width) {
    doc.documentLayout()->blockBoundingRect(block);  // lays the block out
    const QTextLayout* lines = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    const double room = width - format.leftMargin() - format.rightMargin() - format.textIndent();
    if (!lines || lines->lineCount() == 0 || room <= 0)
        return 1;
    return std::max(1.0, lines->lineAt(0).naturalTextWidth() / room);
}

// Scales every font size of a block by factor.
void scaleFonts(QTextDocument& doc, const QTextBlock& block, double factor) {
    struct Piece {
        int start;
        int end;
        double size;
    };
    QList<Piece> pieces;
    const double defaultSize = doc.defaultFont().pointSizeF();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const double size = fragment.charFormat().fontPointSize();
        pieces.append(
            {fragment.position(), fragment.position() + fragment.length(), (size > 0 ? size : defaultSize) * factor});
    }
    QTextCursor cursor(&doc);
    for (const Piece& piece : pieces) {
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        QTextCharFormat smaller;
        smaller.setFontPointSize(piece.size);
        cursor.mergeCharFormat(smaller);
    }
}

// A paragraph that must not wrap (white-space: nowrap: the company's name,
// its phone and account numbers) and is wider than the paper is printed
// smaller until it fits, instead of breaking inside a name or a number or
// running off the paper. Small sizes round to whole pixels, wider than
// asked: the block is measured again after each step.
void shrinkUnwrappedParagraphs(QTextDocument& doc, double width) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().nonBreakableLines() || doc.frameAt(block.position()) != doc.rootFrame())
            continue;
        for (int step = 0; step < 8; ++step) {
            const double over = overrun(doc, block, width);
            if (over <= 1)
                break;
            scaleFonts(doc, block, 0.98 / over);
        }
    }
}

PrinterCheck& printerCheckOverride() {
    static PrinterCheck check;
    return check;
}

}  // namespace

void setPrinterCheck(PrinterCheck check) { printerCheckOverride() = std::move(check); }

QString printerProblem() {
    if (printerCheckOverride())
        return printerCheckOverride()();
    if (QPrinterInfo::availablePrinters().isEmpty())
        return QStringLiteral("没有安装打印机。");
    if (QPrinterInfo::defaultPrinter().isNull())
        return QStringLiteral("没有设置默认打印机。");
    return {};
}

namespace {

// A4 pages keep a band above and below the document's own text: the foot
// says "第 x 页 共 y 页" on every page, the head of each page after the
// first which document the page belongs to.
const double bandHeight = mmToLayout(6);
constexpr int bandPixels = 11;  // 8 pt at the layout's 96 dots per inch

void paintBands(QPainter& painter, int page, int pages, double contentWidth, double pageHeight,
                const QString& runningHead) {
    QFont font(printFace);
    font.setPixelSize(bandPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (page > 0 && !runningHead.isEmpty())
        painter.drawText(QRectF(0, 0, contentWidth, bandHeight), Qt::AlignLeft | Qt::AlignTop,
                         runningHead + QStringLiteral("（续）"));
    painter.drawText(QRectF(0, bandHeight + pageHeight, contentWidth, bandHeight), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
}

}  // namespace

namespace {

// Continuous paper is as wide as the paper the printer holds; a device that
// names none (or one too narrow for the margins) gets A4's width.
double paperWidthOf(QPagedPaintDevice* device) {
    const double width = device->pageLayout().fullRect(QPageLayout::Millimeter).width();
    const double least = continuousMargins.left() + continuousMargins.right() + 20;
    return width >= least ? width : paperWidthMm;
}

}  // namespace

int paintDocument(const QString& html, bool continuous, QPagedPaintDevice* device, const QString& runningHead) {
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    layoutDevice.setDotsPerMeterX(qRound(layoutDpi / mmPerInch * 1000));
    layoutDevice.setDotsPerMeterY(qRound(layoutDpi / mmPerInch * 1000));

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&layoutDevice);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    usePrintFace(doc);

    const QMarginsF margins = continuous ? continuousMargins : a4Margins;
    const double paperWidth = continuous ? paperWidthOf(device) : paperWidthMm;
    const double contentWidth = mmToLayout(paperWidth - margins.left() - margins.right());
    double pageHeight = 0;
    QPageLayout layout;
    if (continuous) {
        doc.setTextWidth(contentWidth);
        shrinkUnwrappedParagraphs(doc, contentWidth);
        pageHeight = doc.size().height();
        const double heightMm = layoutToMm(pageHeight) + margins.top() + margins.bottom() + 1;
        layout = QPageLayout(QPageSize(QSizeF(paperWidth, heightMm), QPageSize::Millimeter,
                                       QStringLiteral("continuous"), QPageSize::ExactMatch),
                             QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    } else {
        pageHeight = mmToLayout(a4HeightMm - margins.top() - margins.bottom()) - 2 * bandHeight;
        doc.setPageSize(QSizeF(contentWidth, pageHeight));
        shrinkUnwrappedParagraphs(doc, contentWidth);
        keepRowsWhole(doc, pageHeight);
        splitParagraphsAtPageBreaks(doc, pageHeight);
        layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    }
    if (!device->setPageLayout(layout)) {
        // A printer may refuse margins below its own minimum: keep its own.
        device->setPageSize(layout.pageSize());
    }

    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const double scale = device->logicalDpiX() / layoutDpi;
    const int pages = continuous ? 1 : doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device->newPage();
        painter.save();
        painter.scale(scale, scale);
        if (!continuous) {
            paintBands(painter, page, pages, contentWidth, pageHeight, runningHead);
            painter.translate(0, bandHeight);
        }
        painter.translate(0, -page * pageHeight);
        const double top = page * pageHeight;
        painter.setClipRect(QRectF(0, top, contentWidth, pageHeight));
        // The lines to draw: the layout draws every line that touches its
        // clip, and the next page's first line may start a fraction of a
        // pixel above this page's foot. Cut off by the painter's clip it
        // would not show, yet stay in a PDF's text. One pixel inside the
        // page at each end keeps exactly the page's own lines.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top + 1, contentWidth, pageHeight - 2);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

bool writePdf(const QString& html, bool continuous, const QString& file, QString* error, const QString& title,
              const QString& runningHead) {
    {
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("garage"));
        writer.setTitle(title);
        if (paintDocument(html, continuous, &writer, runningHead) > 0)
            return true;
    }
    if (error)
        *error = QStringLiteral("不能写入文件“%1”。").arg(QFileInfo(file).absoluteFilePath());
    return false;
}

PrintResult saveAsPdf(const PreparedPrint& prepared) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString file = seams::fileDialogs().saveFileName(
        QStringLiteral("保存为PDF文件"), folder + QLatin1Char('/') + prepared.templateName + QStringLiteral(".pdf"),
        QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty())
        return PrintResult::Cancelled;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    if (!seams::mayReplaceFile(QStringLiteral("print.pdfOverwrite"), file))
        return PrintResult::Cancelled;
    QString error;
    if (!writePdf(prepared.html, prepared.continuous, file, &error, prepared.templateName, prepared.runningHead)) {
        seams::inform(QStringLiteral("保存PDF文件失败。\n") + error, MessageIcon::Warning);
        return PrintResult::Failed;
    }
    return PrintResult::SavedPdf;
}

PrintResult printPrepared(const PreparedPrint& prepared) {
    auto offerPdf = [&](const QString& reason) {
        const QString text = QStringLiteral("打印失败。\n") + reason + QStringLiteral("\n是否保存为PDF文件？");
        if (!seams::confirm(QStringLiteral("print.offerPdf"), text, QStringLiteral("提示"), MessageIcon::Warning))
            return PrintResult::Failed;
        const PrintResult saved = saveAsPdf(prepared);
        return saved == PrintResult::SavedPdf ? saved : PrintResult::Failed;
    };
    const QString problem = printerProblem();
    if (!problem.isEmpty())
        return offerPdf(problem);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    printer.setDocName(prepared.templateName);
    if (paintDocument(prepared.html, prepared.continuous, &printer, prepared.runningHead) == 0 ||
        printer.printerState() == QPrinter::Error)
        return offerPdf(QStringLiteral("打印机“%1”不能打印。").arg(printer.printerName()));
    return PrintResult::Printed;
}

bool printStored(Database& db, const PrintRequest& request, QWidget* parent) {
    const PrintResult r = printDocument(db, request, PrintAction::Print, parent);
    return r == PrintResult::Printed || r == PrintResult::SavedPdf;
}

PrintResult printDocument(Database& db, const PrintRequest& request, PrintAction action, QWidget* parent) {
    const PreparedPrint prepared = prepare(db, request);
    if (!prepared.ok) {
        seams::inform(prepared.message, MessageIcon::Warning);
        return PrintResult::Failed;
    }
    switch (action) {
    case PrintAction::Print: return printPrepared(prepared);
    case PrintAction::SavePdf: return saveAsPdf(prepared);
    case PrintAction::Preview: {
        PrintPreviewDialog dialog(prepared, parent);
        dialog.exec();
        return PrintResult::Previewed;
    }
    }
    return PrintResult::Failed;
}

}  // namespace printing
