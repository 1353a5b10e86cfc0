/*
 * Keeps secrets in the system keyring through QtKeychain under one service name. When the keyring
 * reports an error, it falls back to a FileSecretStore in the program folder. Each job is run to
 * its end synchronously by wait(). A successful keyring write drops the file copy, and remove
 * clears both places.
 */
#include "app/ui/keychain_secret_store.h"
#include "data/log.h"
#include "data/program_folder.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {
const QString service = QStringLiteral("garage");

// Runs a keyring job to its end (the keyring answers quickly, or says no).
void wait(QKeychain::Job& job) {
    // Connecting before start means a job that finishes at once still ends the loop.
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}
}  // namespace

FileSecretStore KeychainSecretStore::file() const {
    return FileSecretStore(programfolder::file(QStringLiteral("kelowxbz.key")));
}

bool KeychainSecretStore::write(const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(service);
    // Auto-delete is off because the job lives on the stack, and QtKeychain must not delete it
    // after it finishes.
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(secret);
    wait(job);
    if (job.error() == QKeychain::NoError) {
        file().remove(key);  // no copy stays in the file once the keyring holds it
        return true;
    }
    applog::warning(
        QStringLiteral("keyring unavailable (%1): the password is kept in the owner-only file").arg(job.errorString()));
    return file().write(key, secret);
}

std::optional<QString> KeychainSecretStore::read(const QString& key) {
    QKeychain::ReadPasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(key);
    wait(job);
    if (job.error() == QKeychain::NoError)
        return job.textData();
    // Any keyring error, including a missing entry, falls back to the file.
    return file().read(key);
}

void KeychainSecretStore::remove(const QString& key) {
    QKeychain::DeletePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(key);
    wait(job);
    file().remove(key);
}
