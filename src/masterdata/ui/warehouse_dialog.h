#pragma once
// WarehouseDialog "仓库信息管理": warehouses and their price bands. Adding is the
// normal state; "修改" switches to modifying the chosen band row until
// "确认修改" succeeds. The rules are in masterdata/warehouses.h. The grid
// shows all its columns without scrolling sideways; the dialog opens centred
// on the main window.

#include "masterdata/warehouses.h"

#include "app/ui/form_dialog.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class SqlTableModel;

class WarehouseDialog : public FormDialog {
    Q_OBJECT
public:
    explicit WarehouseDialog(QWidget* parent = nullptr);

    void reload();          // on show and "刷新"
    void nameLeft();        // the name field lost the focus
    void addClicked();      // "新增"
    void modifyClicked();   // "修改"
    void confirmClicked();  // "确认修改"
    void deleteClicked();   // "删除"
    bool isModifying() const { return m_modifying; }
    int nextNumber() const { return m_nextCode; }
    QTableView* grid() const { return m_grid; }
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readBand(WarehouseBand& band);
    int selectedRow() const;

    SqlTableModel* m_model;
    SqlTable m_loaded;
    QTableView* m_grid;
    QLineEdit* m_name;
    QPushButton* m_confirm;
    bool m_modifying = false;
    int m_nextCode = 1;      // warehouse number of the next new band
    QString m_lookedUpName;  // name the number was last looked up for
    bool m_lookedUp = false;
    int m_rememberedCode = 0;  // row chosen by "修改"
    Decimal m_rememberedLower;
};
