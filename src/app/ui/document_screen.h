#pragma once
// DocumentScreen: the shape every document tab shares - the stock-in now;
// the sale, sales return, requisition, return to supplier, purchase order,
// transfer and quotation later. From top to bottom: a row of tool buttons,
// the header area the document fills with its fields, a body for what the
// lines are chosen from (a search grid), the lines grid - read-only, over a
// DocumentLineModel bound to the document - and the totals text below it.
// The screen only mirrors its Document; the flows every document has are
// written here once:
//   deleteCurrentLine()  question, then the current line leaves the document;
//   discard()            question, then the document starts afresh (reset);
//   closing the screen   a question when the document holds lines; OK closes
//                        (in a tab, the tab goes), Cancel keeps everything;
//   complete()           the document's own checks (a refusal is shown) ->
//                        question -> the posting function -> a refusal is
//                        shown and the document kept -> "是否打印?" -> print
//                        (a failed print is repeated from the stored document) -> reset.
// A concrete screen describes itself in its constructor:
//   setObjectName("TJH_rkFrm"); setWindowTitle("配件入库");
//   addToolButton("ToolButton3", "入错删除", [this] { deleteCurrentLine(); });
//   addHeaderField(0, 0, "入库单号：", m_number);      // the caption is the entry's buddy
//   bindNumber(m_doc, m_number, &Header::number);      // header bindings, below
//   bindDate(m_doc, m_date, &Header::date);
//   bindParty(m_doc, m_supplier, storeSupplier);       // a PartyField
//   m_search = new SearchPanel(this, "dbgkc", {{"pjcode", "配件编号"}, ...});  // what lines are made from
//   setLines(m_doc, "dbgrkmx", "已选择入库配件", columns, [this] { return stockin::totalsText(m_doc->totals()); });
//   setFlows({.deleteLine = {"stockin.deleteLine", "确定删除吗？"}, ...,
//             .reset = [this] { m_doc->reset(freshHeader()); }, .check = ..., .post = ..., .printDocument = ...});
// Header bindings tie a widget to a field of the header once: an edit goes
// into the header, and after every reset the widget shows the fresh header
// (its list refilled first), without its signals; the flows' `started`
// runs after that (the first search). A read-only field follows every
// change of the header.
// Keys every document screen has: F3 goes to the search field (its text
// selected), F12 completes the document; after a line is added the focus
// is back in the search field with its text selected, so the next part is
// typed straight away. The screen opens - and every fresh document starts -
// on its first field to fill: the party field when one is bound.
// The document is reset the first time the screen is shown. Every handler
// runs under ui::guarded, so a database error is shown and never ends the
// program.

#include "app/document_line_model.h"
#include "app/list_model.h"
#include "app/ui/party_field.h"
#include "data/outcome.h"
#include "data/seams.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <QWidget>
#include <functional>

class QAbstractItemView;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;

// A question of a flow: its stable id, its text and icon.
struct DocumentQuestion {
    QString id;
    QString text;
    MessageIcon icon = MessageIcon::Question;
};

// What a document does in the shared flows.
struct DocumentFlows {
    DocumentQuestion deleteLine{};  // "确定删除吗？"
    DocumentQuestion discard{};     // "取消将清除当前…已编辑数据，确定取消吗？"
    DocumentQuestion close{};       // asked only while the document holds lines; no id: closes without one
    DocumentQuestion complete{};    // "确定完成吗？"
    DocumentQuestion print{};       // "是否打印?"
    // A fresh document: its header, no lines (the bound fields follow).
    std::function<void()> reset{};
    // After the reset and the refill of the bound fields: the first search.
    std::function<void()> started{};
    // Refusals decided before the completion question (empty message: go on).
    std::function<Outcome()> check{};
    // The posting; gives what it wrote (the document number).
    std::function<Posted<QString>()> post{};
    // After a successful posting, before the print question (show the number).
    std::function<void(const QString& number)> posted{};
    // Prints the stored document; false when printing failed.
    std::function<bool(const QString& number)> printDocument{};
    // A window whose work is done once its document is stored closes after
    // the completion; when the print failed it stays, on a fresh document.
    bool closeWhenPosted = false;
};

