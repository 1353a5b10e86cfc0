#pragma once
// The two queries of the repair cashier:
//   ReceiptQueryScreen (`TCW_wxsycxFrm`, "维修收银查询"): cashier receipts by
//     number, order, customer and receipt date;
//   OrderSettlementQueryScreen (`TCW_wxdjscxFrm`, "维修单结算查询"): settled
//     orders with their charges and receipt, with or without an open
//     receivable, by reception and settlement date; 重新结算 reverses the
//     selected order's payment.
// Both export their grid to a spreadsheet.

#include "finance/ui/tool_row.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QCheckBox;
class QDateEdit;
class QLayout;
class QLineEdit;
class QTableView;
class SqlTable;
class SqlTableModel;

// What the two queries share: the tool row (开始查询, the screen's own
// buttons, 数据导出, 退出查询), the filter rows above a read-only grid, and
// the grid showing only the captioned columns of a result.
class CashierQueryScreen : public QWidget {
    Q_OBJECT
public:
    virtual void startQuery() = 0;  // 开始查询
    void exportGrid();              // 数据导出
    void closeScreen();
    QTableView* grid() const { return m_grid; }
    SqlTableModel* model() const { return m_model; }

signals:
    void closeRequested();

protected:
    using Columns = QList<std::pair<QString, QString>>;  // column, caption

    CashierQueryScreen(const QString& name, const QString& title, QWidget* parent);
    // Lays the screen out: the tool row, with `tools` between 开始查询 and
    // 数据导出, then the filter rows (made after the tool row, so the focus
    // moves from the tools to the filters), then the grid.
    void layOut(const QList<ToolEntry>& tools, const std::function<QList<QLayout*>()>& makeFilterRows);
    // Shows `rows` with only the listed columns, in their order, captioned,
    // and selects the first row.
    void showColumns(const SqlTable& rows, const Columns& columns);

private:
    QTableView* m_grid = nullptr;
    SqlTableModel* m_model = nullptr;
};

class ReceiptQueryScreen : public CashierQueryScreen {
    Q_OBJECT
public:
    explicit ReceiptQueryScreen(QWidget* parent = nullptr);
    void startQuery() override;

private:
    QLineEdit* m_sydh;
    QLineEdit* m_wxdh;
    QLineEdit* m_khm;
    QDateEdit* m_from;
    QDateEdit* m_to;
};

class OrderSettlementQueryScreen : public CashierQueryScreen {
    Q_OBJECT
public:
    explicit OrderSettlementQueryScreen(QWidget* parent = nullptr);
    void startQuery() override;
    void resettle();  // 重新结算

private:
    QLayout* makeStateRow();
    QLayout* makeDateRow();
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
};
