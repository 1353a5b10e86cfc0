/*
 * Turns print data into HTML through Mustache templates and builds the data a print needs.
 * prepare() resolves the template name, using the tax-rate variant when a rate is given, and loads
 * the template. It then adds the company row and the settlement note when the caller left them
 * out, and hands everything to bindTemplate. bindTemplate checks the template and turns each data
 * set into template values: a single-row set becomes one object, any other set a numbered list
 * with a count and column sums. Values are formatted and HTML-escaped as they are bound, so the
 * engine's own escaping is switched off. sampleData fills the same structure from live tables for
 * previewing a template.
 */
#include "reports/print_data.h"
#include "data/log.h"

#include "data/text_helpers.h"
#include "reports/print_templates.h"

#include <QDateTime>
#include <QRegularExpression>
#include <kainjow/mustache.hpp>

namespace printing {

namespace mstch = kainjow::mustache;

const QStringList& dataSetNames() {
    static const QStringList names = {
        QStringLiteral("frxgsxx"), QStringLiteral("frxsum"), QStringLiteral("frxmx"),   QStringLiteral("frxllsum"),
        QStringLiteral("frxllmx"), QStringLiteral("frxwxz"), QStringLiteral("frxwxxm"), QStringLiteral("frxwxpj"),
        QStringLiteral("frxbz"),   QStringLiteral("frxpd"),
    };
    return names;
}

const QStringList& textNames() {
    static const QStringList names = {QStringLiteral("Memo1"), QStringLiteral("Memo3"), QStringLiteral("Memo4"),
                                      QStringLiteral("Memo12"), QStringLiteral("Memo28")};
    return names;
}

// bindTemplate binds these sets as one object taken from their first row. Every other set becomes
// a list with _count and _sum companions.
bool isSingleRowSet(const QString& name) {
    static const QStringList single = {QStringLiteral("frxgsxx"), QStringLiteral("frxsum"), QStringLiteral("frxllsum"),
                                       QStringLiteral("frxwxz"), QStringLiteral("frxbz")};
    return single.contains(name);
}

namespace {
// Two decimals at least, and the third and fourth a value holds (a price of
// 3.335 prints as typed, an amount as 6.70).
QString decimalText(Decimal value) {
    // Renders four decimals, then chops trailing zeros while more than two decimals remain: 3.3350
    // becomes 3.335, 6.7000 becomes 6.70, and 5.0000 becomes 5.00.
    QString text = value.toFixed(4);
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}
}  // namespace

// Null or invalid values print empty and byte arrays print nothing. Doubles go through
// decimalText, integer types print as whole numbers, and a datetime at exactly midnight prints as
// its date alone.
QString formatValue(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return decimalText(Decimal::fromDouble(value.toDouble()));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    case QMetaType::QByteArray: return {};
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default: break;
    }
    QString text = value.toString();
    // Dates are stored as "yyyy-MM-dd hh:mm:ss"; a date without a time of
    // day prints as the date alone.
    static const QString midnight = QStringLiteral(" 00:00:00");
    // The length of 19 and the dash at index 4 limit the trim to text shaped like a stored
    // datetime, so other text that happens to end the same way is left as it is.
    if (text.size() == 19 && text.endsWith(midnight) && text.at(4) == QLatin1Char('-'))
        text.chop(midnight.size());
    return text;
}

// The rate is a fraction. The value is multiplied by 100, fixed at two decimals, then trailing
// zeros and a bare point are chopped: 0.13 gives 13.00 and then 13%, 0.065 gives 6.5%, and 0 gives
// 0.00, then 0., then 0%. The point stops the zero loop, so 0.10 keeps its 10.
QString rateText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    bool ok = false;
    const double rate = value.toDouble(&ok);
    if (!ok)
        return formatValue(value);
    // Percent with the decimals it has: 13%, 6.5%, 0%.
    QString text = Decimal::fromDouble(rate * 100).toFixed(2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('%');
}

QString htmlEscape(const QString& text) {
    QString out = text.toHtmlEscaped();  // & < > "
    // Single quotes are escaped on top of the Qt escape. CRLF is folded to LF before line breaks
    // become <br/>, so no stray carriage return is left in front of the tag.
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return out;
}

