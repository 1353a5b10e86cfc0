/*
 * Runs one repair order through the reception screen: a toolbar, the number row, a reception tab
 * with vehicle, customer and other boxes over the item grid, and a tab with the vehicle's settled
 * history. The caller sets the mode (and order number) with setMode before the first show; that
 * show calls setUp, which either prepares a blank new order or loads the named order for modifying
 * or viewing. Header text goes both ways through the kHeaderTexts table: header() reads every
 * entry into a Header, and showTexts() writes one back. The items live in an OrderDocument shown
 * through a DocumentLineModel. Completing an order checks it, asks, assigns item codes, saves and
 * then hands the order number to the shared after-save hook.
 */
#include "repair/ui/repair_order_screen.h"
#include "app/ui/window_placement.h"

#include "app/contact_links.h"
#include "app/document_line_model.h"
#include "app/session.h"
#include "app/ui/choice_hint.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/key_rules.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/numbering.h"
#include "data/seams.h"
#include "finance/cards.h"
#include "masterdata/ui/vehicle_screens.h"
#include "repair/ui/repair_item_grid.h"
#include "repair/ui/repair_order_dialogs.h"
#include "reports/ui/document_printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using repairorder::Item;

namespace {

// A function-local static holds the after-save hook, so one hook serves every RepairOrderScreen.
// It starts empty, and notifySaved calls it only once setAfterSave has filled it.
RepairOrderScreen::AfterSave& afterSave() {
    static RepairOrderScreen::AfterSave f;
    return f;
}

// The header's text fields and their entries; `vehicle` marks those a
// looked-up or handed-over vehicle fills.
struct HeaderText {
    // Object name of the QLineEdit that shows this field; edit() finds the widget by this name.
    const char* entry;
    // Pointer to the Header member, so one loop can read or write every field without naming each
    // one.
    QString repairorder::Header::*field;
    // True for fields a vehicle lookup or hand-over fills; showTexts(h, true) writes only these,
    // leaving number, date, driver, ID and receptionist as they are.
    bool vehicle;
};
using H = repairorder::Header;
// Adding a header text field needs a row here and a QLineEdit created under the same object name,
// because header() and showTexts() both reach the widgets through edit() by that name.
constexpr HeaderText kHeaderTexts[] = {
    {"edtwxdh", &H::wx_no, false}, {"edtjdrq", &H::wx_date, false}, {"edtcp", &H::cpcode, true},
    {"edtvin", &H::vincode, true}, {"edtfdj", &H::fdjcode, true},   {"edtys", &H::wxcolor, true},
    {"edtcx", &H::model, true},    {"edtpp", &H::pinpai, true},     {"edtkhdm", &H::khcode, true},
    {"edtkhmc", &H::khmc, true},   {"edtkhdz", &H::kaddress, true}, {"edtyb", &H::kpostalcode, true},
    {"edtlxr", &H::lxr1, true},    {"edtdh", &H::lxphone1, true},   {"edtsclc", &H::sclc, true},
    {"edtbclc", &H::bclc, true},   {"edtsj", &H::motorman, false},  {"edtzjh", &H::papercode, false},
    {"edtjdy", &H::recname, false}};

// A number cell of an item: empty while the row has none.
QVariant optionalNumber(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(QString()); }

// The item grid's columns over the order's document; the typed cells go
// through the document's rules (none is typed when the order is only shown).
QList<DocumentColumn<Item>> itemColumns(repairorder::OrderDocument* doc, bool editable) {
    using repairorder::ItemField;
    // Builds the setter of a typed column. When the order is only shown it returns an empty
    // std::function, so the column takes no input. Otherwise the cell's text goes to doc->type
    // with the item field, and that call's result says whether the value was taken.
    auto typed = [doc, editable](ItemField field) -> std::function<bool(Item&, const QVariant&)> {
        if (!editable)
            return {};
        return [doc, field](Item& item, const QVariant& value) { return doc->type(item, field, value.toString()); };
    };
    // Amount and dispatch time get no setter, so they are never typed even in an editable grid;
    // the amount is only read from the item as the document computes it.
    return {
        {QStringLiteral("xmdm"), QStringLiteral("项目代码"), [](const Item& i) { return QVariant(i.xmdm); }, true},
        {QStringLiteral("xmmc"), QStringLiteral("维修项目名称"), [](const Item& i) { return QVariant(i.xmmc); }, false,
         typed(ItemField::Name)},
        {QStringLiteral("man_haur"), QStringLiteral("工时"), [](const Item& i) { return optionalNumber(i.hours); },
         false, typed(ItemField::Hours)},
        {QStringLiteral("gsfl"), QStringLiteral("收费标准"), [](const Item& i) { return optionalNumber(i.rate); },
         false, typed(ItemField::Rate)},
        {QStringLiteral("wxgsjine"), QStringLiteral("金额"),
         [](const Item& i) { return QVariant::fromValue(i.amount); }},
        {QStringLiteral("wx_man"), QStringLiteral("维修人"), [](const Item& i) { return QVariant(i.mechanic); }, false,
         typed(ItemField::Mechanic)},
        {QStringLiteral("wxpg_date"), QStringLiteral("派工时间"),
         [](const Item& i) { return QVariant(i.dispatchTime); }},
        {QStringLiteral("wxremark"), QStringLiteral("备注"), [](const Item& i) { return QVariant(i.remark); }, false,
         typed(ItemField::Remark)},
        {QStringLiteral("wxwg_date"), QStringLiteral("完工时间"),
         [](const Item& i) { return QVariant(i.completionTime); }, true},
    };
}

}  // namespace

