#pragma once
// TransferExecutionScreen (`TKC_dbqrFrm`, "执行调拨"): the pending transfer
// documents on the left (one entry per number, source and target), the
// chosen document's source, target and lines on the right. "信息修改" makes
// the quantity column editable; leaving the grid (or any other action)
// writes the corrected quantities, amounts following, or refuses a quantity
// not above 0 and keeps the grid in correction. "执行调拨" asks and executes
// the document through transfer::execute (stock moves once, all or
// nothing), then lists the pending documents again.

#include <QWidget>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

class TransferExecutionScreen : public QWidget {
    Q_OBJECT
public:
    explicit TransferExecutionScreen(QWidget* parent = nullptr);

    // "数据刷新": the pending documents, the first one loaded.
    void refresh();
    // Shows the document of the list's row.
    void loadDocument(int row);
    // "信息修改".
    void startCorrection();
    // Writes the corrections; false (the grid keeps the focus) on a refusal.
    bool finishCorrection();
    // "执行调拨".
    void executeDocument();

    QString loadedNumber() const { return m_number; }
    bool correcting() const { return m_correcting; }
    QTableView* documentsGrid() const { return m_documents; }
    QTableView* linesGrid() const { return m_lines; }
    QStandardItemModel* linesModel() const { return m_lineModel; }
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCorrecting(bool on);

    QStandardItemModel* m_documentModel;
    QStandardItemModel* m_lineModel;
    QTableView* m_documents;
    QTableView* m_lines;
    QLineEdit* m_source;
    QLineEdit* m_target;
    QLabel* m_status;
    QString m_number;
    int m_loadedRow = -1;  // the list row whose document is shown
    bool m_correcting = false;
    bool m_shown = false;
};
