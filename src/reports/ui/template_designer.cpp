/*
 * Provides a three-pane dialog for editing a template's source. On the left is a tree of the
 * sample's data sets, their columns and the named texts, and choosing an item inserts its tag at
 * the cursor. In the middle is the plain-text source. On the right is an HTML preview of that
 * source bound to the sample data. Edits reach the preview through a 400 ms single-shot timer, and
 * the checkbox refreshes it at once. refreshPreview records the last fault and the last sound
 * HTML, and showPrintPreview reads both.
 */
#include "reports/ui/template_designer.h"
#include "app/ui/modal.h"

#include "data/seams.h"
#include "reports/ui/document_printer.h"
#include "reports/ui/print_preview_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace printing {

namespace {
// The roles start after Qt::UserRole so they don't clash with Qt's own item roles. The kinds start
// at 1, so an item that never had KindRole set reads 0 and falls to tagFor's default case.
enum ItemRole { KindRole = Qt::UserRole + 1, SetRole, NameRole };
enum ItemKind { SetItem = 1, FieldItem, TextItem, SpecialItem };
}  // namespace

TemplateDesigner::TemplateDesigner(const QString& templateName, const QString& source, const PrintData& sample,
                                   QWidget* parent)
    : QDialog(parent), m_name(templateName), m_sample(sample) {
    setObjectName(QStringLiteral("TemplateDesigner"));
    setWindowTitle(QStringLiteral("模版设计 - ") + templateName);
    resize(1200, 760);

    m_fields = new QTreeWidget(this);
    m_fields->setObjectName(QStringLiteral("fieldTree"));
    m_fields->setHeaderLabel(QStringLiteral("数据集与字段（双击插入）"));
    m_source = new QPlainTextEdit(this);
    m_source->setObjectName(QStringLiteral("edtSource"));
    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setPlainText(source);
    m_preview = new QTextBrowser(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_continuous = new QCheckBox(QStringLiteral("按即打即停（连续纸）预览"), this);
    m_continuous->setObjectName(QStringLiteral("chkjdjt"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);

    auto* insert = new QPushButton(QStringLiteral("插入"), this);
    insert->setObjectName(QStringLiteral("btnInsert"));
    auto* printPreview = new QPushButton(QStringLiteral("打印预览"), this);
    printPreview->setObjectName(QStringLiteral("btnPreview"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // None of the buttons becomes the dialog's default button, so Enter doesn't press one of them.
    for (QPushButton* b : {insert, printPreview, close})
        b->setAutoDefault(false);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_fields, 1);
    leftLayout->addWidget(insert);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_preview, 1);
    rightLayout->addWidget(m_continuous);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(m_source);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(printPreview);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // The debounce timer works because each textChanged restarts it. Five keystrokes 100 ms apart
    // give a single refresh 400 ms after the last one.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, &TemplateDesigner::refreshPreview);
    connect(m_source, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    connect(m_continuous, &QCheckBox::toggled, this, &TemplateDesigner::refreshPreview);
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { insertTag(item); });
    connect(insert, &QPushButton::clicked, this, [this] { insertTag(m_fields->currentItem()); });
    connect(printPreview, &QPushButton::clicked, this, &TemplateDesigner::showPrintPreview);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The tree is filled before the first preview so the dialog opens with both panes ready. The
    // preview is not left to wait for the first edit.
    fillFieldList();
    refreshPreview();
}

QString TemplateDesigner::source() const { return m_source->toPlainText(); }

QString TemplateDesigner::statusText() const { return m_status->text(); }

// The tree follows the order of dataSetNames(). Sets that the sample lacks get no branch, so their
// tags can't be inserted from the tree.
void TemplateDesigner::fillFieldList() {
    for (const QString& set : dataSetNames()) {
        if (!m_sample.dataSets.contains(set))
            continue;
        const bool single = isSingleRowSet(set);
        auto* top =
            new QTreeWidgetItem(m_fields, {set + (single ? QStringLiteral("（单行）") : QStringLiteral("（多行）"))});
        top->setData(0, KindRole, SetItem);
        top->setData(0, SetRole, set);
        QStringList columns = m_sample.dataSets.value(set).columns;
        // The duplicate removal keeps one child per column name.
        columns.removeDuplicates();
        // Multi-row sets also offer the row-number tag "_row" as their first child.
        if (!single)
            columns.prepend(QStringLiteral("_row"));
        for (const QString& column : columns) {
            auto* child = new QTreeWidgetItem(top, {column});
            child->setData(0, KindRole, FieldItem);
            child->setData(0, SetRole, set);
            child->setData(0, NameRole, column);
        }
    }
    // This parent gets no KindRole, so double-clicking it or inserting it with it current adds
    // nothing.
    auto* texts = new QTreeWidgetItem(m_fields, {QStringLiteral("文字")});
    for (const QString& text : textNames()) {
        auto* child = new QTreeWidgetItem(texts, {text});
        child->setData(0, KindRole, TextItem);
        child->setData(0, NameRole, text);
    }
    // The special item sits under the text branch, after every named text.
    auto* switchItem = new QTreeWidgetItem(texts, {QStringLiteral("jdjt（即打即停时的内容）")});
    switchItem->setData(0, KindRole, SpecialItem);
    switchItem->setData(0, NameRole, QStringLiteral("jdjt"));
    m_fields->expandAll();
}

// The tag depends on the item's kind and on whether its set is single-row. For a single-row set
// "frxsum", field "xs_no" gives "{{frxsum.xs_no}}". In a multi-row set a field gives only
// "{{name}}", because it is meant to sit inside that set's section. A null item gives an empty
// string.
QString TemplateDesigner::tagFor(const QTreeWidgetItem* item) {
    if (!item)
        return {};
    const QString set = item->data(0, SetRole).toString();
    const QString name = item->data(0, NameRole).toString();
    switch (item->data(0, KindRole).toInt()) {
    case SetItem:
        // A single-row set gets an empty section with a blank line to type into. A multi-row set
        // gets a section around one table row holding the row number.
        if (isSingleRowSet(set))
            return QStringLiteral("{{#%1}}\n\n{{/%1}}").arg(set);
        return QStringLiteral("{{#%1}}<tr><td>{{_row}}</td></tr>{{/%1}}").arg(set);
    case FieldItem:
        return isSingleRowSet(set) ? QStringLiteral("{{%1.%2}}").arg(set, name) : QStringLiteral("{{%1}}").arg(name);
    case TextItem: return QStringLiteral("{{%1}}").arg(name);
    case SpecialItem: return QStringLiteral("{{#jdjt}}{{/jdjt}}{{^jdjt}}{{/jdjt}}");
    default: return {};
    }
}

// The insertion changes the text, so it also restarts the preview timer. Focus goes back to the
// editor so typing can go on at once.
void TemplateDesigner::insertTag(QTreeWidgetItem* item) {
    const QString tag = tagFor(item);
    if (tag.isEmpty())
        return;
    m_source->insertPlainText(tag);
    m_source->setFocus();
}

void TemplateDesigner::refreshPreview() {
    // The timer is stopped so a refresh that is already due doesn't bind the same source a second
    // time.
    m_timer->stop();
    QString error;
    const QString html = bindTemplate(source().toUtf8(), m_sample, m_continuous->isChecked(), &error);
    // m_fault is overwritten on every refresh, so it is empty exactly when the latest source bound
    // without error.
    m_fault = error;
    if (!error.isEmpty()) {
        // The preview beside keeps the last sound version, marked as such.
        m_status->setText(QStringLiteral("模版有错误：") + error + QStringLiteral("（右侧预览为出错前的版本）"));
        m_status->setStyleSheet(QStringLiteral("color: #c00000;"));
        // On error, m_previewHtml and the preview pane keep the last sound result.
        return;
    }
    m_status->setText(QStringLiteral("预览使用每个数据集的前50行样本数据。"));
    m_status->setStyleSheet({});
    m_previewHtml = html;
    // Keep the reader's place in the preview while the source is edited.
    const int scroll = m_preview->verticalScrollBar()->value();
    // The scroll position is read before setHtml replaces the document. It is set back only after
    // the print face is applied, since that can reflow the text.
    m_preview->setHtml(html);
    // Shown in the face the print uses, so it looks as it will print.
    usePrintFace(*m_preview->document());
    m_preview->verticalScrollBar()->setValue(scroll);
}

void TemplateDesigner::showPrintPreview() {
    // Refreshing first makes the fault check and m_previewHtml match the source as it is now, not
    // as it was when the timer last fired.
    refreshPreview();
    if (!m_fault.isEmpty()) {
        // Never a print of another version than the one being edited.
        seams::inform(QStringLiteral("模版有错误，不能打印预览。\n") + m_fault, MessageIcon::Warning);
        return;
    }
    PreparedPrint prepared;
    prepared.ok = true;
    prepared.templateName = m_name;
    prepared.html = m_previewHtml;
    prepared.continuous = m_continuous->isChecked();
    PrintPreviewDialog dialog(prepared, this);
    modal::run(dialog);
}

}  // namespace printing
