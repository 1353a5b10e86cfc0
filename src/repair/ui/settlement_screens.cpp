/*
 * Implements three dialogs: SettlementBill, the bill an operator edits and settles;
 * SettlementPartDialog, which adds a part line to that bill; and SettlementViewer, which shows a
 * stored settlement read-only. The bill loads an order into an in-memory settlement::Bill with
 * settlement::load, lets the operator change typed fees, item hours and remarks, and part prices,
 * and then hands the bill to settlement functions to pay, pass to the cashier, send back or print.
 * m_filling is raised whenever code writes into the widgets, so the edit handlers ignore those
 * writes. m_actionsAllowed comes from the order's state transition and gates both editing and the
 * action buttons. The helpers in the anonymous namespace build the field groups and grids that the
 * bill and the viewer share.
 */
#include "repair/ui/settlement_screens.h"

#include "app/permissions.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/key_rules.h"
#include "app/ui/modal.h"
#include "app/ui/order_changes.h"
#include "app/ui/window_placement.h"
#include "data/seams.h"
#include "repair/order_states.h"
#include "repair/ui/repair_ledger_screen.h"
#include "repair/ui/repair_order_dialogs.h"
#include "reports/ui/document_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <span>
#include <tuple>

using namespace settlement;

namespace {

// An entry's object name and its label. The name is also the key under which the group builders
// store the edit in the fields hash.
struct LabelledField {
    const char* name;
    const char* caption;
};

// The vehicle group of the bill and the viewer, by rows of two.
const LabelledField vehicleFields[] = {
    {"edtwxdh", "维修单号："}, {"edtcp", "车 牌 号："},   {"edtkhmc", "客户名称："}, {"edtcx", "车    型："},
    {"edtwxfl", "派单分类："}, {"edtywfl", "业务分类："}, {"edtjsrq", "结算日期："}, {"edtsfbz", "收费标准："},
    {"edtjdy", "接 待 员："},  {"edtjdrq", "接待日期："}, {"edtlc", "里    程："},   {"edtsl", "税    率："},
};

// Where each field of the vehicle group comes from in the order's row.
const std::pair<const char*, const char*> orderColumns[] = {
    {"edtwxdh", "wx_no"},  {"edtcp", "cpcode"},   {"edtkhmc", "khmc"},   {"edtcx", "model"},     {"edtwxfl", "flmc"},
    {"edtywfl", "ywflmc"}, {"edtsfbz", "sfbzmc"}, {"edtjdy", "recname"}, {"edtjdrq", "wx_date"}, {"edtlc", "bclc"},
};

// Laid out three per row. "cbyhyy" becomes an editable combo box rather than a line edit, so it is
// never put into the fields hash.
const LabelledField feeFields[] = {
    {"edtgsf", "工 时 费："},  {"edtclf", "材 料 费："}, {"edtwjgf", "外加工费："},
    {"edtqtfy", "其它费用："}, {"edtse", "税    额："},  {"edthje", "合计金额："},
    {"edtyhe", "优惠金额："},  {"cbyhyy", "优惠原因："}, {"edtsse", "实收金额："},
};

// One grid column: the data column the viewer reads its value from, the header caption, and
// whether the column starts hidden.
struct GridColumn {
    const char* column;
    const char* caption;
    bool hidden;
};
// Its order must match ItemColumn below, because the enum values are used directly as column
// indices in the bill and the viewer.
const GridColumn itemColumns[] = {
    {"xmdm", "维修项目代码", false}, {"xmmc", "维修项目名称", false}, {"man_haur", "收费工时", false},
    {"wxgsjine", "金额", false},     {"wx_man", "维修人", false},     {"wxremark", "备注", false},
};
// Indices into itemColumns. ItemHours and ItemRemark are the only item cells the bill makes
// editable.
enum ItemColumn { ItemCode, ItemName, ItemHours, ItemAmount, ItemMechanic, ItemRemark };
// The last two columns (parea, zt) are hidden in both grids, but they are still filled.
const GridColumn partColumns[] = {
    {"pjcode", "配件编号", false}, {"pjname", "配件名称", false}, {"llqty", "数量", false}, {"units", "单位", false},
    {"llprice", "单价", false},    {"lljine", "金额", false},     {"parea", "产地", true},  {"zt", "状态", true},
};
// Indices into partColumns, in the same order. PartPrice is the only editable part cell.
enum PartColumn { PartCode, PartName, PartQty, PartUnits, PartPrice, PartAmount, PartOrigin, PartKind };

// The column count, captions and hidden flags all come from the span. Selection is limited to one
// whole row at a time.
QTableWidget* makeGrid(QWidget* parent, const QString& name, std::span<const GridColumn> columns) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const GridColumn& c : columns)
        captions << QString::fromUtf8(c.caption);
    grid->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < int(columns.size()); ++c)
        grid->setColumnHidden(c, columns[c].hidden);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// Each call puts a new item in place of the old one. Callers raise m_filling around these writes,
// so the grids' cellChanged handlers ignore them.
void setCell(QTableWidget* grid, int row, int column, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    grid->setItem(row, column, item);
}

