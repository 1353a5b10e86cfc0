#include "sales/ui/sale_viewer.h"
#include "app/ui/guard.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "reports/ui/document_printer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const lineColumns[][2] = {
    {"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"}, {"xsprice", "单价"}, {"xsqty", "数量"},
    {"units", "单位"},      {"xsjine", "金额"},     {"chexi", "车系"}, {"chexing", "车型"}, {"hplace", "货位"}};

}  // namespace

SaleViewer::SaleViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXH_xsylFrm"));
    setWindowTitle(QStringLiteral("单据查看"));
    auto* outer = new QVBoxLayout(this);

    m_title = new QLabel(QStringLiteral("销 售 单"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);
    outer->addWidget(m_title);

    auto* fields = new QGridLayout;
    outer->addLayout(fields);
    m_numberCaption = new QLabel(this);
    m_numberCaption->setObjectName(QStringLiteral("labdh"));
    m_dateCaption = new QLabel(this);
    m_dateCaption->setObjectName(QStringLiteral("labrq"));
    const struct {
        const char* name;
        const char* caption;
        int row, column;
    } layout[] = {{"edtxsdh", "销售单号：", 0, 0},   {"edtrq", "销售日期：", 0, 2},  {"edtkhmc", "客户名称：", 0, 4},
                  {"edtlxr", "联系人/单位：", 1, 0}, {"edtdh", "手机：", 1, 2},      {"edtfplx", "发票类型：", 1, 4},
                  {"edtsl", "税率：", 2, 0},         {"edtywy", "业 务 员：", 2, 2}, {"edtczy", "操作员：", 2, 4},
                  {"edtbz", "备注信息：", 3, 0}};
    for (const auto& f : layout) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(placement::widthForCharacters(edit, 9));
        QLabel* caption = edit->objectName() == QLatin1String("edtxsdh") ? m_numberCaption
                          : edit->objectName() == QLatin1String("edtrq") ? m_dateCaption
                                                                         : new QLabel(this);
        caption->setText(QString::fromUtf8(f.caption));
        caption->setBuddy(edit);
        fields->addWidget(caption, f.row, f.column, Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(edit, f.row, f.column + 1, 1, edit->objectName() == QLatin1String("edtbz") ? 5 : 1);
    }

    m_model = new SqlTableModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid2"));
    outer->addWidget(m_grid, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbstu"));
    outer->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* reprint = new QPushButton(QStringLiteral("重印"), this);
    reprint->setObjectName(QStringLiteral("SpeedButton1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    for (QPushButton* b : {reprint, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(reprint, &QPushButton::clicked, this, [this] { ui::guarded([this] { print(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool SaleViewer::load(const QString& number) {
    const sales::Stored stored = sales::load(dm(), number);
    if (stored.header.isEmpty()) {
        seams::warn(QStringLiteral("销售单“%1”不存在。").arg(number.trimmed()));
        return false;
    }
    showDocument(stored);
    return true;
}

void SaleViewer::showDocument(const sales::Stored& stored) {
    m_stored = stored;
    const bool isReturn = stored.isReturn;
    m_title->setText(isReturn ? QStringLiteral("退 货 单") : QStringLiteral("销 售 单"));
    m_numberCaption->setText(isReturn ? QStringLiteral("退货单号：") : QStringLiteral("销售单号："));
    m_dateCaption->setText(isReturn ? QStringLiteral("退货日期：") : QStringLiteral("销售日期："));
    const SqlTable& h = stored.header;
    auto set = [this](const char* name, const QString& text) {
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(text);
    };
    auto shown = [&h](const char* column) {
        return h.isEmpty() ? QString() : displayText(h.value(0, QLatin1String(column))).trimmed();
    };
    set("edtxsdh", shown("xs_no"));
    set("edtrq", shown("xs_date").left(10));
    set("edtkhmc", shown("khmc"));
    set("edtlxr", shown("lxr1"));
    set("edtdh", shown("lxphone1"));
    set("edtfplx", shown("fplx"));
    set("edtsl", shown("shl"));
    set("edtywy", shown("jbr"));
    set("edtczy", shown("czy"));
    set("edtbz", shown("xsremark"));

    m_model->setTable(stored.lines);
    QHash<QString, QString> captions;
    for (const auto& c : lineColumns)
        captions.insert(QLatin1String(c[0]), QString::fromUtf8(c[1]));
    m_model->setCaptions(captions);
    QHeaderView* header = m_grid->horizontalHeader();
    int visual = 0;
    for (const auto& c : lineColumns) {
        const int logical = stored.lines.columnIndex(QLatin1String(c[0]));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    for (int logical = 0; logical < stored.lines.columns.size(); ++logical)
        m_grid->setColumnHidden(logical, !captions.contains(stored.lines.columns[logical].toLower()));
    m_status->setText(sales::storedTotalsText(stored));
}

QString SaleViewer::title() const { return m_title->text(); }

QString SaleViewer::statusText() const { return m_status->text(); }

bool SaleViewer::print() {
    if (m_stored.header.isEmpty())
        return false;
    const printing::PrintResult r =
        printing::printDocument(dm(), sales::printRequest(m_stored), printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

void SaleViewer::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!m_columnsFitted) {
            fitColumns(m_grid, placement::widthForCharacters(m_grid, 14));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}
