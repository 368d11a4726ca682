/*
 * Two schemes live side by side here: a one-way salted hash for login passwords and a reversible,
 * authenticated cipher for passwords the program has to read back. Hashing normalises the typed
 * text, draws a salt, derives the digest and joins the fields in one text, which parseHash takes
 * apart again at login. Protecting finds the key file, creates it on first use, and packs nonce,
 * ciphertext and tag in one Base64 text that unprotect splits by fixed sizes. The cryptographic
 * primitives are called through ModuloCripto, and what calls share is the key file on disk.
 */
#include "core/Secrets.h"

#include "core/InstallRoot.h"
#include "core/ModuloCripto.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// The closing $ belongs to the prefix, so what follows it splits into exactly three fields:
// iterations, salt and hash.
constexpr auto kHashPrefix = QLatin1String("$pbkdf2-sha256$");
// Used for new hashes only. Each stored text carries its own count and verifyPassword uses that
// one, so changing this leaves existing hashes verifiable.
constexpr int kIterations = 20000;
// Stored iteration counts above this are not trusted: a doctored row must not
// make the login spin for minutes.
constexpr int kMaxIterations = 10'000'000;
constexpr int kSaltSize = 16;
// parseHash refuses any other length, so a new size here would stop the hashes already stored from
// being recognised.
constexpr int kHashSize = 32;

constexpr auto kProtectedPrefix = QLatin1String("ENC1:");
constexpr int kKeySize = 32;
// The nonce and tag sizes are the layout of a protected value, which holds no length fields;
// changing either makes the values already stored unreadable.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const char* const kUnrecoverable = "Não foi possível recuperar a senha protegida.";

QByteArray randomBytes(int n) {
    QByteArray out(n, Qt::Uninitialized);
    // The buffer starts uninitialised, so it may leave this function only after the generator has
    // reported success.
    if (!ModuloCripto().aleatorio(reinterpret_cast<unsigned char*>(out.data()), n))
        throw std::runtime_error("Não foi possível obter números aleatórios do sistema.");
    return out;
}

// What the password edits would have kept: 8 characters, blanks removed at both ends.
QByteArray passwordInput(const QString& typed) {
    // The cut comes before the trim, so leading blanks use up places: two blanks followed by
    // "abcdefgh" are cut to two blanks and "abcdef", and hashed as "abcdef".
    const QString cut = typed.left(8);
    qsizetype b = 0, e = cut.size();
    // The b < e test stops the scan on text made only of blanks, which ends as an empty password.
    while (b < e && cut.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && cut.at(e - 1).unicode() <= 0x20)
        --e;
    return cut.mid(b, e - b).toUtf8();
}

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(kHashSize, Qt::Uninitialized);
    if (!ModuloCripto().pbkdf2(password.constData(), password.size(),
                               reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                               iterations, reinterpret_cast<unsigned char*>(out.data()), kHashSize))
        throw std::runtime_error("Falha ao calcular o resumo da senha.");
    return out;
}

// The fields are filled one by one while parsing, so they mean something only after parseHash has
// returned true.
struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool decodeBase64(QStringView text, QByteArray& out) {
    // Without the abort option the decoder skips characters outside the alphabet, and damaged text
    // would still give some bytes. On failure out keeps its former value.
    auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return false;
    out = *r;
    return true;
}

bool parseHash(const QString& stored, ParsedHash& p) {
    if (!stored.startsWith(kHashPrefix)) return false;
    const QStringList parts = stored.mid(kHashPrefix.size()).split(u'$');
    if (parts.size() != 3) return false;
    // toInt alone would take a sign, and isDigit alone accepts digits of other scripts, hence both
    // tests. An empty field passes this loop and is refused by toInt through ok.
    for (QChar c : parts[0])
        if (!c.isDigit() || c.unicode() > 0x7F) return false;
    bool ok = false;
    p.iterations = parts[0].toInt(&ok);
    if (!ok || p.iterations < 1 || p.iterations > kMaxIterations) return false;
    // The exact hash length matters to verifyPassword, which compares kHashSize bytes without
    // looking at the size again.
    return decodeBase64(parts[1], p.salt) && !p.salt.isEmpty() && decodeBase64(parts[2], p.hash) &&
           p.hash.size() == kHashSize;
}

