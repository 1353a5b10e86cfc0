/*
 * Implements the vehicle editor, which edits a vehicle together with the customer who owns it, and
 * the vehicle list. Date columns use QDateEdits where the lowest date stands for empty, mileage
 * fields fall back to 0, and the owner group looks a typed customer name up: one match fills it,
 * several open a picker, none marks the owner new with a fresh code. The mode set by setMode
 * decides in prepare which buttons show and how the form is filled; addClicked stores a new
 * vehicle and save updates one, both after a last owner lookup, and repair-order modes hand the
 * result back through m_repairWriteBack. The list opens the editor, deletes vehicles and then
 * offers to delete the owner too.
 */
#include "masterdata/ui/vehicle_screens.h"

#include "data/seams.h"
#include "masterdata/customers.h"
#include "masterdata/parts.h"
#include "masterdata/ui/customer_screens.h"
#include "masterdata/ui/plate_change_dialog.h"
#include "masterdata/ui/spreadsheet_import_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void warn(const QString& text) { seams::warn(text); }

// Stands for no date: it is the lowest date the edits accept, so it can show as the blank special
// value.
const QDate emptyDate(1900, 1, 1);

QDateEdit* makeDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(emptyDate);
    // The lowest date shows as a blank: the field is empty.
    edit->setSpecialValueText(QStringLiteral(" "));
    // Starts empty; a date appears only when set from a record or typed.
    edit->setDate(emptyDate);
    edit->setToolTip(QStringLiteral("按 Delete 键清空日期。"));
    return edit;
}

// Delete, or Backspace over the whole selected date, empties a date field:
// a date once given can be taken back. Other keys edit the date as usual.
bool clearsDate(QDateEdit* edit, const QKeyEvent* key) {
    if (key->key() == Qt::Key_Delete)
        return true;
    if (key->key() != Qt::Key_Backspace)
        return false;
    // The date is typed through the edit's inner line edit; Backspace empties the field only when
    // that whole text is selected, while Backspace over part of it edits normally.
    const QLineEdit* text = edit->findChild<QLineEdit*>();
    return text && text->hasSelectedText() && text->selectedText() == text->text();
}

void setDateText(QDateEdit* edit, const QVariant& value) {
    // Only the first ten characters are parsed, so a stored value with a time part still reads;
    // blank or unparsable text becomes the empty date.
    const QDate d = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    edit->setDate(d.isValid() ? d : emptyDate);
}

// Passes both the shown text and the date to vehicles::dateFieldValue, which decides the value the
// field holds.
QDate dateOf(const QDateEdit* edit) { return vehicles::dateFieldValue(edit->text(), edit->date()); }

}  // namespace

// ---------------------------------------------------------------- editor

VehicleEditor::VehicleEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_carbjFrm"));
    setWindowTitle(QStringLiteral("车辆信息编辑"));
    // Date fields are built here instead of by addField and kept in m_dates by column, so
    // setRecord, draft, resetForm and the event filter handle them apart from the other fields.
    for (const DraftField<vehicles::VehicleDraft>& f : vehicles::fields()) {
        if (f.rule != FieldRule::Date) {
            addField(f);
            continue;
        }
        QDateEdit* date = makeDateEdit(this, f.objectName);
        // The filter lets Delete and Backspace empty the date.
        date->installEventFilter(this);
        form()->addRow(f.caption, date);
        m_dates.insert(f.column, date);
    }
    // fields() must give these two columns combo boxes, since the casts are used without a null
    // check below.
    m_brand = qobject_cast<QComboBox*>(field(QStringLiteral("pinpai")));
    m_model = qobject_cast<QComboBox*>(field(QStringLiteral("model")));
    for (QComboBox* box : {m_brand, m_model})
        box->setEditable(true);
    // A reading typed with a unit ("35000km") reaches the save, which names
    // the field and refuses it; an emptied field shows 0 again on leaving
    // (not at once, which would put a 0 in front of what is typed next).
    for (QLineEdit* e : {textField(QStringLiteral("mileage")), textField(QStringLiteral("sbmi"))}) {
        e->setText(QStringLiteral("0"));
        e->setMaxLength(20);
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
        });
    }

    auto* group = new QGroupBox(QStringLiteral("车辆所属用户"), this);
    auto* ownerForm = new QFormLayout(group);
    // A read-only owner field becomes the label m_ownerCode, which ownerText and setOwnerText use
    // for any column without a line edit; m_owner maps every owner column to its widget.
    for (const DraftField<vehicles::OwnerDraft>& f : vehicles::ownerFields()) {
        QWidget* entry = nullptr;
        if (f.rule == FieldRule::ReadOnly) {
            entry = m_ownerCode = new QLabel(group);
        } else {
            entry = new QLineEdit(group);
            entry->installEventFilter(this);
        }
        entry->setObjectName(f.objectName);
        ownerForm->addRow(f.caption, entry);
        m_owner.insert(f.column, entry);
    }
    m_ownerState = new QLabel(QStringLiteral("状态：查询"), group);
    m_ownerState->setObjectName(QStringLiteral("labkhzt"));
    ownerForm->addRow(m_ownerState);
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
    // Leaving the name field also looks the owner up; lookupOwner skips a name already looked up,
    // so pressing Enter and then leaving queries only once.
    connect(ownerEdit(QStringLiteral("khmc")), &QLineEdit::editingFinished, this, [this] { lookupOwner(); });

    auto* extra = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("增加"), this);
    m_add->setObjectName(QStringLiteral("SpeedButton1"));
    m_pick = new QPushButton(QStringLiteral("查询客户"), this);
    m_pick->setObjectName(QStringLiteral("spbkcx"));
    m_replate = new QPushButton(QStringLiteral("修改车牌"), this);
    m_replate->setObjectName(QStringLiteral("spbccx"));
    for (QPushButton* b : {m_add, m_pick, m_replate}) {
        // Not auto-default, so these buttons never become the default button that Enter presses.
        b->setAutoDefault(false);
        extra->addWidget(b);
    }
    extra->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(extra);
    addButtons(QStringLiteral("SpeedButton4"), QStringLiteral("确定"), QStringLiteral("SpeedButton5"),
               QStringLiteral("取消"));
    connect(m_add, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_pick, &QPushButton::clicked, this, [this] { pickOwner({}); });
    connect(m_replate, &QPushButton::clicked, this, [this] { changePlate(); });
}

