/*
 * Drives the program's main window through Google Test as a user would: it presses ribbon buttons,
 * closes screens and reads back the status bar, the child windows and the messages shown. Tests of
 * the fixture share one setup, a temporary install whose configuration rows are committed before
 * the window loads them; the others build their own install or window. A press is normally
 * preceded by a grant of the button's option, and what it opens is found either in the area of
 * child windows or as the active modal dialog. Since a modal dialog blocks the press that opened
 * it, whatever closes it is armed beforehand. The start tests keep the order of the program: write
 * the connection file, warm up the databases, then connect the window.
 */
#include "shell/TFPrincipal.h"
#include "core/ConnectCfg.h"
#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/ListaProdutos.h"
#include "registries/RegistraTelas.h"
#include "registries/TFCadMarca.h"
#include "registries/TFCadRegiao.h"
#include "registries/TFPesCliGen.h"
#include "registries/TFPesqPro.h"
#include "shell/Instalacao.h"
#include "shell/ProgramaVelmora.h"
#include "shell/TFConfiguracoes.h"
#include "support/ConfereLarguras.h"
#include "support/ConfereRotulos.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/TestKit.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/Icones.h"
#include "ui/Ribbon.h"
#include "ui/RibbonDados.h"
#include "ui/TFPesquisa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Buttons that do something other than open their screen, tested on their own.
bool especial(const BotaoRibbon& b) {
    // Without an option code there is nothing to refuse or grant, so the two-press check of the
    // ribbon cannot apply. "Danfe View" does have a code but leads to an external program instead
    // of a screen, so it is picked out by its caption.
    return b.codigo.isEmpty() || b.legenda == "Danfe View";
}

// The program's own main window with its registered screens, configured from a
// fresh install, ANA logged in.
class TFPrincipalTest : public JanelaTest {
protected:
    // The function given to the base prepares the install and hands back the window. Its order
    // matters: connection file, then rows in both databases, then the window, its registrations
    // and last the load that reads all of it.
    TFPrincipalTest()
        : JanelaTest(
              {.usuario = 1, .mostra = false, .msgs = false, .cria = [](TempInstall& install) {
                   // Mode "L" with this path leads to the main database of the temporary install;
                   // the file is not looked for under a real drive C.
                   ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
                   Database local = Database::attach(install.localPath());
                   Transaction tl(local);
                   Query(tl, "INSERT INTO TBCONFIG (TERMINAL) VALUES (7)").exec();
                   // An uncommitted row would be invisible to the window, which reads through
                   // another attachment.
                   tl.commit();
                   Database main = Database::attach(install.mainPath());
                   Transaction tm(main);
                   Query(tm, "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('Empresa')").exec();
                   tm.commit();
                   auto* w = new vq::TFPrincipal;
                   // Without this the registry buttons would open the window of screens still to
                   // come instead of their own screens.
                   RegistraTelasCadastros(*w);
                   w->CarregaConfiguracoes(true);
                   return static_cast<PrincipalBase*>(w);
               }}) {}
    // Finds a child by the "telaRibbon" property of its widget, not by its C++ class, so a
    // placeholder window is found under the name of the screen it stands in for. Returns nullptr
    // when no open child carries the name, which the tests also use to prove that nothing opened.
    QWidget* filhaAberta(const QString& classe) const {
        for (QMdiSubWindow* sub : w_.areaFilhas()->subWindowList())
            if (sub->widget() && sub->widget()->property("telaRibbon").toString() == classe)
                return sub->widget();
        return nullptr;
    }

    // Initialised after the base is constructed, so the window made by the function above already
    // exists here. It is a reference: the fixture's member does not own the window.
    vq::TFPrincipal& w_ = principal<vq::TFPrincipal>();
};

} // namespace

TEST_OF(TFPrincipal, StatusBarAfterTheConfigurationLoad) {
    // The 7 inserted by the fixture, padded to three digits.
    EXPECT_EQ(w_.painel(0), "TERM.:007");
    EXPECT_EQ(w_.painel(1), "Conectado: LOCALMENTE");
    // The clock text changes while the test runs, so only the separator of day, month and year is
    // looked for.
    EXPECT_TRUE(w_.painel(3).contains(" DE "));
    EXPECT_EQ(w_.ribbon()->abas(),
              (QStringList{"Cadastros", "Tabelas", "Faturamento", "Financeiro", "Relatórios", "Consultas",
                           "Gráficos", "Utilitários", "Ajuda"}));
}

TEST_OF(TFPrincipal, TheStartLoadsNoNetworkLibrary) {
    // Loaded at the first use of the network: a start without it is quicker.
    w_.show();
    // Checked with the window already shown, so that neither building nor showing it may pull the
    // library in.
    EXPECT_FALSE(bibliotecaCarregada("libcurl"));
}

