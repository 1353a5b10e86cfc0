#pragma once
// The link of a workstation to the workshop's server database. The link
// lives in kelowxbz.ini in the program folder ([ServerLink] ServerName,
// nPort, DataBaseName, UserName; [softsz] dhl = "1" while the link is in
// use); the password never stands there: it is kept by a secret store (the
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
// Tries the link with a connection of its own; the reason goes to the log.
Outcome test(const ServerLink& link);
}  // namespace datalink
