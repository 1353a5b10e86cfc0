#pragma once
// The operator list, the operator editor and the password change.

#include <QDialog>

class QLineEdit;
class QTableView;
class SqlTableModel;

// Operator editor: mode "XZ" adds operators one after another, "XG" edits one.
class TXT_czyxzFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_czyxzFrm(QWidget* parent = nullptr);
    QString mode;   // "XZ" or "XG", set by the caller before it shows the editor
    QLineEdit *edtbh, *edtmc, *edtbm, *edtzw, *edtfd, *edtbz;

public slots:
    void save();

signals:
    void saved();

private:
    void clearEdits();
};

class TXT_czyFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_czyFrm(QWidget* parent = nullptr);
    void reload();
    QTableView* grid() const { return m_grid; }

public slots:
    void addOperator();
    void editOperator();
    void deleteOperator();

private:
    QString currentNumber() const;
    QTableView* m_grid;
    SqlTableModel* m_model;
};

class TXT_xgmmFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_xgmmFrm(QWidget* parent = nullptr);
    QLineEdit *edtbh, *edtmc, *edtjmm, *edtxmm, *edtqrmm;

public slots:
    void save();
};