QLineEdit* VehicleEditor::ownerEdit(const QString& column) const {
    return qobject_cast<QLineEdit*>(m_owner.value(column));
}

// Columns without a line edit, such as the read-only code, are read from m_ownerCode.
QString VehicleEditor::ownerText(const QString& column) const {
    if (const QLineEdit* edit = ownerEdit(column))
        return edit->text();
    return m_ownerCode->text();
}

void VehicleEditor::setOwnerText(const QString& column, const QString& text) {
    if (QLineEdit* edit = ownerEdit(column))
        edit->setText(text);
    else
        m_ownerCode->setText(text);
}

void VehicleEditor::setMode(Mode mode) {
    m_mode = mode;
    setRole(roleOf(vehicleEditorModes, mode));
}

bool VehicleEditor::isAddingMode() const { return isCreating(); }

// m_ownerNew goes into the draft as owner.isNew; the label shows the same state.
void VehicleEditor::setOwnerState(bool isNew) {
    m_ownerNew = isNew;
    m_ownerState->setText(isNew ? QStringLiteral("状态：新增") : QStringLiteral("状态：查询"));
}

// Trims each owner value and records the filled name as looked up, so lookupOwner will not search
// it again.
void VehicleEditor::fillOwner(const QVariantMap& c) {
    for (const FormField& f : vehicles::ownerFields())
        setOwnerText(f.column, c.value(f.column).toString().trimmed());
    m_lookedUpName = ownerText(QStringLiteral("khmc"));
}

// Base fields first, then the date edits (a missing key gives the empty date) and the owner group;
// the owner of a loaded record is marked as existing.
void VehicleEditor::setRecord(const QVariantMap& row) {
    RecordEditor::setRecord(row);
    for (auto it = m_dates.constBegin(); it != m_dates.constEnd(); ++it)
        setDateText(it.value(), row.value(it.key()));
    fillOwner(row);
    setOwnerState(false);
}

// Date columns are written as yyyy-MM-dd from dateOf; the owner part is read from the owner group,
// code label included.
vehicles::VehicleDraft VehicleEditor::draft() const {
    vehicles::VehicleDraft d = draftOf(vehicles::fields(), [this](const QString& column) {
        if (const QDateEdit* date = m_dates.value(column))
            return dateOf(date).toString(QStringLiteral("yyyy-MM-dd"));
        return value(column);
    });
    d.owner = draftOf(vehicles::ownerFields(), [this](const QString& column) { return ownerText(column); });
    d.owner.isNew = m_ownerNew;
    return d;
}

// Keeps the typed brand and model across the reload, since clear() would drop the edit text.
void VehicleEditor::loadLists() {
    const QString brand = m_brand->currentText();
    const QString model = m_model->currentText();
    m_brand->clear();
    m_model->clear();
    try {
        m_brand->addItems(parts::brandValues(dm()));
        m_model->addItems(parts::modelValues(dm()));
    } catch (const SqlError&) {
        // The lists only offer values; any text may still be typed.
    }
    m_brand->setEditText(brand);
    m_model->setEditText(model);
}

