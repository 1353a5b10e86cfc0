#pragma once
// The preview window of a prepared document ("打印预览"): the pages as they
// will print, with buttons to print them on the default printer, to save
// them as a PDF file, to zoom and to close.

#include "reports/print_data.h"

#include <QDialog>

class QPrinter;
class QPrintPreviewWidget;

namespace printing {

class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewDialog(const PreparedPrint& prepared, QWidget* parent = nullptr);
    ~PrintPreviewDialog() override;
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    // The document the window shows and prints.
    const PreparedPrint& prepared() const { return m_prepared; }

private:
    PreparedPrint m_prepared;
    QPrinter* m_printer = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
};

}  // namespace printing
