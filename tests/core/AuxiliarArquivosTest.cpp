/*
 * Exercises file copying, file attributes and the counting of running programs on real files and
 * real processes. The copy cases write seeded bytes into a temporary folder, call CopiaArquivo and
 * compare what is read back. The process cases copy sleep under a name that holds this process's
 * id, start it, and poll until it can be seen before asserting exact counts. Started processes are
 * kept by the fixture, which kills them when the case ends, passed or failed.
 */
#include "core/Auxiliar.h"
#include "support/TestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace velmora;

// The same size and seed give the same bytes, so a failing run can be repeated. Values run from 0
// to 255, so the data holds zero bytes and line ends that a text copy would damage. The array
// starts uninitialized because the loop sets every byte.
QByteArray bytesAleatorios(qsizetype n, quint32 semente) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gerador(semente);
    for (char& c : b)
        c = static_cast<char>(gerador.bounded(256));
    return b;
}

// Returns void because the ASSERT macros need it; a failed one leaves only this function, not the
// calling test. The file is closed on return, so the data is there for the next call.
void grava(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(dados), dados.size());
}

// A file that cannot be opened reads as empty, so comparing with non-empty data also fails when
// the copy is missing.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Each test gets its own folder, removed with the fixture, so fixed names such as destino.bin do
// not clash between cases.
class CopiaArquivoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString em(const QString& nome) const { return dir.filePath(nome); }
    QTemporaryDir dir;
};

TEST_OF(CopiaArquivo, CopiesFilesOfEverySizeByteForByte) {
    // Empty, below, at and across the 8192-byte block, and a large file that is not a
    // multiple of it.
    for (qsizetype tamanho : {0, 1, 8191, 8192, 8193, 16384, 20000, 1000003}) {
        // The seed follows the size (8192 gives 8199), so no two sizes share their content. The
        // largest, 1000003, is 122 blocks of 8192 and 579 bytes more.
        const QByteArray dados = bytesAleatorios(tamanho, static_cast<quint32>(tamanho) + 7);
        const QString origem = em(QStringLiteral("origem%1.bin").arg(tamanho));
        const QString destino = em(QStringLiteral("destino%1.bin").arg(tamanho));
        grava(origem, dados);
        EXPECT_TRUE(CopiaArquivo(origem, destino)) << tamanho;
        EXPECT_EQ(le(destino), dados) << tamanho;
    }
}

// A copy that did not truncate would leave the last 29900 of the old 30000 bytes after the new
// 100, and the comparison would fail.
TEST_OF(CopiaArquivo, ReplacesALongerExistingDestination) {
    const QByteArray dados = bytesAleatorios(100, 1);
    grava(em("origem.bin"), dados);
    grava(em("destino.bin"), bytesAleatorios(30000, 2));
    EXPECT_TRUE(CopiaArquivo(em("origem.bin"), em("destino.bin")));
    EXPECT_EQ(le(em("destino.bin")), dados);
}

// The folder is given with and without a trailing slash. Two folders are used so that the second
// check cannot pass on the file left by the first. The name has a space and an accent, which must
// survive the joining of folder and name.
TEST_OF(CopiaArquivo, FolderDestinationGetsTheSourceName) {
    const QByteArray dados = bytesAleatorios(9000, 3);
    grava(em("Relatório Mensal.txt"), dados);
    ASSERT_TRUE(QDir(dir.path()).mkpath("saida1"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("saida2"));

    EXPECT_TRUE(CopiaArquivo(em("Relatório Mensal.txt"), em("saida1")));
    EXPECT_EQ(le(em("saida1/Relatório Mensal.txt")), dados);
    EXPECT_TRUE(CopiaArquivo(em("Relatório Mensal.txt"), em("saida2") + "/"));
    EXPECT_EQ(le(em("saida2/Relatório Mensal.txt")), dados);
}

TEST_OF(CopiaArquivo, RelativeDestinationIsTakenFromTheCurrentFolder) {
    const QByteArray dados = bytesAleatorios(10, 4);
    grava(em("origem.bin"), dados);
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(em("sub")));
    // The current folder belongs to the whole process, so the result is kept and checked only
    // after the old folder is restored; a check that returned early here would leave later tests
    // in a folder about to be removed.
    const bool ok = CopiaArquivo(em("origem.bin"), "copia.bin");
    QDir::setCurrent(anterior);
    EXPECT_TRUE(ok);
    EXPECT_EQ(le(em("sub/copia.bin")), dados);
}

