/*
 * Builds the stock-maintenance list query and its total, and carries out the screen's three
 * changes: deleting empty stock rows, setting one part's four selling prices, and setting them for
 * many rows from cost or reference price times a factor. Each change first goes through a draft or
 * check function that parses the dialog texts into Decimal values or refuses them with a message.
 * The screen then passes that result to the matching change, which runs inside posting::run with
 * its own failure message. The list's filters and the total share one filtered statement, so the
 * total always covers exactly the listed rows.
 */
#include "stock/stock_maintenance.h"
#include "app/field_rules.h"
#include "data/posting.h"
#include "masterdata/lookups.h"

#include <QRegularExpression>

namespace stockmaintenance {

// A count of zero or below gives the plain bulkDone text; a count of 3 appends, after a line
// break, a sentence saying 3 records kept their prices.
QString msg::bulkDoneWithSkipped(int skipped) {
    if (skipped <= 0)
        return bulkDone();
    return bulkDone() +
           QStringLiteral("\r有 %1 条库存记录的配件参考价为0或未设置，这些记录的价格未调整。").arg(skipped);
}

// ---------------------------------------------------------------- the list

namespace {

// A warehouse is a kfcode with one depot row per price band, all of one
// name: each stock row takes one name per number (a warehouse of several
// bands does not repeat its rows), and a row of a number no warehouse has is
// left out. The name is looked up per row shown instead of joined, so the
// engine reads the stock rows in the list's order and stops after a page.
const QString stockRows =
    QStringLiteral("select b.pjcode,a.pjname,b.parea,b.qty,b.costprice,b.xsprice,b.llprice,b.pfprice,a.wdprice,\r\n"
                   "a.chexi,a.chexing,a.hplace,") +
    lookups::warehouseNameColumn(QStringLiteral("b.kfcode")) +
    QStringLiteral(" as kfname,a.units,b.dlprice,b.kfcode\r\n"
                   " from pjkctabx b\r\n"
                   " join pjdata a on a.pjcode=b.pjcode and a.parea=b.parea\r\n"
                   " where exists (select 1 from depot d where d.kfcode=b.kfcode)");

// Builds the condition "column like :param escape '\'", so a backslash in the bound pattern
// escapes % or _. For example, ("cbcd", …, "parea", "cd", true) gives "parea like :cd escape '\'"
// as a textChoice filter; with choice false the same condition becomes a plain text filter.
ListFilter like(const char* name, const char* caption, const char* column, const char* param, bool choice) {
    const QString condition =
        QStringLiteral("%1 like :%2 escape '\\'").arg(QLatin1String(column), QLatin1String(param));
    return choice
               ? ListFilter::textChoice(QLatin1String(name), QString::fromUtf8(caption), condition,
                                        {QLatin1String(param)})
               : ListFilter::text(QLatin1String(name), QString::fromUtf8(caption), condition, {QLatin1String(param)});
}

}  // namespace

ListQuery listQuery() {
    ListQuery q;
    q.from = stockRows;
    // Each filter pairs a widget name and caption with its condition and the parameter names the
    // condition binds; the warehouse condition takes the smallest kfcode whose trimmed name
    // matches and skips kfcode -1.
    q.filters = {
        // The warehouse is chosen by name; its number is the one every band of that name carries.
        ListFilter::choice(QStringLiteral("cbck"), QStringLiteral("仓库："),
                           QStringLiteral("kfcode=(select min(d.kfcode) from depot d where trim(d.kfname)=:kfm "
                                          "and d.kfcode<>-1)"),
                           {QStringLiteral("kfm")}, {}),
        ListFilter::choice(QStringLiteral("cbcx"), QStringLiteral("车系："), QStringLiteral("chexi=:cxi"),
                           {QStringLiteral("cxi")}, {}),
        like("cbcxing", "配件车型：", "chexing", "cxing", true),
        like("edtpjh", "配件编号：", "pjcode", "pjh", false),
        like("edtpjm", "配件名称：", "pjname", "pjm", false),
        like("cbcd", "配件产地：", "parea", "cd", true),
        ListFilter::check(QStringLiteral("chk0"), QStringLiteral("查询结果包含为零的"), QStringLiteral("qty<>0"), true),
    };
    // These three columns identify one list row and match the fields of StockRowKey, which the
    // delete and price changes take.
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("kfcode")};
    return q;
}