class DocumentScreen : public QWidget {
    Q_OBJECT
public:
    explicit DocumentScreen(QWidget* parent = nullptr);

    // --- description (constructor of the subclass) ---
    QToolButton* addToolButton(const QString& objectName, const QString& caption, std::function<void()> handler);
    // The button that completes the document (what F12 does, said in its tool tip).
    QToolButton* addCompleteButton(const QString& objectName, const QString& caption);
    // The field F3 goes to and the focus comes back to after a line is added;
    // Down or Enter in it goes on to the results (when given and not empty).
    void setSearchField(QLineEdit* field, QAbstractItemView* results = nullptr);
    // The field a fresh document starts on (the bound party field by default).
    void setFirstField(QWidget* field) { m_firstField = field; }
    // F3: the search field takes the focus with its text selected.
    void focusSearch();
    // A caption and its entry in the header grid, at a row and a caption
    // column (the entry stands in the next column, spanning `span` columns).
    QLabel* addHeaderField(int row, int column, const QString& caption, QWidget* entry, int span = 1);
    QGridLayout* headerGrid() const { return m_header; }
    // A click on the caption starts the screen's introduction, a program of
    // the program folder (demo/…), when it is there.
    void linkIntroduction(QLabel* caption, const QString& program);
    // The next number under the prefix for a fresh document; a numbering
    // failure is shown and the number left empty (completion draws its own).
    static QString drawNumber(const QString& prefix);
    // Between the header and the lines: what the lines are chosen from.
    QVBoxLayout* bodyLayout() const { return m_body; }
    // Binds the lines grid to the document: its columns, the group title
    // above it and the totals text below it (followed after every change).
    template <class Doc>
    void setLines(Doc* document, const QString& gridName, const QString& title,
                  const QList<DocumentColumn<typename Doc::LineType>>& columns, std::function<QString()> totalsText) {
        m_lineModel->bind(document, columns);
        m_lineCount = [document] { return document->lineCount(); };
        m_removeLine = [document](int row) { document->removeLine(row); };
        m_totalsText = std::move(totalsText);
        bindDocument(document, gridName, title);
    }
    void setFlows(const DocumentFlows& flows) { m_flows = flows; }

