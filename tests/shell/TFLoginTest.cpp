/*
 * Drives the login dialog TFLogin through its own widgets against a temporary Firebird database,
 * checking what it shows, what it writes into the main window and what it stores in TBUSUARIO. The
 * fixture seeds the users ANA and BETO through a second connection, and a main window double
 * counts the shutdown and alert calls. A typical test builds a dialog, wraps it in Tela, shows it,
 * fills it in, tells FakeMessages which box to expect and only then clicks. Stored passwords are
 * read back through the second connection, so just committed changes count. The last test works
 * without the fixture, on a database file it has damaged itself.
 */
#include "shell/TFLogin.h"
#include "core/Secrets.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Both refusals are warnings. The first answers a name that is not found, the second a name whose
// password does not match, and also a user added after the dialog was opened.
const QString NaoCadastrado = QString::fromUtf8("Usuário não cadastrado no sistema!");
const QString SenhaNaoCadastrada = QString::fromUtf8("Usuário e senha não cadastrado no sistema!");
const QString Encerrar = QString::fromUtf8("Esta operação irá finalizar o sistema. \rConfirma encerramento?");

// A main window that counts what the login asks of it instead of doing it.
class Janela : public PrincipalBase {
public:
    Janela() : PrincipalBase(0) {}
    // The counts only grow. A loop that reuses the window has to zero them for each case, as
    // OverdueAlertsFollowTheUsersOptions does.
    int encerramentos = 0, alertasCR = 0, alertasCP = 0;
    // The program keeps running after this call, so a test can go on to check the dialog and see
    // that shutdown was asked for exactly once.
    void EncerraPrograma() override { ++encerramentos; }
    void VerificaCRAtrasadas() override { ++alertasCR; }
    void VerificaCPAtrasadas() override { ++alertasCP; }
};

// The dialog's controls, found by their object names.
struct Tela {
    // findChild gives a null pointer when no child of that type has the name, so a renamed control
    // shows up here as null and not as an error.
    explicit Tela(TFLogin& d)
        : dlg(d), usuario(d.findChild<QComboBox*>("EdUsuario")), senha(d.findChild<QLineEdit*>("EdSenha")),
          logar(d.findChild<QPushButton*>("BtnLogar")), cancelar(d.findChild<QPushButton*>("BtnCancelar")),
          painel(d.findChild<QFrame*>("PModSenha")), nova(d.findChild<QLineEdit*>("EdNovaSenha")),
          repete(d.findChild<QLineEdit*>("EdRepeteSenha")),
          confirmar(d.findChild<QPushButton*>("BtnConfirmar")),
          cancelarSenha(d.findChild<QPushButton*>("BtnCancelarSenha")) {}
    // LoginCases asserts this before it touches a control. The other tests use the pointers
    // directly and depend on the same names.
    bool completa() const {
        return usuario && senha && logar && cancelar && painel && nova && repete && confirmar &&
               cancelarSenha;
    }
    // Sets the texts without key events and without moving the focus. setEditText changes just the
    // edit line of the combo box, so the text need not be in the list.
    void preenche(const QString& u, const QString& s) {
        usuario->setEditText(u);
        senha->setText(s);
    }
    // The child that last received setFocus within the dialog, which Qt reports even while the
    // window is not active. Tests that need the real keyboard focus wait for hasFocus() instead.
    QWidget* foco() const { return dlg.focusWidget(); }

    TFLogin& dlg;
    QComboBox* usuario;
    QLineEdit* senha;
    QPushButton* logar;
    QPushButton* cancelar;
    QFrame* painel;
    QLineEdit* nova;
    QLineEdit* repete;
    QPushButton* confirmar;
    QPushButton* cancelarSenha;
};

// Asks ANA's password change to "nova1" and confirms, expecting the write to fail
// with the panel kept open.
void trocaSenhaQueFalha(Tela& t, FakeMessages& fake) {
    t.preenche("ANA", "segredo");
    // F8 checks the name and the current password before it opens the panel, so both have to be
    // filled in first.
    QTest::keyClick(t.senha, Qt::Key_F8);
    // A fatal failure here or in logaAna returns from the helper alone, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(t.painel->isVisible());
    t.nova->setText("nova1");
    t.repete->setText("nova1");
    fake.expect(MessageKind::Error, QString::fromUtf8("Problemas na atualização dos dados."));
    t.confirmar->click();
    EXPECT_TRUE(t.painel->isVisible());
}