// Replaces the hook for all screens at once, because it is a single static.
void RepairOrderScreen::setAfterSave(AfterSave f) { afterSave() = std::move(f); }

// Maps an entry code to a mode; an unknown code gives nullopt, so the caller can refuse to open
// the screen.
std::optional<RepairOrderScreen::Mode> RepairOrderScreen::modeFromCode(const QString& code) {
    if (code == QStringLiteral("WXD"))
        return Mode::New;
    if (code == QStringLiteral("WXDXG"))
        return Mode::Modify;
    if (code == QStringLiteral("CKWXD"))
        return Mode::View;
    return std::nullopt;
}

// The build order matters: addItemGrid creates m_document and m_lineModel, which fillLists, setUp
// and the event filter all use later. The history panel is added second, so it sits at tab index
// 1.
RepairOrderScreen::RepairOrderScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TWX_wxdFrm"));
    setWindowTitle(QStringLiteral("维修单"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolBar());
    layout->addLayout(numberRow());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_tabs, 1);
    auto* reception = new QWidget;
    m_tabs->addTab(reception, QStringLiteral("维修接待"));
    auto* rl = new QVBoxLayout(reception);
    auto* top = new QHBoxLayout;
    top->addWidget(vehicleBox(), 1);
    top->addWidget(customerBox(), 1);
    rl->addLayout(top);
    rl->addWidget(otherBox());
    addItemGrid(rl);

    // The vehicle's history of settled orders.
    m_history = new RepairHistoryPanel(QStringLiteral("js_date"));
    m_tabs->addTab(m_history, QStringLiteral("维修档案"));
    // Switching to the history tab loads it each time; showHistory sends the user back to tab 0
    // when there is no plate or no history.
    ui::on(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            showHistory();
    });
    resize(1000, 680);
}

QHBoxLayout* RepairOrderScreen::toolBar() {
    auto* bar = new QHBoxLayout;
    // Makes one toolbar button that calls a member function and returns it, so the screen can keep
    // it for later showing and hiding.
    auto tool = [&](const char* name, const char* caption, void (RepairOrderScreen::*f)()) {
        QToolButton* b =
            makeToolButton(this, QLatin1String(name), QString::fromUtf8(caption), [this, f] { (this->*f)(); });
        bar->addWidget(b);
        return b;
    };
    m_open = tool("tooldkdj", "打开单据", &RepairOrderScreen::openOrder);
    // "单据取消" runs setUp again: a new order is cleared, and a modified order is reloaded from
    // m_orderNo, which drops unsaved edits.
    m_cancel = tool("tooldjqx", "单据取消", &RepairOrderScreen::setUp);
    m_void = tool("tooldjzf", "单据作废", &RepairOrderScreen::voidOrder);
    m_completeNew = tool("toolwczd", "完成制单", &RepairOrderScreen::completeNew);
    m_completeModify = tool("toolwcxg", "完成修改", &RepairOrderScreen::completeModify);
    m_print = tool("toolprint", "打印接待单", &RepairOrderScreen::print);
    // Exit goes through the overridden reject(), so an unfinished new order still asks first.
    tool("tooltc", "退出制单", &RepairOrderScreen::reject);
    bar->addStretch(1);
    // F12 completes the order (new or modified, whichever is shown); F3
    // goes back to the plate, the order's search, its text selected;
    // Ctrl+F opens the item catalogue (as it opens a party field's picker).
    ui::pressedByKey(QKeySequence(Qt::Key_F12), {m_completeNew, m_completeModify});
    // F3 sends focus back to the plate and selects its text, so a new plate can be typed straight
    // over it.
    ui::onKey(this, QKeySequence(Qt::Key_F3), [this] {
        QLineEdit* plate = edit("edtcp");
        plate->setFocus(Qt::ShortcutFocusReason);
        plate->selectAll();
    });
    return bar;
}

// The order's number, its reception time and its state.
QHBoxLayout* RepairOrderScreen::numberRow() {
    auto* head = new QHBoxLayout;
    // The number and date are filled by code and only shown, never typed.
    auto readOnly = [&](const char* name, const char* caption, placement::Content content) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);  // shown, not filled: Tab passes over it
        placement::showWhole(e, content);
        head->addWidget(new QLabel(QString::fromUtf8(caption), this));
        head->addWidget(e);
    };
    readOnly("edtwxdh", "维修单号：", placement::Content::DocumentNumber);
    readOnly("edtjdrq", "接待日期：", placement::Content::DateTime);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setObjectName(QStringLiteral("lbzt"));
    m_status->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    head->addWidget(m_status);
    head->addStretch(1);
    return head;
}

