#pragma once
// The supplier list TJB_gysFrm ("供应商信息管理", a tab) and the supplier
// editor TGX_gysbjFrm ("供应商编辑"). The editor is also opened by the
// stock-in and purchase-order screens; they set its mode, run it and read
// savedSupplier() back:
//   TGX_gysbjFrm ed(this); ed.setMode("RK");
//   if (modal::run(ed) == QDialog::Accepted) { auto s = ed.savedSupplier(); ... }
//   else { /* "取消": clear the supplier selection */ }
// Modes: "JB" new from the list, "XG" edit from the list, "RK" new from
// stock-in, "RKXG" edit from the stock-in supplier picker, "CG" new from a
// purchase order (only the code must be new there), "XQ" details only.
// For the editing modes the caller fills it first: ed.setRecord(row).

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"

struct SupplierPick {
    QString code;
    QString name;
    QString qq;
    QString contact;
    QString mobile;
};

class TGX_gysbjFrm : public RecordEditor {
    Q_OBJECT
public:
    explicit TGX_gysbjFrm(QWidget* parent = nullptr);
    SupplierPick savedSupplier() const;
    bool isNewMode() const;
    // Prepares the fields for the mode (done when shown; tests may call it).
    void prepare() override;

protected:
    bool save() override;
};

class TJB_gysFrm : public ListScreen {
    Q_OBJECT
public:
    explicit TJB_gysFrm(QWidget* parent = nullptr);

    void addRecord();      // "新增"
    void editRecord();     // "修改"
    void showDetails();    // "详情"
    void deleteRecord();   // "删除"
    void qqContact();      // "QQ联系"
    void externalDevice(); // "拨打电话", "发送短信"
};