QString amountInWordsText(Decimal total) {
    // The words describe the magnitude only, so a negative total prints the same as its positive,
    // after the ※ mark.
    return QStringLiteral("※") + amountInWords(total.isNegative() ? -total : total);
}

namespace {

std::string escaped(const QString& text) { return htmlEscape(text).toStdString(); }

// Builds one template object per row, keyed by column name. Every value is formatted and escaped
// here, so the template only ever receives strings.
mstch::data rowObject(const SqlTable& table, int row) {
    mstch::data object{mstch::data::type::object};
    QStringList seen;
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString& column = table.columns.at(c);
        // A joined query can carry a column twice (a.*, b.*): the first wins.
        if (seen.contains(column, Qt::CaseInsensitive))
            continue;
        seen << column;
        const QVariant& value = table.rows.at(row).value(c);
        // shl is the one column printed as a percent through rateText. All other columns go
        // through formatValue.
        const bool rate = column.compare(QLatin1String("shl"), Qt::CaseInsensitive) == 0;
        // A document without a rate leaves it out, so a template can print
        // its label alone ({{#shl}}（{{shl}}）{{/shl}}) instead of empty brackets.
        if (rate && rateText(value).isEmpty())
            continue;
        object.set(column.toStdString(), escaped(rate ? rateText(value) : formatValue(value)));
    }
    return object;
}

// Unsigned integer types are not counted as numbers here, so columnSums treats a column that holds
// them as non-numeric and gives it no sum.
bool isNumber(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::LongLong;
}

// Column totals of a many-row set: every column whose values are all numbers.
mstch::data columnSums(const SqlTable& table) {
    mstch::data sums{mstch::data::type::object};
    for (int c = 0; c < table.columns.size(); ++c) {
        // An empty set gets no sums, and nulls are skipped, so a column holding only nulls in a
        // non-empty set gets a zero total. Any double in the column makes its sum print with two
        // decimals, while integer-only columns print without decimals.
        bool numeric = table.rowCount() > 0;
        bool decimal = false;
        Decimal total;
        for (const QVariantList& row : table.rows) {
            const QVariant& v = row.value(c);
            if (v.isNull())
                continue;
            if (!isNumber(v)) {
                numeric = false;
                break;
            }
            decimal = decimal || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
            total += Decimal::fromVariant(v);
        }
        if (!numeric)
            continue;
        const QString text = decimal ? total.round2().toFixed(2) : total.toString();
        sums.set(table.columns.at(c).toStdString(), escaped(text));
    }
    return sums;
}

}  // namespace

QString describeTemplateFault(const QByteArray& source, const QString& engineMessage) {
    // The engine names a byte offset into the UTF-8 source; people read lines.
    static const QRegularExpression shape(QStringLiteral("^(.*?)(?: \"([^\"]*)\")? at (\\d+)$"));
    // An engine message such as `Unclosed section "items" at 120` splits into the kind Unclosed
    // section, the name items and the offset 120. The line reported is one plus the newlines in
    // the first 120 bytes.
    const QRegularExpressionMatch m = shape.match(engineMessage.trimmed());
    if (!m.hasMatch())
        return QStringLiteral("模版写法不正确（%1）。").arg(engineMessage.trimmed());
    const QString kind = m.captured(1);
    const QString name = m.captured(2);
    // The offset is clamped to the source size, so an offset past the end still yields the last
    // line.
    const qsizetype offset = qMin<qsizetype>(m.captured(3).toLongLong(), source.size());
    const int line = int(source.left(offset).count('\n')) + 1;
    const QString where = QStringLiteral("第 %1 行：").arg(line);
    if (kind == QLatin1String("Unclosed section"))
        return where + QStringLiteral("区段“%1”没有结束标记 {{/%1}}（或结束标记的名称写错了）。").arg(name);
    if (kind == QLatin1String("Unopened section"))
        return where + QStringLiteral("结束标记 {{/%1}} 前面没有对应的开始标记 {{#%1}}。").arg(name);
    if (kind == QLatin1String("Unclosed tag"))
        return where + QStringLiteral("标记以 {{ 开始，但没有以 }} 结束。");
    if (kind == QLatin1String("Invalid set delimiter tag"))
        return where + QStringLiteral("分隔符设置标记 {{=...=}} 写法不正确。");
    // Kinds not translated above keep the engine's own text after the line prefix. A message that
    // does not match the pattern gets no line at all.
    return where + QStringLiteral("模版写法不正确（%1）。").arg(engineMessage.trimmed());
}

