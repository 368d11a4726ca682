/*
 * Converts between QString text and Windows-1252 bytes, for single strings and for whole files of
 * lines. Reading goes from readLines through decodeLines to decode, writing from writeLines
 * through encodeLines to encode. Both directions share the table kHigh, which decode indexes and
 * encodeChar searches, so changing an entry changes both.
 */
#include "core/Cp1252.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <stdexcept>

namespace velmora {

namespace {

// 0x80-0x9F; the undefined positions map to the C1 control of the same value,
// as Windows itself decodes them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t u) {
    // These codes have the same number in both sets; the rest must be found in kHigh, where U+20AC
    // at index 0 gives byte 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray Cp1252::encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Both halves are consumed together to give one '?'; an unpaired surrogate reaches
        // encodeChar and becomes '?' there.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(encodeChar(ch.unicode()));
    }
    return out;
}

QString Cp1252::decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned b = src[i];
        // The unsigned subtraction wraps for bytes below 0x80, so one comparison selects 0x80 to
        // 0x9F: 0x85 takes index 5, U+2026, while 0x41 stays as it is.
        dst[i] = b - 0x80u < 0x20u ? kHigh[b - 0x80u] : char16_t(b);
    }
    return out;
}

QStringList Cp1252::decodeLines(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // Taken before end is replaced below, while a negative end still marks a last line without
        // LF.
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0) end = bytes.size();
        qsizetype len = end - start;
        // Only a CR before a real LF goes: "a\r\nb\r" gives "a" and "b\r".
        if (end < bytes.size() && len > 0 && bytes.at(end - 1) == '\r') --len;
        lines.append(decode(QByteArrayView(bytes).sliced(start, len)));
        start = next;
    }
    return lines;
}

QByteArray Cp1252::encodeLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out.append(encode(line));
        out.append("\r\n", 2);
    }
    return out;
}

QStringList Cp1252::readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so without this check a partly read file would pass as
    // complete.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    return decodeLines(bytes);
}

void Cp1252::writeLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    const QByteArray bytes = encodeLines(lines);
    // The order matters: commit replaces the target only after every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
}

} // namespace velmora
