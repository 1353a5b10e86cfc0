#include "stock/ui/transfer_screen.h"

#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "masterdata/lookups.h"
#include "sales/ui/part_information_dialog.h"
#include "sales/ui/quotation_grid.h"
#include "stock/ui/transfer_document_dialog.h"
#include "stock/ui/transfer_line_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString noWarehouse = QStringLiteral("请选择仓库。");

QStringList column(const SqlTable& rows, const char* name) {
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << rows.text(i, QLatin1String(name));
    return values;
}

const quotation_ui::Columns& searchColumns() {
    static const quotation_ui::Columns columns{
        {QStringLiteral("kfname"), QStringLiteral("源仓库")},   {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
        {QStringLiteral("pjname"), QStringLiteral("配件名称")}, {QStringLiteral("parea"), QStringLiteral("产地")},
        {QStringLiteral("qty"), QStringLiteral("数量")},        {QStringLiteral("units"), QStringLiteral("单位")},
        {QStringLiteral("costprice"), QStringLiteral("单价")},  {QStringLiteral("chexi"), QStringLiteral("车系")},
        {QStringLiteral("chexing"), QStringLiteral("车型")},    {QStringLiteral("hplace"), QStringLiteral("货位")}};
    return columns;
}

}  // namespace

QList<DocumentColumn<transfer::Line>> transferLineColumns() {
    using L = transfer::Line;
    auto dec = [](Decimal d) { return QVariant::fromValue(d); };
    return {{QStringLiteral("pjcode"), QStringLiteral("配件编号"), [](const L& l) { return QVariant(l.pjcode); }},
            {QStringLiteral("pjname"), QStringLiteral("配件名称"), [](const L& l) { return QVariant(l.pjname); }},
            {QStringLiteral("parea"), QStringLiteral("产地"), [](const L& l) { return QVariant(l.parea); }},
            {QStringLiteral("dbqty"), QStringLiteral("数量"), [dec](const L& l) { return dec(l.dbqty); }},
            {QStringLiteral("dbjg"), QStringLiteral("调拨价格"), [dec](const L& l) { return dec(l.dbjg); }},
            {QStringLiteral("units"), QStringLiteral("单位"), [](const L& l) { return QVariant(l.units); }},
            {QStringLiteral("dbhj"), QStringLiteral("调拨金额"), [dec](const L& l) { return dec(l.dbhj()); }},
            {QStringLiteral("xsprice"), QStringLiteral("零售价"), [dec](const L& l) { return dec(l.prices.xsprice); }},
            {QStringLiteral("pfprice"), QStringLiteral("批发价"), [dec](const L& l) { return dec(l.prices.pfprice); }},
            {QStringLiteral("chexi"), QStringLiteral("车系"), [](const L& l) { return QVariant(l.chexi); }},
            {QStringLiteral("chexing"), QStringLiteral("车型"), [](const L& l) { return QVariant(l.chexing); }},
            {QStringLiteral("hplace"), QStringLiteral("货位"), [](const L& l) { return QVariant(l.hplace); }},
            {QStringLiteral("ykfcode"), QStringLiteral("源仓库"), [](const L& l) { return QVariant(l.ykfcode); }, true},
            {QStringLiteral("dbdj"), QStringLiteral("成本价"), [](const L& l) { return QVariant(l.dbdj); }, true},
            {QStringLiteral("rk_no"), QStringLiteral("入库单号"), [](const L& l) { return QVariant(l.rk_no); }, true}};
}

