#pragma once
// The link of a workstation to the workshop's server database. The link
// lives in kelowxbz.ini in the program folder ([ServerLink] ServerName,
// nPort, DataBaseName, UserName, SslMode = verify / require / plain,
// SslRootCert = the workshop's root certificate; [softsz] dhl = "1" while
// the link is in use). A file without SslMode asks for the safe link: the
// certificate verified when a root certificate is named, else TLS required.
// The password never stands there: it is kept by a secret store (the
// desktop's keyring, or a file only this user can read where no keyring
// runs). Without an active link the program works on its embedded file.

#include "data/database.h"
#include "data/outcome.h"

#include <QString>
#include <optional>

// Where secrets are kept. The program installs the desktop keyring when
// one runs; tests install their own.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
};

// Secrets in a file of the program folder that only its owner may read or
// write (kelowxbz.key); the fallback where no keyring is available.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(const QString& path);
    bool write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key) override;
    void remove(const QString& key) override;

private:
    QString m_path;
};

namespace datalink {
// The store in force: the installed one, else the file of the program folder.
SecretStore& secrets();
void installSecrets(SecretStore* store);

// The stored link and whether it is in use; the password is read from the
// secret store (empty when none is kept).
struct StoredLink {
    bool active = false;
    ServerLink link;
};
StoredLink load();
// "host" or "host:port" as typed in the server field.
ServerLink parseServer(const QString& server, const QString& database, const QString& user, const QString& password);
QString serverText(const ServerLink& link);
// Stores the link as the one in use and its password in the secret store.
Outcome store(const ServerLink& link);
// Back to the embedded file: the link stays for later, no longer in use.
void useEmbedded();
// Tries the link with a connection of its own; the driver's reason goes to
// the log, the person is told what it means for the link.
Outcome test(const ServerLink& link);
// The words for a link the client library could not make (its text).
QString failureText(const QString& driverText);
// The same when the server could not give the link's protection (no TLS,
// a certificate that fails, the password asked for in clear); else empty.
QString refusedProtection(const QString& driverText);

// Whether the host is reached over a network (not this computer itself, nor
// its local socket).
bool isNetworkHost(const QString& host);
// What the data module's connection is, in words for the status bar and the
// data-link screen: the local file, or the server's link encrypted or not.
struct LinkState {
    bool server = false;
    bool encrypted = false;
    bool known = true;  // false when the server could not be asked
    QString text;
};
LinkState state(Database& db);
// Warns the person, once per run and link, that an unencrypted link to a
// server over the network shows the data and the password to the network.
void warnIfPlain(Database& db, const LinkState& state);
}  // namespace datalink
