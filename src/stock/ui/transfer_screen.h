#pragma once
// TransferScreen (`TKC_dbFrm`, "配件调拨"): the tab where a transfer is
// composed. The stock of a source warehouse (series, model, code or name;
// only rows holding more than 0) is searched; a double click or Enter on a
// row opens TransferLineEditor; the source may change between lines, each
// line keeping its own. "完成调拨" opens TransferDocumentDialog, where the
// target is chosen and the document saved as pending; the tab then starts
// afresh. Stock moves only when the document is executed
// (TransferExecutionScreen). It stands on DocumentScreen and mirrors a
// transfer::Document.

#include "app/ui/document_screen.h"
#include "stock/transfers.h"

#include <optional>

class ListModel;
class QComboBox;
class QTableView;
class SearchPanel;

// The composed lines as the tab and the document dialog show them.
QList<DocumentColumn<transfer::Line>> transferLineColumns();

class TransferScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit TransferScreen(QWidget* parent = nullptr);

    transfer::Document* document() const { return m_doc; }
    QTableView* searchGrid() const;
    ListModel* searchModel() const;

    // "开始查询": without a source warehouse "请选择仓库。".
    void searchParts();
    // The line editor for the current stock row.
    void addLineFromSearch();
    // "配件信息": the receipts and issues of the current row's part.
    void showPartInformation();
    // "完成调拨": the document dialog, when lines are composed.
    void finish();

private:
    void resetDocument();
    void warehouseChosen();

    transfer::Document* m_doc;
    std::optional<int> m_kfcode;
    QComboBox* m_warehouse;
    SearchPanel* m_search;
};
