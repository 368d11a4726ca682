#include "core/Secrets.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// The cryptography module (and OpenSSL with it): opened by the first password hashed or
// verified against a hash, not before; a password of an older row needs none.
TEST(ModuloCripto, OpensWithTheFirstPasswordHashed) {
    for (const char* biblioteca : {"libvelmora_cripto", "libcrypto"})
        EXPECT_FALSE(bibliotecaCarregada(biblioteca)) << biblioteca << ": nothing opened it yet";
    EXPECT_TRUE(Secrets::verifyPassword(QStringLiteral("antiga"), QStringLiteral("antiga")));
    EXPECT_FALSE(Secrets::isPasswordHash(QStringLiteral("antiga")));
    EXPECT_FALSE(bibliotecaCarregada("libvelmora_cripto"));
    const QString stored = Secrets::hashPassword(QStringLiteral("abc123"));
    EXPECT_TRUE(bibliotecaCarregada("libvelmora_cripto"));
    EXPECT_TRUE(Secrets::verifyPassword(QStringLiteral("abc123"), stored));
    EXPECT_FALSE(Secrets::verifyPassword(QStringLiteral("abc124"), stored));
}