// Starts from the list's own filtered statement and keeps its parameters, then wraps it as
// subquery t. For example, one row of qty 3 at cost 1.333 gives round(3.999, 2) = 4.00.
SqlStatement totalStatement(const ListFilterValues& values) {
    SqlStatement rows = listQuery().filtered(values);
    rows.sql = QStringLiteral("select round(sum(qty*costprice),2) as je from (\r\n") + rows.sql + QStringLiteral(") t");
    return rows;
}

double totalValue(const Db& db, const ListFilterValues& values) {
    const SqlStatement st = totalStatement(values);
    const QVariant total = db.scalar(st.sql, st.params);
    // A sum over no rows is NULL in SQL, so an empty list yields 0.0 instead of an invalid number.
    return total.isNull() ? 0.0 : total.toDouble();
}

QString statusSuffix(std::optional<double> total) {
    // A missing total, as when the statement failed, is shown as 0 through value_or.
    return QStringLiteral(" 条，合计金额：") + numberText(total.value_or(0.0)) + QStringLiteral(" 元。");
}

QString statusText(const QString& countText, std::optional<double> total) {
    return QStringLiteral("查询到配件记录数：") + countText + statusSuffix(total);
}

// ---------------------------------------------------------------- delete

namespace {
SqlParams keyParams(const StockRowKey& key) {
    // The code and origin are trimmed before binding, so surrounding spaces in the key's texts are
    // never part of the match.
    return {{QStringLiteral("pjh"), key.pjcode.trimmed()},
            {QStringLiteral("cd"), key.parea.trimmed()},
            {QStringLiteral("kfh"), key.kfcode}};
}
}  // namespace

// Only a quantity of exactly 0 passes: 0.5 is refused with hasStock, and -1 with negativeStock.
Outcome checkDelete(double listedQuantity) {
    if (listedQuantity > 0)
        return Outcome::failure(msg::hasStock());
    if (listedQuantity < 0)
        return Outcome::failure(msg::negativeStock());
    return Outcome::success();
}

Outcome deleteEmptyRows(Database& db, const StockRowKey& key) {
    // The delete itself requires qty=0, so a row that another workstation has received into or
    // issued from since the list was read is never removed.
    return posting::run(db, msg::deleteFailed(), [&]() -> Outcome {
        // Only a row that still holds nothing goes; another workstation may
        // have received or issued the part since the list was read.
        const int deleted = db.exec(QStringLiteral("delete from pjkctabx where pjcode=:pjh and parea=:cd\r\n"
                                                   "and kfcode=:kfh and qty=0"),
                                    keyParams(key));
        // With several cost rows for the key, say one at qty 5 and one at 0, the 0 row is deleted,
        // deleted is 1 and this is success while the 5 row stays.
        if (deleted > 0)
            return Outcome::success();
        // Reached only when nothing was deleted. The aggregate tells why: a count of 0 means every
        // row is gone.
        const SqlTable rows = db.select(QStringLiteral("select max(qty) as most, count(*) as n from pjkctabx "
                                                       "where pjcode=:pjh and parea=:cd and kfcode=:kfh"),
                                        keyParams(key));
        if (rows.isEmpty() || rows.value(0, QStringLiteral("n")).toInt() == 0)
            return Outcome::failure(msg::rowGone());
        // No row at 0 remains here, since any such row would just have been deleted, so a maximum
        // at or below 0 means every remaining row is below zero.
        return Outcome::failure(rows.number(0, QStringLiteral("most")) > 0 ? msg::hasStock() : msg::negativeStock());
    });
}

// ---------------------------------------------------------------- single price change

namespace {

// One price or factor field: one number, not below zero. An empty text is
// `emptyValue` when given, otherwise not a number.
Posted<Decimal> readNumber(const QString& caption, const QString& text, std::optional<Decimal> emptyValue) {
    // Surrounding spaces are ignored. An empty field becomes emptyValue when one is given, and is
    // otherwise refused as not a number.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (emptyValue)
            return Posted<Decimal>::success(*emptyValue);
        return Posted<Decimal>::failure(fieldrules::notANumber(caption, t));
    }
    // Digits with at most one point (a minus sign only to be refused by name):
    // no exponent, no plus sign.
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    // The pattern runs before Decimal::parse, so "1e3", "+5" and "1.2.3" are refused as not a
    // number. ".5" and "5." pass, and "-2" passes the pattern only to be refused by name below.
    const std::optional<Decimal> value = plain.match(t).hasMatch() ? Decimal::parse(t) : std::nullopt;
    if (!value)
        return Posted<Decimal>::failure(fieldrules::notANumber(caption, t));
    if (value->isNegative())
        return Posted<Decimal>::failure(fieldrules::negativeRefusal(caption, t));
    return Posted<Decimal>::success(*value);
}

