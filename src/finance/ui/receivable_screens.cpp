/*
 * Builds the settlement dialog for customer receivables and supplier payables, its partner picker,
 * its editable grid of open entries, and the two-tab settlement query screen. The two static
 * descriptions carry every caption, widget name and side that differs, so one SettlementDialog,
 * PartnerDebtPicker and SettlementEntryModel serve both sides by holding a reference to one of
 * them. In the dialog, searchPartner opens the picker and showPartner loads the chosen partner's
 * entries into the model. The operator then types amounts, or payAll fills them, and settle reads
 * them back through payments() and writes them through the receivables functions. The query screen
 * builds one page per side, and each page loads a partner's entry statement when that partner's
 * row becomes current.
 */
#include "finance/ui/receivable_screens.h"

#include "app/list_model.h"
#include "app/ui/choice_hint.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "masterdata/code_tables.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using receivables::Side;

const SettlementDescription& receivableDescription() {
    // Built once on the first call and returned by reference, so it outlives every dialog, picker
    // and model that keeps a reference to it. The values are positional and must follow the member
    // order of SettlementDescription; two swapped strings would still compile and would only show
    // as wrong captions or widget names.
    static const SettlementDescription d{&receivables::customerSide(),
                                         QStringLiteral("TCW_yskFrm"),
                                         QStringLiteral("应收款结算"),
                                         QStringLiteral("应 收 款 结 算"),
                                         QStringLiteral("客户信息"),
                                         QStringLiteral("edtkhm"),
                                         QStringLiteral("客户名称："),
                                         QStringLiteral("edtys"),
                                         QStringLiteral("应收合计："),
                                         QStringLiteral("欠款金额"),
                                         QStringLiteral("本次收款金额"),
                                         QStringLiteral("请先选择有欠款的客户。"),
                                         QStringLiteral("receivables.settle"),
                                         QStringLiteral("TCW_khyscxFrm"),
                                         QStringLiteral("客户查询"),
                                         QStringLiteral("<--输入客户代码、名称、拼音码。"),
                                         QStringLiteral("客户代码"),
                                         QStringLiteral("客户名称"),
                                         QStringLiteral("应收款")};
    return d;
}

const SettlementDescription& payableDescription() {
    // Same member order as the receivable description; only the side and the supplier wording
    // differ.
    static const SettlementDescription d{
        &receivables::supplierSide(),      QStringLiteral("TCW_yfkFrm"),
        QStringLiteral("应付款结算"),      QStringLiteral("应 付 款 结 算"),
        QStringLiteral("供应商信息"),      QStringLiteral("edtgysm"),
        QStringLiteral("供应商名："),      QStringLiteral("edtyf"),
        QStringLiteral("应付合计："),      QStringLiteral("外欠金额"),
        QStringLiteral("本次付款金额"),    QStringLiteral("请先选择有欠款的供应商。"),
        QStringLiteral("payables.settle"), QStringLiteral("TCW_gysyfcxFrm"),
        QStringLiteral("供应商查询"),      QStringLiteral("<--输入供应商代码、名称、拼音码。"),
        QStringLiteral("供应商代码"),      QStringLiteral("供应商名称"),
        QStringLiteral("应付款")};
    return d;
}

// ---------------------------------------------------------------- picker

PartnerDebtPicker::PartnerDebtPicker(const SettlementDescription& description, QWidget* parent) : PickerDialog(parent) {
    // Both descriptions above set a side, and it is dereferenced here without a check.
    const Side& side = *description.side;
    setObjectName(description.pickerName);
    setWindowTitle(description.pickerTitle);
    setQuery(receivables::partnerPickerQuery(side));
    // The three column names come from the same Side as the query set just above, so the grid
    // shows the partner code, name and balance that query returns.
    setGrid(QStringLiteral("DBGrid1"), {{side.partnerColumn, description.codeCaption},
                                        {side.nameColumn, description.partnerCaption},
                                        {side.balanceColumn, description.balanceTitle}});
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
    // Export writes what the picker currently lists, from its own grid and model, under the
    // picker's title.
    addButton(QStringLiteral("SpeedButton3"), QStringLiteral("导出"),
              [this] { exportListWithDialog(grid(), *model(), windowTitle()); });
    // The hint stands after the search field, the note before the buttons.
    for (QHBoxLayout* row : findChildren<QHBoxLayout*>()) {
        // Rows are found by a widget they already hold, so this loop must run after the search
        // field and SpeedButton1 exist; SpeedButton1 is made by addChooseButtons just above.
        if (row->indexOf(findChild<QLineEdit*>(QStringLiteral("edttj"))) >= 0)
            row->addWidget(new QLabel(description.pickerHint, this));
        else if (row->indexOf(findChild<QPushButton*>(QStringLiteral("SpeedButton1"))) >= 0)
            row->insertWidget(0, new QLabel(QStringLiteral("也可按回车或双击记录选中并返回。"), this));
    }
}

