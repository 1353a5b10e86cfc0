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
//   bodyLayout()->addWidget(makeSearchGrid(m_parts, "dbgkc", {{"pjcode", "配件编号"}, ...}), 1);
//   setLines(m_doc, "dbgrkmx", "已选择入库配件", columns, [this] { return stockin::totalsText(m_doc->totals()); });
//   setFlows({.deleteLine = {"stockin.deleteLine", "确定删除吗？"}, ...,
//             .reset = [this] { resetDocument(); }, .check = ..., .post = ..., .printDocument = ...});
// The document is reset the first time the screen is shown. Every handler
// runs under ui::guarded, so a database error is shown and never ends the
// program.

#include "app/document_line_model.h"
#include "app/list_model.h"
#include "data/outcome.h"
#include "data/seams.h"

#include <QWidget>
#include <functional>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;
struct ListColumn;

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
    DocumentQuestion close{};       // asked only while the document holds lines
    DocumentQuestion complete{};    // "确定完成吗？"
    DocumentQuestion print{};       // "是否打印?"
    // A fresh document: the header fields, their lists, no lines.
    std::function<void()> reset{};
    // Refusals decided before the completion question (empty message: go on).
    std::function<Outcome()> check{};
    // The posting; gives what it wrote (the document number).
    std::function<Posted<QString>()> post{};
    // After a successful posting, before the print question (show the number).
    std::function<void(const QString& number)> posted{};
    // Prints the stored document; false when printing failed.
    std::function<bool(const QString& number)> printDocument{};
};

class DocumentScreen : public QWidget {
    Q_OBJECT
public:
    explicit DocumentScreen(QWidget* parent = nullptr);

    // --- description (constructor of the subclass) ---
    QToolButton* addToolButton(const QString& objectName, const QString& caption, std::function<void()> handler);
    // A caption and its entry in the header grid, at a row and a caption
    // column (the entry stands in the next column, spanning `span` columns).
    QLabel* addHeaderField(int row, int column, const QString& caption, QWidget* entry, int span = 1);
    QGridLayout* headerGrid() const { return m_header; }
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

    // A read-only grid over a paged list (the parts a line is made from):
    // the listed columns in their order, the others hidden; a click on a
    // column title sorts in the engine.
    QTableView* makeSearchGrid(ListModel* model, const QString& objectName, const QList<ListColumn>& columns);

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
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bindDocument(DocumentEvents* document, const QString& gridName, const QString& title);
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
    bool m_shown = false;
};
