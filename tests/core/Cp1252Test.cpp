/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, first for single characters
 * and byte strings, then for lines, and last for whole files. Decoding loses nothing, while
 * encoding replaces what the code page cannot hold with a question mark. The file tests compare
 * raw bytes through helpers that bypass the converter, so mistakes that cancel out between writing
 * and reading still show. Each of them uses its own temporary folder.
 */
#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

// Uses EXPECT because a fatal assertion needs a function without a return value; after a failed
// open the comparison in the caller fails too.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(Cp1252, CharactersMapToTheirBytes) {
    struct Case {
        char16_t ch;
        unsigned char byte;
    };
    // From 0x80 to 0x9F the code page departs from Latin-1, so byte and code point differ there:
    // the euro sign is U+20AC but byte 0x80. From 0xA0 upwards both numbers are the same.
    const Case cases[] = {
        {u'A', 0x41},
        {u'~', 0x7E},
        {0x7F, 0x7F},
        {u'€', 0x80},
        {u'‚', 0x82},
        {u'ƒ', 0x83},
        {u'„', 0x84},
        {u'…', 0x85},
        {u'†', 0x86},
        {u'‡', 0x87},
        {u'ˆ', 0x88},
        {u'‰', 0x89},
        {u'Š', 0x8A},
        {u'‹', 0x8B},
        {u'Œ', 0x8C},
        {u'Ž', 0x8E},
        {u'‘', 0x91},
        {u'’', 0x92},
        {u'“', 0x93},
        {u'”', 0x94},
        {u'•', 0x95},
        {u'–', 0x96},
        {u'—', 0x97},
        {u'˜', 0x98},
        {u'™', 0x99},
        {u'š', 0x9A},
        {u'›', 0x9B},
        {u'œ', 0x9C},
        {u'ž', 0x9E},
        {u'Ÿ', 0x9F},
        {0x00A0, 0xA0},
        {u'ª', 0xAA},
        {u'º', 0xBA},
        {u'À', 0xC0},
        {u'Á', 0xC1},
        {u'Â', 0xC2},
        {u'Ã', 0xC3},
        {u'Ç', 0xC7},
        {u'É', 0xC9},
        {u'Ê', 0xCA},
        {u'Í', 0xCD},
        {u'Ó', 0xD3},
        {u'Ô', 0xD4},
        {u'Õ', 0xD5},
        {u'Ú', 0xDA},
        {u'Ü', 0xDC},
        {u'à', 0xE0},
        {u'á', 0xE1},
        {u'â', 0xE2},
        {u'ã', 0xE3},
        {u'ç', 0xE7},
        {u'é', 0xE9},
        {u'ê', 0xEA},
        {u'í', 0xED},
        {u'ó', 0xF3},
        {u'ô', 0xF4},
        {u'õ', 0xF5},
        {u'ú', 0xFA},
        {u'ü', 0xFC},
        {u'ÿ', 0xFF},
        // The five positions 1252 leaves empty keep their byte through a round trip.
        {0x0081, 0x81},
        {0x008D, 0x8D},
        {0x008F, 0x8F},
        {0x0090, 0x90},
        {0x009D, 0x9D},
    };
    for (const Case& c : cases) {
        const QString text(QChar(c.ch));
        // Shows the code point in hexadecimal, since control characters and look-alike quotes
        // cannot be told apart in a failure message.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(c.ch));
        EXPECT_EQ(Cp1252::encode(text), QByteArray(1, char(c.byte)));
        EXPECT_EQ(Cp1252::decode(QByteArray(1, char(c.byte))), text);
    }
}

