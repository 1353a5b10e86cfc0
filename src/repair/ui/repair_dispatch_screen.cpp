/*
 * Builds the workshop dispatch dialog: a searchable list of open orders, the chosen order's
 * customer and vehicle details, and an editable grid of its repair items with a context menu of
 * item actions. Choosing an order fills the details and reloads its items. Each item action passes
 * the current order and item code to the dispatch layer, then reloads the list, which can drop an
 * order that is no longer open. The history button calls a process-wide opener set through
 * setHistoryOpener. The issued-parts viewer is a separate read-only dialog.
 */
#include "repair/ui/repair_dispatch_screen.h"
#include "app/session.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"  // the column type the item picker's header needs
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "repair/dispatch.h"
#include "repair/ledger.h"
#include "repair/ui/repair_item_grid.h"
#include "repair/ui/repair_order_dialogs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The function-local static is shared by every dispatch screen and stays empty until
// setHistoryOpener is called; building it on first use keeps it clear of static initialisation
// order.
RepairDispatchScreen::HistoryOpener& historyOpener() {
    static RepairDispatchScreen::HistoryOpener o;
    return o;
}

}  // namespace

void RepairDispatchScreen::setHistoryOpener(HistoryOpener opener) { historyOpener() = std::move(opener); }

RepairDispatchScreen::RepairDispatchScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TWX_wxpgFrm"));
    setWindowTitle(QStringLiteral("维修派工"));
    auto* outer = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    // Each button is appended in the order created and returned, so a caller can disable it.
    auto tool = [&](const char* name, const QString& caption, std::function<void()> handler) {
        QToolButton* b = makeToolButton(this, QLatin1String(name), caption, std::move(handler));
        tools->addWidget(b);
        return b;
    };
    tool("ToolButton3", QStringLiteral("数据刷新"), [this] { refresh(); });
    // History needs an installed opener and a chosen order, and it passes the plate from the
    // details rather than the order number. The enabled state is read once here, so an opener set
    // after construction does not enable the button on this screen.
    tool("ToolButton5", QStringLiteral("历史档案"), [this] {
        if (historyOpener() && !currentOrder().isEmpty())
            historyOpener()(this, m_details.value(QStringLiteral("edtcp"))->text());
    })->setEnabled(bool(historyOpener()));
    tool("ToolButton6", QStringLiteral("查看领料"), [this] { showIssuedParts(); });
    tool("ToolButton2", QStringLiteral("项目增加"), [this] { addItem(); });
    tool("ToolButton1", QStringLiteral("维修派工"), [this] { dispatchAll(); });
    tool("ToolButton4", QStringLiteral("维修竣工"), [this] { completeAll(); });
    // Printing a dispatch sheet has no layout of its own yet.
    tool("ToolButton7", QStringLiteral("派工打印"), [] {})->setEnabled(false);
    tool("ToolButton8", QStringLiteral("退出派工"), [this] { reject(); });
    tools->addStretch();
    outer->addLayout(tools);

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("查询条件："), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edttj"));
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    outer->addLayout(searchRow);
    // Every keystroke reloads the list; refresh keeps the chosen order when it still matches the
    // new text.
    ui::on(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });

    auto* top = new QHBoxLayout;
    auto* ordersBox = new QGroupBox(QStringLiteral("客户信息"), this);
    auto* ordersLayout = new QVBoxLayout(ordersBox);
    m_orderModel = new SqlTableModel(this);
    m_orderModel->setCaptions({{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                               {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                               {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                               {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                               {QStringLiteral("wxjd"), QStringLiteral("维修进度")},
                               {QStringLiteral("flmc"), QStringLiteral("维修分类")},
                               {QStringLiteral("ywflmc"), QStringLiteral("业务类别")}});
    m_orders = makeReadOnlyGrid(ordersBox, m_orderModel, QStringLiteral("DBGrid2"));
    ordersLayout->addWidget(m_orders);
    top->addWidget(ordersBox, 3);

    auto* detailBox = new QGroupBox(QStringLiteral("客户详细信息"), this);
    auto* form = new QGridLayout(detailBox);
    // Twelve read-only fields laid out two per row: entry i goes to grid row i/2, with its label
    // in column (i%2)*2 and its edit one column to the right. For example, entry 3 (edtkhdz) lands
    // on row 1, label in column 2 and edit in column 3.
    const char* const fields[][2] = {{"edtwxdh", "维修单号："}, {"edtcp", "车牌号："},   {"edtkhmc", "客户名称："},
                                     {"edtkhdz", "客户地址："}, {"edtlxr", "联系人："},  {"edtdh", "联系电话："},
                                     {"edtyb", "邮政编码："},   {"edtsj", "送车来人："}, {"edtdp", "VIN码："},
                                     {"edtfdj", "发动机号："},  {"edtys", "颜色："},     {"edtcx", "车型："}};
    int i = 0;
    for (const auto& f : fields) {
        auto* edit = new QLineEdit(detailBox);
        edit->setObjectName(QLatin1String(f[0]));
        edit->setReadOnly(true);
        auto* label = new QLabel(QString::fromUtf8(f[1]), detailBox);
        label->setBuddy(edit);
        form->addWidget(label, i / 2, (i % 2) * 2);
        form->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        // The edits are kept by object name, so these names must match those used in showOrder,
        // the history button and showIssuedParts.
        m_details.insert(QLatin1String(f[0]), edit);
        ++i;
    }
    top->addWidget(detailBox, 2);
    outer->addLayout(top, 2);

    auto* itemsBox = new QGroupBox(QStringLiteral("维修信息"), this);
    auto* itemsLayout = new QVBoxLayout(itemsBox);
    m_items = new RepairItemGrid(QStringLiteral("DBGrid3"),
                                 {{QStringLiteral("xmdm"), QStringLiteral("项目代码")},
                                  {QStringLiteral("xmmc"), QStringLiteral("维修项目名称"), true},
                                  {QStringLiteral("man_haur"), QStringLiteral("工时"), true},
                                  {QStringLiteral("wxgsjine"), QStringLiteral("金额")},
                                  {QStringLiteral("wx_man"), QStringLiteral("维修人"), true},
                                  {QStringLiteral("dxwxjd"), QStringLiteral("单项进度")},
                                  {QStringLiteral("wxpg_date"), QStringLiteral("派工时间")},
                                  {QStringLiteral("wxwg_date"), QStringLiteral("完工时间")},
                                  {QStringLiteral("gsfl"), QStringLiteral("收费标准"), false, true}},
                                 itemsBox);
    itemsLayout->addWidget(m_items);
    outer->addWidget(itemsBox, 3);

    // The menu is owned by the item grid, and each entry runs its member handler inside
    // ui::guarded. The entries call the same handlers as the tool buttons.
    m_menu = new QMenu(m_items);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto entry = [this](const char* name, const QString& caption, void (RepairDispatchScreen::*handler)()) {
        QAction* a =
            m_menu->addAction(caption, this, [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
        a->setObjectName(QLatin1String(name));
    };
    entry("N1", QStringLiteral("增加维修项目"), &RepairDispatchScreen::addItem);
    entry("N2", QStringLiteral("删除维修项目"), &RepairDispatchScreen::deleteItem);
    m_menu->addSeparator();
    entry("N3", QStringLiteral("单项派工"), &RepairDispatchScreen::dispatchItem);
    entry("N4", QStringLiteral("单项竣工"), &RepairDispatchScreen::completeItem);
    entry("N5", QStringLiteral("完全派工"), &RepairDispatchScreen::dispatchAll);
    entry("N6", QStringLiteral("完全竣工"), &RepairDispatchScreen::completeAll);
    m_menu->addSeparator();
    entry("N7", QStringLiteral("复修"), &RepairDispatchScreen::resumeItem);
    entry("N8", QStringLiteral("停工"), &RepairDispatchScreen::stopItem);
    m_items->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped to global coordinates
    // before the popup opens.
    connect(m_items, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_items->viewport()->mapToGlobal(at)); });
    // An edited cell is written at once for the current order and item code. The items are
    // reloaded whether or not the write succeeded, so the grid shows what is stored rather than
    // what was typed.
    ui::on(m_items, &RepairItemGrid::itemEdited, this, [this](const QString& xmdm, const dispatch::ItemWork& work) {
        const Outcome result = dispatch::updateItem(dm(), currentOrder(), xmdm, work);
        if (!result)
            seams::inform(result.message);
        reloadItems();
    });

    auto* hint = new QLabel(QStringLiteral("查询条件可以是维修单号或车牌号"), this);
    hint->setObjectName(QStringLiteral("StatusBar1"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    outer->addWidget(hint);

    // A new current row refills the details and items.
    ui::on(m_orders->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showOrder(); });
    // The mechanic names reach the grid's editor before the first list is loaded; both calls run
    // inside ui::guarded.
    ui::guarded([this] {
        m_items->setMechanics(dispatch::mechanics(dm()));
        refresh();
    });
    resize(980, 640);
}

// The chosen order number is read before the table is replaced, because replacing it moves the
// selection.
void RepairDispatchScreen::refresh() {
    const QString current = currentOrder();
    m_orderModel->setTable(dispatch::openOrders(dm(), m_search->text()));
    for (int c = 0; c < m_orderModel->columnCount(); ++c) {
        // Visibility is set by column name after every load, since the loaded table decides which
        // index holds which column. Only the seven captioned columns stay visible, matched without
        // regard to case.
        const QString column = m_orderModel->table().columns.value(c);
        static const QStringList shown = {QStringLiteral("wx_no"),   QStringLiteral("cpcode"), QStringLiteral("khmc"),
                                          QStringLiteral("wx_date"), QStringLiteral("wxjd"),   QStringLiteral("flmc"),
                                          QStringLiteral("ywflmc")};
        m_orders->setColumnHidden(c, !shown.contains(column, Qt::CaseInsensitive));
    }
    // When no order was chosen, or the chosen one is gone (for instance it was completed), the
    // first row is selected. showOrder is called directly because selecting an unchanged row emits
    // no currentRowChanged; with no rows it blanks the details.
    if (current.isEmpty() || !chooseOrder(current)) {
        if (m_orderModel->rowCount() > 0)
            m_orders->selectRow(0);
        showOrder();
    }
}

// Empty when no row is current or the index lies past the model's rows.
QString RepairDispatchScreen::currentOrder() const {
    const int row = m_orders->currentIndex().row();
    return row >= 0 && row < m_orderModel->rowCount() ? m_orderModel->text(row, QStringLiteral("wx_no")) : QString();
}

// The order number must match exactly; the first match is selected and shown. False leaves the
// selection untouched so refresh can fall back to row 0.
bool RepairDispatchScreen::chooseOrder(const QString& wxNo) {
    for (int r = 0; r < m_orderModel->rowCount(); ++r)
        if (m_orderModel->text(r, QStringLiteral("wx_no")) == wxNo) {
            m_orders->selectRow(r);
            showOrder();
            return true;
        }
    return false;
}

// Fills each detail edit from its paired model column, or blanks every edit when no row is
// current, then reloads the items. The pairs map edit names to order columns.
void RepairDispatchScreen::showOrder() {
    const int row = m_orders->currentIndex().row();
    const bool any = row >= 0 && row < m_orderModel->rowCount();
    const char* const columns[][2] = {{"edtwxdh", "wx_no"},     {"edtcp", "cpcode"},   {"edtkhmc", "khmc"},
                                      {"edtkhdz", "kaddress"},  {"edtlxr", "lxr1"},    {"edtdh", "lxphone1"},
                                      {"edtyb", "kpostalcode"}, {"edtsj", "motorman"}, {"edtdp", "vincode"},
                                      {"edtfdj", "fdjcode"},    {"edtys", "wxcolor"},  {"edtcx", "model"}};
    for (const auto& c : columns)
        m_details.value(QLatin1String(c[0]))->setText(any ? m_orderModel->text(row, QLatin1String(c[1])) : QString());
    reloadItems();
}

// An empty order number gives an empty table instead of a query.
void RepairDispatchScreen::reloadItems() {
    const QString wxNo = currentOrder();
    m_items->setItems(wxNo.isEmpty() ? SqlTable() : dispatch::items(dm(), wxNo));
}

// A failure with a message is shown, and a failure with no message stays silent. The list is
// reloaded in every case, success or not.
void RepairDispatchScreen::afterAction(const Outcome& result) {
    if (!result.ok && !result.message.isEmpty())
        seams::inform(result.message);
    // A completed order leaves the list; the others show their items as stored.
    refresh();
}

// The int is cast back to dispatch::SingleAction, so callers pass that enum's values. Without both
// an order and an item code nothing is written. After the reload the same item is selected again
// by its code, since its row may have moved.
void RepairDispatchScreen::singleAction(int action) {
    const QString code = m_items->currentCode();
    if (currentOrder().isEmpty() || code.isEmpty())
        return;
    afterAction(
        dispatch::applyToItem(dm(), currentOrder(), code, dispatch::SingleAction(action), seams::clock().now()));
    m_items->selectCode(code);
}

void RepairDispatchScreen::dispatchItem() { singleAction(int(dispatch::SingleAction::Dispatch)); }
void RepairDispatchScreen::completeItem() { singleAction(int(dispatch::SingleAction::Complete)); }
void RepairDispatchScreen::stopItem() { singleAction(int(dispatch::SingleAction::Stop)); }
void RepairDispatchScreen::resumeItem() { singleAction(int(dispatch::SingleAction::Resume)); }

// Deletion is confirmed under the id dispatch.deleteItem, and records the session's operator and
// the current time.
void RepairDispatchScreen::deleteItem() {
    const QString code = m_items->currentCode();
    if (currentOrder().isEmpty() || code.isEmpty())
        return;
    if (!seams::confirm(QStringLiteral("dispatch.deleteItem"), dispatch::msg::deleteQuestion()))
        return;
    afterAction(dispatch::deleteItem(dm(), currentOrder(), code, session::current().czy, seams::clock().now()));
}

void RepairDispatchScreen::addItem() {
    const QString wxNo = currentOrder();
    if (wxNo.isEmpty())
        return;
    // Catalogue items at the order's rate, each code once per order; stored
    // at once, not yet dispatched.
    const int row = m_orders->currentIndex().row();
    // currentOrder was non-empty, so row is a valid model row, and the order's gsfl value is the
    // default rate.
    const Decimal rate = Decimal::fromVariant(m_orderModel->value(row, QStringLiteral("gsfl")));
    // Holds the code of the most recent item stored, so it can be selected after the picker
    // closes.
    QString last;
    RepairItemPicker picker(
        rate,
        [&](const repairorder::Item& item, bool) {
            const Posted<QString> added = dispatch::addItem(
                dm(), wxNo, item.xmdm, {item.hours, item.rate.value_or(rate), QString(), QString(), item.xmmc});
            if (!added) {
                if (added.message != dispatch::msg::codeOnOrder())
                    seams::inform(added.message);
                return false;
            }
            last = added.value;
            reloadItems();
            return true;
        },
        this);
    // The items are reloaded once more after the picker closes, and the last stored code is
    // selected.
    modal::run(picker);
    reloadItems();
    if (!last.isEmpty())
        m_items->selectCode(last);
}

void RepairDispatchScreen::dispatchAll() {
    if (currentOrder().isEmpty())
        return;
    // Dispatching every item asks nothing; completing every item, below, confirms first.
    afterAction(dispatch::dispatchAll(dm(), currentOrder(), seams::clock().now()));
}

void RepairDispatchScreen::completeAll() {
    if (currentOrder().isEmpty())
        return;
    if (!seams::confirm(QStringLiteral("dispatch.completeAll"), dispatch::msg::completeAllQuestion()))
        return;
    afterAction(dispatch::completeAll(dm(), currentOrder(), seams::clock().now()));
}

void RepairDispatchScreen::showIssuedParts() {
    if (currentOrder().isEmpty())
        return;
    // Plate and customer are read from the detail edits, which hold the current row's values.
    IssuedPartsViewer viewer(currentOrder(), m_details.value(QStringLiteral("edtcp"))->text(),
                             m_details.value(QStringLiteral("edtkhmc"))->text(), this);
    modal::run(viewer);
}

// Shows the order number, plate and customer read-only above a grid of ledger::issuedParts for the
// order. Sorting is off and the origin and issuer columns are hidden.
IssuedPartsViewer::IssuedPartsViewer(const QString& wxNo, const QString& plate, const QString& customer,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TWX_pgllFrm"));
    setWindowTitle(QStringLiteral("领料明细"));
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    const QString values[][3] = {{QStringLiteral("edtwxdh"), QStringLiteral("维修单号："), wxNo},
                                 {QStringLiteral("edtcp"), QStringLiteral("车牌号："), plate},
                                 {QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), customer}};
    for (const auto& v : values) {
        auto* edit = new QLineEdit(v[2], this);
        edit->setObjectName(v[0]);
        edit->setReadOnly(true);
        auto* label = new QLabel(v[1], this);
        label->setBuddy(edit);
        head->addWidget(label);
        head->addWidget(edit);
    }
    outer->addLayout(head);
    m_model = new SqlTableModel(this);
    m_model->setCaptions({{QStringLiteral("ll_no"), QStringLiteral("领料单号")},
                          {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                          {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                          {QStringLiteral("llqty"), QStringLiteral("数量")},
                          {QStringLiteral("units"), QStringLiteral("单位")},
                          {QStringLiteral("llprice"), QStringLiteral("单价")},
                          {QStringLiteral("lljine"), QStringLiteral("金额")},
                          {QStringLiteral("parea"), QStringLiteral("产地")},
                          {QStringLiteral("jbr"), QStringLiteral("领料人")}});
    m_model->setTable(ledger::issuedParts(dm(), wxNo));
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    m_grid->setSortingEnabled(false);
    for (const char* hidden : {"parea", "jbr"})
        m_grid->setColumnHidden(m_model->table().columnIndex(QLatin1String(hidden)), true);
    outer->addWidget(m_grid, 1);
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("BitBtn1"), QStringLiteral("确定"),
                                                    QStringLiteral("BitBtn2"), QStringLiteral("关闭"));
    // Both buttons only close the dialog; the viewer writes nothing.
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(buttons.row);
    resize(720, 420);
}
