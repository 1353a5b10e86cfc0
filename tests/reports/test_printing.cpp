// Printing documents: every delivered template bound to a document and
// written as PDF (its text read back with pdftotext), escaping, the invoice
// variant by tax rate, print-and-stop paper, and the failures the operator
// is told about (missing template, no printer).

#include "reports/print_data.h"
#include "reports/print_templates.h"
#include "reports/ui/document_printer.h"
#include "reports/ui/print_preview_dialog.h"
#include "sales/sales.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace printing;

namespace {

// The columns are the first row's keys (a QVariantMap keeps them sorted); later rows are read
// through those columns, so a key found only in a later row is dropped and a missing one becomes
// an invalid QVariant. No rows gives a table without columns.
SqlTable tableOf(const QList<QVariantMap>& rows) {
    SqlTable t;
    if (rows.isEmpty())
        return t;
    t.columns = rows.first().keys();
    for (const QVariantMap& row : rows) {
        QVariantList values;
        for (const QString& c : t.columns)
            values << row.value(c);
        t.rows << values;
    }
    return t;
}

// Text as compared: without white space (line breaks and the blanks of the
// layout). Nothing else is folded: the text layer must hold the very
// characters that were printed.
QString squeeze(QString text) {
    // Static so the pattern is built once; with Unicode properties \s also matches Unicode blanks
    // such as the ideographic space, so a full-width blank of the layout goes as well.
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.remove(blanks);
}

// Where the text read back differs from the text printed, character by
// character with code points; empty when they are the same.
QString differences(const QString& printed, const QString& read) {
    if (printed == read)
        return {};
    QStringList out;
    const qsizetype common = qMin(printed.size(), read.size());
    // Compares position by position up to the shorter length and reports at most 12 mismatches;
    // once a character is dropped or added every later one shifts, and then the length line below
    // tells more than the mismatches.
    for (qsizetype i = 0; i < common && out.size() < 12; ++i) {
        if (printed.at(i) != read.at(i))
            out << QStringLiteral("%1 (U+%2) read as %3 (U+%4)")
                       .arg(printed.at(i))
                       .arg(printed.at(i).unicode(), 4, 16, QLatin1Char('0'))
                       .arg(read.at(i))
                       .arg(read.at(i).unicode(), 4, 16, QLatin1Char('0'));
    }
    // A length difference is reported with the first 200 characters read.
    if (printed.size() != read.size())
        out << QStringLiteral("%1 characters printed, %2 read: %3")
                   .arg(printed.size())
                   .arg(read.size())
                   .arg(read.left(200));
    return out.join(QStringLiteral("; "));
}

// The characters a template prints of its own: its text outside tags, the
// head and its style.
QString templateText(const QString& source) {
    // When there is no "</head>", indexOf gives -1 and mid(-1) keeps the whole source.
    QString body = source.mid(source.indexOf(QStringLiteral("</head>")));
    // Placeholders go first, because nothing is bound when this text is printed, so none of them
    // prints a value.
    body.remove(QRegularExpression(QStringLiteral("\\{\\{[^}]*\\}\\}")));
    body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Each &nbsp; becomes a blank, which squeeze then drops like every other blank.
    body.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return squeeze(body);
}

// Runs pdftotext with "-" as the output, so the text comes back on standard output, and waits at
// most 30 s; if the tool fails the result is empty, so the checks on it fail without crashing.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Keeps a picture of the document's first page beside the test program
// (print-artefacts/<name>-1.png, a folder per engine as both runs may go at
// once), for a person to look at after the run.
void keepFirstPage(const QString& file, const QString& name) {
    // One folder per database engine named by GARAGE_TEST_ENGINE, defaulting to sqlite, so two
    // runs going at once do not overwrite each other's pictures.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/print-artefacts-") +
                           qEnvironmentVariable("GARAGE_TEST_ENGINE", QStringLiteral("sqlite"));
    QDir().mkpath(folder);
    QProcess p;
    // Only page 1, at 72 dpi; pdftoppm adds "-1.png" to the prefix folder/name.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-r"),
             QStringLiteral("72"), QStringLiteral("-png"), file, folder + QLatin1Char('/') + name});
    p.waitForFinished(30000);
}

// Sets a field of a one-row data set, adding the column when it has none.
void setField(SqlTable& table, const QString& column, const QVariant& value) {
    // A missing column is added with an invalid value in every row; only row 0 is then set, so the
    // table needs at least one row.
    int c = table.columnIndex(column);
    if (c < 0) {
        table.columns << column;
        for (QVariantList& row : table.rows)
            row << QVariant();
        c = int(table.columns.size()) - 1;
    }
    table.rows[0][c] = value;
}

