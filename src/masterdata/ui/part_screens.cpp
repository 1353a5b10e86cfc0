/*
 * Builds the parts catalogue tab and the part editor, plus helpers that give code-table combo
 * boxes a leading quick-add entry. The list screen opens PartEditor in its catalogue modes.
 * Removal first asks parts::deleteRefusal and then calls parts::deletePart with the row's code and
 * origin. In the editor, prepare sets up each mode. Price-field exits and save fill empty prices
 * with 0 and, in the stock-in new mode, derive selling prices from the cost. save checks the draft
 * with parts::checkDraft before creating or updating, then hands the part's key and cost to
 * whichever write-back hooks are set.
 */
#include "masterdata/ui/part_screens.h"
#include "data/log.h"

#include "app/ui/entry_limits.h"
#include "app/ui/input_rules.h"
#include "data/seams.h"
#include "masterdata/ui/code_table_dialog.h"
#include "masterdata/ui/key_change_dialog.h"
#include "masterdata/ui/spreadsheet_import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

void warn(const QString& text) { seams::warn(text); }

// The six price columns. These entries are moved into the price group box; eventFilter blanks a 0
// on entry and restores 0 on an empty exit; save fills any that are empty with 0.
const QStringList priceColumns{QStringLiteral("wdprice"), QStringLiteral("costprice"), QStringLiteral("lsj"),
                               QStringLiteral("pfj"),     QStringLiteral("llj"),       QStringLiteral("spj")};
// Columns handled as numbers: setRecord formats them with shortNumber, resetForNew sets them to 0,
// and they accept only decimal input.
const QStringList numberColumns =
    priceColumns + QStringList{QStringLiteral("sastock"), QStringLiteral("mbzsl"), QStringLiteral("weight")};

// Every digit of the stored double is shown, so saving an unchanged field
// writes back exactly the value that was read.
QString shortNumber(const QVariant& v) { return parts::numberFieldText(v.toDouble()); }

}  // namespace

QString addEntryText() { return QStringLiteral("...< 新增 >..."); }

// The shown text is saved first because clear() and the first addItem replace an editable list's
// text; it is written back afterwards. A fixed list ends with the quick-add entry current, since
// Qt selects the first item added to an empty box.
void fillCodeList(QComboBox* list, const QStringList& values) {
    const QString text = list->currentText();
    list->clear();
    list->addItem(addEntryText());
    list->addItems(values);
    if (list->isEditable())
        list->setEditText(text);
}

void attachQuickAdd(QComboBox* list, const QString& className) {
    // activated fires only on a user choice; every index other than 0, the quick-add entry, is
    // ignored.
    QObject::connect(list, &QComboBox::activated, list, [list, className](int index) {
        if (index != 0)
            return;
        // The dialog is owned here and deleted when the handler returns; setTargetList gives it
        // the list that should receive its new value.
        std::unique_ptr<CodeTableDialog> dialog(quickAddDialog(className, list->window()));
        dialog->setTargetList(list);
        // Choosing index 0 put the quick-add text into an editable list's text, so a cancelled
        // quick add blanks it.
        if (modal::run(*dialog) != QDialog::Accepted && list->isEditable())
            list->setEditText(QString());
    });
}

// ---------------------------------------------------------------- editor