// A cell that has no item reads as an empty string, so the handlers also treat an untouched cell
// as empty.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// The vehicle group and the fee group, their fields kept by name.
QWidget* makeVehicleGroup(QWidget* parent, QHash<QString, QLineEdit*>& fields, QPlainTextEdit*& remark,
                          QCheckBox** remarkFixed) {
    // Each vehicle entry is read-only and is registered in `fields` by object name. The bill and
    // the viewer look entries up there by name.
    auto* group = new QGroupBox(QStringLiteral("车辆信息"), parent);
    auto* grid = new QGridLayout(group);
    int i = 0;
    for (const LabelledField& f : vehicleFields) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);  // shown, not filled: Tab passes over it
        fields.insert(edit->objectName(), edit);
        // Four label/edit pairs per row. For example, i = 5 (edtywfl) goes to row 1, with its
        // label in column 2 and its edit in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), group), i / 4, (i % 4) * 2);
        grid->addWidget(edit, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    using placement::Content;
    // The order number and the two date fields are passed to placement::showWhole with the kind of
    // content each holds.
    for (const auto& [name, content] :
         {std::pair{"edtwxdh", Content::DocumentNumber}, std::pair{"edtjsrq", Content::DateTime},
          std::pair{"edtjdrq", Content::DateTime}})
        placement::showWhole(fields.value(QLatin1String(name)), content);
    // This is a ceiling division, which gives the first row after the fields. The 12 vehicle
    // fields fill rows 0 to 2, and (12 + 3) / 4 = 3.
    const int row = (i + 3) / 4;
    grid->addWidget(new QLabel(QStringLiteral("备注："), group), row, 0);
    remark = new QPlainTextEdit(group);
    remark->setObjectName(QStringLiteral("membz"));
    remark->setMaximumHeight(48);
    remark->setTabChangesFocus(true);  // a printed one-line remark: Tab goes on to the fees
    // The remark spans columns 1 to 5. The hint goes in column 6 and the optional checkbox in
    // column 7.
    grid->addWidget(remark, row, 1, 1, 5);
    auto* hint = new QLabel(QStringLiteral("（此备注信息打印在结算单中）"), group);
    grid->addWidget(hint, row, 6);
    // The viewer passes null here, so it gets no "保存为默认" checkbox.
    if (remarkFixed) {
        *remarkFixed = new QCheckBox(QStringLiteral("保存为默认"), group);
        (*remarkFixed)->setObjectName(QStringLiteral("CheckBox1"));
        grid->addWidget(*remarkFixed, row, 7);
    }
    return group;
}

// Three label/widget pairs per row. For example, cbyhyy at i = 7 lands in row 2, with its label in
// column 2 and the box in column 3.
QWidget* makeFeeGroup(QWidget* parent, QHash<QString, QLineEdit*>& fields, QComboBox** reason, QToolButton** again) {
    auto* group = new QGroupBox(QStringLiteral("结算费用信息"), parent);
    auto* grid = new QGridLayout(group);
    int i = 0;
    for (const LabelledField& f : feeFields) {
        const QString name = QString::fromLatin1(f.name);
        QWidget* widget = nullptr;
        if (name == QLatin1String("cbyhyy")) {
            auto* box = new QComboBox(group);
            box->setObjectName(name);
            box->setEditable(true);
            // Without a `reason` out-pointer (the viewer), the discount reason box is shown
            // disabled. The viewer later finds it by object name.
            if (reason)
                *reason = box;
            else
                box->setEnabled(false);
            widget = box;
        } else {
            auto* edit = new QLineEdit(group);
            edit->setObjectName(name);
            fields.insert(name, edit);
            widget = edit;
        }
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), group), i / 3, (i % 3) * 2);
        // Only when `again` is requested does the due amount get the "计算" button beside it, in a
        // row of its own in the same cell.
        if (name == QLatin1String("edtsse") && again) {
            auto* row = new QHBoxLayout;
            row->addWidget(widget);
            *again = makeToolButton(group, QStringLiteral("btnsse"), QStringLiteral("计算"), {});
            row->addWidget(*again);
            grid->addLayout(row, i / 3, (i % 3) * 2 + 1);
        } else {
            grid->addWidget(widget, i / 3, (i % 3) * 2 + 1);
        }
        ++i;
    }
    return group;
}

// Every amount on both dialogs is formatted through these, so hours, quantities and money share
// Decimal's text form.
QString money(Decimal v) { return v.toString(); }
QString money(const QVariant& v) { return Decimal::fromVariant(v).toString(); }

}  // namespace

// ---------------------------------------------------------------- bill

