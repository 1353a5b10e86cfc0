#include "app/ui/document_screen.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/read_only_grid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

DocumentScreen::DocumentScreen(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    m_tools = new QHBoxLayout;
    m_tools->setSpacing(2);
    m_tools->addStretch();  // the buttons stand together at the left
    outer->addLayout(m_tools);

    m_header = new QGridLayout;
    m_header->setHorizontalSpacing(6);
    m_header->setVerticalSpacing(4);
    outer->addLayout(m_header);

    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);

    m_linesBox = new QGroupBox(this);
    auto* linesLayout = new QVBoxLayout(m_linesBox);
    linesLayout->setContentsMargins(4, 4, 4, 4);
    m_lineModel = new DocumentLineModel(this);
    m_lines = makeReadOnlyGrid(m_linesBox, m_lineModel);
    linesLayout->addWidget(m_lines, 1);
    m_totals = new QLabel(m_linesBox);
    m_totals->setObjectName(QStringLiteral("lbstu"));
    linesLayout->addWidget(m_totals);
    outer->addWidget(m_linesBox, 1);
}

QToolButton* DocumentScreen::addToolButton(const QString& objectName, const QString& caption,
                                           std::function<void()> handler) {
    auto* button = makeToolButton(this, objectName, caption, std::move(handler));
    m_tools->insertWidget(m_tools->count() - 1, button);
    return button;
}

QLabel* DocumentScreen::addHeaderField(int row, int column, const QString& caption, QWidget* entry, int span) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(entry);
    m_header->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
    m_header->addWidget(entry, row, column + 1, 1, span);
    return label;
}

QTableView* DocumentScreen::makeSearchGrid(ListModel* model, const QString& objectName,
                                           const QList<ListColumn>& columns) {
    QHash<QString, QString> captions;
    for (const ListColumn& c : columns)
        captions.insert(c.column, c.caption);
    model->setCaptions(captions);
    QTableView* grid = makeReadOnlyGrid(this, model, objectName);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    // The result's columns are known once it ran; each new result (a search,
    // a title click) is shown with the listed columns only, in their order.
    auto apply = [grid, model, columns] {
        QHeaderView* header = grid->horizontalHeader();
        int visual = 0;
        for (const ListColumn& c : columns) {
            const int logical = model->columnIndex(c.column);
            if (logical >= 0)
                header->moveSection(header->visualIndex(logical), visual++);
        }
        const QStringList& names = model->columns();
        for (int logical = 0; logical < names.size(); ++logical) {
            bool shown = false;
            for (const ListColumn& c : columns)
                shown = shown || (!c.hidden && c.column.compare(names[logical], Qt::CaseInsensitive) == 0);
            grid->setColumnHidden(logical, !shown);
        }
        if (model->rowCount() > 0 && !grid->currentIndex().isValid())
            grid->setCurrentIndex(model->index(0, header->logicalIndex(0)));
    };
    connect(model, &QAbstractItemModel::modelReset, grid, apply);
    return grid;
}

void DocumentScreen::bindDocument(DocumentEvents* document, const QString& gridName, const QString& title) {
    m_document = document;
    m_lines->setObjectName(gridName);
    m_linesBox->setTitle(title);
    hideMarkedColumns(m_lines, m_lineModel);
    // A new line becomes the current one; after a removal or a reset the
    // grid keeps a current line while it has lines.
    connect(document, &DocumentEvents::lineInserted, this, [this](int row) {
        setCurrentLine(row);
        emit linesChanged();
    });
    connect(document, &DocumentEvents::lineRemoved, this, [this](int row) {
        setCurrentLine(std::min(row, m_lineCount() - 1));
        emit linesChanged();
    });
    connect(document, &DocumentEvents::linesReset, this, [this] {
        setCurrentLine(0);
        emit linesChanged();
    });
    connect(document, &DocumentEvents::totalsChanged, this, [this] { updateTotals(); });
    updateTotals();
}

int DocumentScreen::currentLine() const {
    const QModelIndex i = m_lines->currentIndex();
    return i.isValid() && i.row() < m_lineModel->rowCount() ? i.row() : -1;
}

void DocumentScreen::setCurrentLine(int row) {
    if (row < 0 || row >= m_lineModel->rowCount()) {
        m_lines->setCurrentIndex({});
        return;
    }
    int column = 0;
    while (column < m_lineModel->columnCount() - 1 && m_lines->isColumnHidden(column))
        ++column;
    m_lines->setCurrentIndex(m_lineModel->index(row, column));
    m_lines->selectRow(row);
}

void DocumentScreen::updateTotals() { m_totals->setText(m_totalsText ? m_totalsText() : QString()); }

QString DocumentScreen::totalsText() const { return m_totals->text(); }

bool DocumentScreen::ask(const DocumentQuestion& q) {
    return seams::confirm(q.id, q.text, QStringLiteral("提示"), q.icon);
}

void DocumentScreen::deleteCurrentLine() {
    const int row = currentLine();
    if (row < 0 || !m_removeLine)
        return;  // nothing to delete
    if (!ask(m_flows.deleteLine))
        return;
    m_removeLine(row);
}

void DocumentScreen::discard() {
    if (!ask(m_flows.discard))
        return;
    reset();
}

void DocumentScreen::reset() {
    if (m_flows.reset)
        m_flows.reset();
    if (m_document)
        m_document->markClean();
}

void DocumentScreen::complete() {
    if (m_flows.check) {
        const Outcome refusal = m_flows.check();
        if (!refusal) {
            seams::warn(refusal.message);
            return;
        }
    }
    if (!ask(m_flows.complete))
        return;
    const Posted<QString> posted = m_flows.post();
    if (!posted) {
        // Nothing was stored: the document stays for another attempt.
        seams::warn(posted.message);
        return;
    }
    if (m_document)
        m_document->markClean();
    if (m_flows.posted)
        m_flows.posted(posted.value);
    // The document is stored: whatever the print does, the screen starts
    // afresh, so completing again cannot store it a second time (a failed
    // print is repeated from the stored document).
    if (m_flows.printDocument && ask(m_flows.print))
        m_flows.printDocument(posted.value);
    reset();
}

void DocumentScreen::closeScreen() { close(); }

void DocumentScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { reset(); });
    }
}

void DocumentScreen::closeEvent(QCloseEvent* event) {
    if (hasLines() && !ask(m_flows.close)) {
        event->ignore();
        return;
    }
    event->accept();
}
