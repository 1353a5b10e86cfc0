#pragma once

#include <QDialog>

class BackgroundValue;
class QLabel;
class QTableView;
class SqlTableModel;
class SqlTable;

// The stock alarm list ("库存报警"). Its statement compares every stock row
// with its part's safety stock, so it runs beside the window: the window
// shows at once and fills when the rows are there (loaded()).
class StockAlarmWindow : public QDialog {
    Q_OBJECT
public:
    explicit StockAlarmWindow(QWidget* parent = nullptr);
    void reload();
    int rowCount() const;

signals:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableView* m_grid;
    SqlTableModel* m_model;
    QLabel* m_summary;
    BackgroundValue* m_run;

    void showRows(const SqlTable& rows);
};