// Ties a caption and source text to the draft member that receives the value. The pointers refer
// to the caller's locals and draft, so an array of these lives only for one draft call.
struct NumberField {
    const char* caption;
    const QString* text;
    Decimal* value;
};

template <std::size_t N>
Outcome readAll(const NumberField (&fields)[N], std::optional<Decimal> emptyValue) {
    // Fields are read in array order and the loop stops at the first failure, so the message names
    // the first bad field; values already written stay in a draft that the caller then discards.
    for (const NumberField& f : fields) {
        const Posted<Decimal> read = readNumber(QString::fromUtf8(f.caption), *f.text, emptyValue);
        if (!read)
            return Outcome::failure(read.message);
        *f.value = read.value;
    }
    return Outcome::success();
}

}  // namespace

Posted<PriceChangeDraft> priceChangeDraft(const StockRowKey& key, const PriceTexts& texts) {
    PriceChangeDraft d;
    d.key = key;
    const NumberField fields[] = {{"零售价", &texts.retail, &d.retail},
                                  {"批发价", &texts.wholesale, &d.wholesale},
                                  {"领料价", &texts.requisition, &d.requisition},
                                  {"代理价", &texts.claim, &d.claim}};
    // No empty value is given here, so an empty price field is refused rather than read as 0.
    if (Outcome read = readAll(fields, std::nullopt); !read)
        return Posted<PriceChangeDraft>::failure(read.message);
    using fieldrules::Measure;
    // Every price that parsed is then checked against the Money limits of fieldrules; the first
    // breach is returned as the refusal.
    if (Outcome o = fieldrules::checkLimits({{Measure::Money, QStringLiteral("零售价"), d.retail},
                                             {Measure::Money, QStringLiteral("批发价"), d.wholesale},
                                             {Measure::Money, QStringLiteral("领料价"), d.requisition},
                                             {Measure::Money, QStringLiteral("代理价"), d.claim}});
        !o)
        return Posted<PriceChangeDraft>::failure(o.message);
    return Posted<PriceChangeDraft>::success(d);
}

Outcome changePrices(Database& db, const PriceChangeDraft& d) {
    return posting::run(db, msg::updateFailed(), [&]() -> Outcome {
        // The key parameters pjh, cd and kfh are joined by the four prices under the names the
        // update binds.
        SqlParams params = keyParams(d.key);
        params.insert(QStringLiteral("xsj"), QVariant::fromValue(d.retail));
        params.insert(QStringLiteral("pfj"), QVariant::fromValue(d.wholesale));
        params.insert(QStringLiteral("llj"), QVariant::fromValue(d.requisition));
        params.insert(QStringLiteral("dlj"), QVariant::fromValue(d.claim));
        // Every row of the part in the warehouse: in the cost-layer setting
        // the part's rows of all costs sell at the same prices.
        const int changed = db.exec(QStringLiteral("update pjkctabx set xsprice=:xsj,pfprice=:pfj,llprice=:llj,"
                                                   "dlprice=:dlj\r\n"
                                                   "where kfcode=:kfh and pjcode=:pjh and parea=:cd"),
                                    params);
        // An update that touched no row means the key no longer has any stock row. In cost-layer
        // mode changed can be several, one per cost row.
        if (changed == 0)
            return Outcome::failure(msg::rowGone());
        return Outcome::success();
    });
}

// ---------------------------------------------------------------- bulk price change

Posted<BulkPriceDraft> bulkPriceDraft(std::optional<int> kfcode, std::optional<PriceBase> base, const QString& chexi,
                                      const QString& chexing, const FactorTexts& factors) {
    // A missing warehouse or a missing way is refused before any factor text is read.
    if (!kfcode || !base)
        return Posted<BulkPriceDraft>::failure(msg::chooseWarehouseAndWay());
    BulkPriceDraft d;
    d.kfcode = *kfcode;
    d.base = *base;
    d.chexi = chexi.trimmed();
    d.chexing = chexing.trimmed();
    const NumberField fields[] = {{"零售价加价率", &factors.retail, &d.retail},
                                  {"批发价加价率", &factors.wholesale, &d.wholesale},
                                  {"领料价加价率", &factors.requisition, &d.requisition},
                                  {"代理价加价率", &factors.claim, &d.claim}};
    // An empty factor field becomes Decimal(), which the next check treats as a zero factor.
    if (Outcome read = readAll(fields, Decimal()); !read)
        return Posted<BulkPriceDraft>::failure(read.message);
    // Only the requisition factor may stay 0; changePricesInBulk then uses 1 for it.
    if (d.retail.isZero() || d.wholesale.isZero() || d.claim.isZero())
        return Posted<BulkPriceDraft>::failure(msg::zeroFactor());
    return Posted<BulkPriceDraft>::success(d);
}

