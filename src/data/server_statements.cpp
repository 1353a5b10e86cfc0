#include "data/server_statements.h"
#include "data/sql_raw.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <libpq-fe.h>
#include <memory>

namespace {

// At most this many statements stay prepared; beyond it they are all let go
// and prepared again as they come (screens that build statements from
// filters would otherwise grow the list without end).
constexpr std::size_t kept = 256;

// The server's numbers of the types whose values are not texts.
enum : Oid {
    boolType = 16,
    byteaType = 17,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    regprocType = 24,
    oidType = 26,
    xidType = 28,
    cidType = 29,
    float4Type = 700,
    float8Type = 701,
    dateType = 1082,
    timeType = 1083,
    timestampType = 1114,
    timestampTzType = 1184,
    timeTzType = 1266,
    numericType = 1700,
};

// Names no other statement of the session has: every connection's
// statements are named from one count.
QByteArray nextName() {
    static QAtomicInteger<quint64> count;
    return QByteArrayLiteral("garage_") + QByteArray::number(++count);
}

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

QString errorOf(PGconn* handle, const PGresult* r) {
    const char* text = r ? PQresultErrorMessage(r) : PQerrorMessage(handle);
    return QString::fromUtf8(text).trimmed();
}

bool succeeded(const PGresult* r) {
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

double doubleOf(const char* text, bool* ok) {
    const QByteArray t = QByteArray::fromRawData(text, qstrlen(text));
    double value = t.toDouble(ok);
    if (*ok)
        return value;
    *ok = true;
    if (t.compare("NaN", Qt::CaseInsensitive) == 0)
        return std::nan("");
    if (t.compare("Infinity", Qt::CaseInsensitive) == 0)
        return HUGE_VAL;
    if (t.compare("-Infinity", Qt::CaseInsensitive) == 0)
        return -HUGE_VAL;
    *ok = false;
    return 0;
}

// A column's value with the type the driver gives it, so rows read either
// way look the same to the program.
QVariant valueOf(const PGresult* r, int row, int column) {
    if (PQgetisnull(r, row, column))
        return {};
    const char* text = PQgetvalue(r, row, column);
    const auto latin = [&] { return QString::fromLatin1(text); };
    switch (PQftype(r, column)) {
    case boolType: return QVariant(text[0] == 't');
    case int8Type: {
        const QByteArray t = QByteArray::fromRawData(text, qstrlen(text));
        return t.startsWith('-') ? QVariant(t.toLongLong()) : QVariant(t.toULongLong());
    }
    case int2Type:
    case int4Type:
    case oidType:
    case regprocType:
    case xidType:
    case cidType: return QVariant(std::atoi(text));
    case numericType:
    case float4Type:
    case float8Type: {
        bool ok = false;
        const double value = doubleOf(text, &ok);
        return ok ? QVariant(value) : QVariant();
    }
    case dateType: return QDate::fromString(latin(), Qt::ISODate);
    case timeType:
    case timeTzType: return QTime::fromString(latin(), Qt::ISODate);
    case timestampType:
    case timestampTzType: return QDateTime::fromString(latin(), Qt::ISODate);
    case byteaType: {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return value;
    }
    default: return QString::fromUtf8(text, PQgetlength(r, row, column));
    }
}

bool isWholeNumberType(Oid type) { return type == int2Type || type == int4Type || type == int8Type; }

// A value as the text the server reads for a placeholder of `type`. A
// fraction given for a whole number is rounded half away from zero, as the
// server rounded the driver's number for it.
QByteArray textOf(const QVariant& value, Oid type) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (isWholeNumberType(type) && std::isfinite(d))
            return QByteArray::number(qint64(std::round(d)));
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QByteArray: return value.toByteArray();
    default: return value.toString().toUtf8();
    }
}

// The first word of a statement, lower case.
QString firstWord(const QString& statement) {
    const QString t = statement.trimmed();
    qsizetype end = 0;
    while (end < t.size() && t[end].isLetter())
        ++end;
    return t.left(end).toLower();
}

// A statement that reads or writes rows, which the server prepares.
bool readsOrWritesRows(const QString& statement) {
    static const QStringList words{QStringLiteral("select"), QStringLiteral("insert"), QStringLiteral("update"),
                                   QStringLiteral("delete"), QStringLiteral("with")};
    return words.contains(firstWord(statement));
}