namespace {
// A "{{" left open before another tag: the engine would take everything up
// to that tag's "}}" as one tag name and drop it silently (a table losing
// its header). A tag holds neither another "{{", a line break nor markup;
// comments ({{! ... }}) may hold anything.
QString tagLeftOpen(const QByteArray& source) {
    // Each {{ is checked in turn. After a well-formed tag the scan jumps to its }}, so it never
    // restarts inside a finished tag.
    for (qsizetype open = source.indexOf("{{"); open >= 0; open = source.indexOf("{{", open + 2)) {
        qsizetype start = open + 2;
        while (start < source.size() && source.at(start) == '{')
            ++start;  // the third brace of {{{name}}}
        // After a set-delimiter tag the braces no longer mark tags, so the scan stops and the
        // engine's parse judges the rest.
        if (start < source.size() && source.at(start) == '=')
            break;  // other delimiters from here on: the engine checks the rest
        const qsizetype close = source.indexOf("}}", start);
        if (start < source.size() && source.at(start) == '!') {
            if (close < 0)
                break;  // the engine names the comment left open
            open = close;
            continue;
        }
        const QByteArray inside = source.mid(start, close < 0 ? -1 : close - start);
        // A tag counts as left open when it never closes, or when its body holds another {{, a
        // line break or a <. For example, `{{name <td>{{x}}` reports the line of its first {{.
        if (close < 0 || inside.contains("{{") || inside.contains('\n') || inside.contains('<')) {
            const int line = int(source.left(open).count('\n')) + 1;
            return QStringLiteral("第 %1 行：标记以 {{ 开始，但没有以 }} 结束。").arg(line);
        }
        open = close;
    }
    return {};
}
}  // namespace

QString templateFault(const QByteArray& source) {
    // The own scan runs first because the engine accepts a tag left open without complaint. The
    // engine's parse is consulted only when the scan finds nothing.
    if (const QString open = tagLeftOpen(source); !open.isEmpty())
        return open;
    const mstch::mustache tmpl{source.toStdString()};
    if (tmpl.is_valid())
        return {};
    return describeTemplateFault(source, QString::fromStdString(tmpl.error_message()));
}

QString bindTemplate(const QByteArray& source, const PrintData& data, bool continuous, QString* error) {
    // Fails the same way as templateFault: *error gets the message and the result is empty. On
    // success *error is cleared.
    if (const QString open = tagLeftOpen(source); !open.isEmpty()) {
        if (error)
            *error = open;
        return {};
    }
    mstch::mustache tmpl{source.toStdString()};
    if (!tmpl.is_valid()) {
        if (error)
            *error = describeTemplateFault(source, QString::fromStdString(tmpl.error_message()));
        return {};
    }
    // Values are escaped when bound; the engine passes them through as they are.
    tmpl.set_custom_escape([](const std::string& s) { return s; });

    mstch::data root{mstch::data::type::object};
    for (auto it = data.dataSets.cbegin(); it != data.dataSets.cend(); ++it) {
        const std::string name = it.key().toStdString();
        const SqlTable& table = it.value();
        if (isSingleRowSet(it.key())) {
            // An empty single-row set is not bound at all, so a section on its name renders
            // nothing.
            if (!table.isEmpty())
                root.set(name, rowObject(table, 0));
            continue;
        }
        mstch::data rows{mstch::data::type::list};
        for (int r = 0; r < table.rowCount(); ++r) {
            mstch::data object = rowObject(table, r);
            // _row counts from 1, for numbering printed lines.
            object.set("_row", std::to_string(r + 1));
            rows.push_back(object);
        }
        root.set(name, rows);
        // Beside each list the template can read <name>_count and an object <name>_sum, which
        // holds the sums of the set's numeric columns.
        root.set(name + "_count", std::to_string(table.rowCount()));
        root.set(name + "_sum", columnSums(table));
    }
    for (auto it = data.texts.cbegin(); it != data.texts.cend(); ++it)
        if (!it.value().isEmpty())
            root.set(it.key().toStdString(), escaped(it.value()));
    root.set("jdjt", mstch::data(continuous));

    const std::string html = tmpl.render(root);
    // Rendering can itself set an error, so validity is checked again before the HTML is returned.
    if (!tmpl.is_valid()) {
        if (error)
            *error = describeTemplateFault(source, QString::fromStdString(tmpl.error_message()));
        return {};
    }
    if (error)
        error->clear();
    return QString::fromStdString(html);
}