PartEditor::PartEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_pjbjFrm"));
    setWindowTitle(QStringLiteral("配件编辑"));
    // The price fields sit in their own group.
    auto* prices = new QGroupBox(QStringLiteral("配件价格设定"), this);
    // Each field is first added to the main form. Price fields are then detached with takeRow;
    // their label widget and both layout items are deleted, because takeRow only removes them from
    // the layout. The entry is then re-added in the price group under the same caption.
    auto* priceForm = new QFormLayout(prices);
    for (const FormField& f : parts::fields()) {
        QWidget* entry = addField(f);
        if (!priceColumns.contains(f.column))
            continue;
        const QFormLayout::TakeRowResult row = form()->takeRow(entry);
        delete row.labelItem->widget();
        delete row.labelItem;
        delete row.fieldItem;
        priceForm->addRow(f.caption, entry);
    }
    // The cast relies on the editor's top layout being a vertical box; the price group goes below
    // the main form.
    static_cast<QVBoxLayout*>(layout())->addWidget(prices);
    // These four columns must be list fields, since the pointers are used below without a null
    // check.
    m_origin = qobject_cast<QComboBox*>(field(QStringLiteral("parea")));
    m_series = qobject_cast<QComboBox*>(field(QStringLiteral("chexi")));
    m_model = qobject_cast<QComboBox*>(field(QStringLiteral("chexing")));
    m_brand = qobject_cast<QComboBox*>(field(QStringLiteral("pinpai")));
    // Origin and brand accept typed values; series and model can only be chosen or quick-added.
    m_origin->setEditable(true);
    m_brand->setEditable(true);
    setLengthLimit(QStringLiteral("tongyong"), entrylimits::address);
    for (const QString& column : numberColumns)
        inputrules::decimalOnly(textField(column));

    auto* extra = new QHBoxLayout;
    m_pinyin = new QCheckBox(QStringLiteral("拼音码"), this);
    m_pinyin->setObjectName(QStringLiteral("chczbm"));
    m_keyButton = new QPushButton(QStringLiteral("修改编号/产地"), this);
    m_keyButton->setObjectName(QStringLiteral("spbxgbh"));
    // With auto-default off, pressing Enter in a field does not trigger the key change.
    m_keyButton->setAutoDefault(false);
    extra->addWidget(m_pinyin);
    extra->addStretch();
    extra->addWidget(m_keyButton);
    static_cast<QVBoxLayout*>(layout())->addLayout(extra);
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
    setConfirmingField(QStringLiteral("spj"));

    // The lists are filled before the quick-add hooks are attached, so each one already starts
    // with its quick-add entry.
    loadLists();
    attachQuickAdd(m_series, QStringLiteral("TJB_cxzjFrm"));
    attachQuickAdd(m_model, QStringLiteral("TJB_cxingzjFrm"));
    attachQuickAdd(m_origin, QStringLiteral("TJB_cdzjFrm"));
    attachQuickAdd(m_brand, QStringLiteral("TJB_ppzjFrm"));

    // textEdited fires only on user typing, not on setText, so nameEdited's own rollback does not
    // call it again.
    connect(textField(QStringLiteral("pjname")), &QLineEdit::textEdited, this,
            [this](const QString& text) { nameEdited(text); });
    // The switch is stored through parts::setPinyinCodeSwitch and read back by resetForNew.
    // Turning it off makes the code editable again and empties it.
    connect(m_pinyin, &QCheckBox::clicked, this, [this](bool on) {
        parts::setPinyinCodeSwitch(on);
        if (!on) {
            textField(QStringLiteral("pjcode"))->setEnabled(true);
            textField(QStringLiteral("pjcode"))->clear();
        }
    });
    connect(m_keyButton, &QPushButton::clicked, this, [this] { changeKey(); });
}

void PartEditor::setMode(Mode mode) {
    m_mode = mode;
    setRole(roleOf(partEditorModes, mode));
}

bool PartEditor::isCreatingMode() const { return isCreating(); }

// Compares the object with each price entry; eventFilter uses this to pick the fields whose 0 and
// focus-exit handling it changes.
bool PartEditor::isPriceField(QObject* w) const {
    for (const QString& c : priceColumns)
        if (w == textField(c))
            return true;
    return false;
}

// On a failed read the failure is logged and reported; lists filled before the failing query keep
// their new entries.
void PartEditor::loadLists() {
    try {
        fillCodeList(m_series, parts::seriesValues(dm()));
        fillCodeList(m_model, parts::modelValues(dm()));
        fillCodeList(m_origin, parts::originValues(dm()));
        fillCodeList(m_brand, parts::brandValues(dm()));
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
        warn(QStringLiteral("读取车系、车型、产地或品牌失败。"));
    }
}

