/*
 * Builds and fills the read-only stored-document dialog that a Setup describes. The constructor
 * lays out the title, the captioned read-only fields, a grid over a SqlTableModel, and either tool
 * buttons with a status bar or push buttons under a status label. Subclasses then fill it through
 * showTitle, setField or headerText, and showLines, and supply print themselves. Sizing waits for
 * the first show in setVisible, so it measures the filled content.
 */
#include "app/ui/stored_document_viewer.h"
#include "app/ui/guard.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/table_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

StoredDocumentViewer::StoredDocumentViewer(const Setup& setup, QWidget* parent)
    : QDialog(parent), m_lineColumns(setup.lineColumns), m_columnCharacters(setup.columnCharacters) {
    setObjectName(setup.objectName);
    setWindowTitle(QStringLiteral("单据查看"));
    auto* outer = new QVBoxLayout(this);

    if (setup.toolsOnTop) {
        auto* tools = new QHBoxLayout;
        auto tool = [&](const QString& name, const QString& caption, std::function<void()> handler) {
            auto* b = new QToolButton(this);
            b->setObjectName(name);
            b->setText(caption);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            ui::on(b, &QToolButton::clicked, this, handler);
            tools->addWidget(b);
        };
        tool(setup.printButtonName, setup.printCaption, [this] { print(); });
        tool(setup.closeButtonName, setup.closeCaption, [this] { reject(); });
        tools->addStretch();
        outer->addLayout(tools);
    }

    m_title = new QLabel(setup.title, this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);
    outer->addWidget(m_title);

    auto* fields = new QGridLayout;
    outer->addLayout(fields);
    auto namedCaption = [this](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        return label;
    };
    // The number and date captions are created before the field loop so that the loop gives them
    // to their own fields instead of a plain label; showTitle can later relabel them.
    if (!setup.numberField.isEmpty())
        m_numberCaption = namedCaption(setup.numberCaptionName);
    if (!setup.dateField.isEmpty())
        m_dateCaption = namedCaption(setup.dateCaptionName);
    for (const Field& f : setup.fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(placement::widthForCharacters(edit, 9));
        // The caption is chosen by comparing the edit's object name with the setup's numberField
        // and dateField; any other field gets a new unnamed label.
        QLabel* caption = m_numberCaption && edit->objectName() == setup.numberField ? m_numberCaption
                          : m_dateCaption && edit->objectName() == setup.dateField   ? m_dateCaption
                                                                                     : new QLabel(this);
        caption->setText(QString::fromUtf8(f.caption));
        caption->setBuddy(edit);
        fields->addWidget(caption, f.row, f.column, Qt::AlignRight | Qt::AlignVCenter);
        // The caption sits in f.column and the edit in f.column + 1. For example, edtbz at column
        // 0 spans grid columns 1 to 5.
        fields->addWidget(edit, f.row, f.column + 1, 1, edit->objectName() == QLatin1String("edtbz") ? 5 : 1);
    }

    m_model = new SqlTableModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, setup.gridName);
    outer->addWidget(m_grid, 1);

    if (setup.toolsOnTop) {
        auto* status = new QStatusBar(this);
        status->setObjectName(QStringLiteral("StatusBar1"));
        status->setSizeGripEnabled(false);
        m_status = new QLabel(status);
        m_status->setTextFormat(Qt::PlainText);
        m_status->setObjectName(QStringLiteral("StatusPanel0"));
        status->addWidget(m_status, 1);
        outer->addWidget(status);
        // With tools on top the layout is finished here, so the lbstu label and the bottom push
        // buttons are never created.
        return;
    }
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setObjectName(QStringLiteral("lbstu"));
    outer->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* printButton = new QPushButton(setup.printCaption, this);
    printButton->setObjectName(setup.printButtonName);
    auto* close = new QPushButton(setup.closeCaption, this);
    close->setObjectName(setup.closeButtonName);
    for (QPushButton* b : {printButton, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    ui::on(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void StoredDocumentViewer::showTitle(const QString& title, const QString& numberCaption, const QString& dateCaption) {
    m_title->setText(title);
    // An empty caption keeps the text that the Field set in the constructor.
    if (m_numberCaption && !numberCaption.isEmpty())
        m_numberCaption->setText(numberCaption);
    if (m_dateCaption && !dateCaption.isEmpty())
        m_dateCaption->setText(dateCaption);
}

void StoredDocumentViewer::setField(const char* name, const QString& text) {
    // A name that matches no child edit is ignored without any message.
    if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
        edit->setText(text);
}

QString StoredDocumentViewer::headerText(const SqlTable& header, const char* column) {
    // Only the header's first row is read.
    return header.isEmpty() ? QString() : displayText(header.value(0, QLatin1String(column))).trimmed();
}

void StoredDocumentViewer::showLines(const SqlTable& lines, const QString& status) {
    // The model is given the table before the captions and the column order are applied to it.
    m_model->setTable(lines);
    QHash<QString, QString> captions;
    for (const auto& c : m_lineColumns)
        captions.insert(QLatin1String(c.first), QString::fromUtf8(c.second));
    m_model->setCaptions(captions);
    QHeaderView* header = m_grid->horizontalHeader();
    int visual = 0;
    // Each listed column found in the table moves to the next visual position, and absent ones are
    // skipped. For example, with lineColumns (a, b, c) and no b in the table, a shows first and c
    // second.
    for (const auto& c : m_lineColumns) {
        const int logical = lines.columnIndex(QLatin1String(c.first));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    for (int logical = 0; logical < lines.columns.size(); ++logical)
        m_grid->setColumnHidden(logical, !captions.contains(lines.columns[logical].toLower()));
    m_status->setText(status);
}

QString StoredDocumentViewer::title() const { return m_title->text(); }

QString StoredDocumentViewer::statusText() const { return m_status->text(); }

void StoredDocumentViewer::setVisible(bool visible) {
    // This runs only on a change from hidden to visible, so showing a dialog that is already open
    // does not move it.
    if (visible && !isVisible()) {
        // The grid's columns are fitted on the first show only. Later shows only resize and
        // recentre the window.
        if (!m_columnsFitted) {
            fitColumns(m_grid, placement::widthForCharacters(m_grid, m_columnCharacters));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    // The base call comes last so that the window is sized and placed before it appears.
    QDialog::setVisible(visible);
}