// check_date defaults to today while the other dates go empty; m_dates must hold check_date, whose
// lookup is used unchecked. Clearing m_lookedUpName lets the next name be looked up even when it
// equals the last one.
void VehicleEditor::resetForm() {
    clearFields();
    m_brand->setEditText(QString());
    m_model->setEditText(QString());
    for (QDateEdit* d : std::as_const(m_dates))
        d->setDate(emptyDate);
    m_dates.value(QStringLiteral("check_date"))->setDate(seams::clock().now().date());
    for (const FormField& f : vehicles::ownerFields())
        setOwnerText(f.column, {});
    m_lookedUpName.clear();
    textField(QStringLiteral("mileage"))->setText(QStringLiteral("0"));
    textField(QStringLiteral("sbmi"))->setText(QStringLiteral("0"));
    loadLists();
    textField(QStringLiteral("cpcode"))->setFocus();
}

// Button visibility by mode, e.g. ListEdit shows 确定, 修改车牌 and 查询客户 and hides 增加; Details hides all
// four; an adding mode shows 增加 in place of 确定.
void VehicleEditor::prepare() {
    const bool details = detailsOnly();
    const bool editing = m_mode == Mode::ListEdit || m_mode == Mode::RepairOrderEdit;
    m_add->setVisible(!details && !editing);
    okButton()->setVisible(!details && !isAddingMode());
    m_replate->setVisible(!details && m_mode != Mode::ListNew);
    m_pick->setVisible(!details);
    // The plate of a stored vehicle changes only through "修改车牌".
    textField(QStringLiteral("cpcode"))->setReadOnly(editing || details);
    if (details)
        return;
    if (isAddingMode()) {
        setOwnerState(false);
        resetForm();
    } else if (m_mode == Mode::RepairOrderEdit) {
        loadLists();
        const SqlTable row = vehicles::withOwner(dm(), m_repairPlate);
        if (!row.isEmpty())
            setRecord(row.rowMap(0));
    } else {
        loadLists();
    }
}

// After the length check, moving focus ends any edit in progress and lookupOwner resolves a name
// not yet looked up, so the draft carries the right owner state.
void VehicleEditor::addClicked() {
    if (!checkLengths())
        return;
    ownerEdit(QStringLiteral("khremark"))->setFocus();
    lookupOwner();
    const vehicles::VehicleDraft d = draft();
    const Outcome out = vehicles::addVehicle(dm(), d);
    if (!out) {
        warn(out.message);
        return;
    }
    setSavedRecord(values());
    if (m_mode == Mode::ListNew) {
        // The list shows the new vehicle; the editor stays open for the next
        // one and the owner state keeps its value.
        emit recordSaved(savedRecord());
        resetForm();
        return;
    }
    // Other adding modes hand the new vehicle (flag true) to the repair order's write-back when
    // one is set, then close the editor.
    m_handedOver = vehicles::handOverToRepairOrder(d, true);
    if (m_repairWriteBack)
        m_repairWriteBack(m_handedOver);
    accept();
}

// The same final owner lookup as addClicked runs before the draft is read; only RepairOrderEdit
// hands the update back, with the flag false.
bool VehicleEditor::save() {
    ownerEdit(QStringLiteral("khremark"))->setFocus();
    lookupOwner();
    const vehicles::VehicleDraft d = draft();
    const bool fromRepairOrder = m_mode == Mode::RepairOrderEdit;
    const Outcome out = vehicles::updateVehicle(dm(), d);
    if (!out) {
        warn(out.message);
        return false;
    }
    setSavedRecord(values());
    if (fromRepairOrder) {
        m_handedOver = vehicles::handOverToRepairOrder(d, false);
        if (m_repairWriteBack)
            m_repairWriteBack(m_handedOver);
    }
    return true;
}

// Example: a name with one match fills the group and moves focus to handset1; no match marks the
// owner new with a code from the clock and leaves focus on the name; several matches open the
// picker with the name as search text, and cancelling it leaves the previous state.
void VehicleEditor::lookupOwner() {
    const QString name = ownerEdit(QStringLiteral("khmc"))->text().trimmed();
    // Only a name changed since the owner was last found or filled is looked up.
    if (name.isEmpty() || name == m_lookedUpName.trimmed())
        return;
    // Recorded before the query, so a name with no or several matches is not queried again until
    // it changes.
    m_lookedUpName = name;
    const vehicles::OwnerLookup found = vehicles::lookupOwner(dm(), name);
    switch (found.match) {
    case vehicles::OwnerMatch::One:
        fillOwner(found.rows.rowMap(0));
        setOwnerState(false);
        break;
    case vehicles::OwnerMatch::None:
        setOwnerState(true);
        m_ownerCode->setText(customers::newCustomerCode(seams::clock().now()));
        break;
    case vehicles::OwnerMatch::Many: pickOwner(name); break;
    }
    if (!m_ownerNew)
        ownerEdit(QStringLiteral("handset1"))->setFocus();
}

