#pragma once
// Customer screens: the list tab TJB_khFrm ("客户信息管理"), the editor
// TGX_khbjFrm ("客户信息编辑") that every caller opens in its own mode, and
// the customer picker TJB_carkhcxFrm ("客户查询") of the vehicle editor.

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "masterdata/customers.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QTableView;
class SqlTableModel;

// Customer editor. Modes: "JB" and "XG" from the customer list, "XSXG" and
// "XS" from the parts sale, "BJ" from the quotation, "CL" from the vehicle
// editor's picker, "XQ" details only. "JB", "XS", "BJ", "CL" create; "XG"
// and "XSXG" update. After a save, savedRecord() holds the customer's
// columns (khcode, khmc, qqcode ...), and the write-back, when set, is
// called with them before the editor closes; the caller applies them to
// its own screen (hand the customer to a sale, copy it into a vehicle). A
// cancelled editor (Rejected) lets the caller undo its own preparations
// (the parts sale clears the selection of its customer list).
class TGX_khbjFrm : public RecordEditor {
    Q_OBJECT
public:
    explicit TGX_khbjFrm(QWidget* parent = nullptr);
    void setWriteBack(std::function<void(const QVariantMap&)> writeBack) { m_writeBack = std::move(writeBack); }
    bool isCreating() const;
    customers::CustomerDraft draft() const;

protected:
    void prepare() override;
    bool save() override;

private:
    std::function<void(const QVariantMap&)> m_writeBack;
};

// Customer list tab.
class TJB_khFrm : public ListScreen {
    Q_OBJECT
public:
    explicit TJB_khFrm(QWidget* parent = nullptr);

    void addCustomer();
    void editCustomer();
    void showDetails();
    void deleteCustomer();
    void qqContact();
    void externalDevice();
    // The editor opened by addCustomer/editCustomer/showDetails, for tests
    // that drive it while it is showing.
    TGX_khbjFrm* openEditor() const { return m_editor; }

private:
    void runEditor(const QString& mode);
    TGX_khbjFrm* m_editor = nullptr;
};

// Customer picker. The chosen (or newly added) customer's row is given by
// chosenRecord() after exec() returned Accepted.
class TJB_carkhcxFrm : public QDialog {
    Q_OBJECT
public:
    explicit TJB_carkhcxFrm(QWidget* parent = nullptr);
    // Sets the search text (and lists its result).
    void setSearchText(const QString& text);
    QVariantMap chosenRecord() const { return m_chosen; }
    void choose();
    void addCustomer();
    QTableView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requery();
    QLineEdit* m_search;
    QTableView* m_grid;
    SqlTableModel* m_model;
    QVariantMap m_chosen;
};
