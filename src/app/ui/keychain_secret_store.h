#pragma once
// Secrets in the desktop's keyring (the Secret Service of GNOME, KDE's
// wallet ...), through QtKeychain; where no keyring answers, in the
// owner-only file of the program folder instead.

#include "app/data_link.h"

class KeychainSecretStore : public SecretStore {
public:
    bool write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key) override;
    void remove(const QString& key) override;

private:
    FileSecretStore file() const;
};