// Clears the text entries, sets every number column to 0 and reloads the lists so values added
// meanwhile appear. It also selects "是" for useys, restores the pinyin switch and clears
// m_lastName so a rejected name rolls back to empty.
void PartEditor::resetForNew() {
    for (const QString& c : {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("units"),
                             QStringLiteral("hplace"), QStringLiteral("tongyong")})
        textField(c)->clear();
    m_brand->setEditText(QString());
    m_origin->setEditText(QString());
    for (const QString& c : numberColumns)
        textField(c)->setText(QStringLiteral("0"));
    loadLists();
    // After the reload the quick-add entry would be current in these fixed lists, so their
    // selection is removed.
    m_series->setCurrentIndex(-1);
    m_model->setCurrentIndex(-1);
    m_brand->setEditText(QString());
    m_origin->setEditText(QString());
    setValue(QStringLiteral("useys"), QStringLiteral("是"));
    m_pinyin->setChecked(parts::pinyinCodeSwitch());
    m_lastName.clear();
}

void PartEditor::prepare() {
    // For example, StockInNew gives editing false and keep-open true: the button reads "增加", the
    // key button is hidden and the fields are reset. PurchaseOrderNew is also a creating mode but
    // does not stay open.
    const bool editing = m_mode == Mode::ListEdit || m_mode == Mode::StockInEdit;
    setKeepOpenAfterSave(m_mode == Mode::ListNew || m_mode == Mode::StockInNew);
    okButton()->setText(editing ? QStringLiteral("确定") : QStringLiteral("增加"));
    m_keyButton->setVisible(editing);
    // isCreatingMode covers ListNew, StockInNew and PurchaseOrderNew, which all map to the Create
    // role; Edit modes and Details take the other branch.
    if (isCreatingMode()) {
        resetForNew();
        m_pinyin->setVisible(true);
        textField(QStringLiteral("pjcode"))->setEnabled(true);
        m_origin->setEnabled(true);
    } else {
        textField(QStringLiteral("pjcode"))->setEnabled(false);
        m_pinyin->setVisible(false);
        // The key changes only through "修改编号/产地".
        m_origin->setEnabled(false);
        // The loaded name becomes the rollback value for nameEdited.
        m_lastName = textField(QStringLiteral("pjname"))->text();
    }
    // The cost field is made writable again on every prepare, whatever the previous mode.
    textField(QStringLiteral("costprice"))->setReadOnly(false);
    textField(isCreatingMode() ? QStringLiteral("pjcode") : QStringLiteral("pjname"))->setFocus();
}

void PartEditor::setRecord(const QVariantMap& row) {
    if (detailsOnly()) {
        // The details view offers only the part's own series and model.
        m_series->clear();
        m_model->clear();
    }
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        // Row keys are lowered to match the field names; columns with no field are skipped.
        const QString column = it.key().toLower();
        if (!field(column))
            continue;
        if (numberColumns.contains(column)) {
            setValue(column, shortNumber(it.value()));
            continue;
        }
        auto* box = qobject_cast<QComboBox*>(field(column));
        const QString text = it.value().toString().trimmed();
        // A fixed list shows the part's value even when the code table lost it.
        if (box && !box->isEditable() && !text.isEmpty() && box->findText(text) < 0)
            box->addItem(text);
        setValue(column, text);
    }
    // Starts the name rollback value from the loaded name.
    m_lastName = textField(QStringLiteral("pjname"))->text();
}

parts::PartDraft PartEditor::draft() const {
    // A list's first entry only opens the quick add: it is no value.
    return draftOf(parts::fields(), [this](const QString& column) {
        const QString text = value(column);
        return qobject_cast<const QComboBox*>(field(column)) && text == addEntryText() ? QString() : text;
    });
}

void PartEditor::nameEdited(const QString& text) {
    QLineEdit* name = textField(QStringLiteral("pjname"));
    // A name that parts::nameFits rejects is replaced by the last accepted one, with the cursor at
    // its end.
    if (!parts::nameFits(text)) {
        name->setText(m_lastName);
        name->setCursorPosition(int(m_lastName.size()));
        return;
    }
    m_lastName = text;
    // The checkbox is visible only in the creating modes, so the code follows the name only while
    // adding with the switch on.
    if (m_pinyin->isVisible() && m_pinyin->isChecked())
        setValue(QStringLiteral("pjcode"), parts::codeFromName(text));
}

