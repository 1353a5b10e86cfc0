#pragma once
// Password digests of operators. New digests are Argon2id (libsodium's
// encoded form "$argon2id$v=19$m=...", which names its scheme, salt and
// cost); a 32-digit MD4 digest of an older database is still accepted so
// its operators can sign in, and is replaced at their next sign-in or
// password change.

#include <QString>

namespace password {
// A new digest of the password (its UTF-8 bytes).
QString digest(const QString& password);

struct Check {
    bool matches = false;
    bool needsUpgrade = false;  // matched an old-style digest
};
// Compares in constant time.
Check verify(const QString& password, const QString& storedDigest);

// The old digest: MD4 of the text with every non-ASCII character as "?",
// 32 upper-case hexadecimal digits.
QString legacyDigest(const QString& password);
bool isLegacyDigest(const QString& storedDigest);
// True when the stored digest is that of the empty password.
bool isEmptyPassword(const QString& storedDigest);
}  // namespace password
