#include "data/sql.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

SqlError::SqlError(const QString& statement, const QString& driverText)
    : std::runtime_error((driverText + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_driverText(driverText) {}

int SqlTable::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SqlTable::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size())
        return {};
    return rows[row][c];
}

QString SqlTable::text(int row, const QString& column) const {
    return value(row, column).toString().trimmed();
}

double SqlTable::number(int row, const QString& column) const {
    return value(row, column).toDouble();
}

Decimal SqlTable::decimal(int row, const QString& column) const {
    return Decimal::fromVariant(value(row, column));
}

QVariantMap SqlTable::rowMap(int row) const {
    QVariantMap map;
    for (int c = 0; c < columns.size(); ++c)
        map.insert(columns[c], rows[row][c]);
    return map;
}

namespace {

// Qt binds a null QString as SQL NULL; texts are stored as '' instead.
// A value the caller gives as QVariant() is a deliberate NULL: it is bound as
// a typed null so that it cannot be mistaken for a placeholder left unbound.
QVariant bindable(const QVariant& value) {
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::Int));
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    if (value.typeId() == QMetaType::QDateTime)
        return sqltext::dateTimeText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return sqltext::dateText(value.toDate());
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    return value;
}

}  // namespace

QSqlQuery Db::prepare(const QString& statement, const SqlParams& params) const {
    QSqlQuery query(m_connection);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw SqlError(statement, query.lastError().text());
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        query.bindValue(name, bindable(it.value()));
    }
    // A placeholder without a value would silently be written or compared as
    // NULL; refuse the statement instead.
    const QVariantList bound = query.boundValues();
    for (const QVariant& v : bound)
        if (!v.isValid())
            throw SqlError(statement, QStringLiteral("a parameter of the statement has no value"));
    return query;
}

int Db::exec(const QString& statement, const SqlParams& params) const {
    QSqlQuery query = prepare(statement, params);
    if (!query.exec())
        throw SqlError(statement, query.lastError().text());
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

SqlTable Db::select(const QString& statement, const SqlParams& params) const {
    QSqlQuery query = prepare(statement, params);
    if (!query.exec())
        throw SqlError(statement, query.lastError().text());
    SqlTable table;
    const QSqlRecord record = query.record();
    for (int c = 0; c < record.count(); ++c)
        table.columns << record.fieldName(c);
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int c = 0; c < record.count(); ++c)
            row << query.value(c);
        table.rows << row;
    }
    if (query.lastError().isValid())
        throw SqlError(statement, query.lastError().text());
    query.finish();
    return table;
}

void Db::forEach(const QString& statement, const SqlParams& params, const std::function<bool(const QVariantList&)>& row,
                 const std::function<void(const QStringList&)>& columns) const {
    QSqlQuery query = prepare(statement, params);
    if (!query.exec())
        throw SqlError(statement, query.lastError().text());
    const QSqlRecord record = query.record();
    const int count = record.count();
    if (columns) {
        QStringList names;
        for (int c = 0; c < count; ++c)
            names << record.fieldName(c);
        columns(names);
    }
    QVariantList values;
    values.reserve(count);
    while (query.next()) {
        values.clear();
        for (int c = 0; c < count; ++c)
            values << query.value(c);
        if (!row(values))
            break;
    }
    const bool failed = query.lastError().isValid();
    const QString error = query.lastError().text();
    query.finish();
    if (failed)
        throw SqlError(statement, error);
}

QVariant Db::scalar(const QString& statement, const SqlParams& params) const {
    QSqlQuery query = prepare(statement, params);
    if (!query.exec())
        throw SqlError(statement, query.lastError().text());
    QVariant value;
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

bool Db::exists(const QString& statement, const SqlParams& params) const {
    QSqlQuery query = prepare(statement, params);
    if (!query.exec())
        throw SqlError(statement, query.lastError().text());
    const bool found = query.next();
    query.finish();
    return found;
}

bool Db::tableExists(const QString& table) const {
    return exists(QStringLiteral("select name from sqlite_master where type='table' and lower(name)=lower(:t)"),
                  {{QStringLiteral("t"), table}});
}

bool Db::columnExists(const QString& table, const QString& column) const {
    if (!sqltext::isPlainIdentifier(table))
        return false;
    const SqlTable info = select(QStringLiteral("pragma table_info(%1)").arg(table));
    for (int r = 0; r < info.rowCount(); ++r)
        if (info.text(r, QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Db::tableNames() const {
    QStringList names;
    const SqlTable t = select(QStringLiteral(
        "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\' order by name"));
    for (int r = 0; r < t.rowCount(); ++r)
        names << t.text(r, QStringLiteral("name"));
    return names;
}

void Db::makeWorkTable(const QString& table, const QString& selectStatement, const SqlParams& params) const {
    if (!sqltext::isPlainIdentifier(table))
        throw SqlError(table, QStringLiteral("invalid work table name"));
    exec(QStringLiteral("drop table if exists temp.%1").arg(table));
    exec(QStringLiteral("create temp table %1 as ").arg(table) + selectStatement, params);
}

namespace sqltext {

QString likeContains(const QString& fragment) {
    QString escaped;
    for (const QChar ch : fragment.trimmed()) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString dateTimeText(const QDateTime& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QString dateText(const QDate& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

}  // namespace sqltext
