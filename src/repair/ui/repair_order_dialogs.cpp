/*
 * Dialogs used around a repair order: picking a vehicle, giving a vehicle without a plate its
 * plate, picking an open order, picking catalogue items and adding new ones, and browsing a
 * vehicle's settled repair history. The pickers build on PickerDialog with a query and a captioned
 * grid. The two form dialogs write through repairorder functions, close only when the write
 * succeeds, and otherwise show its message. VehicleQueryDialog sends a vehicle with no plate
 * through PlateDialog before any row can be chosen. RepairItemPicker hands each chosen item to its
 * caller's callback while it stays open. RepairHistoryPanel loads the settled orders of a plate,
 * then the items and parts of whichever order is clicked.
 */
#include "repair/ui/repair_order_dialogs.h"

#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "masterdata/ui/vehicle_screens.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds the read-only header fields of the history panel, named so they can be found again with
// findChild.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

}  // namespace

// --- vehicle query ---

VehicleQueryDialog::VehicleQueryDialog(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TWX_clcxFrm"));
    setWindowTitle(QStringLiteral("车辆查询"));
    setQuery(repairorder::vehicleQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("khcode"), QStringLiteral("客户代码")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("fdjcode"), QStringLiteral("发动机号")},
                                        {QStringLiteral("vincode"), QStringLiteral("VIN码")},
                                        {QStringLiteral("model"), QStringLiteral("车型")}});
    // The hint goes in front of the buttons with stretch 1, which pushes the buttons to the right.
    buttonRow()->insertWidget(
        0, new QLabel(QStringLiteral("提示：双击记录或按回车或单击确定进行记录的选定并返回。"), this), 1);
    addButton(QStringLiteral("SpeedButton3"), QStringLiteral("增加"), [this] { addVehicle(); });
    addButton(QStringLiteral("SpeedButton2"), QStringLiteral("取消"), [this] { reject(); });
    addButton(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), [this] { choose(); });
}

// The QSignalBlocker stops the text change from reaching any handler connected to the field. A
// single explicit search follows.
void VehicleQueryDialog::setPlateFilter(const QString& plate) {
    auto* field = findChild<QLineEdit*>(QStringLiteral("edtcp"));
    const QSignalBlocker block(field);
    field->setText(plate);
    search();
}

// Only a row with a non-blank plate may be chosen. Otherwise PlateDialog asks for one. If it is
// accepted, the list is searched again and the row with the same trimmed VIN becomes current; with
// several such rows, the last one wins. Returns false either way, so the query stays open and the
// person chooses again.
bool VehicleQueryDialog::mayChoose(const QVariantMap& row) {
    if (!row.value(QStringLiteral("cpcode")).toString().trimmed().isEmpty())
        return true;
    // A vehicle without plate gets one first; the query stays open.
    PlateDialog plate(row, this);
    if (modal::run(plate) == QDialog::Accepted) {
        search();
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->text(r, QStringLiteral("vincode")) ==
                row.value(QStringLiteral("vincode")).toString().trimmed())
                grid()->setCurrentIndex(model()->index(r, 0));
    }
    return false;
}

// The write-back stores the new vehicle in m_added. The query closes only if the editor was
// accepted and the write-back ran.
void VehicleQueryDialog::addVehicle() {
    VehicleEditor editor(this);
    editor.setMode(VehicleEditor::Mode::RepairOrderNew);
    editor.setRepairOrderWriteBack([this](const vehicles::RepairOrderVehicle& v) { m_added = v; });
    if (modal::run(editor) == QDialog::Accepted && m_added)
        accept();
}

// --- plate prompt ---