// Linux can open a folder for reading and refuse only at the first read. A copy that truncated the
// destination before knowing the source was readable would lose the old content, so a folder is
// tried as well as a missing file. The destination is written anew for each source, so one turn
// cannot affect the next.
TEST_OF(CopiaArquivo, UnreadableSourceLeavesTheDestinationUntouched) {
    const QByteArray anterior = bytesAleatorios(12345, 5);
    ASSERT_TRUE(QDir(dir.path()).mkpath("uma_pasta"));
    for (const QString& origem : {em("nao_existe.bin"), em("uma_pasta")}) {
        grava(em("destino.bin"), anterior);
        EXPECT_FALSE(CopiaArquivo(origem, em("destino.bin"))) << origem.toStdString();
        EXPECT_EQ(le(em("destino.bin")), anterior) << origem.toStdString();
    }
    // Nor is a missing destination created.
    EXPECT_FALSE(CopiaArquivo(em("nao_existe.bin"), em("novo.bin")));
    EXPECT_FALSE(QFileInfo::exists(em("novo.bin")));
}

TEST_OF(CopiaArquivo, DestinationThatCannotBeCreatedFails) {
    grava(em("origem.bin"), "abc");
    EXPECT_FALSE(CopiaArquivo(em("origem.bin"), em("pasta_inexistente/destino.bin")));
    EXPECT_FALSE(QFileInfo::exists(em("pasta_inexistente")));
}

// The second call reaches the same file through its folder, since the source name is added to it.
// Truncating the destination first would empty the source, so the copy must be refused with false
// and all 20000 bytes kept.
TEST_OF(CopiaArquivo, CopyOntoItselfKeepsTheFile) {
    const QByteArray dados = bytesAleatorios(20000, 6);
    grava(em("mesmo.bin"), dados);
    EXPECT_FALSE(CopiaArquivo(em("mesmo.bin"), em("mesmo.bin")));
    EXPECT_FALSE(CopiaArquivo(em("mesmo.bin"), dir.path()));
    EXPECT_EQ(le(em("mesmo.bin")), dados);
}

TEST(TemAtributo, MapsFileProperties) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath("dados.txt");
    const QString somenteLeitura = dir.filePath("travado.txt");
    const QString oculto = dir.filePath(".oculto");
    const QString pasta = dir.filePath("pasta");
    const QString pastaOculta = dir.filePath(".config");
    grava(arquivo, "x");
    grava(somenteLeitura, "x");
    grava(oculto, "x");
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QDir().mkpath(pastaOculta));
    // No write bit for anyone makes the file read-only. Its folder stays writable, so the
    // temporary directory can still be removed.
    ASSERT_TRUE(QFile::setPermissions(somenteLeitura, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                          QFileDevice::ReadOther));

    struct Case {
        QString caminho;
        int bits;
        bool esperado;
    };
    // The answer is true only when all the asked bits are set. A read-only plain file has
    // faReadOnly and faArchive, so that pair is true, while faReadOnly with faDirectory is false.
    // Asking for 0 is true even for a missing path, as no bit is lacking. A leading dot makes a
    // name hidden, and a trailing slash does not change the result.
    for (const Case& c : {
             Case{arquivo, 0, true},
             Case{arquivo, faArchive, true},
             Case{arquivo, faReadOnly, false},
             Case{arquivo, faHidden, false},
             Case{arquivo, faDirectory, false},
             Case{arquivo, 0x04, false}, // no Linux counterpart: never set
             Case{somenteLeitura, faReadOnly, true},
             Case{somenteLeitura, faReadOnly | faArchive, true},
             Case{somenteLeitura, faReadOnly | faDirectory, false},
             Case{oculto, faHidden | faArchive, true},
             Case{pasta, faDirectory, true},
             Case{pasta + "/", faDirectory, true},
             Case{pasta, faArchive, false},
             Case{pasta, faHidden, false},
             Case{pastaOculta + "/", faHidden | faDirectory, true},
             Case{pasta + "/.", faHidden, false}, // names the folder itself
             Case{dir.filePath("nao_existe"), 0, true},
             Case{dir.filePath("nao_existe"), faReadOnly, false},
             Case{dir.filePath("nao_existe"), faDirectory, false},
             Case{"", faDirectory, false},
         })
        EXPECT_EQ(TemAtributo(c.caminho, c.bits), c.esperado)
            << c.caminho.toStdString() << " bits " << c.bits;
}

