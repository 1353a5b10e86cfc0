/*
 * Runs the warehouse dialog, where each warehouse row is a price band with markup factors.
 * reload() reads the table into m_loaded and the grid and resets the band fields to adding, and it
 * also ends any modifying. The name field's focus-out runs nameLeft(), which keeps m_nextCode
 * matched to the typed name for addClicked(). modifyClicked() remembers the chosen row's code and
 * lower amount and shows "确认修改"; confirmClicked() writes through those remembered keys. Each
 * successful add, modify or delete ends in reload().
 */
#include "masterdata/ui/warehouse_dialog.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/input_rules.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/money.h"
#include "data/seams.h"
#include "data/table_model.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The band's number fields, in the order they stand.
const char* const numberColumns[] = {"ks_je", "js_je", "pfjjv", "xsjjv", "lljjv", "dljjv"};
}  // namespace

WarehouseDialog::WarehouseDialog(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("TJB_ckFrm"));
    setWindowTitle(QStringLiteral("仓库信息管理"));
    QVBoxLayout* outer = body();

    auto* tools = new QHBoxLayout;
    // Each tool button calls a member function through a pointer, so "刷新" reloads and "退出" simply
    // accepts the dialog.
    auto tool = [&](const QString& name, const QString& caption, void (WarehouseDialog::*slot)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        ui::on(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
        tools->addWidget(b);
    };
    tool(QStringLiteral("ToolButton1"), QStringLiteral("新增"), &WarehouseDialog::addClicked);
    tool(QStringLiteral("ToolButton2"), QStringLiteral("修改"), &WarehouseDialog::modifyClicked);
    tool(QStringLiteral("ToolButton3"), QStringLiteral("删除"), &WarehouseDialog::deleteClicked);
    tool(QStringLiteral("ToolButton4"), QStringLiteral("刷新"), &WarehouseDialog::reload);
    tool(QStringLiteral("ToolButton5"), QStringLiteral("退出"), &WarehouseDialog::accept);
    tools->addStretch();
    outer->addLayout(tools);

    auto* group = new QGroupBox(QStringLiteral("仓库列表"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_model = new SqlTableModel(this);
    m_model->setCaptions({{QStringLiteral("kfname"), QStringLiteral("仓库名称")},
                          {QStringLiteral("ks_je"), QStringLiteral("开始金额")},
                          {QStringLiteral("js_je"), QStringLiteral("结束金额")},
                          {QStringLiteral("xsjjv"), QStringLiteral("销售加价率")},
                          {QStringLiteral("lljjv"), QStringLiteral("领料加价率")},
                          {QStringLiteral("pfjjv"), QStringLiteral("批发加价率")},
                          {QStringLiteral("dljjv"), QStringLiteral("索赔加价率")},
                          {QStringLiteral("kfcode"), QStringLiteral("编码")}});
    m_grid = makeReadOnlyGrid(group, m_model, QStringLiteral("DBGrid1"));
    groupLayout->addWidget(m_grid);
    outer->addWidget(group, 1);

    // The band's fields, named by the warehouse table's columns.
    addSection({.fields = {{"kfname", "edtckm", "仓库名称："},
                           {"ks_je", "edtksje", "起始金额："},
                           {"js_je", "edtjsje", "截止金额："},
                           {"pfjjv", "edtpfj", "批 发 价："},
                           {"xsjjv", "edtlsj", "零 售 价："},
                           {"lljjv", "edtllj", "领 料 价："},
                           {"dljjv", "edtdlj", "索 赔 价："}},
                .columns = 1});
    m_name = entry(QStringLiteral("kfname"));
    // The filter passes the name field's focus-out to nameLeft(); see eventFilter().
    m_name->installEventFilter(this);
    for (const char* column : numberColumns)
        inputrules::decimalOnly(entry(QLatin1String(column)));
    // Enter walks the band's fields; in the last one it adds the band, or
    // confirms it while a row is being modified.
    enterAddsFromLastField([this] { m_modifying ? confirmClicked() : addClicked(); });

    auto* bottom = new QHBoxLayout;
    auto* explain = new QPushButton(QStringLiteral("仓库设置说明"), this);
    explain->setObjectName(QStringLiteral("Label9"));
    explain->setFlat(true);
    explain->setAutoDefault(false);
    ui::on(explain, &QPushButton::clicked, this, [] {
        seams::inform(
            QStringLiteral("1. 若仓库不区分价格区段可将结束金额设为一个较大值（即包含所有配件价格区段）。\r\r"
                           "2. 开始金额<结束金额。\r\r3. 区段需设置完整，区段外配件价格，不进行加价率计算。"));
    });
    bottom->addWidget(explain);
    bottom->addStretch();
    m_confirm = new QPushButton(QStringLiteral("确认修改"), this);
    m_confirm->setObjectName(QStringLiteral("SpeedButton1"));
    m_confirm->setAutoDefault(false);
    m_confirm->hide();
    ui::on(m_confirm, &QPushButton::clicked, this, [this] { confirmClicked(); });
    bottom->addWidget(m_confirm);
    outer->addLayout(bottom);
    // Loading here means the grid is filled and the band fields are reset before the dialog is
    // first shown.
    reload();
}

void WarehouseDialog::reload() {
    try {
        m_loaded = warehouses::load(dm());
    } catch (const SqlError& e) {
        m_loaded = SqlTable();
        seams::inform(e.driverText(), MessageIcon::Warning);
    }
    m_model->setTable(m_loaded);
    // The row number is the program's, not the person's (the server engine
    // lists it twice: asked for and as a column of the table).
    for (int c = 0; c < m_loaded.columns.size(); ++c)
        if (m_loaded.columns[c].compare(QStringLiteral("rowid"), Qt::CaseInsensitive) == 0)
            m_grid->setColumnHidden(c, true);
    // Name and band first, then the factors, the warehouse number last.
    static const char* const order[] = {"kfname", "ks_je", "js_je", "xsjjv", "lljjv", "pfjjv", "dljjv", "kfcode"};
    QHeaderView* header = m_grid->horizontalHeader();
    int visual = 0;
    // Each listed column present in m_loaded takes the next visual slot; a missing one is skipped
    // without using up a slot. For example, without "xsjjv" the column "lljjv" moves to slot 3.
    for (const char* column : order) {
        const int logical = m_loaded.columnIndex(QLatin1String(column));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    // Every column shows whole at the dialog's size, a long name elided.
    fitColumns(m_grid, placement::widthForCharacters(m_grid, 10));
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    m_name->clear();
    for (const char* column : numberColumns)
        setText(QLatin1String(column), QStringLiteral("0"));
    // Every number starts at 0, except the end amount, which starts at 999999.
    setText(QStringLiteral("js_je"), QStringLiteral("999999"));
    // Clearing m_lookedUp makes the next nameLeft() look the name up again, even when the name is
    // the same as before the reload.
    m_lookedUp = false;
    m_modifying = false;
    m_confirm->hide();
    // The dialog opens, and starts again after each change, on the name.
    m_name->setFocus(Qt::OtherFocusReason);
}

void WarehouseDialog::nameLeft() {
    // While modifying, the remembered row stays the one written.
    if (m_modifying)
        return;
    const QString name = m_name->text().trimmed();
    // The lookup is skipped only when this trimmed name was already looked up since the last
    // reload.
    if (m_lookedUp && name == m_lookedUpName)
        return;
    m_lookedUp = true;
    m_lookedUpName = name;
    const warehouses::NameNumber n = warehouses::numberForName(m_loaded, name);
    // The number comes from the rows loaded by the last reload, not from a fresh query.
    m_nextCode = n.kfcode;
    if (n.existing)
        seams::inform(warehouses::sameNameNotice);
}

bool WarehouseDialog::readBand(WarehouseBand& band) {
    if (!entrylimits::fits(m_name, QStringLiteral("仓库名称"), m_name->text().trimmed(), entrylimits::standard))
        return false;
    // The name is passed untrimmed, and only the length check above trims it. On a failure the
    // message is shown and band is not touched.
    const Posted<WarehouseBand> o = warehouses::parseBand(
        {m_name->text(), text(QStringLiteral("ks_je")), text(QStringLiteral("js_je")), text(QStringLiteral("pfjjv")),
         text(QStringLiteral("xsjjv")), text(QStringLiteral("lljjv")), text(QStringLiteral("dljjv"))});
    if (!o) {
        seams::inform(o.message);
        return false;
    }
    band = o.value;
    return true;
}

void WarehouseDialog::addClicked() {
    // Moving the focus off the name field fires its focus-out, which runs nameLeft(). The direct
    // call that follows covers the case where the name field did not have the focus; if the name
    // is unchanged, the second lookup returns early.
    entry(QStringLiteral("ks_je"))->setFocus();
    nameLeft();
    WarehouseBand band;
    if (!readBand(band))
        return;
    const Outcome o = warehouses::addBand(dm(), m_nextCode, band);
    if (!o) {
        seams::inform(o.message);
        return;
    }
    reload();
}

int WarehouseDialog::selectedRow() const {
    if (m_model->rowCount() == 0)
        return -1;
    // With no current index the first row counts as chosen; -1 is returned only for an empty grid.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
}

void WarehouseDialog::modifyClicked() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The code and the old lower amount are the keys confirmClicked() hands to modifyBand, so
    // changing ks_je in the fields still writes the row that was chosen here.
    m_rememberedCode = m_model->value(row, QStringLiteral("kfcode")).toInt();
    m_rememberedLower = Decimal::fromVariant(m_model->value(row, QStringLiteral("ks_je")));
    m_name->setText(m_model->text(row, QStringLiteral("kfname")));
    for (const char* column : numberColumns)
        setText(QLatin1String(column), numberText(m_model->value(row, QLatin1String(column)).toDouble()));
    m_modifying = true;
    m_confirm->show();
    m_name->setFocus();
}

void WarehouseDialog::confirmClicked() {
    // Guards the Enter path and direct calls: nothing is written unless "修改" chose a row.
    if (!m_modifying)
        return;
    WarehouseBand band;
    if (!readBand(band))
        return;
    const Outcome o = warehouses::modifyBand(dm(), m_rememberedCode, m_rememberedLower, band);
    if (!o) {
        seams::inform(o.message);
        return;
    }
    // reload() also clears m_modifying and hides "确认修改".
    reload();
}

void WarehouseDialog::deleteClicked() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const int code = m_model->value(row, QStringLiteral("kfcode")).toInt();
    // The deletability check runs before the question, so a refused warehouse is never asked
    // about.
    if (const Outcome o = warehouses::checkDeletable(dm(), code); !o) {
        seams::inform(o.message);
        return;
    }
    if (!seams::confirm(QStringLiteral("warehouse.delete"), warehouses::deleteQuestion))
        return;
    // The rowid picks out this one band among rows that may share the same kfcode.
    const Outcome o = warehouses::deleteBand(dm(), code, m_model->value(row, QStringLiteral("rowid")).toLongLong());
    if (!o) {
        seams::inform(o.message);
        return;
    }
    reload();
}

void WarehouseDialog::setVisible(bool visible) {
    // Places and centres the dialog only when it goes from hidden to shown, so repeated show calls
    // do not move it.
    if (visible && !isVisible())
        placement::fitAndCentre(this);
    FormDialog::setVisible(visible);
}

bool WarehouseDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name && event->type() == QEvent::FocusOut)
        nameLeft();
    // The event is always passed on, so the name field still handles its focus-out itself.
    return FormDialog::eventFilter(watched, event);
}
