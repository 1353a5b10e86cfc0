#pragma once
// TransferQueryScreen (`TKC_dbcxFrm`, "调拨查询"): transfer lines, pending
// and executed, by source and target warehouse, number, part code, name and
// origin fragments, operator and a date range; a totals line under the
// grid. "单据查看" (or a double click) shows the current line's document in
// TransferViewer, "数据导出" writes the list to a spreadsheet file.
//
// TransferViewer (`TKC_dbdylFrm`, "调拨单"): a stored transfer read-only
// with its lines and totals; "打印" prints it on the transfer template.

#include "app/ui/document_preview.h"
#include "app/ui/query_screen.h"
#include "stock/transfers.h"

class TransferQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit TransferQueryScreen(QWidget* parent = nullptr);

    void viewCurrent();  // "单据查看"
};

class TransferViewer : public DocumentPreview {
    Q_OBJECT
public:
    explicit TransferViewer(QWidget* parent = nullptr);
    // Reads the document; false (after a message) when it is not stored.
    bool load(const QString& number);
    bool print() override;

private:
    transfer::Stored m_stored;
};