// Presses each ordinary button twice on the same window, first without the option and then with
// it. The second press can only succeed if the right is looked up at the press itself and not
// remembered from the start or from the refusal.
TEST_OF(TFPrincipal, EveryButtonChecksItsOptionAtEachPress) {
    w_.show();
    for (const BotaoRibbon& b : BotoesRibbon()) {
        if (especial(b)) continue;
        QToolButton* botao = w_.botao(b.aba, b.grupo, b.legenda);
        ASSERT_NE(botao, nullptr) << b.legenda.toStdString();
        EXPECT_EQ(botao->toolTip(), b.dica);
        {
            // Lives only for the refused press: the expected refusal must not be pending when the
            // allowed press runs.
            FakeMessages msgs;
            msgs.expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
            botao->click();
            EXPECT_EQ(filhaAberta(b.tela), nullptr) << "refused: " << b.legenda.toStdString();
        }
        concede(b.codigo);
        // Modal screens are closed as soon as they are up.
        QString modal;
        // A modal screen keeps click() from returning, so it has to be closed from inside its own
        // event loop. The timer still fires there every 20 ms, provided it was started before the
        // press.
        QTimer fecha;
        fecha.setInterval(20);
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                // Drops the namespace so that the name compares with the button table:
                // "velmora::TFAbout" becomes "TFAbout".
                modal = QString::fromLatin1(m->metaObject()->className()).section("::", -1);
                m->close();
            }
        });
        fecha.start();
        botao->click();
        // A screen counts as opened in either form. A child window is still there after the press,
        // while a modal one is already closed and has left only its name.
        EXPECT_TRUE(filhaAberta(b.tela) != nullptr || modal == b.tela)
            << "allowed: " << b.legenda.toStdString();
    }
}

TEST_OF(TFPrincipal, ASecondPressBringsTheOpenScreenForward) {
    w_.show();
    // Two screens still to come: each opens the window that says so.
    concede("07.02.01");
    concede("07.02.02");
    QToolButton* enviar = w_.botao("Faturamento", "Gerencial", "Enviar");
    enviar->click();
    w_.botao("Faturamento", "Gerencial", "Faturar")->click();
    // The third press is for a screen that is already open: two windows must remain, not three,
    // and the first one must be active again although "Faturar" was opened after it.
    enviar->click();
    EXPECT_EQ(w_.areaFilhas()->subWindowList().size(), 2);
    EXPECT_EQ(w_.areaFilhas()->activeSubWindow()->widget()->property("telaRibbon"), "TFEnviarPedidos");
    auto* aviso = filhaAberta("TFEnviarPedidos")->findChild<QLabel*>("LblAviso");
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->text().contains("Enviar"));
}

// The main window knows no subsystem's screens: what a subsystem registers opens,
// and a window without that registration opens the window of screens still to come.
TEST(TFPrincipalRegistro, ScreensComeFromTheSubsystemsThatRegisterThem) {
    // Registration is a call on one window, so two plain windows are enough here; no install,
    // login or configuration is needed to ask for a factory.
    vq::TFPrincipal semCadastros;
    EXPECT_FALSE(semCadastros.fabricaDaTela("TFCadCliente"));
    EXPECT_TRUE(semCadastros.fabricaDaTela("TFAbout")) << "the shell's own screens";
    vq::TFPrincipal comCadastros;
    RegistraTelasCadastros(comCadastros);
    for (const char* tela : {"TFCadCliente", "TFCadProdutos", "TFConsultaProRep", "TFCadMarca"})
        EXPECT_TRUE(comCadastros.fabricaDaTela(tela)) << tela;
}

TEST_OF(TFPrincipal, HelpButtonsOpenTheirDialogsWithoutACheck) {
    Cp1252::writeLines(InstallRoot::file("LogAlt.Txt"), {"3.0 - primeira versão"});
    const struct {
        const char* grupo;
        const char* legenda;
        const char* classe;
    } casos[] = {
        {"Ajuda do VQ", "Sobre", "velmora::TFAbout"},
        {"Ajuda do VQ", "Alterações da versão", "velmora::TFAltVersao"},
    };
    // Searched by caption in the button table, so that its tab and group come from there and the
    // test does not depend on where the button sits.
    const BotaoRibbon* imp = nullptr;
    for (const BotaoRibbon& b : BotoesRibbon())
        if (b.legenda == "Configurar tipo de impressão") imp = &b;
    ASSERT_NE(imp, nullptr);
    // Presses a button and returns the class of the dialog that came up. The closing of the dialog
    // is arranged before the press, since the press returns only once the dialog is gone. If none
    // appeared, value(0) gives an empty string and the comparison fails without reading past the
    // list. No option is granted beforehand, which is the point of the test.
    auto abertoPor = [&](QToolButton* botao) {
        const auto visto = aoAbrirModal("QDialog", [](QWidget* m) { m->close(); });
        botao->click();
        return visto->classes.value(0);
    };
    for (const auto& c : casos)
        EXPECT_EQ(abertoPor(w_.botao("Ajuda", QString::fromUtf8(c.grupo), QString::fromUtf8(c.legenda))),
                  c.classe);
    EXPECT_EQ(abertoPor(w_.botao(imp->aba, imp->grupo, imp->legenda)), "velmora::TFSelecionaImp");
}