SettlementBill::SettlementBill(QWidget* parent) : QDialog(parent) {
    // Builds the tool bar, the vehicle and fee groups, and the two grids, and wires them to the
    // handlers. No order is loaded until setOrder or 打开.
    setObjectName(QStringLiteral("TWX_jsdFrm"));
    setWindowTitle(QStringLiteral("维修结算单"));
    auto* layout = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    // Each entry is an object name, a caption and a handler. The buttons are kept in m_tools by
    // object name, which load uses to enable them and the key bindings use to press them.
    const std::tuple<const char*, const char*, std::function<void()>> toolButtons[] = {
        {"ToolButton3", "打开", [this] { openOther(); }},     {"ToolButton5", "取消", [this] { reload(); }},
        {"ToolButton4", "收银", [this] { handToCashier(); }}, {"ToolButton6", "返修", [this] { sendBack(); }},
        {"ToolButton2", "预览", [this] { print(true); }},     {"ToolButton1", "打印", [this] { print(false); }},
        {"ToolButton8", "收款", [this] { settleAndPay(); }},  {"ToolButton7", "退出", [this] { reject(); }},
    };
    for (const auto& [name, caption, handler] : toolButtons) {
        QToolButton* b = makeToolButton(this, QString::fromLatin1(name), QString::fromUtf8(caption), handler);
        m_tools.insert(b->objectName(), b);
        tools->addWidget(b);
    }
    tools->addStretch();
    layout->addLayout(tools);

    // Fills m_fields, m_remark and m_remarkFixed through the out-parameters.
    layout->addWidget(makeVehicleGroup(this, m_fields, m_remark, &m_remarkFixed));
    QToolButton* again = nullptr;
    // makeFeeGroup writes the combo box through &m_reason, and only does so when the pointer is
    // non-null.
    m_reason = nullptr;
    layout->addWidget(makeFeeGroup(this, m_fields, &m_reason, &again));
    // These fields show derived amounts. They are read-only and take focus only by click, so Tab
    // skips them.
    for (const char* name : {"edtgsf", "edtclf", "edtse", "edthje", "edtsse"}) {
        field(QString::fromLatin1(name))->setReadOnly(true);
        field(QString::fromLatin1(name))->setFocusPolicy(Qt::ClickFocus);
    }
    // Only the three fees an operator types start a recalculation, and only when they are not
    // being filled by code.
    for (const char* name : {"edtwjgf", "edtqtfy", "edtyhe"}) {
        connect(field(QString::fromLatin1(name)), &QLineEdit::editingFinished, this, [this] {
            if (!m_filling)
                ui::guarded([this] { recalculate(); });
        });
        ui::enterMovesOn(field(QString::fromLatin1(name)));
    }
    ui::enterMovesOn(m_reason);
    // "计算" recalculates on demand, using the same checks as a finished edit.
    ui::on(again, &QToolButton::clicked, this, [this] { recalculate(); });
    // The checkbox's new state is passed on. rememberRemark puts it back if the remark cannot be
    // saved.
    ui::on(m_remarkFixed, &QCheckBox::clicked, this, [this](bool on) { rememberRemark(on); });

    // Hours and remark edits go into m_bill through itemCellChanged. Changes made while m_filling
    // is set are ignored.
    m_itemGrid = makeGrid(this, QStringLiteral("dbgxm"), itemColumns);
    layout->addWidget(m_itemGrid);
    connect(m_itemGrid, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (!m_filling)
            itemCellChanged(r, c);
    });
    // The filter watches the item grid's FocusOut so that leaving the grid completes the items.
    m_itemGrid->installEventFilter(this);

    auto* partRow = new QHBoxLayout;
    // The add and delete buttons stay hidden unless the operator holds T10 (see applyPermissions).
    m_partGrid = makeGrid(this, QStringLiteral("dbgll"), partColumns);
    partRow->addWidget(m_partGrid);
    auto* partButtons = new QVBoxLayout;
    m_addPart = makeToolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { addPart(); });
    m_addPart->setToolTip(QStringLiteral("增加配件"));
    m_deletePart =
        makeToolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("删除"), [this] { deletePart(); });
    m_deletePart->setToolTip(QStringLiteral("删除配件"));
    partButtons->addWidget(m_addPart);
    partButtons->addWidget(m_deletePart);
    partButtons->addStretch();
    partRow->addLayout(partButtons);
    layout->addLayout(partRow);
    connect(m_partGrid, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (!m_filling)
            partCellChanged(r, c);
    });
    // F12 takes the payment, Insert adds a part, Ctrl+O opens another
    // order's bill, from anywhere on the bill.
    ui::pressedByKey(QKeySequence(Qt::Key_F12), {m_tools.value(QStringLiteral("ToolButton8"))});
    ui::pressedByKey(QKeySequence(Qt::CTRL | Qt::Key_O), {m_tools.value(QStringLiteral("ToolButton3"))});
    ui::pressedByKey(QKeySequence(Qt::Key_Insert), {m_addPart});
    // A fixed initial size; the layout fills it.
    resize(900, 640);
}

// Stores the order number and loads it. A missing or refused order is announced.
void SettlementBill::setOrder(const QString& wxNo) {
    m_wxNo = wxNo;
    load(true);
}

// "取消" rebuilds the bill from the stored data, which drops every edit held only in m_bill.
void SettlementBill::reload() { load(true); }

