#include "sales/ui/quotation_open_dialog.h"

#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "sales/quotations.h"
#include "sales/ui/quotation_grid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QuotationOpenDialog::QuotationOpenDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXH_bjddkFrm"));
    setWindowTitle(QStringLiteral("报价单打开"));
    auto* outer = new QVBoxLayout(this);

    auto* dates = new QHBoxLayout;
    m_from = quotation_ui::makeOptionalDate(this, QStringLiteral("derq1"));
    m_to = quotation_ui::makeOptionalDate(this, QStringLiteral("derq2"));
    auto* fromCaption = new QLabel(QStringLiteral("日期从："), this);
    fromCaption->setBuddy(m_from);
    auto* toCaption = new QLabel(QStringLiteral("至"), this);
    toCaption->setBuddy(m_to);
    dates->addWidget(fromCaption);
    dates->addWidget(m_from);
    dates->addWidget(toCaption);
    dates->addWidget(m_to);
    dates->addStretch();
    outer->addLayout(dates);
    // The list follows the dates once both are given (and again when one is
    // emptied, so it shows every quotation).
    auto requery = [this] { ui::guarded([this] { refresh(); }); };
    connect(m_from, &QDateEdit::dateChanged, this, requery);
    connect(m_to, &QDateEdit::dateChanged, this, requery);

    m_model = new SqlTableModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    m_grid->installEventFilter(this);
    ui::on(m_grid, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("提示：双击 或 按回车 选定记录"), this);
    hint->setObjectName(QStringLiteral("Label3"));
    bottom->addWidget(hint);
    bottom->addStretch();
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    outer->addLayout(bottom);
}

void QuotationOpenDialog::setMode(Mode mode) {
    m_mode = mode;
    setWindowTitle(mode == Mode::Sale ? QStringLiteral("报价单导入") : QStringLiteral("报价单打开"));
}

void QuotationOpenDialog::refresh() {
    quotation::ListFilter filter;
    filter.from = quotation_ui::optionalDate(m_from);
    filter.to = quotation_ui::optionalDate(m_to);
    quotation_ui::showTable(m_grid, m_model, quotation::list(dm(), filter), quotation_ui::headerColumns());
}

void QuotationOpenDialog::chooseCurrent() {
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    // Only the author may reopen or import a quotation.
    if (m_model->text(row, QStringLiteral("czy")) != session::current().czy.trimmed()) {
        seams::inform(quotation::notAuthor);
        return;
    }
    m_chosen = m_model->text(row, QStringLiteral("bj_no"));
    accept();
}

void QuotationOpenDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        m_chosen.clear();
        refresh();
        if (!m_columnsFitted) {
            fitColumns(m_grid, placement::widthForCharacters(m_grid, 14));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}

bool QuotationOpenDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { chooseCurrent(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
