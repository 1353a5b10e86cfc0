/*
 * Shows one part's master record, its receipts and its issues in a dialog. load() trims and keeps
 * the code and origin, queries receipts and issues first, and returns false without touching any
 * widget when both come back empty. Only then does it fill the read-only fields from the part
 * record and put the two tables into their grids. showColumns hides every column that its caption
 * list does not name. Pressing Enter in edttj reruns the issues query for the kept code and origin
 * with that customer text, and the receipts group is visible only to operators holding T01.
 */
#include "sales/ui/part_information_dialog.h"
#include "app/permissions.h"
#include "app/ui/guard.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/table_model.h"
#include "sales/sales.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Captions are keyed by column name, and each column of the table is looked up lower-cased. A
// listed name must therefore be written in lower case to match, and any column without a caption
// is hidden.
void showColumns(QTableView* grid, SqlTableModel* model, const SqlTable& table, const char* const (*columns)[2],
                 int count) {
    model->setTable(table);
    QHash<QString, QString> captions;
    for (int i = 0; i < count; ++i)
        captions.insert(QLatin1String(columns[i][0]), QString::fromUtf8(columns[i][1]));
    model->setCaptions(captions);
    for (int logical = 0; logical < table.columns.size(); ++logical)
        grid->setColumnHidden(logical, !captions.contains(table.columns[logical].toLower()));
}

const char* const receiptColumns[][2] = {{"rk_no", "入库单号"}, {"gname", "供应商"}, {"rk_date", "入库日期"},
                                         {"rkqty", "入库数"},   {"rkdj", "进价"},    {"hsdj", "含税价"}};
const char* const issueColumns[][2] = {
    {"ck_no", "出库单号"}, {"khmc", "客户名称"}, {"ck_date", "出库日期"}, {"ckqty", "出库数"}, {"ckdj", "出库价格"}};

}  // namespace

PartInformationDialog::PartInformationDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXH_pjxxFrm"));
    setWindowTitle(QStringLiteral("配件信息"));
    auto* outer = new QVBoxLayout(this);

    auto* basics = new QGroupBox(QStringLiteral("配件基本信息"), this);
    auto* grid = new QGridLayout(basics);
    // Laid out three to a row, caption then field: entry i goes to row i/3 at columns (i%3)*2 and
    // +1. For example, edtzl (i=9) lands in row 3, columns 0 and 1.
    const char* const fields[][2] = {{"edtpjh", "配件编号："},  {"edtpjm", "配件名称："}, {"edtcd", "产地："},
                                     {"edtaqkc", "安全库存："}, {"edtdw", "单位："},      {"edtcx", "车系："},
                                     {"edtcxing", "车型："},    {"edtsm", "通用说明："},  {"edtwdj", "参考价："},
                                     {"edtzl", "重量："}};
    int i = 0;
    for (const auto& f : fields) {
        auto* edit = new QLineEdit(basics);
        edit->setObjectName(QLatin1String(f[0]));
        edit->setReadOnly(true);
        auto* caption = new QLabel(QString::fromUtf8(f[1]), basics);
        caption->setBuddy(edit);
        grid->addWidget(caption, i / 3, (i % 3) * 2, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(edit, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    auto* close = new QPushButton(QStringLiteral("关闭"), basics);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    // Without this, pressing Enter in the issues filter could also press the close button and shut
    // the dialog.
    close->setAutoDefault(false);
    // Placed in row 3, column 5, the last cell of the row that holds only edtzl.
    grid->addWidget(close, 3, 5, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    outer->addWidget(basics);

    m_receiptsBox = new QGroupBox(QStringLiteral("入库信息"), this);
    auto* receipts = new QVBoxLayout(m_receiptsBox);
    m_receiptsModel = new SqlTableModel(this);
    m_receipts = makeReadOnlyGrid(m_receiptsBox, m_receiptsModel, QStringLiteral("DBGrid1"));
    receipts->addWidget(m_receipts);
    // Both grids get stretch factor 1, so they share any extra height equally and the fields above
    // keep their size.
    outer->addWidget(m_receiptsBox, 1);

    auto* issuesBox = new QGroupBox(QStringLiteral("出库信息"), this);
    auto* issues = new QVBoxLayout(issuesBox);
    auto* filterRow = new QHBoxLayout;
    m_filter = new QLineEdit(issuesBox);
    m_filter->setObjectName(QStringLiteral("edttj"));
    auto* filterCaption = new QLabel(QStringLiteral("客户名称："), issuesBox);
    filterCaption->setBuddy(m_filter);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(m_filter);
    filterRow->addStretch();
    issues->addLayout(filterRow);
    m_issuesModel = new SqlTableModel(this);
    m_issues = makeReadOnlyGrid(issuesBox, m_issuesModel, QStringLiteral("DBGrid2"));
    issues->addWidget(m_issues);
    outer->addWidget(issuesBox, 1);
    ui::on(m_filter, &QLineEdit::returnPressed, this, [this] { filterIssues(); });
}

bool PartInformationDialog::load(const QString& pjcode, const QString& parea) {
    // These trimmed values are kept for filterIssues, which queries the same part again later.
    m_code = pjcode.trimmed();
    m_area = parea.trimmed();
    const SqlTable receipts = sales::partReceipts(dm(), m_code, m_area);
    const SqlTable issues = sales::partIssues(dm(), m_code, m_area);
    // On false the fields and grids keep whatever an earlier load put in them.
    if (receipts.isEmpty() && issues.isEmpty())
        return false;
    const SqlTable part = sales::partRecord(dm(), m_code, m_area);
    auto set = [&](const char* name, const char* column) {
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(part.isEmpty() ? QString() : displayText(part.value(0, QLatin1String(column))).trimmed());
    };
    set("edtpjh", "pjcode");
    set("edtpjm", "pjname");
    set("edtcd", "parea");
    set("edtaqkc", "sastock");
    set("edtdw", "units");
    set("edtcx", "chexi");
    set("edtcxing", "chexing");
    set("edtsm", "tongyong");
    set("edtwdj", "wdprice");
    set("edtzl", "weight");
    showColumns(m_receipts, m_receiptsModel, receipts, receiptColumns, int(std::size(receiptColumns)));
    showColumns(m_issues, m_issuesModel, issues, issueColumns, int(std::size(issueColumns)));
    // Purchase prices only for operators with the right to see costs.
    m_receiptsBox->setVisible(permissions::currentHolds(QStringLiteral("T01")));
    return true;
}

void PartInformationDialog::filterIssues() {
    // Before any load the kept code and origin are empty strings, and those are what the query
    // receives.
    showColumns(m_issues, m_issuesModel, sales::partIssues(dm(), m_code, m_area, m_filter->text()), issueColumns,
                int(std::size(issueColumns)));
}

// Uses isHidden rather than isVisible so the answer is right even before the dialog itself is on
// screen.
bool PartInformationDialog::receiptsShown() const { return !m_receiptsBox->isHidden(); }

void PartInformationDialog::setVisible(bool visible) {
    // Fits and centres only on the change from hidden to shown, so showing an already open dialog
    // again does not move it.
    if (visible && !isVisible())
        placement::fitAndCentre(this);
    QDialog::setVisible(visible);
}
