/*
 * Builds the frame every document screen shares and runs the shared flows against the bound
 * document through callbacks stored by setLines and setFlows. Header bindings collect refill
 * functions in m_refills. reset() runs the document's reset, then each refill with its widget's
 * signals blocked, then started, and marks the document clean. complete() runs check, the question
 * and post, shows the number, offers printing, then resets or closes. Line events from the
 * document move the grid's current line and emit linesChanged, and the first showEvent performs
 * the first reset.
 */
#include "app/ui/document_screen.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/key_rules.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/shell_helpers.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/program_folder.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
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
    // The grid is read-only over m_lineModel; setLines binds that model to a document later.
    m_lines = makeReadOnlyGrid(m_linesBox, m_lineModel);
    linesLayout->addWidget(m_lines, 1);
    m_totals = new QLabel(m_linesBox);
    m_totals->setObjectName(QStringLiteral("lbstu"));
    linesLayout->addWidget(m_totals);
    outer->addWidget(m_linesBox, 1);

    ui::onKey(this, QKeySequence(Qt::Key_F3), [this] { focusSearch(); });
    // F12 completes only once setFlows has given a post function.
    ui::onKey(this, QKeySequence(Qt::Key_F12), [this] {
        if (m_flows.post)
            complete();
    });
}

QToolButton* DocumentScreen::addCompleteButton(const QString& objectName, const QString& caption) {
    QToolButton* button = addToolButton(objectName, caption, [this] { complete(); });
    // The tool tip is the caption followed by the F12 key text in full-width brackets.
    button->setToolTip(QStringLiteral("%1（%2）").arg(caption, ui::keyText(QKeySequence(Qt::Key_F12))));
    return button;
}

void DocumentScreen::setSearchField(QLineEdit* field, QAbstractItemView* results) {
    m_searchField = field;
    m_searchResults = results;
    // The key that comes back here, named where the mouse rests.
    field->setToolTip(field->toolTip().isEmpty() ? QStringLiteral("查询（F3）")
                                                 : QStringLiteral("%1（F3）").arg(field->toolTip()));
    // The filter sees the field's key presses before the field does; see eventFilter.
    field->installEventFilter(this);
}