void VehicleEditor::pickOwner(const QString& searchText) {
    CustomerPicker picker(this);
    if (!searchText.isEmpty())
        picker.setSearchText(searchText);
    if (modal::run(picker) != QDialog::Accepted)
        return;
    fillOwner(picker.chosenRecord());
    // A customer taken from the register is on file: saving must not insert it again.
    setOwnerState(false);
}

// Uses the plate shown in the form and the owner code stored for it.
void VehicleEditor::changePlate() {
    const QString plate = value(QStringLiteral("cpcode"));
    if (plate.isEmpty()) {
        warn(vehicles::msg::emptyPlateForChange());
        return;
    }
    PlateChangeDialog dialog(plate, vehicles::storedOwnerCode(dm(), plate), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    setValue(QStringLiteral("cpcode"), dialog.newPlate());
    // The new plate is stored at once: the list shows it now, even when the
    // editor is then cancelled.
    emit recordSaved(values());
}

bool VehicleEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* date = qobject_cast<QDateEdit*>(watched);
    // Only key presses on this editor's own date edits are handled here; the owner line edits come
    // through this filter too.
    if (event->type() == QEvent::KeyPress && date && m_dates.values().contains(date)) {
        if (clearsDate(date, static_cast<QKeyEvent*>(event))) {
            date->setDate(emptyDate);
            return true;
        }
    }
    // Enter in the owner name runs the lookup and is consumed, so it never reaches the dialog's
    // default button.
    if (event->type() == QEvent::KeyPress && watched == ownerEdit(QStringLiteral("khmc"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lookupOwner();
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------- list

VehicleListScreen::VehicleListScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_carFrm"));
    setWindowTitle(QStringLiteral("车辆信息管理"));
    // After a delete the list queries again and offers to delete the owner, using the deleted
    // row's khcode.
    setEditing({
        .editor = editorFor<VehicleEditor>(VehicleEditor::Mode::ListNew, VehicleEditor::Mode::ListEdit,
                                           VehicleEditor::Mode::Details),
        .remove =
            [](const QVariantMap& row) {
                return vehicles::deleteVehicle(dm(), row.value(QStringLiteral("cpcode")).toString());
            },
        .afterDelete =
            [this](const QVariantMap& row) { offerOwnerDelete(row.value(QStringLiteral("khcode")).toString()); },
        .requeryAfterDelete = true,
        .recordKind = QStringLiteral("车辆"),
        .recordName = nameFromColumn(QStringLiteral("cpcode")),
    });
    addRecordToolbar();
    enableSpreadsheetImport(this, sheetimport::Kind::Vehicles);
    QList<ListColumn> columns;
    // Pairs of column and caption, converted with fromLatin1 and fromUtf8 because the captions are
    // UTF-8 text.
    const char* const visible[][2] = {
        {"khmc", "客户名称"},    {"cpcode", "车牌号"},      {"vincode", "VIN码"},       {"fdjcode", "发动机号"},
        {"motorman", "司机"},    {"papercode", "证件号码"}, {"pinpai", "品牌"},         {"model", "车型"},
        {"wxcolor", "颜色"},     {"mileage", "行驶里程"},   {"cccode", "出厂编号"},     {"cc_date", "出厂日期"},
        {"sb_date", "首保日期"}, {"sbmi", "首保里程"},      {"check_date", "登记日期"}, {"kaddress", "地址"},
        {"kcity", "省/市/地区"}, {"kpostalcode", "邮编"},   {"khfax", "传真"},          {"lxr1", "联系人"},
        {"lxphone1", "电话"},    {"handset1", "手机"},      {"lxr2", "联系人2"},        {"lxphone2", "电话2"},
        {"handset2", "手机2"},   {"khcode", "客户编号"},    {"khremark", "备注"}};
    for (const auto& c : visible)
        columns << ListColumn{QString::fromLatin1(c[0]), QString::fromUtf8(c[1])};
    setGrid(QStringLiteral("dbgCAR"), columns);
    setQuery(vehicles::listQuery());
    setCountText(QStringLiteral("车辆信息记录数："));
    setHintText(QStringLiteral("点击标题即可排序。"));
}

// Declining keeps the customer; a failed delete shows the returned message.
void VehicleListScreen::offerOwnerDelete(const QString& ownerCode) {
    if (!seams::confirm(QStringLiteral("vehicle.deleteOwner"),
                        QStringLiteral("车辆信息已删除，是否同时删除车辆所属用户信息？")))
        return;
    const Outcome out = vehicles::deleteOwner(dm(), ownerCode);
    if (!out)
        warn(out.message);
}