// 打开: the bill of another order in the workshop or completed, chosen from
// their list (the ledger's chosen order is the one the bill opens with).
void SettlementBill::openOther() {
    // The picker lists what settlement::ordersToSettleQuery returns. Cancelling, or choosing a row
    // with no order number, leaves the current bill as it is.
    OpenOrdersPicker picker(settlement::ordersToSettleQuery(), this);
    if (modal::run(picker) != QDialog::Accepted)
        return;
    const QString wxNo = picker.chosenRecord().value(QStringLiteral("wx_no")).toString().trimmed();
    if (!wxNo.isEmpty())
        setOrder(wxNo);
}

// Starts from an empty bill with actions off, so a missing or refused order leaves the bill blank
// or view-only. announceRefusal decides whether the operator is told why.
void SettlementBill::load(bool announceRefusal) {
    m_bill = settlement::Bill();
    m_actionsAllowed = false;
    applyPermissions();
    // The remark comes from settlement::remark rather than from the order. A fixed remark is
    // read-only and its checkbox is shown ticked.
    const Remark r = settlement::remark(dm());
    m_remark->setPlainText(r.text);
    m_remark->setReadOnly(r.fixed);
    m_remarkFixed->setChecked(r.fixed);
    // The discount reason list is rebuilt from settlement::discountReasons, and the typed reason
    // is cleared.
    m_reason->clear();
    m_reason->addItems(settlement::discountReasons(dm()));
    m_reason->setEditText(QString());

    if (m_wxNo.isEmpty()) {
        if (announceRefusal)
            seams::inform(QStringLiteral("请选择需结算的维修单。"));
    } else {
        // The transition is checked against the loaded order's wxjd state for OpenSettlement.
        settlement::Bill loaded = settlement::load(dm(), m_wxNo, seams::clock().now());
        const repair::OrderTransition t = repair::orderTransition(
            repair::OrderAction::OpenSettlement, loaded.order.value(QStringLiteral("wxjd")).toString().trimmed());
        // An empty wxNo in the loaded bill means no order was found. m_bill then stays empty.
        if (loaded.wxNo.isEmpty()) {
            if (announceRefusal)
                seams::inform(QStringLiteral("请选择需结算的维修单。"));
        } else {
            // A refused order is still shown; only the actions are disabled.
            m_bill = loaded;
            m_actionsAllowed = t.allowed;
            if (!t.allowed && announceRefusal)
                seams::inform(t.refusal);
        }
    }
    // Cashier and payment follow the transition alone. Return to the workshop (ToolButton6) also
    // needs permission T13.
    for (const char* name : {"ToolButton4", "ToolButton8"})
        m_tools.value(QString::fromLatin1(name))->setEnabled(m_actionsAllowed);
    m_tools.value(QStringLiteral("ToolButton6"))
        ->setEnabled(m_actionsAllowed && permissions::currentHolds(QStringLiteral("T13")));
    m_addPart->setEnabled(m_actionsAllowed);
    m_deletePart->setEnabled(m_actionsAllowed);
    showBill();
    // The bill opens on its first fee to fill.
    QLineEdit* first = field(QStringLiteral("edtwjgf"));
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
}

