/*
 * Packs a folder into one package file, unpacks it again and compares the two folders. Most tests
 * run the windows inside this process, with the folder and file dialogs replaced by prepared
 * answers; the last one starts the real programs. Either way the outcome is read in two places:
 * the window's result or the exit code, and the ATZ.RET file in the app folder. The fixture lays
 * out source, destination and app folders side by side in one temporary folder, so stray files
 * there can be noticed.
 */
#include "tools/ResultadoAtz.h"
#include "tools/TFCompactador.h"
#include "tools/TFDescompactador.h"

#include "support/ArquivosTeste.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::tools {
namespace {

// The fixed seed gives the same bytes on every run. Random bytes hardly compress, so a package
// made from them stays large and takes real work.
QByteArray aleatorio(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(11);
    for (char& c : b)
        c = char(gen.bounded(256));
    return b;
}

class PacoteProgramasTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        app = tmp.filePath("app");
        // The blanks in this name and the next are deliberate: on the command line they have to be
        // written as stars.
        origem = tmp.filePath("minha pasta");
        destino = tmp.filePath("destino final");
        for (const QString& p : {app, origem, destino})
            ASSERT_TRUE(QDir().mkpath(p));
        // The three files differ in kind: 3800 bytes of repeating text that compress well, an
        // empty file, and 71680 random bytes that do not.
        test::gravaArquivo(origem + "/REPEXP.TDB",
                           QByteArray("\r\nDELETE FROM TBCLIENTE\r\nEnd Of File\r\n").repeated(100));
        test::gravaArquivo(origem + "/vazio.txt", {});
        test::gravaArquivo(origem + "/imagem.jpg", aleatorio(70 * 1024));
    }
    // Returns the whole file, so a comparison also catches leftover lines from an earlier result.
    QByteArray ret() { return test::lerArquivo(app + "/ATZ.RET"); }

    // Runs a window to its result, with the dialogs answered by the given texts.
    template <class Janela>
    QString roda(const QStringList& args, QStringList respostasPasta = {},
                 QStringList respostasArquivo = {}) {
        // Janela needs a constructor taking the app folder and the arguments, and the terminou
        // signal of JanelaPacote.
        Janela w(app, args);
        QStringList pedidos;
        // Each request is logged and takes the next answer. When the answers run out an empty name
        // is returned, which the window treats as a cancelled dialog.
        w.escolhePasta = [&](QWidget*) {
            pedidos << "pasta";
            return respostasPasta.isEmpty() ? QString() : respostasPasta.takeFirst();
        };
        w.escolheArquivo = [&](QWidget*) {
            pedidos << "arquivo";
            return respostasArquivo.isEmpty() ? QString() : respostasArquivo.takeFirst();
        };
        // The spy and both dialog hooks are in place before show, so neither an early request nor
        // an early result is missed.
        QSignalSpy fim(&w, &JanelaPacote::terminou);
        w.show();
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning QString cannot do.
        EXPECT_TRUE(test::waitFor([&] { return fim.count() > 0; }, 20000));
        // Replaced on each run, so a test checks the dialogs of one run before starting the next.
        dialogos = pedidos;
        return w.resultado();
    }

    QTemporaryDir tmp;
    QString app, origem, destino;
    QStringList dialogos;
};

TEST_OF(PacoteProgramas, CommandLineValues) {
    struct Case {
        const char* nome;
        QStringList args;
        QString pacote, pasta;
    };
    const Case cases[] = {
        {"none", {}, "", ""},
        {"two", {"/a/VQATZ.TQK", "/b/pasta"}, "/a/VQATZ.TQK", "/b/pasta"},
        {"star is a blank",
         {"/a/meu*pacote.TQK", "/b/minha*pasta*/"},
         "/a/meu pacote.TQK",
         "/b/minha pasta /"},
        {"three: the last is the folder", {"p.TQK", "ignorado", "/pasta"}, "p.TQK", "/pasta"},
        {"one", {"p.TQK"}, "p.TQK", ""},
    };
    for (const Case& c : cases) {
        const auto p = ParametrosPacote::CarregaParametro(c.args);
        EXPECT_EQ(p.pacote, c.pacote) << c.nome;
        EXPECT_EQ(p.pasta, c.pasta) << c.nome;
    }
}

