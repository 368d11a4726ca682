/*
 * Checks reading, looking up, changing and rewriting INI files at byte level. Tests put exact
 * bytes in a temporary connect.ini, load them with IniFile::read, and look at the values or at the
 * bytes that write produces. Text is one byte per accented letter in the file and QString in
 * memory, so both directions are covered.
 */
#include "core/IniFile.h"
#include "support/TestKit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

// ASSERT cannot be used in a function that returns a value; a failed open is recorded and the
// empty result then fails the caller's comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class IniFileTest : public testing::Test {
protected:
    void SetUp() override { file = tmp.filePath(QStringLiteral("connect.ini")); }
    // Opening with WriteOnly replaces earlier content, and f closes when the function returns, so
    // the bytes are in the file before a test reads it.
    void writeBytes(const QByteArray& b) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QTemporaryDir tmp;
    QString file;
};

// An absent file is not an error: it acts as one without lines, and value falls back to the given
// default.
TEST_OF(IniFile, MissingFileReadsEmpty) {
    const IniFile ini = IniFile::read(file);
    EXPECT_TRUE(ini.lines().isEmpty());
    EXPECT_EQ(ini.value(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_OF(IniFile, ValuesAreTrimmedAndNamesIgnoreCase) {
    // CRLF and bare LF are mixed on purpose, and HOST stands twice under FTP: the first one,
    // outro, wins. Byte E3 is ã in the file's single-byte encoding.
    writeBytes("[Conexao]\r\n host = Servidor \r\n;X=comentario\r\n[FTP]\nHOST=outro\r\nhost=segundo\r\n"
               "SENHA=S\xe3o\r\n");
    const IniFile ini = IniFile::read(file);
    EXPECT_EQ(ini.value(QStringLiteral("CONEXAO"), QStringLiteral("HOST")), QStringLiteral("Servidor"));
    EXPECT_EQ(ini.value(QStringLiteral("FTP"), QStringLiteral("Host")), QStringLiteral("outro"));
    EXPECT_EQ(ini.value(QStringLiteral("FTP"), QStringLiteral("SENHA")), QStringLiteral("São"));
    EXPECT_FALSE(ini.contains(QStringLiteral("CONEXAO"), QStringLiteral("X")));
    EXPECT_FALSE(ini.contains(QStringLiteral("OUTRA"), QStringLiteral("HOST")));
}

TEST_OF(IniFile, RewritingKeepsOrderUnknownKeysAndCrLf) {
    writeBytes("; feito a mao\r\n[CONEXAO]\r\nTPCONNECT=L\r\nExtra=fica\r\nHost=a\r\n\r\n[OUTRA]\r\nZ=1\r\n");
    IniFile ini = IniFile::read(file);
    // Only the value of the existing line changes: Host=a keeps its spelling of the name and its
    // place, and ç and ã are written as E7 and E3.
    ini.setValue(QStringLiteral("CONEXAO"), QStringLiteral("HOST"), QStringLiteral("Ação"));
    // A new key goes after the last entry of its section, before the blank line that separates it
    // from OUTRA; a new section goes to the end of the file.
    ini.setValue(QStringLiteral("CONEXAO"), QStringLiteral("PORT"), QStringLiteral("3050"));
    ini.setValue(QStringLiteral("TPATZ"), QStringLiteral("TEMPOATZ"), QStringLiteral("1"));
    ini.write(file);
    EXPECT_EQ(readAll(file),
              QByteArray("; feito a mao\r\n[CONEXAO]\r\nTPCONNECT=L\r\nExtra=fica\r\nHost=A\xe7\xe3o\r\n"
                         "PORT=3050\r\n\r\n[OUTRA]\r\nZ=1\r\n[TPATZ]\r\nTEMPOATZ=1\r\n"));
}

TEST_OF(IniFile, UnreadableFileThrows) {
    writeBytes("[A]\r\n");
    // The file exists but may not be read, which must throw; treated like a missing file, its
    // settings would silently appear empty.
    QFile::setPermissions(file, QFileDevice::Permissions());
    if (QFile(file).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as root: permissions do not stop reading";
    EXPECT_THROW(IniFile::read(file), std::runtime_error);
}

} // namespace
} // namespace velmora
