#pragma once
// What a print is made of, before any painting: the document's data sets and
// named texts, the template chosen from the store, and the template bound to
// them as an HTML document. Templates are HTML with Mustache tags:
//   - a one-row data set (frxgsxx, frxsum, frxllsum, frxwxz, frxbz) is a
//     section holding its row's fields: {{#frxsum}}{{xs_no}}{{/frxsum}} or
//     {{frxsum.xs_no}};
//   - a many-row data set (frxmx, frxllmx, frxwxxm, frxwxpj, frxpd) is a
//     repeated section, one pass per row; each row also has {{_row}} (1, 2,
//     ...); beside it {{frxmx_count}} is the number of rows and
//     {{#frxmx_sum}}{{xsjine}}{{/frxmx_sum}} the column totals;
//   - the named texts (Memo1, Memo3, Memo4, Memo12, Memo28) are variables;
//   - {{#jdjt}}...{{/jdjt}} / {{^jdjt}}...{{/jdjt}} switch between the
//     continuous-paper and the A4 layout.
// Every value is HTML-escaped when it is bound (so a customer "A<B&C" prints
// as written, whichever tag form a template uses); money and other decimals
// print with two decimals or the three or four a price holds, a tax rate
// (shl) as a percentage.

#include "data/money.h"
#include "data/sql.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace printing {

// The data of one print: data sets by the names templates use, and texts.
struct PrintData {
    QMap<QString, SqlTable> dataSets;
    QMap<QString, QString> texts;
};

// What a document screen hands to the print procedure.
struct PrintRequest {
    // The template's name; with taxRate set, the base name ("销售单") to
    // which the invoice variant "（增值票）"/"（普通票）" is added.
    QString templateName;
    std::optional<double> taxRate;
    // The screen's own data sets (frxsum/frxmx, frxllsum/frxllmx, frxwxz,
    // frxwxxm, frxwxpj, frxpd) and texts. frxgsxx (company) and frxbz
    // (settlement remark) are read afresh when the screen does not give them.
    PrintData data;
};

// The template bound to the data, ready to be painted.
struct PreparedPrint {
    bool ok = false;
    QString message;          // why nothing can be printed (shown to the operator)
    QString templateName;     // the template chosen
    QString html;             // the bound document
    bool continuous = false;  // softsetup.jdjt = 1: one page as tall as the content
    // What the head of every page after the first says the page belongs
    // to: the title, the document number and the party ("销 售 单
    // XS2024070001 张三汽配").
    QString runningHead;
};

// Every data-set name a template can use, and the named texts.
const QStringList& dataSetNames();
const QStringList& textNames();
bool isSingleRowSet(const QString& name);

// A value as printed: decimals with two places or the three or four a value
// holds (a price of 3.335), whole numbers as they are,
// dates without a midnight time, null as nothing.
QString formatValue(const QVariant& value);
// A tax rate as printed: the column "shl" of every data set holds the rate
// as a fraction (0.13) and prints as a percentage ("13%").
QString rateText(const QVariant& value);
QString htmlEscape(const QString& text);
// The text Memo28 carries: "※" and the absolute total in Chinese capitals.
QString amountInWordsText(Decimal total);

// A template's syntax fault said in Chinese with its line, e.g.
// "第 12 行：区段“frxmx”没有结束标记 {{/frxmx}}。"; empty for a sound template.
QString templateFault(const QByteArray& source);
// The template engine's own fault report ("Unclosed section \"frxmx\" at
// 1398", a byte offset) said the same way.
QString describeTemplateFault(const QByteArray& source, const QString& engineMessage);

// Binds a template to the data. Returns the HTML, or sets *error to the
// template's fault (unbalanced tags and the like, as templateFault says it)
// and returns nothing.
QString bindTemplate(const QByteArray& source, const PrintData& data, bool continuous, QString* error);

// The running head of a document's follow-on pages: its title (Memo1, or
// the template's name without the invoice variant), the number of its
// document (the first "…_no" field of frxsum, frxllsum or frxwxz) and its
// party (customer, supplier, plate).
QString runningHeadOf(const PrintData& data, const QString& templateName);

// The print procedure's data part: re-reads softsetup (jdjt), zprin and
// qyxx, picks the template (the invoice variant by tax rate), binds the data
// sets and texts. A missing template is reported by name.
PreparedPrint prepare(Db& db, const PrintRequest& request);

// Sample data for the template editor: the first 50 rows of each data set
// the named template uses (every data set for a new or unknown name), by
// the default queries of the print datasets. A set without rows gets one
// row whose values name the fields, so the preview shows where they go.
PrintData sampleData(Db& db, const QString& templateName);

}  // namespace printing