// Discount entry needs T06. Part editing needs T10, which sets both the grid's edit triggers and
// whether the part buttons are visible.
void SettlementBill::applyPermissions() {
    // The rights are read again at every load: another operator may have
    // changed them while this one works.
    const bool discount = permissions::currentHolds(QStringLiteral("T06"));
    field(QStringLiteral("edtyhe"))->setEnabled(discount);
    m_reason->setEnabled(discount);
    const bool parts = permissions::currentHolds(QStringLiteral("T10"));
    // A part price cell can only be edited when both are true: the trigger set here (T10), and the
    // editable flag showParts sets when m_actionsAllowed holds.
    m_partGrid->setEditTriggers(parts ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    m_addPart->setVisible(parts);
    m_deletePart->setVisible(parts);
}

// The whole fill runs with m_filling raised, so neither the fee editingFinished handlers nor the
// grids' cellChanged handlers react to it.
void SettlementBill::showBill() {
    m_filling = true;
    // Every field except the tax rate is cleared first. Fields with no source in the bill are
    // therefore left empty rather than keeping a previous order's text.
    for (auto* edit : std::as_const(m_fields))
        if (edit->objectName() != QLatin1String("edtsl"))
            edit->clear();
    for (const auto& [name, column] : orderColumns)
        field(QString::fromLatin1(name))->setText(m_bill.order.value(QString::fromLatin1(column)).toString());
    field(QStringLiteral("edtjsrq"))->setText(m_bill.settledAt);
    // The rate and the three typed fees come from m_bill.fees. The derived amounts are written by
    // showTotals.
    field(QStringLiteral("edtsl"))->setText(money(m_bill.fees.rate));
    field(QStringLiteral("edtwjgf"))->setText(money(m_bill.fees.outsourced));
    field(QStringLiteral("edtqtfy"))->setText(money(m_bill.fees.other));
    field(QStringLiteral("edtyhe"))->setText(money(m_bill.fees.discount));
    showItems();
    showParts();
    showTotals();
    m_filling = false;
}

// The flag is saved and restored rather than lowered. That way a call from showBill does not end
// showBill's own suppression early.
void SettlementBill::showItems() {
    const bool wasFilling = std::exchange(m_filling, true);
    m_itemGrid->setRowCount(int(m_bill.items.size()));
    for (int r = 0; r < m_bill.items.size(); ++r) {
        const ItemLine& i = m_bill.items[r];
        setCell(m_itemGrid, r, ItemCode, i.xmdm, false);
        setCell(m_itemGrid, r, ItemName, i.xmmc, false);
        // An item whose hours are unset shows an empty cell instead of 0. Hours and remark are
        // editable only while actions are allowed.
        setCell(m_itemGrid, r, ItemHours, i.hoursEmpty ? QString() : money(i.hours), m_actionsAllowed);
        setCell(m_itemGrid, r, ItemAmount, money(i.amount), false);
        setCell(m_itemGrid, r, ItemMechanic, i.mechanic, false);
        setCell(m_itemGrid, r, ItemRemark, i.remark, m_actionsAllowed);
    }
    m_filling = wasFilling;
}

// Only the price cell can be edited. Quantity and amount are redrawn from m_bill after each
// change.
void SettlementBill::showParts() {
    const bool wasFilling = std::exchange(m_filling, true);
    m_partGrid->setRowCount(int(m_bill.parts.size()));
    for (int r = 0; r < m_bill.parts.size(); ++r) {
        const PartLine& p = m_bill.parts[r];
        setCell(m_partGrid, r, PartCode, p.pjcode, false);
        setCell(m_partGrid, r, PartName, p.pjname, false);
        setCell(m_partGrid, r, PartQty, money(p.qty), false);
        setCell(m_partGrid, r, PartUnits, p.units, false);
        setCell(m_partGrid, r, PartPrice, money(p.price), m_actionsAllowed);
        setCell(m_partGrid, r, PartAmount, money(p.amount), false);
        setCell(m_partGrid, r, PartOrigin, p.parea, false);
        setCell(m_partGrid, r, PartKind, p.zt, false);
    }
    m_filling = wasFilling;
}

// Labour and material come from m_bill.currentFees(). compute derives tax, total and the amount
// due from those fees.
void SettlementBill::showTotals() {
    const Fees f = m_bill.currentFees();
    const Totals t = compute(f);
    const bool wasFilling = std::exchange(m_filling, true);
    field(QStringLiteral("edtgsf"))->setText(money(f.labour));
    field(QStringLiteral("edtclf"))->setText(money(f.material));
    field(QStringLiteral("edtse"))->setText(money(t.tax));
    field(QStringLiteral("edthje"))->setText(money(t.total));
    field(QStringLiteral("edtsse"))->setText(money(t.due));
    m_filling = wasFilling;
}

// Checks the three typed fees, stores them in m_bill.fees, and redraws the totals. It returns
// false, with m_bill.fees unchanged, at the first field that fails parseFee or when checkFees
// rejects the whole set. Payment, the cashier hand-over and printing all stop on false.
bool SettlementBill::recalculate() {
    Fees f = m_bill.currentFees();
    // Each entry maps a field to the Fees member it sets. `names` runs parallel to it and gives
    // the caption used in parseFee's message. For example, i = 2 parses edtyhe into f.discount.
    const std::pair<const char*, Decimal Fees::*> typed[] = {
        {"edtwjgf", &Fees::outsourced}, {"edtqtfy", &Fees::other}, {"edtyhe", &Fees::discount}};
    const QStringList names = {QStringLiteral("外加工费"), QStringLiteral("其它费用"), QStringLiteral("优惠金额")};
    for (int i = 0; i < 3; ++i) {
        const ParsedFee parsed = parseFee(field(QString::fromLatin1(typed[i].first))->text(), names[i]);
        if (!parsed.ok) {
            seams::warn(parsed.message);
            return false;
        }
        f.*(typed[i].second) = parsed.value;
    }
    if (const Outcome o = checkFees(f); !o) {
        seams::warn(o.message);
        return false;
    }
    m_bill.fees = f;
    showTotals();
    return true;
}

// The check runs only while a bill is loaded and actions are allowed. The event is always passed
// on to QDialog.
bool SettlementBill::eventFilter(QObject* watched, QEvent* event) {
    // Focus that moves into the grid's own cell editor has not left the grid.
    if (watched == m_itemGrid && event->type() == QEvent::FocusOut && !m_bill.wxNo.isEmpty() && m_actionsAllowed) {
        QWidget* now = QApplication::focusWidget();
        // Focus leaving the dialog altogether (no focus widget) also counts as leaving the grid.
        if (!now || !m_itemGrid->isAncestorOf(now))
            ui::guarded([this] { leaveItemGrid(); });
    }
    return QDialog::eventFilter(watched, event);
}

// completeItems takes the current time as text and returns the row it stopped on, or a negative
// value when every item is complete. The grids and totals are redrawn either way, and the cursor
// is put back on the stopped row's hours cell.
bool SettlementBill::leaveItemGrid() {
    const int stopped = completeItems(m_bill, sqltext::dateTimeText(seams::clock().now()));
    showItems();
    showTotals();
    if (stopped >= 0) {
        seams::inform(QStringLiteral("请输入工时。"));
        m_itemGrid->setCurrentCell(stopped, ItemHours);
        m_itemGrid->setFocus();
        return false;
    }
    return true;
}

// Only the remark and hours columns change the bill. Rows outside m_bill.items are ignored.
void SettlementBill::itemCellChanged(int row, int column) {
    if (row < 0 || row >= m_bill.items.size())
        return;
    const QString text = cellText(m_itemGrid, row, column);
    if (column == ItemRemark) {
        // The remark is stored as typed. Nothing derives from it, so nothing is redrawn.
        m_bill.items[row].remark = text;
        return;
    }
    if (column != ItemHours)
        return;
    // An emptied hours cell only marks the item as having no hours. No amount or total is
    // recalculated here.
    if (text.isEmpty()) {
        m_bill.items[row].hoursEmpty = true;
        return;
    }
    const std::optional<Decimal> hours = Decimal::parse(text);
    // Text that does not parse, or a negative value (for example "-2"), gives a warning. The grid
    // is then redrawn from m_bill, which restores the previous value.
    if (!hours || hours->isNegative()) {
        seams::warn(QStringLiteral("收费工时不是有效的数字。"));
        showItems();
        return;
    }
    // rehourItem derives the item's new amount. For example, typing "1.5" sets that line's hours
    // to 1.5, and the items and totals are then redrawn.
    rehourItem(m_bill, row, *hours);
    showItems();
    showTotals();
}

void SettlementBill::partCellChanged(int row, int column) {
    // Only the price column is handled, and only for rows that exist in m_bill.parts.
    if (column != PartPrice || row < 0 || row >= m_bill.parts.size())
        return;
    const std::optional<Decimal> price = Decimal::parse(cellText(m_partGrid, row, column));
    // An invalid or negative price is refused, and the old price is redrawn from m_bill.
    if (!price || price->isNegative()) {
        seams::warn(QStringLiteral("单价不是有效的数字。"));
        showParts();
        return;
    }
    // Only the edited line: the others keep the amounts their requisitions summed.
    repriceLine(m_bill, row, *price);
    showParts();
    showTotals();
}

// The dialog writes the new line into m_bill itself, and only when it is confirmed.
void SettlementBill::addPart() {
    if (m_bill.wxNo.isEmpty() || !m_actionsAllowed) {
        seams::inform(QStringLiteral("请选择需结算的维修单。"));
        return;
    }
    SettlementPartDialog dialog(m_bill, this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    showParts();
    // recalculate redraws the totals only when the typed fees pass. The showTotals after it makes
    // sure the new part's amount is shown even when they fail.
    recalculate();
    showTotals();
}

void SettlementBill::deletePart() {
    if (m_bill.wxNo.isEmpty() || !m_actionsAllowed) {
        seams::inform(QStringLiteral("请选择需结算的维修单。"));
        return;
    }
    // With no current row there is nothing to delete.
    const int row = m_partGrid->currentRow();
    if (row < 0 || row >= m_bill.parts.size())
        return;
    removePart(m_bill, row);
    showParts();
    recalculate();
    showTotals();
}

// Saves the remark text together with the fixed flag. On failure the checkbox goes back to its
// previous state. On success the remark becomes read-only exactly when it is fixed.
void SettlementBill::rememberRemark(bool fixed) {
    const Outcome o = saveRemark(dm(), {fixed, m_remark->toPlainText()});
    if (!o) {
        seams::inform(o.message);
        m_remarkFixed->setChecked(!fixed);
        return;
    }
    m_remark->setReadOnly(fixed);
}

// Announces the order as changed. The ledger, when openRepairLedger returns one, is moved to this
// order.
void SettlementBill::searchLedger() {
    OrderChanges::announce(m_wxNo);
    if (RepairLedgerScreen* ledger = openRepairLedger())
        ledger->showOrder(m_wxNo);
}

// Order of steps: confirm, recalculate the fees, take the discount reason, then settle. Any
// failure along the way leaves the bill open with its edits. The payment button is enabled only
// while actions are allowed.
void SettlementBill::settleAndPay() {
    if (m_bill.wxNo.isEmpty()) {
        seams::inform(QStringLiteral("请选择需结算的维修单。"));
        return;
    }
    // Moving focus away ends whatever entry is in progress before the question: a fee field emits
    // editingFinished, and the item grid runs its focus-out check.
    m_reason->setFocus();
    if (!seams::confirm(QStringLiteral("settlement.pay"), QStringLiteral("确定收款吗？"), QStringLiteral("提示"),
                        MessageIcon::Question))
        return;
    if (!recalculate())
        return;
    m_bill.reason = m_reason->currentText().trimmed();
    const Outcome o = settlement::settleAndPay(dm(), m_bill);
    if (!o) {
        seams::inform(o.message);
        return;
    }
    // The due amount is read after settling and given to the stored print request.
    const Decimal due = m_bill.totals().due;
    if (seams::confirm(QStringLiteral("settlement.print"), QStringLiteral("是否打印?"), QStringLiteral("提示"),
                       MessageIcon::Warning)) {
        const printing::PrintResult r = printing::printDocument(dm(), storedPrintRequest(dm(), m_bill.wxNo, due),
                                                                printing::PrintAction::Preview, this);
        // When printing fails, the ledger is still updated and the bill is reloaded quietly
        // instead of closing.
        if (r == printing::PrintResult::Failed) {
            // The order is paid whatever the printer did (the print
            // procedure said why it failed); the bill stays open.
            searchLedger();
            load(false);
            return;
        }
    }
    searchLedger();
    accept();
}

// Saves the bill with the typed reason through settlement::handToCashier. Unlike payment, the
// dialog stays open afterwards.
void SettlementBill::handToCashier() {
    if (m_bill.wxNo.isEmpty()) {
        seams::inform(QStringLiteral("请选择需结算的维修单。"));
        return;
    }
    if (!seams::confirm(QStringLiteral("settlement.cashier"), QStringLiteral("确定转收银吗？")))
        return;
    if (!recalculate())
        return;
    m_bill.reason = m_reason->currentText().trimmed();
    const Outcome o = settlement::handToCashier(dm(), m_bill);
    if (!o) {
        seams::inform(o.message);
        return;
    }
    searchLedger();
    // The bill shows what was handed over; the order now waits at the cashier.
    load(false);
    seams::inform(QStringLiteral("已转收银。"));
}

// Only the order number is sent; fee or line edits held in m_bill are not passed to
// sendBackToWorkshop. The quiet reload afterwards shows the order in its new state.
void SettlementBill::sendBack() {
    if (m_bill.wxNo.isEmpty()) {
        seams::inform(QStringLiteral("请选择需结算的维修单。"));
        return;
    }
    if (!seams::confirm(QStringLiteral("settlement.rework"), QStringLiteral("确定返修吗？")))
        return;
    const Outcome o = sendBackToWorkshop(dm(), m_bill.wxNo);
    if (!o) {
        seams::inform(o.message);
        return;
    }
    searchLedger();
    load(false);
}

// Prints the in-memory bill, recalculated and with the typed reason, through billPrintRequest. It
// does nothing when no bill is loaded. The viewer prints the stored settlement instead.
void SettlementBill::print(bool preview) {
    if (m_bill.wxNo.isEmpty())
        return;
    m_reason->setFocus();
    if (!recalculate())
        return;
    m_bill.reason = m_reason->currentText().trimmed();
    // The print procedure tells the operator itself why a print failed.
    printing::printDocument(dm(), billPrintRequest(dm(), m_bill),
                            preview ? printing::PrintAction::Preview : printing::PrintAction::Print, this);
}

// ---------------------------------------------------------------- add-part dialog

SettlementPartDialog::SettlementPartDialog(Bill& bill, QWidget* parent) : FormDialog(parent), m_bill(bill) {
    // Holds a reference to the caller's bill. The new line reaches that bill only through
    // settlement::addPart in confirm.
    setObjectName(QStringLiteral("TWX_jsxzpjFrm"));
    setWindowTitle(QStringLiteral("配件编辑"));
    // The part's description first, then the quantity and the price: the
    // order Tab and Enter walk.
    const char* const fields[][3] = {{"pjcode", "edtpjh", "配件编号："}, {"pjname", "edtpjm", "配件名称："},
                                     {"parea", "edtcd", "配件产地："},   {"chexi", "edtcx", "车系："},
                                     {"chexing", "edtcxing", "车型："},  {"units", "edtdw", "单位："},
                                     {"qty", "edtsl", "数量："},         {"price", "edtdj", "单价："}};
    // Each row of `fields` gives the data column, the object name and the label of one form entry.
    // The form is built in that order.
    FormFields table;
    for (const auto& f : fields)
        table << FormField{QLatin1String(f[0]), QLatin1String(f[1]), QString::fromUtf8(f[2])};
    addSection({.fields = table});
    // Quantity and price take digits and a point only; an emptied field reads 0.
    for (const char* column : {"qty", "price"}) {
        // The pattern accepts digits with at most one point: "12.5", ".5" and "12." are all
        // accepted, while "1.2.3" is refused.
        QLineEdit* edit = entry(QLatin1String(column));
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edit));
        edit->setText(QStringLiteral("0"));
        edit->installEventFilter(this);
        // A field left empty goes back to "0" when its editing ends.
        connect(edit, &QLineEdit::editingFinished, edit, [edit] {
            if (edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("0"));
        });
    }
    addButtons(QStringLiteral("btnok"), QStringLiteral("确定"), QStringLiteral("btncancel"), QStringLiteral("取消"),
               [this] { confirm(); });
    // Enter in the quantity moves to the price; Enter in the price presses "确定".
    enterAddsFromLastField();
}