// Only the letters a to z are raised, so accented ones keep their small form: "sábado" gives
// "SáBADO" and "março" gives "MARçO". Day, hour, minute and second take two digits, as in 7 to
// "07" and 9:0:5 to "09:00:05".
TEST(TFPrincipalRelogio, WeekdayAndMonthInCapitalsOfAToZ) {
    const struct {
        QDateTime quando;
        const char* texto;
    } casos[] = {
        {QDateTime(QDate(2015, 2, 2), QTime(14, 3, 27)), "SEGUNDA-FEIRA, 02 DE FEVEREIRO DE 2015 - 14:03:27"},
        {QDateTime(QDate(2026, 3, 7), QTime(9, 0, 5)), "SáBADO, 07 DE MARçO DE 2026 - 09:00:05"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(vq::TFPrincipal::textoRelogio(c.quando), QString::fromUtf8(c.texto));
}

TEST_OF(TFPrincipal, ClosingAsksFirst) {
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma saída do sistema?", false);
        // The event is sent directly, so the answer can be read from it and the window stays in
        // place for the second half of the test.
        QCloseEvent e;
        QApplication::sendEvent(&w_, &e);
        // A close event starts out accepted, so false here means that the window itself turned it
        // down after the answer "no".
        EXPECT_FALSE(e.isAccepted());
        ASSERT_EQ(msgs.shown().size(), 1);
        EXPECT_TRUE(msgs.shown()[0].defaultYes);
    }
    FakeMessages msgs;
    msgs.expect(MessageKind::Question, "Confirma saída do sistema?", true);
    QCloseEvent e;
    QApplication::sendEvent(&w_, &e);
    EXPECT_TRUE(e.isAccepted());
}

TEST_OF(TFPrincipal, DanfeViewStartsTheViewerOnAPrivateCopy) {
    // A viewer that records the file it was given.
    const QString registro = install_.root() + "/visualizou.txt";
    const QString viewer = install_.root() + "/viewer.sh";
    {
        QFile f(viewer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script copies under a temporary name and renames at the end, so the awaited file
        // appears only when its content is complete. "$1" is quoted because the path handed over
        // may hold spaces, and each %1 in the text is replaced by the same path.
        f.write(QString("#!/bin/sh\ncp \"$1\" '%1.tmp' && mv '%1.tmp' '%1'\n").arg(registro).toUtf8());
    }
    // A new file is not executable, and the program could not start the script without this.
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The settings object is a temporary: it writes the value to the file as it is destroyed at
    // the end of this statement, before the window reads it.
    QSettings(InstallRoot::file("Velmora.ini"), QSettings::IniFormat).setValue("DanfeView/Programa", viewer);

    // The space in the name checks that the path reaches the viewer as one argument.
    const QString nota = install_.root() + "/nota fiscal.xml";
    {
        QFile f(nota);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<NFe>conteúdo</NFe>");
    }
    EXPECT_TRUE(w_.abreDanfe(nota));
    // A true result tells only that the viewer was started, not that it is done; its output is
    // awaited for up to 10 seconds.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(registro); }, 10000));
    QFile copia(registro);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("<NFe>conteúdo</NFe>"));

    FakeMessages msgs;
    // With a viewer configured, a note that does not exist is the only thing wrong, so this
    // message concerns the note.
    msgs.expect(MessageKind::Error, "Erro ao processar arquivo da NFe!");
    EXPECT_FALSE(w_.abreDanfe(install_.root() + "/nao-existe.xml"));
}

TEST_OF(TFPrincipal, DanfeViewWithoutTheViewerSaysSoAndWhereToNameIt) {
    w_.show();
    concede("06.01.07");
    // The path the message has to name while Velmora.ini sets no other viewer.
    const QString padrao = InstallRoot::file("DANFEView");
    const QString aviso = "O visualizador de NFe não está instalado (\"%1\" não foi encontrado).\r"
                          "Informe o programa em DanfeView/Programa no arquivo Velmora.ini.";
    // A file dialog coming up instead is closed, so that the test fails rather than waits.
    bool dialogo = false;
    QTimer fecha;
    fecha.setInterval(20);
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            // Remembers that something modal came up. The press should end in the message alone,
            // before a file is asked for.
            dialogo = true;
            m->close();
        }
    });
    fecha.start();
    {
        // The first case leaves DanfeView/Programa unset and goes through the button; the later
        // ones set it and call abreDanfe directly, so the missing viewer has to be noticed on both
        // ways.
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, aviso.arg(padrao));
        w_.botao("Utilitários", "Funcional", "Danfe View")->click();
        EXPECT_TRUE(msgs.verifyAllShown());
        EXPECT_FALSE(dialogo) << "no file is chosen for a viewer that is not there";
    }

    // The note exists, so the message about a missing viewer cannot be confused with the one about
    // an unreadable note.
    const QString nota = install_.root() + "/nota.xml";
    {
        QFile f(nota);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<NFe/>");
    }
    // A full path and a bare name, neither leading to a program. The message must repeat the
    // configured text as it was written, not the default path.
    for (const QString& programa :
         {install_.root() + "/sem-visualizador", QString("visualizador-que-nao-ha")}) {
        SCOPED_TRACE(programa.toStdString());
        QSettings(InstallRoot::file("Velmora.ini"), QSettings::IniFormat)
            .setValue("DanfeView/Programa", programa);
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, aviso.arg(programa));
        EXPECT_FALSE(w_.abreDanfe(nota));
        EXPECT_TRUE(msgs.verifyAllShown());
    }
}

