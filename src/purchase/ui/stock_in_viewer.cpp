#include "purchase/ui/stock_in_viewer.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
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
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The lines as the stock-in's lines grid shows them, the requisition price
// left out and the claim price called the agent's price.
const char* const lineColumns[][2] = {{"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"},
                                      {"rkqty", "入库数量"},  {"units", "单位"},      {"rkdj", "入库单价"},
                                      {"pfprice", "批发价"},  {"xsprice", "零售价"},  {"dlprice", "代理价"},
                                      {"rkjine", "入库金额"}};

}  // namespace

StockInViewer::StockInViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TJH_rkylFrm"));
    setWindowTitle(QStringLiteral("单据查看"));
    auto* outer = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name, const QString& caption, std::function<void()> handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, [handler] { ui::guarded(handler); });
        tools->addWidget(b);
    };
    tool("tobxg", QStringLiteral("单据打印"), [this] { print(); });
    tool("ToolButton6", QStringLiteral("退出编辑"), [this] { reject(); });
    tools->addStretch();
    outer->addLayout(tools);

    m_title = new QLabel(QStringLiteral("入 库 单"), this);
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
    m_numberCaption->setObjectName(QStringLiteral("Label2"));
    m_dateCaption = new QLabel(this);
    m_dateCaption->setObjectName(QStringLiteral("Label3"));
    const struct {
        const char* name;
        const char* caption;
        int row, column;
    } layout[] = {{"edtrkdh", "入库单号：", 0, 0}, {"daterk", "入库日期：", 0, 2}, {"edtgys", "供应商：", 0, 4},
                  {"edtlxr", "联系人：", 1, 0},    {"edtdh", "手  机：", 1, 2},    {"edtfplx", "发票类型：", 1, 4},
                  {"edtsl", "税率：", 2, 0},       {"edtck", "仓库：", 2, 2},      {"edtcgy", "采 购 员：", 2, 4},
                  {"edtbz", "备  注：", 3, 0}};
    for (const auto& f : layout) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(placement::widthForCharacters(edit, 9));
        QLabel* caption = edit->objectName() == QLatin1String("edtrkdh")  ? m_numberCaption
                          : edit->objectName() == QLatin1String("daterk") ? m_dateCaption
                                                                          : new QLabel(this);
        caption->setText(QString::fromUtf8(f.caption));
        caption->setBuddy(edit);
        fields->addWidget(caption, f.row, f.column, Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(edit, f.row, f.column + 1, 1, edit->objectName() == QLatin1String("edtbz") ? 5 : 1);
    }

    m_model = new SqlTableModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    outer->addWidget(m_grid, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("StatusPanel0"));
    status->addWidget(m_status, 1);
    outer->addWidget(status);
}

bool StockInViewer::load(const QString& number) {
    const stockin::Stored stored = stockin::load(dm(), number);
    if (stored.header.isEmpty()) {
        seams::warn(QStringLiteral("入库单“%1”不存在。").arg(number.trimmed()));
        return false;
    }
    showDocument(stored);
    return true;
}

void StockInViewer::showDocument(const stockin::Stored& stored) {
    m_stored = stored;
    const bool isReturn = stored.isReturn;
    m_title->setText(isReturn ? QStringLiteral("退 库 单") : QStringLiteral("入 库 单"));
    m_numberCaption->setText(isReturn ? QStringLiteral("退库单号：") : QStringLiteral("入库单号："));
    m_dateCaption->setText(isReturn ? QStringLiteral("退库日期：") : QStringLiteral("入库日期："));
    const SqlTable& h = stored.header;
    auto set = [this](const char* name, const QString& text) {
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(text);
    };
    auto shown = [&h](const char* column) {
        return h.isEmpty() ? QString() : displayText(h.value(0, QLatin1String(column))).trimmed();
    };
    set("edtrkdh", shown("rk_no"));
    set("daterk", shown("rk_date").left(10));
    set("edtgys", shown("gname"));
    set("edtlxr", shown("glxr"));
    set("edtdh", shown("glxphone"));
    set("edtfplx", shown("fplb"));
    set("edtsl", shown("shl"));
    set("edtck", stored.kfname);
    set("edtcgy", shown("cg_name"));
    set("edtbz", shown("rkremark"));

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
    m_status->setText(stockin::storedTotalsText(stored));
}

QString StockInViewer::title() const { return m_title->text(); }

QString StockInViewer::statusText() const { return m_status->text(); }

bool StockInViewer::print() {
    if (m_stored.header.isEmpty())
        return false;
    const printing::PrintResult r = printing::printDocument(dm(), stockin::printRequest(m_stored, m_title->text()),
                                                            printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

void StockInViewer::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!m_columnsFitted) {
            fitColumns(m_grid, placement::widthForCharacters(m_grid, 14));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}

// ---------------------------------------------------------------- opening a stored document

StockInDocumentPicker::StockInDocumentPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TJH_djdkFrm"));
    setWindowTitle(QStringLiteral("入库单据打开"));
    setQuery(stockin::storedDocumentsQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("rk_no"), QStringLiteral("入库单号")},
                                        {QStringLiteral("rk_date"), QStringLiteral("入库日期")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                        {QStringLiteral("fplb"), QStringLiteral("发票类型")},
                                        {QStringLiteral("hjjine_hs"), QStringLiteral("总金额")},
                                        {QStringLiteral("kfname"), QStringLiteral("仓库")},
                                        {QStringLiteral("cg_name"), QStringLiteral("采购员")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")}});
    grid()->setToolTip(QStringLiteral("双击 或 按回车 打开单据"));
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
}
