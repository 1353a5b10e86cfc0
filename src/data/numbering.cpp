/*
 * Computes document numbers from the one-row datedh table and the highest number stored in each
 * kind's table. nextDocumentNumber only reads; takeDocumentNumber requires a write transaction,
 * calls it and then sets the kind's flag, so later draws continue from the stored maximum.
 * rollOverMonth and resetNumbering write the month and clear all eleven flags with the same
 * statement, so each kind of a new month starts at 0001.
 */
#include "data/numbering.h"
#include "data/transaction.h"

namespace {

// Each row gives a prefix, its flag column in datedh, the table it counts and that table's number
// column; documentKind searches the rows in order.
const DocumentKind kinds[] = {
    {"RK", "rk_bj", "rkmxsum", "rk_no"},   {"XS", "xs_bj", "pjxsmxsum", "xs_no"},
    {"LL", "ll_bj", "pjllmxsum", "ll_no"}, {"WX", "wx_bj", "wx_receive", "wx_no"},
    {"BJ", "bj_bj", "bjmxsum", "bj_no"},   {"CG", "cg_bj", "stockordermx", "cg_no"},
    {"DB", "db_bj", "dbmx", "db_no"},      {"SY", "sy_bj", "wx_sygl", "sy_no"},
    {"HF", "hf_bj", "ureturn", "hf_no"},   {"YY", "yy_bj", "useryy", "yy_no"},
    {"TS", "ts_bj", "userts", "ts_no"},
};

// Names the same eleven flag columns as the kinds table; a kind added there needs its flag here to
// be cleared at roll-over.
const QString resetStatement = QStringLiteral("update datedh set cg_bj=0,rk_bj=0,bj_bj=0,xs_bj=0,db_bj=0,\n"
                                              " wx_bj=0,ll_bj=0,sy_bj=0,hf_bj=0,yy_bj=0,ts_bj=0,\n"
                                              " year_month=:ny");

// An unknown prefix becomes a NumberingError, whose text a posting shows to the person.
const DocumentKind& requireKind(const QString& prefix) {
    const DocumentKind* kind = documentKind(prefix);
    if (!kind)
        throw NumberingError(QStringLiteral("未知的单据类别：%1").arg(prefix).toStdString());
    return *kind;
}

}  // namespace

const DocumentKind* documentKind(const QString& prefix) {
    for (const DocumentKind& k : kinds)
        if (prefix == QLatin1String(k.prefix))
            return &k;
    return nullptr;
}

QString nextDocumentNumber(Database& db, const QString& prefix) {
    const DocumentKind& kind = requireKind(prefix);
    // Only row 0 of datedh is read.
    const SqlTable state = db.select(QStringLiteral("select * from datedh"));
    const QString month = state.text(0, QStringLiteral("year_month"));
    const bool used = state.value(0, QLatin1String(kind.flag)).toInt() == 1;
    const QString first = prefix + month + QStringLiteral("0001");
    // A kind not yet used this month starts at 0001 without reading its table: XS in month 202407
    // gives XS2024070001.
    if (!used)
        return first;
    const QString highest =
        db.scalar(QStringLiteral("select max(%1) from %2").arg(QLatin1String(kind.column), QLatin1String(kind.table)))
            .toString()
            .trimmed();
    // The flag says a number was issued, but none of this month is stored (its
    // documents were removed): the month starts again at 0001.
    if (highest.size() != 12 || highest.mid(2, 6) != month)
        return first;
    bool ok = false;
    // mid(2) drops the prefix: RK2024070042 gives tail 2024070042 and the next number
    // RK2024070043.
    const qlonglong tail = highest.mid(2).toLongLong(&ok);
    if (!ok)
        return first;
    // The counter is the last four digits; a carry would change the month.
    if (tail % 10000 == 9999)
        throw NumberingError(
            QStringLiteral("本月%1类单据编号已用完（%2），无法再新建单据。").arg(prefix, highest).toStdString());
    return prefix + QString::number(tail + 1);
}

QString takeDocumentNumber(Database& db, const QString& prefix) {
    const DocumentKind& kind = requireKind(prefix);
    // Outside the posting's transaction two workstations could draw the same
    // number; refuse instead of drawing one that is not protected.
    if (!inTransaction(db))
        throw SqlError(QStringLiteral("takeDocumentNumber"),
                       QStringLiteral("a document number was drawn outside a write transaction"));
    const QString number = nextDocumentNumber(db, prefix);
    // The counter moves on only once a document carrying this number is stored, since the next
    // call reads the table's maximum.
    db.exec(QStringLiteral("update datedh set %1=1").arg(QLatin1String(kind.flag)));
    return number;
}

bool rollOverMonth(Database& db, const QDateTime& now) {
    try {
        const QString stored = db.select(QStringLiteral("select * from datedh")).text(0, QStringLiteral("year_month"));
        const QString current = now.toString(QStringLiteral("yyyyMM"));
        // The months compare as integers: stored 202406 with 202407 now resets; a stored month
        // that is empty or not a number reads as 0 and resets too.
        if (stored.toInt() >= current.toInt())
            return true;
        // The reset has its own write transaction; any SqlError, from the read above or from this
        // update, leaves before commit and gives false.
        WriteTransaction tx(db);
        db.exec(resetStatement, {{QStringLiteral("ny"), current}});
        tx.commit();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

void resetNumbering(Db& db, const QDateTime& now) {
    // Runs on the caller's connection with no transaction of its own and no month comparison.
    db.exec(resetStatement, {{QStringLiteral("ny"), now.toString(QStringLiteral("yyyyMM"))}});
}
