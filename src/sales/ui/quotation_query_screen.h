#pragma once
// QuotationQueryScreen (`TXH_bjdcxFrm`, "报价单查询"): the stored quotations
// of known customers, searched by number, customer code and customer name
// or mnemonic (fragments) and, while 报价日期 is ticked, a date range with
// both ends included; a totals line under the grid. "单据查看" shows the current quotation in QuotationViewer,
// "单据删除" deletes it (only its author, after two questions, header and
// lines together), "数据导出" writes the list to a spreadsheet file.
//
// QuotationViewer (`TXH_bjdylFrm`, "报价单预览"): a stored quotation shown
// read-only with its lines and totals; "打印" prints it on the quotation
// template.

#include "app/ui/document_preview.h"
#include "app/ui/query_screen.h"
#include "sales/quotations.h"

class QuotationQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit QuotationQueryScreen(QWidget* parent = nullptr);

    void viewCurrent();    // "单据查看"
    void removeCurrent();  // "单据删除"
};

class QuotationViewer : public DocumentPreview {
    Q_OBJECT
public:
    explicit QuotationViewer(QWidget* parent = nullptr);
    // Reads the quotation; false (after a message) when it is not stored.
    bool load(const QString& number);
    // "打印": true when it was printed (or saved as PDF).
    bool print() override;

private:
    quotation::Stored m_stored;
};