// Real processes: a copy of sleep under a name longer than the kernel's 15-character
// process name, so only the command line can match it.
class InstanciasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sleepPath = QStandardPaths::findExecutable("sleep");
        ASSERT_FALSE(sleepPath.isEmpty());
        // Unique per test process, as test programs may run side by side.
        nome = QStringLiteral("ProgramaDeTesteLongo%1").arg(QCoreApplication::applicationPid());
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Only the owner
    // may run the copy; a test that needs another user widens the permissions itself.
    QString copiaPrograma(const QString& nomeArquivo) {
        const QString destino = dir.filePath(nomeArquivo);
        EXPECT_TRUE(QFile::copy(sleepPath, destino));
        EXPECT_TRUE(QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner));
        return destino;
    }

    // The 300 seconds outlast the ten-second waits, so a copy does not end by itself while it is
    // being counted. Only a process that did start is handed to processos.
    void inicia(const QString& programa) {
        auto p = std::make_unique<QProcess>();
        p->start(programa, {"300"});
        ASSERT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
        processos.push_back(std::move(p));
    }

    // Runs after a failed assertion too. Waiting after the kill reaps the child, so it does not
    // linger as a zombie; a process the test already ended is harmless here.
    void TearDown() override {
        for (auto& p : processos) {
            p->kill();
            p->waitForFinished(10000);
        }
    }

    // Declared first and so destroyed last, after the processes whose program files it holds.
    QTemporaryDir dir;
    QString sleepPath;
    QString nome;
    std::vector<std::unique_ptr<QProcess>> processos;
};

using VerificaInstanciasTest = InstanciasTest;

TEST_OF(VerificaInstancias, CountsCopiesByCommandLineName) {
    const QString programa = copiaPrograma(nome);
    EXPECT_FALSE(ProgramaEmExecucao(nome));
    EXPECT_FALSE(VerificaInstancias(nome, 0));

    inicia(programa);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramaEmExecucao(nome); }, 10000));
    // Folder, letter case and a final ".exe" are all ignored in the comparison.
    for (const QString& variante : {nome, nome.toLower(), nome.toUpper(), nome + ".exe", nome + ".EXE",
                                    programa, programa.toUpper() + ".Exe"})
        EXPECT_TRUE(ProgramaEmExecucao(variante)) << variante.toStdString();
    // The fixed part of the name alone has 20 characters, so the first 15 are "ProgramaDeTeste",
    // just what the kernel keeps. The next check adds a letter, so neither a shorter nor a longer
    // name may match.
    EXPECT_FALSE(ProgramaEmExecucao(nome.left(15))) << "the kernel's short name must not count";
    EXPECT_FALSE(ProgramaEmExecucao(nome + "X"));
    EXPECT_TRUE(VerificaInstancias(nome, 0));
    // The number is a limit to be exceeded: one copy is more than 0 but not more than 1. With the
    // second copy below, 1 is exceeded and 2 is not.
    EXPECT_FALSE(VerificaInstancias(nome, 1)) << "one copy only";

    // A second copy whose file ends in ".exe" is the same program.
    inicia(copiaPrograma(nome + ".exe"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return VerificaInstancias(nome, 1); }, 10000));
    EXPECT_FALSE(VerificaInstancias(nome, 2));
    EXPECT_TRUE(VerificaInstancias(nome + ".EXE", 1));

    for (auto& p : processos) {
        p->kill();
        ASSERT_TRUE(p->waitForFinished(10000));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ProgramaEmExecucao(nome); }, 10000));
}

