#pragma once
// SupplierReturnLineEditor (`TJH_tkbjFrm`, "退库编辑"): the line editor of the
// return to supplier, a member of the record editor family. It opens on a
// stock row of the return's warehouse, showing the part, its reference
// price, the stock and the cost, and takes the quantity to return and the
// return price (which an operator holding the right "T11" cannot change:
// the row's cost stays the price). "确定" adds the line and closes; a
// quantity or price not above 0, a quantity above the stock shown, or a
// line the return already holds is refused with the editor left open and
// nothing added. Enter moves on and presses "确定" from the last entry.
//   SupplierReturnLineEditor editor(this);
//   editor.setDocument(doc);
//   editor.setOpening(supplierreturn::lineStart(row, layers));
//   modal::run(editor);

#include "app/ui/record_editor.h"
#include "purchase/supplier_return.h"

class SupplierReturnLineEditor : public RecordEditor {
    Q_OBJECT
public:
    explicit SupplierReturnLineEditor(QWidget* parent = nullptr);

    void setDocument(supplierreturn::Document* document) { m_document = document; }
    void setOpening(const supplierreturn::LineStart& opening);
    // The line added by the last "确定".
    const supplierreturn::Line& line() const { return m_line; }

protected:
    void prepare() override;
    bool save() override;

private:
    supplierreturn::Document* m_document = nullptr;
    supplierreturn::LineStart m_opening;
    supplierreturn::Line m_line;
};