// The filter is installed only on the quantity and price entries, so any QLineEdit seen here is
// one of them. Only the exact text "0" is cleared.
bool SettlementPartDialog::eventFilter(QObject* watched, QEvent* event) {
    // Entering a quantity or price that shows 0 starts it empty.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->text() == QLatin1String("0"))
            edit->clear();
    return FormDialog::eventFilter(watched, event);
}

// Builds a PartLine from the trimmed entries. A quantity or price that Decimal::parse rejects
// becomes a default Decimal. When settlement::addPart refuses the line, a warning is shown and the
// dialog stays open.
void SettlementPartDialog::confirm() {
    auto field = [this](const char* column) { return text(QLatin1String(column)).trimmed(); };
    PartLine line;
    line.pjcode = field("pjcode");
    line.pjname = field("pjname");
    line.parea = field("parea");
    line.chexi = field("chexi");
    line.chexing = field("chexing");
    line.units = field("units");
    line.qty = Decimal::parse(field("qty")).value_or(Decimal());
    line.price = Decimal::parse(field("price")).value_or(Decimal());
    if (const Outcome o = settlement::addPart(m_bill, line); !o) {
        seams::warn(o.message);
        return;
    }
    accept();
}

// ---------------------------------------------------------------- viewer

SettlementViewer::SettlementViewer(QWidget* parent) : QDialog(parent) {
    // Shows a stored settlement with a print button and nothing editable. It is filled by
    // setOrder.
    setObjectName(QStringLiteral("TWX_jsdckFrm"));
    setWindowTitle(QStringLiteral("维修单查看"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    tools->addWidget(makeToolButton(this, QStringLiteral("ToolButton1"), QStringLiteral("打印"), [this] { print(); }));
    tools->addWidget(makeToolButton(this, QStringLiteral("ToolButton7"), QStringLiteral("退出"), [this] { reject(); }));
    tools->addStretch();
    layout->addLayout(tools);
    layout->addWidget(makeVehicleGroup(this, m_fields, m_remark, nullptr));
    m_remark->setReadOnly(true);
    // With no out-pointers, the fee group has no recalculate button and its reason box is
    // disabled.
    layout->addWidget(makeFeeGroup(this, m_fields, nullptr, nullptr));
    // Every entry in the hash, vehicle and fee alike, is made read-only.
    for (QLineEdit* edit : std::as_const(m_fields))
        edit->setReadOnly(true);
    m_itemGrid = makeGrid(this, QStringLiteral("dbgxm"), itemColumns);
    m_itemGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_itemGrid);
    m_partGrid = makeGrid(this, QStringLiteral("dbgll"), partColumns);
    m_partGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_partGrid);
    resize(900, 600);
}