// ---------------------------------------------------------------- open entries

// The open entries of the chosen partner with the amount paid now, which the
// operator types. The settlement lists' rule applies as an amount is entered:
// it never exceeds what is still open on its entry.
class SettlementEntryModel : public QAbstractTableModel {
public:
    // The model keeps a reference to the description, which must outlive it; the two static
    // descriptions do.
    SettlementEntryModel(const SettlementDescription& description, QObject* parent)
        : QAbstractTableModel(parent), m_description(description) {}

    // This order fixes the grid's column order and which columns data() right-aligns (Owed
    // onward); ColumnCount stays last as the count.
    enum Column { Number, DebtDate, Owed, Settled, Payment, ColumnCount };

    void setEntries(const SqlTable& table) {
        // All rows are replaced inside a model reset, so an attached view drops its old indexes
        // and editors; each new row starts with no payment typed.
        beginResetModel();
        m_rows.clear();
        for (int r = 0; r < table.rowCount(); ++r)
            m_rows << Row{table.text(r, m_description.side->numberColumn), table.value(r, QStringLiteral("qk_date")),
                          table.decimal(r, QStringLiteral("qkjine")), table.decimal(r, QStringLiteral("yjjine")),
                          std::nullopt};
        endResetModel();
    }

    // Every entry's open rest: a debt paid in full, a credit used up.
    void payAll() {
        // The open rest replaces any amount typed before: owed 500 and settled 200 give a payment
        // of 300, and an entry already settled in full gets 0 rather than staying empty.
        for (Row& row : m_rows)
            row.payment = row.owed - row.settled;
        // With no rows, index(-1, Payment) would be invalid, so no signal is sent.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, Payment), index(int(m_rows.size()) - 1, Payment));
    }

    // Every row is returned in list order, including rows whose payment is still empty; the empty
    // optional is passed on unchanged to paymentTotal and settle.
    QList<receivables::EntryPayment> payments() const {
        QList<receivables::EntryPayment> out;
        for (const Row& row : m_rows)
            out << receivables::EntryPayment{row.number, row.payment};
        return out;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override {
        // Alignment is answered before the role filter below, which would otherwise return nothing
        // for it; Owed, Settled and Payment are right-aligned.
        if (index.isValid() && role == Qt::TextAlignmentRole && index.column() >= Owed)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Row& row = m_rows.at(index.row());
        switch (index.column()) {
        case Number: return row.number;
        case DebtDate: return displayText(row.debtDate);
        case Owed: return numberText(row.owed.toDouble());
        case Settled: return numberText(row.settled.toDouble());
        // An empty payment shows as an empty cell and, through EditRole, opens an empty editor
        // rather than 0.
        case Payment: return row.payment ? numberText(row.payment->toDouble()) : QString();
        default: return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Only the Payment column with EditRole is written; anything else returns false, so the
        // view keeps the old value.
        if (!index.isValid() || index.column() != Payment || role != Qt::EditRole)
            return false;
        Row& row = m_rows[index.row()];
        const QString text = value.toString().trimmed();
        // Clearing the cell, or typing only spaces, removes the amount instead of setting it to 0.
        if (text.isEmpty()) {
            row.payment.reset();
        } else {
            // Refused with a word, naming the column and the text; the cell keeps its amount.
            const Posted<Decimal> payment =
                receivables::typedPayment(row.owed, row.settled, m_description.paymentCaption, text);
            if (!payment) {
                seams::warn(payment.message);
                return false;
            }
            row.payment = payment.value;
        }
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Only Payment is editable; every other flag comes from the base class.
        if (index.column() == Payment)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Vertical headers and other roles fall back to the base implementation.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case Number: return QStringLiteral("单号");
        case DebtDate: return QStringLiteral("欠款日期");
        case Owed: return m_description.owedCaption;
        case Settled: return QStringLiteral("已结金额");
        case Payment: return m_description.paymentCaption;
        default: return {};
        }
    }

private:
    // One open entry as loaded, plus the amount typed now.
    struct Row {
        QString number;
        QVariant debtDate;
        Decimal owed;
        Decimal settled;
        // Empty means nothing was typed, kept apart from a typed 0 so that a cleared cell stays
        // blank.
        std::optional<Decimal> payment;
    };
    const SettlementDescription& m_description;
    QList<Row> m_rows;
};

// ---------------------------------------------------------------- dialog

namespace {
// Makes a named push button that runs the handler on click. autoDefault is off so that Enter in a
// field of the dialog does not press a button; Enter in the partner field goes to searchPartner
// instead.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, std::function<void()> handler) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    ui::on(b, &QPushButton::clicked, parent, std::move(handler));
    return b;
}
}  // namespace