bool DocumentScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only a key press in the search field, and only when a results view was given, is handled
    // here.
    if (watched == m_searchField && m_searchResults && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool onward = key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter;
        // Down, Return or Enter move the focus to a non-empty results view and are consumed; with
        // no rows they reach the field as usual.
        if (onward && m_searchResults->model() && m_searchResults->model()->rowCount() > 0) {
            m_searchResults->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentScreen::focusSearch() {
    if (!m_searchField)
        return;
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    m_searchField->selectAll();
}

QToolButton* DocumentScreen::addToolButton(const QString& objectName, const QString& caption,
                                           std::function<void()> handler) {
    auto* button = makeToolButton(this, objectName, caption, std::move(handler));
    // count() - 1 is the stretch added in the constructor, so each new button goes just before it,
    // after the earlier ones.
    m_tools->insertWidget(m_tools->count() - 1, button);
    return button;
}

QLabel* DocumentScreen::addHeaderField(int row, int column, const QString& caption, QWidget* entry, int span) {
    auto* label = new QLabel(caption, this);
    // The buddy lets the caption's mnemonic move the focus to the entry.
    label->setBuddy(entry);
    // A field only shown (a number, the party's contact) is passed over by Tab.
    if (auto* edit = qobject_cast<QLineEdit*>(entry); edit && edit->isReadOnly())
        edit->setFocusPolicy(Qt::ClickFocus);
    m_header->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
    // The caption is placed at column and the entry at column + 1, spanning span columns.
    m_header->addWidget(entry, row, column + 1, 1, span);
    return label;
}

void DocumentScreen::linkIntroduction(QLabel* caption, const QString& program) {
    caption->setCursor(Qt::PointingHandCursor);
    // The watcher is parented to the caption and deleted with it; the program opens only when its
    // file exists, and any error is caught by ui::guarded.
    caption->installEventFilter(new shellui::PressWatcher(
        [program] {
            ui::guarded([program] {
                const QString path = programfolder::file(program);
                if (QFileInfo(path).isFile())
                    seams::shell().openDocument(path);
            });
        },
        caption));
}

QString DocumentScreen::drawNumber(const QString& prefix) {
    // A NumberingError becomes a warning and an empty number; any other exception passes on to the
    // caller.
    try {
        return nextDocumentNumber(dm(), prefix);
    } catch (const NumberingError& e) {
        seams::warn(e.message());
        return {};
    }
}

// ---------------------------------------------------------------- header bindings

void DocumentScreen::onRefill(QWidget* widget, std::function<void()> refill) {
    // Refills run in the order they were bound, at every reset.
    m_refills.append({widget, std::move(refill)});
}

void DocumentScreen::fillList(QComboBox* box, const QStringList& entries, int current) {
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(current);
}

void DocumentScreen::refillOnReset(QComboBox* box, std::function<QStringList()> entries, bool chooseFirst) {
    onRefill(box, [box, entries, chooseFirst] {
        const QStringList list = entries();
        // chooseFirst picks entry 0 only when the list has entries; otherwise nothing is chosen
        // (-1).
        fillList(box, list, chooseFirst && !list.isEmpty() ? 0 : -1);
    });
}

void DocumentScreen::onActivated(QComboBox* box, std::function<void()> handler) {
    ui::on(box, &QComboBox::activated, this, std::move(handler));
}

void DocumentScreen::bindDocument(DocumentEvents* document, const QString& gridName, const QString& title) {
    m_document = document;
    m_lines->setObjectName(gridName);
    m_linesBox->setTitle(title);
    // setLines binds the model before calling this, so the columns are hidden against the
    // document's own columns.
    hideMarkedColumns(m_lines, m_lineModel);
    // A new line becomes the current one; after a removal or a reset the
    // grid keeps a current line while it has lines.
    connect(document, &DocumentEvents::lineInserted, this, [this](int row) {
        setCurrentLine(row);
        focusSearch();
        emit linesChanged();
    });
    connect(document, &DocumentEvents::lineRemoved, this, [this](int row) {
        // For example, removing row 4 of five lines leaves four, so row min(4, 3) = 3, the new
        // last line, becomes current; removing the only line gives -1 and clears the current
        // index.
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
    // A row past the model's rows counts as no current line.
    return i.isValid() && i.row() < m_lineModel->rowCount() ? i.row() : -1;
}

void DocumentScreen::setCurrentLine(int row) {
    if (row < 0 || row >= m_lineModel->rowCount()) {
        m_lines->setCurrentIndex({});
        return;
    }
    int column = 0;
    // The current cell goes to the first visible column; if every column before the last is
    // hidden, the last column is taken.
    while (column < m_lineModel->columnCount() - 1 && m_lines->isColumnHidden(column))
        ++column;
    m_lines->setCurrentIndex(m_lineModel->index(row, column));
    m_lines->selectRow(row);
}

// With no totals function, as before setLines, the label is emptied.
void DocumentScreen::updateTotals() { m_totals->setText(m_totalsText ? m_totalsText() : QString()); }

QString DocumentScreen::totalsText() const { return m_totals->text(); }

bool DocumentScreen::ask(const DocumentQuestion& q) {
    return seams::confirm(q.id, q.text, QStringLiteral("提示"), q.icon);
}

void DocumentScreen::deleteCurrentLine() {
    const int row = currentLine();
    // With no current line, or no document bound yet, no question is asked.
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
    // The document's reset comes first so that each refill shows the fresh header; blocking each
    // widget keeps its change signal from writing back into the header.
    if (m_flows.reset)
        m_flows.reset();
    for (const auto& [widget, refill] : m_refills) {
        const QSignalBlocker block(widget);
        refill();
    }
    // started runs only after every bound field shows the fresh document.
    if (m_flows.started)
        m_flows.started();
    if (m_document)
        m_document->markClean();
    // The first field is the party list when bindParty set it and setFirstField did not replace
    // it.
    if (m_firstField)
        m_firstField->setFocus(Qt::OtherFocusReason);
}

void DocumentScreen::complete() {
    if (m_flows.check) {
        // check's Outcome is false for a refusal, which is shown as a warning before any question.
        const Outcome refusal = m_flows.check();
        if (!refusal) {
            seams::warn(refusal.message);
            return;
        }
    }
    if (!ask(m_flows.complete))
        return;
    // The posted value is the stored document's number: it replaces the number field's text and is
    // passed to posted and to printDocument.
    const Posted<QString> posted = m_flows.post();
    if (!posted) {
        // Nothing was stored: the document stays for another attempt.
        seams::warn(posted.message);
        return;
    }
    if (m_document)
        m_document->markClean();
    if (m_numberField)
        m_numberField->setText(posted.value);
    if (m_flows.posted)
        m_flows.posted(posted.value);
    // The document is stored: whatever the print does, the screen starts
    // afresh (or closes), so completing again cannot store it a second time
    // (a failed print is repeated from the stored document).
    bool printed = true;
    // Printing is offered only when printDocument is set; a declined print counts as printed.
    if (m_flows.printDocument && ask(m_flows.print))
        printed = m_flows.printDocument(posted.value);
    // With closeWhenPosted and a failed print, the window stays open on a fresh document.
    if (m_flows.closeWhenPosted && printed) {
        close();
        return;
    }
    reset();
}

void DocumentScreen::closeScreen() { close(); }

void DocumentScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show resets; later shows keep the document being edited.
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { reset(); });
    }
}

void DocumentScreen::closeEvent(QCloseEvent* event) {
    // Closing asks only while lines exist and the close question has an id; a declined question
    // ignores the event, so the screen stays.
    if (hasLines() && !m_flows.close.id.isEmpty() && !ask(m_flows.close)) {
        event->ignore();
        return;
    }
    event->accept();
}
