#pragma once
// A choice list a posting needs that holds nothing yet tells where the shop
// fills it, in the place of the chosen text: a new shop sees "请先在“基础信息→
// 发票类型”中增加" instead of an empty box and a refusal it cannot act on.

#include <QComboBox>
#include <QString>

namespace ui {
// menuPlace: the menu path of the dialog that fills the list, e.g. "基础信息→发票类型".
inline void hintWhenEmpty(QComboBox* box, const QString& menuPlace) {
    box->setPlaceholderText(box->count() == 0 ? QStringLiteral("请先在“%1”中增加").arg(menuPlace) : QString());
}
}  // namespace ui
