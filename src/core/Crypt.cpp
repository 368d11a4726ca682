/*
 * Scrambles passwords with a key fixed at build time and converts them to and from their stored
 * text. GuardaSenha runs Crypt and then writes hex; LeSenha recognises the form by its pattern,
 * and a second Crypt with the same key restores the password.
 */
#include "core/Crypt.h"

#include <QRegularExpression>

#ifndef VELMORA_CRYPT_KEY
#error "VELMORA_CRYPT_KEY must be given by the build"
#endif

namespace velmora {

namespace {

constexpr char kKey[] = VELMORA_CRYPT_KEY;
// Five letters plus the terminating zero; this also keeps the indexes in chaveValida within the
// array.
static_assert(sizeof(kKey) == 6, "VELMORA_CRYPT_KEY: five upper-case letters");
consteval bool chaveValida() {
    for (int i = 0; i < 5; ++i)
        if (kKey[i] < 'A' || kKey[i] > 'Z') return false;
    return true;
}
static_assert(chaveValida(), "VELMORA_CRYPT_KEY: five upper-case letters");

const QLatin1String kMarca("HX");

} // namespace

QString Crypt(const QString& texto, const QString& chave) {
    // Each key character in turn over the whole text; exclusive-or is associative, so
    // one pass with their combination gives the same working text at the end.
    char16_t k = 0;
    for (QChar c : chave)
        k ^= c.unicode();
    QString out = texto;
    for (QChar& c : out)
        c = QChar(char16_t(c.unicode() ^ k));
    return out;
}

QString ChaveCrypt() {
    return QString::fromLatin1(kKey);
}

QString GuardaSenha(const QString& senha) {
    const QString embaralhada = Crypt(senha, ChaveCrypt());
    QString out = kMarca;
    out.reserve(2 + 4 * embaralhada.size());
    // Code 0x1F becomes "001F"; the fixed width lets LeSenha cut groups of four, and its pattern
    // accepts upper-case digits only.
    for (QChar c : embaralhada)
        out += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString LeSenha(const QString& guardada) {
    static const QRegularExpression hex(QStringLiteral("^HX(?:[0-9A-F]{4})*$"));
    if (!hex.match(guardada).hasMatch()) return Crypt(guardada, ChaveCrypt());
    QString embaralhada;
    for (qsizetype i = 2; i + 4 <= guardada.size(); i += 4)
        embaralhada += QChar(char16_t(guardada.mid(i, 4).toUShort(nullptr, 16)));
    return Crypt(embaralhada, ChaveCrypt());
}

} // namespace velmora