// Seeds two users that differ in what matters to the login: ANA (1) has a hashed password and
// seller 10, BETO (2) a plain one and seller 20. The base constructor creates the Janela before
// the members are initialised, so the janela reference can be bound to it, and the constructor
// body then attaches outra and writes the rows.
class TFLoginTest : public JanelaTest {
protected:
    TFLoginTest()
        : JanelaTest({.bancos = TempInstall::Main,
                      .usuario = 0,
                      .mostra = false,
                      .msgs = false,
                      .cria = [](TempInstall&) -> PrincipalBase* { return new Janela; }}) {
        // Shows up in the main window padded to three digits, as "TERM.: 007".
        janela.Terminal = 7;
        outra = Database::attach(install_.mainPath());
        // The sellers go in before the users that refer to them. Note the sense of
        // ATIVAALERTAMETA: 0 means the goal alert is on and 1 means it is off, as SellerGoalAlert
        // spells out.
        executa("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, ATIVAALERTAMETA) VALUES (10, 'VENDEDORA', 1)");
        executa("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, ATIVAALERTAMETA) VALUES (20, 'OUTRO', 0)");
        executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU, CODVEND) VALUES (1, 'ANA', :S, 10)",
                {{"S", Secrets::hashPassword("segredo")}});
        // A row from an older installation: the plain password.
        executa(
            "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU, CODVEND) VALUES (2, 'BETO', 'Velho1', 20)");
    }

    // Writes through a second connection, committed, as another workstation would.
    void executa(const QString& sql, const QList<QPair<QString, QVariant>>& params = {}) {
        // One transaction per call, committed before returning, so the row is there for the next
        // read by the dialog or by senhaGravada.
        Transaction tr(outra);
        Query q(tr, sql);
        for (const auto& p : params)
            q.setParam(p.first, p.second);
        q.exec();
        tr.commit();
    }
    QString senhaGravada(int codUsu) {
        // A fresh transaction for each call sees everything committed so far. A change the dialog
        // had left uncommitted would be invisible here and the old value would come back.
        Transaction tr(outra);
        Query q(tr, "SELECT SENHAUSU FROM TBUSUARIO WHERE CODUSU = :C");
        q.setParam("C", codUsu);
        q.open();
        return q["SENHAUSU"].asText();
    }

    // ANA logs in through the dialog; no message box may come.
    void logaAna(TFLogin& dlg) {
        Tela t(dlg);
        dlg.show();
        t.preenche("ANA", "segredo");
        // No box is expected, so the fake is there to catch one that comes up by mistake.
        FakeMessages fake;
        t.logar->click();
        ASSERT_TRUE(dlg.logou());
    }

    Janela& janela = principal<Janela>();
    Database outra;
};

} // namespace

// Runs every case on a new dialog but on the same main window. The cases fix how input is treated:
// blanks around the name are dropped, so "  ANA " logs in as user 1, while blanks in the password
// count, so "segredo " is refused. A password of blanks alone is reported as missing, and upper
// and lower case matter in both boxes.
TEST_OF(TFLogin, LoginCases) {
    struct Caso {
        const char* nome;
        QString usuario, senha;
        // Value-initialised in the rows that succeed and not read there, because mensagem is
        // empty.
        MessageKind tipo; // of the refusal
        QString mensagem; // empty: the login succeeds
        const char* foco; // refused: the box that gets the focus
        int codUsu = 0;
    };
    // senhaGravada(1) runs while the table is built, so that row types ANA's real stored hash. It
    // has to be refused: the plain comparison that lets BETO in must not apply to a hashed
    // password.
    const std::vector<Caso> casos = {
        {"hashed password", "ANA", "segredo", {}, {}, nullptr, 1},
        {"blanks around the name", "  ANA ", "segredo", {}, {}, nullptr, 1},
        {"legacy plain password", "BETO", "Velho1", {}, {}, nullptr, 2},
        {"wrong password", "ANA", "segredx", MessageKind::Warning, SenhaNaoCadastrada, "EdUsuario"},
        {"trailing blank typed", "ANA", "segredo ", MessageKind::Warning, SenhaNaoCadastrada, "EdUsuario"},
        {"leading blank typed", "ANA", " segredo", MessageKind::Warning, SenhaNaoCadastrada, "EdUsuario"},
        {"legacy password in other case", "BETO", "velho1", MessageKind::Warning, SenhaNaoCadastrada,
         "EdUsuario"},
        {"legacy password with a blank", "BETO", "Velho1 ", MessageKind::Warning, SenhaNaoCadastrada,
         "EdUsuario"},
        {"the stored hash typed as password", "ANA", senhaGravada(1), MessageKind::Warning,
         SenhaNaoCadastrada, "EdUsuario"},
        {"unknown user", "ZECA", "segredo", MessageKind::Warning, NaoCadastrado, "EdUsuario"},
        {"name in other case", "ana", "segredo", MessageKind::Warning, NaoCadastrado, "EdUsuario"},
        {"name wider than the column", "ANALUCIAX", "segredo", MessageKind::Warning, NaoCadastrado,
         "EdUsuario"},
        {"empty user", "   ", "segredo", MessageKind::Information,
         QString::fromUtf8("Informe o código do usuário."), "EdUsuario"},
        {"empty password", "ANA", "  ", MessageKind::Information,
         QString::fromUtf8("Informe a senha do usuário."), "EdSenha"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The window outlives the case. Without this reset, a successful login from an earlier row
        // would make the checks on a refusal fail.
        janela.Logado = false;
        janela.CodUsuario = 0;
        TFLogin dlg;
        Tela t(dlg);
        ASSERT_TRUE(t.completa());
        dlg.show();
        t.preenche(c.usuario, c.senha);
        {
            FakeMessages fake;
            if (!c.mensagem.isEmpty()) fake.expect(c.tipo, c.mensagem);
            t.logar->click();
        }
        // An empty message marks the rows that log in, and every check below follows from it.
        const bool ok = c.mensagem.isEmpty();
        EXPECT_EQ(dlg.logou(), ok);
        EXPECT_EQ(janela.Logado, ok);
        EXPECT_EQ(dlg.isVisible(), !ok) << "a refusal keeps the dialog open";
        EXPECT_EQ(janela.encerramentos, 0);
        if (ok) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(janela.CodUsuario, c.codUsu);
        } else {
            // Stops before the next line would dereference a null pointer.
            ASSERT_NE(t.foco(), nullptr);
            EXPECT_EQ(t.foco()->objectName(), c.foco);
            EXPECT_EQ(janela.CodUsuario, 0);
        }
    }
}

