#pragma once
// The data module: owns the program's one connection to the workshop
// database - the embedded file DBKelowx.mdb in the program folder, or a
// PostgreSQL server database when the workshop links its workstations to
// one. The file is opened only when it exists (it is delivered ready-made),
// with write-ahead logging and a busy timeout so a second program waits for
// the write lock instead of failing, and with the SQL functions the
// statements use. The server database holds those functions itself.

#include "data/sql.h"

#include <QList>
#include <QString>
#include <utility>

// How long a posting waits for the write lock another workstation holds
// before it is refused: SQLite's busy time-out, the server's lock_timeout.
inline constexpr int postingLockWaitMs = 15000;
// A server transaction left idle this long (a workstation frozen or cut off
// inside a posting) is ended by the server, which frees the postings' lock.
inline constexpr int abandonedTransactionMs = 60000;

// How a server link keeps the password and the data from others on the
// network:
//   Verify  - TLS, and the server must show a certificate signed by the
//             workshop's root certificate for the name the link uses;
//   Require - TLS, whoever's certificate the server shows;
//   Plain   - TLS where the server offers it, else plain text: only for a
//             closed network, chosen explicitly by the workshop.
// Verify and Require give the password only by SCRAM-SHA-256 bound to the
// TLS channel: a server that asks for it in clear text or as MD5 is refused.
enum class LinkSecurity { Verify, Require, Plain };

// Where a server database is: host (with an optional ":port"), database,
// user and the password, which is never stored with the rest; how the link
// is protected, and the workshop's root certificate (a file) for Verify.
struct ServerLink {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    LinkSecurity security = LinkSecurity::Require;
    QString rootCertificate;
    bool isComplete() const { return !host.isEmpty() && !database.isEmpty() && !user.isEmpty(); }
};

class Database : public Db {
public:
    static constexpr const char* fileName = "DBKelowx.mdb";

    // Opens the database file of the folder under the given connection name.
    // Returns false (and leaves the module closed) when the file is missing
    // or cannot be opened; lastError() then tells why.
    bool open(const QString& folder, const QString& connectionName = QStringLiteral("garage"));
    // Opens the server database of the link; false (with lastError()) when
    // it cannot be reached, refuses the login or cannot give the protection
    // the link asks for (see LinkSecurity).
    bool openServer(const ServerLink& link, const QString& connectionName = QStringLiteral("garage"));
    void close();
    ~Database();

    QString filePath() const { return m_filePath; }
    // The server link the module is open on (empty on the embedded file).
    const ServerLink& serverLink() const { return m_link; }
    QString lastError() const { return m_lastError; }

    // Transaction nesting of this connection (see WriteTransaction): the depth,
    // and whether an inner guard rolled back, which dooms the outer commit.
    int& transactionDepth() { return m_depth; }
    bool& transactionDoomed() { return m_doomed; }
    // How long a posting of this connection waits for the write lock (see
    // setLockWait in transaction.h).
    int& lockWaitMs() { return m_lockWaitMs; }

private:
    QString m_filePath;
    ServerLink m_link;
    QString m_connectionName;
    QString m_lastError;
    int m_depth = 0;
    bool m_doomed = false;
    int m_lockWaitMs = postingLockWaitMs;
};

// The program-wide data module; set by the program (or a test) after opening.
Database& dm();
void setDm(Database* module);
// Whether a data module is set (screens opened before sign-in see none).
bool hasDm();

// Opens a SQLite file with the program's settings and functions; used by the
// data module and by the tool that builds a fresh database file.
bool openSqliteConnection(QSqlDatabase& db, const QString& path, QString* error);
// The same for a server database: the connection's settings for the
// program's statements (its own functions found before the built-in ones).
bool openServerConnection(QSqlDatabase& db, const ServerLink& link, QString* error);
// The client library's settings for the link's protection (keyword, value:
// sslmode, channel_binding, sslrootcert), and the same as the option string
// of a connection.
QList<std::pair<QString, QString>> linkProtection(const ServerLink& link);
QString serverConnectOptions(const ServerLink& link);
// Whether the module's server connection is encrypted (false on the file).
bool linkEncrypted(Db& db);
