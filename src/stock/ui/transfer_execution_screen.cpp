/*
 * A screen that lists pending transfer documents and shows the lines, source and target of the
 * chosen one. refresh reloads the list and loads the first document. Choosing another row loads it
 * only after any quantity correction in progress has been written. "信息修改" makes the quantity
 * column editable. The corrections are written when another document is chosen, when execution
 * starts, or when focus leaves the line grid; if they are refused, the screen stays in correcting
 * mode. A successful execution refreshes the whole screen.
 */
#include "stock/ui/transfer_execution_screen.h"

#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "stock/transfers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Pairs a table column name with the caption shown for it.
struct LineColumn {
    const char* column;
    const char* caption;
};
// The visible columns of a line, then the key columns kept hidden.
const LineColumn lineColumns[] = {
    {"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"},     {"dbjg", "调拨价"},    {"dbqty", "数量"},
    {"units", "单位"},      {"dbhj", "调拨金额"},   {"xsprice", "销售价"}, {"pfprice", "批发价"}, {"chexi", "车系"},
    {"chexing", "车型"},    {"hplace", "货位"},     {"ykfcode", "源仓库"}};
// The positions of "dbqty" and "ykfcode" in lineColumns; reordering that array means changing
// these two as well.
constexpr int qtyColumn = 4;
constexpr int sourceColumn = 12;

// The row height is the font height plus 6 pixels; cells are not edited unless setCorrecting turns
// editing on.
QTableView* grid(QWidget* parent, QStandardItemModel* model, const char* name) {
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

QString warehouseName(int kfcode) {
    // Takes the name of the first depot row, by rowid, that has the given code, and trims it.
    return dm()
        .scalar(QStringLiteral("select kfname from depot where kfcode=:kfh order by rowid"),
                {{QStringLiteral("kfh"), kfcode}})
        .toString()
        .trimmed();
}

}  // namespace

TransferExecutionScreen::TransferExecutionScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TKC_dbqrFrm"));
    setWindowTitle(QStringLiteral("执行调拨"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(
        makeToolRow(this, {{QStringLiteral("ToolButton2"), QStringLiteral("数据刷新"), [this] { refresh(); }},
                           {QStringLiteral("ToolButton4"), QStringLiteral("信息修改"), [this] { startCorrection(); }},
                           {QStringLiteral("ToolButton5"), QStringLiteral("执行调拨"), [this] { executeDocument(); }},
                           {QStringLiteral("ToolButton6"), QStringLiteral("退出调拨"), [this] { close(); }}}));

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* listBox = new QGroupBox(QStringLiteral("调拨单列表"), this);
    auto* listLayout = new QVBoxLayout(listBox);
    // A single column holding the document numbers; the warehouse codes are stored as item data.
    m_documentModel = new QStandardItemModel(0, 1, this);
    m_documentModel->setHorizontalHeaderLabels({QStringLiteral("调拨单号")});
    m_documents = grid(listBox, m_documentModel, "dbgdh");
    m_documents->horizontalHeader()->setStretchLastSection(true);
    listLayout->addWidget(m_documents);
    body->addWidget(listBox, 1);

    auto* detailBox = new QGroupBox(QStringLiteral("调拨明细"), this);
    auto* detail = new QVBoxLayout(detailBox);
    auto* names = new QGridLayout;
    detail->addLayout(names);
    // Puts a caption and a read-only field side by side on grid row 0, at columns column and
    // column + 1.
    auto nameField = [&](const char* object, const char* caption, int column) {
        auto* edit = new QLineEdit(detailBox);
        edit->setObjectName(QLatin1String(object));
        edit->setReadOnly(true);
        auto* label = new QLabel(QString::fromUtf8(caption), detailBox);
        label->setBuddy(edit);
        names->addWidget(label, 0, column);
        names->addWidget(edit, 0, column + 1);
        return edit;
    };
    m_source = nameField("edtyck", "源仓库：", 0);
    m_target = nameField("edtmbk", "目标库：", 2);
    m_lineModel = new QStandardItemModel(this);
    m_lines = grid(detailBox, m_lineModel, "dbgmx");
    // Watches the line grid so that focus leaving it during a correction writes the correction.
    m_lines->installEventFilter(this);
    detail->addWidget(m_lines, 1);
    auto* status = new QStatusBar(detailBox);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("StatusPanel0"));
    status->addWidget(m_status, 1);
    detail->addWidget(status);
    body->addWidget(detailBox, 4);

    ui::on(m_documents, &QTableView::clicked, this, [this](const QModelIndex& i) { loadDocument(i.row()); });
    // Keyboard moves load documents through this signal; the row already loaded is skipped here,
    // and clicks load it again.
    ui::on(m_documents->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
           [this](const QModelIndex& i, const QModelIndex&) {
               if (i.isValid() && i.row() != m_loadedRow)
                   loadDocument(i.row());
           });
}

void TransferExecutionScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The pending list is read only on the first show; after that, only the refresh button reads
    // it.
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { refresh(); });
    }
}

QString TransferExecutionScreen::statusText() const { return m_status->text(); }