TEST_OF(TFLogin, OpeningListsEveryUserByName) {
    // Added last and with the highest code, yet expected first in the list, which tells sorting by
    // name from sorting by CODUSU. It has to be written before the dialog opens and reads the
    // users.
    executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU) VALUES (3, 'AMARO', 'x')");
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    QStringList nomes;
    for (int i = 0; i < t.usuario->count(); ++i)
        nomes << t.usuario->itemText(i);
    EXPECT_EQ(nomes, QStringList({"AMARO", "ANA", "BETO"}));
    // No user is preselected, although the list is filled.
    EXPECT_TRUE(t.usuario->currentText().isEmpty());
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_EQ(dlg.windowTitle(), "Login ");
    EXPECT_EQ(t.senha->echoMode(), QLineEdit::Password);
    // The ampersands give Alt+L, Alt+C, Alt+F and Alt+E, four different letters, so the panel's
    // buttons do not clash with those of the login.
    EXPECT_EQ(t.logar->text(), "&Logar");
    EXPECT_EQ(t.cancelar->text(), "&Cancelar");
    EXPECT_EQ(t.confirmar->text(), "Con&firmar");
    EXPECT_EQ(t.cancelarSenha->text(), "Canc&elar");
}

TEST_OF(TFLogin, UserAddedElsewhereAfterOpeningLogsInOnlyInANewDialog) {
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    // Committed after the dialog has opened, so its list of users does not have CAIO.
    executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU) VALUES (3, 'CAIO', :S)",
            {{"S", Secrets::hashPassword("caio123")}});
    t.preenche("CAIO", "caio123");
    {
        FakeMessages fake;
        // The wrong-password text is expected, not the unknown-user one, although "caio123" is
        // right: the dialog goes on judging by what it read when it opened.
        fake.expect(MessageKind::Warning, SenhaNaoCadastrada);
        t.logar->click();
        // The second attempt shows that a refusal does not make the dialog read the users again.
        fake.expect(MessageKind::Warning, SenhaNaoCadastrada);
        t.logar->click();
    }
    EXPECT_FALSE(dlg.logou());

    // A second dialog reads the users anew, and there the same name and password are accepted.
    TFLogin nova;
    Tela n(nova);
    nova.show();
    n.preenche("CAIO", "caio123");
    FakeMessages fake;
    n.logar->click();
    EXPECT_TRUE(nova.logou());
    EXPECT_EQ(janela.CodUsuario, 3);
}

TEST_OF(TFLogin, SuccessFillsTheMainWindow) {
    // Values left by an earlier user, planted so that a login that forgot to replace them would be
    // noticed.
    janela.CodVendUsuario = 99;
    janela.NomeUsuario = "ANTIGO";
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    t.preenche(" ANA  ", "segredo");
    FakeMessages fake;
    t.logar->click();
    EXPECT_TRUE(janela.Logado);
    EXPECT_EQ(janela.CodUsuario, 1);
    // The stored name is trimmed, while the panel text checked below keeps the two trailing blanks
    // that were typed.
    EXPECT_EQ(janela.NomeUsuario, "ANA");
    EXPECT_EQ(janela.CodVendUsuario, 10);
    EXPECT_EQ(janela.painel(0), "TERM.: 007");
    EXPECT_EQ(janela.painel(2), QString::fromUtf8("USUÁRIO: ANA  ")) << "the name as typed";
    // ANA's seller 10 is seeded with ATIVAALERTAMETA 1, which means the alert is off.
    EXPECT_FALSE(janela.MetaVendAtiva);
    EXPECT_EQ(janela.alertasCR + janela.alertasCP, 0) << "no alert without the options";
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(janela.isVisible()) << "the main window is shown";
    EXPECT_EQ(janela.encerramentos, 0);
}

// Option 100 with HABILITA 'S' leads to VerificaCRAtrasadas and option 101 to VerificaCPAtrasadas,
// each on its own. The code has to match in full: "10" and "1000" must not pass for "100". An
// option with 'N' counts the same as no row at all.
TEST_OF(TFLogin, OverdueAlertsFollowTheUsersOptions) {
    struct Caso {
        const char* nome;
        QList<QPair<QString, QString>> opcoes; // CODOP, HABILITA
        int cr, cp;
    };
    const std::vector<Caso> casos = {
        {"no options", {}, 0, 0},
        {"receivables", {{"100", "S"}}, 1, 0},
        {"payables", {{"101", "S"}}, 0, 1},
        {"both", {{"100", "S"}, {"101", "S"}}, 1, 1},
        {"both withdrawn", {{"100", "N"}, {"101", "N"}}, 0, 0},
        {"other options only", {{"10", "S"}, {"1000", "S"}, {"102", "S"}}, 0, 0},
    };
    // Another user's options do not count.
    executa("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (2, '100', 'S')");
    // BETO keeps both options through all the cases, so a query that forgot to filter by user
    // would raise alerts in the "no options" case.
    executa("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (2, '101', 'S')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears ANA's options from the case before, which would otherwise add up with the new
        // ones.
        executa("DELETE FROM TBOPUSU WHERE CODUSU = 1");
        for (const auto& o : c.opcoes)
            executa("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (1, :OP, :H)",
                    {{"OP", o.first}, {"H", o.second}});
        janela.alertasCR = janela.alertasCP = 0;
        TFLogin dlg;
        ASSERT_NO_FATAL_FAILURE(logaAna(dlg));
        EXPECT_EQ(janela.alertasCR, c.cr);
        EXPECT_EQ(janela.alertasCP, c.cp);
    }
}

