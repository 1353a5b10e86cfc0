/*
 * Edits the company particulars that printed documents use. The constructor makes one line edit
 * per column, named "edt" plus the column, and load fills them. save writes them through
 * company::save and picks the message icon from the outcome. When the dialog closes for any
 * reason, done ends the program if no particulars are stored.
 */
#include "app/ui/company_info_screen.h"
#include "app/parameters.h"
#include "app/ui/shell_helpers.h"
#include "data/seams.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace shellui;

CompanyInfoScreen::CompanyInfoScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_qyxxFrm"));
    setWindowTitle(QStringLiteral("公司信息"));
    auto* layout = new QVBoxLayout(this);
    auto* hint =
        new QLabel(QStringLiteral("提示：单据打印（如销售单、结算单）时，会\n用到以下信息，请认真填写。"), this);
    hint->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(hint);
    auto* form = new QFormLayout;
    // Each pair is a column and its label. The column name also names the edit, and field() looks
    // the edit up by that name.
    const QList<QPair<QString, QString>> columns = {{QStringLiteral("xingh"), QStringLiteral("公司编码：")},
                                                    {QStringLiteral("qymc"), QStringLiteral("公司名称：")},
                                                    {QStringLiteral("qydz"), QStringLiteral("公司地址：")},
                                                    {QStringLiteral("dh"), QStringLiteral("联系电话：")},
                                                    {QStringLiteral("chz"), QStringLiteral("传真号码：")},
                                                    {QStringLiteral("ybian"), QStringLiteral("邮政编码：")},
                                                    {QStringLiteral("lxr"), QStringLiteral("联 系 人：")},
                                                    {QStringLiteral("khh"), QStringLiteral("开 户 行：")},
                                                    {QStringLiteral("yhzh"), QStringLiteral("银行帐号：")},
                                                    {QStringLiteral("shh"), QStringLiteral("纳 税 号：")}};
    for (const auto& [column, label] : columns) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + column);
        edit->setMinimumWidth(280);
        form->addRow(label, edit);
        m_fields << edit;
    }
    // The company code can be shown but not edited here.
    field(QStringLiteral("xingh"))->setReadOnly(true);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = addButton(buttons, this, "SpeedButton1", QStringLiteral("确定"));
    connect(ok, &QPushButton::clicked, this, &CompanyInfoScreen::save);
    layout->addLayout(buttons);
    // Loading runs last, once every edit exists, because load looks each one up through field().
    load();
}

// A linear search over the edits, returning nullptr for a name not in the column list. load and
// save dereference the result at once, so each column they name must be in that list.
QLineEdit* CompanyInfoScreen::field(const QString& column) const {
    for (QLineEdit* edit : m_fields)
        if (edit->objectName() == QStringLiteral("edt") + column)
            return edit;
    return nullptr;
}

void CompanyInfoScreen::load() {
    CompanyInfo info;
    try {
        info = company::load(dm());
    } catch (const SqlError&) {
        // When reading fails, every field stays empty except the code, which gets this fixed
        // default.
        info.xingh = QStringLiteral("1001");
    }
    field(QStringLiteral("xingh"))->setText(info.xingh);
    field(QStringLiteral("qymc"))->setText(info.qymc);
    field(QStringLiteral("qydz"))->setText(info.qydz);
    field(QStringLiteral("dh"))->setText(info.dh);
    field(QStringLiteral("chz"))->setText(info.chz);
    field(QStringLiteral("ybian"))->setText(info.ybian);
    field(QStringLiteral("lxr"))->setText(info.lxr);
    field(QStringLiteral("khh"))->setText(info.khh);
    field(QStringLiteral("yhzh"))->setText(info.yhzh);
    field(QStringLiteral("shh"))->setText(info.shh);
}

void CompanyInfoScreen::save() {
    CompanyInfo info;
    info.xingh = field(QStringLiteral("xingh"))->text();
    info.qymc = field(QStringLiteral("qymc"))->text();
    info.qydz = field(QStringLiteral("qydz"))->text();
    info.dh = field(QStringLiteral("dh"))->text();
    info.chz = field(QStringLiteral("chz"))->text();
    info.ybian = field(QStringLiteral("ybian"))->text();
    info.lxr = field(QStringLiteral("lxr"))->text();
    info.khh = field(QStringLiteral("khh"))->text();
    info.yhzh = field(QStringLiteral("yhzh"))->text();
    info.shh = field(QStringLiteral("shh"))->text();
    const Outcome saved = company::save(dm(), info);
    // A database failure is an error; a field that does not hold what it
    // should is a warning; the missing name keeps its plain notice.
    MessageIcon icon = MessageIcon::Information;
    // The icon follows the message text: "编辑失败。" gives Error, "公司名称不能为空。" keeps Information, any
    // other failure gives Warning, and success gives Information.
    if (!saved && saved.message == QStringLiteral("编辑失败。"))
        icon = MessageIcon::Error;
    else if (!saved && saved.message != QStringLiteral("公司名称不能为空。"))
        icon = MessageIcon::Warning;
    seams::inform(saved.message, icon);
    // Only a successful save closes the dialog; after a refusal it stays open for correction.
    if (saved)
        accept();
}

// done runs on accept, reject and closing the window alike, so leaving without stored particulars
// ends the program.
void CompanyInfoScreen::done(int result) {
    QDialog::done(result);
    // Every printed document needs the company particulars: without them the
    // program does not go on.
    if (!company::isStored(dm()))
        seams::shell().endProgram();
}
