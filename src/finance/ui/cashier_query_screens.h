#pragma once
// The two queries of the repair cashier:
//   ReceiptQueryScreen (`TCW_wxsycxFrm`, "维修收银查询"): cashier receipts by
//     number, order, customer and receipt date;
//   OrderSettlementQueryScreen (`TCW_wxdjscxFrm`, "维修单结算查询"): settled
//     orders with their charges and receipt, with or without an open
//     receivable, by reception and settlement date; 重新结算 reverses the
//     selected order's payment.
// Both export their grid to a spreadsheet.

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class SqlTableModel;

class ReceiptQueryScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptQueryScreen(QWidget* parent = nullptr);
    void startQuery();  // 开始查询
    void exportGrid();  // 数据导出
    void closeScreen();
    QTableView* grid() const { return m_grid; }
    SqlTableModel* model() const { return m_model; }

signals:
    void closeRequested();

private:
    QLineEdit* m_sydh;
    QLineEdit* m_wxdh;
    QLineEdit* m_khm;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QTableView* m_grid;
    SqlTableModel* m_model;
};

class OrderSettlementQueryScreen : public QWidget {
    Q_OBJECT
public:
    explicit OrderSettlementQueryScreen(QWidget* parent = nullptr);
    void startQuery();  // 开始查询
    void resettle();    // 重新结算
    void exportGrid();  // 数据导出
    void closeScreen();
    QTableView* grid() const { return m_grid; }
    SqlTableModel* model() const { return m_model; }

signals:
    void closeRequested();

private:
    QLineEdit* m_wxdh;
    QLineEdit* m_cp;
    QLineEdit* m_khm;
    QCheckBox* m_open;
    QCheckBox* m_closed;
    QCheckBox* m_reception;
    QCheckBox* m_settlement;
    QDateEdit* m_jd1;
    QDateEdit* m_jd2;
    QDateEdit* m_js1;
    QDateEdit* m_js2;
    QTableView* m_grid;
    SqlTableModel* m_model;
};
