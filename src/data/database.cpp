#include "data/database.h"
#include "data/connection_loss.h"
#include "data/log.h"
#include "data/sql_functions.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace {
Database* g_dm = nullptr;
}

Database& dm() {
    Q_ASSERT(g_dm);
    return *g_dm;
}

void setDm(Database* module) { g_dm = module; }

bool hasDm() { return g_dm != nullptr; }

bool openSqliteConnection(QSqlDatabase& db, const QString& path, QString* error) {
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(postingLockWaitMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    try {
        Db handle(db);
        handle.exec(QStringLiteral("pragma journal_mode=wal"));
        handle.exec(QStringLiteral("pragma synchronous=normal"));
        handle.exec(QStringLiteral("pragma temp_store=memory"));
        registerSqlFunctions(db);
    } catch (const SqlError& e) {
        if (error)
            *error = e.driverText();
        db.close();
        return false;
    }
    return true;
}

bool applyServerSettings(const QSqlDatabase& connection, QString* error) {
    const Db handle(connection);
    try {
        // The program's round, format, mid ... stand in the public schema and
        // must be found before the built-in functions of the same name.
        handle.exec(QStringLiteral("set search_path to public, pg_catalog"));
        handle.exec(QStringLiteral("set client_min_messages to warning"));
        // A posting waits for the lock no longer than on the embedded file,
        // and a transaction abandoned by its workstation does not keep the
        // lock from all the others.
        handle.exec(QStringLiteral("set lock_timeout = %1").arg(postingLockWaitMs));
        handle.exec(QStringLiteral("set idle_in_transaction_session_timeout = %1").arg(abandonedTransactionMs));
    } catch (const SqlError& e) {
        if (error)
            *error = e.driverText();
        return false;
    }
    // No compiling of statements to machine code: the program's statements
    // read a page or a range and are done in milliseconds, while the server
    // would spend half a second compiling any of them whose estimated cost is
    // high (a lookup per row, say). A server without the setting runs on.
    try {
        handle.exec(QStringLiteral("set jit = off"));
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("server setting"), e);
    }
    return true;
}

namespace {
// A value of the client library's option string, quoted so that spaces and
// quotes in it (a certificate's path) stay inside it.
QString optionValue(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
}  // namespace

QList<std::pair<QString, QString>> linkProtection(const ServerLink& link) {
    if (link.security == LinkSecurity::Plain)
        return {{QStringLiteral("sslmode"), QStringLiteral("prefer")}};
    QList<std::pair<QString, QString>> settings;
    if (link.security == LinkSecurity::Verify)
        settings = {{QStringLiteral("sslmode"), QStringLiteral("verify-full")},
                    {QStringLiteral("sslrootcert"), link.rootCertificate}};
    else
        settings = {{QStringLiteral("sslmode"), QStringLiteral("require")}};
    // The password goes only by SCRAM bound to the TLS channel: a server
    // that asks for the clear-text or MD5 password never gets it.
    settings.append({QStringLiteral("channel_binding"), QStringLiteral("require")});
    return settings;
}

QString serverConnectOptions(const ServerLink& link) {
    QStringList options{QStringLiteral("connect_timeout=5")};
    for (const auto& [keyword, value] : linkProtection(link))
        options << keyword + QLatin1Char('=') + optionValue(value);
    return options.join(QLatin1Char(';'));
}

bool linkEncrypted(Db& db) {
    if (db.engine() != Engine::PostgreSQL)
        return false;
    return db.scalar(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")).toBool();
}

bool openServerConnection(QSqlDatabase& db, const ServerLink& link, QString* error) {
    db.setHostName(link.host);
    db.setPort(link.port);
    db.setDatabaseName(link.database);
    db.setUserName(link.user);
    db.setPassword(link.password);
    db.setConnectOptions(serverConnectOptions(link));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!applyServerSettings(db, error)) {
        db.close();
        return false;
    }
    return true;
}

bool Database::openServer(const ServerLink& link, const QString& connectionName) {
    close();
    m_filePath.clear();
    m_connectionName = connectionName;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!openServerConnection(db, link, &m_lastError)) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        m_connectionName.clear();
        return false;
    }
    static_cast<Db&>(*this) = Db(db);
    m_link = link;
    return true;
}

bool Database::open(const QString& folder, const QString& connectionName) {
    close();
    m_filePath = QDir(folder).filePath(QString::fromLatin1(fileName));
    m_connectionName = connectionName;
    if (!QFileInfo(m_filePath).isFile()) {
        m_lastError = QStringLiteral("missing file");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // Only an existing file may be opened: the program never creates the database.
    if (!openSqliteConnection(db, m_filePath, &m_lastError)) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return false;
    }
    static_cast<Db&>(*this) = Db(db);
    return true;
}

void Database::close() {
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = connection();
        // The prepared statements go first, while the connection can still
        // free them (on the server, and on the file, which closes only
        // when none is left), even where a copy of this handle keeps the cache.
        releaseStatements();
        static_cast<Db&>(*this) = Db();
        m_link = ServerLink();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_depth = 0;
    m_lockWaitMs = postingLockWaitMs;
}

Database::~Database() { close(); }
