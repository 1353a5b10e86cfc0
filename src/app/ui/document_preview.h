#pragma once
// DocumentPreview: the read-only "预览" of a document kept on file before it
// is carried out or turned into another (a quotation, a purchase order, a
// transfer). It is a StoredDocumentViewer with one lines grid (DBGrid1)
// fitted to twelve characters, a window title of its own, and its number and
// date fields sized to show them whole. A preview describes itself:
//
//   QuotationViewer::QuotationViewer(QWidget* p)
//       : DocumentPreview({.objectName = "TXH_bjdylFrm", .title = "报 价 单", .windowTitle = "报价单预览",
//                          .fields = {{"edtbjdh", "报价单号：", 0, 0}, {"edtrq", "报价日期：", 0, 2}},
//                          .numberField = "edtbjdh", .dateField = "edtrq",
//                          .lineColumns = {{"pjcode", "配件编号"}}}, p) {}
//   bool QuotationViewer::load(const QString& number) {
//       m_stored = quotation::load(dm(), number);
//       return showFound(!m_stored.isEmpty(), "此报价单已不存在，可能已被删除。", [&] { ... showLines(...); });
//   }

#include "app/ui/stored_document_viewer.h"

#include <functional>

struct PreviewDescription {
    const char* objectName;
    const char* title;        // the large title
    const char* windowTitle;  // the window's
    QList<StoredDocumentViewer::Field> fields;
    const char* numberField;                             // shown whole as a document number
    const char* dateField;                               // shown whole as a date and time
    QList<QPair<const char*, const char*>> lineColumns;  // column, caption, in display order
};

class DocumentPreview : public StoredDocumentViewer {
    Q_OBJECT
public:
    // The lines' totals as the status shows them.
    QString totalsText() const { return statusText(); }

protected:
    DocumentPreview(const PreviewDescription& description, QWidget* parent);

    // Runs `show` when the document was found; otherwise warns `missing`.
    // True when it was shown.
    bool showFound(bool found, const QString& missing, const std::function<void()>& show);
};
