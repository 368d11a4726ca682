/*
 * Checks two ways of storing secrets: one-way password hashes, which can only be compared with
 * what is typed, and reversible protected values, which read back as the original text. The hash
 * tests need no files. The protected ones run on a fixture with a temporary folder, where the
 * first protect() creates chave.bin and later calls depend on that same key. Reading must leave a
 * folder without a key as it was, and a value whose key is missing, different or malformed must
 * throw instead of yielding text.
 */
#include "core/Secrets.h"

#include "core/InstallRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare with
// known content or a size to tell them apart.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SecretsPassword, HashVerifiesAndHasTheStoredForm) {
    const QString stored = Secrets::hashPassword(QStringLiteral("abc123"));
    EXPECT_TRUE(stored.startsWith(QLatin1String("$pbkdf2-sha256$20000$"))) << stored.toStdString();
    EXPECT_LE(stored.size(), 100);
    // The leading $ yields an empty first part, so the four fields count as five.
    EXPECT_EQ(stored.split(u'$').size(), 5);
    EXPECT_FALSE(stored.contains(QLatin1String("abc123")));
    EXPECT_TRUE(Secrets::isPasswordHash(stored));
    EXPECT_TRUE(Secrets::verifyPassword(QStringLiteral("abc123"), stored));

    // The salt makes two hashes of one password differ; both verify.
    const QString again = Secrets::hashPassword(QStringLiteral("abc123"));
    EXPECT_NE(again, stored);
    EXPECT_TRUE(Secrets::verifyPassword(QStringLiteral("abc123"), again));
}

TEST(SecretsPassword, WhatVerifiesAgainstAHash) {
    struct Case {
        const char* hashed;
        const char* typed;
        bool verifies;
    };
    // These rows pin the order of the steps, cut first and trim second: trimming "   12345678"
    // first would store "12345678", and "12345" would then fail. The accented row pins the unit of
    // the cut: "çãõéüñ€1" is 8 characters but 16 bytes in UTF-8, so a cut at 8 bytes would lose
    // half of it.
    const Case cases[] = {
        {"abc123", "abc123", true},
        {"abc123", "abc124", false},
        {"abc123", "ABC123", false},
        {"abc123", "", false},
        {"abc123", "abc12", false},
        // What is stored is the first 8 characters, trimmed; what is typed counts whole.
        {"12345678", "12345678", true},
        {"12345678", "123456789", false},
        {"123456789", "12345678", true},
        {"123456789", "12345678X", false},
        {"12345678", "1234567", false},
        {" senha ", "senha", true},
        {"senha", "  senha  ", false},
        {"senha", "senha ", false}, // a trailing blank typed does not verify
        {"a b", "ab", false},
        {"a b", "a b", true},
        {"1234567 X", "1234567", true}, // the cut leaves "1234567 ", the trim "1234567"
        {"   12345678", "12345", true},  // "   12345" after the cut
        {"", "", true},
        {"", "   ", false},
        {"ação", "ação", true},
        {"ação", "acao", false},
        {"çãõéüñ€1", "çãõéüñ€1", true},
        {"çãõéüñ€1", "çãõéüñ€1ZZ", false},
    };
    for (const Case& c : cases) {
        const QString stored = Secrets::hashPassword(QString::fromUtf8(c.hashed));
        EXPECT_EQ(Secrets::verifyPassword(QString::fromUtf8(c.typed), stored), c.verifies)
            << "hashed '" << c.hashed << "' typed '" << c.typed << "'";
    }
}

TEST(SecretsPassword, LegacyRowsCompareCharacterForCharacter) {
    struct Case {
        const char* stored;
        const char* typed;
        bool verifies;
    };
    const Case cases[] = {
        {"SENHA", "SENHA", true},
        {"SENHA", "senha", false},
        {"SENHA", "SENHA ", false},
        {"SENHA ", "SENHA", false},
        {"", "", true},
        {"", "x", false},
        {"123456789", "12345678", false}, // no cut for a plain row
        {"ação", "ação", true},
        // Looks like the hash form but is not one: a plain value all the same.
        {"$pbkdf2-sha256$20000$x$y", "$pbkdf2-sha256$20000$x$y", true},
        {"$pbkdf2-sha256$20000$x$y", "x", false},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        // The form check comes first because a row taken for a hash would not be compared as plain
        // text.
        EXPECT_FALSE(Secrets::isPasswordHash(stored)) << c.stored;
        EXPECT_EQ(Secrets::verifyPassword(QString::fromUtf8(c.typed), stored), c.verifies)
            << "stored '" << c.stored << "' typed '" << c.typed << "'";
    }
}