// Each logical column takes two grid columns, label then field. For example, column 2 puts the
// label in grid column 4 and the field in grid column 5.
QLineEdit* RepairOrderScreen::addField(QGridLayout* grid, int row, int column, const char* name, const char* caption,
                                       bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    // A field only shown is passed over by Tab; Enter in a field to fill
    // moves on to the next one (the plate's Enter looks the vehicle up).
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);
    else if (qstrcmp(name, "edtcp") != 0)
        ui::enterMovesOn(e);
    // Labels are created from UTF-8 captions, so the Chinese text in the char literals comes out
    // right.
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, column * 2);
    grid->addWidget(e, row, column * 2 + 1);
    return e;
}

QPushButton* RepairOrderScreen::addButton(const char* name, const char* caption, void (RepairOrderScreen::*f)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    ui::on(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); });
    return b;
}

QGroupBox* RepairOrderScreen::vehicleBox() {
    auto* vehicle = new QGroupBox(QStringLiteral("车辆信息"), this);
    auto* vg = new QGridLayout(vehicle);
    QLineEdit* plate = addField(vg, 0, 0, "edtcp", "*车牌号：", false);
    // The plate's query button sits in grid column 2, between the plate field and the VIN label at
    // column 4.
    vg->addWidget(addButton("spbclcx", "查询", &RepairOrderScreen::lookupVehicle), 0, 2);
    placement::showWhole(addField(vg, 0, 2, "edtvin", "VIN码：", true), placement::Content::Vin);
    addField(vg, 1, 0, "edtfdj", "发动机号：", true);
    addField(vg, 1, 2, "edtys", "颜色：", true);
    addField(vg, 2, 0, "edtcx", "车型：", true);
    addField(vg, 2, 2, "edtpp", "品牌：", true);
    vg->addWidget(addButton("btnxg", "修改", &RepairOrderScreen::editVehicle), 3, 1);
    vg->addWidget(addButton("BitBtn2", "新增", &RepairOrderScreen::newVehicle), 3, 3);
    // Enter in the plate looks the vehicle up. The event filter installed next also looks it up
    // when focus leaves a newly typed plate.
    ui::on(plate, &QLineEdit::returnPressed, this, [this] { lookupVehicle(); });
    plate->installEventFilter(this);
    return vehicle;
}

QGroupBox* RepairOrderScreen::customerBox() {
    auto* customer = new QGroupBox(QStringLiteral("客户信息"), this);
    auto* cg = new QGridLayout(customer);
    addField(cg, 0, 0, "edtkhdm", "客户代码：", true);
    addField(cg, 0, 1, "edtkhmc", "*客户名称：", false);
    addField(cg, 1, 0, "edtkhdz", "客户地址：", false);
    addField(cg, 1, 1, "edtyb", "联系QQ号：", false);
    addField(cg, 2, 0, "edtlxr", "联系人：", false);
    addField(cg, 2, 1, "edtdh", "联系电话：", false);
    // The contact button opens a QQ chat with the number typed in "联系QQ号".
    cg->addWidget(addButton("SpeedButton1", "联系", &RepairOrderScreen::contact), 1, 4);
    return customer;
}

QGroupBox* RepairOrderScreen::otherBox() {
    auto* other = new QGroupBox(QStringLiteral("其它信息"), this);
    auto* og = new QGridLayout(other);
    // Makes a combo with its label, using the same two-grid-columns-per-column scheme as addField.
    auto combo = [&](int row, int col, const char* name, const char* caption, bool editable) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        b->setEditable(editable);
        ui::enterMovesOn(b);
        og->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col * 2);
        og->addWidget(b, row, col * 2 + 1);
        return b;
    };
    addField(og, 0, 0, "edtsclc", "上次里程：", true);
    addField(og, 0, 1, "edtbclc", "*本次里程：", false);
    m_fuel = combo(0, 2, "cbyl", "油箱油量：", false);
    // The leading empty entry stands for "no fuel level given".
    m_fuel->addItems({QString(), QStringLiteral("空"), QStringLiteral("1/4"), QStringLiteral("1/2"),
                      QStringLiteral("3/4"), QStringLiteral("满")});
    addField(og, 0, 3, "edtsj", "*送车来人：", false);
    addField(og, 1, 0, "edtzjh", "证件号码：", false);
    m_category = combo(1, 1, "cbwxfl", "*派单分类：", false);
    m_business = combo(1, 2, "cbywfl", "业务类别：", false);
    m_standard = combo(1, 3, "cbsfbz", "*收费标准：", false);
    addField(og, 2, 0, "edtjdy", "接待人员：", true);
    m_salesperson = combo(2, 1, "cbywy", "业务人员：", true);
    m_card = combo(3, 0, "cbhyh", "会员卡号：", false);
    m_rework = new QCheckBox(QStringLiteral("返修车辆"), this);
    m_rework->setObjectName(QStringLiteral("CheckBox1"));
    m_modified = new QCheckBox(QStringLiteral("改装车辆"), this);
    m_modified->setObjectName(QStringLiteral("gzyz"));
    og->addWidget(m_rework, 2, 4);
    og->addWidget(m_modified, 2, 5);
    ui::enterMovesOn(m_rework);
    ui::enterMovesOn(m_modified);
    // QComboBox::activated fires only on a user's choice, so the signal-blocked, programmatic
    // selections in selectText and loadOrder do not reset the order's rate.
    ui::on(m_standard, &QComboBox::activated, this, [this] { chooseStandard(); });
    // A modified vehicle needs a VIN. Without one the box is unticked again with its signals
    // blocked, so this handler does not run a second time.
    ui::on(m_modified, &QCheckBox::toggled, this, [this](bool on) {
        if (on && edit("edtvin")->text().trimmed().isEmpty()) {
            seams::inform(QStringLiteral("改装车辆必须输入地盘号（VIN码），请将信息补充完整。"));
            const QSignalBlocker block(m_modified);
            m_modified->setChecked(false);
        }
    });
    return other;
}

