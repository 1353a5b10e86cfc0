/*
 * Three stock-correction widgets built on the stocktaking functions: a query screen of past
 * corrections in one warehouse, an editor that posts one correction, and a picker of the
 * warehouse's stock rows. The screen's warehouse choice comes before everything else: without it,
 * querying, picking and correcting are each refused. Picking a part fills the code, name and
 * origin filters. "库存修正" then looks up the stock row for the code and origin filters and opens the
 * editor on it with a time-based number. The editor posts stocktaking::correct only after the user
 * confirms.
 */
#include "stock/ui/correction_screens.h"

#include "app/list_model.h"
#include "app/ui/guard.h"
#include "app/ui/input_rules.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "stock/ui/stocktaking_screen.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

// ---------------------------------------------------------------- list

CorrectionScreen::CorrectionScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TKC_xzcxFrm"));
    setWindowTitle(QStringLiteral("库存修正及查询"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("库存修正"), [this] { correctStock(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton3"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton4"), QStringLiteral("退出修正"));
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                        {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                        {QStringLiteral("parea"), QStringLiteral("产地")},
                                        {QStringLiteral("xzq_qty"), QStringLiteral("修正前")},
                                        {QStringLiteral("xzh_qty"), QStringLiteral("修正数")},
                                        {QStringLiteral("xz_date"), QStringLiteral("修正日期")},
                                        {QStringLiteral("chexing"), QStringLiteral("车型")},
                                        {QStringLiteral("remark"), QStringLiteral("修正说明")}});
    setQuery(stocktaking::correctionsQuery());
    setChoiceSource(QStringLiteral("cbck"),
                    [] { return lookups::warehouseNames(dm(), lookups::WarehouseOrder::ByNumber); });
    // The lookup action is added only when the code filter is a line edit; it opens the picker.
    if (auto* code = qobject_cast<QLineEdit*>(filterField(QStringLiteral("edtpjh")))) {
        QAction* lookup =
            code->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        lookup->setObjectName(QStringLiteral("edtpjhButton"));
        lookup->setToolTip(QStringLiteral("查询配件"));
        ui::on(lookup, &QAction::triggered, this, [this] { pickPart(); });
    }
}

void CorrectionScreen::firstShow() {
    QueryScreen::firstShow();
    // Choosing the first warehouse lets a query run without the user picking one, since requery
    // refuses an empty choice.
    chooseFirstEntry(filterField(QStringLiteral("cbck")));
}

std::optional<int> CorrectionScreen::warehouse() const {
    const QString name = filterText(QStringLiteral("cbck")).trimmed();
    // A name that is blank after trimming counts as no warehouse.
    return name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name, lookups::WarehouseOrder::ByNumber);
}

void CorrectionScreen::requery() {
    if (!warehouse()) {
        seams::inform(QStringLiteral("请选择仓库"));
        return;
    }
    QueryScreen::requery();
}

void CorrectionScreen::pickPart() {
    const std::optional<int> kfcode = warehouse();
    if (!kfcode) {
        seams::inform(QStringLiteral("请选择仓库"));
        return;
    }
    CorrectionPartPicker picker(*kfcode, this);
    // The picker opens already searched by the code fragment typed in the filter.
    picker.setSearchText(filterText(QStringLiteral("edtpjh")).trimmed());
    if (modal::run(picker) != QDialog::Accepted)
        return;
    const QVariantMap row = picker.chosenRecord();
    // Only an accepted pick changes the filters. Code, name and origin are trimmed before they are
    // copied.
    for (const auto& [field, column] : {std::pair{"edtpjh", "pjcode"}, {"edtpjm", "pjname"}, {"edtcd", "parea"}})
        if (auto* edit = qobject_cast<QLineEdit*>(filterField(QLatin1String(field))))
            edit->setText(row.value(QLatin1String(column)).toString().trimmed());
}

