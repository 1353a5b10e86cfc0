#include "masterdata/ui/supplier_screens.h"
#include "masterdata/suppliers.h"
#include "data/seams.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

namespace {
// The maker's product page, opened when the person asks how to get the
// telephone and text-message devices.
const QString kProductPage = QStringLiteral("http://www.zorvane.com/");
}  // namespace

TGX_gysbjFrm::TGX_gysbjFrm(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_gysbjFrm"));
    setWindowTitle(QStringLiteral("供应商编辑"));
    addText(QStringLiteral("edtbh"), QStringLiteral("编号："), QStringLiteral("gcode"))->setReadOnly(true);
    addText(QStringLiteral("edtmc"), QStringLiteral("名称："), QStringLiteral("gname"));
    addText(QStringLiteral("edtsq"), QStringLiteral("省/市/地区："), QStringLiteral("gcity"));
    addText(QStringLiteral("edtyb"), QStringLiteral("邮编："), QStringLiteral("gpostalcode"));
    addText(QStringLiteral("edtdz"), QStringLiteral("地址："), QStringLiteral("gaddress"));
    addText(QStringLiteral("edtcz"), QStringLiteral("传真："), QStringLiteral("gfax"));
    addText(QStringLiteral("edtlxr"), QStringLiteral("联系人："), QStringLiteral("glxr"));
    addText(QStringLiteral("edtdh"), QStringLiteral("电话："), QStringLiteral("glxphone"));
    addText(QStringLiteral("edtsj"), QStringLiteral("手机："), QStringLiteral("ghandset"));
    addText(QStringLiteral("edtyhh"), QStringLiteral("银行账号："), QStringLiteral("gbankcode"));
    addText(QStringLiteral("edtqq"), QStringLiteral("QQ号："), QStringLiteral("qqcode"));
    addText(QStringLiteral("edtkhh"), QStringLiteral("开户银行："), QStringLiteral("gkhbank"));
    addText(QStringLiteral("edtsh"), QStringLiteral("税号："), QStringLiteral("gtax"));
    addText(QStringLiteral("edtyx"), QStringLiteral("邮箱："), QStringLiteral("gemail"));
    addText(QStringLiteral("edtbz"), QStringLiteral("备注："), QStringLiteral("gremark"));
    addText(QStringLiteral("edtwz"), QStringLiteral("网址："), QStringLiteral("gweb"));
    addChoice(QStringLiteral("cbyw"), QStringLiteral("业务联系："), QStringLiteral("ywlx"),
              {QStringLiteral("存在"), QStringLiteral("停止")}, QStringLiteral("存在"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

bool TGX_gysbjFrm::isNewMode() const {
    return mode() == QLatin1String("JB") || mode() == QLatin1String("RK") || mode() == QLatin1String("CG");
}

void TGX_gysbjFrm::prepare() {
    if (!isNewMode())
        return;
    clearFields();
    setValue(QStringLiteral("gcode"), suppliers::newCode(seams::clock().now()));
    if (QWidget* name = field(QStringLiteral("gname")))
        name->setFocus();
}

bool TGX_gysbjFrm::save() {
    const QVariantMap fields = values();
    Outcome o;
    if (isNewMode())
        o = suppliers::create(dm(), fields,
                              mode() == QLatin1String("CG") ? suppliers::NewCheck::Code : suppliers::NewCheck::Name);
    else
        o = suppliers::update(dm(), fields);
    if (!o) {
        seams::inform(o.message, MessageIcon::Warning);
        return false;
    }
    setSavedRecord(fields);
    return true;
}

SupplierPick TGX_gysbjFrm::savedSupplier() const {
    const QVariantMap r = savedRecord();
    return {r.value(QStringLiteral("gcode")).toString(), r.value(QStringLiteral("gname")).toString(),
            r.value(QStringLiteral("qqcode")).toString(), r.value(QStringLiteral("glxr")).toString(),
            r.value(QStringLiteral("ghandset")).toString()};
}

TJB_gysFrm::TJB_gysFrm(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_gysFrm"));
    setWindowTitle(QStringLiteral("供应商信息管理"));
    addRecordToolbar({[this] { addRecord(); }, [this] { editRecord(); }, [this] { showDetails(); }, [this] { deleteRecord(); }});
    addFilter(QStringLiteral("edtgys"), QStringLiteral("供应商："));
    addFilter(QStringLiteral("edtlxr"), QStringLiteral("联系人："));
    addFilter(QStringLiteral("edtdz"), QStringLiteral("地址："));
    setQuery(suppliers::listQuery());
    setGrid(QStringLiteral("dbgGYS"),
            {{QStringLiteral("gcode"), QStringLiteral("供应商编号")},   {QStringLiteral("gname"), QStringLiteral("供应商名称")},
             {QStringLiteral("gcity"), QStringLiteral("省/市/地区")},   {QStringLiteral("gaddress"), QStringLiteral("地址")},
             {QStringLiteral("gpostalcode"), QStringLiteral("邮编")},   {QStringLiteral("gfax"), QStringLiteral("传真")},
             {QStringLiteral("ywlx"), QStringLiteral("业务联系")},      {QStringLiteral("glxr"), QStringLiteral("联系人")},
             {QStringLiteral("qqcode"), QStringLiteral("QQ号")},        {QStringLiteral("glxphone"), QStringLiteral("电话")},
             {QStringLiteral("ghandset"), QStringLiteral("手机")},      {QStringLiteral("gkhbank"), QStringLiteral("开户银行")},
             {QStringLiteral("gbankcode"), QStringLiteral("银行账号")}, {QStringLiteral("gtax"), QStringLiteral("税号")},
             {QStringLiteral("gweb"), QStringLiteral("网址")},          {QStringLiteral("gemail"), QStringLiteral("邮箱")},
             {QStringLiteral("gremark"), QStringLiteral("备注")}});
    setCountText(QStringLiteral("供应商信息记录数："));
    setHintText(QStringLiteral("单击右键可选择 QQ聊天 或 拨打电话 或 发送短信"));

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(QStringLiteral("QQ联系"), this, &TJB_gysFrm::qqContact);
    menu->addAction(QStringLiteral("拨打电话"), this, &TJB_gysFrm::externalDevice);
    menu->addAction(QStringLiteral("发送短信"), this, &TJB_gysFrm::externalDevice);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->popup(grid()->viewport()->mapToGlobal(pos)); });
}

void TJB_gysFrm::addRecord() {
    TGX_gysbjFrm editor(this);
    editor.setMode(QStringLiteral("JB"));
    if (modal::run(editor) != QDialog::Accepted)
        return;
    requery();
    locate(QStringLiteral("gcode"), editor.savedSupplier().code);
}

void TJB_gysFrm::editRecord() {
    if (!hasRows())
        return;
    TGX_gysbjFrm editor(this);
    editor.setMode(QStringLiteral("XG"));
    editor.setRecord(currentRecord());
    if (modal::run(editor) != QDialog::Accepted)
        return;
    requery();
    locate(QStringLiteral("gcode"), editor.savedSupplier().code);
}

void TJB_gysFrm::showDetails() {
    if (!hasRows())
        return;
    TGX_gysbjFrm editor(this);
    editor.setMode(QStringLiteral("XQ"));
    editor.setRecord(currentRecord());
    modal::run(editor);
}

void TJB_gysFrm::deleteRecord() {
    if (!hasRows())
        return;
    const QString code = currentText(QStringLiteral("gcode"));
    // A supplier that documents or an open payable refer to is deleted only
    // when the person confirms knowing that.
    const bool referenced = suppliers::references(dm(), code).any();
    if (!seams::confirm(referenced ? suppliers::referencedDeleteQuestion : suppliers::deleteQuestion))
        return;
    const Outcome o = suppliers::remove(dm(), code);
    if (!o) {
        seams::inform(o.message, MessageIcon::Warning);
        return;
    }
    removeCurrentRowFromGrid();
}

void TJB_gysFrm::qqContact() {
    const QString qq = hasRows() ? currentText(QStringLiteral("qqcode")) : QString();
    if (qq.isEmpty()) {
        seams::inform(QStringLiteral("QQ号不存在。"), MessageIcon::Warning);
        return;
    }
    seams::shell().openDocument(QStringLiteral("tencent://message/?uin=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(qq)) + QStringLiteral("&Site=&Menu=yes"));
}

void TJB_gysFrm::externalDevice() {
    if (seams::confirm(QStringLiteral("此功能需外部设备支持，\r\r确定-查看购买方式\r\r取消-返回系统")))
        seams::shell().openDocument(kProductPage);
}
