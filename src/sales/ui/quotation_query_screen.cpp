#include "sales/ui/quotation_query_screen.h"

#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/quotation_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QuotationQueryScreen::QuotationQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TXH_bjdcxFrm"));
    setWindowTitle(QStringLiteral("报价单查询"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton3"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("ToolButton5"), QStringLiteral("单据查看"), [this] { viewCurrent(); });
    addButton(QStringLiteral("ToolButton4"), QStringLiteral("单据删除"), [this] { removeCurrent(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton1"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
    QList<ListColumn> columns;
    for (const auto& [column, caption] : quotation_ui::headerColumns())
        columns.append({column, caption});
    setGrid(QStringLiteral("DBGrid1"), columns);
    setQuery(quotation::listQuery());
    setTotals(quotation::listTotals());
    ui::on(grid(), &QTableView::doubleClicked, this, [this] { viewCurrent(); });
}

void QuotationQueryScreen::viewCurrent() {
    const QString number = currentText(QStringLiteral("bj_no"));
    if (number.isEmpty())
        return;
    QuotationViewer viewer(this);
    if (viewer.load(number))
        modal::run(viewer);
}

void QuotationQueryScreen::removeCurrent() {
    const QString number = currentText(QStringLiteral("bj_no"));
    if (number.isEmpty())
        return;
    const Operator& op = session::current();
    if (currentText(QStringLiteral("czy")) != op.czy.trimmed()) {
        seams::warn(quotation::notAuthor);
        return;
    }
    if (!seams::confirm(QStringLiteral("quotation.delete"), QStringLiteral("确定删除此报价单吗？")) ||
        !seams::confirm(QStringLiteral("quotation.deleteGap"), QStringLiteral("删除后单号将不连续。")))
        return;
    const Outcome removed = quotation::remove(dm(), number, op.xh, op.czy);
    if (!removed)
        seams::warn(removed.message);
    requery();
}

// ---------------------------------------------------------------- viewer

QuotationViewer::QuotationViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXH_bjdylFrm"));
    setWindowTitle(QStringLiteral("报价单预览"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("报 价 单"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    outer->addWidget(title);

    auto* fields = new QGridLayout;
    outer->addLayout(fields);
    const struct {
        const char* name;
        const char* caption;
        int row, column, span;
    } layout[] = {
        {"edtbjdh", "报价单号：", 0, 0, 1}, {"edtrq", "报价日期：", 0, 2, 1}, {"edtkh", "客户名称：", 1, 0, 1},
        {"edtlxr", "联系人：", 1, 2, 1},    {"edtdh", "电  话：", 1, 4, 1},   {"edtfp", "发票类型：", 2, 0, 1},
        {"edtsl", "税    率：", 2, 2, 1},   {"edtywy", "业务员：", 2, 4, 1},  {"edtbz", "备注信息：", 3, 0, 5}};
    for (const auto& f : layout) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(f.name));
        e->setReadOnly(true);
        e->setMinimumWidth(placement::widthForCharacters(e, 9));
        auto* caption = new QLabel(QString::fromUtf8(f.caption), this);
        caption->setBuddy(e);
        fields->addWidget(caption, f.row, f.column, Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(e, f.row, f.column + 1, 1, f.span);
    }
    placement::showWhole(findChild<QLineEdit*>(QStringLiteral("edtbjdh")), placement::Content::DocumentNumber);
    placement::showWhole(findChild<QLineEdit*>(QStringLiteral("edtrq")), placement::Content::DateTime);
    m_model = new SqlTableModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    outer->addWidget(m_grid, 1);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lbstu"));
    outer->addWidget(m_totals);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = new QPushButton(QStringLiteral("打印"), this);
    print->setObjectName(QStringLiteral("SpeedButton1"));
    print->setAutoDefault(false);
    ui::on(print, &QPushButton::clicked, this, [this] { this->print(); });
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
}

bool QuotationViewer::load(const QString& number) {
    m_stored = quotation::load(dm(), number);
    if (m_stored.isEmpty()) {
        seams::warn(QStringLiteral("此报价单已不存在，可能已被删除。"));
        return false;
    }
    const SqlTable& h = m_stored.header;
    auto set = [this, &h](const char* name, const char* column) {
        if (auto* e = findChild<QLineEdit*>(QLatin1String(name)))
            e->setText(displayText(h.value(0, QLatin1String(column))).trimmed());
    };
    set("edtbjdh", "bj_no");
    set("edtkh", "khmc");
    set("edtlxr", "lxr1");
    set("edtdh", "lxphone1");
    set("edtfp", "fplx");
    set("edtsl", "shl");
    set("edtywy", "jbr");
    set("edtbz", "bjremark");
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("edtrq")))
        e->setText(h.text(0, QStringLiteral("bj_date")));
    quotation_ui::showTable(m_grid, m_model, m_stored.lines, quotation_ui::lineColumns());
    m_totals->setText(quotation::storedTotalsText(m_stored));
    return true;
}

QString QuotationViewer::totalsText() const { return m_totals->text(); }

bool QuotationViewer::print() {
    if (m_stored.isEmpty())
        return false;
    const printing::PrintResult r =
        printing::printDocument(dm(), quotation::printRequest(m_stored), printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

void QuotationViewer::setVisible(bool visible) {
    if (visible && !isVisible()) {
        fitColumns(m_grid, placement::widthForCharacters(m_grid, 12));
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}