// Copies of the system's sleep command stand in for running programs, since a process goes by the
// name of the file it was started from.
TEST(ProgramaVelmora, RefusesASecondCopyAndARunningFieldEdition) {
    TempInstall install(0);
    // Starts a process under the given name and waits until it runs, since a check made earlier
    // might not find it. The argument is in seconds: long enough for the checks, and a limit
    // should the test break off. The caller takes ownership of the pointer.
    auto roda = [&](const QString& nome) {
        const QString exe = install.root() + "/" + nome;
        QFile::copy("/bin/sleep", exe);
        auto* p = new QProcess;
        p->start(exe, {"30"});
        p->waitForStarted();
        return p;
    };
    // The process id makes the name unique, so test programs running side by side do not see each
    // other's copies.
    const QString nome = QString("VelmoraTeste%1").arg(QCoreApplication::applicationPid());
    {
        FakeMessages msgs;
        EXPECT_TRUE(VerificaInicioVelmora(nome)) << "nothing else runs";
    }
    // Two processes of the same name, which is the state a second start would produce.
    std::unique_ptr<QProcess> a(roda(nome)), b(roda(nome));
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information,
                    "Sistema em andamento. Favor verifique seu estado de execução.");
        EXPECT_FALSE(VerificaInicioVelmora(nome));
    }
    // Leaves a single process of the name, so that the next refusal must come from the "Trovela"
    // one, as its message shows. Waiting for the end also clears the killed process from the
    // system's process list.
    b->kill();
    b->waitForFinished();
    std::unique_ptr<QProcess> campo(roda("Trovela"));
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information,
                    "VQx (Trovela) encontra-se em execução. \rFavor fechar e tentar novamente.");
        EXPECT_FALSE(VerificaInicioVelmora(nome));
    }
    for (auto* p : {a.get(), campo.get()}) {
        p->kill();
        p->waitForFinished();
    }
}

