/*
 * Checks a reversible XOR scramble and the stored password form built on it. Crypt mixes a
 * character with every character of the key, so the same call scrambles and restores. GuardaSenha
 * turns a password into digits and upper-case letters starting with HX, and LeSenha reads back
 * both that form and a bare Crypt result.
 */
#include "core/Crypt.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Crypt, EveryKeyCharacterInTurn) {
    // 'a' ^ 'A' ^ 'B' = 0x61 ^ 0x41 ^ 0x42 = 0x62
    EXPECT_EQ(Crypt(QStringLiteral("a"), QStringLiteral("AB")), QStringLiteral("b"));
    EXPECT_EQ(Crypt(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
    EXPECT_EQ(Crypt(QString(), QStringLiteral("KEY")), QString());
}

TEST(Crypt, TwiceGivesTheTextBack) {
    // A leading NUL, outer blanks and € (0x20AC, more than eight bits) must all survive with the
    // length unchanged.
    const QString textos[] = {QStringLiteral("segredo"), QStringLiteral("Sênha çom acento"),
                              QStringLiteral(" a "), QString(QChar(0)) + QStringLiteral("x"),
                              QStringLiteral("€uro")};
    for (const QString& t : textos) {
        const QString c = Crypt(t, ChaveCrypt());
        EXPECT_EQ(c.size(), t.size());
        EXPECT_EQ(Crypt(c, ChaveCrypt()), t);
    }
}

// An upper-case letter has bit 0x40 set and five is odd, so the key letters XOR to a value that
// keeps that bit and is never zero. With an even count, such as AA, they could cancel out and
// leave the text as it was.
TEST(Crypt, TheKeyIsFiveUpperCaseLetters) {
    const QString k = ChaveCrypt();
    ASSERT_EQ(k.size(), 5);
    for (QChar c : k)
        EXPECT_TRUE(c >= u'A' && c <= u'Z');
}

TEST(Crypt, StoredFormSurvivesTrimmingAndLineBreaks) {
    // Passwords whose scrambled form begins or ends with a blank or a control character,
    // or holds a line break, as a plain text file would lose them.
    const QString k = ChaveCrypt();
    const QString chaves[] = {Crypt(QStringLiteral(" "), k), Crypt(QStringLiteral("\n"), k),
                              Crypt(QStringLiteral("\r"), k), Crypt(QString(QChar(0)), k)};
    for (const QString& senha : chaves) {
        const QString guardada = GuardaSenha(senha + QStringLiteral("abc") + senha);
        EXPECT_TRUE(guardada.startsWith(QStringLiteral("HX")));
        EXPECT_EQ(guardada, guardada.trimmed());
        for (QChar c : guardada)
            EXPECT_TRUE(c.isDigit() || (c >= u'A' && c <= u'Z'));
        EXPECT_EQ(LeSenha(guardada), senha + QStringLiteral("abc") + senha);
    }
    EXPECT_EQ(LeSenha(GuardaSenha(QString())), QString());
    EXPECT_EQ(LeSenha(GuardaSenha(QStringLiteral("Çéu€"))), QStringLiteral("Çéu€"));
}

TEST(Crypt, OlderPlainScrambledValuesStillRead) {
    // HX00 is a password that itself looks like the marked form; once scrambled it must still be
    // read as the older kind.
    const QString senhas[] = {QStringLiteral("tusk473956"), QStringLiteral("quietlamp"),
                              QStringLiteral("A1b2-C3"), QStringLiteral("HX00")};
    for (const QString& s : senhas)
        EXPECT_EQ(LeSenha(Crypt(s, ChaveCrypt())), s) << s.toStdString();
}

} // namespace
} // namespace velmora
