#pragma once

#include <QString>

namespace velmora {

// The suite's scrambling of stored passwords: every character is combined by
// exclusive-or with each key character in turn, so the same call scrambles and
// unscrambles. The result has the text's length and may hold any 16-bit code, the
// character 0 included. An empty key returns the text unchanged.
QString Crypt(const QString& texto, const QString& chave);

// The suite's fixed key: five upper-case letters chosen at build time (the CMake
// setting VELMORA_CRYPT_KEY), the same in every program that reads or writes
// scrambled values.
QString ChaveCrypt();

// The stored form of a password in a text file: "HX" and the scrambled text's 16-bit
// codes as four upper-case hex digits each, so that trimming, line breaks and the
// file's code page cannot change it. A password scrambled with a five-upper-case-letter
// key and stored as it stands (older files) never holds an upper-case letter unless the
// password held a control character, so the two forms cannot be confused.
QString GuardaSenha(const QString& senha);
// The password back from either stored form (older files keep the scrambled text as it
// stands).
QString LeSenha(const QString& guardada);

} // namespace velmora
