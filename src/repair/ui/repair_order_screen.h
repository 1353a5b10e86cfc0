#pragma once
// The repair order dialog (TWX_wxdFrm, "维修单"): reception of a vehicle - its
// lookup by plate, the owner's details, the repair items with hours, rate
// and mechanic - and the order's save, modify, void and print. Its modes:
// a new order ("WXD"), an order in 在修 opened for modify ("WXDXG") and an
// order only shown ("CKWXD"). Nothing of an order is written before a save;
// the items are held in an OrderDocument until then, which decides what a
// typed cell does; the item grid is a DocumentLineModel over it.
// It is a dialog of its own rather than a DocumentScreen tab: the ledger and
// the menu open it modally and it closes after a save or void, its item
// cells are typed in, it completes in two ways (new, modify), and a second
// tab shows the vehicle's history.

#include "masterdata/vehicles.h"
#include "repair/repair_order_document.h"

#include <QDialog>
#include <functional>

class DocumentLineModel;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
class RepairHistoryPanel;

class RepairOrderScreen : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Modify, View };
    explicit RepairOrderScreen(QWidget* parent = nullptr);

    // The mode and, for modify and view, the order; set before showing.
    void setMode(Mode mode, const QString& wxNo = {});
    Mode mode() const { return m_mode; }
    static std::optional<Mode> modeFromCode(const QString& code);  // "WXD", "WXDXG", "CKWXD"

    // Actions of the tool bar and the buttons, callable by tests.
    void setUp();          // the showing logic of the mode (also "单据取消")
    void lookupVehicle();  // "查询", Enter in the plate field
    void openOrder();      // "打开单据"
    void loadOrder(const QString& wxNo);
    void completeNew();     // "完成制单"
    void completeModify();  // "完成修改"
    void voidOrder();       // "单据作废"
    void addItems();        // "添加项目"
    void deleteItem();      // "删除项目"
    void resetLabour();     // "重置工时"
    void editVehicle();     // "修改"
    void newVehicle();      // "新增"
    void contact();         // "联系"
    void print();           // "打印"
    void showHistory();     // the tab "维修档案"

    repairorder::Header header() const;
    repairorder::OrderDocument* document() const { return m_document; }
    DocumentLineModel* itemModel() const { return m_lineModel; }
    QTableView* itemGrid() const { return m_grid; }
    QString statusText() const;

    // Where a saved, modified or voided order is shown afterwards (the repair
    // ledger installs it: it searches again and chooses the order).
    using AfterSave = std::function<void(const QString& wxNo)>;
    static void setAfterSave(AfterSave f);

    // "退出制单" and Esc: a new order being filled in (a plate or an item typed)
    // is left only after a question; nothing typed is lost by a stray key.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the window, built once.
    QHBoxLayout* toolBar();
    QHBoxLayout* numberRow();
    QGroupBox* vehicleBox();
    QGroupBox* customerBox();
    QGroupBox* otherBox();
    void addItemGrid(QVBoxLayout* layout);
    QLineEdit* addField(QGridLayout* grid, int row, int column, const char* name, const char* caption, bool readOnly);
    QPushButton* addButton(const char* name, const char* caption, void (RepairOrderScreen::*f)());

    QLineEdit* edit(const char* name) const;
    void setUpNew();
    void fillLists();
    void fillCards(const QString& khcode, const QString& chosen = QString());
    void chooseStandard();
    void takeVehicle(const QVariantMap& row);
    void takeHandedOver(const vehicles::RepairOrderVehicle& v);
    void focusMileage();
    // Fills the header's text entries (only the vehicle's and owner's ones).
    void showTexts(const repairorder::Header& header, bool vehicleOnly);
    void complete(bool newOrder);
    void setModifyControls(bool modify);
    void setReadOnly(bool readOnly);
    void bindItems(bool editable);
    void addTypedRow();
    // The items' hours and mechanics checked (the failing one shown); with
    // `assign` the item codes are given as well.
    bool itemsReady(bool newOrder, bool assign);
    void selectText(QComboBox* box, const QString& text);
    void notifySaved(const QString& wxNo);

    Mode m_mode = Mode::New;
    QString m_orderNo;  // the order loaded for modify or view
    bool m_shownOnce = false;
    QString m_lookedUpPlate;
    int m_nextItemCode = 1001;
    QLabel* m_status;
    QTabWidget* m_tabs;
    QComboBox* m_fuel;
    QComboBox* m_category;
    QComboBox* m_business;
    QComboBox* m_standard;
    QComboBox* m_salesperson;
    QComboBox* m_card;  // the customer's usable member cards
    QCheckBox* m_rework;
    QCheckBox* m_modified;
    repairorder::OrderDocument* m_document;
    DocumentLineModel* m_lineModel;
    QTableView* m_grid;
    RepairHistoryPanel* m_history;
    QToolButton* m_open;
    QToolButton* m_cancel;
    QToolButton* m_void;
    QToolButton* m_completeNew;
    QToolButton* m_completeModify;
    QToolButton* m_print;
};