bool changesSchema(const QString& statement) {
    const QString word = firstWord(statement);
    return word == QLatin1String("create") || word == QLatin1String("alter") || word == QLatin1String("drop");
}

}  // namespace

void ServerStatements::clear() {
    if (m_prepared.empty())
        return;
    QByteArray let;
    for (const auto& [text, p] : m_prepared)
        let += "deallocate " + p.name + ';';
    m_prepared.clear();
    // Inside a failed transaction the server refuses: the statements then
    // stay on it until the connection ends, their names never used again.
    Result(PQexec(m_handle, let.constData()));
}

ServerStatements::Prepared& ServerStatements::prepared(const QString& statement) {
    if (const auto found = m_prepared.find(statement); found != m_prepared.end())
        return found->second;
    if (m_prepared.size() >= kept)
        clear();
    Prepared p;
    const QByteArray text = sqlraw::rewritten(statement, Engine::PostgreSQL, &p.names).toUtf8();
    p.name = nextName();
    const Result made(PQprepare(m_handle, p.name.constData(), text.constData(), 0, nullptr));
    if (!succeeded(made.get()))
        throw SqlError(statement, errorOf(m_handle, made.get()));
    const Result described(PQdescribePrepared(m_handle, p.name.constData()));
    if (!succeeded(described.get())) {
        Result(PQexec(m_handle, ("deallocate " + p.name).constData()));
        throw SqlError(statement, errorOf(m_handle, described.get()));
    }
    for (int i = 0; i < PQnparams(described.get()); ++i)
        p.types.push_back(PQparamtype(described.get(), i));
    return m_prepared.emplace(statement, std::move(p)).first->second;
}

int ServerStatements::run(const QString& statement, const SqlParams& params,
                          const std::function<void(const QStringList&)>& columns,
                          const std::function<bool(const QVariantList&)>& row) {
    auto found = m_prepared.find(statement);
    if (found == m_prepared.end() && params.isEmpty() && !readsOrWritesRows(statement)) {
        // A schema change, a transaction's begin and end, or a setting runs
        // as it is, as the driver ran it.
        const Result r(PQexec(m_handle, inDialect(statement, Engine::PostgreSQL).toUtf8().constData()));
        if (!succeeded(r.get()))
            throw SqlError(statement, errorOf(m_handle, r.get()));
        if (changesSchema(statement))
            clear();
        return fetch(r.get(), columns, row);
    }
    const Prepared& p = found != m_prepared.end() ? found->second : prepared(statement);
    const int count = int(p.names.size());
    std::vector<QByteArray> texts(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<int> lengths(count, 0);
    std::vector<int> formats(count, 0);
    for (int i = 0; i < count; ++i) {
        auto value = params.constFind(p.names[i]);
        if (value == params.constEnd())
            value = params.constFind(QLatin1Char(':') + p.names[i]);
        // A placeholder without a value would silently be written or
        // compared as NULL: the statement is refused instead.
        if (value == params.constEnd())
            throw SqlError(statement, QStringLiteral("a parameter of the statement has no value"));
        const QVariant v = sqlraw::bindable(*value);
        if (v.isNull())
            continue;
        const Oid type = i < int(p.types.size()) ? p.types[i] : 0;
        texts[i] = textOf(v, type);
        values[i] = texts[i].constData();
        lengths[i] = int(texts[i].size());
        formats[i] = v.typeId() == QMetaType::QByteArray && type == byteaType ? 1 : 0;
    }
    const Result r(
        PQexecPrepared(m_handle, p.name.constData(), count, values.data(), lengths.data(), formats.data(), 0));
    if (!succeeded(r.get()))
        throw SqlError(statement, errorOf(m_handle, r.get()));
    return fetch(r.get(), columns, row);
}

int ServerStatements::fetch(PGresult* r, const std::function<void(const QStringList&)>& columns,
                            const std::function<bool(const QVariantList&)>& row) {
    const int count = PQnfields(r);
    if (columns) {
        QStringList names;
        for (int c = 0; c < count; ++c)
            names << QString::fromUtf8(PQfname(r, c));
        columns(names);
    }
    if (row) {
        QVariantList values;
        values.reserve(count);
        for (int at = 0; at < PQntuples(r); ++at) {
            values.clear();
            for (int c = 0; c < count; ++c)
                values << valueOf(r, at, c);
            if (!row(values))
                break;
        }
    }
    return QByteArray(PQcmdTuples(r)).toInt();
}