// Takes as long whatever bytes differ, so the time of a wrong guess tells nothing.
bool sameBytes(const char* a, const char* b, int n) {
    // Each differing pair leaves bits set in diff and nothing clears them; volatile keeps the
    // compiler from leaving the loop at the first difference.
    volatile unsigned char diff = 0;
    for (int i = 0; i < n; ++i)
        diff = diff | static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The key leaves no copy in memory the program gives back.
void wipe(QByteArray& key) {
    ::explicit_bzero(key.data(), key.size());
}

QString rootOr(const QString& root) {
    return root.isEmpty() ? InstallRoot::path() : root;
}

// Being noreturn, it lets callers test and fail on one line, with the code below reached only on
// success.
[[noreturn]] void keyFailure(const QString& path, const QString& why) {
    throw std::runtime_error(
        QStringLiteral("Arquivo de chave %1 inutilizável: %2").arg(path, why).toStdString());
}

QString errnoText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// nullopt-like: empty when the file does not exist.
QByteArray readKey(const QString& path) {
    QFile f(path);
    // The empty result is a signal: protect answers it by creating a key, unprotect by giving up.
    // A file that exists but is empty has the wrong size and throws instead.
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) keyFailure(path, f.errorString());
    const QByteArray key = f.readAll();
    // A key of the wrong size is never replaced: every stored password depends on it.
    if (key.size() != kKeySize) keyFailure(path, QStringLiteral("tamanho %1").arg(key.size()));
    return key;
}

// The first process to link its complete file wins; everybody else reads the winner,
// so two programs starting at once never end with two keys.
QByteArray createKey(const QString& root, const QString& path) {
    if (!QDir().mkpath(root)) keyFailure(path, QStringLiteral("pasta %1").arg(root));
    const QByteArray key = randomBytes(kKeySize);
    // The temporary file sits beside the final one because neither a hard link nor a rename can
    // cross file systems.
    QByteArray tmpl = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data()); // mode 0600
    if (fd < 0) keyFailure(path, errnoText(errno));
    // The chain stops at the first failure, and a short write counts as one. The fsync comes
    // before the final name exists, so other processes never find a partly written key.
    const bool written =
        ::fchmod(fd, 0600) == 0 && ::write(fd, key.constData(), key.size()) == key.size() && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may change errno before the message is built.
    const int writeErr = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmpl.constData());
        keyFailure(path, errnoText(writeErr));
    }
    const QByteArray final = QFile::encodeName(path);
    // link never overwrites: if another process has already published its key, it fails with
    // EEXIST and that key stays.
    int rc = ::link(tmpl.constData(), final.constData());
    int err = errno;
    if (rc != 0 && err != EEXIST) {
        // File systems without hard links: a rename that refuses to overwrite.
        rc = ::renameat2(AT_FDCWD, tmpl.constData(), AT_FDCWD, final.constData(), RENAME_NOREPLACE);
        err = errno;
    }
    ::unlink(tmpl.constData());
    // EEXIST only means that another process was first, which is a normal outcome.
    if (rc != 0 && err != EEXIST) keyFailure(path, errnoText(err));
    // Read back from disk even by the process that won, so both outcomes return the published key
    // after the same size check.
    const QByteArray winner = readKey(path);
    if (winner.isEmpty()) keyFailure(path, QStringLiteral("sumiu durante a criação"));
    return winner;
}

} // namespace

QString Secrets::hashPassword(const QString& plain) {
    const QByteArray salt = randomBytes(kSaltSize);
    const QByteArray hash = pbkdf2(passwordInput(plain), salt, kIterations);
    // The length adds up as 15 for the prefix, 5 for "20000", 24 for the salt, 44 for the hash and
    // 2 separators, 90 in all.
    return kHashPrefix + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(hash.toBase64());
}

