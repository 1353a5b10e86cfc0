/*
 * A preview window that shows a prepared document through QPrintPreviewWidget and offers printing,
 * PDF saving and zoom on the same prepared copy. Every page the widget shows is painted by
 * paintDocument, the routine that also prints and writes PDFs, so the preview shows the same
 * layout those produce.
 */
#include "reports/ui/print_preview_dialog.h"

#include "reports/ui/print_output.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

PrintPreviewDialog::PrintPreviewDialog(const PreparedPrint& prepared, QWidget* parent)
    : QDialog(parent), m_prepared(prepared), m_printer(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PrintPreviewDialog"));
    setWindowTitle(QStringLiteral("打印预览 - ") + prepared.templateName);
    resize(900, 760);

    m_preview = new QPrintPreviewWidget(m_printer, this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The widget asks for pages whenever it needs them, including at fitToWidth below, and each
    // request lays the HTML out again from m_prepared.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        paintDocument(m_prepared.html, m_prepared.continuous, printer, m_prepared.runningHead);
    });

    auto* print = new QPushButton(QStringLiteral("打印"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* pdf = new QPushButton(QStringLiteral("保存为PDF"), this);
    pdf->setObjectName(QStringLiteral("btnPdf"));
    auto* zoomIn = new QPushButton(QStringLiteral("放大"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("缩小"), this);
    auto* fit = new QPushButton(QStringLiteral("适合宽度"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // The window closes only on Printed; when printing fails and the operator saves a PDF instead,
    // the result is SavedPdf and the window stays open.
    connect(print, &QPushButton::clicked, this, [this] {
        if (printPrepared(m_prepared) == PrintResult::Printed)
            accept();
    });
    connect(pdf, &QPushButton::clicked, this, [this] { saveAsPdf(m_prepared); });
    connect(zoomIn, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(fit, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {print, pdf, zoomIn, zoomOut, fit})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_preview, 1);
    m_preview->fitToWidth();
}

PrintPreviewDialog::~PrintPreviewDialog() {
    // The preview paints on m_printer, so it is deleted first and never outlives the printer.
    delete m_preview;
    m_preview = nullptr;
    delete m_printer;
}

}  // namespace printing
