/*
 * Converts a purchasing line's part between row maps, line structs and statement parameters, and
 * samePart is the identity test that all the purchasing documents share.
 */
#include "purchase/purchase_fields.h"

namespace purchase {

LinePart linePartOf(const QVariantMap& row) {
    // A missing column gives an invalid QVariant, which reads as an empty text.
    auto t = [&](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    return {t("pjcode"), t("pjname"), t("parea"), t("units"), t("chexi"), t("chexing")};
}

QVariantMap columnsOf(const LinePart& p) {
    return {{QStringLiteral("pjcode"), p.pjcode}, {QStringLiteral("pjname"), p.pjname},
            {QStringLiteral("parea"), p.parea},   {QStringLiteral("units"), p.units},
            {QStringLiteral("chexi"), p.chexi},   {QStringLiteral("chexing"), p.chexing}};
}

bool samePart(const LinePart& a, const LinePart& b) {
    // Name, unit, series and model are ignored, so two lines with the same code and origin but
    // different names count as one part.
    return a.pjcode.trimmed() == b.pjcode.trimmed() && a.parea.trimmed() == b.parea.trimmed();
}

SqlParams partParams(const LinePart& p) {
    return {{QStringLiteral("pjh"), p.pjcode.trimmed()}, {QStringLiteral("pjm"), p.pjname.trimmed()},
            {QStringLiteral("cd"), p.parea.trimmed()},   {QStringLiteral("dw"), p.units.trimmed()},
            {QStringLiteral("cx"), p.chexi.trimmed()},   {QStringLiteral("cxing"), p.chexing.trimmed()}};
}

}  // namespace purchase
