/*
 * Reads the stock rows whose quantity is under the part's safety stock. The alarm list, its count
 * and a quick existence check all use the same join conditions, and summary() wraps a count in the
 * alarm's closing line. Only anyBelowSafetyStock catches SqlError, so a failed query reports no
 * alarm.
 */
#include "stock/stock_alarm.h"

namespace stockalarm {

namespace {
const QString statement =
    QStringLiteral("select DISTINCT a.pjcode,b.pjname,a.parea,a.qty,b.chexi,b.chexing,c.kfname\r\n"
                   "from pjkctabx a,pjdata b,depot c where a.pjcode=b.pjcode and a.parea=b.parea\r\n"
                   "and a.kfcode=c.kfcode and a.qty<b.sastock");
}

SqlTable rows(const Db& db) { return db.select(statement); }

int count(const Db& db) {
    // The distinct statement is wrapped as a subquery so the count matches the rows the list
    // shows, not the raw join rows.
    return db.scalar(QStringLiteral("select count(*) from (") + statement + QStringLiteral(") q")).toInt();
}

bool anyBelowSafetyStock(const Db& db) {
    // Only whether one row exists: the first match ends the look, without
    // the distinct list the alarm window shows.
    static const QString anyRow =
        QStringLiteral("select a.pjcode from pjkctabx a,pjdata b,depot c where a.pjcode=b.pjcode\r\n"
                       "and a.parea=b.parea and a.kfcode=c.kfcode and a.qty<b.sastock limit 1");
    try {
        return db.exists(anyRow);
    } catch (const SqlError&) {
        return false;
    }
}

QString summary(int count) {
    return QStringLiteral("低于安全库存配件记录：") + QString::number(count) +
           QStringLiteral("条，请及时补充库存以免影响业务经营。");
}

}  // namespace stockalarm