// The text with each printed row on one line, its cells in their columns.
QString pdfLayoutText(const QString& file) {
    // With -layout each printed row stays on one output line, which the line checks split on.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (counted from 1).
QString pdfPageText(const QString& file, int page, bool layout = false) {
    // -raw keeps the order of the page's content stream; -layout is taken when the running head is
    // looked for.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {layout ? QStringLiteral("-layout") : QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
             QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The right edge of the printed text farthest right, in points.
double pdfTextRightEdge(const QString& file) {
    // -bbox writes every word with its box; the xMax of each word is taken, and 0 comes back when
    // no word is found.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\""));
    double right = 0;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();)
        right = std::max(right, it.next().captured(1).toDouble());
    return right;
}

// -1 when pdfinfo's output has no Pages line, for example when the file was never written.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// pdfinfo gives the size in points as "W x H"; (-1, -1) when no such line is found.
QSizeF pdfPageSizePt(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF(-1, -1);
}
double pdfPageHeightPt(const QString& file) { return pdfPageSizePt(file).height(); }

// A document for a template: the request and the texts its print must show.
struct Fixture {
    PrintRequest request;
    // Texts that must appear in the PDF's text; each is squeezed before the search, so a line
    // break inside one does not matter.
    QStringList expected;
};

// The quantity and price of a fixture's line: by default i × 12.50; the
// three- and four-decimal prices the program keeps with the quantities where
// a price printed with two decimals no longer multiplies out.
struct QtyPrice {
    double qty;
    double price;
};
// Read by codeOf, nameOf, qtyPrice and the labour lines of fixtureFor; set only through LongData.
bool oddPrices = false;
bool longLines = false;
// Long data: 16-character part codes and names long enough to wrap.
QString codeOf(int i) {
    return longLines ? QStringLiteral("BOSCH0986AF%1X").arg(i, 4, 10, QLatin1Char('0'))
                     : QStringLiteral("PJ%1").arg(i, 3, 10, QLatin1Char('0'));
}
QString nameOf(int i) {
    return longLines ? QStringLiteral("配件品名%1号前刹车片总成加长型号适用多种车型").arg(i)
                     : QStringLiteral("配件品名%1号").arg(i);
}
QtyPrice qtyPrice(int i) {
    static const QtyPrice odd[] = {{3, 12.345}, {12.5, 345.678}, {2, 78.125}, {1, 38.125}, {1.5, 345.6784}};
    // By default line i is i × 12.50, so three lines make 12.50 + 25.00 + 37.50 = 75.00, the total
    // every fixture header carries.
    return oddPrices ? odd[(i - 1) % std::size(odd)] : QtyPrice{double(i), 12.5};
}
// The amount as the documents store it: the product to the cent, halves to
// even, as a sale rounds it (a stock-in and a quotation keep the exact
// product, which the printed check below accepts just the same).
double amountOf(const QtyPrice& l) {
    // 3 × 12.345 = 37.035, an exact half cent after the 3, rounds to even as 37.04; 1 × 38.125 =
    // 38.125 rounds to 38.12.
    return Decimal::product(Decimal::fromDouble(l.qty), Decimal::fromDouble(l.price), 2, Decimal::Halves::ToEven)
        .toDouble();
}

// Odd prices, and by default long codes and names, while it lives.
struct LongData {
    // Passing false keeps the short codes and names with the odd prices, so each line still fits
    // one row of the page.
    explicit LongData(bool withLongLines = true) {
        oddPrices = true;
        longLines = withLongLines;
    }
    // Restores both flags also when a failed check returns early from the test, so the next test
    // starts from the default data.
    ~LongData() { oddPrices = longLines = false; }
};

// Lines are numbered from 1, so their names match the 配件品名%1号 texts the checks look for; the
// fields of extra come first and the fixed fields override any of the same name.
QList<QVariantMap> partLines(int count, const QString& qtyField, const QString& priceField, const QString& amountField,
                             const QVariantMap& extra = {}) {
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i) {
        QVariantMap row = extra;
        row.insert(QStringLiteral("pjcode"), codeOf(i));
        row.insert(QStringLiteral("pjname"), nameOf(i));
        row.insert(QStringLiteral("parea"), QStringLiteral("国产"));
        row.insert(QStringLiteral("chexing"), QStringLiteral("桑塔纳"));
        row.insert(QStringLiteral("chexi"), QStringLiteral("大众"));
        row.insert(QStringLiteral("units"), QStringLiteral("个"));
        row.insert(QStringLiteral("hplace"), QStringLiteral("A-01"));
        row.insert(QStringLiteral("pinpai"), QStringLiteral("博世"));
        const QtyPrice l = qtyPrice(i);
        row.insert(qtyField, l.qty);
        row.insert(priceField, l.price);
        row.insert(amountField, amountOf(l));
        rows << row;
    }
    return rows;
}