PlateDialog::PlateDialog(const QVariantMap& vehicle, QWidget* parent) : FormDialog(parent), m_vehicle(vehicle) {
    setObjectName(QStringLiteral("TWX_wxdcpFrm"));
    setWindowTitle(QStringLiteral("请输入车牌号"));
    const FormFields shown{
        {QStringLiteral("khcode"), QStringLiteral("edtkhdm"), QStringLiteral("客户代码："), FieldRule::ReadOnly},
        {QStringLiteral("khmc"), QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), FieldRule::ReadOnly},
        {QStringLiteral("vincode"), QStringLiteral("edtvin"), QStringLiteral("VIN码："), FieldRule::ReadOnly},
        {QStringLiteral("fdjcode"), QStringLiteral("edtfdj"), QStringLiteral("发动机号："), FieldRule::ReadOnly}};
    addSection(
        {.fields = shown + FormFields{{QStringLiteral("cpcode"), QStringLiteral("edtcp"), QStringLiteral("车牌号：")}},
         .columns = 1});
    // Only the four read-only fields are filled from the vehicle, trimmed; the plate starts blank.
    for (const FormField& f : shown)
        setText(f.column, vehicle.value(f.column).toString().trimmed());
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { confirm(); });
}

QString PlateDialog::plate() const { return text(QStringLiteral("cpcode")).trimmed(); }

void PlateDialog::confirm() {
    // The VIN and customer code are passed from the row as stored, and the plate as typed, without
    // trimming. On failure the dialog stays open.
    const Outcome o =
        repairorder::assignPlate(dm(), m_vehicle.value(QStringLiteral("vincode")).toString(),
                                 m_vehicle.value(QStringLiteral("khcode")).toString(), text(QStringLiteral("cpcode")));
    if (!o) {
        seams::inform(o.message);
        return;
    }
    accept();
}

// --- open orders ---

OpenOrdersPicker::OpenOrdersPicker(QWidget* parent) : OpenOrdersPicker(repairorder::openOrdersQuery(), parent) {}

// The one-argument constructor delegates here with repairorder::openOrdersQuery(); this one
// accepts any query with the same columns.
OpenOrdersPicker::OpenOrdersPicker(const ListQuery& orders, QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TWX_dkwxdFrm"));
    setWindowTitle(QStringLiteral("维修单列表"));
    setQuery(orders);
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("wxcolor"), QStringLiteral("颜色")},
                                        {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                                        {QStringLiteral("recname"), QStringLiteral("接待人员")},
                                        {QStringLiteral("wxjd"), QStringLiteral("维修进度")}});
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
}

// --- item chooser ---

RepairItemPicker::RepairItemPicker(Decimal rate, Take take, QWidget* parent)
    : PickerDialog(parent), m_rate(rate), m_take(std::move(take)) {
    setObjectName(QStringLiteral("TWX_wxxmlbFrm"));
    setWindowTitle(QStringLiteral("维修项目选择"));
    setQuery(repairorder::catalogueQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("xmdm"), QStringLiteral("维修项目代码")},
                                        {QStringLiteral("xmmc"), QStringLiteral("维修项目名称")},
                                        {QStringLiteral("man_haur"), QStringLiteral("工时")}});
    // A double click takes the item and keeps the chooser open.
    disconnect(grid(), &QTableView::doubleClicked, this, nullptr);
    ui::on(grid(), &QTableView::doubleClicked, this, [this] { pick(false); });
    addButton(QStringLiteral("tooldkdj"), QStringLiteral("新增项目"), [this] { addCatalogueItem(); });
    addButton(QStringLiteral("tooldjqx"), QStringLiteral("项目选中"), [this] { pick(false); });
    addButton(QStringLiteral("tooldjzf"), QStringLiteral("选中返回"), [this] { pick(true); });
    addButton(QStringLiteral("toolwczd"), QStringLiteral("取消返回"), [this] { reject(); });
}

// With no current cell, the first row is taken; an empty list does nothing. The chooser closes
// only for andReturn with an item the callback accepted, so a refused item leaves it open.
void RepairItemPicker::pick(bool andReturn) {
    QModelIndex current = grid()->currentIndex();
    if (!current.isValid() && model()->rowCount() > 0)
        current = model()->index(0, 0);
    if (!current.isValid())
        return;
    const repairorder::Item item = repairorder::itemFromCatalogue(model()->rowMap(current.row()), m_rate);
    const bool taken = m_take && m_take(item, andReturn);
    if (andReturn && taken)
        accept();
}