// The items: a grid over the order's document and the buttons below it.
void RepairOrderScreen::addItemGrid(QVBoxLayout* layout) {
    // The document and the line model are children of the screen and live as long as it does.
    m_document = new repairorder::OrderDocument(this);
    m_lineModel = new DocumentLineModel(this);
    m_grid = new EnterMovesOnCells<QTableView>(this);
    m_grid->setObjectName(QStringLiteral("dbgwxxm"));
    m_grid->setModel(m_lineModel);
    // The columns exist only after bindItems, so the binding has to come before hideMarkedColumns.
    bindItems(true);
    hideMarkedColumns(m_grid, m_lineModel);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The mechanic column gets its own delegate, and fillLists hands it the employee names.
    m_grid->setItemDelegateForColumn(m_lineModel->columnIndex(QStringLiteral("wx_man")), new MechanicDelegate(m_grid));
    // The screen filters the grid's events: focus without a charge standard, and Down or Insert on
    // the last row.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("说明：工时费（金额）=工时×收费标准"), this), 1);
    QPushButton* catalogue = addButton("SpeedButton6", "添加项目", &RepairOrderScreen::addItems);
    buttons->addWidget(catalogue);
    // Ctrl+F presses the catalogue button, so it goes through the same checks as a click.
    ui::pressedByKey(QKeySequence(Qt::CTRL | Qt::Key_F), {catalogue});
    buttons->addWidget(addButton("SpeedButton4", "删除项目", &RepairOrderScreen::deleteItem));
    buttons->addWidget(addButton("SpeedButton5", "重置工时", &RepairOrderScreen::resetLabour));
    layout->addLayout(buttons);
}

// Every field access goes through the object name; a name with no QLineEdit behind it makes
// findChild return null.
QLineEdit* RepairOrderScreen::edit(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }

// Only stores the mode. It is applied by setUp, which runs at the first show or when "单据取消" is
// pressed.
void RepairOrderScreen::setMode(Mode mode, const QString& wxNo) {
    m_mode = mode;
    m_orderNo = wxNo.trimmed();
}

// Setup runs once, at the first show, so setMode has to come before show(). Hiding and showing
// again does not reload the order.
void RepairOrderScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        ui::guarded([this] { setUp(); });
    }
}

QString RepairOrderScreen::statusText() const { return m_status->text(); }

// Shows exactly one of the two complete buttons. F12 is bound to both, and the comment there
// relies on only the fitting one being visible.
void RepairOrderScreen::setModifyControls(bool modify) {
    m_completeNew->setVisible(!modify);
    m_completeModify->setVisible(modify);
}

// Hides the toolbar's editing buttons, rebinds the grid so no column takes input, and switches the
// item and vehicle buttons off or on by their object names.
void RepairOrderScreen::setReadOnly(bool readOnly) {
    for (QToolButton* b : {m_open, m_cancel, m_void, m_completeNew, m_completeModify})
        if (readOnly)
            b->setVisible(false);
    bindItems(!readOnly);
    for (const char* name : {"SpeedButton6", "SpeedButton4", "SpeedButton5", "spbclcx", "btnxg", "BitBtn2"})
        findChild<QPushButton*>(QLatin1String(name))->setEnabled(!readOnly);
}

// Rebinds the whole column set; editable false gives columns without setters.
void RepairOrderScreen::bindItems(bool editable) { m_lineModel->bind(m_document, itemColumns(m_document, editable)); }

// Each setUp goes back to the reception tab first, so the history is never shown for a stale
// plate.
void RepairOrderScreen::setUp() {
    m_tabs->setCurrentIndex(0);
    switch (m_mode) {
    case Mode::New: setUpNew(); break;
    case Mode::Modify: loadOrder(m_orderNo); break;
    // View loads like Modify, then turns read-only. It shows the order's stored stage (wxjd) as
    // its status, because loadOrder writes "修改" only outside View.
    case Mode::View: {
        loadOrder(m_orderNo);
        setReadOnly(true);
        const repairorder::Loaded l = repairorder::load(dm(), m_orderNo);
        m_status->setText(l.wxjd);
        m_print->setVisible(true);
        break;
    }
    }
}