SettlementDialog::SettlementDialog(const SettlementDescription& description, QWidget* parent)
    : FormDialog(parent), m_description(description) {
    setObjectName(description.objectName);
    setWindowTitle(description.title);
    body()->addWidget(makeBanner());
    // The partner with its balance, the remark, invoice type, payment method
    // and settlement date.
    addSection(
        {description.groupCaption,
         {{QStringLiteral("partner"), description.nameField, description.nameCaption},
          {QStringLiteral("bz"), QStringLiteral("edtbz"), QStringLiteral("备注信息：")},
          {QStringLiteral("balance"), description.balanceField, description.balanceCaption, FieldRule::ReadOnly},
          {QStringLiteral("fplx"), QStringLiteral("cbfp"), QStringLiteral("发票类型："), FieldRule::Choice},
          {QStringLiteral("jsfs"), QStringLiteral("cbfk"), QStringLiteral("付款方式："), FieldRule::Choice},
          {QStringLiteral("date"), QStringLiteral("edtrq"), QStringLiteral("结款日期："), FieldRule::DateTime}}});
    // The search button sits beside the field registered as "partner"; both this button and Enter
    // in that field call searchPartner.
    QWidget* find = button(this, QStringLiteral("spbcx"), QStringLiteral("查询"), [this] { searchPartner(); });
    find->setToolTip(QStringLiteral("按输入的名称查询"));
    addBeside(QStringLiteral("partner"), find);
    // Stretch factor 1 gives the entry grid all spare height. makeEntryGrid also sets m_model and
    // m_grid, which every later method uses, so it has to run here in the constructor.
    body()->addWidget(makeEntryGrid(), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(this, QStringLiteral("spbqbjq"), QStringLiteral("全部结清"), [this] { payAll(); }));
    buttons->addWidget(button(this, QStringLiteral("spbdxjs"), QStringLiteral("单项结算"), [this] { settle(); }));
    buttons->addWidget(button(this, QStringLiteral("spbtc"), QStringLiteral("退出结算"), [this] { reject(); }));
    body()->addLayout(buttons);

    ui::on(entry(QStringLiteral("partner")), &QLineEdit::returnPressed, this, [this] { searchPartner(); });
    // The keys given to addSection above are how fields are found again here and in showPartner
    // and settle; renaming a key means renaming every use.
    QComboBox* invoice = choice(QStringLiteral("fplx"));
    QComboBox* payment = choice(QStringLiteral("jsfs"));
    ui::guarded([&] {
        invoice->addItems(codetables::invoiceTypes(dm()));
        payment->addItems(codetables::paymentMethods(dm()));
    });
    // Both must be chosen before a settlement.
    invoice->setCurrentIndex(-1);
    payment->setCurrentIndex(-1);
    ui::hintWhenEmpty(invoice, QStringLiteral("基础信息→发票类型"));
    ui::hintWhenEmpty(payment, QStringLiteral("基础信息→结算方式类别"));
    resize(720, 480);
}

// The dialog's title in large bold letters across the top.
QWidget* SettlementDialog::makeBanner() {
    auto* banner = new QLabel(m_description.banner, this);
    QFont bannerFont = banner->font();
    // 1.6 times the inherited point size, so 9 pt becomes 14.4 pt.
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.6);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    banner->setAlignment(Qt::AlignCenter);
    return banner;
}

// The partner's open entries; only the payment column is edited.
QTableView* SettlementDialog::makeEntryGrid() {
    // The model is parented to the dialog and freed with it; the grid edits it directly.
    m_model = new SettlementEntryModel(m_description, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With every trigger on, typing in a payment cell opens the editor at once; the other columns
    // stay read-only through flags().
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);
    return m_grid;
}