TEST(SecretsPassword, MalformedHashFormsAreNotHashes) {
    const QString good = Secrets::hashPassword(QStringLiteral("x"));
    const QStringList parts = good.split(u'$'); // "", "pbkdf2-sha256", iter, salt, hash
    // Each entry spoils one thing and keeps the rest valid: a zero count, a negative one, one
    // beyond a 32-bit int, a shortened hash, an extra field after a trailing $, a salt that is not
    // base64, and another digest name.
    const QString bad[] = {
        QStringLiteral("$pbkdf2-sha256$0$%1$%2").arg(parts[3], parts[4]),
        QStringLiteral("$pbkdf2-sha256$-5$%1$%2").arg(parts[3], parts[4]),
        QStringLiteral("$pbkdf2-sha256$99999999999$%1$%2").arg(parts[3], parts[4]),
        QStringLiteral("$pbkdf2-sha256$20000$%1$%2").arg(parts[3], parts[4].left(20)),
        QStringLiteral("$pbkdf2-sha256$20000$%1$%2$").arg(parts[3], parts[4]),
        QStringLiteral("$pbkdf2-sha256$20000$!!$%1").arg(parts[4]),
        QStringLiteral("$pbkdf2-sha1$20000$%1$%2").arg(parts[3], parts[4]),
    };
    for (const QString& s : bad)
        EXPECT_FALSE(Secrets::isPasswordHash(s)) << s.toStdString();

    // A different iteration count in a stored row is honoured, not assumed.
    const QString fewer = QStringLiteral("$pbkdf2-sha256$1000$%1$%2").arg(parts[3], parts[4]);
    EXPECT_TRUE(Secrets::isPasswordHash(fewer));
    // The hash part was derived with 20000 rounds, so 1000 rounds over the same salt give other
    // bytes. A true here would mean the count in the row was ignored.
    EXPECT_FALSE(Secrets::verifyPassword(QStringLiteral("x"), fewer));
}

class SecretsProtect : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        key = root + QStringLiteral("/chave.bin");
    }
    // The install root is static state that outlives the fixture object, so a path set by one test
    // is replaced here, even when its body stopped at a fatal assertion.
    void TearDown() override { InstallRoot::setPath(QString()); }
    QTemporaryDir tmp;
    QString root, key;
};

TEST_F(SecretsProtect, RoundTrips) {
    // The value that already begins with ENC1: must be encrypted like the others; passing it
    // through would make unprotect() fail on it later.
    const QString values[] = {
        QStringLiteral("x"),
        QStringLiteral("senha-do-email"),
        QStringLiteral("Açúcar & Pão € 12 ãõç ÂÊÔ"),
        QStringLiteral("ENC1:já parece protegida"),
        QString(300, u'z'),
        QStringLiteral(" com brancos "),
    };
    for (const QString& plain : values) {
        const QString stored = Secrets::protect(plain, root);
        EXPECT_TRUE(Secrets::isProtected(stored)) << stored.toStdString();
        if (plain.size() > 3) { // a single letter may occur in the base64 by chance
            EXPECT_FALSE(stored.contains(plain)) << stored.toStdString();
        }
        EXPECT_NE(Secrets::protect(plain, root), stored); // a fresh nonce every time
        EXPECT_EQ(Secrets::unprotect(stored, root), plain);
    }
    // QString equality treats null and empty alike, so either result passes.
    EXPECT_EQ(Secrets::protect(QString(), root), QString());
}

TEST_F(SecretsProtect, ValuesNotInTheProtectedFormReadUnchanged) {
    // The prefix counts only when exact, in upper case and at the very start; each near miss here
    // breaks one of these.
    const QString values[] = {QString(), QStringLiteral("senha antiga"), QStringLiteral("enc1:abc"),
                              QStringLiteral(" ENC1:abc"), QStringLiteral("ENC:abc")};
    for (const QString& v : values) {
        EXPECT_FALSE(Secrets::isProtected(v)) << v.toStdString();
        EXPECT_EQ(Secrets::unprotect(v, root), v);
    }
    EXPECT_FALSE(QFile::exists(key)); // reading never makes a key
}