// The combos are cleared with their signals blocked and refilled from the database, then left with
// nothing chosen (index -1); loadOrder selects the stored values afterwards. The employee list
// also feeds the mechanic delegate and the default mechanic. With no employees, value(0) gives an
// empty default mechanic.
void RepairOrderScreen::fillLists() {
    const QStringList employees = repairorder::employees(dm());
    for (QComboBox* b : {m_category, m_business, m_standard, m_salesperson}) {
        const QSignalBlocker block(b);
        b->clear();
    }
    m_category->addItems(repairorder::categories(dm()));
    m_business->addItems(repairorder::businessCategories(dm()));
    m_standard->addItems(repairorder::chargeStandards(dm()));
    m_salesperson->addItems(employees);
    for (QComboBox* b : {m_category, m_business, m_standard, m_salesperson})
        b->setCurrentIndex(-1);
    ui::hintWhenEmpty(m_category, QStringLiteral("基础信息→维修派单分类"));
    ui::hintWhenEmpty(m_business, QStringLiteral("基础信息→维修业务分类"));
    ui::hintWhenEmpty(m_standard, QStringLiteral("基础信息→工时收费标准"));
    ui::hintWhenEmpty(m_salesperson, QStringLiteral("基础信息→员工信息管理"));
    const int mechanic = m_lineModel->columnIndex(QStringLiteral("wx_man"));
    static_cast<MechanicDelegate*>(m_grid->itemDelegateForColumn(mechanic))->setNames(employees);
    m_document->setDefaultMechanic(employees.value(0));
}

// The card list: the customer's usable cards after a blank (no card), and
// the order's own card though it was blocked since; empty for a customer
// without cards.
void RepairOrderScreen::fillCards(const QString& khcode, const QString& chosen) {
    const QSignalBlocker block(m_card);
    m_card->clear();
    // A blank or whitespace-only customer code gives no usable cards, without asking the database.
    QStringList cards = khcode.trimmed().isEmpty() ? QStringList() : cards::usableCardsOf(dm(), khcode.trimmed());
    // The order's own card is kept even when it is no longer usable. For example, usable {A, B}
    // and chosen C give the entries "", C, A, B with C selected at index 1.
    if (!chosen.trimmed().isEmpty() && !cards.contains(chosen.trimmed()))
        cards.prepend(chosen.trimmed());
    if (cards.isEmpty())
        return;
    m_card->addItem(QString());
    m_card->addItems(cards);
    // findText returns -1 for a card that is not listed, and qMax turns that into 0, the blank "no
    // card" entry. An empty chosen card also matches the blank at 0.
    m_card->setCurrentIndex(qMax(0, m_card->findText(chosen.trimmed())));
}

// Line edits inside editable combos belong to the combos and are skipped here, so only the
// screen's own fields are cleared.
void RepairOrderScreen::setUpNew() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->parent() == this || !qobject_cast<QComboBox*>(e->parentWidget()))
            e->clear();
    m_fuel->setCurrentIndex(-1);
    fillLists();
    fillCards(QString());
    m_status->setText(QStringLiteral("新建"));
    edit("edtjdy")->setText(session::current().czy);
    // A fresh document number is shown at once. complete() later shows the number the order was
    // actually saved under.
    edit("edtwxdh")->setText(nextDocumentNumber(dm(), QStringLiteral("WX")));
    edit("edtjdrq")->setText(seams::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // A new order starts with no rate and no items until a charge standard is chosen.
    m_document->setOrderRate(Decimal());
    m_document->load({});
    // The cleared plate memory lets the focus-out lookup fire for the first plate typed.
    m_lookedUpPlate.clear();
    m_orderNo.clear();
    setModifyControls(false);
    m_print->setVisible(false);
    edit("edtbclc")->setEnabled(true);
    edit("edtcp")->setFocus();
}

// Selects the text with signals blocked. A text that is not listed clears a fixed combo (index
// -1), while an editable combo, such as the salesperson, keeps it as typed text.
void RepairOrderScreen::selectText(QComboBox* box, const QString& text) {
    const QSignalBlocker block(box);
    const int at = box->findText(text.trimmed());
    if (at >= 0 || !box->isEditable())
        box->setCurrentIndex(at);
    else
        box->setCurrentText(text.trimmed());
}

// An unknown order number only shows a message, and the screen keeps whatever it showed before.
void RepairOrderScreen::loadOrder(const QString& wxNo) {
    const repairorder::Loaded l = repairorder::load(dm(), wxNo);
    if (!l.found) {
        seams::inform(QStringLiteral("维修单不存在。"));
        return;
    }
    // fillLists clears the combos, so it must run before the stored values are selected.
    fillLists();
    const repairorder::Header& h = l.header;
    showTexts(h, false);
    {
        const QSignalBlocker block(m_modified);
        m_modified->setChecked(h.modifiedVehicle);
    }
    selectText(m_fuel, h.yxyl);
    selectText(m_category, h.flmc);
    selectText(m_business, h.ywflmc);
    selectText(m_standard, h.sfbzmc);
    selectText(m_salesperson, h.ywname);
    fillCards(h.khcode, h.hy_no);
    // The order's rate is the standard's current rate while the standard still exists, and the
    // rate stored on the order otherwise.
    m_document->setOrderRate(repairorder::standardRate(dm(), h.sfbzmc).value_or(h.gsfl));
    m_document->load(l.items);
    // New items typed into this order continue the item codes the database already holds for it.
    m_nextItemCode = repairorder::nextItemCode(dm(), h.wx_no);
    m_orderNo = h.wx_no;
    // The plate counts as looked up, so leaving the plate field does not start a new lookup.
    m_lookedUpPlate = h.cpcode;
    if (m_mode != Mode::View) {
        m_status->setText(QStringLiteral("修改"));
        setModifyControls(true);
    }
    m_print->setVisible(true);
}

