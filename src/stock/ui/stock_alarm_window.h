#pragma once

#include <QDialog>

class QLabel;
class QTableView;
class SqlTableModel;

// The stock alarm list ("库存报警").
class StockAlarmWindow : public QDialog {
    Q_OBJECT
public:
    explicit StockAlarmWindow(QWidget* parent = nullptr);
    void reload();
    int rowCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableView* m_grid;
    SqlTableModel* m_model;
    QLabel* m_summary;
};