// With the seller's alert on (ATIVAALERTAMETA 0), the login sets the timer by the office's
// AlertaMeta: 1 starts it, 0 stops it. With the alert off, or without a seller, the timer stays as
// it was found. For example, "alert on, office alert off" starts with the timer running and ends
// with it stopped, while MetaVendAtiva is still true.
TEST_OF(TFLogin, SellerGoalAlert) {
    struct Caso {
        const char* nome;
        bool linha;          // the user has a seller (else none, and so no TBVENDEDOR row)
        int ativaAlertaMeta; // its ATIVAALERTAMETA
        int alertaMeta;      // the office's AlertaMeta
        bool timerAntes;
        bool metaVendAtiva, timerDepois;
    };
    const std::vector<Caso> casos = {
        {"no seller row, timer running", false, 0, 1, true, false, true},
        {"no seller row, timer off", false, 0, 1, false, false, false},
        {"alert on, office alert on", true, 0, 1, false, true, true},
        {"alert on, office alert off", true, 0, 0, true, true, false},
        {"alert off, timer running", true, 1, 1, true, false, true},
        {"alert off, timer off", true, 1, 1, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Another seller's row (alert on) never counts. A user's seller always has
        // its row (the key sees to it): without a seller there is none to read.
        executa("UPDATE TBUSUARIO SET CODVEND = :V WHERE CODUSU = 1",
                {{"V", c.linha ? QVariant(10) : QVariant()}});
        executa("UPDATE TBVENDEDOR SET ATIVAALERTAMETA = :A WHERE CODVEND = 10", {{"A", c.ativaAlertaMeta}});
        janela.AlertaMeta = c.alertaMeta;
        // Starts from the opposite of the expected value, so a login that leaves the flag alone
        // fails in every case.
        janela.MetaVendAtiva = !c.metaVendAtiva; // what a previous user left
        if (c.timerAntes)
            janela.TmpAletaMeta->start();
        else
            janela.TmpAletaMeta->stop();
        TFLogin dlg;
        // A new dialog starts with the flag off, so a true value after logaAna can come only from
        // the login.
        EXPECT_FALSE(dlg.AtivaMetaVend);
        ASSERT_NO_FATAL_FAILURE(logaAna(dlg));
        EXPECT_EQ(dlg.AtivaMetaVend, c.metaVendAtiva);
        EXPECT_EQ(janela.MetaVendAtiva, c.metaVendAtiva);
        EXPECT_EQ(janela.TmpAletaMeta->isActive(), c.timerDepois);
    }
}

// Follows the change from F8 to the stored hash, then logs in through the same dialog with the new
// password. The typed name stays in its box throughout, and the three password boxes are emptied
// once the change is stored.
TEST_OF(TFLogin, PasswordChangeIsCommittedAtOnce) {
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    t.preenche("ANA", "segredo");
    FakeMessages fake;
    QTest::keyClick(t.senha, Qt::Key_F8);
    ASSERT_TRUE(t.painel->isVisible());
    EXPECT_EQ(t.painel->geometry(), dlg.rect()) << "the panel covers the dialog";
    // The entries are joined into one text so that a failure prints which letters clash, not just
    // that some do.
    EXPECT_EQ(conflitosVisiveis(&dlg).join('\n').toStdString(), "") << "Alt letters with the panel shown";
    EXPECT_EQ(atalhosSemEfeito(&dlg).join('\n').toStdString(), "") << "Alt letters with the panel shown";
    EXPECT_EQ(t.foco(), t.nova);
    typeText(t.nova, "nova1");
    typeText(t.repete, "nova1");
    t.confirmar->click();

    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_TRUE(t.senha->text().isEmpty());
    EXPECT_TRUE(t.nova->text().isEmpty());
    EXPECT_TRUE(t.repete->text().isEmpty());
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_EQ(t.usuario->currentText(), "ANA");
    EXPECT_FALSE(dlg.logou()) << "a password change is no login";

    // An update made inside the main transaction would be undone here. The new hash has to
    // survive, which shows that the change was committed on its own.
    janela.FbTrans.rollback();
    const QString gravada = senhaGravada(1);
    EXPECT_TRUE(Secrets::isPasswordHash(gravada)) << gravada.toStdString();
    EXPECT_TRUE(Secrets::verifyPassword("nova1", gravada));

    // The same dialog now knows only the new password.
    t.senha->setText("segredo");
    // The old password must now be refused, so the dialog has taken over the new one without being
    // opened again.
    fake.expect(MessageKind::Warning, SenhaNaoCadastrada);
    t.logar->click();
    t.senha->setText("nova1");
    t.logar->click();
    EXPECT_TRUE(dlg.logou());
}

// Calls AlteraSenha directly instead of pressing F8. The current password is checked against the
// plain text in BETO's row, and the new one is stored as a hash.
TEST_OF(TFLogin, LegacyPasswordIsReplacedByAHash) {
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    t.preenche("BETO", "Velho1");
    FakeMessages fake;
    dlg.AlteraSenha();
    ASSERT_TRUE(t.painel->isVisible());
    t.nova->setText("Novo2");
    t.repete->setText("Novo2");
    t.confirmar->click();
    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_TRUE(Secrets::verifyPassword("Novo2", senhaGravada(2)));
    // verifyPassword alone says the password matches; this also rules out that "Novo2" was stored
    // as plain text.
    EXPECT_TRUE(Secrets::isPasswordHash(senhaGravada(2)));
}

// Takes a single dialog through the refusals in order, so the texts and the panel state left by
// one block are the start of the next. The stored password is compared with antes after each group
// of attempts, and none of them may change it.
TEST_OF(TFLogin, PasswordChangeRefusals) {
    const QString Inconsistente =
        QString::fromUtf8("Tente novamente registrar sua senha. \rPois não ha conscistência entre elas.");
    const QString SenhaInvalida = QString::fromUtf8("Senha do usuário inválida.");
    const QString antes = senhaGravada(1);

    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    FakeMessages fake;

    // Opening the change.
    t.preenche("  ", "segredo");
    // A name of blanks counts as missing and is reported before the password is looked at.
    fake.expect(MessageKind::Information, QString::fromUtf8("Nome do usuário deve ser informado."));
    QTest::keyClick(t.senha, Qt::Key_F8);
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_FALSE(t.painel->isVisible());

    t.preenche("ANA", "segredx");
    t.senha->setFocus();
    fake.expect(MessageKind::Information, SenhaInvalida);
    QTest::keyClick(t.senha, Qt::Key_F8);
    EXPECT_FALSE(t.painel->isVisible());
    // The refused password is left selected, so typing replaces it.
    EXPECT_EQ(t.senha->selectedText(), "segredx");
    EXPECT_EQ(t.foco(), t.senha);

    t.preenche("ZECA", "segredo");
    // An unknown name brings two boxes in this order: first the one about the user, then the one
    // about the password.
    fake.expect(MessageKind::Warning, NaoCadastrado).expect(MessageKind::Information, SenhaInvalida);
    QTest::keyClick(t.senha, Qt::Key_F8);
    EXPECT_FALSE(t.painel->isVisible());
    ASSERT_TRUE(fake.verifyAllShown());

    // New passwords that do not match, or empty ones.
    t.preenche("ANA", "segredo");
    QTest::keyClick(t.senha, Qt::Key_F8);
    ASSERT_TRUE(t.painel->isVisible());
    // Being equal is not enough: two empty boxes or two runs of blanks are refused with the same
    // message as a mismatch. "abc" and "abc " also differ, because the entries are not trimmed
    // before they are compared.
    const struct {
        const char* nova;
        const char* repete;
    } ruins[] = {{"abc", "abd"}, {"abc", ""}, {"", ""}, {"abc", "abc "}, {"   ", "   "}};
    for (const auto& r : ruins) {
        SCOPED_TRACE(std::string(r.nova) + "|" + r.repete);
        t.nova->setText(r.nova);
        t.repete->setText(r.repete);
        // Moves the focus away from the first box, so that finding it there afterwards is the
        // dialog's doing.
        t.repete->setFocus();
        fake.expect(MessageKind::Information, Inconsistente);
        t.confirmar->click();
        EXPECT_TRUE(t.painel->isVisible());
        EXPECT_EQ(t.foco(), t.nova);
    }
    EXPECT_EQ(senhaGravada(1), antes);

    // The user registry's rules: a blank at either end could never be typed back.
    for (const char* branco : {" abc", "abc ", " abc "}) {
        SCOPED_TRACE(branco);
        // Both boxes get the same text, so the comparison passes and the rule about blanks is the
        // one that refuses.
        t.nova->setText(branco);
        t.repete->setText(branco);
        fake.expect(MessageKind::Information,
                    QString::fromUtf8("A senha não pode começar nem terminar com espaço em branco."));
        t.confirmar->click();
        EXPECT_TRUE(t.painel->isVisible());
        EXPECT_EQ(t.foco(), t.nova);
    }
    EXPECT_EQ(senhaGravada(1), antes);

    // Canc&elar hides the panel and leaves the password as it was.
    t.cancelarSenha->click();
    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_EQ(senhaGravada(1), antes);

    // The current password no longer verifying when confirming starts over.
    QTest::keyClick(t.senha, Qt::Key_F8);
    // The panel opens again without anything being retyped, so cancelling has left the name and
    // the current password in their boxes.
    ASSERT_TRUE(t.painel->isVisible());
    // Changes the current password behind the open panel. Confirming checks it once more, and this
    // failure closes the panel and empties all three password boxes, unlike the refusals above,
    // which keep the panel open.
    t.senha->setText("mudou");
    t.nova->setText("x1");
    t.repete->setText("x1");
    fake.expect(MessageKind::Information,
                QString::fromUtf8("Senha ou Usuário inválido. \rPor favor tente novamente!"));
    t.confirmar->click();
    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_TRUE(t.senha->text().isEmpty());
    EXPECT_TRUE(t.nova->text().isEmpty());
    EXPECT_TRUE(t.repete->text().isEmpty());
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_EQ(senhaGravada(1), antes);
}

TEST_OF(TFLogin, FailingPasswordUpdateIsUndoneAndKeepsThePanel) {
    // The exception has to exist before the trigger that names it. From then on every UPDATE of
    // TBUSUARIO fails in the database, so the dialog's checks pass and the write itself is what
    // goes wrong.
    outra.executeImmediate("CREATE EXCEPTION E_SENHA_BLOQUEADA 'bloqueada'");
    outra.executeImmediate("CREATE TRIGGER T_SENHA_BLOQUEADA FOR TBUSUARIO BEFORE UPDATE AS "
                           "BEGIN EXCEPTION E_SENHA_BLOQUEADA; END");
    const QString antes = senhaGravada(1);
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    FakeMessages fake;
    ASSERT_NO_FATAL_FAILURE(trocaSenhaQueFalha(t, fake));
    // The new password stays in the boxes, so trying again takes just one more click.
    EXPECT_EQ(t.nova->text(), "nova1");
    EXPECT_EQ(senhaGravada(1), antes);

    // The main transaction was not involved and still works.
    outra.executeImmediate("DROP TRIGGER T_SENHA_BLOQUEADA");
    // Confirms with the texts still in place. This time the update goes through, so the failed
    // attempt has left nothing behind that blocks it.
    t.confirmar->click();
    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_TRUE(Secrets::verifyPassword("nova1", senhaGravada(1)));
}

// The held row makes the dialog's update wait, because the change runs in a transaction of its
// own. The wait has to end in the error box with the panel still open, and the password has to
// stay "segredo".
TEST_OF(TFLogin, ARowHeldElsewhereFailsThePasswordChangeInsteadOfFreezing) {
    // The main transaction holds the user's row, uncommitted.
    Query(janela.FbTrans, "UPDATE TBUSUARIO SET CODVEND = CODVEND WHERE CODUSU = 1").exec();
    const int antes = TFLogin::EsperaBloqueioSegundos;
    // A static member, so it applies to every TFLogin. The short wait keeps the test brief while
    // the row is held.
    TFLogin::EsperaBloqueioSegundos = 1;
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    FakeMessages fake;
    ASSERT_NO_FATAL_FAILURE(trocaSenhaQueFalha(t, fake));
    TFLogin::EsperaBloqueioSegundos = antes;
    // Lets go of the row that the main transaction was holding.
    janela.FbTrans.rollback();
    EXPECT_TRUE(Secrets::verifyPassword("segredo", senhaGravada(1)));
}

// The first Esc does what the panel's cancel button does: the panel goes, the dialog stays and the
// focus returns to the user box. The second one closes the dialog and asks for shutdown, without a
// question because no user switch is under way.
TEST_OF(TFLogin, EscClosesThePanelThenTheDialog) {
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    t.preenche("ANA", "segredo");
    FakeMessages fake;
    QTest::keyClick(t.senha, Qt::Key_F8);
    ASSERT_TRUE(t.painel->isVisible());
    QTest::keyClick(t.nova, Qt::Key_Escape);
    EXPECT_FALSE(t.painel->isVisible());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_EQ(janela.encerramentos, 0);
    QTest::keyClick(t.usuario, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(janela.encerramentos, 1) << "closed at start without a login";
}

// Enter acts like Tab in this dialog, even on a button: from "&Logar" it goes on to "&Cancelar"
// and does not log in, although the name and password are right.
TEST_OF(TFLogin, EnterMovesToTheNextControl) {
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    t.usuario->setEditText("ANA");
    t.usuario->setFocus();
    FakeMessages fake;
    QTest::keyClick(t.usuario, Qt::Key_Return);
    EXPECT_EQ(t.foco(), t.senha);
    t.senha->setText("segredo");
    // The keypad's Enter is a separate key code in Qt, so it is tried apart from Return.
    QTest::keyClick(t.senha, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(t.foco(), t.logar);
    QTest::keyClick(t.logar, Qt::Key_Return);
    EXPECT_EQ(t.foco(), t.cancelar);
    EXPECT_FALSE(dlg.logou()) << "Enter presses no button";
    EXPECT_EQ(janela.encerramentos, 0);
    EXPECT_EQ(t.usuario->count(), 2) << "what is typed does not join the list";
}

// The keyboard without Enter: Tab from the password reaches "&Logar", and Space on
// it or Alt+L logs in; no two controls in view share an Alt letter (with the
// password panel shown: PasswordChangeIsCommittedAtOnce).
TEST_OF(TFLogin, SpaceTabAndAltLetterLogIn) {
    // ASSERT inside these lambdas leaves the lambda alone. The check on logou() in the loop is
    // what reports the failed login.
    const struct {
        const char* como;
        std::function<void(Tela&)> pressiona;
    } casos[] = {
        {"Tab, then Space",
         [](Tela& t) {
             t.senha->setFocus();
             ASSERT_TRUE(waitFor([&] { return t.senha->hasFocus(); }));
             QTest::keyClick(&t.dlg, Qt::Key_Tab);
             ASSERT_EQ(t.foco(), t.logar) << "the password leads to the main button";
             QTest::keyClick(t.logar, Qt::Key_Space);
         }},
        {"Alt+L", [](Tela& t) { altLetra(&t.dlg, 'L'); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        janela.Logado = false;
        TFLogin dlg;
        Tela t(dlg);
        dlg.show();
        // Qt delivers shortcuts such as Alt+L, and the real keyboard focus, just to the active
        // window.
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(waitFor([&] { return dlg.isActiveWindow(); }));
        EXPECT_EQ(conflitosVisiveis(&dlg).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(&dlg).join('\n').toStdString(), "");
        t.preenche("ANA", "segredo");
        FakeMessages fake;
        c.pressiona(t);
        EXPECT_TRUE(waitFor([&] { return dlg.logou(); }));
        EXPECT_TRUE(janela.Logado);
    }
}

// Leaving the user box looks the name up. A known name or an empty box lets the focus move on to
// the password; a refused name brings one warning and puts the focus back on the user box. A name
// that the database rejects has its own text, different from the one for an unknown user.
TEST_OF(TFLogin, LeavingTheUserBoxLoadsTheUser) {
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    dlg.activateWindow();
    // Focus changes are delivered only while the window is active, and without them leaving the
    // box would go unnoticed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const struct {
        const char* nome;
        QString texto;
        QString mensagem; // empty: no box, the focus moves on
    } casos[] = {
        {"known user", "ANA", {}},
        {"unknown user", "ZECA", NaoCadastrado},
        {"name the database refuses", "NOMELONGO9", QString::fromUtf8("Nome do usuário inválido!")},
        {"empty box", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        t.usuario->setFocus();
        ASSERT_TRUE(waitFor([&] { return t.usuario->hasFocus(); }));
        t.usuario->setEditText(c.texto);
        FakeMessages fake;
        if (!c.mensagem.isEmpty()) fake.expect(MessageKind::Warning, c.mensagem);
        QTest::keyClick(t.usuario, Qt::Key_Tab);
        EXPECT_TRUE(waitFor([&] { return fake.pending() == 0; }));
        // The cast gives both branches a common type, since QLineEdit* and QComboBox* do not
        // convert to each other.
        QWidget* esperado = c.mensagem.isEmpty() ? static_cast<QWidget*>(t.senha) : t.usuario;
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == esperado; }));
        // Lets events still in the queue run, so that a second box coming late is included in the
        // count below.
        QCoreApplication::processEvents();
        EXPECT_EQ(fake.shown().size(), c.mensagem.isEmpty() ? 0 : 1);
    }
}

// Uses real message boxes instead of FakeMessages, because only a real box takes the focus away
// from the user box. That loss of focus must not start the name check again, or one unknown name
// would bring two boxes.
TEST_OF(TFLogin, RealBoxesTakingTheFocusDoNotCountAsLeavingTheUserBox) {
    const struct {
        const char* nome;
        std::function<void(Tela&)> acao;
    } casos[] = {
        {"leaving the box", [](Tela& t) { QTest::keyClick(t.usuario, Qt::Key_Tab); }},
        {"login refused while in the box", [](Tela& t) { t.logar->click(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFLogin dlg;
        Tela t(dlg);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        t.usuario->setFocus();
        ASSERT_TRUE(waitFor([&] { return t.usuario->hasFocus(); }));
        t.preenche("ZECA", "x");
        // Room for a second box, so that one coming by mistake is answered and
        // counted instead of blocking the test.
        auto ok = aoAbrirModal<QMessageBox>(responde(QMessageBox::Ok),
                                            {.timeoutMs = 1000, .vezes = 2, .exigido = false});
        // The answer to the box is arranged before the action that raises it.
        c.acao(t);
        ASSERT_TRUE(waitFor([&] { return !ok->textos.isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
        // The dialog gets the focus back, on the user box.
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        EXPECT_TRUE(waitFor([&] { return t.usuario->hasFocus(); }));
        // Success here means that nothing happens, so each case waits out the full 1.5 seconds.
        EXPECT_FALSE(waitFor([&] { return ok->completo(); }, 1500)) << "a second box came up";
        EXPECT_EQ(ok->textos, QStringList{NaoCadastrado});
    }
}

TEST_OF(TFLogin, CancelAtStartEndsTheProgram) {
    // Set beforehand so that the reset to false by the cancel can be seen.
    janela.Logado = true;
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    FakeMessages fake;
    t.cancelar->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(janela.Logado);
    EXPECT_EQ(janela.encerramentos, 1);
}

// While TrocandoUsuario is set, the cancel button and closing the window both ask first. The
// answer No keeps the dialog open and returns to the user box; Yes asks for shutdown once and
// closes the dialog.
TEST_OF(TFLogin, CancelDuringASwitchAsksFirst) {
    janela.TrocandoUsuario = true;
    TFLogin dlg;
    Tela t(dlg);
    dlg.show();
    t.preenche("ANA", "");
    // Puts the focus elsewhere, so that its return to the user box can be told apart from never
    // having moved.
    t.senha->setFocus();
    FakeMessages fake;
    fake.expect(MessageKind::Question, Encerrar, false);
    t.cancelar->click();
    ASSERT_EQ(fake.shown().size(), 1);
    EXPECT_FALSE(fake.shown()[0].defaultYes) << "No is preselected";
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(t.foco(), t.usuario);
    EXPECT_EQ(janela.encerramentos, 0);

    fake.expect(MessageKind::Question, Encerrar, false);
    dlg.close();
    EXPECT_TRUE(dlg.isVisible()) << "closing the window asks too";

    fake.expect(MessageKind::Question, Encerrar, true);
    t.cancelar->click();
    EXPECT_EQ(janela.encerramentos, 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_OF(TFLogin, UserSwitch) {
    // A first login, then the switch to another user.
    {
        TFLogin dlg;
        ASSERT_NO_FATAL_FAILURE(logaAna(dlg));
        ASSERT_EQ(janela.CodUsuario, 1);
    }
    // Running beforehand, so that the switch can be seen to stop it.
    janela.TmpAletaMeta->start();

    // Acts on the modal login once it is up; a test that went wrong hides it, which
    // ends the modal loop instead of hanging.
    auto quandoAberto = [](std::function<void(TFLogin&)> acao) {
        aoAbrirModal<TFLogin>([acao](TFLogin& dlg) {
            acao(dlg);
            if (dlg.isVisible()) dlg.hide();
        });
    };

    // Each flag starts with the value that fails its check, so the test also fails if the callback
    // never runs.
    bool timerDuranteTroca = true, trocando = false, codDuranteTroca = false;
    quandoAberto([&](TFLogin& dlg) {
        timerDuranteTroca = janela.TmpAletaMeta->isActive();
        trocando = janela.TrocandoUsuario;
        codDuranteTroca = janela.CodUsuario == 1;
        Tela t(dlg);
        t.preenche("BETO", "Velho1");
        FakeMessages fake;
        t.logar->click();
    });
    // Returns once the callback has logged BETO in and the dialog has closed.
    TrocaUsuario(&janela);
    EXPECT_FALSE(timerDuranteTroca) << "the goal alert is off during the switch";
    EXPECT_TRUE(trocando);
    EXPECT_TRUE(codDuranteTroca) << "the previous user stays until the new login";
    EXPECT_TRUE(janela.Logado);
    EXPECT_EQ(janela.CodUsuario, 2);
    EXPECT_EQ(janela.NomeUsuario, "BETO");
    EXPECT_EQ(janela.CodVendUsuario, 20);
    EXPECT_EQ(janela.encerramentos, 0);

    // Giving up the switch ends the program.
    quandoAberto([&](TFLogin& dlg) {
        FakeMessages fake;
        fake.expect(MessageKind::Question, Encerrar, true);
        Tela(dlg).cancelar->click();
    });
    TrocaUsuario(&janela);
    EXPECT_EQ(janela.encerramentos, 1);
    // The switch to BETO had left this true, so giving up the second switch also ends his session.
    EXPECT_FALSE(janela.Logado);
}

namespace {

// Overwrites the middle of every data page of the table in a database that nobody
// has open: the row headers and records a read of the table walks. Returns how many
// pages were damaged.
int danificaTabela(const QString& banco, const QString& tabela) {
    // Finds the table's relation number and the page size through SQL, then goes over the file
    // page by page and overwrites those that belong to the table. It returns 0 when the table is
    // not found or the file cannot be opened.
    int relacao = -1, pagina = 0;
    {
        // The surrounding block ends this connection before the file is opened for raw writing.
        Database db = Database::attach(banco);
        Transaction tr(db);
        Query q(tr, "SELECT R.RDB$RELATION_ID, (SELECT MON$PAGE_SIZE FROM MON$DATABASE) FROM RDB$RELATIONS R "
                    "WHERE R.RDB$RELATION_NAME = :T");
        q.setParam("T", tabela);
        q.open();
        if (q.eof()) return 0;
        relacao = q.field(0).asInt();
        pagina = q.field(1).asInt();
    }
    QFile f(banco);
    if (!f.open(QIODevice::ReadWrite) || pagina <= 0) return 0;
    int danificadas = 0;
    // The condition leaves out an incomplete page at the end of the file.
    for (qint64 inicio = 0; inicio + pagina <= f.size(); inicio += pagina) {
        f.seek(inicio);
        // These 24 bytes hold both the page type and the relation number. The number has its low
        // byte first: 0x81 at offset 20 and 0x01 at offset 21 make 129 + 256 = 385.
        const QByteArray cabeca = f.read(24);
        // Page type 5 is a data page; its relation is the 16-bit number at offset 20.
        const auto rel = quint16(quint8(cabeca[20])) | quint16(quint8(cabeca[21])) << 8;
        if (quint8(cabeca[0]) != 5 || rel != relacao) continue;
        f.seek(inicio + 24);
        // Leaves 24 bytes untouched at either end. On a page of 8192 bytes it writes 8144, from
        // offset 24 to 8167, so the header still marks the page as data of this table.
        f.write(QByteArray(pagina - 48, char(0xA5)));
        ++danificadas;
    }
    return danificadas;
}

} // namespace

// The page of the users is damaged: the login cannot show the list. The error box
// comes, then what to do, and the program ends; no empty login is left standing.
TEST(TFLoginDanificado, ADamagedUserPageReportsAndEndsTheProgram) {
    TempInstall install{TempInstall::Main};
    {
        // One row gives the table a data page to damage, and the block closes the connection
        // before the file is changed.
        Database db = Database::attach(install.mainPath());
        Transaction tr(db);
        Query(tr, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (1, 'ANA')").exec();
        tr.commit();
    }
    // With no page damaged, the login would open normally and the rest of the test would prove
    // nothing.
    ASSERT_GT(danificaTabela(install.mainPath(), "TBUSUARIO"), 0);

    Janela janela;
    // Set by hand because this test runs without the fixture. The database is attached after the
    // damage, so the dialog is the first to read the broken page.
    FPrincipal = &janela;
    janela.FbData = Database::attach(install.mainPath());
    {
        FakeMessages fake;
        // Only the start of the first text is compared, as the description after it is not fixed
        // here. The second box tells the user what to do and has to come after it.
        fake.expectStartingWith(MessageKind::Error, QString::fromUtf8("Alerta de erro!\rDescrição: "))
            .expect(MessageKind::Error, TFLogin::MensagemBancoDanificado());
        TFLogin dlg(&janela);
        dlg.show();
        EXPECT_TRUE(fake.verifyAllShown());
        EXPECT_EQ(janela.encerramentos, 1);
        // Polled, because the dialog may be hidden only once pending events have run.
        EXPECT_TRUE(waitFor([&] { return !dlg.isVisible(); })) << "the login must not stay up empty";
    }
}
