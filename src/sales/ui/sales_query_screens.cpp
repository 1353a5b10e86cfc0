#include "sales/ui/sales_query_screens.h"
#include "app/background_value.h"
#include "app/ui/guard.h"
#include "app/ui/line_colours.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/log.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "sales/sales_queries.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/requisition_viewer.h"
#include "sales/ui/sale_viewer.h"

#include <QDateEdit>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

QLabel* statusPane(QWidget* screen) { return screen->findChild<QLabel*>(QStringLiteral("StatusPanel0")); }

bool rangeChosen(const ListScreen* screen) {
    const auto* from = qobject_cast<QDateEdit*>(screen->filterField(QStringLiteral("derq1")));
    const auto* to = qobject_cast<QDateEdit*>(screen->filterField(QStringLiteral("derq2")));
    return from && to && salesquery::validRange(from->date(), to->date());
}

}  // namespace

// ---------------------------------------------------------------- both

LineQueryScreen::LineQueryScreen(const QString& amountColumn, QWidget* parent)
    : ListScreen(parent), m_amountColumn(amountColumn), m_total(new BackgroundValue(this)) {
    connect(m_total, &BackgroundValue::ready, this, [this](const QVariant& value, bool ok) {
        showResult(
            salesquery::resultText(ok ? model()->totalCount() : 0, ok ? Decimal::fromVariant(value) : Decimal()));
    });
    // Every new result (a query, a title click) resets the model once; the
    // pages fetched while scrolling leave the total alone.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { startTotal(); });
}

void LineQueryScreen::startQuery() {
    if (!rangeChosen(this)) {
        seams::inform(salesquery::missingRange);
        return;
    }
    requery();
}

void LineQueryScreen::startTotal() {
    showResult(QStringLiteral("查询到记录数：%1 条，总金额：正在计算…").arg(model()->totalCount()));
    m_total->start(dm(), salesquery::totalStatement(model()->query(), model()->filterValues(), m_amountColumn));
}

void LineQueryScreen::showResult(const QString& text) {
    m_result = text;
    if (QLabel* pane = statusPane(this))
        pane->setText(m_result);
}

// ---------------------------------------------------------------- sales

SalesQueryScreen::SalesQueryScreen(QWidget* parent) : LineQueryScreen(QStringLiteral("xsjine"), parent) {
    setObjectName(QStringLiteral("TXH_xscxFrm"));
    setWindowTitle(QStringLiteral("配件销售/退货查询"));
    setQuery(salesquery::salesQuery());
    setChoiceSource(QStringLiteral("cbck"), [] { return QStringList{QString()} + lookups::warehouseNames(dm()); });
    setChoiceSource(QStringLiteral("cbcx"), [] { return parts::seriesValues(dm()); });
    setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    setGrid(QStringLiteral("DBGrid1"), outgoingui::storedLineColumns(outgoing::saleKind(), QStringLiteral("单号")) +
                                           QList<ListColumn>{{QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                                             {QStringLiteral("xs_date"), QStringLiteral("日期")},
                                                             {QStringLiteral("chexi"), QStringLiteral("车系")},
                                                             {QStringLiteral("chexing"), QStringLiteral("车型")},
                                                             {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                                             {QStringLiteral("czy"), QStringLiteral("操作员")}});
    setCountText(QStringLiteral("查询到记录数："));
    setHintText(QStringLiteral("点击标题排序，红色表示正常退货"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("开始查询"), [this] { startQuery(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("单据查看"), [this] { viewDocument(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出查询"));
    ui::colourLinesByQuantity(this, QStringLiteral("xsqty"), true);
}

void SalesQueryScreen::viewDocument() {
    if (!hasRows())
        return;
    SaleViewer viewer(this);
    if (viewer.load(currentText(QStringLiteral("xs_no"))))
        modal::run(viewer);
}

// ---------------------------------------------------------------- requisitions

RequisitionQueryScreen::RequisitionQueryScreen(QWidget* parent) : LineQueryScreen(QStringLiteral("lljine"), parent) {
    setObjectName(QStringLiteral("TXH_llcxFrm"));
    setWindowTitle(QStringLiteral("维修领料查询"));
    setQuery(salesquery::requisitionQuery());
    setChoiceSource(QStringLiteral("cbck"), [] { return QStringList{QString()} + lookups::warehouseNames(dm()); });
    setChoiceSource(QStringLiteral("cbcx"), [] { return parts::seriesValues(dm()); });
    setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    setGrid(QStringLiteral("DBGrid1"),
            outgoingui::storedLineColumns(outgoing::requisitionKind(), QStringLiteral("领料单号")) +
                QList<ListColumn>{{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                  {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                  {QStringLiteral("ll_date"), QStringLiteral("日期")},
                                  {QStringLiteral("chexi"), QStringLiteral("车系")},
                                  {QStringLiteral("chexing"), QStringLiteral("车型")},
                                  {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                  {QStringLiteral("czy"), QStringLiteral("操作员")}});
    setCountText(QStringLiteral("查询到记录数："));
    setHintText(QStringLiteral("红色表示退料     点击标题排序"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("开始查询"), [this] { startQuery(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("单据查看"), [this] {
        if (!hasRows())
            return;
        RequisitionViewer viewer(this);
        if (viewer.load(currentText(QStringLiteral("ll_no"))))
            modal::run(viewer);
    });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出查询"));
    ui::colourLinesByQuantity(this, QStringLiteral("llqty"), false);
}