void SettlementDialog::searchPartner() {
    const Side& side = *m_description.side;
    const QString text = FormDialog::text(QStringLiteral("partner")).trimmed();
    // The owing partners are checked first so the operator gets the side's no-debt message instead
    // of an empty picker; the list itself is not reused, because the picker runs its own query.
    if (receivables::partnersOwing(dm(), side, text).isEmpty()) {
        seams::warn(side.noDebtMessage);
        return;
    }
    PartnerDebtPicker picker(m_description, this);
    // The typed text seeds the picker's search so it opens already filtered.
    picker.setSearchText(text);
    // Cancelling leaves the shown partner, balance and entries unchanged.
    if (modal::run(picker) != QDialog::Accepted)
        return;
    const QVariantMap chosen = picker.chosenRecord();
    // Values are read by the side's column names from the picker's chosen row; the balance shown
    // and later checked in settle is the one the picker listed.
    showPartner(chosen.value(side.partnerColumn).toString(), chosen.value(side.nameColumn).toString(),
                Decimal::fromVariant(chosen.value(side.balanceColumn)));
}

void SettlementDialog::showPartner(const QString& code, const QString& name, Decimal balance) {
    // m_partnerCode is what settle sends; it is trimmed like the name shown.
    m_model->setEntries(receivables::openEntries(dm(), *m_description.side, code));
    m_partnerCode = code.trimmed();
    m_balance = balance;
    setText(QStringLiteral("partner"), name.trimmed());
    setText(QStringLiteral("balance"), numberText(balance.toDouble()));
    // Columns are sized after the new rows are in, so the widths fit this partner's data.
    m_grid->resizeColumnsToContents();
    // The current cell goes to the first payment so the operator can type an amount right away.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, SettlementEntryModel::Payment));
}

void SettlementDialog::payAll() { m_model->payAll(); }

void SettlementDialog::settle() {
    // Each check stops with a message, in this order: a partner with entries, both choices made,
    // the total against the balance, then the operator's confirmation. Nothing is written before
    // all of them pass.
    if (m_partnerCode.isEmpty() || m_model->rowCount() == 0) {
        seams::inform(m_description.noPartnerMessage);
        return;
    }
    if (choice(QStringLiteral("fplx"))->currentIndex() < 0 || choice(QStringLiteral("jsfs"))->currentIndex() < 0) {
        seams::inform(QStringLiteral("请选择发票类型、付款方式。"));
        return;
    }
    // One read of the grid gives both the total checked and confirmed here and the list sent to
    // settle, so what is confirmed is what is written.
    const QList<receivables::EntryPayment> payments = m_model->payments();
    const Decimal total = receivables::paymentTotal(payments);
    // The total is compared with m_balance, the balance shown for the partner; an empty text means
    // the total passes.
    if (const QString refusal = receivables::totalRefusal(total, m_balance); !refusal.isEmpty()) {
        seams::inform(refusal);
        return;
    }
    if (!seams::confirm(m_description.questionId, QStringLiteral("本次结款总金额：") + numberText(total.toDouble()) +
                                                      QStringLiteral(" 元，确定结算吗？")))
        return;
    // The settlement date and remark are read from the "date" and "bz" fields at this moment.
    const Posted<receivables::Settled> out = receivables::settle(
        dm(), *m_description.side,
        {m_partnerCode, payments, dateTime(QStringLiteral("date"))->dateTime(), text(QStringLiteral("bz"))});
    // On failure the dialog stays open with the typed amounts, so the operator can correct them
    // and try again.
    if (!out.ok) {
        seams::warn(out.message);
        return;
    }
    const QString applied = numberText(out.value.applied.toDouble());
    // When the applied amount differs from the typed total, the message reports the amount
    // actually applied.
    if (out.value.applied != out.value.typed)
        seams::inform(QStringLiteral("部分欠款已由他人结清，本次实际结算金额：") + applied + QStringLiteral(" 元。"));
    else
        seams::inform(QStringLiteral("结算完成，本次结算金额：") + applied + QStringLiteral(" 元。"));
    // The dialog closes only after a stored settlement.
    accept();
}

// ---------------------------------------------------------------- query tab

struct SettlementQueryScreen::Page {
    const Side* side;
    QString tabText;
    QString filterName;
    QString partnerGrid;
    QString entryGrid;
    QString partnerCaption;
    QString restCaption;
    QString suffix;  // of the button names: one set per page
};

SettlementQueryScreen::SettlementQueryScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TCW_ysyfcxFrm"));
    setWindowTitle(QStringLiteral("应收/应付结算情况查询"));
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(tabs);
    // One page per side, receivables first; the pages differ only in these values.
    const QList<Page> pages{{&receivables::customerSide(), QStringLiteral("          应收结算明细查询          "),
                             QStringLiteral("edtkhtj"), QStringLiteral("dbgys"), QStringLiteral("dbgysmx"),
                             QStringLiteral("客户名称"), QStringLiteral("剩余应收"), QStringLiteral("1")},
                            {&receivables::supplierSide(), QStringLiteral("          应付结算明细查询          "),
                             QStringLiteral("edtgystj"), QStringLiteral("dbgyf"), QStringLiteral("dbgyfmx"),
                             QStringLiteral("供应商名称"), QStringLiteral("剩余应付"), QStringLiteral("2")}};
    for (const Page& p : pages)
        addPage(tabs, p);
}