// A standard the database does not know gives a zero rate.
void RepairOrderScreen::chooseStandard() {
    const std::optional<Decimal> rate = repairorder::standardRate(dm(), m_standard->currentText());
    m_document->setOrderRate(rate.value_or(Decimal()));
}

repairorder::Header RepairOrderScreen::header() const {
    repairorder::Header h;
    for (const HeaderText& t : kHeaderTexts)
        h.*t.field = edit(t.entry)->text().trimmed();
    h.yxyl = m_fuel->currentText().trimmed();
    h.flmc = m_category->currentText().trimmed();
    h.ywflmc = m_business->currentText().trimmed();
    h.sfbzmc = m_standard->currentText().trimmed();
    // The stored rate is read from the chosen standard at save time, not from the document.
    h.gsfl = repairorder::standardRate(dm(), h.sfbzmc).value_or(Decimal());
    h.ywname = m_salesperson->currentText().trimmed();
    h.modifiedVehicle = m_modified->isChecked();
    h.rework = m_rework->isChecked();
    h.hy_no = m_card->currentText().trimmed();
    return h;
}

void RepairOrderScreen::showTexts(const repairorder::Header& h, bool vehicleOnly) {
    for (const HeaderText& t : kHeaderTexts)
        if (t.vehicle || !vehicleOnly)
            edit(t.entry)->setText(h.*t.field);
}

// A blank Header takes the vehicle's values, and only the vehicle fields are shown, so the order's
// own fields stay untouched. The card list is rebuilt for the new customer with no card chosen.
void RepairOrderScreen::takeVehicle(const QVariantMap& row) {
    repairorder::Header h;
    repairorder::takeVehicle(h, row);
    showTexts(h, true);
    fillCards(h.khcode);
    m_lookedUpPlate = h.cpcode;
    focusMileage();
}

// Does the same as takeVehicle for a vehicle handed back by the vehicle editor or the query
// dialog.
void RepairOrderScreen::takeHandedOver(const vehicles::RepairOrderVehicle& v) {
    repairorder::Header h;
    repairorder::takeVehicle(h, v);
    showTexts(h, true);
    fillCards(h.khcode);
    m_lookedUpPlate = h.cpcode;
    focusMileage();
}

// With the vehicle known, this mileage is the next field to fill.
void RepairOrderScreen::focusMileage() {
    // The mileage field may have been disabled, so it is enabled again before it gets focus.
    QLineEdit* mileage = edit("edtbclc");
    mileage->setEnabled(true);
    mileage->setFocus(Qt::OtherFocusReason);
    mileage->selectAll();
}

// A viewed order never looks vehicles up.
void RepairOrderScreen::lookupVehicle() {
    if (m_mode == Mode::View)
        return;
    // An opened order keeps its vehicle; it has to be cancelled (status back to "新建") before a new
    // lookup.
    if (m_status->text() == QStringLiteral("修改")) {
        seams::inform(QStringLiteral("请先取消当前单据。"));
        return;
    }
    const QString plate = edit("edtcp")->text().trimmed();
    // The plate is remembered before the query, so even a plate that finds nothing is not looked
    // up again on focus-out.
    m_lookedUpPlate = plate;
    repairorder::VehicleFilter f;
    f.cpcode = plate;
    const SqlTable rows = repairorder::lookupVehicles(dm(), f);
    // No vehicle found offers to add one; one match is taken at once; several matches open the
    // query dialog, filtered to the plate.
    if (rows.isEmpty()) {
        if (seams::confirm(QStringLiteral("repairorder.addVehicle"),
                           QStringLiteral("输入的信息档案中不存在，确定增加吗？")))
            newVehicle();
        return;
    }
    if (rows.rowCount() == 1) {
        takeVehicle(rows.rowMap(0));
        return;
    }
    VehicleQueryDialog query(this);
    query.setPlateFilter(plate);
    if (modal::run(query) != QDialog::Accepted)
        return;
    if (query.addedVehicle())
        takeHandedOver(*query.addedVehicle());
    else
        takeVehicle(query.chosenVehicle());
}

// The editor hands the added vehicle back through this callback, not through its return value.
void RepairOrderScreen::newVehicle() {
    VehicleEditor editor(this);
    editor.setMode(VehicleEditor::Mode::RepairOrderAdd);
    editor.setRepairOrderWriteBack([this](const vehicles::RepairOrderVehicle& v) { takeHandedOver(v); });
    modal::run(editor);
}

