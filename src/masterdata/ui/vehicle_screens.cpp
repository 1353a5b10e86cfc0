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

const QDate emptyDate(1900, 1, 1);

QDateEdit* makeDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(emptyDate);
    // The lowest date shows as a blank: the field is empty.
    edit->setSpecialValueText(QStringLiteral(" "));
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
    const QLineEdit* text = edit->findChild<QLineEdit*>();
    return text && text->hasSelectedText() && text->selectedText() == text->text();
}

void setDateText(QDateEdit* edit, const QVariant& value) {
    const QDate d = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    edit->setDate(d.isValid() ? d : emptyDate);
}

QDate dateOf(const QDateEdit* edit) { return vehicles::dateFieldValue(edit->text(), edit->date()); }

const char* const ownerFields[][3] = {
    // object name, caption, customer column
    {"edtkhmc", "客户名称：", "khmc"},  {"edtyb", "邮编：", "kpostalcode"}, {"edtkhdz", "客户地址：", "kaddress"},
    {"edtdw", "单位/联系人：", "lxr1"}, {"edtdh", "电话：", "lxphone1"},    {"edtsj", "客户手机：", "handset1"},
    {"edtbz", "备注：", "khremark"},
};

}  // namespace

// ---------------------------------------------------------------- editor

VehicleEditor::VehicleEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_carbjFrm"));
    setWindowTitle(QStringLiteral("车辆信息编辑"));
    addText(QStringLiteral("edtcp"), QStringLiteral("车牌号："), QStringLiteral("cpcode"));
    addText(QStringLiteral("edtvin"), QStringLiteral("VIN码："), QStringLiteral("vincode"));
    addText(QStringLiteral("edtfdj"), QStringLiteral("发动机号："), QStringLiteral("fdjcode"));
    m_brand = addChoice(QStringLiteral("cbpp"), QStringLiteral("品牌："), QStringLiteral("pinpai"), {}, {});
    m_brand->setEditable(true);
    m_model = addChoice(QStringLiteral("cbcx"), QStringLiteral("车型："), QStringLiteral("model"), {}, {});
    m_model->setEditable(true);
    addText(QStringLiteral("edtys"), QStringLiteral("外形颜色："), QStringLiteral("wxcolor"));
    QLineEdit* mileage = addText(QStringLiteral("edtlc"), QStringLiteral("行驶里程："), QStringLiteral("mileage"));
    addText(QStringLiteral("edtccbh"), QStringLiteral("出厂编号："), QStringLiteral("cccode"));
    m_ccDate = makeDateEdit(this, QStringLiteral("deccrq"));
    form()->addRow(QStringLiteral("出厂日期："), m_ccDate);
    addText(QStringLiteral("edtsjxm"), QStringLiteral("司机姓名："), QStringLiteral("motorman"));
    addText(QStringLiteral("edtzjh"), QStringLiteral("证件号码："), QStringLiteral("papercode"));
    m_checkDate = makeDateEdit(this, QStringLiteral("dedjrq"));
    form()->addRow(QStringLiteral("登记日期："), m_checkDate);
    QLineEdit* firstService = addText(QStringLiteral("edtsblc"), QStringLiteral("首保里程："), QStringLiteral("sbmi"));
    m_sbDate = makeDateEdit(this, QStringLiteral("desbrq"));
    form()->addRow(QStringLiteral("首保日期："), m_sbDate);
    for (QDateEdit* d : {m_ccDate, m_checkDate, m_sbDate})
        d->installEventFilter(this);
    // A reading typed with a unit ("35000km") reaches the save, which names
    // the field and refuses it; an emptied field shows 0 again on leaving
    // (not at once, which would put a 0 in front of what is typed next).
    for (QLineEdit* e : {mileage, firstService}) {
        e->setText(QStringLiteral("0"));
        e->setMaxLength(20);
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
        });
    }

    auto* group = new QGroupBox(QStringLiteral("车辆所属用户"), this);
    auto* ownerForm = new QFormLayout(group);
    m_ownerCode = new QLabel(group);
    m_ownerCode->setObjectName(QStringLiteral("edtkhh"));
    ownerForm->addRow(QStringLiteral("客户编号："), m_ownerCode);
    for (const auto& f : ownerFields) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(f[0]));
        edit->installEventFilter(this);
        ownerForm->addRow(QString::fromUtf8(f[1]), edit);
    }
    m_ownerState = new QLabel(QStringLiteral("状态：查询"), group);
    m_ownerState->setObjectName(QStringLiteral("labkhzt"));
    ownerForm->addRow(m_ownerState);
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
    connect(ownerEdit(QStringLiteral("edtkhmc")), &QLineEdit::editingFinished, this, [this] { lookupOwner(); });

    auto* extra = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("增加"), this);
    m_add->setObjectName(QStringLiteral("SpeedButton1"));
    m_pick = new QPushButton(QStringLiteral("查询客户"), this);
    m_pick->setObjectName(QStringLiteral("spbkcx"));
    m_replate = new QPushButton(QStringLiteral("修改车牌"), this);
    m_replate->setObjectName(QStringLiteral("spbccx"));
    for (QPushButton* b : {m_add, m_pick, m_replate}) {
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

QLineEdit* VehicleEditor::ownerEdit(const QString& name) const { return findChild<QLineEdit*>(name); }

void VehicleEditor::setMode(Mode mode) {
    m_mode = mode;
    setRole(roleOf(vehicleEditorModes, mode));
}

bool VehicleEditor::isAddingMode() const { return isCreating(); }

void VehicleEditor::setOwnerState(bool isNew) {
    m_ownerNew = isNew;
    m_ownerState->setText(isNew ? QStringLiteral("状态：新增") : QStringLiteral("状态：查询"));
}

void VehicleEditor::fillOwner(const QVariantMap& c) {
    m_ownerCode->setText(c.value(QStringLiteral("khcode")).toString().trimmed());
    for (const auto& f : ownerFields)
        ownerEdit(QString::fromLatin1(f[0]))->setText(c.value(QString::fromLatin1(f[2])).toString().trimmed());
    m_lookedUpName = ownerEdit(QStringLiteral("edtkhmc"))->text();
}

void VehicleEditor::setRecord(const QVariantMap& row) {
    RecordEditor::setRecord(row);
    setDateText(m_ccDate, row.value(QStringLiteral("cc_date")));
    setDateText(m_checkDate, row.value(QStringLiteral("check_date")));
    setDateText(m_sbDate, row.value(QStringLiteral("sb_date")));
    fillOwner(row);
    setOwnerState(false);
}

vehicles::VehicleDraft VehicleEditor::draft() const {
    vehicles::VehicleDraft d;
    d.cpcode = value(QStringLiteral("cpcode"));
    d.vincode = value(QStringLiteral("vincode"));
    d.fdjcode = value(QStringLiteral("fdjcode"));
    d.pinpai = m_brand->currentText();
    d.model = m_model->currentText();
    d.wxcolor = value(QStringLiteral("wxcolor"));
    d.mileage = value(QStringLiteral("mileage"));
    d.cccode = value(QStringLiteral("cccode"));
    d.ccDate = dateOf(m_ccDate);
    d.motorman = value(QStringLiteral("motorman"));
    d.papercode = value(QStringLiteral("papercode"));
    d.checkDate = dateOf(m_checkDate);
    d.sbmi = value(QStringLiteral("sbmi"));
    d.sbDate = dateOf(m_sbDate);
    d.owner.khcode = m_ownerCode->text();
    d.owner.khmc = ownerEdit(QStringLiteral("edtkhmc"))->text();
    d.owner.kpostalcode = ownerEdit(QStringLiteral("edtyb"))->text();
    d.owner.kaddress = ownerEdit(QStringLiteral("edtkhdz"))->text();
    d.owner.lxr1 = ownerEdit(QStringLiteral("edtdw"))->text();
    d.owner.lxphone1 = ownerEdit(QStringLiteral("edtdh"))->text();
    d.owner.handset1 = ownerEdit(QStringLiteral("edtsj"))->text();
    d.owner.khremark = ownerEdit(QStringLiteral("edtbz"))->text();
    d.owner.isNew = m_ownerNew;
    return d;
}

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

void VehicleEditor::resetForm() {
    clearFields();
    m_brand->setEditText(QString());
    m_model->setEditText(QString());
    for (QDateEdit* d : {m_ccDate, m_sbDate})
        d->setDate(emptyDate);
    m_checkDate->setDate(seams::clock().now().date());
    m_ownerCode->clear();
    for (const auto& f : ownerFields)
        ownerEdit(QString::fromLatin1(f[0]))->clear();
    m_lookedUpName.clear();
    textField(QStringLiteral("mileage"))->setText(QStringLiteral("0"));
    textField(QStringLiteral("sbmi"))->setText(QStringLiteral("0"));
    loadLists();
    textField(QStringLiteral("cpcode"))->setFocus();
}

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

void VehicleEditor::addClicked() {
    if (!checkLengths())
        return;
    ownerEdit(QStringLiteral("edtbz"))->setFocus();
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
    m_handedOver = vehicles::handOverToRepairOrder(d, true);
    if (m_repairWriteBack)
        m_repairWriteBack(m_handedOver);
    accept();
}

bool VehicleEditor::save() {
    ownerEdit(QStringLiteral("edtbz"))->setFocus();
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

void VehicleEditor::lookupOwner() {
    const QString name = ownerEdit(QStringLiteral("edtkhmc"))->text().trimmed();
    // Only a name changed since the owner was last found or filled is looked up.
    if (name.isEmpty() || name == m_lookedUpName.trimmed())
        return;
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
        ownerEdit(QStringLiteral("edtsj"))->setFocus();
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
    if (event->type() == QEvent::KeyPress && (watched == m_ccDate || watched == m_checkDate || watched == m_sbDate)) {
        auto* date = static_cast<QDateEdit*>(watched);
        if (clearsDate(date, static_cast<QKeyEvent*>(event))) {
            date->setDate(emptyDate);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == ownerEdit(QStringLiteral("edtkhmc"))) {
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

void VehicleListScreen::offerOwnerDelete(const QString& ownerCode) {
    if (!seams::confirm(QStringLiteral("vehicle.deleteOwner"),
                        QStringLiteral("车辆信息已删除，是否同时删除车辆所属用户信息？")))
        return;
    const Outcome out = vehicles::deleteOwner(dm(), ownerCode);
    if (!out)
        warn(out.message);
}