void TransferExecutionScreen::refresh() {
    // Leaves correcting mode without writing, so any unsaved quantity edits are dropped with the
    // reload.
    setCorrecting(false);
    m_source->clear();
    m_target->clear();
    m_status->clear();
    m_number.clear();
    m_loadedRow = -1;
    m_lineModel->clear();
    // removeRows keeps the header label, which clear would drop.
    m_documentModel->removeRows(0, m_documentModel->rowCount());
    for (const transfer::Pending& p : transfer::pendingDocuments(dm())) {
        auto* item = new QStandardItem(p.number);
        item->setEditable(false);
        // The source and target codes ride on the item so that loadDocument can show their names
        // without another query.
        item->setData(p.ykfcode, Qt::UserRole);
        item->setData(p.xkfcode, Qt::UserRole + 1);
        m_documentModel->appendRow(item);
    }
    if (m_documentModel->rowCount() > 0) {
        m_documents->selectRow(0);
        loadDocument(0);
    }
}

void TransferExecutionScreen::loadDocument(int row) {
    // Out-of-range rows are ignored. If a correction in progress cannot be written, the current
    // document stays loaded. If it is written, finishCorrection reloads the old document first,
    // and this call then loads the new row.
    if (row < 0 || row >= m_documentModel->rowCount() || (m_correcting && !finishCorrection()))
        return;
    const QStandardItem* entry = m_documentModel->item(row);
    m_number = entry->text().trimmed();
    m_loadedRow = row;
    const SqlTable lines = transfer::documentLines(dm(), m_number);
    // clear also drops the headers, so they are set again from lineColumns.
    m_lineModel->clear();
    QStringList captions;
    for (const LineColumn& c : lineColumns)
        captions << QString::fromUtf8(c.caption);
    m_lineModel->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < lines.rowCount(); ++r) {
        QList<QStandardItem*> items;
        for (const LineColumn& c : lineColumns) {
            const QVariant v = lines.value(r, QLatin1String(c.column));
            // Double values are formatted with numberText; every other value uses the table's own
            // text.
            auto* item = new QStandardItem(v.typeId() == QMetaType::Double ? numberText(v.toDouble())
                                                                           : lines.text(r, QLatin1String(c.column)));
            item->setEditable(false);
            items << item;
        }
        m_lineModel->appendRow(items);
    }
    // The source code is kept in each row for the corrections but not shown.
    m_lines->setColumnHidden(sourceColumn, true);
    m_source->setText(warehouseName(entry->data(Qt::UserRole).toInt()));
    m_target->setText(warehouseName(entry->data(Qt::UserRole + 1).toInt()));
    m_status->setText(transfer::executionStatus(lines));
}

void TransferExecutionScreen::setCorrecting(bool on) {
    m_correcting = on;
    // Only the quantity cells become editable; the grid's edit triggers are switched on or off
    // with them.
    for (int r = 0; r < m_lineModel->rowCount(); ++r)
        if (QStandardItem* item = m_lineModel->item(r, qtyColumn))
            item->setEditable(on);
    m_lines->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TransferExecutionScreen::startCorrection() {
    if (m_number.isEmpty() || m_lineModel->rowCount() == 0)
        return;
    setCorrecting(true);
    m_lines->setFocus();
    // Starts editing at the first line's quantity.
    m_lines->setCurrentIndex(m_lineModel->index(0, qtyColumn));
}

bool TransferExecutionScreen::finishCorrection() {
    if (!m_correcting)
        return true;
    QList<transfer::QuantityChange> changes;
    for (int r = 0; r < m_lineModel->rowCount(); ++r) {
        // An empty or unparsable quantity is sent as a default Decimal; correctQuantities decides
        // whether to accept it.
        const std::optional<Decimal> qty = Decimal::parse(m_lineModel->item(r, qtyColumn)->text().trimmed());
        transfer::QuantityChange c;
        // Each line is keyed by its source warehouse, part code and origin, taken from the hidden
        // column and columns 0 and 2.
        c.ykfcode = m_lineModel->item(r, sourceColumn)->text().toInt();
        c.pjcode = m_lineModel->item(r, 0)->text();
        c.parea = m_lineModel->item(r, 2)->text();
        c.dbqty = qty.value_or(Decimal());
        changes << c;
    }
    const Outcome o = transfer::correctQuantities(dm(), m_number, changes);
    if (!o) {
        // If refused, the screen stays in correcting mode with focus back on the lines so the
        // operator can amend them.
        seams::inform(o.message);
        m_lines->setFocus();
        return false;
    }
    setCorrecting(false);
    // Reloads the corrected document from the database by finding its number in the list.
    const QList<QStandardItem*> found = m_documentModel->findItems(m_number);
    if (!found.isEmpty())
        loadDocument(found.first()->row());
    return true;
}

void TransferExecutionScreen::executeDocument() {
    // Blank names mean no document is loaded. A correction in progress is written first, and if it
    // is refused nothing is executed.
    if (m_source->text().isEmpty() || m_target->text().isEmpty() || !finishCorrection())
        return;
    if (!seams::askYesNo(QStringLiteral("transfer.execute"), QStringLiteral("是否确认本单调拨业务？")))
        return;
    const Outcome o = transfer::execute(dm(), m_number);
    if (!o) {
        seams::warn(o.message);
        return;
    }
    // The list is read again after execution, and the first pending document, if any, is loaded.
    refresh();
}

bool TransferExecutionScreen::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the lines while correcting writes the corrections; the focus
    // going into a cell's editor is no leaving.
    if (watched == m_lines && event->type() == QEvent::FocusOut && m_correcting) {
        // If focus left for nothing, or for a widget outside the grid, the correction is written.
        const QWidget* now = QApplication::focusWidget();
        if (!now || !m_lines->isAncestorOf(now))
            ui::guarded([this] { finishCorrection(); });
    }
    return QWidget::eventFilter(watched, event);
}
