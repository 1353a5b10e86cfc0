#pragma once
// QuotationQueryScreen (`TXH_bjdcxFrm`, "报价单查询"): the stored quotations
// of known customers, searched by number, customer code and customer name
// or mnemonic (fragments) and optionally a date range with both ends
// included. "单据查看" shows the current quotation in QuotationViewer,
// "单据删除" deletes it (only its author, after two questions, header and
// lines together), "数据导出" writes the list to a spreadsheet file.
//
// QuotationViewer (`TXH_bjdylFrm`, "报价单预览"): a stored quotation shown
// read-only with its lines and totals; "打印" prints it on the quotation
// template.

#include "sales/quotations.h"

#include <QDialog>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class SqlTableModel;

class QuotationQueryScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuotationQueryScreen(QWidget* parent = nullptr);

    void search();         // "开始查询"
    void viewCurrent();    // "单据查看"
    void removeCurrent();  // "单据删除"
    void exportList();     // "数据导出"
    QTableView* grid() const { return m_grid; }

private:
    QString currentNumber() const;

    QLineEdit* m_number;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QTableView* m_grid;
    SqlTableModel* m_model;
};

class QuotationViewer : public QDialog {
    Q_OBJECT
public:
    explicit QuotationViewer(QWidget* parent = nullptr);
    // Reads the quotation; false (after a message) when it is not stored.
    bool load(const QString& number);
    QString totalsText() const;
    // "打印": true when it was printed (or saved as PDF).
    bool print();

    void setVisible(bool visible) override;

private:
    quotation::Stored m_stored;
    QTableView* m_grid;
    SqlTableModel* m_model;
    QLabel* m_totals;
};