// Only the local database exists and the connection file names a main one that does not. The
// connection step must report the error and then the advice, each once, leave the user logged out
// and still use up the local attachment that was warmed.
TEST(ProgramaVelmora, AStartWithoutItsDatabaseSaysWhatToDoOnce) {
    TempInstall install(TempInstall::Local);
    ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\NAOEXISTE.FDB"}.write(InstallRoot::connectCfg());
    // The warm-up opens the local database only; the missing one fails at the step.
    AqueceMotorVelmora();
    vq::TFPrincipal w;
    FakeMessages msgs;
    // The two messages are expected in this order. The first is matched by its beginning only,
    // because the rest of the database error depends on the path.
    msgs.expectStartingWith(MessageKind::Error, "Alerta de erro!\rDescrição: I/O error")
        .expect(MessageKind::Error, MensagemFalhaConexao());
    EXPECT_FALSE(ConectaPrincipal(w));
    EXPECT_TRUE(MensagemFalhaConexao().contains(InstallRoot::connectCfg()));
    QFile log(InstallRoot::errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // A block of the log has a ruled line above and below, so two lines are one block; four would
    // mean that the same failure was logged twice.
    EXPECT_EQ(log.readAll().count("================================================================"), 2)
        << "one block in the error log";
    EXPECT_FALSE(w.Logado);
    EXPECT_EQ(Database::warmedUp(), 0) << "the local attachment was taken";
}

// What the warm-up opens: the files the start connects to, only those there already
// (a first start builds the missing ones itself).
TEST(ProgramaVelmora, TheWarmUpOpensTheDatabasesOfTheStartThatExist) {
    const struct {
        // Flags for the databases that the temporary install creates; 0 creates none.
        int bancos;
        const char* tpConnect; // nullptr: no connection file
        const char* path;
        // Short names instead of paths, which are known only once each case has its install. Their
        // order counts, as the lists are compared element by element.
        QStringList esperados;
    } casos[] = {
        {TempInstall::Local | TempInstall::Main, "L", "C:\\VELMORA\\DADOS\\VELMORA.FDB", {"local", "main"}},
        {TempInstall::Local | TempInstall::Main, nullptr, "", {"local"}},
        {TempInstall::Local | TempInstall::Main, "S", "/srv/VELMORA.FDB", {"local"}},
        {TempInstall::Local | TempInstall::Main, "L", "C:\\VELMORA\\DADOS\\NAOEXISTE.FDB", {"local"}},
        {TempInstall::Local | TempInstall::Main, "L", "D:\\OUTRA\\VELMORA.FDB", {"local"}},
        {TempInstall::Main, "L", "C:\\VELMORA\\DADOS\\VELMORA.FDB", {"main"}},
        {0, "L", "C:\\VELMORA\\DADOS\\VELMORA.FDB", {}},
        {0, nullptr, "", {}},
    };
    for (const auto& c : casos) {
        TempInstall install(c.bancos);
        // The server name is filled in for the "L" cases too and must not matter there. In the "S"
        // case only the local database is expected, as the main one is not a file of this install.
        if (c.tpConnect) ConnectCfg{c.tpConnect, "servidor", c.path}.write(InstallRoot::connectCfg());
        QStringList esperados;
        for (const QString& e : c.esperados)
            esperados << (e == "local" ? install.localPath() : install.mainPath());
        EXPECT_EQ(BancosDoInicio(), esperados)
            << c.bancos << " " << (c.tpConnect ? c.tpConnect : "-") << " " << c.path;
    }
}

// A normal start: the connection step takes both warmed attachments and reads the
// settings through them.
TEST(ProgramaVelmora, ANormalStartTakesTheWarmedAttachmentsAndReadsTheSettings) {
    TempInstall install(TempInstall::Local | TempInstall::Main);
    ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
    // Each pass attaches, commits and lets go of its database again, so the attachments counted
    // below come from the warm-up and not from this preparation.
    for (const auto& [banco, sql] :
         {std::pair{install.localPath(), "INSERT INTO TBCONFIG (TERMINAL) VALUES (7)"},
          std::pair{install.mainPath(), "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('Empresa')"}}) {
        Database db = Database::attach(banco);
        Transaction tr(db);
        Query(tr, sql).exec();
        tr.commit();
    }
    AqueceMotorVelmora();
    // Counted before the window exists, which shows that the warm-up opened them; the 0 after the
    // connection step then shows that they were handed over.
    EXPECT_EQ(Database::warmedUp(), 2);
    vq::TFPrincipal w;
    ASSERT_TRUE(ConectaPrincipal(w));
    EXPECT_EQ(Database::warmedUp(), 0) << "both taken, none left open";
    // The names tell that each attachment went to its own member and that the two were not
    // swapped.
    EXPECT_EQ(w.FbLocal.name(), install.localPath());
    EXPECT_EQ(w.FbData.name(), install.mainPath());
    EXPECT_EQ(w.painel(0), "TERM.:007");
    EXPECT_EQ(w.painel(1), "Conectado: LOCALMENTE");
    EXPECT_EQ(w.RazaoSocEmp, "Empresa");
}

// A first start: nothing to warm up; the install preparation builds both databases
// and the connection step opens them.
TEST(ProgramaVelmora, AFirstStartStillCreatesTheDatabases) {
    TempInstall install(0);
    AqueceMotorVelmora();
    EXPECT_EQ(Database::warmedUp(), 0);
    // Has to come between the warm-up and the connection: the databases do not exist before it,
    // and the window needs them after it.
    ASSERT_TRUE(Instalacao::prepara(install.root()));
    vq::TFPrincipal w;
    ASSERT_TRUE(ConectaPrincipal(w));
    EXPECT_TRUE(w.FbLocal.connected());
    EXPECT_TRUE(w.FbData.connected());
    EXPECT_EQ(w.painel(0), "TERM.:001");
    EXPECT_FALSE(w.RazaoSocEmp.isEmpty()) << "the demo company";
}

// "&Sair" of a screen opened from the ribbon closes its frame with it: no empty
// frame stays behind in the work area.
TEST_OF(TFPrincipal, LeavingAScreenClosesItsFrame) {
    w_.show();
    const struct {
        const char* aba;
        const char* grupo;
        const char* legenda;
        const char* codigo;
        // The object name of the leave button, which differs from screen to screen.
        const char* sair;
    } casos[] = {
        {"Cadastros", "Principal", "Clientes", "01.04", "cxButton7"},
        {"Cadastros", "Principal", "Representadas", "01.02", "BtSair"},
        {"Cadastros", "Principal", "Produtos", "01.03", "BtSair"},
        {"Cadastros", "Principal", "Vendedores", "01.05", "BtSair"},
        {"Cadastros", "Principal", "Usuários", "01.01", "BtnSair"},
        {"Cadastros", "Principal", "Transportadoras", "01.06", "BitBtn5"},
        {"Tabelas", "Básicas", "Estados", "02.01", "cxButton5"},
        {"Tabelas", "Básicas", "Categorias", "02.04", "BitBtn5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.legenda);
        concede(c.codigo);
        w_.botao(QString::fromUtf8(c.aba), QString::fromUtf8(c.grupo), QString::fromUtf8(c.legenda))->click();
        // One window exactly: the case before has gone completely, so the first in the list is the
        // screen just opened.
        ASSERT_EQ(w_.areaFilhas()->subWindowList().size(), 1);
        QWidget* tela = w_.areaFilhas()->subWindowList().constFirst()->widget();
        auto* sair = tela->findChild<QAbstractButton*>(c.sair);
        ASSERT_NE(sair, nullptr);
        sair->click();
        // The frame may go only when the event loop runs again, so it is awaited. This also gives
        // the next case an empty work area.
        EXPECT_TRUE(waitFor([&] { return w_.areaFilhas()->subWindowList().isEmpty(); }));
    }
}

// The registries open in a fixed frame with the system menu only: no minimise or
// maximise button; screens without a frame of their own keep the standard one.
TEST_OF(TFPrincipal, RegistriesOpenInAFixedFrame) {
    w_.show();
    const struct {
        const char* aba;
        const char* grupo;
        const char* legenda;
        const char* codigo;
        // True for a frame without minimise and maximise buttons. "Enviar" is the counter-example:
        // a screen still to come, which must keep both.
        bool fixa;
    } casos[] = {
        {"Tabelas", "Básicas", "Estados", "02.01", true},
        {"Tabelas", "Básicas", "Categorias", "02.04", true},
        {"Faturamento", "Gerencial", "Enviar", "07.02.01", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.legenda);
        concede(c.codigo);
        w_.botao(QString::fromUtf8(c.aba), QString::fromUtf8(c.grupo), QString::fromUtf8(c.legenda))->click();
        // Read right after the press, while the window just opened is the active one.
        QMdiSubWindow* sub = w_.areaFilhas()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        const Qt::WindowFlags f = sub->windowFlags();
        EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), !c.fixa);
        EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), !c.fixa);
        EXPECT_TRUE(f.testFlag(Qt::WindowSystemMenuHint));
        sub->close();
    }
}