// The header totals, tax and amount in words stay fixed at 75 whatever lineCount is; only the line
// rows follow lineCount.
Fixture fixtureFor(const QString& name, int lineCount = 3) {
    Fixture f;
    f.request.templateName = name;
    QVariantMap header;
    f.expected << QStringLiteral("宏达汽车修理厂") << QStringLiteral("0571-88886666");
    const Decimal total = Decimal::fromDouble(75.0);
    // The VAT variant gets 13% of 75 = 9.75 as tax and 84.75 with tax; the ordinary variant gets
    // no tax and 75.00.
    const bool vat = name.contains(QStringLiteral("增值票"));
    // Every part document gets a header data set frxsum and lines frxmx under the caller's column
    // names; its date is stored at midnight and is expected without the time, and the unit price
    // 12.50 with two decimals.
    auto partDoc = [&](const char* numberField, const char* number, const char* dateField, const char* qty,
                       const char* price, const char* amount, QVariantMap h) {
        h.insert(QLatin1String(numberField), QLatin1String(number));
        h.insert(QLatin1String(dateField), QStringLiteral("2024-07-15 00:00:00"));
        f.request.data.dataSets.insert(QStringLiteral("frxsum"), tableOf({h}));
        f.request.data.dataSets.insert(
            QStringLiteral("frxmx"),
            tableOf(partLines(lineCount, QLatin1String(qty), QLatin1String(price), QLatin1String(amount))));
        f.expected << QLatin1String(number) << QStringLiteral("2024-07-15") << QStringLiteral("12.50");
    };
    // The prefix covers both invoice variants of the sale.
    if (name.startsWith(QStringLiteral("销售单"))) {
        partDoc("xs_no", "XS2024070001", "xs_date", "xsqty", "xsprice", "xsjine",
                {{"khmc", QStringLiteral("张三汽配")},
                 {"shl", vat ? 0.13 : 0.0},
                 {"she", vat ? 9.75 : 0.0},
                 {"xsdjine", 75.0},
                 {"xsdjine_hs", vat ? 84.75 : 75.0},
                 {"czy", QStringLiteral("李会计")}});
        f.expected << QStringLiteral("张三汽配") << (vat ? QStringLiteral("84.75") : QStringLiteral("75.00"))
                   << QStringLiteral("李会计");
        f.request.data.texts.insert(QStringLiteral("Memo1"), QStringLiteral("销 售 单"));
    } else if (name.startsWith(QStringLiteral("入库单"))) {
        partDoc("rk_no", "RK2024070001", "rk_date", "rkqty", "rkdj", "rkjine",
                {{"gname", QStringLiteral("恒通配件公司")},
                 {"shl", vat ? 0.13 : 0.0},
                 {"she", vat ? 9.75 : 0.0},
                 {"hjjine", 75.0},
                 {"hjjine_hs", vat ? 84.75 : 75.0}});
        // The warehouse name is expected from the Memo4 text, not from any field of the data.
        f.expected << QStringLiteral("恒通配件公司") << QStringLiteral("一号仓库")
                   << (vat ? QStringLiteral("84.75") : QStringLiteral("75.00"));
        f.request.data.texts.insert(QStringLiteral("Memo4"), QStringLiteral("一号仓库"));
    } else if (name == QStringLiteral("报价单")) {
        partDoc("bj_no", "BJ2024070001", "bj_date", "bjqty", "bjprice", "bjjine",
                {{"khmc", QStringLiteral("张三汽配")}, {"bjdjine", 75.0}, {"bjdjine_hs", 75.0}});
        f.expected << QStringLiteral("75.00");
    } else if (name == QStringLiteral("采购单")) {
        partDoc("cg_no", "CG2024070001", "cg_date", "cgqty", "cgdj", "cgjine",
                {{"gname", QStringLiteral("恒通配件公司")}, {"cgdhj", 75.0}});
        f.expected << QStringLiteral("恒通配件公司") << QStringLiteral("75.00");
    } else if (name == QStringLiteral("领料单")) {
        f.request.data.dataSets.insert(QStringLiteral("frxllsum"), tableOf({{{"ll_no", QStringLiteral("LL2024070001")},
                                                                             {"wx_no", QStringLiteral("WX2024070009")},
                                                                             {"cpcode", QStringLiteral("浙A12345")},
                                                                             {"lldjine", 75.0}}}));
        f.request.data.dataSets.insert(QStringLiteral("frxllmx"),
                                       tableOf(partLines(lineCount, "llqty", "llprice", "lljine")));
        f.expected << QStringLiteral("LL2024070001") << QStringLiteral("浙A12345") << QStringLiteral("75.00");
    } else if (name == QStringLiteral("盘点表")) {
        f.request.data.dataSets.insert(QStringLiteral("frxpd"),
                                       tableOf(partLines(lineCount, "qty", "costprice", "pds")));
        f.request.data.texts.insert(QStringLiteral("Memo3"), QStringLiteral("一号仓库"));
        f.request.data.texts.insert(QStringLiteral("Memo4"), QStringLiteral("大众"));
        f.request.data.texts.insert(QStringLiteral("Memo12"), QStringLiteral("桑塔纳"));
        // Book quantities 1 + 2 + 3.
        f.expected << QStringLiteral("一号仓库") << QStringLiteral("6.00") << QStringLiteral("12.50");
    } else {  // the repair documents
        f.request.data.dataSets.insert(QStringLiteral("frxwxz"), tableOf({{{"wx_no", QStringLiteral("WX2024070009")},
                                                                           {"cpcode", QStringLiteral("浙A12345")},
                                                                           {"khmc", QStringLiteral("王五")},
                                                                           {"recname", QStringLiteral("赵接待")},
                                                                           {"gsf", 30.0},
                                                                           {"llf", 45.0},
                                                                           {"wjgf", 0.0},
                                                                           {"qtfy", 0.0},
                                                                           {"she", 0.0},
                                                                           {"sum_jine", 75.0},
                                                                           {"yhjine", 0.0},
                                                                           {"sjjine", 75.0}}}));
        QList<QVariantMap> items;
        // Odd labour lines are 1.5 h × 33.335 = 50.0025 with 50.00 stored, within half a cent; by
        // default three lines of 1 h make the 3.00 hours expected below.
        for (int i = 1; i <= lineCount; ++i)
            items << QVariantMap{{"xmmc", QStringLiteral("维修项目%1号").arg(i)},
                                 {"man_haur", oddPrices ? 1.5 : 1.0},
                                 {"gsfl", oddPrices ? 33.335 : 10.0},
                                 {"wxgsjine", oddPrices ? 50.0 : 10.0},
                                 {"wx_man", QStringLiteral("钱师傅")}};
        f.request.data.dataSets.insert(QStringLiteral("frxwxxm"), tableOf(items));
        f.request.data.dataSets.insert(QStringLiteral("frxwxpj"),
                                       tableOf(partLines(lineCount, "sl", "wxpjdj", "wxpjjine")));
        f.expected << QStringLiteral("WX2024070009") << QStringLiteral("浙A12345");
        for (int i = 1; i <= lineCount; ++i)
            f.expected << QStringLiteral("维修项目%1号").arg(i);
        // The settlement sheet also prints the total, the labour fee gsf of 30 and the remark that
        // setUpCompany stores in softsetup.
        if (name == QStringLiteral("结算单"))
            f.expected << QStringLiteral("75.00") << QStringLiteral("30.00") << QStringLiteral("结算备注文字");
        else
            f.expected << QStringLiteral("3.00");  // labour hours in total
        // The part data set is already there; only the expected part names are dropped for these
        // two sheets.
        if (name != QStringLiteral("结算单"))
            lineCount = 0;  // no part lines on reception and dispatch sheets
    }
    for (int i = 1; i <= lineCount; ++i)
        f.expected << QStringLiteral("配件品名%1号").arg(i);
    // The amount in words is passed as a text of its own, from the fixed 75 total.
    f.request.data.texts.insert(QStringLiteral("Memo28"), amountInWordsText(total));
    f.expected << QStringLiteral("※柒拾伍元整");
    return f;
}

}  // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private:
    // Gives the path of the written PDF, or an empty string when preparing or writing failed,
    // which callers check with QVERIFY; only a failure to prepare is logged.
    QString writeDocument(TestWorld& world, const PrintRequest& request, const QString& file) {
        const PreparedPrint prepared = prepare(world.db(), request);
        if (!prepared.ok)
            qWarning() << prepared.message;
        QString error;
        if (!prepared.ok || !writePdf(prepared.html, prepared.continuous, world.file(file), &error,
                                      prepared.templateName, prepared.runningHead))
            return {};
        return world.file(file);
    }

    // The company row whose name and phone every fixture expects, and the remark the settlement
    // sheet prints.
    void setUpCompany(TestWorld& world) {
        QVERIFY_SQL(insertRow(world.db(), QStringLiteral("qyxx"),
                              {{"qymc", QStringLiteral("宏达汽车修理厂")},
                               {"qydz", QStringLiteral("杭州市文一路8号")},
                               {"dh", QStringLiteral("0571-88886666")}}));
        QVERIFY_SQL(world.db().exec(QStringLiteral("update softsetup set jsxxbz='结算备注文字'")));
    }

