/*
 * Reconciles settled repair orders with the parts issued to them. The upper pane lists orders
 * matching a required settling-date range and the optional text filters. Each answer stores the
 * full rows in m_orders and shows the first order; after that, every current-row change of the
 * order grid calls showOrder. showOrder fills the read-only fields and reloads the issued-part
 * lines through costcheck::issuedParts, taking the fee and cost from the last line.
 */
#include "reports/ui/cost_check_report.h"

#include "app/ui/guard.h"
#include "data/database.h"
#include "data/table_model.h"
#include "reports/business_reports.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Creates a read-only edit on the group box, adds it as a captioned form row and returns it so
// showOrder can set its text.
QLineEdit* detailField(QWidget* parent, QFormLayout* form, const char* name, const char* caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    form->addRow(QString::fromUtf8(caption), edit);
    return edit;
}

}  // namespace

CostCheckReport::CostCheckReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TCW_cbqdFrm"));
    setWindowTitle(QStringLiteral("维修成本对账"));
    auto* orders = addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                                          {{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                           {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                           {QStringLiteral("khmc"), QStringLiteral("客户名称")}}));
    orders->addFilter(reportfilters::dates("dcDate1", "结算日期：", "dcDate2", "至"));
    orders->addFilter(reportfilters::text("edtkhmc", "客户名称："));
    orders->addFilter(reportfilters::text("edtwxdh", "维修单号："));
    orders->addFilter(reportfilters::text("edtcp", "车牌号码："));
    orders->setMaker(
        rangedMaker(QStringLiteral("dcDate1"), [](const Db& db, const ReportRange& range, const ListFilterValues& v) {
            // The filter is passed positionally as from, to, plate, order number, customer.
            return costcheck::settledOrders(db, {range.from, range.to, v.value(QStringLiteral("edtcp")).toString(),
                                                 v.value(QStringLiteral("edtwxdh")).toString(),
                                                 v.value(QStringLiteral("edtkhmc")).toString()});
        }));

    // The group box puts the form of order details to the left of the issued-part grid, which
    // takes the stretch.
    auto* details = new QGroupBox(this);
    auto* form = new QFormLayout();
    m_plate = detailField(details, form, "edtmcp", "车 牌 号：");
    m_customer = detailField(details, form, "edtmkhmc", "客户名称：");
    m_settled = detailField(details, form, "edtmjsrq", "结算日期：");
    m_fee = detailField(details, form, "edtmclf", "材 料 费：");
    m_cost = detailField(details, form, "edtmclcb", "成本：");
    m_lines = new ReportPane(details, QStringLiteral("DBGrid2"),
                             {{QStringLiteral("ll_no"), QStringLiteral("领料单号")},
                              {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                              {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                              {QStringLiteral("parea"), QStringLiteral("产地")},
                              {QStringLiteral("llqty"), QStringLiteral("数量")},
                              {QStringLiteral("units"), QStringLiteral("单位")},
                              {QStringLiteral("costprice"), QStringLiteral("成本")},
                              {QStringLiteral("llprice"), QStringLiteral("单价")},
                              {QStringLiteral("cbje"), QStringLiteral("成本额")},
                              {QStringLiteral("lljine"), QStringLiteral("金额")}});
    auto* row = new QHBoxLayout(details);
    row->addLayout(form);
    row->addWidget(m_lines, 1);
    addBelow(details);

    addTool(QStringLiteral("ToolButton3"), QStringLiteral("开始查询"), [orders] { orders->run(); });
    // The orders come with their settling date, which the grid leaves out; the first is chosen.
    ui::on(orders, &ReportPane::answered, this, [this, orders](const SqlTable& rows, const ListFilterValues&) {
        m_orders = rows;
        // An empty answer passes -1, which blanks the fields and lines. Otherwise row 0 is shown
        // directly, so the details appear even if selecting it does not change the current row.
        showOrder(rows.isEmpty() ? -1 : 0);
        if (!rows.isEmpty())
            orders->grid()->selectRow(0);
    });
    addTool(QStringLiteral("ToolButton2"), QStringLiteral("退出对账"), [this] { closeScreen(); });
    ui::on(orders->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
           [this](const QModelIndex& current, const QModelIndex&) { showOrder(current.row()); });
}

void CostCheckReport::showOrder(int row) {
    const SqlTable& orders = m_orders;
    // Fields are cleared first, so an out-of-range row leaves them all blank.
    for (QLineEdit* edit : {m_plate, m_customer, m_settled, m_fee, m_cost})
        edit->clear();
    if (row < 0 || row >= orders.rowCount()) {
        m_lines->setRows({});
        return;
    }
    const SqlTable lines = costcheck::issuedParts(dm(), orders.text(row, QStringLiteral("wx_no")));
    m_lines->setRows(lines);
    // The last line is taken as the totals row; for example, three part lines plus totals give
    // rowCount 4 and index 3.
    const int totals = lines.rowCount() - 1;
    m_plate->setText(orders.text(row, QStringLiteral("cpcode")));
    m_customer->setText(orders.text(row, QStringLiteral("khmc")));
    // The settling date is a field of the stored rows only, shown here through displayText.
    m_settled->setText(displayText(orders.value(row, QStringLiteral("js_date"))));
    m_fee->setText(lines.decimal(totals, QStringLiteral("lljine")).toString());
    m_cost->setText(lines.decimal(totals, QStringLiteral("cbje")).toString());
}