namespace {

// In the process of the death test a failed check is an exit code of its own.
void exige(bool condicao, const char* oque) {
    if (condicao) return;
    std::fprintf(stderr, "falhou: %s\n", oque);
    std::exit(2);
}

// The main window goes with one list of each kind open, as when the program ends.
void fechaComListasAbertas() {
    TempInstall install(TempInstall::Main | TempInstall::Local);
    ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
    {
        Database local = Database::attach(install.localPath());
        local.executeImmediate("INSERT INTO TBCONFIG (TERMINAL) VALUES (1)");
        Database main = Database::attach(install.mainPath());
        for (const char* sql : {
                 "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('Empresa')",
                 "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (1, 'ANA')",
                 "INSERT INTO TBREPRESENTADAS (CODREP) VALUES (1)",
                 // More rows than a grid reads at once: the lists stay partly read.
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) DO BEGIN "
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (:I, 'CLIENTE ' || :I); "
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO) VALUES (1, 'P' || :I, 'PRODUTO ' || :I); "
                 "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (:I, 'MARCA ' || :I); "
                 "INSERT INTO TBREGIAO (CODREGIAO, NOMEREGIAO) VALUES (:I, 'REGIAO ' || :I); "
                 "I = I + 1; END END",
             })
            main.executeImmediate(sql);
    }
    auto* w = new vq::TFPrincipal;
    w->CarregaConfiguracoes(true);
    // The login is set directly, for the user ANA inserted above, so no login dialog has to be
    // answered.
    w->CodUsuario = 1;
    w->Logado = true;
    w->show();

    TFPesCliGen* clientes = FPesCliGen();
    clientes->show();
    clientes->cxButton1Click();
    // Rows left to fetch prove that the query is still open when the window goes. With a list read
    // to its end the test would miss the case it is meant for.
    exige(clientes->dados()->canFetchMore({}), "a busca de clientes com a lista lida em parte");

    CodRepPesqPro = 0;
    auto* produtos = new TFPesqPro(w);
    produtos->show();
    exige(produtos->Pesquisa(), "a busca de produtos com lista");

    QPointer<TFCadMarca> marcas;
    // The pointer starts empty and is filled by the call. As a QPointer it turns null should the
    // screen be destroyed, so it never refers to a dead object.
    w->OpcaoClick(marcas);
    marcas->cxButton6Click();
    exige(marcas && marcas->consultaAberta(), "a grade de marcas aberta");

    QPointer<TFCadRegiao> regioes;
    w->OpcaoClick(regioes);
    // Arranged before the search is pressed, because the search dialog would otherwise wait for an
    // answer that nobody gives.
    aoAbrirModal<TFPesquisa>([](TFPesquisa& d) { d.reject(); });
    regioes->BtPesqClick();

    // The moment under test: the screens and dialogs hold queries on the window's connections, so
    // they have to end before those connections do.
    delete w;
    std::exit(0);
}

} // namespace

TEST(TFPrincipalEncerramento, ScreensAndDialogsEndBeforeTheirConnections) {
    // A process of its own, started afresh: an abort there is the failure.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(fechaComListasAbertas(), testing::ExitedWithCode(0), "");
}

namespace {

// The main window as a 1366×768 screen shows it.
void telaPequena(QWidget* w) {
    w->resize(1366, 768);
    w->show();
    ASSERT_TRUE(waitFor([&] { return w->isVisible() && w->width() == 1366; }));
}

} // namespace

// Every caption of the ribbon shows whole, and every button of every tab fits a
// 1366-pixel screen: none is squeezed below the width its caption needs.
TEST_OF(TFPrincipal, RibbonCaptionsWholeAtA1366Screen) {
    telaPequena(&w_);
    Ribbon* r = w_.ribbon();
    for (const QString& aba : r->abas()) {
        r->setAbaAtual(aba);
        // A tab's buttons are made when it is first shown and laid out right after.
        EXPECT_TRUE(waitFor([&] {
            for (const BotaoRibbon& b : BotoesRibbon())
                if (b.aba == aba) {
                    QToolButton* x = w_.botao(b.aba, b.grupo, b.legenda);
                    if (x->height() == 0 || !r->rect().contains(QRect(x->mapTo(r, QPoint(0, 0)), x->size())))
                        return false;
                }
            return true;
        }));
        for (const BotaoRibbon& b : BotoesRibbon()) {
            if (b.aba != aba) continue;
            SCOPED_TRACE(b.legenda.toStdString());
            QToolButton* botao = w_.botao(b.aba, b.grupo, b.legenda);
            ASSERT_NE(botao, nullptr);
            ASSERT_TRUE(botao->isVisible());
            // Less than the size hint means that the layout squeezed the button.
            EXPECT_GE(botao->width(), botao->sizeHint().width());
            const QFontMetrics fm = botao->fontMetrics();
            // The caption takes at most two lines: no word is cut, and the whole
            // caption fits twice the button's width.
            for (const QString& palavra : b.legenda.split(' '))
                EXPECT_LE(fm.horizontalAdvance(palavra), botao->width());
            // Both limits are needed. On a button 80 pixels wide a caption of 150 passes this one,
            // yet a single word of 90 in it would be cut and fails the check per word above.
            EXPECT_LE(fm.horizontalAdvance(b.legenda), 2 * botao->width());
            EXPECT_GE(botao->height(), 2 * fm.height());
            // Position in the ribbon's coordinates: a button knows only its place within its own
            // parent, which cannot be compared with the ribbon's rectangle.
            const QRect noRibbon(botao->mapTo(r, QPoint(0, 0)), botao->size());
            EXPECT_TRUE(r->rect().contains(noRibbon))
                << "outside the ribbon at x " << noRibbon.x() << " y " << noRibbon.y() << " h "
                << noRibbon.height() << " ribbon h " << r->height();
        }
    }
}

