#include "finance/ui/cashier_query_screens.h"

#include "app/ui/date_range_fields.h"
#include "app/ui/grid_export.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "finance/cashier.h"
#include "finance/ui/cashier_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLineEdit* filterEdit(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    return edit;
}

QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* date = new QDateEdit(seams::clock().now().date(), parent);
    date->setObjectName(QLatin1String(name));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return date;
}

}  // namespace

// ---------------------------------------------------------------- shared frame

CashierQueryScreen::CashierQueryScreen(const QString& name, const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(title);
}

void CashierQueryScreen::layOut(const QList<ToolEntry>& tools, const std::function<QList<QLayout*>()>& makeFilterRows) {
    auto* outer = new QVBoxLayout(this);
    QList<ToolEntry> all{{QStringLiteral("ToolButton1"), QStringLiteral("开始查询"), [this] { startQuery(); }}};
    all += tools;
    all += ToolEntry{QStringLiteral("ToolButton3"), QStringLiteral("数据导出"), [this] { exportGrid(); }};
    all += ToolEntry{QStringLiteral("ToolButton2"), QStringLiteral("退出查询"), [this] { closeScreen(); }};
    outer->addLayout(makeToolRow(this, all));
    for (QLayout* row : makeFilterRows())
        outer->addLayout(row);
    m_model = new SqlTableModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    outer->addWidget(m_grid, 1);
}

void CashierQueryScreen::showColumns(const SqlTable& rows, const Columns& columns) {
    QHash<QString, QString> captions;
    for (const auto& c : columns)
        captions.insert(c.first, c.second);
    m_model->setCaptions(captions);
    m_model->setTable(rows);
    for (int i = 0; i < rows.columns.size(); ++i)
        m_grid->setColumnHidden(i, !captions.contains(rows.columns[i].toLower()));
    QHeaderView* header = m_grid->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        const int logical = rows.columnIndex(columns[i].first);
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), i);
    }
    if (!rows.isEmpty())
        m_grid->selectRow(0);
}

void CashierQueryScreen::exportGrid() { exportGridWithDialog(m_grid, windowTitle()); }

void CashierQueryScreen::closeScreen() {
    emit closeRequested();
    const bool deletes = testAttribute(Qt::WA_DeleteOnClose);
    close();
    if (!deletes)
        deleteLater();
}

// ---------------------------------------------------------------- receipts

ReceiptQueryScreen::ReceiptQueryScreen(QWidget* parent)
    : CashierQueryScreen(QStringLiteral("TCW_wxsycxFrm"), QStringLiteral("维修收银查询"), parent) {
    layOut({}, [this]() -> QList<QLayout*> {
        auto* filters = new QHBoxLayout;
        m_sydh = filterEdit(this, filters, "edtsydh", "收银单号：");
        m_wxdh = filterEdit(this, filters, "edtwxdh", "维修单号：");
        m_khm = filterEdit(this, filters, "edtkhm", "客户名称：");
        filters->addWidget(new QLabel(QStringLiteral("结算日期："), this));
        m_from = dateEdit(this, "jsDate1");
        m_to = dateEdit(this, "jsDate2");
        daterangefields::showInitial(m_from, m_to);
        filters->addWidget(m_from);
        filters->addWidget(new QLabel(QStringLiteral("至"), this));
        filters->addWidget(m_to);
        filters->addWidget(daterangefields::makeSpanChoice(this, m_from, m_to));
        filters->addStretch();
        return {filters};
    });
}

