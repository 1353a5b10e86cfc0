#pragma once
// Colours of the repair-order states as stored in softsetup (zx, yj, zf):
// the names of the classic desktop palette (clRed, clBlue, ...) or the
// hexadecimal form "$00BBGGRR", so settings written by earlier releases read
// back unchanged. Colours are plain 0xRRGGBB values here (the core has no
// GUI types).

#include <QList>
#include <QString>
#include <optional>

namespace colortext {

struct NamedColour {
    QString name;   // "clRed", the stored form
    unsigned rgb;   // 0xRRGGBB
    QString label;  // "红色", what a person reads
};
// The named colours, in the order a colour list offers them.
const QList<NamedColour>& namedColours();

// Reads "clRed", "$000000FF", "#FF0000" or a decimal BGR number; nothing for
// an empty or unknown text (system colours included).
std::optional<unsigned> toRgb(const QString& text);
// The name when the colour has one, otherwise "$00BBGGRR".
QString fromRgb(unsigned rgb);

// What a colour list shows for a stored colour text: the Chinese name of a
// named colour ("clRed" -> "红色"), "自定义颜色 #RRGGBB" for another
// colour value, "其他颜色（text）" for a text that names no colour.
QString displayName(const QString& stored);

}  // namespace colortext
