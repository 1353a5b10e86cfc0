#include "reports/ui/document_printer.h"

#include "data/database.h"
#include "data/seams.h"
#include "reports/ui/print_preview_dialog.h"
#include "reports/ui/print_output.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextDocument>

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

PrinterCheck& printerCheckOverride() {
    static PrinterCheck check;
    return check;
}

}  // namespace

void setPrinterCheck(PrinterCheck check) {
    printerCheckOverride() = std::move(check);
}

QString printerProblem() {
    if (printerCheckOverride())
        return printerCheckOverride()();
    if (QPrinterInfo::availablePrinters().isEmpty())
        return QStringLiteral("没有安装打印机。");
    if (QPrinterInfo::defaultPrinter().isNull())
        return QStringLiteral("没有设置默认打印机。");
    return {};
}

int paintDocument(const QString& html, bool continuous, QPagedPaintDevice* device) {
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    layoutDevice.setDotsPerMeterX(qRound(layoutDpi / mmPerInch * 1000));
    layoutDevice.setDotsPerMeterY(qRound(layoutDpi / mmPerInch * 1000));

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&layoutDevice);
    doc.setDocumentMargin(0);
    doc.setHtml(html);

    const QMarginsF margins = continuous ? continuousMargins : a4Margins;
    const double contentWidth = mmToLayout(paperWidthMm - margins.left() - margins.right());
    double pageHeight = 0;
    QPageLayout layout;
    if (continuous) {
        doc.setTextWidth(contentWidth);
        pageHeight = doc.size().height();
        const double heightMm = layoutToMm(pageHeight) + margins.top() + margins.bottom() + 1;
        layout = QPageLayout(QPageSize(QSizeF(paperWidthMm, heightMm), QPageSize::Millimeter,
                                       QStringLiteral("continuous"), QPageSize::ExactMatch),
                             QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    } else {
        pageHeight = mmToLayout(a4HeightMm - margins.top() - margins.bottom());
        doc.setPageSize(QSizeF(contentWidth, pageHeight));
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
        painter.translate(0, -page * pageHeight);
        doc.drawContents(&painter, QRectF(0, page * pageHeight, contentWidth, pageHeight));
        painter.restore();
    }
    painter.end();
    return pages;
}

bool writePdf(const QString& html, bool continuous, const QString& file, QString* error, const QString& title) {
    {
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("garage"));
        writer.setTitle(title);
        if (paintDocument(html, continuous, &writer) > 0)
            return true;
    }
    if (error)
        *error = QStringLiteral("不能写入文件“%1”。").arg(QFileInfo(file).absoluteFilePath());
    return false;
}

PrintResult saveAsPdf(const PreparedPrint& prepared) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString file = seams::fileDialogs().saveFileName(QStringLiteral("保存为PDF文件"),
                                                     folder + QLatin1Char('/') + prepared.templateName +
                                                         QStringLiteral(".pdf"),
                                                     QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty())
        return PrintResult::Cancelled;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    QString error;
    if (!writePdf(prepared.html, prepared.continuous, file, &error, prepared.templateName)) {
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
    if (paintDocument(prepared.html, prepared.continuous, &printer) == 0 ||
        printer.printerState() == QPrinter::Error)
        return offerPdf(QStringLiteral("打印机“%1”不能打印。").arg(printer.printerName()));
    return PrintResult::Printed;
}

PrintResult printDocument(Tdm& db, const PrintRequest& request, PrintAction action, QWidget* parent) {
    const PreparedPrint prepared = prepare(db, request);
    if (!prepared.ok) {
        seams::inform(prepared.message, MessageIcon::Warning);
        return PrintResult::Failed;
    }
    switch (action) {
    case PrintAction::Print:
        return printPrepared(prepared);
    case PrintAction::SavePdf:
        return saveAsPdf(prepared);
    case PrintAction::Preview: {
        PrintPreviewDialog dialog(prepared, parent);
        dialog.exec();
        return PrintResult::Previewed;
    }
    }
    return PrintResult::Failed;
}

}  // namespace printing
