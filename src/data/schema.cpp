/*
 * Creates a new SQLite database file from scripts and templates held in the resources, and
 * upgrades an existing database on each start. Creation uses its own named connection and one
 * immediate transaction; any failure deletes the file. The upgrade adds missing columns, then the
 * unique key indexes, then the sort indexes, then writes the version. Each of these steps catches
 * its own SqlError, so one failure does not stop the rest.
 */
#include "data/schema.h"
#include "data/log.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {

QString resourceText(const QString& name) {
    QFile f(name);
    // An unreadable resource gives the empty text, which runScript then refuses as a missing
    // script.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Splits a script into statements at semicolons that end a line; comment
// lines are dropped. The scripts keep one statement per semicolon-ended line.
QStringList statementsOf(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Only lines that are wholly comments are dropped; a "--" after code on the same line
        // stays in the statement.
        if (trimmed.startsWith(QLatin1String("--")) || trimmed.isEmpty())
            continue;
        // The line is kept untrimmed, so "create table t(", "a int", ");" join into one three-line
        // statement.
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    // Text after the last semicolon still becomes a final statement.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void runScript(const Db& db, const QString& resource) {
    const QString script = resourceText(resource);
    if (script.isEmpty())
        throw SqlError(resource, QStringLiteral("missing script"));
    for (const QString& statement : statementsOf(script))
        db.exec(statement);
}

void insertTemplates(const Db& db) {
    const QDir dir(QStringLiteral(":/templates"));
    // The templates are read in name order. For "report.v2.txt", bbmc gets "report.v2" and bbmb
    // gets the file's bytes.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        db.exec(QStringLiteral("insert into zprin(bbmc,bbmb) values(:n,:b)"),
                {{QStringLiteral("n"), info.completeBaseName()}, {QStringLiteral("b"), f.readAll()}});
    }
}

// The keys and document numbers that identify one row: a unique index makes
// the database refuse a second row with the same key, whatever a screen
// checked before. An existing database that already repeats a key keeps its
// rows; the key is then left as it is and the log says which one.
void makeKeysUnique(Database& db) {
    for (const schema::UniqueKey& key : schema::uniqueKeys()) {
        const QString table = QLatin1String(key.table);
        const QString columns = QLatin1String(key.columns);
        // For pjdata with "pjcode,parea" this gives ux_pjdata_pjcode_parea once the comma is
        // replaced below.
        QString name = QStringLiteral("ux_") + table + QLatin1Char('_') + columns;
        name.replace(QLatin1Char(','), QLatin1Char('_'));
        try {
            // A table that does not exist gets no index and is not logged.
            if (!db.tableExists(table))
                continue;
            // "if not exists" lets every start repeat this without error once the index is there.
            db.exec(QStringLiteral("create unique index if not exists %1 on %2(%3)").arg(name, table, columns));
        } catch (const SqlError& e) {
            applog::warning(QStringLiteral("the key %1(%2) repeats in stored rows and is not made unique: %3")
                                .arg(table, columns, e.driverText()));
        }
    }
}

// Indexes for the orders the lists are sorted by most: a sorted page of a
// large list is then read from the index instead of sorting every row.
void addSortIndexes(Database& db) {
    static const char* const indexes[] = {
        "create index if not exists ix_khinfo_khmc on khinfo(khmc,khcode)",
        "create index if not exists ix_gysinfo_gname on gysinfo(gname,gcode)",
        "create index if not exists ix_pjdata_pjname on pjdata(pjname,pjcode,parea)",
        "create index if not exists ix_carinfo_khcode on carinfo(khcode)",
    };
    // Each index has its own try, so a failing one is logged and the others are still made.
    for (const char* statement : indexes) {
        try {
            db.exec(QLatin1String(statement));
        } catch (const SqlError& e) {
            applog::sqlFailure(QStringLiteral("sort index"), e);
        }
    }
}

}  // namespace