// Editing needs a vehicle found by lookup, shown by both the plate and the customer code being
// filled.
void RepairOrderScreen::editVehicle() {
    if (edit("edtcp")->text().trimmed().isEmpty() || edit("edtkhdm")->text().trimmed().isEmpty()) {
        seams::inform(QStringLiteral("请首先查询要修改的车辆。"), MessageIcon::Warning);
        return;
    }
    VehicleEditor editor(this);
    editor.setMode(VehicleEditor::Mode::RepairOrderEdit);
    editor.setRepairPlate(edit("edtcp")->text().trimmed());
    editor.setRepairOrderWriteBack([this](const vehicles::RepairOrderVehicle& v) { takeHandedOver(v); });
    modal::run(editor);
}

// An empty link means the QQ field holds no number that qqChatLink accepts.
void RepairOrderScreen::contact() {
    const QString link = contactlinks::qqChatLink(edit("edtyb")->text());
    if (link.isEmpty()) {
        seams::inform(QStringLiteral("QQ号不存在。"), MessageIcon::Warning);
        return;
    }
    seams::shell().openDocument(link);
}

// With assign false the codes are worked out on a copy through the free function, only to check
// them. With assign true the document assigns them itself. On failure the charge-standard cell of
// the failing row becomes current.
bool RepairOrderScreen::itemsReady(bool newOrder, bool assign) {
    // Checked on a copy before the question, so a "no" leaves the codes as they were.
    QList<Item> copy = m_document->lines();
    const repairorder::CodeResult r = assign ? m_document->assignCodes(newOrder, m_nextItemCode)
                                             : repairorder::assignItemCodes(copy, newOrder, m_nextItemCode);
    if (!r.ok) {
        seams::inform(r.message);
        m_grid->setCurrentIndex(m_lineModel->index(r.failingRow, m_lineModel->columnIndex(QStringLiteral("gsfl"))));
    }
    return r.ok;
}

void RepairOrderScreen::completeNew() { complete(true); }

void RepairOrderScreen::completeModify() { complete(false); }

// The checks, the question, the item codes and the save; a new order shows
// the number it was stored under and offers its reception slip for printing.
void RepairOrderScreen::complete(bool newOrder) {
    // Moving focus out of the grid lets an open cell editor commit its text before the lines are
    // read.
    edit("edtjdrq")->setFocus();
    if (newOrder)
        m_grid->setCurrentIndex({});
    if (Outcome o = repairorder::checkRequired(header(), m_document->lines()); !o) {
        seams::inform(o.message);
        return;
    }
    // Every item's hours and mechanic are checked before the question, so
    // a "yes" is never followed by a refusal.
    if (!itemsReady(newOrder, false))
        return;
    if (!seams::confirm(QStringLiteral("repairorder.complete"), QStringLiteral("确定完成吗？")))
        return;
    if (!itemsReady(newOrder, true))
        return;
    const QDateTime now = seams::clock().now();
    // A modified order keeps its number and turns into a failure only when saveModified fails. A
    // new order takes the number saveNew returns.
    Posted<QString> saved = Posted<QString>::success(m_orderNo);
    if (newOrder)
        saved = repairorder::saveNew(dm(), header(), m_document->lines(), now);
    else if (const Outcome o = repairorder::saveModified(dm(), header(), m_document->lines(), now); !o)
        saved = Posted<QString>::failure(o.message);
    if (!saved) {
        seams::inform(saved.message);
        return;
    }
    if (newOrder) {
        // The number saved can differ from the one shown at setup, so it is written back before
        // printing.
        edit("edtwxdh")->setText(saved.value);
        if (seams::askYesNo(QStringLiteral("repairorder.print"), QStringLiteral("是否打印接待单?")))
            printing::printDocument(dm(), repairorder::receptionPrint(dm(), saved.value), printing::PrintAction::Print,
                                    this);
    }
    notifySaved(saved.value);
    accept();
}

// Esc and "退出制单" both land here. Only a visible new order that has items or a typed plate asks
// first; accept() skips this question.
void RepairOrderScreen::reject() {
    const bool filling =
        m_mode == Mode::New && isVisible() && (m_document->hasLines() || !edit("edtcp")->text().trimmed().isEmpty());
    if (filling && !seams::confirm(QStringLiteral("repairorder.close"),
                                   QStringLiteral("维修单尚未完成，退出将不保存已录入的内容，确定退出吗？"),
                                   QStringLiteral("提示"), MessageIcon::Warning))
        return;
    QDialog::reject();
}

// Voiding needs the session user's right and an opened order. Whether the order still has items is
// passed on to voidOrder.
void RepairOrderScreen::voidOrder() {
    if (!repairorder::mayVoid(dm(), session::current().xh)) {
        seams::inform(QStringLiteral("没有维修单作废权限。"));
        return;
    }
    if (m_orderNo.isEmpty()) {
        seams::inform(QStringLiteral("请先打开要作废的维修单。"));
        return;
    }
    if (!seams::confirm(QStringLiteral("repairorder.void"), QStringLiteral("维修单作废后将不能恢复，确定作废吗？")))
        return;
    const Outcome o =
        repairorder::voidOrder(dm(), m_orderNo, repairorder::VoidFrom::OrderScreen, m_document->hasLines());
    if (!o) {
        seams::inform(o.message);
        return;
    }
    notifySaved(m_orderNo);
    accept();
}

