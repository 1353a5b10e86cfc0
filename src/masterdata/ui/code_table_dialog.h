#pragma once
// CodeTableDialog: the one dialog class behind every code-table maintenance
// dialog ("品牌信息管理" TJB_ppFrm, ... "优惠管理" TJB_yhglFrm) and the four
// quick-add dialogs (TJB_ppzjFrm, TJB_cxzjFrm, TJB_cxingzjFrm, TJB_cdzjFrm).
// What differs between tables is data, in a CodeTableDescription
// (masterdata/code_tables.h); the rules are in codetables::add / remove.
//
// Maintenance dialog: read-only grid of the whole table, the fields below it,
// buttons "增加" (SpeedButton1), "删除" (SpeedButton2), "退出" (SpeedButton3).
//   CodeTableDialog dlg(codetables::description("TJB_ppFrm"), parent); modal::run(dlg);
//
// Quick-add dialog (opened by an editor when its list's "...< 新增 >..." entry
// is chosen): fields only, buttons "增加" (SpeedButton1) and "取消"
// (SpeedButton2). The caller hands over the list to write back into; on a
// successful add the new value is appended to that list and selected and the
// dialog is accepted; "取消" clears the list's selection and rejects.
//   CodeTableDialog dlg(codetables::description("TJB_cdzjFrm"), this);
//   dlg.setTargetList(ui->cbcd);         // write-back target (optional)
//   if (modal::run(dlg) == QDialog::Accepted) use(dlg.addedValue());
// quickAddDialog("TJB_ppzjFrm", parent) is a shorthand that creates it.
//
// An entry (the key column's field) takes at most entrylimits::standard
// characters, its explanation entrylimits::address; "增加" refuses a longer
// text with a message naming the field. The dialog opens centred on the main
// window, sized to its content within the screen.

#include "masterdata/code_tables.h"

#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class SqlTableModel;

class CodeTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit CodeTableDialog(const CodeTableDescription& description, QWidget* parent = nullptr);

    const CodeTableDescription& description() const { return m_d; }
    bool isQuickAdd() const { return m_quickAdd; }

    // Quick-add: the list to write the new value back into.
    void setTargetList(QComboBox* list) { m_target = list; }
    QString addedValue() const { return m_added; }

    // Reloads the grid and empties the fields (as when the dialog opens).
    void reload();
    void addClicked();
    void deleteClicked();
    QTableView* grid() const { return m_grid; }
    QString fieldText(const QString& objectName) const;

    void reject() override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetFields(bool afterAdd);
    void setFieldText(const QString& objectName, const QString& text);
    QWidget* fieldWidget(const QString& objectName) const;
    void reloadGrid();
    int lengthLimit(const CodeField& field) const;

    CodeTableDescription m_d;
    bool m_quickAdd;
    QPointer<QComboBox> m_target;
    QString m_added;
    SqlTable m_loaded;
    QHash<QString, QWidget*> m_fields;
    QTableView* m_grid = nullptr;
    SqlTableModel* m_model = nullptr;
    QPushButton* m_addButton = nullptr;
    bool m_columnsFitted = false;
};

CodeTableDialog* quickAddDialog(const QString& className, QWidget* parent);