TEST_OF(VerificaInstancias, AnotherUsersCopyDoesNotCount) {
    if (::getuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
    // The copy must be reachable by that user.
    const auto aberto = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther;
    // A temporary directory is created for its owner only, and without the execute bit on it the
    // other user could not reach the program inside.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), aberto));
    const QString programa = copiaPrograma(nome);
    ASSERT_TRUE(QFile::setPermissions(programa, aberto));

    auto outro = std::make_unique<QProcess>();
    // Runs in the child between fork and exec. The group changes first, because after giving up
    // root the process may no longer change it. On failure _exit ends the child without running
    // the exit handlers inherited from the test program.
    outro->setChildProcessModifier([] {
        // nobody
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    });
    outro->start(programa, {"300"});
    ASSERT_TRUE(outro->waitForStarted(10000)) << outro->errorString().toStdString();
    // Taken before the move, which leaves outro empty.
    const qint64 pid = outro->processId();
    processos.push_back(std::move(outro));
    // Running under its own user and with its name before the check means anything.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The command line starts with the program path once the child has become that
            // program. The first number after Uid is the real user id. Both must hold, or the
            // false results below could come from a child that was not ready.
            QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            return cmd.open(QIODevice::ReadOnly) && cmd.readAll().startsWith(QFile::encodeName(programa)) &&
                   status.open(QIODevice::ReadOnly) && status.readAll().contains("\nUid:\t65534\t");
        },
        10000));
    EXPECT_FALSE(ProgramaEmExecucao(nome));
    EXPECT_FALSE(VerificaInstancias(nome, 0));

    // The same file now runs twice, once per user, yet the count must be 1.
    inicia(programa);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramaEmExecucao(nome); }, 10000));
    EXPECT_FALSE(VerificaInstancias(nome, 1)) << "only the copy of this user counts";
    EXPECT_EQ(ContaProgramas({nome}), QList<int>({1})) << "only the copy of this user counts";
}

// The second name starts with the first, so matching by prefix would give 3 instead of 2 for nome.
// Results come in the order of the names asked, with 0 for one that is not running.
TEST_F(InstanciasTest, SeveralNamesAreCountedInOnePass) {
    const QString outro = nome + "Campo";
    const QString ausente = nome + "Ausente";
    EXPECT_EQ(ContaProgramas({nome, outro, ausente}), QList<int>({0, 0, 0}));
    inicia(copiaPrograma(nome));
    inicia(copiaPrograma(nome + ".exe"));
    inicia(copiaPrograma(outro));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return VerificaInstancias(nome, 1) && ProgramaEmExecucao(outro); }, 10000));
    // Each name in any case and with or without ".exe"; a name asked twice counts twice.
    EXPECT_EQ(ContaProgramas({nome.toUpper(), outro + ".EXE", ausente, nome + ".exe"}),
              QList<int>({2, 1, 0, 2}));
    EXPECT_EQ(ContaProgramas({}), QList<int>());
}

// The test program is itself the running copy, so no child is started. As the caller is included,
// a program looking for another copy of itself has to ask for more than 1, not more than 0.
TEST_OF(VerificaInstancias, TheCallerCountsItself) {
    const QString argv0 = QCoreApplication::arguments().value(0);
    const QString proprio = QFileInfo(argv0).fileName();
    ASSERT_FALSE(proprio.isEmpty());
    EXPECT_TRUE(ProgramaEmExecucao(proprio));
    EXPECT_TRUE(ProgramaEmExecucao(argv0));
    EXPECT_TRUE(VerificaInstancias(proprio, 0));
}

} // namespace
