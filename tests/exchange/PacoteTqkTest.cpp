/*
 * Packs folders into a package file and unpacks them again, checking the result against bytes
 * assembled by hand. The helpers build a package without the class under test: a little-endian
 * member count, then for each member the name length, the name, the unpacked size and a zlib
 * stream. Source folder, target folder and package sit under one temporary directory, so listing
 * the target and that directory reveals leftovers of a cancelled or refused run. Tests that need a
 * package either call empacota after filling origem or write their own bytes to pacote.
 */
#include "exchange/PacoteTqk.h"
#include "support/ArquivosTeste.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace velmora {
namespace {

// Goes through unsigned so that the shifts also work for negative values, and gives the same bytes
// whatever the host's byte order: 5 becomes 05 00 00 00.
QByteArray le32(qint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// n is the buffer's capacity going in and the compressed length coming out, which is why the array
// is cut down afterwards. Level 9 has to match the packer, since the level shows in the second
// byte of the stream.
QByteArray zlib9(const QByteArray& dados) {
    uLongf n = compressBound(uLong(dados.size()));
    QByteArray out(int(n), 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &n,
                        reinterpret_cast<const Bytef*>(dados.constData()), uLong(dados.size()), 9),
              Z_OK);
    out.resize(int(n));
    return out;
}

// The second length is that of the data before compression. For "a.txt" the stream therefore
// starts 4 + 5 + 4 = 13 bytes into the member, and nothing records the stream's own length.
QByteArray membro(const QByteArray& nome, const QByteArray& dados) {
    return le32(qint32(nome.size())) + nome + le32(qint32(dados.size())) + zlib9(dados);
}

class PacoteTqkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        origem = tmp.filePath("origem");
        destino = tmp.filePath("destino");
        ASSERT_TRUE(QDir().mkpath(origem));
        ASSERT_TRUE(QDir().mkpath(destino));
        // Just the path is set here; a test that needs an older package in place writes it itself.
        pacote = tmp.filePath("VQATZ.TQK");
    }
    void empacota() { PacoteTqk::compacta(origem, PacoteTqk::membros(origem), pacote); }
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed. Folders are not, which keeps origem and destino out of a listing of tmp.
    QStringList arquivosDe(const QString& pasta) {
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir tmp;
    QString origem, destino, pacote;
};

// The 25 bytes are 4 for the count, 4 + 5 for the name, 4 for the size and 8 for the zlib stream
// of no data: a two-byte header, a two-byte empty block and the Adler-32 value 1.
TEST_OF(PacoteTqk, OneEmptyFileGivesTheGolden25Bytes) {
    test::gravaArquivo(origem + "/a.txt", {});
    empacota();
    EXPECT_EQ(test::lerArquivo(pacote).toHex(' '),
              QByteArray("01 00 00 00 05 00 00 00 61 2e 74 78 74 00 00 00 00 78 da 03 00 00 00 00 01"));
}

// The hidden file and the subfolder with its content are left out, so the count written is 3. A
// trailing slash on the folder makes no difference to the list.
TEST_OF(PacoteTqk, MembersAreOrdinaryFilesInCaseFreeOrder) {
    test::gravaArquivo(origem + "/b.txt", "b");
    test::gravaArquivo(origem + "/A.jpg", "a");
    test::gravaArquivo(origem + "/c.TDB", "c");
    test::gravaArquivo(origem + "/.oculto", "h");
    ASSERT_TRUE(QDir().mkpath(origem + "/sub"));
    test::gravaArquivo(origem + "/sub/d.txt", "d");
    EXPECT_EQ(PacoteTqk::membros(origem), QStringList({"A.jpg", "b.txt", "c.TDB"}));
    EXPECT_EQ(PacoteTqk::membros(origem + "/"), PacoteTqk::membros(origem));
    empacota();
    const QByteArray b = test::lerArquivo(pacote);
    EXPECT_EQ(b.left(4), le32(3));
    EXPECT_EQ(b.mid(4, 4 + 5), le32(5) + "A.jpg");
    EXPECT_THROW(PacoteTqk::membros(tmp.filePath("nada")), ErroPacote);
}

TEST_OF(PacoteTqk, RoundTripKeepsEveryByte) {
    // An empty member between two others, and one larger than 64 KB that does not
    // compress.
    QByteArray aleatorio(300 * 1024, Qt::Uninitialized);
    // The fixed seed produces the same bytes in each run, so a failure can be repeated.
    QRandomGenerator gen(7);
    for (char& c : aleatorio)
        c = char(gen.bounded(256));
    test::gravaArquivo(origem + "/1-texto.txt", QByteArray("linha\r\n").repeated(20000));
    test::gravaArquivo(origem + "/2-vazio.dat", {});
    test::gravaArquivo(origem + "/3-aleatorio.bin", aleatorio);
    test::gravaArquivo(origem + QString::fromUtf8("/4-ação.TDB"), "x");
    empacota();
    // An older file of the same name has to be replaced, here by an empty one; any byte left of it
    // would make the folders differ.
    test::gravaArquivo(destino + "/2-vazio.dat", "sera substituido");
    const QStringList escritos = PacoteTqk::descompacta(pacote, destino + "/");
    EXPECT_EQ(escritos.size(), 4);
    EXPECT_TRUE(test::pastasIguais(origem, destino));
}