// Putting the new code in the search text lists the item just added, ready to pick.
void RepairItemPicker::addCatalogueItem() {
    NewRepairItemDialog dialog(this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    setSearchText(dialog.code());
}

// Enter on the grid takes the current item and keeps the chooser open. Returning true consumes the
// key so it goes no further.
bool RepairItemPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { pick(false); });
            return true;
        }
    }
    return PickerDialog::eventFilter(watched, event);
}

// --- new catalogue item ---

NewRepairItemDialog::NewRepairItemDialog(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("TWX_xmxzFrm"));
    setWindowTitle(QStringLiteral("维修项目新增"));
    addSection({.fields = {{QStringLiteral("xmcode"), QStringLiteral("edtdm"), QStringLiteral("项目代码：")},
                           {QStringLiteral("xmname"), QStringLiteral("edtmc"), QStringLiteral("项目名称：")},
                           {QStringLiteral("gs"), QStringLiteral("edtgs"), QStringLiteral("工    时：")}},
                .columns = 1});
    m_hours = entry(QStringLiteral("gs"));
    // The hours start at "0".
    m_hours->setText(QStringLiteral("0"));
    // Hours take digits and one decimal point only.
    m_hours->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_hours));
    m_hours->installEventFilter(this);
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { add(); });
}

QString NewRepairItemDialog::code() const { return text(QStringLiteral("xmcode")).trimmed(); }

bool NewRepairItemDialog::eventFilter(QObject* watched, QEvent* event) {
    // A lone "0" clears on focus so typing replaces it, and a blank field gets "0" back on
    // leaving.
    if (watched == m_hours) {
        if (event->type() == QEvent::FocusIn && m_hours->text() == QStringLiteral("0"))
            m_hours->clear();
        else if (event->type() == QEvent::FocusOut && m_hours->text().trimmed().isEmpty())
            m_hours->setText(QStringLiteral("0"));
    }
    return FormDialog::eventFilter(watched, event);
}

void NewRepairItemDialog::add() {
    // Text that does not parse, such as ".", falls back to a default-constructed Decimal.
    const Decimal hours = Decimal::parse(m_hours->text().trimmed()).value_or(Decimal());
    const Outcome o =
        repairorder::addCatalogueItem(dm(), text(QStringLiteral("xmcode")), text(QStringLiteral("xmname")), hours);
    if (!o) {
        seams::inform(o.message);
        // The duplicate-code case is recognised by its exact message text, and focus goes back to
        // the code field.
        if (o.message == QStringLiteral("代码重复。"))
            entry(QStringLiteral("xmcode"))->setFocus();
        return;
    }
    accept();
}

// --- history ---