TEST_F(SecretsProtect, ValuesThatDoNotDecryptThrow) {
    const QString stored = Secrets::protect(QStringLiteral("segredo"), root);
    // The 5 characters skipped are "ENC1:"; the rest is base64 of the raw bytes.
    const QByteArray raw = QByteArray::fromBase64(stored.mid(5).toLatin1());

    // Every cause must give the same message, so the text is compared too, which EXPECT_THROW
    // alone would not do.
    auto expectUnrecoverable = [&](const QString& value, const QString& where, const char* what) {
        try {
            Secrets::unprotect(value, where);
            ADD_FAILURE() << what << ": no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Não foi possível recuperar a senha protegida.") << what;
        }
    };
    // With 12 bytes of nonce, the 7 of "segredo" and 16 of tag, raw has 35 bytes: 0 and 11 are the
    // ends of the nonce, 12 and 18 those of the text, 34 the last of the tag.
    for (int at : {0, 11, 12, int(raw.size()) - 17, int(raw.size()) - 1}) { // nonce, text, tag
        QByteArray bent = raw;
        bent[at] = char(bent[at] ^ 0x01);
        expectUnrecoverable(QStringLiteral("ENC1:") + QString::fromLatin1(bent.toBase64()), root,
                            "bit flipped");
    }
    // 27 bytes is one short of nonce plus tag (12 + 16), so not even an empty text would fit.
    expectUnrecoverable(QStringLiteral("ENC1:") + QString::fromLatin1(raw.left(27).toBase64()), root,
                        "too short");
    expectUnrecoverable(QStringLiteral("ENC1:%%%%"), root, "not base64");
    expectUnrecoverable(QStringLiteral("ENC1:"), root, "empty");

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    expectUnrecoverable(stored, other.path(), "no key there");
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("chave.bin"))));
    // Called only for its side effect: it creates a valid key in the other folder, so the next
    // failure comes from a different key and no longer from a missing one.
    Secrets::protect(QStringLiteral("outra"), other.path());
    expectUnrecoverable(stored, other.path(), "another key");

    QFile::remove(key);
    {
        // The inner block closes the file, so the 5 bytes are on disk before the key is read
        // again.
        QFile f(key);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("curta");
    }
    expectUnrecoverable(stored, root, "key of the wrong size");
    EXPECT_THROW(Secrets::protect(QStringLiteral("x"), root), std::runtime_error);
    EXPECT_EQ(readAll(key), QByteArray("curta")); // never replaced: old values depend on it
}

TEST_F(SecretsProtect, KeyFileIsPrivateAndReused) {
    const QString first = Secrets::protect(QStringLiteral("um"), root);
    ASSERT_TRUE(QFile::exists(key));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray k = readAll(key);
    EXPECT_EQ(k.size(), 32);

    const QString second = Secrets::protect(QStringLiteral("dois"), root);
    EXPECT_EQ(readAll(key), k);
    EXPECT_EQ(Secrets::unprotect(first, root), QStringLiteral("um"));
    EXPECT_EQ(Secrets::unprotect(second, root), QStringLiteral("dois"));
    // Hidden files are listed as well, so a leftover temporary file with a dot name would show.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("chave.bin")});
}

TEST_F(SecretsProtect, DefaultsToTheInstallRoot) {
    const QString nested = root + QStringLiteral("/instalacao"); // not there yet: created with the key
    InstallRoot::setPath(nested);
    EXPECT_EQ(Secrets::keyFile(), nested + QStringLiteral("/chave.bin"));
    const QString stored = Secrets::protect(QStringLiteral("pelo padrão"));
    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/chave.bin")));
    EXPECT_EQ(Secrets::unprotect(stored), QStringLiteral("pelo padrão"));
    // Naming the folder explicitly must reach the same key as the default did.
    EXPECT_EQ(Secrets::unprotect(stored, nested), QStringLiteral("pelo padrão"));
}

TEST_F(SecretsProtect, ThreadsCreatingTheKeyAtOnceShareOneKey) {
    // A race may not show in one try, so each round starts again in a folder without a key.
    for (int round = 0; round < 10; ++round) {
        QTemporaryDir fresh;
        ASSERT_TRUE(fresh.isValid());
        constexpr int kThreads = 8;
        // Sized before the threads start: each one writes only its own element, so no lock is
        // needed and nothing is reallocated.
        std::vector<QString> stored(kThreads);
        std::atomic<int> failures{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                // Threads wait here until all have been created, so that the calls to protect()
                // overlap as much as possible.
                while (!go.load())
                    std::this_thread::yield();
                // An exception leaving a thread's function would end the whole process, so it is
                // counted and checked after the joins.
                try {
                    stored[i] = Secrets::protect(QStringLiteral("senha %1").arg(i), fresh.path());
                } catch (const std::exception&) {
                    ++failures;
                }
            });
        go = true;
        for (auto& t : threads)
            t.join();
        // Must stay after the joins: a fatal assertion returns at once, and destroying a thread
        // still joinable calls std::terminate.
        ASSERT_EQ(failures.load(), 0);
        // Every value made by any thread opens with the one key that stayed.
        for (int i = 0; i < kThreads; ++i)
            EXPECT_EQ(Secrets::unprotect(stored[i], fresh.path()), QStringLiteral("senha %1").arg(i));
        // Threads that lost the race must leave no file of their own behind.
        EXPECT_EQ(QDir(fresh.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("chave.bin")});
    }
}

} // namespace
} // namespace velmora
