/*
 * Runs the parts quotation tab. The operator chooses a warehouse, which sets m_kfcode and searches
 * that warehouse's stock. A double click or Enter on a result row opens the line editor, which
 * adds the line to m_doc. The lines grid and its totals are bound to m_doc through setLines.
 * "单据打开" replaces m_doc with a stored quotation, and "完成报价" runs the document dialog and starts
 * afresh once it is accepted. m_kfcode is the state shared by these paths. resetDocument clears
 * it, and every search or line addition is refused until a warehouse is chosen again.
 */
#include "sales/ui/quotation_screen.h"
#include "masterdata/lookups.h"

#include "app/permissions.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "sales/ui/part_information_dialog.h"
#include "sales/ui/quotation_document_dialog.h"
#include "sales/ui/quotation_grid.h"
#include "sales/ui/quotation_line_editor.h"
#include "sales/ui/quotation_open_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString noWarehouse = QStringLiteral("请选择仓库。");

// Returns the text of the named column for every row, in row order.
QStringList column(const SqlTable& rows, const char* name) {
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << rows.text(i, QLatin1String(name));
    return values;
}

}  // namespace

// bjjine is computed by the line's amount(); every other column shows a stored field. The last
// three columns carry an extra true argument that the others lack.
QList<DocumentColumn<quotation::Line>> quotationLineColumns() {
    using L = quotation::Line;
    return {
        {QStringLiteral("pjcode"), QStringLiteral("配件编号"), [](const L& l) { return QVariant(l.pjcode); }},
        {QStringLiteral("pjname"), QStringLiteral("配件名称"), [](const L& l) { return QVariant(l.pjname); }},
        {QStringLiteral("parea"), QStringLiteral("产地"), [](const L& l) { return QVariant(l.parea); }},
        {QStringLiteral("bjprice"), QStringLiteral("单价"), [](const L& l) { return QVariant::fromValue(l.price); }},
        {QStringLiteral("bjqty"), QStringLiteral("数量"), [](const L& l) { return QVariant::fromValue(l.qty); }},
        {QStringLiteral("units"), QStringLiteral("单位"), [](const L& l) { return QVariant(l.units); }},
        {QStringLiteral("bjjine"), QStringLiteral("金额"), [](const L& l) { return QVariant::fromValue(l.amount()); }},
        {QStringLiteral("chexi"), QStringLiteral("车系"), [](const L& l) { return QVariant(l.chexi); }},
        {QStringLiteral("chexing"), QStringLiteral("车型"), [](const L& l) { return QVariant(l.chexing); }},
        {QStringLiteral("hplace"), QStringLiteral("货位"), [](const L& l) { return QVariant(l.hplace); }},
        {QStringLiteral("kfcode"), QStringLiteral("仓库"), [](const L& l) { return QVariant(l.kfcode); }, true},
        {QStringLiteral("costprice"), QStringLiteral("成本价"), [](const L& l) { return QVariant(l.costprice); }, true},
        {QStringLiteral("rk_no"), QStringLiteral("入库单号"), [](const L& l) { return QVariant(l.rk_no); }, true}};
}