// The title is Memo1, or else the template name with its invoice-type suffix removed. After it
// come the first non-empty _no column and the first non-empty of khmc, gname and cpcode, both
// taken from the first non-empty of frxsum, frxllsum and frxwxz. The parts are joined by a
// full-width space.
QString runningHeadOf(const PrintData& data, const QString& templateName) {
    QString title = data.texts.value(QStringLiteral("Memo1")).trimmed();
    if (title.isEmpty())
        title = QString(templateName).remove(QStringLiteral("（增值票）")).remove(QStringLiteral("（普通票）"));
    QStringList parts{title};
    for (const char* set : {"frxsum", "frxllsum", "frxwxz"}) {
        const SqlTable table = data.dataSets.value(QLatin1String(set));
        if (table.isEmpty())
            continue;
        for (const QString& column : table.columns) {
            if (column.endsWith(QStringLiteral("_no"), Qt::CaseInsensitive) && !table.text(0, column).isEmpty()) {
                parts << table.text(0, column);
                break;
            }
        }
        for (const char* party : {"khmc", "gname", "cpcode"}) {
            if (table.columnIndex(QLatin1String(party)) >= 0 && !table.text(0, QLatin1String(party)).isEmpty()) {
                parts << table.text(0, QLatin1String(party));
                break;
            }
        }
        // Only the first non-empty set contributes, even if its columns supplied nothing.
        break;
    }
    return parts.join(QStringLiteral("　"));
}

// ok stays false whenever message is set: the template is missing, the template has an error, or a
// read failed. A failed read is also logged.
PreparedPrint prepare(Db& db, const PrintRequest& request) {
    PreparedPrint out;
    out.templateName = request.taxRate ? printtemplates::variantName(request.templateName, *request.taxRate)
                                       : request.templateName.trimmed();
    try {
        // Only the value 1 turns continuous printing on. The flag reaches templates as jdjt.
        out.continuous = db.scalar(QStringLiteral("select jdjt from softsetup limit 1")).toInt() == 1;
        const std::optional<QByteArray> source = printtemplates::load(db, out.templateName);
        if (!source) {
            out.message =
                QStringLiteral("打印模版“%1”不存在，单据没有打印。\n请在“打印模版”中增加它。").arg(out.templateName);
            return out;
        }
        PrintData data = request.data;
        // A set the caller supplied takes precedence and is never replaced by these defaults.
        if (!data.dataSets.contains(QStringLiteral("frxgsxx")))
            data.dataSets.insert(QStringLiteral("frxgsxx"), db.select(QStringLiteral("select * from qyxx limit 1")));
        if (!data.dataSets.contains(QStringLiteral("frxbz")))
            data.dataSets.insert(QStringLiteral("frxbz"),
                                 db.select(QStringLiteral("select jsxxbz from softsetup limit 1")));
        out.runningHead = runningHeadOf(data, out.templateName);
        QString error;
        out.html = bindTemplate(*source, data, out.continuous, &error);
        if (!error.isEmpty()) {
            out.message = QStringLiteral("打印模版“%1”有错误：%2").arg(out.templateName, error);
            return out;
        }
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("print data"), e);
        out.message = QStringLiteral("读取打印数据失败。");
        return out;
    }
    out.ok = true;
    return out;
}

