/*
 * Converts the colour texts stored for repair-order states into 0xRRGGBB values, back into stored
 * form, and into labels for a colour list. One function-local table of named colours serves all
 * three directions. toRgb tries the names first, then the "$", "#" and decimal forms. displayName
 * runs a text through toRgb and fromRgb, so numeric texts that equal a named colour still get that
 * colour's Chinese label.
 */
#include "app/color_text.h"

namespace colortext {

// Built on the first call and kept; callers get a reference to the same list.
const QList<NamedColour>& namedColours() {
    static const QList<NamedColour> colours = {
        {QStringLiteral("clBlack"), 0x000000, QStringLiteral("黑色")},
        {QStringLiteral("clMaroon"), 0x800000, QStringLiteral("褐红色")},
        {QStringLiteral("clGreen"), 0x008000, QStringLiteral("绿色")},
        {QStringLiteral("clOlive"), 0x808000, QStringLiteral("橄榄色")},
        {QStringLiteral("clNavy"), 0x000080, QStringLiteral("藏青色")},
        {QStringLiteral("clPurple"), 0x800080, QStringLiteral("紫色")},
        {QStringLiteral("clTeal"), 0x008080, QStringLiteral("蓝绿色")},
        {QStringLiteral("clGray"), 0x808080, QStringLiteral("灰色")},
        {QStringLiteral("clSilver"), 0xC0C0C0, QStringLiteral("银灰色")},
        {QStringLiteral("clRed"), 0xFF0000, QStringLiteral("红色")},
        {QStringLiteral("clLime"), 0x00FF00, QStringLiteral("亮绿色")},
        {QStringLiteral("clYellow"), 0xFFFF00, QStringLiteral("黄色")},
        {QStringLiteral("clBlue"), 0x0000FF, QStringLiteral("蓝色")},
        {QStringLiteral("clFuchsia"), 0xFF00FF, QStringLiteral("品红色")},
        {QStringLiteral("clAqua"), 0x00FFFF, QStringLiteral("青色")},
        {QStringLiteral("clWhite"), 0xFFFFFF, QStringLiteral("白色")},
        {QStringLiteral("clMoneyGreen"), 0xC0DCC0, QStringLiteral("淡绿色")},
        {QStringLiteral("clSkyBlue"), 0xA6CAF0, QStringLiteral("天蓝色")},
        {QStringLiteral("clCream"), 0xFFFBF0, QStringLiteral("乳白色")},
        {QStringLiteral("clMedGray"), 0xA0A0A4, QStringLiteral("中灰色")},
    };
    return colours;
}

namespace {
// Turns BGR into RGB and back, and is its own inverse: 0x0000FF becomes 0xFF0000.
unsigned swapRedBlue(unsigned value) { return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF); }
}  // namespace

std::optional<unsigned> toRgb(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Names match ignoring case, so "CLRED" gives 0xFF0000.
    for (const NamedColour& c : namedColours())
        if (c.name.compare(t, Qt::CaseInsensitive) == 0)
            return c.rgb;
    bool ok = false;
    // "$000000FF" reads as 0xFF, which the swap makes 0xFF0000, red.
    if (t.startsWith(QLatin1Char('$'))) {
        const qulonglong value = t.mid(1).toULongLong(&ok, 16);
        // The high byte marks system and palette colours, which have no fixed value.
        if (!ok || value > 0xFFFFFF)
            return std::nullopt;
        return swapRedBlue(unsigned(value));
    }
    // Only the seven-character "#RRGGBB" form is taken as RGB without a swap; other "#" texts fail
    // the decimal parse below.
    if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
        const unsigned value = t.mid(1).toUInt(&ok, 16);
        return ok ? std::optional<unsigned>(value) : std::nullopt;
    }
    // Decimal text is BGR: "255" gives 0xFF0000.
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return swapRedBlue(unsigned(value));
}

QString fromRgb(unsigned rgb) {
    rgb &= 0xFFFFFF;
    for (const NamedColour& c : namedColours())
        if (c.rgb == rgb)
            return c.name;
    // An unnamed colour is written as BGR: 0x123456 becomes "$00563412".
    return QStringLiteral("$00%1").arg(swapRedBlue(rgb), 6, 16, QLatin1Char('0')).toUpper();
}

QString displayName(const QString& stored) {
    const QString t = stored.trimmed();
    for (const NamedColour& c : namedColours())
        if (c.name.compare(t, Qt::CaseInsensitive) == 0)
            return c.label;
    // "$000000FF" becomes 0xFF0000 and then "clRed", which is labelled 红色; any other value is
    // shown in RGB.
    if (const std::optional<unsigned> rgb = toRgb(t)) {
        const QString name = fromRgb(*rgb);
        for (const NamedColour& c : namedColours())
            if (c.name == name)
                return c.label;
        return QStringLiteral("自定义颜色 #") + QStringLiteral("%1").arg(*rgb, 6, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("其他颜色（%1）").arg(t);
}

}  // namespace colortext
