#include "masterdata/ui/key_change_dialog.h"
#include "app/ui/dialog_buttons.h"

#include "data/database.h"
#include "data/seams.h"
#include "masterdata/parts.h"
#include "masterdata/ui/part_screens.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartKeyChangeDialog::PartKeyChangeDialog(const QString& oldCode, const QString& oldArea, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TJB_xgbmFrm"));
    setWindowTitle(QStringLiteral("JB_xgbmFrm"));
    auto* outer = new QVBoxLayout(this);
    auto* was = new QGroupBox(QStringLiteral("原信息"), this);
    auto* wasForm = new QFormLayout(was);
    m_oldCode = new QLineEdit(oldCode.trimmed(), was);
    m_oldCode->setObjectName(QStringLiteral("edtbh"));
    m_oldCode->setReadOnly(true);
    wasForm->addRow(QStringLiteral("配件编号："), m_oldCode);
    m_oldArea = new QLineEdit(oldArea.trimmed(), was);
    m_oldArea->setObjectName(QStringLiteral("edtcd"));
    m_oldArea->setReadOnly(true);
    wasForm->addRow(QStringLiteral("配件产地："), m_oldArea);
    outer->addWidget(was);
    auto* becomes = new QGroupBox(QStringLiteral("修改为："), this);
    auto* newForm = new QFormLayout(becomes);
    m_code = new QLineEdit(becomes);
    m_code->setObjectName(QStringLiteral("edtxbh"));
    newForm->addRow(QStringLiteral("配件编号："), m_code);
    m_area = new QComboBox(becomes);
    m_area->setObjectName(QStringLiteral("cbxcd"));
    m_area->setEditable(true);
    newForm->addRow(QStringLiteral("配件产地："), m_area);
    outer->addWidget(becomes);
    try {
        fillCodeList(m_area, parts::originValues(dm()));
    } catch (const SqlError&) {
    }
    m_area->setCurrentIndex(-1);
    m_area->setEditText(QString());
    attachQuickAdd(m_area, QStringLiteral("TJB_cdzjFrm"));
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    outer->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { confirmClicked(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PartKeyChangeDialog::confirmClicked() {
    QString area = m_area->currentText().trimmed();
    if (area == addEntryText())
        area.clear();
    const Outcome out = parts::changePartKey(dm(), m_oldCode->text(), m_oldArea->text(), m_code->text(), area);
    if (!out) {
        seams::inform(out.message, MessageIcon::Information);
        return;
    }
    m_newCode = m_code->text().trimmed();
    m_newArea = area;
    accept();
}
