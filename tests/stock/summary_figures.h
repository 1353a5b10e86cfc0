#pragma once
// A summary row's figures as "rks=10 rkje=40 ...", empty values left out:
// one line to compare in the summary tests.

#include "data/money.h"
#include "data/sql.h"

#include <QStringList>

inline QString figures(const SqlTable& rows, int r, const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        if (!rows.value(r, c).isNull())
            out << c + QLatin1Char('=') + numberText(rows.number(r, c));
    return out.join(QLatin1Char(' '));
}
