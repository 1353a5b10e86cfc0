#include "app/data_initialisation.h"
#include "data/numbering.h"
#include "data/posting.h"

namespace datainit {

const QStringList& keptTables() {
    static const QStringList tables = {
        QStringLiteral("fplbxx"), QStringLiteral("gssfbz"),    QStringLiteral("jsfsxx"),    QStringLiteral("datedh"),
        QStringLiteral("qyxx"),   QStringLiteral("softsetup"), QStringLiteral("softcheck"), QStringLiteral("wxdfl"),
        QStringLiteral("zprin"),  QStringLiteral("C_city"),    QStringLiteral("depot"),     QStringLiteral("cdtab"),
        QStringLiteral("wxxm")};
    return tables;
}

Outcome initialise(Database& db, const QDateTime& now) {
    return posting::run(db, QStringLiteral("初始化失败。"), [&]() -> Outcome {
        for (const QString& raw : db.tableNames()) {
            const QString name = raw.trimmed();
            if (keptTables().contains(name, Qt::CaseInsensitive))
                continue;
            // Names come from the database's own catalogue; quote them all the same.
            if (!sqltext::isPlainIdentifier(name))
                throw SqlError(name, QStringLiteral("unexpected table name"));
            const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
            if (name.compare(QStringLiteral("czytab"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("czy_qx"), Qt::CaseInsensitive) == 0)
                db.exec(QStringLiteral("delete from ") + quoted + QStringLiteral(" where xh<>'100'"));
            else
                db.exec(QStringLiteral("delete from ") + quoted);
        }
        db.exec(QStringLiteral("update softsetup set scsy=0"));
        resetNumbering(db, now);
        return Outcome::success(QStringLiteral("初始化成功。"));
    });
}

}  // namespace datainit