QuotationScreen::QuotationScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TXH_bjFrm"));
    setWindowTitle(QStringLiteral("配件报价"));
    m_doc = quotation::newDocument(this);

    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("开始查询"), [this] { searchParts(); });
    addToolButton(QStringLiteral("ToolButton7"), QStringLiteral("单据打开"), [this] { openStored(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("配件信息"), [this] { showPartInformation(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("入错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("完成报价"), [this] { finish(); });
    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("退出查询"), [this] { closeScreen(); });

    // ---- search conditions
    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->setMinimumContentsLength(8);
        return c;
    };
    m_warehouse = combo("cbck", false);
    m_series = combo("cbcx", false);
    // Only the car model accepts typed text, which is passed to the search as it stands.
    m_model = combo("cbcxing", true);
    m_priceList = combo("cbjg", false);
    // The item order must match priceColumn: index 0 is retail, 1 wholesale, 2 agent.
    m_priceList->addItems({QStringLiteral("零售价"), QStringLiteral("批发价"), QStringLiteral("代理价")});
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edttj"));
    m_text->setToolTip(QStringLiteral("其他条件可以是：配件编号、名称、助记码。"));
    m_text->setPlaceholderText(m_text->toolTip());
    m_zeroStock = new QCheckBox(QStringLiteral("查询包括库存数量为零的"), this);
    m_zeroStock->setObjectName(QStringLiteral("chcbh0"));
    m_showCost = new QCheckBox(QStringLiteral("查看成本价"), this);
    m_showCost->setObjectName(QStringLiteral("chccbj"));
    addHeaderField(0, 0, QStringLiteral("仓库："), m_warehouse);
    addHeaderField(0, 2, QStringLiteral("车系："), m_series);
    addHeaderField(0, 4, QStringLiteral("配件车型："), m_model);
    addHeaderField(0, 6, QStringLiteral("默认价格："), m_priceList);
    addHeaderField(1, 0, QStringLiteral("其他条件："), m_text, 3);
    headerGrid()->addWidget(m_zeroStock, 1, 4, 1, 2);
    headerGrid()->addWidget(m_showCost, 1, 6, 1, 2);

    // ---- search result
    auto* box = new QGroupBox(QStringLiteral("查询结果"), this);
    auto* boxLayout = new QVBoxLayout(box);
    m_search = new SqlTableModel(this);
    m_searchGrid = makeReadOnlyGrid(box, m_search, QStringLiteral("dbgcx"));
    // Lets eventFilter catch Enter on the search grid before the grid handles it.
    m_searchGrid->installEventFilter(this);
    boxLayout->addWidget(m_searchGrid, 1);
    auto* status = new QStatusBar(box);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("     通过双击选定并打开编辑窗口"), status), 1);
    boxLayout->addWidget(status);
    bodyLayout()->addWidget(box, 1);

    // The totals text is computed again from m_doc each time it is requested.
    setLines(m_doc, QStringLiteral("dbgbj"), QStringLiteral("已选择入报价单配件"), quotationLineColumns(),
             [this] { return quotation::totalsText(m_doc->totals()); });
    // The reset flow calls resetDocument, which refills the conditions and empties the result
    // grid.
    setFlows({.deleteLine = {QStringLiteral("quotation.deleteLine"), QStringLiteral("确定删除吗？")},
              .discard = {QStringLiteral("quotation.discard"),
                          QStringLiteral("取消将清除当前报价单已编辑数据，确定取消吗？")},
              .close = {QStringLiteral("quotation.close"),
                        QStringLiteral("当前报价单尚未完成，退出将清除已编辑数据，确定退出吗？")},
              .reset = [this] { resetDocument(); }});

    // activated fires only on a user's choice, so the clear and refill in resetDocument never
    // start a search.
    ui::on(m_warehouse, &QComboBox::activated, this, [this] { warehouseChosen(); });
    ui::on(m_series, &QComboBox::activated, this, [this] {
        if (m_kfcode)
            searchParts();
        else
            seams::inform(noWarehouse);
    });
    // These signals also fire on programmatic changes, such as resetDocument unticking the cost
    // box; each one re-lays the result columns.
    connect(m_priceList, &QComboBox::currentIndexChanged, this, [this] { priceListChosen(); });
    connect(m_showCost, &QCheckBox::toggled, this, [this] { priceListChosen(); });
    ui::on(m_text, &QLineEdit::returnPressed, this, [this] { searchParts(); });
    ui::on(m_searchGrid, &QTableView::doubleClicked, this, [this] { addLineFromSearch(); });
}

void QuotationScreen::resetDocument() {
    m_doc->reset();
    m_showCost->setChecked(false);
    // The cost box is shown only to holders of permission T01.
    m_showCost->setVisible(permissions::currentHolds(QStringLiteral("T01")));
    // With no warehouse code, searches and line additions are refused until a warehouse is chosen.
    m_kfcode.reset();
    m_warehouse->clear();
    m_warehouse->addItems(lookups::warehouseNames(dm()));
    m_warehouse->setCurrentIndex(-1);
    m_series->clear();
    // The empty first entry lets a search run without a series.
    m_series->addItem(QString());
    m_series->addItems(column(dm().select(QStringLiteral("select chexi from brandtab order by chexi")), "chexi"));
    m_model->clear();
    m_model->addItems(column(dm().select(QStringLiteral("select chexing from modeltab order by chexing")), "chexing"));
    m_model->setEditText(QString());
    m_text->clear();
    // An empty table with no columns clears the result grid.
    quotation_ui::showTable(m_searchGrid, m_search, SqlTable(), {});
}

void QuotationScreen::warehouseChosen() {
    m_kfcode = lookups::warehouseCode(dm(), m_warehouse->currentText());
    searchParts();
}

QString QuotationScreen::priceColumn() const {
    // Index 1 maps to pfprice and 2 to dlprice; 0, or -1 with nothing chosen, maps to retail
    // xsprice.
    switch (m_priceList->currentIndex()) {
    case 1: return QStringLiteral("pfprice");
    case 2: return QStringLiteral("dlprice");
    default: return QStringLiteral("xsprice");
    }
}

void QuotationScreen::priceListChosen() {
    quotation_ui::Columns columns{{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                  {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                  {QStringLiteral("parea"), QStringLiteral("产地")},
                                  {QStringLiteral("qty"), QStringLiteral("数量")},
                                  {QStringLiteral("units"), QStringLiteral("单位")}};
    // isHidden is checked as well, so an operator without T01 never sees the cost column, even if
    // the box is ticked.
    if (!m_showCost->isHidden() && m_showCost->isChecked())
        columns.append({QStringLiteral("costprice"), QStringLiteral("成本价")});
    const QString price = priceColumn();
    // The price column takes the price list's name as its title.
    columns.append({price, m_priceList->currentText()});
    columns.append({{QStringLiteral("chexi"), QStringLiteral("车系")},
                    {QStringLiteral("chexing"), QStringLiteral("车型")},
                    {QStringLiteral("hplace"), QStringLiteral("货位")}});
    // Re-lays the current result with the new columns; no new query is run.
    quotation_ui::showTable(m_searchGrid, m_search, m_search->table(), columns);
}

void QuotationScreen::searchParts() {
    if (!m_kfcode) {
        seams::inform(noWarehouse);
        return;
    }
    quotation::SearchFilter f;
    f.kfcode = *m_kfcode;
    f.chexi = m_series->currentText();
    f.chexing = m_model->currentText();
    f.text = m_text->text();
    f.withZeroStock = m_zeroStock->isChecked();
    m_search->setTable(quotation::searchParts(dm(), f));
    // Lays out the columns for the new result with the current price list and cost setting.
    priceListChosen();
}

void QuotationScreen::addLineFromSearch() {
    if (!m_kfcode) {
        seams::inform(noWarehouse);
        return;
    }
    const QModelIndex current = m_searchGrid->currentIndex();
    // An empty result or no current row adds nothing.
    if (m_search->rowCount() == 0 || !current.isValid())
        return;
    const QVariantMap row = m_search->table().rowMap(current.row());
    auto t = [&row](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    quotation::Line line;
    line.kfcode = *m_kfcode;
    line.pjcode = t("pjcode");
    line.pjname = t("pjname");
    line.parea = t("parea");
    line.units = t("units");
    line.chexi = t("chexi");
    line.chexing = t("chexing");
    line.hplace = t("hplace");
    line.rk_no = t("rk_no");
    line.costprice = row.value(QStringLiteral("costprice")).toDouble();
    // The row's value in the chosen price list's column becomes the editor's default price.
    line.price = Decimal::fromVariant(row.value(priceColumn()));
    // The floor is derived from the row's cost price and the margin of the signed-in operator.
    const auto floor = quotation::priceFloor(line.costprice, quotation::operatorMargin(dm(), session::current().xh));
    QuotationLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(line, row.value(QStringLiteral("qty")).toDouble(), m_warehouse->currentText().trimmed(), floor);
    // An added line is appended last, so the last index becomes the current line.
    if (modal::run(editor) == QDialog::Accepted)
        setCurrentLine(m_doc->lineCount() - 1);
}

void QuotationScreen::showPartInformation() {
    if (m_search->rowCount() == 0)
        return;
    const QModelIndex current = m_searchGrid->currentIndex();
    // With no current row, the first result row is used.
    const int row = current.isValid() ? current.row() : 0;
    PartInformationDialog dialog(this);
    // The dialog is shown only when its load succeeds.
    if (dialog.load(m_search->text(row, QStringLiteral("pjcode")), m_search->text(row, QStringLiteral("parea"))))
        modal::run(dialog);
}

void QuotationScreen::openStored() {
    // The question is asked only when there are lines the opening would replace.
    if (m_doc->hasLines() && !seams::confirm(QStringLiteral("quotation.openStored"),
                                             QStringLiteral("打开报价单将清空现有编辑，确定打开已保存报价单吗？"),
                                             QStringLiteral("提示"), MessageIcon::Warning))
        return;
    QuotationOpenDialog dialog(this);
    dialog.setMode(QuotationOpenDialog::Mode::Quotation);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    const quotation::Stored stored = quotation::load(dm(), dialog.chosenNumber());
    // The quotation may have been deleted between listing and loading.
    if (stored.isEmpty()) {
        seams::warn(QStringLiteral("此报价单已不存在，可能已被删除。"));
        return;
    }
    // The stored header keeps its number, so a later completion keeps that number instead of
    // drawing a new one.
    m_doc->reset(quotation::headerOf(stored));
    m_doc->setLines(quotation::linesOf(stored));
    m_doc->markClean();
}

void QuotationScreen::finish() {
    // A document without lines cannot be completed; the button then does nothing.
    if (!m_doc->hasLines())
        return;
    QuotationDocumentDialog dialog(this);
    dialog.setDocument(m_doc);
    if (modal::run(dialog) == QDialog::Accepted)
        reset();
}

bool QuotationScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_searchGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on a result row adds a line, as a double click does. Returning true keeps the key
        // from reaching the grid.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { addLineFromSearch(); });
            return true;
        }
    }
    return DocumentScreen::eventFilter(watched, event);
}