TEST_OF(PacoteProgramas, ResultFileReplacesEarlierOnes) {
    // The old result has two lines, so appending to it or overwriting just its start would show in
    // the comparison. The ATZ.RE_ left beside it has to go as well.
    test::gravaArquivo(app + "/ATZ.RET", "ACAO=FINALIZOU\r\nlixo\r\n");
    test::gravaArquivo(app + "/ATZ.RE_", "velho");
    GeraArquivo(app, kAcaoCancelar);
    EXPECT_EQ(ret(), QByteArray("ACAO=CANCELAR\r\n"));
    EXPECT_FALSE(QFile::exists(app + "/ATZ.RE_"));
    EXPECT_THROW(GeraArquivo(tmp.filePath("nao-existe"), kAcaoCancelar), std::runtime_error);
}

TEST_OF(PacoteProgramas, PackAndUnpackWithStarsForBlanks) {
    const QString pacote = tmp.filePath("VQATZ.TQK");
    QString estrelas = origem;
    estrelas.replace(' ', '*');
    // The slash after the folder name must make no difference to the packing.
    EXPECT_EQ(roda<TFCompactador>({pacote, estrelas + "/"}), kAcaoFinalizou);
    // With both values on the command line, no dialog may open.
    EXPECT_EQ(dialogos, QStringList());
    EXPECT_EQ(ret(), QByteArray("ACAO=FINALIZOU\r\n"));
    QString destinoEstrelas = destino;
    destinoEstrelas.replace(' ', '*');
    EXPECT_EQ(roda<TFDescompactador>({pacote, "ignorado", destinoEstrelas}), kAcaoFinalizou);
    EXPECT_TRUE(test::pastasIguais(origem, destino));
}

TEST_OF(PacoteProgramas, NoParametersAsksInOrder) {
    const QString pacote = tmp.filePath("VQATZ.TQK");
    EXPECT_EQ(roda<TFCompactador>({}, {origem}, {pacote}), kAcaoFinalizou);
    // The packer asks for its source folder first, then the package; the unpacker below asks the
    // other way round, so each begins with what it reads.
    EXPECT_EQ(dialogos, QStringList({"pasta", "arquivo"}));
    EXPECT_TRUE(QFile::exists(pacote));
    EXPECT_EQ(roda<TFDescompactador>({}, {destino}, {pacote}), kAcaoFinalizou);
    EXPECT_EQ(dialogos, QStringList({"arquivo", "pasta"}));
    EXPECT_TRUE(test::pastasIguais(origem, destino));
}

TEST_OF(PacoteProgramas, CancellingADialogWritesCancelAndNoPackage) {
    const QString pacote = tmp.filePath("VQATZ.TQK");
    // Cancelling the first dialog ends the run without the second being asked. The next run
    // answers the folder and cancels the file instead.
    EXPECT_EQ(roda<TFCompactador>({}), kAcaoCancelar);
    EXPECT_EQ(dialogos, QStringList({"pasta"}));
    EXPECT_EQ(roda<TFCompactador>({}, {origem}), kAcaoCancelar);
    EXPECT_EQ(ret(), QByteArray("ACAO=CANCELAR\r\n"));
    EXPECT_FALSE(QFile::exists(pacote));
    EXPECT_EQ(roda<TFDescompactador>({}), kAcaoCancelar);
    EXPECT_EQ(dialogos, QStringList({"arquivo"}));
}

TEST_OF(PacoteProgramas, EmptyFolderFinishesAndRemovesAnOlderPackage) {
    const QString vazia = tmp.filePath("vazia");
    // An empty subfolder and a hidden file do not count as something to pack, so this folder is
    // treated as empty.
    ASSERT_TRUE(QDir().mkpath(vazia + "/sub"));
    test::gravaArquivo(vazia + "/.oculto", "x");
    const QString pacote = tmp.filePath("VQATZ.TQK");
    test::gravaArquivo(pacote, "pacote antigo");
    EXPECT_EQ(roda<TFCompactador>({pacote, vazia}), kAcaoFinalizou);
    // Finishing without a package also means that the older file under that name is gone, so a
    // caller cannot take it for the new one.
    EXPECT_FALSE(QFile::exists(pacote));
}

