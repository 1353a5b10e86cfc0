/*
 * Dialog that gives a vehicle a new plate through vehicles::changePlate. It passes the old plate,
 * the typed plate and the owner code supplied at construction. The old plate is shown as a label
 * and read back from it on confirm. A failure shows a warning and keeps the dialog open; success
 * keeps the trimmed new plate for newPlate() and accepts.
 */
#include "masterdata/ui/plate_change_dialog.h"

#include "data/database.h"
#include "data/seams.h"
#include "masterdata/vehicles.h"

#include <QGridLayout>
#include <QLabel>

PlateChangeDialog::PlateChangeDialog(const QString& oldPlate, const QString& ownerCode, QWidget* parent)
    : FormDialog(parent), m_owner(ownerCode) {
    setObjectName(QStringLiteral("TJB_xgcpFrm"));
    setWindowTitle(QStringLiteral("修改车牌号"));
    // The old plate is a caption, not an entry: it stands above the new one.
    QGridLayout* was = addSection({.columns = 1});
    m_oldPlate = new QLabel(oldPlate.trimmed(), this);
    m_oldPlate->setObjectName(QStringLiteral("labycp"));
    was->addWidget(new QLabel(QStringLiteral("原车牌："), this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    was->addWidget(m_oldPlate, 0, 1);
    addSection({.fields = {{"plate", "edtxcp", "现车牌："}}, .columns = 1});
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { confirmClicked(); });
}

void PlateChangeDialog::confirmClicked() {
    const Outcome out = vehicles::changePlate(dm(), m_oldPlate->text(), text(QStringLiteral("plate")), m_owner);
    if (!out) {
        seams::inform(out.message, MessageIcon::Warning);
        return;
    }
    m_newPlate = text(QStringLiteral("plate")).trimmed();
    accept();
}