void PartEditor::applyCostPrices() {
    // Only the stock-in new mode derives selling prices from the cost.
    if (m_mode != Mode::StockInNew)
        return;
    const std::optional<double> cost = parts::numberField(value(QStringLiteral("costprice")));
    // Nothing changes when the cost text gives no number.
    if (!cost)
        return;
    try {
        // Only the prices the cost's band sets change; the others stay as typed.
        const parts::SellingPrices p = parts::pricesFromCost(dm(), m_kfcode, *cost);
        const std::pair<const char*, std::optional<double>> prices[] = {
            {"lsj", p.retail}, {"pfj", p.wholesale}, {"llj", p.requisition}, {"spj", p.claim}};
        for (const auto& [column, price] : prices) {
            if (price)
                setValue(QString::fromLatin1(column), parts::numberFieldText(*price));
        }
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
        warn(QStringLiteral("读取仓库价格区间失败。"));
    }
}

bool PartEditor::save() {
    // Pending field exits: empty prices become 0, a cost left in mode "RK" sets the prices.
    if (focusWidget() == textField(QStringLiteral("costprice")))
        applyCostPrices();
    for (const QString& c : priceColumns)
        if (value(c).isEmpty())
            setValue(c, QStringLiteral("0"));
    // Focus moves to a non-price field before the draft is read, so the focused field's exit
    // handling runs first.
    textField(QStringLiteral("tongyong"))->setFocus();
    const parts::PartDraft d = draft();
    // Empty or wrong fields are reported before the cost question.
    if (const Outcome check = parts::checkDraft(d); !check) {
        warn(check.message);
        return false;
    }
    const std::optional<double> cost = parts::numberField(value(QStringLiteral("costprice")));
    // A cost of exactly 0 needs confirmation; declining stops the save before anything is written.
    if (cost && *cost == 0 && !seams::confirm(QStringLiteral("part.zeroCost"), parts::msg::confirmZeroCost()))
        return false;
    // The role picks create or update: the three creating modes create, and the edit modes update.
    const Outcome out = isCreatingMode() ? parts::createPart(dm(), d) : parts::updatePart(dm(), d);
    if (!out) {
        warn(out.message);
        return false;
    }
    // The saved record is taken from the fields before any reset, so it describes the part just
    // stored.
    setSavedRecord(values());
    if (m_partWriteBack)
        m_partWriteBack(d.pjcode.trimmed(), d.parea.trimmed(), d.costprice.trimmed());
    if (m_mode == Mode::StockInNew && m_stockInWriteBack)
        m_stockInWriteBack(parts::newPartLine(d, m_warehouseText));
    // Here only the catalogue's new mode clears the fields for the next part.
    if (m_mode == Mode::ListNew)
        resetForNew();
    return true;
}