TEST_OF(PacoteProgramas, ErrorsEndInErroExec) {
    const QString pacote = tmp.filePath("VQATZ.TQK");
    EXPECT_EQ(roda<TFCompactador>({pacote, tmp.filePath("nao-existe")}), kAcaoErroExec);
    EXPECT_EQ(ret(), QByteArray("ACAO=ERROEXEC\r\n"));
    EXPECT_EQ(roda<TFDescompactador>({tmp.filePath("nao-existe.TQK"), destino}), kAcaoErroExec);
    // The length 10 is given because the text holds zero bytes; without it the array would end at
    // the first one.
    test::gravaArquivo(pacote, QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00..", 10) + QByteArray(4, 0));
    EXPECT_EQ(roda<TFDescompactador>({pacote, destino}), kAcaoErroExec);
    // A package that fails to unpack leaves no file in the destination, hidden ones included.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(tmp.filePath("..")) && QFileInfo(tmp.filePath("..")).isFile());
}

TEST_OF(PacoteProgramas, EscWhileWorkingStopsAndWritesOnlyCancel) {
    // Needs to be large: 24 MiB of random bytes keep the packer busy long enough for Esc to arrive
    // before it finishes.
    test::gravaArquivo(origem + "/grande.bin", aleatorio(24 * 1024 * 1024));
    const QString pacote = tmp.filePath("VQATZ.TQK");
    // Built here and not through roda, which returns after the result and leaves no moment to
    // press a key.
    TFCompactador w(app, {pacote, origem});
    QSignalSpy fim(&w, &JanelaPacote::terminou);
    w.show();
    // Once the work reports progress, Esc.
    ASSERT_TRUE(test::waitFor([&] { return w.trabalhando() && w.P->value() > 0; }, 20000));
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_TRUE(test::waitFor([&] { return fim.count() > 0; }, 20000));
    EXPECT_EQ(w.resultado(), kAcaoCancelar);
    EXPECT_EQ(ret(), QByteArray("ACAO=CANCELAR\r\n"));
    EXPECT_FALSE(QFile::exists(pacote));
    // Lists files directly in the temporary folder, so a half-written package or a work file under
    // another name would also be found.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Exactly one result: nothing comes after.
    QTest::qWait(50);
    // The wait before this processes events, which gives a second, late result the chance to be
    // counted.
    EXPECT_EQ(fim.count(), 1);
}

// The programs themselves, started as a caller starts them; they write ATZ.RET into the
// install root.
class ProgramasTest : public PacoteProgramasTest {
protected:
    // Returns the exit code, or -1 after a crash or a failed start, so that neither can pass for
    // the 0 or 1 the test expects.
    int executa(const char* programa, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes the app folder the program's install root, which is where ret() looks for ATZ.RET.
        env.insert("VELMORA_HOME", app);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        // QProcess starts the program without a shell, so the stars in the arguments arrive as
        // written and are not expanded to file names.
        p.start(QString::fromUtf8(programa), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

using PacoteProgramasLinhaComandoTest = ProgramasTest;

TEST_OF(PacoteProgramasLinhaComando, CommandLineTable) {
    const QString pacote = tmp.filePath("meu pacote.TQK");
    QString p = pacote, o = origem, d = destino;
    p.replace(' ', '*');
    o.replace(' ', '*');
    d.replace(' ', '*');
    EXPECT_EQ(executa(VELMORA_COMPACTADOR, {p, o}), 0);
    EXPECT_EQ(ret(), QByteArray("ACAO=FINALIZOU\r\n"));
    EXPECT_EQ(executa(VELMORA_DESCOMPACTADOR, {p, "ignorado", d}), 0);
    EXPECT_EQ(ret(), QByteArray("ACAO=FINALIZOU\r\n"));
    EXPECT_TRUE(test::pastasIguais(origem, destino));
    // Written under the real name with its blank; p, with the star, leads the program to this same
    // file. A bad package ends with exit code 1 and ERROEXEC.
    test::gravaArquivo(pacote, "lixo");
    EXPECT_EQ(executa(VELMORA_DESCOMPACTADOR, {p, d}), 1);
    EXPECT_EQ(ret(), QByteArray("ACAO=ERROEXEC\r\n"));
}

} // namespace
} // namespace velmora::tools