    // --- header bindings ---
    template <class Doc>
    using HeaderOf = typename Doc::HeaderType;
    template <class Doc>
    void bindText(Doc* doc, QLineEdit* edit, QString HeaderOf<Doc>::*field) {
        connect(edit, &QLineEdit::textChanged, this,
                [doc, field](const QString& t) { doc->editHeader([&](HeaderOf<Doc>& h) { h.*field = t; }); });
        onRefill(edit, [edit, doc, field] { edit->setText(doc->header().*field); });
    }
    template <class Doc>
    void bindDate(Doc* doc, QDateEdit* edit, QDate HeaderOf<Doc>::*field) {
        connect(edit, &QDateEdit::dateChanged, this,
                [doc, field](const QDate& d) { doc->editHeader([&](HeaderOf<Doc>& h) { h.*field = d; }); });
        onRefill(edit, [edit, doc, field] { edit->setDate(doc->header().*field); });
    }
    // An editable list whose text is the field; its entries read at every reset.
    template <class Doc>
    void bindEditableList(Doc* doc, QComboBox* box, QString HeaderOf<Doc>::*field,
                          std::function<QStringList()> entries) {
        connect(box, &QComboBox::editTextChanged, this,
                [doc, field](const QString& t) { doc->editHeader([&](HeaderOf<Doc>& h) { h.*field = t; }); });
        onRefill(box, [box, doc, field, entries] {
            fillList(box, entries(), -1);
            box->setEditText(doc->header().*field);
        });
    }
    // A list of entries: the entry of the field chosen after a reset (none
    // when the field holds none of them); a choice goes into the header
    // through `chosen`.
    template <class Doc>
    void bindChoice(Doc* doc, QComboBox* box, std::function<QStringList()> entries, QString HeaderOf<Doc>::*field,
                    std::function<void(HeaderOf<Doc>&, const QString&)> chosen) {
        onActivated(box, [doc, box, chosen] {
            const QString text = box->currentText().trimmed();
            doc->editHeader([&](HeaderOf<Doc>& h) { chosen(h, text); });
        });
        onRefill(box, [box, doc, field, entries] {
            const QStringList list = entries();
            fillList(box, list, list.indexOf(doc->header().*field));
        });
    }
    // A read-only field showing what the header says, after every change.
    template <class Doc>
    void bindShown(Doc* doc, QLineEdit* edit, std::function<QString(const HeaderOf<Doc>&)> text) {
        auto show = [edit, doc, text] { edit->setText(text(doc->header())); };
        connect(doc, &DocumentEvents::headerChanged, edit, show);
        onRefill(edit, show);
    }
    // The document's number: the header's until completion shows the stored one.
    template <class Doc>
    void bindNumber(Doc* doc, QLineEdit* edit, QString HeaderOf<Doc>::*field) {
        m_numberField = edit;
        onRefill(edit, [edit, doc, field] { edit->setText(doc->header().*field); });
    }
    // The party of the document: `store` writes it into the header (an
    // empty Party when none is chosen); every reset lists the names again.
    template <class Doc>
    void bindParty(Doc* doc, PartyField* party, std::function<void(HeaderOf<Doc>&, const Party&)> store) {
        connect(party, &PartyField::chosen, this, [doc, party, store] {
            doc->editHeader([&](HeaderOf<Doc>& h) { store(h, party->party().value_or(Party{})); });
        });
        onRefill(party->list(), [party] { party->refill(); });
        if (!m_firstField)
            m_firstField = party->list();
    }
    // A list of the screen refilled at every reset: nothing chosen, or the first entry.
    void refillOnReset(QComboBox* box, std::function<QStringList()> entries, bool chooseFirst = false);
    // Any other refill of a widget at every reset, without its signals.
    void onRefill(QWidget* widget, std::function<void()> refill);
    static void fillList(QComboBox* box, const QStringList& entries, int current);

    // --- the shared flows ---
    void deleteCurrentLine();
    void discard();
    void complete();
    // Starts a fresh document (the reset of the description).
    void reset();
    // "退出编辑": closes the screen through the close question.
    void closeScreen();

    // --- state ---
    bool hasLines() const { return m_lineCount && m_lineCount() > 0; }
    // The current line of the lines grid, -1 when there is none.
    int currentLine() const;
    void setCurrentLine(int row);
    QTableView* linesGrid() const { return m_lines; }
    DocumentLineModel* lineModel() const { return m_lineModel; }
    QString totalsText() const;

signals:
    // The lines were added, removed or replaced.
    void linesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bindDocument(DocumentEvents* document, const QString& gridName, const QString& title);
    void onActivated(QComboBox* box, std::function<void()> handler);
    void updateTotals();
    static bool ask(const DocumentQuestion& question);

    QHBoxLayout* m_tools;
    QGridLayout* m_header;
    QVBoxLayout* m_body;
    QGroupBox* m_linesBox;
    QTableView* m_lines;
    DocumentLineModel* m_lineModel;
    QLabel* m_totals;
    DocumentEvents* m_document = nullptr;
    std::function<int()> m_lineCount;
    std::function<void(int)> m_removeLine;
    std::function<QString()> m_totalsText;
    DocumentFlows m_flows;
    QList<std::pair<QWidget*, std::function<void()>>> m_refills;
    QLineEdit* m_numberField = nullptr;
    QLineEdit* m_searchField = nullptr;
    QAbstractItemView* m_searchResults = nullptr;
    QWidget* m_firstField = nullptr;
    bool m_shown = false;
};
