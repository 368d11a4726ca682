#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace velmora {

// Windows-1252 text, the encoding of every 8-bit file the suite exchanges
// (connection files, exchange scripts, ini files).
class Cp1252 {
public:
    // A character that 1252 cannot hold becomes '?' (one '?' per character,
    // also for characters outside the BMP).
    static QByteArray encode(const QString& text);
    // Every byte decodes; the five bytes 1252 leaves undefined (0x81, 0x8D, 0x8F,
    // 0x90, 0x9D) come back as U+0081... so that decode/encode keeps any file intact.
    static QString decode(QByteArrayView bytes);

    // Splits on LF, dropping a CR right before it; a last line without an end is kept,
    // a final line end does not make an extra empty line.
    static QStringList decodeLines(const QByteArray& bytes);
    // Every line, the last one included, ends with CR LF.
    static QByteArray encodeLines(const QStringList& lines);

    // Throws std::runtime_error when the file cannot be read.
    static QStringList readLines(const QString& path);
    // Writes through a temporary file renamed over the target, so a failed write
    // leaves the previous file as it was. Throws std::runtime_error on failure.
    static void writeLines(const QString& path, const QStringList& lines);
};

} // namespace velmora