TEST(Cp1252, CharactersOutsideTheTableBecomeQuestionMarks) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Byte 0x80 already decodes to the euro sign, so U+0080 has no byte of its own and must not be
    // passed through as 0x80. The emoji takes two UTF-16 units, and encoding unit by unit would
    // give two question marks instead of one.
    const Case cases[] = {
        {QString(QChar(0x0080)), "?"}, // the C1 control whose byte 1252 gives to the euro sign
        {QString(QChar(0x009E)), "?"},
        {QStringLiteral("Ā"), "?"},
        {QStringLiteral("ę"), "?"},
        {QStringLiteral("漢字"), "??"},
        {QStringLiteral("a😀b"), "a?b"}, // one character outside the BMP, one '?'
        {QStringLiteral("€ 1,00 — ok"), "\x80 1,00 \x97 ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    // One UTF-16 unit for each byte, the zero byte included, so positions in the text match
    // positions in the data.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
}

TEST(Cp1252, SplitsLinesOnLfAndCrLf) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // A line break ends a line and does not open another, so a final break adds no empty entry:
    // "a\r\nb\r\n" has two lines. An empty input has none, whereas a lone break has one empty
    // line.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\n\n", {"a", ""}},
        {"x\ry\r\n", {"x\ry"}}, // a CR alone is text, not a line end
        {"S\xE3o Jo\xE3o\r\n", {QStringLiteral("São João")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252::decodeLines(c.bytes), c.lines) << c.bytes.toHex().toStdString();
}

TEST(Cp1252, FileRoundTripIsByteExactWithCrLfOnEveryLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("saida.txt"));
    const QStringList lines = {
        QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
        QString(),
        QStringLiteral("Ação Pão Três Açúcar Índio Órgão Über ñ"),
        QStringLiteral("NOME=VALOR=X"),
    };
    Cp1252::writeLines(path, lines);

    // The literal is split after \xFA and \xDC because the next letters, "ca" and "be", are
    // hexadecimal digits and would be taken into the escape.
    const QByteArray expected =
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
        "\x98\x99\x9A\x9B\x9C\x9E\x9F\r\n"
        "\r\n"
        "A\xE7\xE3o P\xE3o Tr\xEAs A\xE7\xFA"
        "car \xCD"
        "ndio \xD3rg\xE3o \xDC"
        "ber \xF1\r\n"
        "NOME=VALOR=X\r\n";
    EXPECT_EQ(readAll(path), expected);
    EXPECT_EQ(Cp1252::readLines(path), lines);
}

TEST(Cp1252, WritingEdgeCases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f.txt"));

    // No lines give an empty file and one empty line gives a lone CR LF, so reading back can tell
    // the two apart.
    Cp1252::writeLines(path, {});
    EXPECT_EQ(readAll(path), QByteArray());

    Cp1252::writeLines(path, {QString()});
    EXPECT_EQ(readAll(path), QByteArray("\r\n"));

    // Replacing a longer file leaves only the new content and no stray temporary file.
    writeAll(path, QByteArray(5000, 'x'));
    Cp1252::writeLines(path, {QStringLiteral("curto")});
    EXPECT_EQ(readAll(path), QByteArray("curto\r\n"));
    // Hidden files are listed too, since a leftover temporary file could have a name starting with
    // a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.txt")});
}

TEST(Cp1252, FailuresThrowAndLeaveNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_THROW(Cp1252::readLines(dir.filePath(QStringLiteral("nao-existe.txt"))), std::runtime_error);
    // A folder exists but cannot be read as a file, and it fails the same way as a missing file.
    EXPECT_THROW(Cp1252::readLines(dir.path()), std::runtime_error);

    const QString inMissingDir = dir.filePath(QStringLiteral("falta/f.txt"));
    EXPECT_THROW(Cp1252::writeLines(inMissingDir, {QStringLiteral("x")}), std::runtime_error);
    EXPECT_FALSE(QFile::exists(inMissingDir));

    // The target is a folder: the write fails and the folder stays as it was.
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    // The inner folder keeps the target from being empty, so replacing or removing it would be
    // noticed.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/dentro")));
    EXPECT_THROW(Cp1252::writeLines(folder, {QStringLiteral("x")}), std::runtime_error);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/dentro")).isDir());
    // This covers both failed writes: neither a temporary file nor the missing folder "falta" may
    // appear beside "pasta".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("pasta")});
}

} // namespace
} // namespace velmora