void ReceiptQueryScreen::startQuery() {
    if (!m_from->date().isValid() || !m_to->date().isValid() || m_from->date() > m_to->date()) {
        seams::inform(QStringLiteral("请选择日期段。"), MessageIcon::Question);
        return;
    }
    showColumns(cashier::receipts(dm(), m_sydh->text(), m_wxdh->text(), m_khm->text(), m_from->date(), m_to->date()),
                {{QStringLiteral("sy_no"), QStringLiteral("收银单号")},
                 {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                 {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                 {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                 {QStringLiteral("khysk"), QStringLiteral("应收金额")},
                 {QStringLiteral("khssk"), QStringLiteral("实收金额")},
                 {QStringLiteral("khqk"), QStringLiteral("欠款金额")},
                 {QStringLiteral("khjbr"), QStringLiteral("客户经办人")},
                 {QStringLiteral("sy_date"), QStringLiteral("结算日期")},
                 {QStringLiteral("fplx"), QStringLiteral("发票类别")},
                 {QStringLiteral("jsfs"), QStringLiteral("结算方式")},
                 {QStringLiteral("czy"), QStringLiteral("操作员")}});
}

// ---------------------------------------------------------------- settled orders

OrderSettlementQueryScreen::OrderSettlementQueryScreen(QWidget* parent)
    : CashierQueryScreen(QStringLiteral("TCW_wxdjscxFrm"), QStringLiteral("维修单结算查询"), parent) {
    layOut({{QStringLiteral("ToolButton4"), QStringLiteral("重新结算"), [this] { resettle(); }}},
           [this]() -> QList<QLayout*> {
               return {makeStateRow(), makeDateRow()};
           });
}

// Order number, plate and customer, and the choice of orders with or without
// an open receivable.
QLayout* OrderSettlementQueryScreen::makeStateRow() {
    auto* row = new QHBoxLayout;
    m_wxdh = filterEdit(this, row, "edtwxdh", "维修单号：");
    m_cp = filterEdit(this, row, "edtcp", "车牌号：");
    m_khm = filterEdit(this, row, "edtkhm", "客户名称：");
    m_open = new QCheckBox(QStringLiteral("查询未结清单据"), this);
    m_open->setObjectName(QStringLiteral("wj"));
    m_closed = new QCheckBox(QStringLiteral("查询已结清单据"), this);
    m_closed->setObjectName(QStringLiteral("yj"));
    row->addWidget(m_open);
    row->addWidget(m_closed);
    row->addStretch();
    // The two choices exclude each other; with neither ticked every order is listed.
    connect(m_open, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_closed->setChecked(false);
    });
    connect(m_closed, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_open->setChecked(false);
    });
    return row;
}

// The reception and settlement date ranges, each applied only when ticked.
QLayout* OrderSettlementQueryScreen::makeDateRow() {
    auto* row = new QHBoxLayout;
    auto dateBox = [&](const char* name, const char* caption, const char* from, const char* to, QDateEdit** d1,
                       QDateEdit** d2) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        *d1 = dateEdit(this, from);
        *d2 = dateEdit(this, to);
        (*d1)->setEnabled(false);
        (*d2)->setEnabled(false);
        row->addWidget(box);
        row->addWidget(*d1);
        row->addWidget(new QLabel(QStringLiteral("至"), this));
        row->addWidget(*d2);
        QDateEdit* a = *d1;
        QDateEdit* b = *d2;
        QComboBox* span = daterangefields::makeSpanChoice(this, a, b);
        span->setEnabled(false);
        row->addWidget(span);
        // Ticking sets the dates to the current month and enables them.
        connect(box, &QCheckBox::toggled, this, [a, b, span](bool on) {
            if (on)
                daterangefields::showInitial(a, b);
            for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(span)})
                w->setEnabled(on);
        });
        return box;
    };
    m_reception = dateBox("jdrq", "接待日期：", "jddate1", "jddate2", &m_jd1, &m_jd2);
    m_settlement = dateBox("jsrq", "结算日期：", "jsdate1", "jsdate2", &m_js1, &m_js2);
    row->addStretch();
    return row;
}

void OrderSettlementQueryScreen::startQuery() {
    cashier::SettlementFilter f;
    f.open = m_open->isChecked()     ? cashier::SettlementFilter::Open::Unsettled
             : m_closed->isChecked() ? cashier::SettlementFilter::Open::Settled
                                     : cashier::SettlementFilter::Open::All;
    f.wxdh = m_wxdh->text();
    f.cph = m_cp->text();
    f.khm = m_khm->text();
    if (m_reception->isChecked())
        f.receptionDates = {m_jd1->date(), m_jd2->date()};
    if (m_settlement->isChecked())
        f.settlementDates = {m_js1->date(), m_js2->date()};
    showColumns(cashier::settledOrders(dm(), f), {{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                                  {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                                  {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                                  {QStringLiteral("gsf"), QStringLiteral("工时费")},
                                                  {QStringLiteral("llf"), QStringLiteral("材料费")},
                                                  {QStringLiteral("wjgf"), QStringLiteral("外加工费")},
                                                  {QStringLiteral("qtfy"), QStringLiteral("其它费用")},
                                                  {QStringLiteral("she"), QStringLiteral("税额")},
                                                  {QStringLiteral("yhjine"), QStringLiteral("优惠额")},
                                                  {QStringLiteral("sjjine"), QStringLiteral("合计金额")},
                                                  {QStringLiteral("khssk"), QStringLiteral("已结金额")},
                                                  {QStringLiteral("khqk"), QStringLiteral("欠款金额")},
                                                  {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                                                  {QStringLiteral("recname"), QStringLiteral("接待员")},
                                                  {QStringLiteral("sy_date"), QStringLiteral("结算日期")},
                                                  {QStringLiteral("czy"), QStringLiteral("收银员")}});
}

void OrderSettlementQueryScreen::resettle() {
    const QModelIndex current = grid()->currentIndex();
    if (model()->rowCount() == 0)
        return;
    const int row = current.isValid() ? current.row() : 0;
    const QString number = model()->text(row, QStringLiteral("wx_no"));
    if (confirmResettle(QStringLiteral("cashier.resettle"), number, [&] { return cashier::reverse(dm(), number); }))
        startQuery();
}
