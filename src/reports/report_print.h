#pragma once
// A business report as a printed document: its title, the choices it was
// made with, its grid as a table (the column titles repeated at the head of
// every page, the totals row in bold) and, when the report's chart is
// shown, the chart's picture below the table. The result goes to the same
// painting, preview and PDF procedure as every printed document.

#include "data/sql.h"
#include "reports/print_data.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace printing {

struct ReportPrint {
    QString title;
    QStringList conditions;                      // "出库日期：2024-07-01 至 2024-07-31", ...
    QList<std::pair<QString, QString>> columns;  // column name and title, in the grid's order
    SqlTable rows;                               // the grid's rows, the totals row ("合计") last
    QByteArray chartPng;                         // the chart's picture; empty: no chart
};

// The report bound as an A4 document (ok, named by its title, its title as
// the running head of the follow-on pages).
PreparedPrint reportPrint(const ReportPrint& report);

}  // namespace printing