// Each button shows its own picture from the icon theme: none is missing and no two
// look the same.
TEST_OF(TFPrincipal, EachRibbonButtonHasItsOwnThemeIcon) {
    // Must come before the icons are looked at, and the skip below keeps a machine without the
    // theme from failing for that reason alone.
    PreparaTemaIcones();
    if (!QFile::exists(QStringLiteral("/usr/share/icons/%1/index.theme").arg(kTemaIcones)))
        GTEST_SKIP() << "icon theme not installed";
    // Two records, as two kinds of duplicate are possible: the same icon name on two buttons, or
    // different names that yield the same picture. Each maps to the caption of the first button
    // that had it, for the failure text.
    QHash<QString, QString> nomes;
    QHash<QByteArray, QString> imagens;
    for (const BotaoRibbon& b : BotoesRibbon()) {
        SCOPED_TRACE(b.legenda.toStdString());
        QToolButton* botao = w_.botao(b.aba, b.grupo, b.legenda);
        ASSERT_NE(botao, nullptr);
        EXPECT_FALSE(botao->icon().isNull()) << b.icone.toStdString();
        EXPECT_FALSE(nomes.contains(b.icone))
            << b.icone.toStdString() << " also on " << nomes[b.icone].toStdString();
        nomes.insert(b.icone, b.legenda);
        // Drawn at one fixed size, so that equal pictures give equal bytes and can serve as a key.
        const QImage img = botao->icon().pixmap(32, 32).toImage();
        const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
        // The text after << is evaluated only on failure, when the key is present; otherwise the
        // [] would insert an empty entry.
        EXPECT_FALSE(imagens.contains(bytes)) << "same picture as " << imagens[bytes].toStdString();
        imagens.insert(bytes, b.legenda);
    }
}

// Every window shows the program's icon: the main window and the screens it opens.
TEST_OF(TFPrincipal, WindowsShowTheProgramIcon) {
    AplicaIconePrograma();
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    w_.show();
    concede("01.06");
    w_.botao("Cadastros", "Principal", "Transportadoras")->click();
    QMdiSubWindow* sub = w_.areaFilhas()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    // The cache key identifies the icon's content: equal keys mean the very same icon and not just
    // a similar one. A window without an icon of its own reports that of the application.
    const qint64 programa = QApplication::windowIcon().cacheKey();
    EXPECT_EQ(w_.windowIcon().cacheKey(), programa);
    EXPECT_EQ(sub->widget()->windowIcon().cacheKey(), programa);
}

// At 1366×768 every child window of the ribbon (the registries first of all) fits
// the area of the child windows and shows all of its buttons, also with long names
// in its lists, its fields as wide as their content; and it can be enlarged.
TEST_OF(TFPrincipal, RegistryWindowsFitAndShowAllTheirButtons) {
    Query(w_.FbTrans, "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SP', 'SAO PAULO')").exec();
    for (const char* sql : {"INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (1, :N)",
                            "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (1, :N)"}) {
        Query q(w_.FbTrans, sql);
        // Fifty times a very wide letter makes the lists that show these names ask for as much
        // width as long names may.
        q.setParam("N", QString(50, 'W'));
        q.exec();
    }
    telaPequena(&w_);
    QMdiArea* area = w_.areaFilhas();
    for (const BotaoRibbon& b : BotoesRibbon()) {
        // Modal screens have no frame in the area of child windows, so the measures below do not
        // apply to them.
        if (b.modo != "child") continue;
        SCOPED_TRACE(b.legenda.toStdString());
        concede(b.codigo);
        w_.botao(b.aba, b.grupo, b.legenda)->click();
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        QWidget* tela = sub->widget();
        ASSERT_TRUE(waitFor([&] { return tela->isVisible(); }));
        // Lets pending layout and resize events finish before the sizes are read.
        QApplication::processEvents();
        EXPECT_LE(sub->width(), area->viewport()->width());
        EXPECT_LE(sub->height(), area->viewport()->height());
        // Its fields are as wide as their content, the long texts excepted.
        ConfereLarguras(tela);
        // Whatever its size, the whole window can be scrolled into view.
        ASSERT_TRUE(waitFor([&] {
            return sub->x() + sub->width() <=
                       area->viewport()->width() + area->horizontalScrollBar()->maximum() &&
                   sub->y() + sub->height() <=
                       area->viewport()->height() + area->verticalScrollBar()->maximum();
        }));
        // The screen gets at least the room its contents need, also after its lists
        // were read: nothing of it is cut or drawn over.
        EXPECT_TRUE(waitFor([&] {
            return tela->width() >= tela->minimumSizeHint().width() &&
                   tela->height() >= tela->minimumSizeHint().height();
        })) << tela->width()
            << "x" << tela->height() << " for " << tela->minimumSizeHint().width() << "x"
            << tela->minimumSizeHint().height();
        ConfereRotulos(tela);
        for (QAbstractButton* botao : tela->findChildren<QAbstractButton*>()) {
            // Skips buttons hidden within the screen, such as those on a tab page not in front:
            // their position says nothing about what the user sees.
            if (!botao->isVisibleTo(tela) || botao->inherits("QTabBar")) continue;
            // Taken relative to the frame, because the rectangle it is compared with is the
            // frame's.
            const QRect naTela(botao->mapTo(sub, QPoint(0, 0)), botao->size());
            EXPECT_TRUE(sub->contentsRect().contains(naTela))
                << botao->objectName().toStdString() << " at " << naTela.x() << "," << naTela.y() << " of "
                << sub->width() << "x" << sub->height();
        }
        // The frame can be pulled wider than the screen's own size.
        EXPECT_GT(sub->maximumWidth(), sub->width());
        sub->close();
        // The next button's window must be the only one, or the active window could still be this
        // one.
        ASSERT_TRUE(waitFor([&] { return area->subWindowList().isEmpty(); }));
    }
}

