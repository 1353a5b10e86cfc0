#pragma once
// QuotationScreen (`TXH_bjFrm`, "配件报价"): the tab where a quotation is
// composed. The stock of a warehouse is searched (series, model, code, name
// or mnemonic; parts without stock only when asked); a double click or Enter
// on a stock row opens QuotationLineEditor at the price of the chosen price
// list; the lines may come from several warehouses. "单据打开" reopens one of
// the operator's stored quotations for change (its number and date kept),
// "完成报价" opens QuotationDocumentDialog, which stores and prints it; the
// tab then starts afresh with a new quotation. It stands on DocumentScreen
// and mirrors a quotation::Document.

#include "app/ui/document_screen.h"
#include "sales/quotations.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class SqlTableModel;

// The lines grid of the quotation tab and its document dialog.
QList<DocumentColumn<quotation::Line>> quotationLineColumns();

class QuotationScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit QuotationScreen(QWidget* parent = nullptr);

    quotation::Document* document() const { return m_doc; }
    QTableView* searchGrid() const { return m_searchGrid; }
    SqlTableModel* searchModel() const { return m_search; }
    std::optional<int> warehouse() const { return m_kfcode; }

    // "开始查询": the stock rows of the chosen warehouse.
    void searchParts();
    // The line editor for the current stock row.
    void addLineFromSearch();
    // "配件信息": the receipts and issues of the current stock row's part.
    void showPartInformation();
    // "单据打开".
    void openStored();
    // "完成报价".
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetDocument();
    void warehouseChosen();
    void priceListChosen();
    QString priceColumn() const;

    quotation::Document* m_doc;
    std::optional<int> m_kfcode;
    QComboBox* m_warehouse;
    QComboBox* m_series;
    QComboBox* m_model;
    QComboBox* m_priceList;
    QLineEdit* m_text;
    QCheckBox* m_zeroStock;
    QCheckBox* m_showCost;
    SqlTableModel* m_search;
    QTableView* m_searchGrid;
};
