#include "sales/outgoing.h"

namespace outgoing {

const Kind& saleKind() {
    static const Kind k{QStringLiteral("pjxsmxsum"), QStringLiteral("pjxsmx"),  QStringLiteral("xs_no"),
                        QStringLiteral("xs_date"),   QStringLiteral("xsqty"),   QStringLiteral("xsprice"),
                        QStringLiteral("xsdjine")};
    return k;
}

const Kind& requisitionKind() {
    static const Kind k{QStringLiteral("pjllmxsum"), QStringLiteral("pjllmx"),  QStringLiteral("ll_no"),
                        QStringLiteral("ll_date"),   QStringLiteral("llqty"),   QStringLiteral("llprice"),
                        QStringLiteral("lldjine")};
    return k;
}

// Table and column names come from a Kind, never from the user; every value
// is bound.

Stored load(const Db& db, const Kind& k, const QString& number) {
    Stored s;
    const SqlParams p{{QStringLiteral("dh"), number.trimmed()}};
    s.header = db.select(QStringLiteral("select * from %1 where %2=:dh").arg(k.headerTable, k.numberColumn), p);
    s.lines = db.select(
        QStringLiteral("select * from %1 where %2=:dh order by pjcode,parea,kfcode").arg(k.lineTable, k.numberColumn),
        p);
    s.isReturn = !s.header.isEmpty() && s.header.number(0, k.headerAmountColumn) < 0;
    if (!s.lines.isEmpty() && s.lines.number(0, k.qtyColumn) < 0)
        s.isReturn = true;
    return s;
}

Decimal lastPrice(const Db& db, const Kind& k, const QString& khcode, const QString& pjcode, const QString& parea) {
    const SqlTable rows = db.select(QStringLiteral("select a.%1 from %2 a,%3 b where a.%4=b.%4 and b.khcode=:khh and "
                                                   "a.pjcode=:pjh and a.parea=:cd and a.%5>0 "
                                                   "order by b.%6 desc,b.%4 desc limit 1")
                                        .arg(k.priceColumn, k.lineTable, k.headerTable, k.numberColumn, k.qtyColumn,
                                             k.dateColumn),
                                    {{QStringLiteral("khh"), khcode.trimmed()},
                                     {QStringLiteral("pjh"), pjcode.trimmed()},
                                     {QStringLiteral("cd"), parea.trimmed()}});
    return rows.isEmpty() ? Decimal() : rows.decimal(0, k.priceColumn);
}

Decimal netQuantity(const Db& db, const Kind& k, const QString& ownerColumn, const QString& owner,
                    const QString& pjcode, const QString& parea) {
    const SqlTable rows = db.select(QStringLiteral("select sum(a.%1) as net_qty from %2 a,%3 b where a.%4=b.%4 and "
                                                   "a.pjcode=:pjh and a.parea=:cd and b.%5=:owner")
                                        .arg(k.qtyColumn, k.lineTable, k.headerTable, k.numberColumn, ownerColumn),
                                    {{QStringLiteral("pjh"), pjcode.trimmed()},
                                     {QStringLiteral("cd"), parea.trimmed()},
                                     {QStringLiteral("owner"), owner.trimmed()}});
    return rows.isEmpty() ? Decimal() : rows.decimal(0, QStringLiteral("net_qty"));
}

std::optional<stock::Prices> pricesOfOtherRow(const Db& db, const QString& pjcode, const QString& parea) {
    const SqlTable other = db.select(
        QStringLiteral("select xsprice,pfprice,llprice,dlprice from pjkctabx where pjcode=:pjh and parea=:cd"),
        {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
    if (other.isEmpty())
        return std::nullopt;
    return stock::Prices{other.decimal(0, QStringLiteral("xsprice")), other.decimal(0, QStringLiteral("pfprice")),
                         other.decimal(0, QStringLiteral("llprice")), other.decimal(0, QStringLiteral("dlprice"))};
}

QString partKey(const QString& pjcode, const QString& parea) { return pjcode.trimmed() + QChar(0x1f) + parea.trimmed(); }

}  // namespace outgoing
