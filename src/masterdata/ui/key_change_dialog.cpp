/*
 * Dialog that changes a part's code and origin. The old pair is shown read-only; the new code is
 * typed, and the new origin is typed or picked from the known origins, with a quick-add entry.
 * Confirming passes old and new values to parts::changePartKey. A refusal shows its message and
 * keeps the dialog open; success stores the new pair for the caller and accepts.
 */
#include "masterdata/ui/key_change_dialog.h"

#include "data/database.h"
#include "data/seams.h"
#include "masterdata/parts.h"
#include "masterdata/ui/part_screens.h"

#include <QComboBox>

PartKeyChangeDialog::PartKeyChangeDialog(const QString& oldCode, const QString& oldArea, QWidget* parent)
    : FormDialog(parent) {
    setObjectName(QStringLiteral("TJB_xgbmFrm"));
    setWindowTitle(QStringLiteral("JB_xgbmFrm"));
    addSection(
        {QStringLiteral("原信息"),
         {{"code", "edtbh", "配件编号：", FieldRule::ReadOnly}, {"area", "edtcd", "配件产地：", FieldRule::ReadOnly}},
         1});
    addSection({QStringLiteral("修改为："),
                {{"newCode", "edtxbh", "配件编号："}, {"newArea", "cbxcd", "配件产地：", FieldRule::Choice}},
                1});
    setText(QStringLiteral("code"), oldCode.trimmed());
    setText(QStringLiteral("area"), oldArea.trimmed());
    // The origin is typed or chosen from the known ones, empty at first.
    QComboBox* area = choice(QStringLiteral("newArea"));
    area->setEditable(true);
    // If reading the known origins fails, the list gets no entries but stays editable, so an
    // origin can still be typed.
    try {
        fillCodeList(area, parts::originValues(dm()));
    } catch (const SqlError&) {
    }
    // fillCodeList leaves its first, quick-add entry current, so the selection and text are
    // cleared to start with no origin.
    area->setCurrentIndex(-1);
    area->setEditText(QString());
    attachQuickAdd(area, QStringLiteral("TJB_cdzjFrm"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { confirmClicked(); });
}

void PartKeyChangeDialog::confirmClicked() {
    QString area = text(QStringLiteral("newArea")).trimmed();
    // The quick-add entry's text is no origin, so it counts as empty.
    if (area == addEntryText())
        area.clear();
    const Outcome out = parts::changePartKey(dm(), text(QStringLiteral("code")), text(QStringLiteral("area")),
                                             text(QStringLiteral("newCode")), area);
    if (!out) {
        seams::inform(out.message, MessageIcon::Information);
        return;
    }
    // The area was already trimmed above; the code is trimmed here so the caller gets the same
    // form the change used.
    m_newCode = text(QStringLiteral("newCode")).trimmed();
    m_newArea = area;
    accept();
}
