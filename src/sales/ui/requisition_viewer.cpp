#include "sales/ui/requisition_viewer.h"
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
    {"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"}, {"llprice", "单价"}, {"llqty", "数量"},
    {"units", "单位"},      {"lljine", "金额"},     {"chexi", "车系"}, {"chexing", "车型"}, {"hplace", "货位"}};

}  // namespace

RequisitionViewer::RequisitionViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXH_llylFrm"));
    setWindowTitle(QStringLiteral("单据查看"));
    auto* outer = new QVBoxLayout(this);

    m_title = new QLabel(QStringLiteral("领 料 单"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);
    outer->addWidget(m_title);

    auto* fields = new QGridLayout;
    outer->addLayout(fields);
    const struct {
        const char* name;
        const char* caption;
        int row, column;
    } layout[] = {{"edtlldh", "单号：", 0, 0},     {"edtrq", "日期：", 0, 2},   {"edtkhm", "客户名称：", 0, 4},
                  {"edtwxdh", "维修单号：", 1, 0}, {"edtcp", "车牌号：", 1, 2}, {"edtllr", "领料人：", 1, 4},
                  {"edtbz", "备  注：", 2, 0}};
    for (const auto& f : layout) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(placement::widthForCharacters(edit, 9));
        auto* caption = new QLabel(QString::fromUtf8(f.caption), this);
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
    auto* printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName(QStringLiteral("SpeedButton1"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("SpeedButton2"));
    for (QPushButton* b : {printButton, quit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(printButton, &QPushButton::clicked, this, [this] { ui::guarded([this] { print(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool RequisitionViewer::load(const QString& number) {
    const requisition::Stored stored = requisition::load(dm(), number);
    if (stored.header.isEmpty()) {
        seams::warn(QStringLiteral("领料单“%1”不存在。").arg(number.trimmed()));
        return false;
    }
    showDocument(stored);
    return true;
}

void RequisitionViewer::showDocument(const requisition::Stored& stored) {
    m_stored = stored;
    m_title->setText(requisition::storedTitle(stored));
    const SqlTable& h = stored.header;
    auto set = [this](const char* name, const QString& text) {
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(text);
    };
    auto shown = [&h](const char* column) {
        return h.isEmpty() ? QString() : displayText(h.value(0, QLatin1String(column))).trimmed();
    };
    set("edtlldh", shown("ll_no"));
    set("edtrq", shown("ll_date").left(10));
    set("edtkhm", shown("khmc"));
    set("edtwxdh", shown("wx_no"));
    set("edtcp", shown("cpcode"));
    set("edtllr", shown("jbr"));
    set("edtbz", shown("llremark"));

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
    m_status->setText(requisition::storedTotalsText(stored));
}

QString RequisitionViewer::title() const { return m_title->text(); }

QString RequisitionViewer::statusText() const { return m_status->text(); }

bool RequisitionViewer::print() {
    if (m_stored.header.isEmpty())
        return false;
    const printing::PrintResult r =
        printing::printDocument(dm(), requisition::printRequest(m_stored), printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

void RequisitionViewer::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!m_columnsFitted) {
            fitColumns(m_grid, placement::widthForCharacters(m_grid, 14));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}