namespace {

struct SampleQuery {
    const char* set;
    const char* statement;
};

// An empty result gets one row of [column] placeholders, so a preview shows each field's name
// where its value would print.
SqlTable sampleTable(Db& db, const QString& statement) {
    SqlTable table = db.select(statement);
    if (table.isEmpty()) {
        QVariantList row;
        for (const QString& column : table.columns)
            row << QVariant(QLatin1Char('[') + column + QLatin1Char(']'));
        table.rows << row;
    }
    return table;
}

}  // namespace

// Sample sets are chosen by words in the template name, and the first match in the order below
// wins. A name matching none of them binds the sale, requisition, repair and stocktaking sets
// together. Each statement reads at most 50 rows.
PrintData sampleData(Db& db, const QString& templateName) {
    static const char* const stockIn[] = {"select * from rkmxsum limit 50", "select * from rkmx limit 50"};
    static const char* const sale[] = {"select * from pjxsmxsum limit 50", "select * from pjxsmx limit 50"};
    static const char* const order[] = {"select * from stockordermx limit 50", "select * from stockorder limit 50"};
    static const char* const quote[] = {"select * from bjmxsum limit 50", "select * from bjmx limit 50"};
    static const SampleQuery requisition[] = {{"frxllsum", "select * from pjllmxsum limit 50"},
                                              {"frxllmx", "select * from pjllmx limit 50"}};
    static const SampleQuery repair[] = {
        {"frxwxz", "select a.*,b.* from wx_receive a,wx_expense b where a.wx_no=b.wx_no limit 50"},
        {"frxwxxm", "select * from wx_xmtab limit 50"},
        {"frxwxpj", "select * from wx_pjmx limit 50"},
        {"frxbz", "select jsxxbz from softsetup"}};
    static const SampleQuery stocktaking[] = {
        {"frxpd", "select a.pjcode,b.pjname,a.parea,a.qty,a.costprice,b.hplace,a.kfcode,b.chexi,"
                  "b.chexing,'' as pds from pjkctabx a,pjdata b where a.pjcode=b.pjcode and a.parea=b.parea "
                  "limit 50"}};

    PrintData data;
    auto bind = [&](const char* set, const char* statement) {
        data.dataSets.insert(QLatin1String(set), sampleTable(db, QLatin1String(statement)));
    };
    // The first statement of a pair fills frxsum and the second fills frxmx.
    auto bindPair = [&](const char* const(&pair)[2]) {
        bind("frxsum", pair[0]);
        bind("frxmx", pair[1]);
    };
    auto bindAll = [&](const auto& list) {
        for (const SampleQuery& q : list)
            bind(q.set, q.statement);
    };

    bind("frxgsxx", "select * from qyxx limit 1");
    const QString name = templateName.trimmed();
    auto has = [&](const char* part) { return name.contains(QString::fromUtf8(part)); };
    if (has("入库单")) {
        bindPair(stockIn);
    } else if (has("销售单")) {
        bindPair(sale);
    } else if (has("领料单")) {
        bindAll(requisition);
    } else if (has("接待单") || has("结算单") || has("派工单")) {
        bindAll(repair);
    } else if (has("采购单")) {
        bindPair(order);
    } else if (has("报价单")) {
        bindPair(quote);
    } else if (has("盘点表")) {
        bindAll(stocktaking);
    } else {
        bindPair(sale);
        bindAll(requisition);
        bindAll(repair);
        bindAll(stocktaking);
    }

    // The texts are placeholder captions. Memo28 shows the amount in words for a fixed sample
    // total, so its layout can be judged.
    QString title = name;
    title.remove(QStringLiteral("（增值票）")).remove(QStringLiteral("（普通票）"));
    data.texts.insert(QStringLiteral("Memo1"), title);
    data.texts.insert(QStringLiteral("Memo3"), QStringLiteral("[仓库]"));
    data.texts.insert(QStringLiteral("Memo4"), has("盘点表") ? QStringLiteral("[车系]") : QStringLiteral("[仓库]"));
    data.texts.insert(QStringLiteral("Memo12"), QStringLiteral("[车型]"));
    data.texts.insert(QStringLiteral("Memo28"), amountInWordsText(Decimal::fromDouble(1234.56)));
    return data;
}

}  // namespace printing
