#pragma once
// What every purchasing document says about a part and about its supplier,
// described once: the stock-in's, the return's and the order's lines embed
// LinePart, and their headers (and stockin::Supplier) embed SupplierFields,
// so a part or a supplier is copied from one document to another, read from
// a row, compared or bound to a line's statement in one place.

#include "data/sql.h"

#include <QString>
#include <QVariantMap>

namespace purchase {

// The part of a line: code, name, origin, unit, series and model.
struct LinePart {
    QString pjcode, pjname, parea, units, chexi, chexing;
};
// The part's texts from a row holding its columns (a grid row, a stored
// line, a catalogue row), trimmed.
LinePart linePartOf(const QVariantMap& row);
// The part's texts by those columns (what a line editor shows).
QVariantMap columnsOf(const LinePart& part);
// The same part: code and origin equal, trimmed.
bool samePart(const LinePart& a, const LinePart& b);
// The part's texts, trimmed, as a stored line's statement binds them:
// :pjh code, :pjm name, :cd origin, :dw unit, :cx series, :cxing model.
SqlParams partParams(const LinePart& part);

// The supplier a header names; empty texts while none is chosen.
struct SupplierFields {
    QString gcode;  // the chosen supplier
    QString gname, glxr, ghandset, qqcode;
};

}  // namespace purchase