bool Secrets::isPasswordHash(const QString& stored) {
    ParsedHash p;
    return parseHash(stored, p);
}

bool Secrets::verifyPassword(const QString& typed, const QString& stored) {
    ParsedHash p;
    if (!parseHash(stored, p)) return typed == stored;
    // The typed text counts as it stands: a blank typed at an end, or a ninth
    // character, is not what the user chose (the registry refuses such passwords).
    const QByteArray hash = pbkdf2(typed.toUtf8(), p.salt, p.iterations);
    return sameBytes(hash.constData(), p.hash.constData(), kHashSize);
}

QString Secrets::keyFile(const QString& root) {
    // A relative root is resolved against the current directory, so the same relative text can
    // name another file after a directory change.
    return QDir::cleanPath(QDir(rootOr(root)).absolutePath()) + QStringLiteral("/chave.bin");
}

bool Secrets::isProtected(const QString& stored) {
    return stored.startsWith(kProtectedPrefix);
}

QString Secrets::protect(const QString& plain, const QString& root) {
    if (plain.isEmpty()) return {};
    const ApiCripto& cripto = ModuloCripto();
    const QString path = keyFile(root);
    QByteArray key = readKey(path);
    if (key.isEmpty()) key = createKey(QFileInfo(path).absolutePath(), path);

    // GCM must not see the same nonce twice under one key, so each call draws a new one;
    // protecting the same password twice therefore gives two different texts.
    const QByteArray nonce = randomBytes(kNonceSize);
    const QByteArray text = plain.toUtf8();
    QByteArray out = nonce;
    // Sized before the cipher pointer is taken, because resizing may move the buffer. A 5-byte
    // password gives 12 + 5 + 16 = 33 bytes, with the tag written straight after the ciphertext.
    out.resize(kNonceSize + text.size() + kTagSize);
    auto* cipher = reinterpret_cast<unsigned char*>(out.data()) + kNonceSize;

    const bool ok = cripto.cifra(reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(nonce.constData()), kNonceSize,
                                 reinterpret_cast<const unsigned char*>(text.constData()), text.size(),
                                 cipher, cipher + text.size(), kTagSize);
    // Wiped before the result is tested, so the key is cleared on failure too.
    wipe(key);
    if (!ok) throw std::runtime_error("Não foi possível proteger a senha.");
    return kProtectedPrefix + QString::fromLatin1(out.toBase64());
}

QString Secrets::unprotect(const QString& stored, const QString& root) {
    if (!isProtected(stored)) return stored;
    QByteArray data;
    // At least 28 bytes are required, which keeps cipherLen from going negative below.
    if (!decodeBase64(QStringView(stored).mid(kProtectedPrefix.size()), data) ||
        data.size() < kNonceSize + kTagSize)
        throw std::runtime_error(kUnrecoverable);
    const ApiCripto& cripto = ModuloCripto();
    QByteArray key;
    try {
        key = readKey(keyFile(root));
    } catch (const std::runtime_error&) {
        throw std::runtime_error(kUnrecoverable);
    }
    // No key is created here: a new one could not open a value protected under another.
    if (key.isEmpty()) throw std::runtime_error(kUnrecoverable);

    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // The reverse of the sum in protect: 33 stored bytes leave 33 - 12 - 16 = 5 of ciphertext.
    const int cipherLen = data.size() - kNonceSize - kTagSize;
    QByteArray plain(cipherLen, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    const bool ok =
        cripto.decifra(reinterpret_cast<const unsigned char*>(key.constData()), bytes, kNonceSize,
                       bytes + kNonceSize, cipherLen, bytes + kNonceSize + cipherLen, kTagSize, out);
    wipe(key);
    // The output buffer may already hold bytes when the tag check fails, so nothing from it is
    // returned before this test.
    if (!ok) throw std::runtime_error(kUnrecoverable);
    return QString::fromUtf8(plain);
}

} // namespace velmora
