#pragma once
// PartInformationDialog (`TXH_pjxxFrm`, "配件信息"): a part's catalogue fields
// with every receipt of it (shown only to operators with the right "T01",
// since it reveals purchase prices) and every sale and requisition of it,
// the latter filtered by a customer name fragment (Enter in edttj).
//   PartInformationDialog dialog(this);
//   if (dialog.load(code, origin)) modal::run(dialog);   // false: nothing to show

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QTableView;
class SqlTableModel;

class PartInformationDialog : public QDialog {
    Q_OBJECT
public:
    explicit PartInformationDialog(QWidget* parent = nullptr);

    // Reads the part and its lists; false when it was never received nor issued.
    bool load(const QString& pjcode, const QString& parea);
    // The issues again, for the customer fragment of edttj.
    void filterIssues();

    QTableView* receiptsGrid() const { return m_receipts; }
    QTableView* issuesGrid() const { return m_issues; }
    bool receiptsShown() const;

    void setVisible(bool visible) override;

private:
    QString m_code, m_area;
    QGroupBox* m_receiptsBox;
    QTableView* m_receipts;
    QTableView* m_issues;
    SqlTableModel* m_receiptsModel;
    SqlTableModel* m_issuesModel;
    QLineEdit* m_filter;
};
