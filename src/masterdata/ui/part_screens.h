#pragma once
// Parts catalogue screens: the list tab PartListScreen (`TJB_pjzlFrm`,
// "配件资料信息管理") and the part editor PartEditor (`TGX_pjbjFrm`, "配件编辑") that the catalogue, the stock-in
// and the purchase order open in their own modes.

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "masterdata/parts.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

// First entry of a code-table list: choosing it opens that table's quick-add dialog.
QString addEntryText();
// Fills a list with "...< 新增 >..." followed by the values.
void fillCodeList(QComboBox* list, const QStringList& values);
// Choosing the first entry opens the quick-add dialog `className`, which adds the new value to the list and selects it,
// or leaves the list without a selection when cancelled.
void attachQuickAdd(QComboBox* list, const QString& className);

// Part editor. The catalogue's "新增" and the stock-in's new part stay open
// for the next part; in the stock-in mode the prices follow the cost by the
// warehouse's factors. Write-backs: the part hook is called after every save
// and key change with the part's (code, origin, cost); the stock-in hook
// after a create in the stock-in mode with what the stock-in line editor
// starts from. recordSaved() tells the catalogue which part to show.
class PartEditor : public RecordEditor {
    Q_OBJECT
public:
    enum class Mode {
        ListNew,           // the catalogue's "新增"
        ListEdit,          // the catalogue's "修改"
        StockInNew,        // the stock-in: a part not in the catalogue
        StockInEdit,       // the stock-in: change the part
        PurchaseOrderNew,  // the purchase order's "新增配件": creates the part and closes
        Details,           // only shows
    };
    explicit PartEditor(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    void setStockInWarehouse(int kfcode, const QString& text) {
        m_kfcode = kfcode;
        m_warehouseText = text;
    }
    void setPartWriteBack(std::function<void(const QString& code, const QString& area, const QString& cost)> f) {
        m_partWriteBack = std::move(f);
    }
    void setStockInLineWriteBack(std::function<void(const parts::NewPartLine&)> f) {
        m_stockInWriteBack = std::move(f);
    }

    // Fills the fields from a catalogue row (texts trimmed, numbers as their
    // shortest decimal text, lists select the equal entry).
    void setRecord(const QVariantMap& row) override;
    parts::PartDraft draft() const;
    void changeKey();  // "修改编号/产地"
    void applyCostPrices();

protected:
    void prepare() override;
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetForNew();
    void loadLists();
    void nameEdited(const QString& text);
    bool isCreatingMode() const;
    bool isPriceField(QObject* w) const;

    QComboBox* m_series;
    QComboBox* m_model;
    QComboBox* m_origin;
    QComboBox* m_brand;
    QCheckBox* m_pinyin;
    QPushButton* m_keyButton;
    QString m_lastName;
    int m_kfcode = -1;
    QString m_warehouseText;
    std::function<void(const QString&, const QString&, const QString&)> m_partWriteBack;
    std::function<void(const parts::NewPartLine&)> m_stockInWriteBack;
    Mode m_mode = Mode::ListNew;
};

inline constexpr EditorModeCode<PartEditor::Mode> partEditorModes[] = {
    {"JB", PartEditor::Mode::ListNew, EditorRole::Create},
    {"XG", PartEditor::Mode::ListEdit, EditorRole::Modify},
    {"RK", PartEditor::Mode::StockInNew, EditorRole::Create},
    {"RKXG", PartEditor::Mode::StockInEdit, EditorRole::Modify},
    {"CG", PartEditor::Mode::PurchaseOrderNew, EditorRole::Create},
    {"XQ", PartEditor::Mode::Details, EditorRole::Details},
};

class PartListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit PartListScreen(QWidget* parent = nullptr);
    bool locatePart(const QString& code, const QString& area);
};
