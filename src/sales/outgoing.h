#pragma once
// What the parts sale (pjxsmxsum/pjxsmx, "XS") and the workshop requisition
// (pjllmxsum/pjllmx, "LL") have in common: both take parts out of stock to
// a customer, store a return as a document with negative quantities, and
// are read back the same way. A Kind names the tables and columns of one of
// them, so the functions here serve both; the templates take either's Line
// (warehouse kfcode, part pjcode/parea, qty, costprice, costLayer).
//
//   const outgoing::Kind& k = outgoing::requisitionKind();
//   Decimal net = outgoing::netQuantity(db, k, "wx_no", wxNo, pjcode, parea);
//   outgoing::Stored s = outgoing::load(db, k, number);

#include "app/field_rules.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "stock/stock_service.h"

#include <QHash>
#include <QList>
#include <optional>

namespace outgoing {

struct Kind {
    QString headerTable;         // pjxsmxsum / pjllmxsum
    QString lineTable;           // pjxsmx / pjllmx
    QString numberColumn;        // xs_no / ll_no (in both tables)
    QString dateColumn;          // xs_date / ll_date
    QString qtyColumn;           // xsqty / llqty
    QString priceColumn;         // xsprice / llprice
    QString amountColumn;        // xsjine / lljine
    QString headerAmountColumn;  // xsdjine / lldjine
};

const Kind& saleKind();
const Kind& requisitionKind();

// A stored document: its header row, its lines by part, origin and
// warehouse, and whether it is a return (a negative amount or quantity).
struct Stored {
    SqlTable header;
    SqlTable lines;
    bool isReturn = false;
};
Stored load(const Db& db, const Kind& kind, const QString& number);

// The parts grid of one warehouse (stock rows with their parts): series
// (cbcx), model (cbcxing), a text (code, name or mnemonic) and rows holding
// nothing only with chc0 ticked; what differs between the documents is named.
struct PartSearch {
    QString seriesCaption, modelCaption;
    QString textFilter;  // edtqttj / edttj
    QString textToolTip;
    QString withEmptyCaption;
    QStringList priceColumns;  // the sortable prices shown
};
ListQuery partSearchQuery(int kfcode, const PartSearch& search);

// The stored lines a return chooses from: those of the documents whose
// header column ownerColumn holds owner, in a date range (derq1/derq2), by
// warehouse name (cbck, when asked) and a text (edttj: code or name).
struct ReturnSearch {
    QString columns;  // the select list over the lines (a), headers (b) and warehouse names (c)
    QString ownerColumn;
    QString owner;
    QString dateCaption;
    bool byWarehouse = false;
    QString textToolTip;
};
ListQuery returnSearchQuery(const Kind& kind, const ReturnSearch& search);

// The customer's last price of a part on a document that took it out (not a
// return), 0 when none.
Decimal lastPrice(const Db& db, const Kind& kind, const QString& khcode, const QString& pjcode, const QString& parea);
// What went out of a part net of its returns, over every warehouse and every
// document whose header column ownerColumn (khcode, wx_no) holds owner.
Decimal netQuantity(const Db& db, const Kind& kind, const QString& ownerColumn, const QString& owner,
                    const QString& pjcode, const QString& parea);

// The prices another stock row of the part carries, for a row a return
// makes again; none when the part has no row left.
std::optional<stock::Prices> pricesOfOtherRow(const Db& db, const QString& pjcode, const QString& parea);

// Part code and origin, trimmed, as one key.
QString partKey(const QString& pjcode, const QString& parea);

// The columns every stored line and stock row share, trimmed.
template <class Line>
void readPart(Line& l, const QVariantMap& row) {
    auto t = [&](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    l.pjcode = t("pjcode");
    l.pjname = t("pjname");
    l.parea = t("parea");
    l.units = t("units");
    l.chexi = t("chexi");
    l.chexing = t("chexing");
    l.hplace = t("hplace");
    l.rk_no = t("rk_no");
}

// The quantity of a part the lines already hold (every warehouse).
template <class Line>
Decimal quantityOfPart(const QList<Line>& lines, const QString& pjcode, const QString& parea) {
    Decimal sum;
    for (const Line& l : lines)
        if (partKey(l.pjcode, l.parea) == partKey(pjcode, parea))
            sum += l.qty;
    return sum;
}

// Every line has a part, a quantity above 0, a price not below 0, the
// three within their limits (fieldrules::checkLineLimits) and no line
// before it that is the same one.
template <class Line>
Outcome checkLines(const QList<Line>& lines, bool (*sameLine)(const Line&, const Line&)) {
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        const QString label = QStringLiteral("第%1行（%2）：").arg(i + 1).arg(l.pjcode.trimmed());
        if (l.pjcode.trimmed().isEmpty())
            return Outcome::failure(label + QStringLiteral("配件编号不能为空。"));
        if (l.qty <= Decimal())
            return Outcome::failure(label + QStringLiteral("数量必须大于0。"));
        if (l.price < Decimal())
            return Outcome::failure(label + QStringLiteral("单价不能小于0。"));
        if (Outcome o = fieldrules::checkLineLimits(QStringLiteral("数量"), l.qty, QStringLiteral("单价"), l.price); !o)
            return Outcome::failure(label + o.message);
        for (int j = 0; j < i; ++j)
            if (sameLine(lines.at(j), l))
                return Outcome::failure(label + QStringLiteral("配件重复。"));
    }
    return Outcome::success();
}

// A return brings each part back at most net(pjcode, parea) times, summed
// over all its lines; run under the write lock. The refusal names the part
// and ends with overMessage(net).
template <class Line, class Net, class Message>
Outcome checkReturnedParts(const QList<Line>& lines, Net net, Message overMessage) {
    QHash<QString, Decimal> returned;
    for (const Line& l : lines)
        returned[partKey(l.pjcode, l.parea)] += l.qty;
    for (const Line& l : lines) {
        const QString key = partKey(l.pjcode, l.parea);
        if (!returned.contains(key))
            continue;
        const Decimal available = net(l.pjcode, l.parea);
        if (returned.value(key) > available)
            return Outcome::failure(QStringLiteral("配件编号：") + l.pjcode.trimmed() + QStringLiteral("\r配件产地：") +
                                    l.parea.trimmed() + QStringLiteral("\r") + overMessage(available));
        returned.remove(key);
    }
    return Outcome::success();
}

// Lowers the stock row of every line (its cost layer in that mode), each
// checked again under the lock, its part and warehouse still there; gives
// the cost each line left with.
template <class Line>
Posted<QList<double>> issueLines(const Db& db, const QList<Line>& lines, const QString& shortage) {
    const bool layers = stock::costLayers(db);
    QList<double> costs;
    for (const Line& l : lines) {
        if (const Outcome o = stock::checkStillExist(db, l.pjcode, l.parea, l.kfcode); !o)
            return Posted<QList<double>>::failure(o.message);
        stock::Issue issue{l.pjcode.trimmed(), l.parea.trimmed(), l.kfcode, l.qty, std::nullopt, shortage};
        if (layers)
            issue.costLayer = l.costLayer.value_or(l.costprice);
        const Posted<stock::Issued> issued = stock::issue(db, issue);
        if (!issued)
            return Posted<QList<double>>::failure(issued.message);
        costs << issued.value.costprice;
    }
    return Posted<QList<double>>::success(costs);
}

// Raises the stock row of one returned line (made again, with the prices of
// another row of the part, when it is gone); refused when the part or the
// warehouse was deleted.
template <class Line>
Outcome giveBackLine(const Db& db, const Line& l, bool costLayers) {
    if (const Outcome o = stock::checkStillExist(db, l.pjcode, l.parea, l.kfcode); !o)
        return o;
    return stock::giveBack(db, {l.pjcode.trimmed(), l.parea.trimmed(), l.kfcode, l.qty, l.costprice,
                                pricesOfOtherRow(db, l.pjcode, l.parea), costLayers});
}

// Stores one line of the document `number` (a return passes sign -1: its
// quantity and amount are stored negated) with the cost it went out at;
// `extra` names the further columns of the kind's line table with their
// values (the sale's tax). Gives the stored amount.
template <class Line>
Decimal insertLine(const Db& db, const Kind& kind, const Line& l, const QString& number, int sign, double cost,
                   const QList<std::pair<QString, QVariant>>& extra = {}) {
    const Decimal s = Decimal::fromInt(sign);
    const Decimal amount = s * l.amount();
    QString columns = kind.numberColumn + QStringLiteral(",kfcode,pjcode,pjname,parea,units,chexi,chexing,") +
                      kind.qtyColumn + QLatin1Char(',') + kind.priceColumn + QLatin1Char(',') + kind.amountColumn +
                      QStringLiteral(",costprice,hplace,rk_no");
    QString values = QStringLiteral(":dh,:kfh,:pjh,:pjm,:cd,:dw,:cx,:cxing,:qty,:dj,:je,:cb,:hw,:rk");
    SqlParams params{{QStringLiteral("dh"), number},
                     {QStringLiteral("kfh"), l.kfcode},
                     {QStringLiteral("pjh"), l.pjcode.trimmed()},
                     {QStringLiteral("pjm"), l.pjname.trimmed()},
                     {QStringLiteral("cd"), l.parea.trimmed()},
                     {QStringLiteral("dw"), l.units.trimmed()},
                     {QStringLiteral("cx"), l.chexi.trimmed()},
                     {QStringLiteral("cxing"), l.chexing.trimmed()},
                     {QStringLiteral("qty"), QVariant::fromValue(s * l.qty)},
                     {QStringLiteral("dj"), QVariant::fromValue(l.price)},
                     {QStringLiteral("je"), QVariant::fromValue(amount)},
                     {QStringLiteral("cb"), cost},
                     {QStringLiteral("hw"), l.hplace.trimmed()},
                     {QStringLiteral("rk"), l.rk_no.trimmed()}};
    for (int i = 0; i < extra.size(); ++i) {
        const QString name = QStringLiteral("x%1").arg(i);
        columns += QLatin1Char(',') + extra.at(i).first;
        values += QStringLiteral(",:") + name;
        params.insert(name, extra.at(i).second);
    }
    db.exec(QStringLiteral("insert into %1(%2) values(%3)").arg(kind.lineTable, columns, values), params);
    return amount;
}

}  // namespace outgoing
