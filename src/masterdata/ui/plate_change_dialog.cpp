#include "masterdata/ui/plate_change_dialog.h"
#include "app/ui/dialog_buttons.h"

#include "data/database.h"
#include "data/seams.h"
#include "masterdata/vehicles.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PlateChangeDialog::PlateChangeDialog(const QString& oldPlate, const QString& ownerCode, QWidget* parent)
    : QDialog(parent), m_owner(ownerCode) {
    setObjectName(QStringLiteral("TJB_xgcpFrm"));
    setWindowTitle(QStringLiteral("修改车牌号"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_oldPlate = new QLabel(oldPlate.trimmed(), this);
    m_oldPlate->setObjectName(QStringLiteral("labycp"));
    form->addRow(QStringLiteral("原车牌："), m_oldPlate);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtxcp"));
    form->addRow(QStringLiteral("现车牌："), m_edit);
    outer->addLayout(form);
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    outer->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { confirmClicked(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PlateChangeDialog::confirmClicked() {
    const Outcome out = vehicles::changePlate(dm(), m_oldPlate->text(), m_edit->text(), m_owner);
    if (!out) {
        seams::inform(out.message, MessageIcon::Warning);
        return;
    }
    m_newPlate = m_edit->text().trimmed();
    accept();
}