namespace schema {

const QList<UniqueKey>& uniqueKeys() {
    static const QList<UniqueKey> keys{
        // master data
        {"khinfo", "khcode"},
        {"carinfo", "cpcode"},
        {"gysinfo", "gcode"},
        {"pjdata", "pjcode,parea"},
        {"employee", "rycode"},
        {"czytab", "xh"},
        // code tables
        {"pptab", "pinpai"},
        {"brandtab", "chexi"},
        {"modeltab", "chexing"},
        {"cdtab", "parea"},
        {"wxdfl", "fldm"},
        {"wxywfl", "ywfldm"},
        {"wxxm", "xmdm"},
        {"gssfbz", "sfbzmc"},
        {"fplbxx", "fplb"},
        {"jsfsxx", "jsfs"},
        {"yhgl", "xh"},
        // document numbers of the header tables
        {"rkmxsum", "rk_no"},
        {"stockordermx", "cg_no"},
        {"pjxsmxsum", "xs_no"},
        {"pjllmxsum", "ll_no"},
        {"bjmxsum", "bj_no"},
        {"wx_receive", "wx_no"},
        {"wx_expense", "wx_no"},
        {"wx_sygl", "sy_no"},
        {"useryy", "yy_no"},
        {"ureturn", "hf_no"},
        {"userts", "ts_no"},
    };
    return keys;
}

bool createDatabaseFile(const QString& path, const QDateTime& now, QString* error) {
    // The check comes before any connection, so the cleanup below can never delete a file that
    // existed before.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("file exists: ") + path;
        return false;
    }
    // The connection name is built from the path so that it does not clash with the program's
    // other connections.
    const QString connectionName = QStringLiteral("create-") + path;
    bool ok = false;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        QString openError;
        if (!openSqliteConnection(raw, path, &openError)) {
            if (error)
                *error = openError;
        } else {
            Db db(raw);
            try {
                // Everything up to COMMIT is one transaction. A throw skips COMMIT, and the file
                // is then deleted below.
                db.exec(QStringLiteral("BEGIN IMMEDIATE"));
                runScript(db, QStringLiteral(":/sql/schema.sql"));
                runScript(db, QStringLiteral(":/sql/initial.sql"));
                // The numbering month is a four-digit year followed by a two-digit month.
                db.exec(QStringLiteral("insert into datedh(year_month) values(:ny)"),
                        {{QStringLiteral("ny"), now.toString(QStringLiteral("yyyyMM"))}});
                insertTemplates(db);
                db.exec(QStringLiteral("COMMIT"));
                ok = true;
            } catch (const SqlError& e) {
                if (error)
                    *error = QString::fromUtf8(e.what());
            }
            raw.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!ok) {
        // The -wal and -shm files SQLite may leave beside a database are removed along with it.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    return ok;
}

QStringList upgrade(Database& db) {
    struct Column {
        const char* table;
        const char* column;
        const char* type;
    };
    // pjllmx.pjcode needs no widening here: text columns have no length limit.
    static const Column added[] = {
        {"pjdata", "lsj", "NUMERIC(18,2) DEFAULT 0"},  {"pjdata", "pfj", "NUMERIC(18,2) DEFAULT 0"},
        {"pjdata", "llj", "NUMERIC(18,2) DEFAULT 0"},  {"pjdata", "spj", "NUMERIC(18,2) DEFAULT 0"},
        {"softsetup", "ver", "VARCHAR(6) DEFAULT ''"}, {"wx_receive", "dxdate", "TEXT"},
    };
    QStringList failures;
    // Each column is checked before it is altered, so a repeated start adds nothing. A failure is
    // collected as "table.column: driver text".
    for (const Column& c : added) {
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        try {
            if (!db.columnExists(table, column))
                db.exec(QStringLiteral("alter table %1 add column %2 %3").arg(table, column, QLatin1String(c.type)));
        } catch (const SqlError& e) {
            failures << table + QLatin1Char('.') + column + QStringLiteral(": ") + e.driverText();
        }
    }
    // Key and index failures are only logged; they never reach the returned list.
    makeKeysUnique(db);
    addSortIndexes(db);
    try {
        // The version is written on every run, even when earlier steps failed.
        db.exec(QStringLiteral("update softsetup set ver=:bb"),
                {{QStringLiteral("bb"), QLatin1String(databaseVersion)}});
    } catch (const SqlError& e) {
        failures << QStringLiteral("softsetup.ver: ") + e.driverText();
    }
    return failures;
}

}  // namespace schema