// The flag is already set when the work starts. An existing package must keep its old content, and
// no partly written file may stay beside it.
TEST_OF(PacoteTqk, CancelLeavesNoPackage) {
    test::gravaArquivo(origem + "/a.txt", "abc");
    test::gravaArquivo(pacote, "velho");
    std::atomic<bool> cancelar{true};
    EXPECT_THROW(PacoteTqk::compacta(origem, PacoteTqk::membros(origem), pacote, {}, &cancelar),
                 PacoteCancelado);
    EXPECT_EQ(test::lerArquivo(pacote), QByteArray("velho"));
    EXPECT_EQ(arquivosDe(tmp.path()), QStringList({"VQATZ.TQK"}));
    // Packs without the flag, so that the unpacking below has a valid package and stops because of
    // the cancel alone.
    empacota();
    EXPECT_THROW(PacoteTqk::descompacta(pacote, destino, {}, &cancelar), PacoteCancelado);
    EXPECT_EQ(arquivosDe(destino), QStringList());
}

TEST_OF(PacoteTqk, HostilePackagesWriteNothing) {
    const QByteArray bom = membro("a.txt", "conteudo a");
    QByteArray adlerErrado = le32(1) + bom;
    // The stream ends with the Adler-32 checksum, so flipping one bit of the last byte leaves the
    // compressed data readable and breaks just the checksum.
    adlerErrado[adlerErrado.size() - 1] = char(adlerErrado[adlerErrado.size() - 1] ^ 1);
    QByteArray dadosCorrompidos = le32(1) + bom;
    // 4 + 4 + 5 + 4 = 17 is where the stream starts. Two bytes of zlib header follow, so 17 + 3
    // hits the second byte of the deflate data.
    dadosCorrompidos[4 + 4 + 5 + 4 + 3] = char(0xFF);
    struct Case {
        const char* nome;
        QByteArray bytes;
        const char* trecho;
    };
    // Several cases put a good member before the bad one. Since the target must still be empty
    // afterwards, a member that was read correctly may not be left there when a later one fails.
    const Case cases[] = {
        {"empty file", "", "termina no meio"},
        {"truncated count", "\x01\x00", "termina no meio"},
        {"truncated header", le32(2) + bom + le32(5) + "b.t", "termina no meio"},
        {"truncated stream", le32(1) + bom.left(bom.size() - 3), "incompleto"},
        {"wrong adler-32", adlerErrado, "corrompidos"},
        {"corrupt deflate data", dadosCorrompidos, "corrompidos"},
        {"name ..", le32(2) + bom + membro("..", "x"), "não permitido"},
        {"name with a slash", le32(2) + bom + membro("a/b", "x"), "não permitido"},
        {"absolute name", le32(1) + membro("/etc/x", "x"), "não permitido"},
        {"name with a backslash", le32(1) + membro("..\\x", "x"), "não permitido"},
        {"drive name", le32(1) + membro("C:x", "x"), "não permitido"},
        {"empty name", le32(1) + le32(0), "tamanho de nome"},
        {"huge name length", le32(1) + le32(0x7FFFFFFF) + "abc", "tamanho de nome"},
        {"size larger than the data", le32(1) + le32(5) + "a.txt" + le32(1000) + zlib9("abc"), "menor"},
        {"size smaller than the data", le32(1) + le32(5) + "a.txt" + le32(2) + zlib9("abc"), "maior"},
        {"size past the file", le32(1) + le32(5) + "a.txt" + le32(0x7FFFFFFF) + zlib9("abc").left(5),
         "incompleto"},
        {"more members than the file holds", le32(3) + bom, "termina no meio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        test::gravaArquivo(pacote, c.bytes);
        try {
            PacoteTqk::descompacta(pacote, destino);
            ADD_FAILURE() << "accepted";
        } catch (const ErroPacote& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.mensagem().toStdString();
        }
        // The target must be empty after each case, which also lets the next case start from the
        // same state.
        EXPECT_EQ(arquivosDe(destino), QStringList());
        EXPECT_EQ(arquivosDe(tmp.path()), QStringList({"VQATZ.TQK"}));
    }
}

TEST_OF(PacoteTqk, MissingPackageOrFolder) {
    EXPECT_THROW(PacoteTqk::descompacta(tmp.filePath("nao.tqk"), destino), ErroPacote);
    test::gravaArquivo(pacote, le32(1) + membro("a.txt", "x"));
    EXPECT_THROW(PacoteTqk::descompacta(pacote, tmp.filePath("nao-existe")), ErroPacote);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("nao-existe")));
    // A count of zero is a valid package: it unpacks to an empty list instead of raising an error.
    test::gravaArquivo(pacote, le32(0));
    EXPECT_EQ(PacoteTqk::descompacta(pacote, destino), QStringList());
    EXPECT_THROW(PacoteTqk::compacta(origem, {"falta.txt"}, pacote), ErroPacote);
}

} // namespace
} // namespace velmora
