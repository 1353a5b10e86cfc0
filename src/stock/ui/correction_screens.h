#pragma once
// The stock correction family:
//   CorrectionScreen (`TKC_xzcxFrm`, "库存修正及查询"): past corrections of a
//     warehouse by part code, name and origin fragments and a date range
//     (both days included); "库存修正" opens CorrectionDialog on the one
//     stock row of the code and origin entered (the lookup button of the
//     code field picks it in CorrectionPartPicker).
//   CorrectionDialog (`TKC_ksxzFrm`, "库存修正"): the row's warehouse, part
//     and current stock read-only; the counted value (no sign) and the reason
//     typed; "确定" asks, then posts stocktaking::correct and closes; a
//     refusal is shown and the dialog stays open. The list is not refreshed
//     by itself.
//   CorrectionPartPicker (`TKC_xzpjcxFrm`, "配件查询"): the warehouse's stock
//     rows by code; Enter or a double click chooses, Esc closes.

#include "app/ui/picker_dialog.h"
#include "app/ui/query_screen.h"
#include "app/ui/record_editor.h"
#include "stock/stocktaking.h"

class CorrectionScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit CorrectionScreen(QWidget* parent = nullptr);

    // Without a warehouse "请选择仓库".
    void requery() override;
    // The lookup button of the code field.
    void pickPart();
    // "库存修正".
    void correctStock();

protected:
    // The first warehouse is chosen: most shops keep one.
    void firstShow() override;

private:
    std::optional<int> warehouse() const;
};

class CorrectionDialog : public RecordEditor {
    Q_OBJECT
public:
    explicit CorrectionDialog(QWidget* parent = nullptr);
    // The row to correct, its warehouse's name and the correction number.
    void setOpening(const stocktaking::StockRow& row, const QString& warehouse, const QString& number);

protected:
    void prepare() override;
    bool save() override;

private:
    stocktaking::StockRow m_row;
};

class CorrectionPartPicker : public PickerDialog {
    Q_OBJECT
public:
    CorrectionPartPicker(int kfcode, QWidget* parent = nullptr);
};