// The order's fields come from the stored order row, and the fee fields come from the stored
// expense row by column name. The discount reason box is not kept in the hash, so it is found by
// object name.
void SettlementViewer::setOrder(const QString& wxNo) {
    m_stored = loadStored(dm(), wxNo);
    for (const auto& [name, column] : orderColumns)
        m_fields.value(QString::fromLatin1(name))
            ->setText(m_stored.order.value(QString::fromLatin1(column)).toString());
    m_fields.value(QStringLiteral("edtjsrq"))->setText(m_stored.settledAt);
    const std::pair<const char*, const char*> fees[] = {
        {"edtsl", "shl"}, {"edtgsf", "gsf"},      {"edtclf", "llf"},    {"edtwjgf", "wjgf"}, {"edtqtfy", "qtfy"},
        {"edtse", "she"}, {"edthje", "sum_jine"}, {"edtyhe", "yhjine"}, {"edtsse", "sjjine"}};
    for (const auto& [name, column] : fees)
        m_fields.value(QString::fromLatin1(name))->setText(money(m_stored.expense.value(QString::fromLatin1(column))));
    if (auto* reason = findChild<QComboBox*>(QStringLiteral("cbyhyy")))
        reason->setEditText(m_stored.expense.value(QStringLiteral("yhyy")).toString());
    // The remark comes from settlement::remark, the same source the bill reads, not from the
    // stored order.
    m_remark->setPlainText(settlement::remark(dm()).text);

    m_itemGrid->setRowCount(m_stored.items.rowCount());
    for (int r = 0; r < m_stored.items.rowCount(); ++r)
        for (int c = 0; c < int(std::size(itemColumns)); ++c) {
            const QString column = QString::fromLatin1(itemColumns[c].column);
            // Hours and amounts go through money; every other item column is shown as the stored
            // text.
            const bool number = c == ItemHours || c == ItemAmount;
            setCell(m_itemGrid, r, c, number ? money(m_stored.items.value(r, column)) : m_stored.items.text(r, column),
                    false);
        }
    m_partGrid->setRowCount(m_stored.parts.rowCount());
    for (int r = 0; r < m_stored.parts.rowCount(); ++r)
        for (int c = 0; c < int(std::size(partColumns)); ++c) {
            const QString column = QString::fromLatin1(partColumns[c].column);
            // Quantity, price and amount are formatted as numbers; the hidden origin and kind
            // columns are filled as text.
            const bool number = c == PartQty || c == PartPrice || c == PartAmount;
            setCell(m_partGrid, r, c, number ? money(m_stored.parts.value(r, column)) : m_stored.parts.text(r, column),
                    false);
        }
}

// Previews the stored print request with the stored due amount. Nothing happens when no order is
// loaded.
void SettlementViewer::print() {
    if (m_stored.wxNo.isEmpty())
        return;
    printing::printDocument(dm(), storedPrintRequest(dm(), m_stored.wxNo, m_stored.due()),
                            printing::PrintAction::Preview, this);
}