private slots:
    void everyBaseTemplatePrints_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"接待单", "结算单", "领料单", "派工单", "入库单（普通票）", "入库单（增值票）",
                                 "销售单（普通票）", "销售单（增值票）", "报价单", "采购单", "盘点表"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void everyBaseTemplatePrints() {
        QFETCH(QString, name);
        TestWorld world;
        setUpCompany(world);
        // The templates must come with the initial database; none is added here.
        QVERIFY2(printtemplates::load(world.db(), name).has_value(), "delivered in the initial database");
        const Fixture f = fixtureFor(name);
        const QString file = writeDocument(world, f.request, QStringLiteral("doc.pdf"));
        QVERIFY(!file.isEmpty());
        // GARAGE_KEEP_PDF=<folder> keeps each document for a look at its layout.
        if (qEnvironmentVariableIsSet("GARAGE_KEEP_PDF"))
            QFile::copy(file,
                        qEnvironmentVariable("GARAGE_KEEP_PDF") + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        const QString text = squeeze(pdfText(file));
        for (const QString& expected : f.expected)
            QVERIFY2(text.contains(squeeze(expected)), qPrintable(expected + QStringLiteral(" missing in: ") + text));
        // Three short lines must fit on one A4 page.
        QCOMPARE(pdfPages(file), 1);
    }

    // A customer checks a line by multiplying its printed quantity and
    // unit price: the product, to the cent, must be the printed amount.
    // Prices of three and four decimals print with them; each row of the
    // PDF's text that shows a line gives its quantity, price and amount as
    // its first three decimals.
    void everyLineMultipliesOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lineMark");
        QTest::addColumn<int>("lines");
        for (const char* name : {"领料单", "入库单（普通票）", "入库单（增值票）", "销售单（普通票）",
                                 "销售单（增值票）", "报价单", "采购单"})
            QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("配件品名\\d+号") << 5;
        QTest::newRow("结算单 parts") << QStringLiteral("结算单") << QStringLiteral("配件品名\\d+号") << 5;
        QTest::newRow("结算单 labour") << QStringLiteral("结算单") << QStringLiteral("维修项目\\d+号") << 5;
    }
    void everyLineMultipliesOut() {
        QFETCH(QString, name);
        QFETCH(QString, lineMark);
        QFETCH(int, lines);
        TestWorld world;
        setUpCompany(world);
        // Short codes and names keep each line on one layout row, so its numbers are not split
        // over rows.
        const LongData data(false);
        const Fixture f = fixtureFor(name, lines);
        const QString file = writeDocument(world, f.request, QStringLiteral("lines.pdf"));
        QVERIFY(!file.isEmpty());
        // Only numbers with a point match, so the digits of part names and codes such as PJ001 are
        // not taken.
        static const QRegularExpression decimal(QStringLiteral("-?\\d+\\.\\d+"));
        int checked = 0;
        for (const QString& row : pdfLayoutText(file).split(QLatin1Char('\n'))) {
            if (!row.contains(QRegularExpression(lineMark)))
                continue;
            QStringList numbers;
            // The first three decimals of a row are read as quantity, price and amount; the
            // template's columns must put them first.
            for (auto it = decimal.globalMatch(row); it.hasNext() && numbers.size() < 3;)
                numbers << it.next().captured();
            QCOMPARE(numbers.size(), 3);
            const Decimal product = Decimal::parse(numbers[0]).value() * Decimal::parse(numbers[1]).value();
            const Decimal amount = Decimal::parse(numbers[2]).value();
            const Decimal off = product - amount;
            // Half a cent either way is accepted: 12.5 × 345.678 = 4320.975 printed as 4320.98 is
            // off by exactly −0.005 and passes.
            QVERIFY2(!(off > Decimal::fromDouble(0.005)) && !(off < Decimal::fromDouble(-0.005)),
                     qPrintable(QStringLiteral("%1 × %2 ≠ %3 in: %4").arg(numbers[0], numbers[1], numbers[2], row)));
            ++checked;
        }
        // Exactly one row per line: a line split over two rows, or one printed twice, changes the
        // count.
        QCOMPARE(checked, lines);
    }

    // A document of many long lines runs over pages: each page says its
    // number and the count, each page after the first which document and
    // party it belongs to. Part codes of 16 characters and the amounts are
    // never wrapped (each reads whole on one line of the page).
    void longDocumentsRunOverPages_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"销售单（增值票）", "入库单（普通票）", "领料单", "报价单", "采购单", "结算单", "盘点表"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void longDocumentsRunOverPages() {
        QFETCH(QString, name);
        // Forty lines with long names are more than one A4 page holds.
        constexpr int lines = 40;
        TestWorld world;
        setUpCompany(world);
        const LongData data;
        const Fixture f = fixtureFor(name, lines);
        const PreparedPrint prepared = prepare(world.db(), f.request);
        QVERIFY2(prepared.ok, qPrintable(prepared.message));
        // The stocktaking sheet has no number: its title alone heads the pages.
        QVERIFY2(prepared.runningHead.contains(QStringLiteral("2024070")) || name == QStringLiteral("盘点表"),
                 qPrintable(prepared.runningHead));
        const QString file = world.file(QStringLiteral("long.pdf"));
        // No error text is taken: a failure shows only as false.
        QVERIFY(writePdf(prepared.html, prepared.continuous, file, nullptr, name, prepared.runningHead));
        keepFirstPage(file, QStringLiteral("long-") + name);
        if (qEnvironmentVariableIsSet("GARAGE_KEEP_PDF"))
            QFile::copy(file, qEnvironmentVariable("GARAGE_KEEP_PDF") + QStringLiteral("/long-") + name +
                                  QStringLiteral(".pdf"));
        const int pages = pdfPages(file);
        QVERIFY(pages >= 2);
        QStringList pageTexts;
        for (int page = 1; page <= pages; ++page) {
            const QString text = squeeze(pdfPageText(file, page));
            pageTexts << text;
            // Each page's foot is checked after squeezing, so "第 2 页 共 3 页" also matches.
            QVERIFY2(text.contains(QStringLiteral("第%1页共%2页").arg(page).arg(pages)), qPrintable(text.right(80)));
            const QString head = squeeze(pdfPageText(file, page, true));
            // The running head marked （续） must be found on every page but the first and never on
            // the first.
            QCOMPARE(head.contains(squeeze(prepared.runningHead) + QStringLiteral("（续）")), page > 1);
        }
        const QStringList layoutLines = pdfLayoutText(file).split(QLatin1Char('\n'));
        auto onOneLine = [&](const QString& word) {
            return std::any_of(layoutLines.begin(), layoutLines.end(),
                               [&](const QString& line) { return line.contains(word); });
        };
        for (int i = 1; i <= lines; ++i) {
            // No row runs over a break: its name, wrapped over two lines, reads whole on one page.
            QVERIFY2(std::any_of(pageTexts.begin(), pageTexts.end(),
                                 [&](const QString& text) { return text.contains(nameOf(i)); }),
                     qPrintable(nameOf(i) + QStringLiteral(" split over pages")));
            QVERIFY2(onOneLine(codeOf(i)), qPrintable(codeOf(i) + QStringLiteral(" wrapped")));
            // The stocktaking sheet is left out of the amount check.
            if (name != QStringLiteral("盘点表")) {
                const QString amount = formatValue(amountOf(qtyPrice(i)));
                QVERIFY2(onOneLine(amount), qPrintable(amount + QStringLiteral(" wrapped")));
            }
        }
    }

    // A sales return keeps its lines' tax and amount with tax positive:
    // printed, every figure of the return is negative but the unit price,
    // in the lines and in the total row alike.
    void returnPrintsOneSign() {
        TestWorld world;
        setUpCompany(world);
        sales::Stored s;
        s.isReturn = true;
        s.header = tableOf({{{"xs_no", QStringLiteral("XS2024070010")},
                             {"khmc", QStringLiteral("张三汽配")},
                             {"shl", 0.13},
                             {"she", -1.3},
                             {"xsdjine", -9.99},
                             {"xsdjine_hs", -11.29}}});
        // The line keeps its tax se and amount with tax positive while quantity and amount are
        // negative; the printed line must still show one sign.
        s.lines = tableOf({{{"pjcode", QStringLiteral("PJ001")},
                            {"pjname", QStringLiteral("配件品名1号")},
                            {"xsqty", -3.0},
                            {"xsprice", 3.33},
                            {"xsjine", -9.99},
                            {"se", 1.3},
                            {"xsjine_hs", 11.29}}});
        const QString file = writeDocument(world, sales::printRequest(s), QStringLiteral("return.pdf"));
        QVERIFY(!file.isEmpty());
        static const QRegularExpression decimal(QStringLiteral("-?\\d+\\.\\d+"));
        QStringList rows;
        for (const QString& row : pdfLayoutText(file).split(QLatin1Char('\n'))) {
            // Only the line, found by its name, and the total row, which starts with 合计, are read.
            if (!row.contains(QStringLiteral("配件品名1号")) && !row.trimmed().startsWith(QStringLiteral("合计")))
                continue;
            QStringList numbers;
            for (auto it = decimal.globalMatch(row); it.hasNext();)
                numbers << it.next().captured();
            rows << numbers.join(QLatin1Char(' '));
        }
        // −3 × 3.33 = −9.99, and −9.99 − 1.30 = −11.29; the total row has no unit price, so it
        // gives four numbers.
        QCOMPARE(rows, (QStringList{QStringLiteral("-3.00 3.33 -9.99 -1.30 -11.29"),
                                    QStringLiteral("-3.00 -9.99 -1.30 -11.29")}));
        // The amount in words is of 11.29 without its sign.
        QVERIFY(squeeze(pdfText(file)).contains(QStringLiteral("※壹拾壹元贰角玖分")));
    }

    // Each figure printed says what it is: the rate as a percentage, the
    // total with tax and its words named 价税合计, the tax total's note, the
    // bill's tax with its rate; a quotation's validity is the operator's
    // remark, never a fixed sentence beside it.
    void labelsSayWhatEachFigureIs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QVariant>("rate");
        // 0.13 must print as 13%, and the raw 0.13 must appear nowhere.
        const QVariant rate(0.13);
        const QString note = QStringLiteral("合计行的税额按不含税金额合计计算");
        QTest::newRow("sale VAT") << QStringLiteral("销售单（增值票）")
                                  << QStringList{QStringLiteral("税率：13%"), QStringLiteral("价税合计：84.75"),
                                                 QStringLiteral("价税合计大写：※柒拾伍元整"), note}
                                  << QStringList{QStringLiteral("0.13"), QStringLiteral("金额大写：")} << rate;
        QTest::newRow("stock-in VAT") << QStringLiteral("入库单（增值票）")
                                      << QStringList{QStringLiteral("税率：13%"), QStringLiteral("价税合计：84.75"),
                                                     QStringLiteral("价税合计大写"), note}
                                      << QStringList{QStringLiteral("0.13")} << rate;
        QTest::newRow("sale ordinary") << QStringLiteral("销售单（普通票）")
                                       << QStringList{QStringLiteral("合计金额：75.00"), QStringLiteral("金额大写")}
                                       << QStringList{note} << rate;
        QTest::newRow("quotation") << QStringLiteral("报价单")
                                   << QStringList{QStringLiteral("税率：13%"), QStringLiteral("价税合计大写"),
                                                  QStringLiteral("备注：本报价三日内有效")}
                                   << QStringList{QStringLiteral("十五日"), QStringLiteral("0.13")} << rate;
        QTest::newRow("bill") << QStringLiteral("结算单") << QStringList{QStringLiteral("税额（13%）")}
                              << QStringList{QStringLiteral("0.13")} << rate;
        // A null rate must give the plain tax label, without a bracket.
        QTest::newRow("bill without rate") << QStringLiteral("结算单") << QStringList{QStringLiteral("税额")}
                                           << QStringList{QStringLiteral("税额（")} << QVariant();
    }
    void labelsSayWhatEachFigureIs() {
        QFETCH(QString, name);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        QFETCH(QVariant, rate);
        TestWorld world;
        setUpCompany(world);
        Fixture f = fixtureFor(name);
        // Whichever header the fixture has, frxsum for part documents or frxwxz for repair sheets,
        // gets the rate and the quotation's remark; setField adds each column when it is missing.
        for (const char* set : {"frxsum", "frxwxz"}) {
            if (!f.request.data.dataSets.contains(QLatin1String(set)))
                continue;
            SqlTable& header = f.request.data.dataSets[QLatin1String(set)];
            setField(header, QStringLiteral("shl"), rate);
            setField(header, QStringLiteral("bjremark"), QStringLiteral("本报价三日内有效"));
        }
        // When writing fails the path is empty, pdfText gives empty text, and each expected label
        // fails as missing.
        const QString text = squeeze(pdfText(writeDocument(world, f.request, QStringLiteral("labels.pdf"))));
        for (const QString& expected : printed)
            QVERIFY2(text.contains(squeeze(expected)), qPrintable(expected + QStringLiteral(" missing in: ") + text));
        for (const QString& wrong : absent)
            QVERIFY2(!text.contains(wrong), qPrintable(wrong + QStringLiteral(" printed in: ") + text));
    }

    // What a PDF's text layer says must be what was printed: search, copy
    // and screen readers read it. A font that shares one glyph between an
    // ideograph and its radical look-alike (户 and ⼾ U+2F3E, 车 and ⻋
    // U+2ECB) makes the text layer say the radical. Each row is printed in
    // the delivered templates' style, plain and bold, and read back as is.
    void pdfTextIsThePrintedText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("radical look-alikes") << QStringLiteral(
            "户金日车厂行长门见页马风飞西角青食黄齐齿龙龟贝一八人入力口土大女子小山工己干心手文方木水火");
        QTest::newRow("plates") << QStringLiteral(
            "京津沪渝冀豫云辽黑湘皖鲁新苏浙赣鄂桂甘晋蒙陕吉闽贵粤青藏川宁琼港澳使领学警挂");
        QTest::newRow("amounts in words") << QStringLiteral("※零壹贰叁肆伍陆柒捌玖拾佰仟万亿元角分整");
        QTest::newRow("punctuation") << QStringLiteral("（）：，。、；？！“”《》【】％￥A<B&C0571-88886666");
        QTest::newRow("symbols drawn in another face") << QStringLiteral("防冻液-45℃4L地面12㎡№0012");
        QTest::newRow("names outside GB2312") << QStringLiteral("张喆明張堃垚祎珺犇淼鑫");
        // Every ideograph of U+4E00..U+9FA5 (the characters of GBK), in
        // documents of 2000 characters, each running over a page break.
        for (char16_t from = 0x4E00; from <= 0x9FA5; from += 2000) {
            const char16_t to = char16_t(qMin(from + 1999, 0x9FA5));
            QString ideographs;
            for (char16_t c = from; c <= to; ++c)
                ideographs += QChar(c);
            QTest::newRow(qPrintable(QStringLiteral("ideographs U+%1..U+%2").arg(from, 4, 16).arg(to, 4, 16)))
                << ideographs;
        }
        TestWorld world;
        // The text each template prints itself; a template that fails to load gives an empty row,
        // which the check on an empty text catches.
        for (const QString& name :
             printtemplates::baseTemplateNames() +
                 QStringList{QStringLiteral("报价单"), QStringLiteral("采购单"), QStringLiteral("盘点表")})
            QTest::newRow(qPrintable(QStringLiteral("template ") + name))
                << templateText(QString::fromUtf8(printtemplates::load(world.db(), name).value_or(QByteArray())));
    }
    void pdfTextIsThePrintedText() {
        QFETCH(QString, text);
        QVERIFY(!text.isEmpty());
        TestWorld world;
        const QString source = QString::fromUtf8(*printtemplates::load(world.db(), QStringLiteral("销售单（普通票）")));
        const QString escaped = htmlEscape(text);
        // The sale template's head supplies the style; the text prints once plain and once bold,
        // so both weights are read back.
        const QString html = source.left(source.indexOf(QStringLiteral("</head>"))) +
                             QStringLiteral("</head><body><p>%1</p><p><b>%1</b></p></body></html>").arg(escaped);
        QString error;
        const QString bound = bindTemplate(html.toUtf8(), {}, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString file = world.file(QStringLiteral("characters.pdf"));
        QVERIFY(writePdf(bound, false, file, &error));
        // Plain and bold copies read back one after the other, with the layout's blanks squeezed
        // out.
        const QString printed = squeeze(text + text);
        // The pages' numbers at their foot are no part of the text printed here.
        const QString read = squeeze(pdfText(file)).remove(QRegularExpression(QStringLiteral("第\\d+页共\\d+页")));
        const QString wrong = differences(printed, read);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void valuesAreEscapedAndFormatted() {
        TestWorld world;
        PrintData data;
        data.dataSets.insert(QStringLiteral("frxsum"), tableOf({{{"khmc", QStringLiteral("A<B&C \"引\"")},
                                                                 {"shl", 0.13},
                                                                 {"kfcode", 3},
                                                                 {"xs_date", QStringLiteral("2024-07-15 00:00:00")},
                                                                 {"rk_date", QStringLiteral("2024-07-15 09:05:00")},
                                                                 {"xsdjine", 2.675}}}));
        data.texts.insert(QStringLiteral("Memo1"), QStringLiteral("<b>x</b>"));
        QString error;
        // In this binder all three forms of placeholder escape the value, and a Memo text is
        // escaped like a field.
        const QString html = bindTemplate(
            "{{frxsum.khmc}}|{{{frxsum.khmc}}}|{{&frxsum.khmc}}|{{Memo1}}|{{frxsum.shl}}|{{frxsum.kfcode}}|"
            "{{frxsum.xs_date}}|{{frxsum.rk_date}}|{{frxsum.xsdjine}}",
            data, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The rate prints as a percentage, a warehouse code as it stands, a midnight date without
        // its time, any other time in full, and 2.675 with its third decimal.
        const QString escaped = QStringLiteral("A&lt;B&amp;C &quot;引&quot;");
        // A price keeps the third decimal it was entered with, so a printed line multiplies out.
        QCOMPARE(html, escaped + QLatin1Char('|') + escaped + QLatin1Char('|') + escaped +
                           QStringLiteral("|&lt;b&gt;x&lt;/b&gt;|13%|3|2024-07-15|2024-07-15 09:05:00|2.675"));

        // And on paper the name reads as written.
        setUpCompany(world);
        Fixture f = fixtureFor(QStringLiteral("销售单（普通票）"));
        SqlTable& header = f.request.data.dataSets[QStringLiteral("frxsum")];
        // The raw text is searched without squeezing, since "A<B&C" has no blank.
        header.rows[0][header.columnIndex(QStringLiteral("khmc"))] = QStringLiteral("A<B&C");
        const QString file = writeDocument(world, f.request, QStringLiteral("escape.pdf"));
        QVERIFY(pdfText(file).contains(QStringLiteral("A<B&C")));
    }

    void templateFaultsAreReported() {
        QString error;
        // An unclosed section gives no output and an error.
        QVERIFY(bindTemplate("{{#frxmx}}open", {}, false, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        TestWorld world;
        // The broken template is stored without complaint; the fault shows when it is prepared, in
        // a message naming it.
        QVERIFY(printtemplates::add(world.db(), QStringLiteral("坏模版"), "{{#frxmx}}").ok);
        PrintRequest request;
        request.templateName = QStringLiteral("坏模版");
        const PreparedPrint prepared = prepare(world.db(), request);
        QVERIFY(!prepared.ok);
        QVERIFY(prepared.message.contains(QStringLiteral("坏模版")));
    }

    void invoiceVariantFollowsTaxRate_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("sale VAT") << QStringLiteral("销售单") << 0.13 << QStringLiteral("销售单（增值票）");
        QTest::newRow("sale ordinary") << QStringLiteral("销售单") << 0.0 << QStringLiteral("销售单（普通票）");
        QTest::newRow("stock-in VAT") << QStringLiteral("入库单") << 0.17 << QStringLiteral("入库单（增值票）");
        QTest::newRow("stock-in ordinary") << QStringLiteral("入库单") << 0.0 << QStringLiteral("入库单（普通票）");
        // Only a rate above zero picks the VAT variant; a negative rate falls to the ordinary one.
        QTest::newRow("negative rate") << QStringLiteral("入库单") << -0.1 << QStringLiteral("入库单（普通票）");
    }
    void invoiceVariantFollowsTaxRate() {
        QFETCH(QString, base);
        QFETCH(double, rate);
        QFETCH(QString, chosen);
        TestWorld world;
        // The data are built for the expected variant, while the request names only the base, so
        // the rate alone must choose.
        Fixture f = fixtureFor(chosen);
        f.request.templateName = base;
        f.request.taxRate = rate;
        const PreparedPrint prepared = prepare(world.db(), f.request);
        QVERIFY2(prepared.ok, qPrintable(prepared.message));
        QCOMPARE(prepared.templateName, chosen);
        // Only the VAT variant has the tax columns.
        QCOMPARE(prepared.html.contains(QStringLiteral("价税合计")), rate > 0);
    }

    void printAndStopGivesOnePageAsTallAsTheContent() {
        TestWorld world;
        setUpCompany(world);
        const Fixture f = fixtureFor(QStringLiteral("销售单（普通票）"), 60);

        const QString paged = writeDocument(world, f.request, QStringLiteral("paged.pdf"));
        QVERIFY(pdfPages(paged) >= 2);
        // A4 is 297 mm, 841.89 pt, tall.
        QVERIFY(qAbs(pdfPageHeightPt(paged) - 841.89) < 1);  // A4

        // jdjt=1 switches to continuous paper; the same sixty lines then print on one page taller
        // than A4, with the first line, the last and the words.
        QVERIFY_SQL(world.db().exec(QStringLiteral("update softsetup set jdjt=1")));
        const QString endless = writeDocument(world, f.request, QStringLiteral("endless.pdf"));
        if (qEnvironmentVariableIsSet("GARAGE_KEEP_PDF"))
            QFile::copy(endless, qEnvironmentVariable("GARAGE_KEEP_PDF") + QStringLiteral("/continuous.pdf"));
        QCOMPARE(pdfPages(endless), 1);
        QVERIFY(pdfPageHeightPt(endless) > 841.89);
        const QString text = squeeze(pdfText(endless));
        QVERIFY(text.contains(QStringLiteral("配件品名1号")));
        QVERIFY(text.contains(QStringLiteral("配件品名60号")));
        QVERIFY(text.contains(QStringLiteral("※柒拾伍元整")));

        // A short document on continuous paper is shorter than A4.
        const QString shortDoc =
            writeDocument(world, fixtureFor(QStringLiteral("领料单"), 2).request, QStringLiteral("short.pdf"));
        QCOMPARE(pdfPages(shortDoc), 1);
        QVERIFY(pdfPageHeightPt(shortDoc) < 841.89);
    }

    // Continuous paper is as wide as the printer's paper (80 mm, 241 mm), and
    // keeps the bank and tax-number line of the head.
    void continuousPaperTakesThePrintersWidth_data() {
        QTest::addColumn<double>("widthMm");
        QTest::newRow("80 mm roll") << 80.0;
        QTest::newRow("241 mm fanfold") << 241.0;
    }
    void continuousPaperTakesThePrintersWidth() {
        QFETCH(double, widthMm);
        TestWorld world;
        setUpCompany(world);
        QVERIFY_SQL(world.db().exec(QStringLiteral(
            "update qyxx set khh='工商银行文一支行', yhzh='1202020209000123456', shh='91330100MA2B3C4D5E'")));
        QVERIFY_SQL(world.db().exec(QStringLiteral("update softsetup set jdjt=1")));
        const PreparedPrint prepared = prepare(world.db(), fixtureFor(QStringLiteral("销售单（普通票）"), 5).request);
        QVERIFY(prepared.continuous);
        const QString file = world.file(QStringLiteral("roll.pdf"));
        {
            QPdfWriter writer(file);
            // The page is set 297 mm tall, but only its width is checked.
            writer.setPageSize(QPageSize(QSizeF(widthMm, 297), QPageSize::Millimeter));
            QCOMPARE(paintDocument(prepared.html, true, &writer), 1);
        }
        // Millimetres to points: 80 mm is 226.77 pt, 241 mm is 683.15 pt.
        QVERIFY2(qAbs(pdfPageSizePt(file).width() - widthMm / 25.4 * 72) < 1,
                 qPrintable(QString::number(pdfPageSizePt(file).width())));
        const QString text = squeeze(pdfText(file));
        for (const QString& expected :
             {QStringLiteral("开户行：工商银行文一支行"), QStringLiteral("1202020209000123456"),
              QStringLiteral("税号：91330100MA2B3C4D5E"), QStringLiteral("62.50")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));
    }

    // The company's name, its phone and account numbers never break: a name
    // too long for the paper is printed smaller, on one line and inside the
    // paper, on A4 as on an 80 mm roll.
    void companyHeadNeverBreaks_data() {
        QTest::addColumn<double>("rollMm");  // 0: A4 pages
        QTest::newRow("A4") << 0.0;
        QTest::newRow("80 mm roll") << 80.0;
    }
    void companyHeadNeverBreaks() {
        QFETCH(double, rollMm);
        const QString company =
            QStringLiteral("杭州市西湖区宏达汽车修理厂有限责任公司文一西路第二分公司暨进口汽车配件销售服务中心");
        TestWorld world;
        QVERIFY_SQL(insertRow(world.db(), QStringLiteral("qyxx"),
                              {{"qymc", company},
                               {"qydz", QStringLiteral("杭州市西湖区文一西路998号海创园18幢3单元1201室")},
                               {"ybian", QStringLiteral("310012")},
                               {"dh", QStringLiteral("0571-88886666")},
                               {"chz", QStringLiteral("0571-88886667")},
                               {"khh", QStringLiteral("中国工商银行股份有限公司杭州文一西路支行")},
                               {"yhzh", QStringLiteral("1202020209000123456")},
                               {"shh", QStringLiteral("91330100MA2B3C4D5E")}}));
        if (rollMm > 0)
            QVERIFY_SQL(world.db().exec(QStringLiteral("update softsetup set jdjt=1")));
        const PreparedPrint prepared = prepare(world.db(), fixtureFor(QStringLiteral("销售单（增值票）")).request);
        QVERIFY(prepared.ok);
        const QString file = world.file(QStringLiteral("head.pdf"));
        {
            QPdfWriter writer(file);
            writer.setPageSize(rollMm > 0 ? QPageSize(QSizeF(rollMm, 297), QPageSize::Millimeter)
                                          : QPageSize(QPageSize::A4));
            QVERIFY(paintDocument(prepared.html, prepared.continuous, &writer) > 0);
        }
        if (qEnvironmentVariableIsSet("GARAGE_KEEP_PDF"))
            QFile::copy(file, qEnvironmentVariable("GARAGE_KEEP_PDF") + QStringLiteral("/head-") +
                                  QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        const QStringList rows = pdfLayoutText(file).split(QLatin1Char('\n'));
        // Each text must read whole inside one row of the layout; squeezing joins what the layout
        // spaced out inside a shrunk name.
        for (const QString& whole : {company, QStringLiteral("0571-88886666"), QStringLiteral("0571-88886667"),
                                     QStringLiteral("1202020209000123456"), QStringLiteral("91330100MA2B3C4D5E")})
            QVERIFY2(
                std::any_of(rows.begin(), rows.end(), [&](const QString& row) { return squeeze(row).contains(whole); }),
                qPrintable(whole + QStringLiteral(" broken in:\n") + rows.mid(0, 8).join(QLatin1Char('\n'))));
        // Inside the paper, clear of the few millimetres at its edge no printer prints.
        const double edge = 5 / 25.4 * 72;
        QVERIFY2(pdfTextRightEdge(file) <= pdfPageSizePt(file).width() - edge,
                 qPrintable(QString::number(pdfTextRightEdge(file))));
    }

    void previewShowsThePages() {
        TestWorld world;
        setUpCompany(world);
        const PreparedPrint prepared = prepare(world.db(), fixtureFor(QStringLiteral("销售单（普通票）"), 60).request);
        QVERIFY(prepared.ok);
        PrintPreviewDialog dialog(prepared);
        dialog.show();
        dialog.previewWidget()->updatePreview();
        // Sixty lines must make at least two preview pages.
        QVERIFY(dialog.previewWidget()->pageCount() >= 2);
        for (const char* name : {"btnPrint", "btnPdf", "btnClose"})
            QVERIFY2(dialog.findChild<QPushButton*>(QLatin1String(name)), name);

        // Saving from the preview writes the same document.
        world.files.answers.enqueue(world.file(QStringLiteral("from-preview.pdf")));
        dialog.findChild<QPushButton*>(QStringLiteral("btnPdf"))->click();
        QVERIFY(
            squeeze(pdfText(world.file(QStringLiteral("from-preview.pdf")))).contains(QStringLiteral("配件品名60号")));
    }

    void machineWithoutPrinters() {
        // On a machine with printers no failure could be seen here.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        TestWorld world;
        // The offer to save a PDF is declined, so the print ends as Failed after one question.
        world.prompter.expect(QStringLiteral("print.offerPdf"), false);
        QCOMPARE(printDocument(world.db(), fixtureFor(QStringLiteral("领料单")).request, PrintAction::Print),
                 PrintResult::Failed);
        QCOMPARE(world.prompter.texts(),
                 QStringList{QStringLiteral("打印失败。\n没有安装打印机。\n是否保存为PDF文件？")});
    }

    void pdfThatCannotBeWrittenIsReported() {
        TestWorld world;
        // The chosen path lies in a folder that does not exist, so writing fails and one message
        // names the path.
        world.files.answers.enqueue(world.file(QStringLiteral("no-such-folder/doc.pdf")));
        QCOMPARE(printDocument(world.db(), fixtureFor(QStringLiteral("领料单")).request, PrintAction::SavePdf),
                 PrintResult::Failed);
        QCOMPARE(world.prompter.prompts.size(), 1);
        QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("保存PDF文件失败。")));
        QVERIFY(world.prompter.lastText().contains(QStringLiteral("no-such-folder")));
    }

    // A PDF is written over an existing file only after the question, asked
    // of the full name with ".pdf" added.
    void existingPdfIsReplacedOnlyWhenAsked_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }
    void existingPdfIsReplacedOnlyWhenAsked() {
        QFETCH(bool, replace);
        TestWorld world;
        const QString target = world.file(QStringLiteral("doc.pdf"));
        // A 3-byte file stands in the way; a size above 3 afterwards means it was replaced.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // The answer has no extension; ".pdf" is added, so it meets the existing doc.pdf and the
        // question names the full path.
        world.files.answers.enqueue(world.file(QStringLiteral("doc")));
        world.prompter.expect(QStringLiteral("print.pdfOverwrite"), replace);
        QCOMPARE(printDocument(world.db(), fixtureFor(QStringLiteral("领料单")).request, PrintAction::SavePdf),
                 replace ? PrintResult::SavedPdf : PrintResult::Cancelled);
        QCOMPARE(world.prompter.lastText(), QStringLiteral("已存在文件（") + target + QStringLiteral("），是否覆盖？"));
        QCOMPARE(QFileInfo(target).size() > 3, replace);
        QVERIFY(world.prompter.unexpected.isEmpty());
    }

    void missingTemplateIsNamed() {
        TestWorld world;
        // Without the template the print fails before any file dialog is opened, so no caption is
        // recorded.
        QVERIFY_SQL(world.db().exec(QStringLiteral("delete from zprin where bbmc='领料单'")));
        PrintRequest request = fixtureFor(QStringLiteral("领料单")).request;
        QCOMPARE(printDocument(world.db(), request, PrintAction::SavePdf), PrintResult::Failed);
        QCOMPARE(world.prompter.prompts.size(), 1);
        QVERIFY(world.prompter.lastText().contains(QStringLiteral("“领料单”不存在")));
        QVERIFY(world.files.captions.isEmpty());
    }

    void missingPrinterOffersPdf_data() {
        QTest::addColumn<bool>("acceptPdf");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<int>("result");
        QTest::newRow("saved as PDF") << true << true << int(PrintResult::SavedPdf);
        QTest::newRow("PDF declined") << false << false << int(PrintResult::Failed);
        QTest::newRow("file dialog cancelled") << true << false << int(PrintResult::Failed);
    }
    void missingPrinterOffersPdf() {
        QFETCH(bool, acceptPdf);
        QFETCH(bool, chooseFile);
        QFETCH(int, result);
        TestWorld world;
        setUpCompany(world);
        // The printer check reports no printer, whatever the machine has.
        setPrinterCheck([] { return QStringLiteral("没有安装打印机。"); });
        world.prompter.expect(QStringLiteral("print.offerPdf"), acceptPdf);
        if (chooseFile)
            world.files.answers.enqueue(world.file(QStringLiteral("saved")));  // ".pdf" is added
        const int got =
            int(printDocument(world.db(), fixtureFor(QStringLiteral("领料单")).request, PrintAction::Print));
        // The check is restored before any comparison, so a failed comparison cannot leave it in
        // place for later tests.
        setPrinterCheck({});
        QCOMPARE(got, result);
        QVERIFY(world.prompter.unexpected.isEmpty());
        QCOMPARE(world.prompter.prompts.first().text,
                 QStringLiteral("打印失败。\n没有安装打印机。\n是否保存为PDF文件？"));
        // A PDF exists only when a file was chosen; declining the offer or cancelling the dialog
        // both fail without writing anything.
        QCOMPARE(QFile::exists(world.file(QStringLiteral("saved.pdf"))), chooseFile);
        if (chooseFile)
            QVERIFY(squeeze(pdfText(world.file(QStringLiteral("saved.pdf")))).contains(QStringLiteral("LL2024070001")));
    }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
