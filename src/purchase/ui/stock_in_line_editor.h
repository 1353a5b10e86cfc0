#pragma once
// StockInLineEditor (`TJH_pjxzFrm`, "入库配件编辑"): the line editor of the
// stock-in screen, a member of the record editor family. It opens on a part
// - from the stock-in's parts grid, or a part just created in the part
// editor - showing the part, its stock in the warehouse and the reference
// price, and takes the quantity, the unit price and the four selling prices.
// "确定" adds the line to the document and closes; a quantity or price that
// is not above 0, or a part the document already holds, is refused with the
// editor left open and nothing added. Enter moves through the six entries in
// order and presses "确定" from the last; Escape closes.
//   StockInLineEditor editor(this);
//   editor.setDocument(doc);
//   editor.setOpening(stockin::lineStart(dm(), row), warehouseName);
//   if (modal::run(editor) == QDialog::Accepted) { editor.line(); ... }

#include "app/ui/record_editor.h"
#include "masterdata/parts.h"
#include "purchase/stock_in.h"

class StockInLineEditor : public RecordEditor {
    Q_OBJECT
public:
    explicit StockInLineEditor(QWidget* parent = nullptr);

    void setDocument(stockin::Document* document) { m_document = document; }
    // What the editor opens with, and the warehouse's name it shows.
    void setOpening(const stockin::LineStart& opening, const QString& warehouse);
    // The line added by the last "确定".
    const stockin::Line& line() const { return m_line; }

    // The editor's start for a part the part editor has just created: its
    // fields, no stock, quantity 0 and its cost as the unit price.
    static stockin::LineStart startFromNewPart(const parts::NewPartLine& part);

protected:
    void prepare() override;
    bool save() override;

private:
    stockin::Document* m_document = nullptr;
    stockin::LineStart m_opening;
    stockin::Line m_line;
};
