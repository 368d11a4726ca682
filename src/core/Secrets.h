#pragma once

#include <QString>

namespace velmora {

// Passwords at rest.
//
// User passwords are kept only as a salted PBKDF2-HMAC-SHA256 hash, stored as
// "$pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>" (90 characters, fits the
// VARCHAR(100) column). Rows from older installations hold the plain password; they
// verify by plain comparison until the user next saves a password.
//
// Mail-account passwords must reach the mail servers, so they are kept recoverable:
// "ENC1:" + base64(nonce 12 | AES-256-GCM ciphertext | tag 16). The key is not in the
// program: it is a random 32-byte file chave.bin in the install root, created at first
// use with mode 0600. A value not in that form (older installations) reads unchanged.
//
// root: the install root holding chave.bin; empty means InstallRoot::path().
class Secrets {
public:
    // Hashes the first 8 characters of plain, blanks (and control characters) removed
    // at both ends, as the login compares them. Throws std::runtime_error when the
    // system has no randomness to give.
    static QString hashPassword(const QString& plain);
    // A hash form verifies by recomputing over typed exactly as typed (no cut, no
    // trim: "abc " does not verify against "abc"), compared in constant time; any other
    // stored value verifies only when typed equals it exactly.
    static bool verifyPassword(const QString& typed, const QString& stored);
    static bool isPasswordHash(const QString& stored);

    // Empty plain gives empty text. Creates the key file when there is none.
    // Throws std::runtime_error (key file unusable, no randomness).
    static QString protect(const QString& plain, const QString& root = {});
    // A value not in the "ENC1:" form is returned unchanged. A protected value that
    // does not decrypt (other key, no key, altered text) throws std::runtime_error
    // "Não foi possível recuperar a senha protegida."; never creates a key.
    static QString unprotect(const QString& stored, const QString& root = {});
    static bool isProtected(const QString& stored);

    static QString keyFile(const QString& root = {}); // <root>/chave.bin
};

} // namespace velmora
