#pragma once
// PriceChangeDialog (`TKC_jgxgFrm`, "价格修改"): the four selling prices of
// one part in one warehouse, opened by the stock maintenance list on its
// current row. The part, the warehouse and the cost are shown read-only;
// "确定" writes the prices (stockmaintenance::changePrices) and closes, a
// refusal or failure is said and the dialog stays open with its input.

#include "app/ui/record_editor.h"
#include "stock/stock_maintenance.h"

class PriceChangeDialog : public RecordEditor {
    Q_OBJECT
public:
    explicit PriceChangeDialog(QWidget* parent = nullptr);

    // Fills the fields from a row of the stock list: texts trimmed, numbers
    // in the general format of 15 significant digits.
    void setRecord(const QVariantMap& row) override;
    const stockmaintenance::StockRowKey& key() const { return m_key; }

protected:
    bool save() override;

private:
    stockmaintenance::StockRowKey m_key;
};