// The chosen order is loaded into the screen without changing its mode, so in New mode it shows
// "修改" and completes as a modification.
void RepairOrderScreen::openOrder() {
    OpenOrdersPicker picker(this);
    if (modal::run(picker) != QDialog::Accepted)
        return;
    const QString wxNo = picker.chosenRecord().value(QStringLiteral("wx_no")).toString();
    if (!wxNo.isEmpty())
        loadOrder(wxNo);
}

// Items need a charge standard. chooseStandard refreshes the document's rate, and the same rate is
// passed to the picker.
void RepairOrderScreen::addItems() {
    if (m_standard->currentIndex() < 0) {
        seams::inform(QStringLiteral("请选择收费标准。"));
        m_standard->setFocus();
        return;
    }
    chooseStandard();
    const Decimal rate = repairorder::standardRate(dm(), m_standard->currentText()).value_or(Decimal());
    RepairItemPicker picker(
        rate,
        [this](const Item& item, bool andReturn) {
            using repairorder::CatalogueTake;
            // A picked item comes with the order's mechanic (the last one
            // named, at first the first employee), as a typed row does.
            Item taken = item;
            if (taken.mechanic.trimmed().isEmpty())
                taken.mechanic = m_document->defaultMechanic();
            // "选中返回" keeps one row per item code, while "项目选中" keeps one row per item name.
            return m_document->takeFromCatalogue(taken,
                                                 andReturn ? CatalogueTake::OnePerCode : CatalogueTake::OnePerName);
        },
        this);
    modal::run(picker);
}

// Deletes the current row only after a yes; with no current cell nothing happens.
void RepairOrderScreen::deleteItem() {
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    if (!seams::confirm(QStringLiteral("repairorder.deleteItem"), QStringLiteral("确实删除吗？")))
        return;
    m_document->removeLine(current.row());
}

// The rate is refreshed from the chosen standard before the labour amounts are reset.
void RepairOrderScreen::resetLabour() {
    chooseStandard();
    m_document->resetLabour();
}

// Only an order with a number can be previewed; completing a new order prints through its own
// question instead.
void RepairOrderScreen::print() {
    if (m_orderNo.isEmpty())
        return;
    printing::printDocument(dm(), repairorder::receptionPrint(dm(), m_orderNo), printing::PrintAction::Preview, this);
}

// With no plate, or no settled order for it, the screen goes back to the reception tab, and only
// the second case says why.
void RepairOrderScreen::showHistory() {
    const QString plate = edit("edtcp")->text().trimmed();
    if (plate.isEmpty()) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (!m_history->load(plate)) {
        m_tabs->setCurrentIndex(0);
        seams::inform(QStringLiteral("此车没有维修档案。"));
        return;
    }
    auto text = [this](const char* name) { return edit(name)->text().trimmed(); };
    m_history->showVehicle(plate, text("edtvin"), text("edtkhmc"), text("edtlxr"));
}

// Passes the saved or voided order number to the shared hook, when one is set.
void RepairOrderScreen::notifySaved(const QString& wxNo) {
    if (afterSave())
        afterSave()(wxNo);
}

// Handles three cases and lets every other event through to QDialog's filter.
bool RepairOrderScreen::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* plate = edit("edtcp");
    if (watched == plate && event->type() == QEvent::FocusOut && m_mode == Mode::New &&
        m_status->text() == QStringLiteral("新建")) {
        // Leaving a typed plate before the vehicle was looked up looks it up.
        const QString text = plate->text().trimmed();
        // A lookup only happens for a changed, non-empty plate with no customer yet. It is queued,
        // so it runs after the focus change has finished rather than inside the focus-out event.
        if (!text.isEmpty() && text != m_lookedUpPlate && edit("edtkhdm")->text().trimmed().isEmpty())
            QMetaObject::invokeMethod(
                this, [this] { ui::guarded([this] { lookupVehicle(); }); }, Qt::QueuedConnection);
    }
    // Entering the grid without a charge standard points the user to the standard combo; the
    // isVisible check keeps this quiet while the screen is being set up.
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_mode != Mode::View &&
        m_standard->currentIndex() < 0 && isVisible()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                seams::inform(QStringLiteral("请选择收费标准。"));
                m_standard->setFocus();
            },
            Qt::QueuedConnection);
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_mode != Mode::View) {
        // Moving down from the last row (or into an empty grid) starts a new typed row.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = m_grid->currentIndex().row();
        const int count = m_document->lineCount();
        // Example: with 3 lines and row 2 current, row equals count - 1, so Down adds a fourth
        // row. An empty grid adds the first row even with no current cell (row -1). The key is
        // consumed, so the view does not move as well.
        if ((key == Qt::Key_Down || key == Qt::Key_Insert) && (count == 0 || row == count - 1) &&
            m_standard->currentIndex() >= 0) {
            addTypedRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The new blank row becomes current at its name cell, the first column a user types into.
void RepairOrderScreen::addTypedRow() {
    m_document->addBlankItem();
    m_grid->setCurrentIndex(
        m_lineModel->index(m_document->lineCount() - 1, m_lineModel->columnIndex(QStringLiteral("xmmc"))));
}