void PartEditor::changeKey() {
    // The key button is shown only in the two edit modes; any other mode returns at once.
    if (m_mode != Mode::ListEdit && m_mode != Mode::StockInEdit)
        return;
    PartKeyChangeDialog dialog(value(QStringLiteral("pjcode")), m_origin->currentText(), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    setValue(QStringLiteral("pjcode"), dialog.newCode());
    // The origin list is disabled while editing and may lack the new origin, so it is added before
    // being selected.
    if (m_origin->findText(dialog.newArea()) < 0)
        m_origin->addItem(dialog.newArea());
    m_origin->setCurrentIndex(m_origin->findText(dialog.newArea()));
    if (m_partWriteBack)
        m_partWriteBack(dialog.newCode(), dialog.newArea(), value(QStringLiteral("costprice")));
    // The dialog has already committed the key change, so the new key is recorded as saved and
    // announced to the catalogue.
    setSavedRecord(values());
    emit recordSaved(savedRecord());
}

bool PartEditor::eventFilter(QObject* watched, QEvent* event) {
    if (isPriceField(watched)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // An entry that holds exactly "0" is emptied on focus, so typing replaces it.
        if (event->type() == QEvent::FocusIn && edit->text() == QLatin1String("0"))
            edit->clear();
        if (event->type() == QEvent::FocusOut) {
            if (edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("0"));
            // Leaving the cost field derives the prices, which applyCostPrices limits to the
            // stock-in new mode.
            if (watched == textField(QStringLiteral("costprice")))
                applyCostPrices();
        }
    }
    // Every event, price field or not, still goes to the base filter.
    return RecordEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------- catalogue

PartListScreen::PartListScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_pjzlFrm"));
    setWindowTitle(QStringLiteral("配件资料信息管理"));
    setEditing({
        .editor =
            editorFor<PartEditor>(PartEditor::Mode::ListNew, PartEditor::Mode::ListEdit, PartEditor::Mode::Details),
        .remove =
            [](const QVariantMap& row) {
                // A part is identified by the pair of code and origin, not by code alone.
                return parts::deletePart(dm(), row.value(QStringLiteral("pjcode")).toString(),
                                         row.value(QStringLiteral("parea")).toString());
            },
        .checkDelete =
            [](const QVariantMap& row) {
                // An empty refusal allows the delete; otherwise the refusal text becomes the
                // failure message.
                const QString refusal = parts::deleteRefusal(dm(), row.value(QStringLiteral("pjcode")).toString(),
                                                             row.value(QStringLiteral("parea")).toString());
                return refusal.isEmpty() ? Outcome::success() : Outcome::failure(refusal);
            },
        .recordKind = QStringLiteral("配件"),
        // The code tells parts of one name apart.
        .recordName =
            [](const QVariantMap& row) {
                // For example, code "A01 " and name " Filter" give "A01 Filter". With an empty
                // code the outer trim drops the leading space, leaving "Filter".
                return (row.value(QStringLiteral("pjcode")).toString().trimmed() + QLatin1Char(' ') +
                        row.value(QStringLiteral("pjname")).toString().trimmed())
                    .trimmed();
            },
    });
    addRecordToolbar();
    // The catalogue keeps the full toolbar and adds spreadsheet import of parts.
    enableSpreadsheetImport(this, sheetimport::Kind::Parts);
    QList<ListColumn> columns;
    const char* const visible[][2] = {{"pjcode", "配件编码"},   {"pjname", "配件名称"},  {"parea", "产地"},
                                      {"pinpai", "品牌"},       {"chexi", "车系"},       {"chexing", "车型"},
                                      {"useys", "是否在用"},    {"units", "单位"},       {"wdprice", "参考价"},
                                      {"lsj", "零售价"},        {"pfj", "批发价"},       {"llj", "领料价"},
                                      {"spj", "索赔价"},        {"hplace", "货位"},      {"sastock", "安全库存"},
                                      {"tongyong", "通用说明"}, {"mbzsl", "每包装数量"}, {"weight", "重量"}};
    // Column names are ASCII; the captions are decoded as UTF-8.
    for (const auto& c : visible)
        columns << ListColumn{QString::fromLatin1(c[0]), QString::fromUtf8(c[1])};
    columns << ListColumn{QStringLiteral("costprice"), QStringLiteral("成本价"), true}
            << ListColumn{QStringLiteral("pjnamepy"), {}, true};
    setGrid(QStringLiteral("dbgpj"), columns);
    setQuery(parts::listQuery());
    // The filter lists call the same parts queries as the editor's lists, so they show the same
    // series, models and origins.
    setChoiceSource(QStringLiteral("cbcx"), [] { return parts::seriesValues(dm()); });
    setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    setChoiceSource(QStringLiteral("cbcd"), [] { return parts::originValues(dm()); });
    setCountText(QStringLiteral("配件资料记录数："));
    setHintText(QStringLiteral("单击标题即可排序   默认仅显示在用配件资料"));
}

bool PartListScreen::locatePart(const QString& code, const QString& area) {
    // Both halves of the key are trimmed before the grid is searched for the row with that code
    // and origin.
    return locate({{QStringLiteral("pjcode"), code.trimmed()}, {QStringLiteral("parea"), area.trimmed()}});
}