// Each kind of masked field looks the same on every screen: the same mask with the
// same blank in the positions not typed yet, and the same shown phone.
TEST_OF(TFPrincipal, OneMaskStyleOnEveryScreen) {
    w_.show();
    struct Lugar {
        const char* legenda; // a button of "Cadastros", or the settings editor
        const char* codigo;
        const char* campo;
    };
    const struct {
        const char* tipo;
        std::vector<Lugar> lugares;
    } tipos[] = {
        {"CNPJ",
         {{"Transportadoras", "01.06", "EdCnpj"},
          {"Fornecedores", "01.07", "EdCnpj"},
          {"Representadas", "01.02", "EdCnpj"},
          {"Clientes", "01.04", "EdCNPJ"},
          {"Configurações", "", "EdCNPJEMP"}}},
        {"CEP",
         {{"Transportadoras", "01.06", "EdCep"},
          {"Fornecedores", "01.07", "EdCep"},
          {"Representadas", "01.02", "EdCep"},
          {"Clientes", "01.04", "EdCEP"}}},
        {"CPF", {{"Vendedores", "01.05", "EdCpf"}, {"Clientes", "01.04", "EdCpfCnpj"}}},
        {"data", {{"Vendedores", "01.05", "EdDtCadastro"}, {"Clientes", "01.04", "EdDtCadastro"}}},
        {"fone",
         {{"Transportadoras", "01.06", "EdFone1"},
          {"Vendedores", "01.05", "EdFone1"},
          {"Representadas", "01.02", "EdFone1"},
          {"Clientes", "01.04", "EdFone1"},
          {"Configurações", "", "EdFONE1EMP"}}},
    };
    // Created without being shown: its fields can be examined without a ribbon button, so its
    // places carry no option code.
    TFConfiguracoes configuracoes(&w_);
    // The same screen returns under several kinds, "Clientes" under all five; the set sees to it
    // that each option is granted once only.
    QSet<QString> concedidos;
    // Returns the field of one place after bringing its screen to the front, or nullptr if the
    // screen or the field is not found, which the caller reports with the field's name.
    auto campo = [&](const Lugar& l) -> QLineEdit* {
        if (QString::fromUtf8(l.legenda) == QStringLiteral("Configurações"))
            return configuracoes.findChild<QLineEdit*>(l.campo);
        if (!concedidos.contains(l.codigo)) concede(l.codigo);
        concedidos.insert(l.codigo);
        w_.botao("Cadastros", "Principal", QString::fromUtf8(l.legenda))->click();
        QMdiSubWindow* sub = w_.areaFilhas()->activeSubWindow();
        return sub ? sub->widget()->findChild<QLineEdit*>(l.campo) : nullptr;
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.tipo);
        QString mascara, vazio, fone;
        for (const Lugar& l : t.lugares) {
            SCOPED_TRACE(l.legenda);
            QLineEdit* ed = campo(l);
            ASSERT_NE(ed, nullptr) << l.campo;
            if (QString::fromLatin1(t.tipo) == QStringLiteral("fone")) {
                auto* f = qobject_cast<CampoFone*>(ed);
                ASSERT_NE(f, nullptr) << "a phone field of its own kind";
                // Phones are compared by the text shown rather than by a mask: the eleven digits
                // 11999998888 must read (11)99999-8888 everywhere.
                f->setDigitos("11999998888");
                if (fone.isEmpty()) fone = f->text();
                EXPECT_EQ(f->text(), fone);
                EXPECT_EQ(f->text(), "(11)99999-8888");
                continue;
            }
            // Emptied first, so that the displayed text consists of the mask's fixed characters
            // and its blanks alone.
            ed->clear();
            if (mascara.isEmpty()) {
                mascara = ed->inputMask();
                vazio = ed->displayText();
            }
            // Needed beside the comparison: if no field of the kind had a mask, all of them would
            // be equal and the test would pass.
            EXPECT_FALSE(ed->inputMask().isEmpty());
            EXPECT_EQ(ed->inputMask(), mascara);
            EXPECT_EQ(ed->displayText(), vazio);
            // Equality alone would also accept another blank used throughout, so the expected
            // character is looked for as well.
            EXPECT_TRUE(ed->displayText().contains(QChar(kBrancoDaMascara)))
                << ed->displayText().toStdString();
        }
    }
}