TransferScreen::TransferScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TKC_dbFrm"));
    setWindowTitle(QStringLiteral("配件调拨"));
    m_doc = transfer::newDocument(this);

    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("开始查询"), [this] { searchParts(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("配件信息"), [this] { showPartInformation(); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("调错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成调拨"), [this] { finish(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出调拨"), [this] { closeScreen(); });

    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->setMinimumContentsLength(8);
        return c;
    };
    m_warehouse = combo("cbck", false);
    m_series = combo("cbcx", false);
    m_model = combo("cbcxing", true);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtqttj"));
    m_text->setToolTip(QStringLiteral("条件可以是：配件编号、名称、型号、规格。"));
    m_text->setPlaceholderText(m_text->toolTip());
    addHeaderField(0, 0, QStringLiteral("源仓库名："), m_warehouse);
    addHeaderField(0, 2, QStringLiteral("配件车系："), m_series);
    addHeaderField(0, 4, QStringLiteral("配件车型："), m_model);
    addHeaderField(1, 0, QStringLiteral("其他条件："), m_text, 5);

    auto* box = new QGroupBox(QStringLiteral("查询结果"), this);
    auto* boxLayout = new QVBoxLayout(box);
    m_search = new SqlTableModel(this);
    m_searchGrid = makeReadOnlyGrid(box, m_search, QStringLiteral("dbgcx"));
    m_searchGrid->installEventFilter(this);
    boxLayout->addWidget(m_searchGrid, 1);
    auto* status = new QStatusBar(box);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("  双击配件信息 或 按回车 进行调拨编辑"), status), 1);
    status->addWidget(new QLabel(QStringLiteral("点击标题排序"), status));
    boxLayout->addWidget(status);
    bodyLayout()->addWidget(box, 1);

    setLines(m_doc, QStringLiteral("dbgdb"), QStringLiteral("已选择调拨配件"), transferLineColumns(),
             [this] { return transfer::totalsText(m_doc->totals()); });
    setFlows({.deleteLine = {QStringLiteral("transfer.deleteLine"), QStringLiteral("确定删除吗？")},
              .close = {QStringLiteral("transfer.close"),
                        QStringLiteral("当前调拨单尚未完成，退出将清除已编辑数据，确定退出吗？")},
              .reset = [this] { resetDocument(); }});

    ui::on(m_warehouse, &QComboBox::activated, this, [this] { warehouseChosen(); });
    ui::on(m_series, &QComboBox::activated, this, [this] {
        if (m_kfcode)
            searchParts();
    });
    ui::on(m_text, &QLineEdit::returnPressed, this, [this] { searchParts(); });
    ui::on(m_searchGrid, &QTableView::doubleClicked, this, [this] { addLineFromSearch(); });
}

void TransferScreen::resetDocument() {
    m_doc->reset();
    m_kfcode.reset();
    m_warehouse->clear();
    m_warehouse->addItems(lookups::warehouseNames(dm()));
    m_warehouse->setCurrentIndex(-1);
    m_series->clear();
    m_series->addItem(QString());
    m_series->addItems(column(dm().select(QStringLiteral("select chexi from brandtab order by chexi")), "chexi"));
    m_model->clear();
    m_model->addItems(column(dm().select(QStringLiteral("select chexing from modeltab order by chexing")), "chexing"));
    m_model->setEditText(QString());
    m_text->clear();
    quotation_ui::showTable(m_searchGrid, m_search, SqlTable(), searchColumns());
    m_warehouse->setFocus();
}

void TransferScreen::warehouseChosen() {
    m_kfcode = lookups::warehouseCode(dm(), m_warehouse->currentText());
    searchParts();
}

void TransferScreen::searchParts() {
    if (!m_kfcode) {
        seams::inform(noWarehouse);
        m_warehouse->setFocus();
        return;
    }
    transfer::SearchFilter f;
    f.kfcode = *m_kfcode;
    f.chexi = m_series->currentText();
    f.chexing = m_model->currentText();
    f.text = m_text->text();
    quotation_ui::showTable(m_searchGrid, m_search, transfer::searchParts(dm(), f), searchColumns());
}

void TransferScreen::addLineFromSearch() {
    if (!m_kfcode) {
        seams::inform(noWarehouse);
        m_warehouse->setFocus();
        return;
    }
    const QModelIndex current = m_searchGrid->currentIndex();
    if (m_search->rowCount() == 0 || !current.isValid())
        return;
    const QVariantMap row = m_search->table().rowMap(current.row());
    TransferLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(transfer::lineFromStockRow(row, *m_kfcode), row.value(QStringLiteral("qty")).toDouble(),
                      m_warehouse->currentText().trimmed());
    if (modal::run(editor) == QDialog::Accepted)
        setCurrentLine(m_doc->lineCount() - 1);
}

void TransferScreen::showPartInformation() {
    if (m_search->rowCount() == 0)
        return;
    const QModelIndex current = m_searchGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    PartInformationDialog dialog(this);
    if (dialog.load(m_search->text(row, QStringLiteral("pjcode")), m_search->text(row, QStringLiteral("parea"))))
        modal::run(dialog);
}

void TransferScreen::finish() {
    if (!m_doc->hasLines())
        return;
    TransferDocumentDialog dialog(this);
    dialog.setDocument(m_doc, m_warehouse->currentText().trimmed());
    if (modal::run(dialog) == QDialog::Accepted)
        reset();
}

bool TransferScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_searchGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { addLineFromSearch(); });
            return true;
        }
    }
    return DocumentScreen::eventFilter(watched, event);
}