void CorrectionScreen::correctStock() {
    const std::optional<int> kfcode = warehouse();
    if (!kfcode) {
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    // The row is looked up from the code and origin filter texts as they stand. If stockRow
    // refuses, its message is shown and no dialog opens.
    const Posted<stocktaking::StockRow> row =
        stocktaking::stockRow(dm(), *kfcode, filterText(QStringLiteral("edtpjh")), filterText(QStringLiteral("edtcd")));
    if (!row) {
        seams::inform(row.message);
        return;
    }
    CorrectionDialog dialog(this);
    // The correction number is the current time as fourteen digits, yyyyMMddhhmmss.
    dialog.setOpening(row.value, filterText(QStringLiteral("cbck")).trimmed(),
                      seams::clock().now().toString(QStringLiteral("yyyyMMddhhmmss")));
    // The result is ignored: the list shows the new correction only after another query.
    modal::run(dialog);
}

// ---------------------------------------------------------------- dialog

CorrectionDialog::CorrectionDialog(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TKC_ksxzFrm"));
    setWindowTitle(QStringLiteral("库存修正"));
    // Each entry is field key, object name and caption. These six fields are read-only and take no
    // focus, so Tab skips them.
    const char* const shown[][3] = {{"kfname", "edtck", "仓库名称："}, {"pjcode", "edtbh", "配件编号："},
                                    {"pjname", "edtmc", "配件名称："}, {"parea", "edtcd", "配件产地："},
                                    {"qty", "edtdqz", "当前库存："},   {"xz_no", "edtdm", "修正代码："}};
    for (const auto& f : shown) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    // The counted value accepts an amount with the line's number of decimals.
    inputrules::amountEntry(addText(QStringLiteral("edtxzz"), QStringLiteral("修正库存："), QStringLiteral("xzh_qty")),
                            inputrules::lineDecimals);
    addText(QStringLiteral("edtxzyy"), QStringLiteral("修正原因："), QStringLiteral("remark"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
    setConfirmingField(QStringLiteral("remark"));
}

void CorrectionDialog::setOpening(const stocktaking::StockRow& row, const QString& warehouse, const QString& number) {
    // The row itself is kept, because save takes warehouse, code and origin from it rather than
    // from the texts shown.
    m_row = row;
    setValue(QStringLiteral("kfname"), warehouse);
    setValue(QStringLiteral("pjcode"), row.pjcode);
    setValue(QStringLiteral("pjname"), row.pjname);
    setValue(QStringLiteral("parea"), row.parea);
    setValue(QStringLiteral("qty"), numberText(row.qty));
    setValue(QStringLiteral("xz_no"), number);
    // Every opening resets the counted value to "0" and empties the reason.
    setValue(QStringLiteral("xzh_qty"), QStringLiteral("0"));
    setValue(QStringLiteral("remark"), QString());
}

void CorrectionDialog::prepare() {
    // Focus goes to the counted value with its text selected, so typing replaces the "0" at once.
    QLineEdit* counted = textField(QStringLiteral("xzh_qty"));
    counted->setFocus();
    counted->selectAll();
}

bool CorrectionDialog::save() {
    // The user is asked to stop stock movements first; declining returns false and nothing is
    // written.
    if (!seams::confirm(QStringLiteral("stock.correct"),
                        QStringLiteral("库存修正时，请停止出入库操作，以免数据错误。")))
        return false;
    stocktaking::Correction c;
    c.number = value(QStringLiteral("xz_no"));
    c.kfcode = m_row.kfcode;
    c.pjcode = m_row.pjcode;
    c.parea = m_row.parea;
    // The counted value is passed on as the typed text; parsing it and checking its range are left
    // to stocktaking::correct.
    c.counted = value(QStringLiteral("xzh_qty"));
    c.remark = value(QStringLiteral("remark"));
    // A refusal or failure is shown and returns false. Only a posted correction records the values
    // as saved.
    const Outcome o = stocktaking::correct(dm(), c, seams::clock().now());
    if (!o) {
        seams::inform(o.message);
        return false;
    }
    setSavedRecord(values());
    return true;
}

// ---------------------------------------------------------------- picker

CorrectionPartPicker::CorrectionPartPicker(int kfcode, QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TKC_xzpjcxFrm"));
    setWindowTitle(QStringLiteral("配件查询"));
    // The picker lists rows only from the warehouse given at construction.
    setQuery(stocktaking::partPickerQuery(kfcode));
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                        {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                        {QStringLiteral("parea"), QStringLiteral("产地")},
                                        {QStringLiteral("chexi"), QStringLiteral("车系")},
                                        {QStringLiteral("chexing"), QStringLiteral("车型")}});
    // The hint is placed in the picker's button row.
    auto* hint = new QLabel(QStringLiteral("按回车或双击记录选定返回，按ESC不选定返回。"), this);
    hint->setObjectName(QStringLiteral("StatusBar1"));
    buttonRow()->addWidget(hint);
}
