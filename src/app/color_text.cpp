#include "app/color_text.h"

namespace colortext {

const QList<NamedColour>& namedColours() {
    static const QList<NamedColour> colours = {
        {QStringLiteral("clBlack"), 0x000000},      {QStringLiteral("clMaroon"), 0x800000},
        {QStringLiteral("clGreen"), 0x008000},      {QStringLiteral("clOlive"), 0x808000},
        {QStringLiteral("clNavy"), 0x000080},       {QStringLiteral("clPurple"), 0x800080},
        {QStringLiteral("clTeal"), 0x008080},       {QStringLiteral("clGray"), 0x808080},
        {QStringLiteral("clSilver"), 0xC0C0C0},     {QStringLiteral("clRed"), 0xFF0000},
        {QStringLiteral("clLime"), 0x00FF00},       {QStringLiteral("clYellow"), 0xFFFF00},
        {QStringLiteral("clBlue"), 0x0000FF},       {QStringLiteral("clFuchsia"), 0xFF00FF},
        {QStringLiteral("clAqua"), 0x00FFFF},       {QStringLiteral("clWhite"), 0xFFFFFF},
        {QStringLiteral("clMoneyGreen"), 0xC0DCC0}, {QStringLiteral("clSkyBlue"), 0xA6CAF0},
        {QStringLiteral("clCream"), 0xFFFBF0},      {QStringLiteral("clMedGray"), 0xA0A0A4},
    };
    return colours;
}

namespace {
unsigned swapRedBlue(unsigned value) { return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF); }
}  // namespace

std::optional<unsigned> toRgb(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const NamedColour& c : namedColours())
        if (c.name.compare(t, Qt::CaseInsensitive) == 0)
            return c.rgb;
    bool ok = false;
    if (t.startsWith(QLatin1Char('$'))) {
        const qulonglong value = t.mid(1).toULongLong(&ok, 16);
        // The high byte marks system and palette colours, which have no fixed value.
        if (!ok || value > 0xFFFFFF)
            return std::nullopt;
        return swapRedBlue(unsigned(value));
    }
    if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
        const unsigned value = t.mid(1).toUInt(&ok, 16);
        return ok ? std::optional<unsigned>(value) : std::nullopt;
    }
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
    return QStringLiteral("$00%1").arg(swapRedBlue(rgb), 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace colortext
