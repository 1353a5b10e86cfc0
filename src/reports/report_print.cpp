/*
 * Builds a report's printable HTML directly, without a template. The page has a centred title, one
 * line of the report's conditions followed by today's date, the grid as a bordered table, and
 * optionally the chart as an inline PNG. tableHtml takes the columns in the given order for both
 * the header and every cell, formats each value with formatValue and escapes it, and sets the
 * totals row in bold. The result is a PreparedPrint with continuous left false, so it paints as
 * A4.
 */
#include "reports/report_print.h"

#include "app/totals_row.h"

#include <QDate>

namespace printing {

namespace {

// Figures stand right in their cells, texts left.
bool isFigure(const QVariant& value) {
    // Only numeric types count; dates, and strings that hold digits, stay left-aligned.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

QString tableHtml(const ReportPrint& report) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\""
                                  " style=\"border-collapse:collapse;font-size:9pt\"><thead><tr>");
    for (const auto& column : report.columns)
        html += QStringLiteral("<th>%1</th>").arg(htmlEscape(column.second));
    html += QStringLiteral("</tr></thead>");
    const SqlTable& rows = report.rows;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The totals row is recognised by the first column's value; with no columns, value(0)
        // yields an empty pair instead of failing.
        const bool totals = totalsrow::is(rows, r, report.columns.value(0).first);
        html += totals ? QStringLiteral("<tr style=\"font-weight:bold\">") : QStringLiteral("<tr>");
        for (const auto& column : report.columns) {
            const QVariant value = rows.value(r, column.first);
            // Alignment depends on the raw value's type, but the escaped text comes from
            // formatValue, so decimals still show their fixed places.
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(isFigure(value) ? QStringLiteral(" align=\"right\"") : QString(),
                             htmlEscape(formatValue(value)));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

}  // namespace

PreparedPrint reportPrint(const ReportPrint& report) {
    QString html = QStringLiteral("<html><body><p align=\"center\" style=\"font-size:15pt;font-weight:bold\">%1</p>")
                       .arg(htmlEscape(report.title));
    QStringList head;
    for (const QString& condition : report.conditions)
        head << htmlEscape(condition);
    // The date holds only digits and dashes, so it is appended without escaping.
    head << QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    html +=
        QStringLiteral("<p style=\"font-size:9pt\">%1</p>").arg(head.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
    html += tableHtml(report);
    // The picture is as wide as the page's text (186 mm at 96 dots per inch).
    if (!report.chartPng.isEmpty())
        html += QStringLiteral("<p align=\"center\"><img src=\"data:image/png;base64,%1\" width=\"700\"></p>")
                    .arg(QString::fromLatin1(report.chartPng.toBase64()));
    html += QStringLiteral("</body></html>");

    PreparedPrint prepared;
    // A report print always succeeds; message stays empty.
    prepared.ok = true;
    prepared.templateName = report.title;
    prepared.html = html;
    prepared.runningHead = report.title;
    return prepared;
}

}  // namespace printing
