/*
 * Lists stored quotations with a totals line, and lets the operator view, delete or export the
 * current one. The grid uses the shared header columns, and the query and totals come from the
 * quotation module. Deleting re-reads the list afterwards. QuotationViewer loads one stored
 * quotation into m_stored and fills its fields, lines and totals from it. print uses the same
 * m_stored, so it prints only after a successful load.
 */
#include "sales/ui/quotation_query_screen.h"

#include "app/session.h"
#include "app/ui/document_view.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/quotation_grid.h"

#include <QLineEdit>
#include <QTableView>

QuotationQueryScreen::QuotationQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TXH_bjdcxFrm"));
    setWindowTitle(QStringLiteral("报价单查询"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton3"), QStringLiteral("开始查询"));
    ui::addViewButton(this, QStringLiteral("ToolButton5"), [this] { viewCurrent(); });
    addButton(QStringLiteral("ToolButton4"), QStringLiteral("单据删除"), [this] { removeCurrent(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton1"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
    QList<ListColumn> columns;
    for (const auto& [column, caption] : quotation_ui::headerColumns())
        columns.append({column, caption});
    setGrid(QStringLiteral("DBGrid1"), columns);
    setQuery(quotation::listQuery());
    setTotals(quotation::listTotals());
}

void QuotationQueryScreen::viewCurrent() { ui::viewDocument<QuotationViewer>(this, QStringLiteral("bj_no")); }

void QuotationQueryScreen::removeCurrent() {
    const QString number = currentText(QStringLiteral("bj_no"));
    // An empty number means no current row, so nothing happens.
    if (number.isEmpty())
        return;
    const Operator& op = session::current();
    // The row's czy must match the trimmed operator code, or a warning is shown and nothing is
    // deleted.
    if (currentText(QStringLiteral("czy")) != op.czy.trimmed()) {
        seams::warn(quotation::notAuthor);
        return;
    }
    // Both questions must be confirmed; refusing either one ends the deletion with nothing
    // changed.
    if (!seams::confirm(QStringLiteral("quotation.delete"), QStringLiteral("确定删除此报价单吗？")) ||
        !seams::confirm(QStringLiteral("quotation.deleteGap"), QStringLiteral("删除后单号将不连续。")))
        return;
    // The operator's xh and czy are passed along with the number; a failure's message is shown as
    // a warning.
    const Outcome removed = quotation::remove(dm(), number, op.xh, op.czy);
    if (!removed)
        seams::warn(removed.message);
    // The list is read again even after a failure, so the grid shows what is actually stored.
    requery();
}

// ---------------------------------------------------------------- viewer

QuotationViewer::QuotationViewer(QWidget* parent)
    : DocumentPreview({.objectName = "TXH_bjdylFrm",
                       .title = "报 价 单",
                       .windowTitle = "报价单预览",
                       .fields = {{"edtbjdh", "报价单号：", 0, 0},
                                  {"edtrq", "报价日期：", 0, 2},
                                  {"edtkh", "客户名称：", 1, 0},
                                  {"edtlxr", "联系人：", 1, 2},
                                  {"edtdh", "电  话：", 1, 4},
                                  {"edtfp", "发票类型：", 2, 0},
                                  {"edtsl", "税    率：", 2, 2},
                                  {"edtywy", "业务员：", 2, 4},
                                  {"edtbz", "备注信息：", 3, 0}},
                       .numberField = "edtbjdh",
                       .dateField = "edtrq",
                       .lineColumns = quotation_ui::lineColumnNames()},
                      parent) {}

// m_stored is replaced before the check. When the quotation is missing it is left empty, and print
// then returns false.
bool QuotationViewer::load(const QString& number) {
    m_stored = quotation::load(dm(), number);
    return showFound(!m_stored.isEmpty(), QStringLiteral("此报价单已不存在，可能已被删除。"), [this] {
        // Maps each preview field to its header column; the date is set separately below.
        setFields(m_stored.header, {{"edtbjdh", "bj_no"},
                                    {"edtkh", "khmc"},
                                    {"edtlxr", "lxr1"},
                                    {"edtdh", "lxphone1"},
                                    {"edtfp", "fplx"},
                                    {"edtsl", "shl"},
                                    {"edtywy", "jbr"},
                                    {"edtbz", "bjremark"}});
        setField("edtrq", m_stored.header.text(0, QStringLiteral("bj_date")));
        // The totals text is built from the stored quotation, not recalculated from the grid.
        showLines(m_stored.lines, quotation::storedTotalsText(m_stored));
        // The first line is current, as in the other quotation grids.
        if (auto* grid = findChild<QTableView*>(QStringLiteral("DBGrid1")); grid && grid->model()->rowCount() > 0)
            grid->selectRow(0);
    });
}

bool QuotationViewer::print() {
    if (m_stored.isEmpty())
        return false;
    const printing::PrintResult r =
        printing::printDocument(dm(), quotation::printRequest(m_stored), printing::PrintAction::Print, this);
    // Any other outcome, such as a cancelled print, counts as not printed.
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}