RepairHistoryPanel::RepairHistoryPanel(const QString& settledDate, QWidget* parent)
    : QWidget(parent), m_settledDate(settledDate) {
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    const std::pair<const char*, const char*> fields[] = {
        {"edtdacp", "车牌号："}, {"edtdavin", "VIN码："}, {"edtdakhmc", "客户名称："}, {"edtdalxr", "联系人："}};
    int i = 0;
    for (const auto& [name, caption] : fields) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, i * 2);
        head->addWidget(readOnlyEdit(this, QLatin1String(name)), 0, i * 2 + 1);
        ++i;
    }
    placement::showWhole(findChild<QLineEdit*>(QStringLiteral("edtdavin")), placement::Content::Vin);
    layout->addLayout(head);
    m_orders = new SqlTableModel(this);
    m_orders->setCaptions({{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                           {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                           {settledDate, QStringLiteral("结算日期")}});
    m_ordersGrid = makeReadOnlyGrid(this, m_orders, QStringLiteral("dbgwxlb"));
    // Clicking any cell loads the items and parts of that row's order.
    ui::on(m_ordersGrid, &QTableView::clicked, this, [this](const QModelIndex& i) { showOrder(i.row()); });
    m_items = new SqlTableModel(this);
    m_items->setCaptions({{QStringLiteral("xmdm"), QStringLiteral("项目代码")},
                          {QStringLiteral("xmmc"), QStringLiteral("维修项目名称")},
                          {QStringLiteral("man_haur"), QStringLiteral("收费工时")},
                          {QStringLiteral("wxgsjine"), QStringLiteral("金额")},
                          {QStringLiteral("wx_man"), QStringLiteral("维修人")}});
    m_parts = new SqlTableModel(this);
    m_parts->setCaptions({{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                          {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                          {QStringLiteral("sl"), QStringLiteral("数量")},
                          {QStringLiteral("units"), QStringLiteral("单位")},
                          {QStringLiteral("wxpjdj"), QStringLiteral("单价")},
                          {QStringLiteral("wxpjjine"), QStringLiteral("金额")}});
    layout->addWidget(m_ordersGrid, 1);
    layout->addWidget(makeReadOnlyGrid(this, m_items, QStringLiteral("dbgdawxxm")), 1);
    layout->addWidget(makeReadOnlyGrid(this, m_parts, QStringLiteral("dbgdawxll")), 1);
}

namespace {
// Shows only the named columns of a grid over a SqlTableModel, in its order.
void showOnly(QTableView* grid, const SqlTableModel* model, const QStringList& columns) {
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, !columns.contains(model->table().columns.at(c), Qt::CaseInsensitive));
}
}  // namespace

// With no settled orders it returns false and leaves the panel as it was. Otherwise the header
// comes from the first row, and the first order is made current and shown.
bool RepairHistoryPanel::load(const QString& plate) {
    const SqlTable orders = repairorder::settledOrders(dm(), plate);
    if (orders.isEmpty())
        return false;
    m_orders->setTable(orders);
    showOnly(m_ordersGrid, m_orders, {QStringLiteral("wx_no"), QStringLiteral("wx_date"), m_settledDate});
    auto text = [&](const char* column) { return orders.text(0, QLatin1String(column)); };
    showVehicle(text("cpcode"), text("vincode"), text("khmc"), text("lxr1"));
    m_ordersGrid->setCurrentIndex(m_orders->index(0, 0));
    showOrder(0);
    return true;
}

void RepairHistoryPanel::showVehicle(const QString& plate, const QString& vin, const QString& customer,
                                     const QString& contact) {
    const std::pair<const char*, QString> texts[] = {
        {"edtdacp", plate}, {"edtdavin", vin}, {"edtdakhmc", customer}, {"edtdalxr", contact}};
    for (const auto& [name, text] : texts)
        findChild<QLineEdit*>(QLatin1String(name))->setText(text);
}

void RepairHistoryPanel::showOrder(int row) {
    // A row outside the orders is ignored. The two grids are found by the object names given in
    // the constructor.
    if (row < 0 || row >= m_orders->rowCount())
        return;
    const QString wxNo = m_orders->table().text(row, QStringLiteral("wx_no"));
    m_items->setTable(repairorder::storedItems(dm(), wxNo));
    m_parts->setTable(repairorder::settledParts(dm(), wxNo));
    auto* items = findChild<QTableView*>(QStringLiteral("dbgdawxxm"));
    auto* parts = findChild<QTableView*>(QStringLiteral("dbgdawxll"));
    showOnly(items, m_items,
             {QStringLiteral("xmdm"), QStringLiteral("xmmc"), QStringLiteral("man_haur"), QStringLiteral("wxgsjine"),
              QStringLiteral("wx_man")});
    showOnly(parts, m_parts,
             {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("sl"), QStringLiteral("units"),
              QStringLiteral("wxpjdj"), QStringLiteral("wxpjjine")});
}

RepairHistoryViewer::RepairHistoryViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TWX_wxdaFrm"));
    setWindowTitle(QStringLiteral("历史维修档案"));
    // The viewer's panel shows settlement dates from sy_date.
    m_panel = new RepairHistoryPanel(QStringLiteral("sy_date"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    resize(760, 560);
}

// The viewer opens only when the plate has settled orders; otherwise nothing is shown and no
// message is given.
void openRepairHistory(QWidget* parent, const QString& plate) {
    RepairHistoryViewer viewer(parent);
    if (viewer.panel()->load(plate))
        modal::run(viewer);
}