// One tab: the partners with entries matching the filter, and the selected
// partner's entries with their count row.
void SettlementQueryScreen::addPage(QTabWidget* tabs, const Page& p) {
    const Side* side = p.side;
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* filter = new QLineEdit(page);
    filter->setObjectName(p.filterName);
    auto* filterLabel = new QLabel(QStringLiteral("查询条件："), page);
    filterLabel->setBuddy(filter);
    top->addWidget(filterLabel);
    top->addWidget(filter, 1);
    // Paged: a shop with many partners in its books shows the first ones at once.
    auto* partners = new ListModel(dm(), page);
    partners->countNothing();  // no count is shown here
    partners->setQuery(receivables::partnerQuery(*side));
    // A failed load shows a warning instead of leaving the grid silently empty.
    connect(partners, &ListModel::queryFailed, page,
            [] { seams::inform(QStringLiteral("查询失败。"), MessageIcon::Warning); });
    partners->setCaptions({{side->partnerColumn, QStringLiteral("代码")}, {side->nameColumn, p.partnerCaption}});
    auto* entries = new SqlTableModel(page);
    entries->setCaptions({{side->numberColumn, QStringLiteral("单号")},
                          {QStringLiteral("qk_date"), QStringLiteral("欠款日期")},
                          {QStringLiteral("qkjine"), QStringLiteral("应付金额")},
                          {QStringLiteral("yjjine"), QStringLiteral("已结金额")},
                          {QStringLiteral("jk_date"), QStringLiteral("结款日期")},
                          {QStringLiteral("syqk"), p.restCaption}});
    QTableView* partnerGrid = makeReadOnlyGrid(page, partners, p.partnerGrid);
    QTableView* entryGrid = makeReadOnlyGrid(page, entries, p.entryGrid);
    entryGrid->setSortingEnabled(false);  // the count row stays last
    // Runs when a partner row becomes current: it reads that row's partner code from the partner
    // model and loads its statement. An invalid index leaves the entries as they are.
    auto showEntries = [partners, entries, entryGrid, side](const QModelIndex& index) {
        if (!index.isValid())
            return;
        entries->setTable(receivables::entryStatement(dm(), *side, partners->text(index.row(), side->partnerColumn)));
        fitColumns(entryGrid, 240);
    };
    auto query = [filter, partners, entries, partnerGrid, side] {
        // The entries are cleared first so that the previous partner's statement is not shown next
        // to a new list; the filter text becomes the "tj" value of the partner query before the
        // reload.
        entries->setTable({});
        partners->setFilterValue(QStringLiteral("tj"), filter->text());
        partners->reloadOrReport();
        fitColumns(partnerGrid, 240);
        // Selecting the first row makes it current, so the currentRowChanged handler below loads
        // its entries; with no partners the entry grid stays empty.
        if (partners->rowCount() > 0)
            partnerGrid->selectRow(0);
    };
    // The suffix keeps button names distinct between the two pages, for example spbcx1 and spbcx2.
    top->addWidget(button(page, QStringLiteral("spbcx") + p.suffix, QStringLiteral("查询"), query));
    top->addWidget(button(page, QStringLiteral("spbdc") + p.suffix, QStringLiteral("导出"),
                          [entryGrid, this] { exportGridWithDialog(entryGrid, windowTitle()); }));
    top->addWidget(button(page, QStringLiteral("spbtc") + p.suffix, QStringLiteral("退出"), [this] { closeScreen(); }));
    layout->addLayout(top);
    auto* grids = new QHBoxLayout;
    grids->addWidget(partnerGrid, 1);
    grids->addWidget(entryGrid, 3);
    layout->addLayout(grids, 1);
    // Enter in the filter runs the same query as the button.
    ui::on(filter, &QLineEdit::returnPressed, page, query);
    ui::on(partnerGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, page,
           [showEntries](const QModelIndex& current, const QModelIndex&) { showEntries(current); });
    tabs->addTab(page, p.tabText);
}

void SettlementQueryScreen::closeScreen() {
    // The signal goes out before close, while the screen is still whole.
    emit closeRequested();
    // In a tab the main window frees the screen on close; elsewhere it frees itself.
    const bool deletes = testAttribute(Qt::WA_DeleteOnClose);
    close();
    // Without the attribute nothing else frees the screen, so it schedules its own deletion.
    if (!deletes)
        deleteLater();
}