Posted<BulkPriceResult> changePricesInBulk(Database& db, const BulkPriceDraft& d) {
    // A zero factor binds 1, so the price equals the base. For example, cost 20 with factors 1.3,
    // 1.2, 0 and 1.1 gives xsprice 26, pfprice 24, llprice 20 and dlprice 22.
    auto factor = [](Decimal f) { return QVariant::fromValue(f.isZero() ? Decimal::fromInt(1) : f); };
    SqlParams params{{QStringLiteral("kfh"), d.kfcode},
                     {QStringLiteral("xs"), factor(d.retail)},
                     {QStringLiteral("pf"), factor(d.wholesale)},
                     {QStringLiteral("ll"), factor(d.requisition)},
                     {QStringLiteral("dl"), factor(d.claim)}};
    // The part's catalogue row, of the chosen series and model.
    QString part = QStringLiteral("p.pjcode=pjkctabx.pjcode and p.parea=pjkctabx.parea");
    if (!d.chexi.isEmpty()) {
        part += QStringLiteral(" and p.chexi=:cxi");
        params.insert(QStringLiteral("cxi"), d.chexi);
    }
    if (!d.chexing.isEmpty()) {
        part += QStringLiteral(" and p.chexing=:cxing");
        params.insert(QStringLiteral("cxing"), d.chexing);
    }
    // Both ways, and the skipped count, only touch rows of the chosen warehouse whose cost is
    // above 0.
    const QString rowsOfWarehouse = QStringLiteral(" where pjkctabx.kfcode=:kfh and pjkctabx.costprice>0\r\n");
    QString update;
    QString skippedRows;
    // By cost, the exists clause only keeps rows whose part matches the series and model.
    // skippedRows stays empty, so nothing is counted as skipped.
    if (d.base == PriceBase::Cost) {
        update = QStringLiteral("update pjkctabx set xsprice=costprice*:xs,pfprice=costprice*:pf,"
                                "llprice=costprice*:ll,dlprice=costprice*:dl\r\n") +
                 rowsOfWarehouse + QStringLiteral(" and exists (select 1 from pjdata p where ") + part +
                 QLatin1Char(')');
    } else {
        // One statement that both engines run: the reference price comes
        // from a subquery per row, not from a second table of the update.
        const QString reference = QStringLiteral("(select p.wdprice from pjdata p where ") + part + QLatin1Char(')');
        // The reference subquery appears once per price. The closing exists with p.wdprice>0
        // leaves out rows whose reference price is 0 or NULL, so those keep their prices.
        update = QStringLiteral("update pjkctabx set xsprice=") + reference + QStringLiteral("*:xs,pfprice=") +
                 reference + QStringLiteral("*:pf,\r\n llprice=") + reference + QStringLiteral("*:ll,dlprice=") +
                 reference + QStringLiteral("*:dl\r\n") + rowsOfWarehouse +
                 QStringLiteral(" and exists (select 1 from pjdata p where ") + part +
                 QStringLiteral(" and p.wdprice>0)");
        // A part without a reference price would get prices of 0: those rows stay as they are.
        skippedRows = QStringLiteral("select count(*) from pjkctabx") + rowsOfWarehouse +
                      QStringLiteral(" and exists (select 1 from pjdata p where ") + part +
                      QStringLiteral(" and coalesce(p.wdprice,0)<=0)");
    }
    return posting::run(db, msg::bulkFailed(), [&]() -> Posted<BulkPriceResult> {
        BulkPriceResult result;
        // The count runs before the update, inside the same posting.
        if (!skippedRows.isEmpty()) {
            SqlParams countParams = params;
            // The count statement names none of the four factors, so only kfh and any cxi or cxing
            // remain bound.
            for (const char* factorName : {"xs", "pf", "ll", "dl"})
                countParams.remove(QLatin1String(factorName));
            result.skipped = db.scalar(skippedRows, countParams).toInt();
        }
        // The number of rows the update reports becomes changed.
        result.changed = db.exec(update, params);
        return Posted<BulkPriceResult>::success(result);
    });
}

}  // namespace stockmaintenance
