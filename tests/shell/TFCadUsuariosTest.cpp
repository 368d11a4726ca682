/*
 * Drives the user registration screen through its real widgets, over a temporary installation with
 * an office and a field database, and checks what reaches the tables, the action log and the
 * permission checks. The fixture seeds data through a second connection, outra, then abre()
 * attaches the window, makes user 5 its current user and opens the screen. A test fills the edits
 * and trees, queues the messages it expects in a FakeMessages, confirms, and reads the tables back
 * through outra, so that uncommitted work does not count. Rows written by outra while the screen
 * is open need janela.FbTrans.commitRetaining() before the screen looks for them.
 */
#include "shell/TFCadUsuarios.h"
#include "core/Secrets.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "shell/TFLogin.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/TestKit.h"
#include "ui/CampoCodigo.h"
#include "ui/CatalogoOpcoes.h"
#include "ui/PrincipalBase.h"
#include "ui/ServicosPrincipal.h"
#include "ui/TFPesquisa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// What a confirm is expected to ask, by the screen's mode: 1 includes, 2 alters, 3 deletes. Falhou
// is the error that follows when the write itself fails.
const QString Incluir = QString::fromUtf8("Confirma INCLUSÃO?");
const QString Alterar = QString::fromUtf8("Confirma ALTERAÇÃO?");
const QString Excluir = QString::fromUtf8("Confirma EXCLUSÃO?");
const QString Falhou = QString::fromUtf8("Problemas na atualização dos dados.");
// Discount limits of the office tree, edited as numbers instead of ticks. DiscountLimitsRoundTrip
// pairs them by position with its values, and their place under 03 is why they follow the finance
// head.
const QStringList Valoradas = {"03.01.02.01", "03.01.02.02", "03.01.02.03"};

// A main window that counts what the login asks of it instead of doing it.
class Janela : public PrincipalBase {
public:
    Janela() : PrincipalBase(0) {}
    // They start at 0 with each window, so a test can demand exactly one call, as the login test
    // does for alertasCR.
    int encerramentos = 0, alertasCR = 0, alertasCP = 0;
    void EncerraPrograma() override { ++encerramentos; }
    void VerificaCRAtrasadas() override { ++alertasCR; }
    void VerificaCPAtrasadas() override { ++alertasCP; }
};

// The codes of a tree that are check boxes (the valued options are edits).
QStringList caixas(Arvore arvore) {
    // Keeps the catalogue's order. The alert codes 100 and 101 are in the result although they
    // have no tree item, so a caller that goes through itemOpcao() must expect null for them.
    QStringList codigos;
    for (const auto& o : CatalogoOpcoes(arvore))
        if (!o.valorada) codigos << o.codigo;
    return codigos;
}

// Counts of the catalogue, so that a new option changes no test.
int total(Arvore arvore) {
    return int(CatalogoOpcoes(arvore).size());
}
// What is left after the check boxes: 60 options with 57 boxes would give 3.
int valoradas(Arvore arvore) {
    return total(arvore) - int(caixas(arvore).size());
}
// Counts read through valor() arrive as text, so the expected number is compared as text too.
QString texto(int n) {
    return QString::number(n);
}

// The code itself and its descendants. The added dot keeps out longer numbers at the same level:
// "01.04" takes "01.04.02" but would not take "01.041". Valued options are left out because
// caixas() drops them, so "03.01" does not bring in the discount limits.
QSet<QString> comPrefixo(Arvore arvore, const QString& prefixo) {
    QSet<QString> s;
    for (const QString& c : caixas(arvore))
        if (c == prefixo || c.startsWith(prefixo + '.')) s.insert(c);
    return s;
}

// Fixture for the tests below. The base builds the installation and the window first, then the
// members here are set, which is why they can use install_ and the window straight away.
class TFCadUsuariosTest : public JanelaTest {
protected:
    // The window is made hidden and without a connection; abre() supplies both later. The factory
    // has to return a Janela, since the janela member asks the base for that type.
    TFCadUsuariosTest()
        : JanelaTest({.bancos = TempInstall::Main | TempInstall::Field,
                      .usuario = 0,
                      .mostra = false,
                      .conecta = false,
                      .msgs = false,
                      .cria = [](TempInstall&) -> PrincipalBase* { return new Janela; }}) {
        // Has to come before the first executa(), which opens its transaction on this connection.
        outra = Database::attach(install_.mainPath());
        // Two sellers, so that a test can tell a seller it chose, 20, from the 10 that inclui()
        // uses by default.
        executa("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (10, 'Carlos')");
        executa("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (20, 'Beatriz')");
        // The administrator who works the screen: code 5, so a new user gets 6.
        executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU, CODVEND) VALUES (5, 'ADMIN', :S, 10)",
                {{"S", Secrets::hashPassword("admin")}});
        // These are the rights the include, alter and delete buttons ask for. The administrator
        // gets no others, and LoadingAndCopyingProfiles counts on that when it copies his profile.
        for (const char* op : {"01.01.01", "01.01.02", "01.01.03"})
            executa("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (5, :OP, 'S')", {{"OP", op}});
    }
    // tela is null by now if the test closed the screen itself, and deleting null does nothing.
    ~TFCadUsuariosTest() override {
        // The screen before the window it works on.
        delete tela.data();
    }

    // Attaches the window late, so that a test can change the schema first.
    void conecta() {
        janela.FbData = Database::attach(install_.mainPath());
        // Puts the window in the state of a finished login without showing TFLogin.
        janela.CodUsuario = 5;
        janela.Logado = true;
    }

    // Writes through a second connection, committed, as another workstation would.
    void executa(const QString& sql, const QList<QPair<QString, QVariant>>& params = {}) {
        // One transaction per call, committed before returning. That alone does not refresh a
        // transaction the window already has open.
        Transaction tr(outra);
        Query q(tr, sql);
        // Names go without the colon: "OP" fills :OP.
        for (const auto& p : params)
            q.setParam(p.first, p.second);
        q.exec();
        tr.commit();
    }
    // What another workstation sees.
    QStringList tabela(const QString& nome, const QString& ordem) {
        // A new transaction for each read, so that it sees what has been committed up to this
        // moment.
        Transaction tr(outra);
        return dumpTable(tr, nome, ordem);
    }
    // The four tables that a save writes, as one flat list with an entry per row. Equal lists
    // before and after show that nothing was written; the difference in size tells how many rows
    // were added.
    QStringList estadoDoBanco() {
        return tabela("TBUSUARIO", "CODUSU") + tabela("TBOPUSU", "CODUSU, CODOP") +
               tabela("TBOPUSUVQX", "CODUSU, CODOP") + tabela("TBLOGUSUARIO", "DTACAO");
    }
    // First column of the first row, as text. The statement must contain :C, because the parameter
    // is bound on each call. A missing row gives "<nenhuma>", which cannot be mistaken for an
    // empty text or a zero.
    QString valor(const QString& sql, int codUsu) {
        Transaction tr(outra);
        Query q(tr, sql);
        q.setParam("C", codUsu);
        q.open();
        return q.eof() ? QString("<nenhuma>") : q.field(0).asText();
    }
    // The user-action log: "kind user text" per row, oldest first.
    QStringList logs() {
        Transaction tr(outra);
        // Sorted by time so that logs().last() is the newest action. "3 5 Excluiu o usuário: 6 -
        // JOAO" reads as kind 3, a delete, done by user 5.
        Query q(tr, "SELECT TPACAO, CODUSUARIO, OBSACAO FROM TBLOGUSUARIO ORDER BY HRACAO");
        q.open();
        QStringList s;
        for (; !q.eof(); q.next())
            s << q.field(0).asText() + " " + q.field(1).asText() + " " + q.field(2).asText();
        return s;
    }
    // The code just given, because new codes go above the highest one: with only user 5 present
    // the next is 6. The comparison with 0 gives valor() the :C it binds.
    int maiorCodigo() { return valor("SELECT MAX(CODUSU) FROM TBUSUARIO WHERE CODUSU > :C", 0).toInt(); }

    // Opens the screen through the window's own OpcaoClick, which sets tela. A test that changes
    // the schema does so before this call, since the window attaches here at the latest.
    TFCadUsuarios& abre() {
        if (!janela.FbData.connected()) conecta();
        janela.show();
        janela.OpcaoClick(tela);
        // Qt gives keyboard focus only inside the active window, and the screen loads a user when
        // focus leaves the code. Without this wait the focus checks would depend on timing.
        QApplication::setActiveWindow(&janela);
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &janela; }));
        return *tela;
    }

    // Finds an edit by its object name, so renaming a widget means changing the tests too. Not to
    // be called after the screen has closed, as tela is null then.
    QLineEdit* ed(const char* nome) { return tela->findChild<QLineEdit*>(nome); }

    // Types a user code and leaves it: the user loads.
    void carrega(int codUsu) {
        // Loading hangs on focus leaving EdCodigo, not on its text changing. The edit must
        // therefore really hold focus first, or moving on would trigger nothing. Needs the alter
        // or delete mode, because including keeps the code disabled. A failed ASSERT leaves this
        // method only; the calling test runs on.
        reativa();
        QLineEdit* codigo = ed("EdCodigo");
        codigo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return codigo->hasFocus(); }));
        codigo->setText(QString::number(codUsu));
        tela->BtnConfirmar->setFocus(Qt::TabFocusReason);
    }

    // Ticks or unticks a box as the user would: only an enabled one.
    void clica(Arvore arvore, const QString& codigo, bool marcar) {
        // Qt lets code change the tick of a disabled item, so the checks here hold the test to
        // what a user could do. Alert boxes and valued options have no item and fail on the first
        // check; use CbAlertaCR or edValor() for those.
        QTreeWidgetItem* item = tela->itemOpcao(arvore, codigo);
        ASSERT_NE(item, nullptr) << codigo.toStdString();
        ASSERT_FALSE(item->isDisabled()) << codigo.toStdString() << " is disabled";
        ASSERT_TRUE(item->treeWidget()->isEnabled());
        item->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
    }
    // Looks in the tree first, then for a check box named after the code, so "100" is found as
    // CbOp100. Pass codes from caixas() only: one with neither an item nor a check box would
    // dereference null.
    bool marcado(Arvore arvore, const QString& codigo) {
        if (QTreeWidgetItem* item = tela->itemOpcao(arvore, codigo))
            return item->checkState(0) == Qt::Checked;
        return tela->findChild<QCheckBox*>("CbOp" + codigo)->isChecked();
    }
    QDoubleSpinBox* edValor(const QString& codigo) {
        return tela->findChild<QDoubleSpinBox*>("EdOp" + QString(codigo).replace('.', '_'));
    }

    // Includes a user through the screen; ajuste runs on the include state before
    // confirming. Returns the new code.
    int inclui(const QString& nome, const QString& senha, int vend = 10,
               const std::function<void()>& ajuste = {}) {
        // Starts from idle and ends there. ajuste runs with the edits filled and every box ticked,
        // so it only has to untick what the new user should not have. The question is queued
        // before the confirm, because its answer must be ready when the screen asks.
        TFCadUsuarios& t = *tela;
        t.BtnIncluir->click();
        EXPECT_EQ(t.modo(), 1);
        t.findChild<QLineEdit*>("EdNome")->setText(nome);
        t.findChild<QLineEdit*>("EdSenha")->setText(senha);
        t.findChild<QLineEdit*>("EdConfirmaSenha")->setText(senha);
        t.findChild<QLineEdit*>("EdCodVend")->setText(QString::number(vend));
        if (ajuste) ajuste();
        FakeMessages fake;
        fake.expect(MessageKind::Question, Incluir);
        t.BtnConfirmarClick();
        EXPECT_TRUE(fake.verifyAllShown());
        EXPECT_EQ(t.modo(), 0);
        return maiorCodigo();
    }

    Database outra;
    Janela& janela = principal<Janela>();
    // Clears itself when the screen is destroyed, which is how a test can see that closing has
    // freed it.
    QPointer<TFCadUsuarios> tela;
};

} // namespace

// Captions are compared whole, with their trailing blanks and & shortcuts, so changing one on the
// screen means changing it here.
TEST_OF(TFCadUsuarios, OpensMaximisedIdleWithItsTexts) {
    TFCadUsuarios& t = abre();
    // The screen's parent is the sub-window of the main window's MDI area. Its maximised state may
    // come only after further events, hence the wait.
    auto* sub = qobject_cast<QMdiSubWindow*>(t.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(waitFor([&] { return sub->isMaximized(); }));
    EXPECT_EQ(t.windowTitle(), QString::fromUtf8("Cadastro de usuários..."));
    QStringList abas;
    for (int i = 0; i < t.PageControl->count(); ++i)
        abas << t.PageControl->tabText(i);
    EXPECT_EQ(abas, QStringList({QString::fromUtf8("Infor&mações do usuário    "),
                                 QString::fromUtf8("&Perfil do usuário VQ    "), "Aler&tas do Velmora    ",
                                 QString::fromUtf8("Perfil do usuário &VQX    ")}));
    QStringList botoes;
    for (QPushButton* b : {t.BtnIncluir, t.BtnAlterar, t.BtnExcluir, t.BtnConfirmar, t.BtnCancelar, t.BtnSair,
                           t.BtnObterPerfil})
        botoes << b->text();
    EXPECT_EQ(botoes, QStringList({"&Incluir     ", "&Alterar    ", "&Excluir   ", "Con&firmar", "&Cancelar ",
                                   "&Sair", "Ober perfil"}));
    EXPECT_EQ(t.CbAlertaCR->text(), QString::fromUtf8("Alertar quanto à títulos vencidos (C.R)"));
    EXPECT_EQ(t.CbAlertaCP->text(), QString::fromUtf8("Alertar quanto à títulos vencidos (C.P)"));

    // Idle: nothing to edit, every box unticked, only the three modes to press.
    EXPECT_EQ(t.modo(), 0);
    EXPECT_EQ(t.PageControl->currentIndex(), 0);
    for (const char* nome : {"EdCodigo", "EdNome", "EdSenha", "EdConfirmaSenha", "EdCodVend"}) {
        EXPECT_FALSE(ed(nome)->isEnabled()) << nome;
        EXPECT_TRUE(ed(nome)->text().isEmpty()) << nome;
    }
    EXPECT_EQ(ed("EdSenha")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(t.TvPerfilVQ->isEnabled());
    EXPECT_FALSE(t.TvPerfilVQX->isEnabled());
    EXPECT_TRUE(t.CbAlertaCR->isEnabled()) << "the alert boxes stay usable";
    for (Arvore a : {Arvore::Escritorio, Arvore::Campo})
        for (const QString& c : caixas(a))
            EXPECT_FALSE(marcado(a, c)) << c.toStdString();
    for (QPushButton* b : {t.BtnIncluir, t.BtnAlterar, t.BtnExcluir, t.BtnSair})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b : {t.BtnConfirmar, t.BtnCancelar, t.BtnObterPerfil})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // The trees hold exactly the catalogue's boxes, the alerts and discounts apart.
    int itens = 0;
    for (Arvore a : {Arvore::Escritorio, Arvore::Campo})
        for (const auto& o : CatalogoOpcoes(a)) {
            // An item must exist exactly when the option is a box other than the two alerts.
            // Counting the matches as well lets the total be compared with the catalogue below.
            const bool naArvore = !o.valorada && o.codigo != "100" && o.codigo != "101";
            EXPECT_EQ(t.itemOpcao(a, o.codigo) != nullptr, naArvore) << o.codigo.toStdString();
            itens += naArvore;
            if (o.valorada) {
                EXPECT_NE(edValor(o.codigo), nullptr);
            }
        }
    // The two alert codes are edits of their own, not tree items.
    EXPECT_EQ(itens, int(caixas(Arvore::Escritorio).size()) - 2 + int(caixas(Arvore::Campo).size()));
    EXPECT_EQ(t.itemOpcao(Arvore::Campo, "03.04")->text(0), "Listagem de clientes");
    EXPECT_EQ(t.itemOpcao(Arvore::Escritorio, "01.01")->text(0), QString::fromUtf8("Usuários"));

    // Esc closes the screen and frees it.
    t.BtnIncluir->setFocus();
    QTest::keyClick(t.BtnIncluir, Qt::Key_Escape);
    // The screen goes away while events are processed. From here on t refers to a destroyed object
    // and must not be used.
    EXPECT_TRUE(waitFor([&] { return tela.isNull(); }));
}

// Takes away the three rights from the fixture and grants them back one at a time, so a button
// that asked for another button's option would be caught.
TEST_OF(TFCadUsuarios, ButtonsAskForTheirOptions) {
    executa("DELETE FROM TBOPUSU WHERE CODUSU = 5");
    TFCadUsuarios& t = abre();
    const struct {
        QPushButton* botao;
        const char* opcao;
        int modo;
    } casos[] = {{t.BtnIncluir, "01.01.01", 1}, {t.BtnAlterar, "01.01.02", 2}, {t.BtnExcluir, "01.01.03", 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        {
            // This fake covers only the refused click. The granted click further down runs without
            // one, as it should raise no message.
            FakeMessages fake;
            fake.expect(MessageKind::Warning,
                        QString::fromUtf8("Usuário não habilitado para esta operação."));
            c.botao->click();
            ASSERT_EQ(fake.shown().size(), 1);
            EXPECT_EQ(fake.shown()[0].title, QString::fromUtf8("Atenção."));
        }
        EXPECT_EQ(t.modo(), 0);
        // The right is added while the screen is open, so the button has to ask for it at the
        // click and not once on opening.
        executa("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (5, :OP, 'S')", {{"OP", c.opcao}});
        janela.FbTrans.commitRetaining(); // sees the other workstation's row
        c.botao->click();
        EXPECT_EQ(t.modo(), c.modo);
        t.BtnCancelar->click();
        EXPECT_EQ(t.modo(), 0);
    }
}

// Three rounds on one screen: the fresh include state, a confirmation answered with No, and a save
// whose rows are counted against the catalogue.
TEST_OF(TFCadUsuarios, IncludeTicksEverythingAndWritesBothWholeProfilesInOneUnit) {
    TFCadUsuarios& t = abre();
    t.BtnIncluir->click();
    EXPECT_FALSE(ed("EdCodigo")->isEnabled()) << "the code is given on saving";
    EXPECT_TRUE(ed("EdNome")->hasFocus());
    for (Arvore a : {Arvore::Escritorio, Arvore::Campo})
        for (const QString& c : caixas(a)) {
            EXPECT_TRUE(marcado(a, c)) << c.toStdString();
            // Null for the alert codes, whose ticks marcado() has already checked through their
            // own boxes.
            if (QTreeWidgetItem* i = t.itemOpcao(a, c)) {
                EXPECT_FALSE(i->isDisabled()) << c.toStdString();
            }
        }
    for (const QString& v : Valoradas) {
        EXPECT_TRUE(edValor(v)->isEnabled());
        EXPECT_EQ(edValor(v)->value(), 0.0);
    }
    // Names are typed in capitals.
    QTest::keyClicks(ed("EdNome"), "ana");
    EXPECT_EQ(ed("EdNome")->text(), "ANA");

    // "No" writes nothing and goes back to the name.
    const QStringList antes = estadoDoBanco();
    ed("EdSenha")->setText("abc");
    ed("EdConfirmaSenha")->setText("abc");
    ed("EdCodVend")->setText("10");
    // Leaves the first tab, so that finding it current again afterwards proves the screen went
    // back to it.
    t.PageControl->setCurrentIndex(3);
    {
        FakeMessages fake;
        // false answers No; calls that leave it out get a Yes.
        fake.expect(MessageKind::Question, Incluir, false);
        t.BtnConfirmarClick();
        ASSERT_EQ(fake.shown().size(), 1);
        EXPECT_EQ(fake.shown()[0].title, QString::fromUtf8("Confirmação!"));
    }
    EXPECT_EQ(estadoDoBanco(), antes);
    EXPECT_EQ(t.modo(), 1);
    EXPECT_EQ(t.PageControl->currentIndex(), 0);
    EXPECT_TRUE(ed("EdNome")->hasFocus());
    t.BtnCancelar->click();
    EXPECT_TRUE(ed("EdNome")->text().isEmpty());

    // Leading blanks are dropped and the rest put in capitals, so "  novo" must be stored as NOVO.
    const int codigo = inclui("  novo", "abc123", 20);
    EXPECT_EQ(codigo, 6);
    EXPECT_EQ(valor("SELECT NOMEUSU FROM TBUSUARIO WHERE CODUSU = :C", codigo), "NOVO");
    EXPECT_EQ(valor("SELECT CODVEND FROM TBUSUARIO WHERE CODUSU = :C", codigo), "20");
    const QString senha = valor("SELECT SENHAUSU FROM TBUSUARIO WHERE CODUSU = :C", codigo);
    EXPECT_TRUE(Secrets::isPasswordHash(senha)) << "never the typed text";
    EXPECT_TRUE(Secrets::verifyPassword("abc123", senha));
    // Valued options are stored with 'S' as well, so the count is the whole tree and not just its
    // check boxes.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = :C AND HABILITA = 'S'", codigo),
              texto(total(Arvore::Escritorio)));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSUVQX WHERE CODUSU = :C AND HABILITA = 'S'", codigo),
              texto(total(Arvore::Campo)));
    // FATOR tells the two kinds apart: an untouched limit is stored as 0, a check box as null.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = :C AND FATOR = 0", codigo),
              texto(valoradas(Arvore::Escritorio)));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = :C AND FATOR IS NULL", codigo),
              texto(total(Arvore::Escritorio) - valoradas(Arvore::Escritorio)));
    EXPECT_EQ(logs(), QStringList{QString::fromUtf8("1 5 Incluiu o usuário: NOVO")});
    // One user row, one row for each option of both trees and one log row. Any further row in
    // these tables would break the sum.
    EXPECT_EQ(estadoDoBanco().size(),
              antes.size() + 1 + total(Arvore::Escritorio) + total(Arvore::Campo) + 1);
    EXPECT_TRUE(ed("EdNome")->text().isEmpty()) << "back to idle";
    EXPECT_TRUE(t.BtnIncluir->hasFocus());
}

// Ticks and unticks boxes of both trees the way a user would, saves, and asks the
// permission checks for every code: the office program's (TBOPUSU) and the field
// edition's, which reads the field profile once the export has copied it into the
// field database's TBOPUSU. The screen, reloaded, shows the same.
TEST_OF(TFCadUsuarios, SavedProfilesAgreeWithThePermissionChecks) {
    // One click. The steps are played in order on the state that the earlier ones left.
    struct Passo {
        Arvore arvore;
        const char* codigo;
        bool marcar;
    };
    // The order counts: unticking 03 clears the whole branch, then ticking 03.02 brings back only
    // that part. The other way round, 03.02 would already be ticked and then be cleared with the
    // rest.
    const std::vector<Passo> passos = {
        {Arvore::Escritorio, "01.04", false},       // a registry head: its actions follow
        {Arvore::Escritorio, "03", false},          // a head of heads: the whole finance branch
        {Arvore::Escritorio, "03.02", true},        // still usable: payables come back
        {Arvore::Escritorio, "03.02.03.02", false}, // one box inside a group
        {Arvore::Escritorio, "07", false},
        {Arvore::Escritorio, "07.02", true},
        {Arvore::Escritorio, "100", false},
        {Arvore::Escritorio, "06.01.04", false},
        {Arvore::Escritorio, "06.01.04", true}, // ticked back: no trace
        {Arvore::Campo, "02", false},
        {Arvore::Campo, "01.02.03", false},
        {Arvore::Campo, "05", false},
    };
    // The state expected after all the steps. 06.01.04 is absent because it was ticked again.
    QSet<QString> desmarcadosVQ =
        comPrefixo(Arvore::Escritorio, "01.04") + comPrefixo(Arvore::Escritorio, "03.01") +
        comPrefixo(Arvore::Escritorio, "07.01") + comPrefixo(Arvore::Escritorio, "07.03") +
        comPrefixo(Arvore::Escritorio, "07.04");
    // Named singly because ticking a child does not tick its head: 03 and 07 stay off while 03.02
    // and 07.02 are on. Taking these heads by prefix would wrongly include the branches that came
    // back.
    desmarcadosVQ += {"03", "03.02.03.02", "07", "100"};
    const QSet<QString> desmarcadosVQX =
        comPrefixo(Arvore::Campo, "02") + comPrefixo(Arvore::Campo, "05") + QSet<QString>{"01.02.03"};

    TFCadUsuarios& t = abre();
    const int codigo = inclui("PERFIL", "abc", 10, [&] {
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.codigo);
            // The alert is a check box outside the trees, where clica() would find no item.
            if (QString(p.codigo) == "100")
                t.CbAlertaCR->setChecked(p.marcar);
            else
                clica(p.arvore, p.codigo, p.marcar);
        }
        // Unticked plain heads disable their boxes; heads of heads only untick.
        const struct {
            Arvore arvore;
            const char* codigo;
            bool habilitado;
        } habilitacao[] = {
            {Arvore::Escritorio, "01.04.01", false},    {Arvore::Escritorio, "03.01", true},
            {Arvore::Escritorio, "03.01.01.01", false}, {Arvore::Escritorio, "03.02.03.02", true},
            {Arvore::Escritorio, "07.01", true},        {Arvore::Escritorio, "07.01.01.05", false},
            {Arvore::Escritorio, "07.02.04", true},     {Arvore::Campo, "02.01", true},
            {Arvore::Campo, "02.01.01.01", false},      {Arvore::Campo, "05.01.02", false},
            {Arvore::Campo, "01.02.03", true},
        };
        for (const auto& h : habilitacao)
            EXPECT_EQ(!t.itemOpcao(h.arvore, h.codigo)->isDisabled(), h.habilitado) << h.codigo;
        for (const QString& v : Valoradas)
            EXPECT_FALSE(edValor(v)->isEnabled()) << "the discounts follow the finance head";
    });
    ASSERT_EQ(codigo, 6);

    // The office program's check, as the user.
    janela.CodUsuario = codigo;
    // This check goes by janela.CodUsuario, which is why the new user stands in for the
    // administrator until it is set back to 5 below.
    for (const QString& c : caixas(Arvore::Escritorio))
        EXPECT_EQ(janela.OpcaoUsuario(c), !desmarcadosVQ.contains(c)) << c.toStdString();
    // Turning the finance head off disables the limits on the screen but leaves their stored flag
    // at 'S'. The code is joined into the statement because valor() binds nothing but :C.
    for (const QString& v : Valoradas)
        EXPECT_EQ(valor("SELECT HABILITA FROM TBOPUSU WHERE CODUSU = :C AND CODOP = '" + v + "'", codigo),
                  "S");
    janela.CodUsuario = 5;

    // The field edition's check, over its own database after the copy.
    {
        // Plays the export by hand: the user row, then each row of TBOPUSUVQX written to the field
        // database's TBOPUSU. Reading and writing need a transaction each, as they belong to
        // different databases.
        Database campo = Database::attach(install_.fieldPath());
        Transaction tc(campo);
        Transaction tm(outra);
        Query usu(tc, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (:C, 'PERFIL')");
        usu.setParam("C", codigo);
        usu.exec();
        Query le(tm, "SELECT CODOP, HABILITA FROM TBOPUSUVQX WHERE CODUSU = :C");
        le.setParam("C", codigo);
        le.open();
        // Prepared once and run again for each row with new parameter values.
        Query ins(tc, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (:C, :OP, :H)");
        int copiadas = 0;
        for (; !le.eof(); le.next(), ++copiadas) {
            ins.setParam("C", codigo);
            ins.setParam("OP", le["CODOP"].asText());
            ins.setParam("H", le["HABILITA"].asText());
            ins.exec();
        }
        // An option without a row counts as withdrawn, so a copy that lost rows could pass for
        // unticked boxes in the check that follows.
        EXPECT_EQ(copiadas, total(Arvore::Campo));
        // Works inside tc, so it sees the copied rows although they have not been committed.
        ServicosPrincipal servicosCampo(tc);
        servicosCampo.CodUsuario = codigo;
        for (const QString& c : caixas(Arvore::Campo))
            EXPECT_EQ(servicosCampo.OpcaoUsuario(c), !desmarcadosVQX.contains(c))
                << "VQX " << c.toStdString();
    }

    // The screen loads what it wrote, box by box.
    t.BtnAlterar->click();
    carrega(codigo);
    // Fatal, because without the loaded user the box checks below would only describe an empty
    // screen.
    ASSERT_EQ(ed("EdNome")->text(), "PERFIL");
    for (const QString& c : caixas(Arvore::Escritorio))
        EXPECT_EQ(marcado(Arvore::Escritorio, c), !desmarcadosVQ.contains(c)) << c.toStdString();
    for (const QString& c : caixas(Arvore::Campo))
        EXPECT_EQ(marcado(Arvore::Campo, c), !desmarcadosVQX.contains(c)) << "VQX " << c.toStdString();
    // Loading must restore what is enabled as well as what is ticked. 01.04 was saved off, so its
    // action is closed; 07.02 was saved on, so its boxes are usable even though 07 is off.
    EXPECT_TRUE(t.itemOpcao(Arvore::Escritorio, "01.04.02")->isDisabled());
    EXPECT_FALSE(t.itemOpcao(Arvore::Escritorio, "07.02.01")->isDisabled());
}

TEST_OF(TFCadUsuarios, DiscountLimitsRoundTrip) {
    TFCadUsuarios& t = abre();
    // Three different values, so limits stored under each other's codes would show.
    const double limites[] = {12.5, 3.25, 100};
    const int codigo = inclui("DESC", "abc", 10, [&] {
        for (int i = 0; i < 3; ++i)
            edValor(Valoradas[i])->setValue(limites[i]);
    });
    // The window's version of the call takes no user and answers for janela.CodUsuario.
    janela.CodUsuario = codigo;
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(janela.OpcaoUsuarioVal(Valoradas[i]), limites[i]) << Valoradas[i].toStdString();
    janela.CodUsuario = 5;

    t.BtnAlterar->click();
    carrega(codigo);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(edValor(Valoradas[i])->value(), limites[i]);
        // Two decimals and a comma, whatever was typed: 12.5 reads "12,50" and 100 reads "100,00".
        EXPECT_EQ(edValor(Valoradas[i])->text(), QString::number(limites[i], 'f', 2).replace('.', ','));
        // The screen's version names the profile and the user, so it answers for the new user
        // while the window's user is 5.
        EXPECT_DOUBLE_EQ(t.OpcaoUsuarioVal(Valoradas[i], "VQ", codigo), limites[i]);
    }
    // Unticking the finance head closes the limits; ticking it again starts them from 0.
    clica(Arvore::Escritorio, "03", false);
    EXPECT_FALSE(edValor(Valoradas[0])->isEnabled());
    clica(Arvore::Escritorio, "03", true);
    EXPECT_TRUE(edValor(Valoradas[0])->isEnabled());
    EXPECT_EQ(edValor(Valoradas[0])->value(), 0.0);
    // Only the second limit is set after the reset. The first and third must then be saved as 0
    // and not as the earlier 12.5 and 100.
    edValor(Valoradas[1])->setValue(7.75);
    {
        FakeMessages fake;
        fake.expect(MessageKind::Question, Alterar);
        t.BtnConfirmarClick();
    }
    janela.CodUsuario = codigo;
    EXPECT_DOUBLE_EQ(janela.OpcaoUsuarioVal(Valoradas[0]), 0.0);
    EXPECT_DOUBLE_EQ(janela.OpcaoUsuarioVal(Valoradas[1]), 7.75);
    EXPECT_DOUBLE_EQ(janela.OpcaoUsuarioVal(Valoradas[2]), 0.0);
    janela.CodUsuario = 5;
    // A user without rows reads 0.
    EXPECT_DOUBLE_EQ(t.OpcaoUsuarioVal(Valoradas[0], "VQ", 5), 0.0);
}

// Takes one code through its life: included, logged in, deleted, refused, and given to someone
// else. The login works on the same window as the screen, so a successful one replaces
// janela.CodUsuario.
TEST_OF(TFCadUsuarios, ANewUserLogsInAndADeletedOneCannot) {
    TFCadUsuarios& t = abre();
    const int codigo = inclui("JOAO", "joao123", 20);

    // An empty recusa means the login should pass without a message; otherwise it is the warning
    // to expect. Returns whether the login went through.
    auto loga = [&](const QString& senha, const QString& recusa) {
        TFLogin dlg;
        dlg.show();
        dlg.findChild<QComboBox*>("EdUsuario")->setEditText("JOAO");
        dlg.findChild<QLineEdit*>("EdSenha")->setText(senha);
        FakeMessages fake;
        if (!recusa.isEmpty()) fake.expect(MessageKind::Warning, recusa);
        dlg.findChild<QPushButton*>("BtnLogar")->click();
        return dlg.logou();
    };
    EXPECT_FALSE(loga("joao124", QString::fromUtf8("Usuário e senha não cadastrado no sistema!")));
    ASSERT_TRUE(loga("joao123", {}));
    EXPECT_EQ(janela.CodUsuario, codigo);
    EXPECT_EQ(janela.CodVendUsuario, 20);
    EXPECT_EQ(janela.alertasCR, 1) << "a new user holds the alerts";
    EXPECT_TRUE(janela.OpcaoUsuario("01.01.03"));

    // The administrator deletes him.
    janela.CodUsuario = 5;
    // In this mode the user is only shown: name and trees stay locked, and the code is the edit
    // left to fill.
    t.BtnExcluir->click();
    EXPECT_FALSE(ed("EdNome")->isEnabled());
    EXPECT_FALSE(t.TvPerfilVQ->isEnabled());
    carrega(codigo);
    EXPECT_EQ(ed("EdNome")->text(), "JOAO");
    // With nothing to edit, a loaded user sends the focus straight to the confirm button. It
    // arrives after the load, so it is waited for.
    EXPECT_TRUE(waitFor([&] { return t.BtnConfirmar->hasFocus(); }));
    {
        FakeMessages fake;
        fake.expect(MessageKind::Question, Excluir);
        t.BtnConfirmarClick();
    }
    EXPECT_EQ(t.modo(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBUSUARIO WHERE CODUSU = :C", codigo), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = :C", codigo), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSUVQX WHERE CODUSU = :C", codigo), "0");
    EXPECT_EQ(logs().last(), QString::fromUtf8("3 5 Excluiu o usuário: 6 - JOAO"));
    // Not the text given for a wrong password earlier: now the name itself is not found.
    EXPECT_FALSE(loga("joao123", QString::fromUtf8("Usuário não cadastrado no sistema!")));

    // The next user takes the freed code and only his own profile.
    const int outro = inclui("MARIA", "maria", 10, [&] { clica(Arvore::Campo, "01.01", false); });
    EXPECT_EQ(outro, codigo);
    // Unticking the head 01.01 must reach its action 01.01.02. A row left behind by the deleted
    // user would show here as 'S', or as a higher count in the check below.
    EXPECT_EQ(valor("SELECT HABILITA FROM TBOPUSUVQX WHERE CODUSU = :C AND CODOP = '01.01.02'", outro), "N");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = :C", outro),
              texto(total(Arvore::Escritorio)));
}

TEST_OF(TFCadUsuarios, RefusalsWriteNothing) {
    // BETA serves twice: as the name that new users must not take, and as the user that the alter
    // cases load.
    executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU, CODVEND) VALUES (7, 'BETA', 'x', 10)");
    TFCadUsuarios& t = abre();
    // modo picks the button that starts the case and must still be the mode after the refusal.
    // foco is the object name of the edit that has to receive the focus.
    struct Caso {
        const char* nome;
        int modo;
        QString usuario, senha, confirma, vend;
        QString mensagem;
        const char* foco;
    };
    const QString senhaFim = QString::fromUtf8("A senha não pode começar nem terminar com espaço em branco.");
    // Each case breaks one rule, so the order in which the screen checks them does not matter. In
    // mode 2 an empty pair of passwords is allowed, which is why the renamed user gets as far as
    // the name clash.
    const std::vector<Caso> casos = {
        {"no name", 1, "  ", "abc", "abc", "10", QString::fromUtf8("Descrição deve ser informada."),
         "EdNome"},
        {"no seller", 1, "NOVO", "abc", "abc", "", "Vendedor deve ser informado.", "EdCodVend"},
        {"unknown seller", 1, "NOVO", "abc", "abc", "99",
         QString::fromUtf8("Código não cadastrado no sistema."), "EdCodVend"},
        {"seller not a number", 1, "NOVO", "abc", "abc", "1x", QString::fromUtf8("Código inválido."),
         "EdCodVend"},
        {"passwords differ", 1, "NOVO", "abc", "abd", "10",
         QString::fromUtf8("Senha de confirmação confirmação inválida."), "EdSenha"},
        {"no password", 1, "NOVO", "", "", "10", "Senha deve ser informada.", "EdSenha"},
        {"trailing blank", 1, "NOVO", "abc ", "abc ", "10", senhaFim, "EdSenha"},
        {"leading blank", 1, "NOVO", " abc", " abc", "10", senhaFim, "EdSenha"},
        {"blanks only", 1, "NOVO", "   ", "   ", "10", senhaFim, "EdSenha"},
        {"nine characters", 1, "NOVO", "123456789", "123456789", "10",
         "A senha deve ter no máximo 8 caracteres.", "EdSenha"},
        {"same name", 1, "BETA", "abc", "abc", "10",
         QString::fromUtf8("Já existe um usuário com o nome BETA. Informe outro nome."), "EdNome"},
        {"same name, other case and blanks", 1, " beta ", "abc", "abc", "10",
         QString::fromUtf8("Já existe um usuário com o nome BETA. Informe outro nome."), "EdNome"},
        {"renamed to another user's name", 2, "admin", "", "", "10",
         QString::fromUtf8("Já existe um usuário com o nome ADMIN. Informe outro nome."), "EdNome"},
        {"altered with a long password", 2, "BETA", "abcdefghi", "abcdefghi", "10",
         "A senha deve ter no máximo 8 caracteres.", "EdSenha"},
        {"altered with different passwords", 2, "BETA", "abc", "", "10",
         QString::fromUtf8("Senha de confirmação confirmação inválida."), "EdSenha"},
    };
    const QStringList antes = estadoDoBanco();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.modo == 1) {
            t.BtnIncluir->click();
        } else {
            t.BtnAlterar->click();
            carrega(7);
            ASSERT_EQ(ed("EdNome")->text(), "BETA");
        }
        // Comes after the load, which would overwrite these values.
        ed("EdNome")->setText(c.usuario);
        ed("EdSenha")->setText(c.senha);
        ed("EdConfirmaSenha")->setText(c.confirma);
        ed("EdCodVend")->setText(c.vend);
        // Moves off the first tab, where the edits are, so that the screen has to bring the
        // refused one back into view.
        t.PageControl->setCurrentIndex(1);
        {
            FakeMessages fake;
            // A refusal comes before the confirmation question, so this is the only message
            // queued.
            fake.expect(MessageKind::Information, c.mensagem);
            t.BtnConfirmarClick();
        }
        EXPECT_EQ(t.modo(), c.modo) << "the screen stays in its mode";
        EXPECT_EQ(t.PageControl->currentIndex(), 0);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco);
        // Back to idle, from where the next case can pick its mode.
        t.BtnCancelar->click();
    }
    EXPECT_EQ(estadoDoBanco(), antes);

    // Delete asks for no password and no seller.
    t.BtnExcluir->click();
    carrega(7);
    {
        FakeMessages fake;
        fake.expect(MessageKind::Question, Excluir);
        t.BtnConfirmarClick();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBUSUARIO WHERE CODUSU = :C", 7), "0");
}

TEST_OF(TFCadUsuarios, AlterKeepsTheStoredPasswordWhenBothEditsAreEmpty) {
    TFCadUsuarios& t = abre();
    // Unticking a branch puts 'N' rows in the profile, so an alteration that went back to
    // everything ticked would be noticed.
    const int codigo = inclui("ZECA", "zeca1", 10, [&] { clica(Arvore::Escritorio, "05", false); });
    const QString senha = valor("SELECT SENHAUSU FROM TBUSUARIO WHERE CODUSU = :C", codigo);
    const QStringList perfil = tabela("TBOPUSU", "CODUSU, CODOP") + tabela("TBOPUSUVQX", "CODUSU, CODOP");

    // Loads the user, applies the changes and saves. ajuste has to run after the load, or its
    // values would be replaced by the stored ones.
    auto altera = [&](const std::function<void()>& ajuste) {
        t.BtnAlterar->click();
        carrega(codigo);
        EXPECT_TRUE(ed("EdSenha")->text().isEmpty()) << "the password is never shown";
        if (ajuste) ajuste();
        FakeMessages fake;
        fake.expect(MessageKind::Question, Alterar);
        t.BtnConfirmarClick();
    };
    altera({});
    EXPECT_EQ(valor("SELECT SENHAUSU FROM TBUSUARIO WHERE CODUSU = :C", codigo), senha);
    // The ticks were not touched, so both profiles must come out of the save row for row as they
    // were.
    EXPECT_EQ(tabela("TBOPUSU", "CODUSU, CODOP") + tabela("TBOPUSUVQX", "CODUSU, CODOP"), perfil);
    EXPECT_EQ(logs().last(), QString::fromUtf8("2 5 Alterou o usuário: ZECA"));

    altera([&] {
        ed("EdNome")->setText("zeca2");
        ed("EdSenha")->setText("novo");
        ed("EdConfirmaSenha")->setText("novo");
        ed("EdCodVend")->setText("20");
    });
    const QString nova = valor("SELECT SENHAUSU FROM TBUSUARIO WHERE CODUSU = :C", codigo);
    EXPECT_NE(nova, senha);
    EXPECT_TRUE(Secrets::verifyPassword("novo", nova));
    // Joins name and seller so that one valor() call checks both; the name typed as zeca2 is
    // stored in capitals.
    EXPECT_EQ(valor("SELECT NOMEUSU || ' ' || CODVEND FROM TBUSUARIO WHERE CODUSU = :C", codigo), "ZECA2 20");

    // A row of an older installation keeps its plain password until a new one is typed.
    executa("UPDATE TBUSUARIO SET SENHAUSU = 'velha' WHERE CODUSU = :C", {{"C", codigo}});
    // Lets the window see the password just changed by the other connection before it loads the
    // user again.
    janela.FbTrans.commitRetaining();
    altera({});
    EXPECT_EQ(valor("SELECT SENHAUSU FROM TBUSUARIO WHERE CODUSU = :C", codigo), "velha");
}

TEST_OF(TFCadUsuarios, LoadingAndCopyingProfiles) {
    executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, CODVEND) VALUES (7, 'BETA', 20)");
    // The flags cover 'S', 'N', an empty text and a small s. Options without a row, such as 100,
    // must load unticked.
    for (const auto& [op, h] :
         {std::pair{"03.01.01.01", "S"}, std::pair{"03.01.01.02", "N"}, std::pair{"03.01.01.03", "S"},
          std::pair{"01.02", ""}, std::pair{"01.03", "s"}})
        executa("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (7, :OP, :H)", {{"OP", op}, {"H", h}});
    for (const char* op : {"03.04", "03.05"})
        executa("INSERT INTO TBOPUSUVQX (CODUSU, CODOP, HABILITA) VALUES (7, :OP, 'S')", {{"OP", op}});
    TFCadUsuarios& t = abre();

    t.BtnAlterar->click();
    carrega(7);
    EXPECT_EQ(ed("EdNomeVend")->text(), "Beatriz");
    // The focus reaches the name only after the load has finished.
    EXPECT_TRUE(waitFor([&] { return ed("EdNome")->hasFocus(); }));
    EXPECT_TRUE(marcado(Arvore::Escritorio, "03.01.01.01"));
    EXPECT_FALSE(marcado(Arvore::Escritorio, "03.01.01.02"));
    EXPECT_TRUE(marcado(Arvore::Escritorio, "03.01.01.03"));
    EXPECT_TRUE(marcado(Arvore::Escritorio, "01.02")) << "an empty flag grants";
    EXPECT_TRUE(marcado(Arvore::Escritorio, "01.03")) << "only N withdraws";
    EXPECT_FALSE(marcado(Arvore::Escritorio, "100"));
    EXPECT_TRUE(marcado(Arvore::Campo, "03.04"));
    EXPECT_EQ(t.itemOpcao(Arvore::Campo, "03.04")->text(0), "Listagem de clientes");
    EXPECT_EQ(t.itemOpcao(Arvore::Campo, "03.05")->text(0), QString::fromUtf8("Listagem de municípios"));
    EXPECT_TRUE(marcado(Arvore::Campo, "03.05"));
    // A head is not worked out from its children: 03 has no row of its own and stays unticked
    // although 03.04 and 03.05 are ticked.
    EXPECT_FALSE(marcado(Arvore::Campo, "03"));
    // Asks about user 7 while the window's user is 5. The same code, 03.04, is denied under one
    // tag and granted under the other, because only the field table has a row for it.
    EXPECT_TRUE(t.OpcaoUsuario("03.01.01.03", "VQ", 7));
    EXPECT_FALSE(t.OpcaoUsuario("03.01.01.02", "VQ", 7));
    EXPECT_FALSE(t.OpcaoUsuario("03.04", "VQ", 7)) << "the tag picks the table";
    EXPECT_TRUE(t.OpcaoUsuario("03.04", "VQX", 7));

    // F11 on the code searches the users by name; the chosen one loads.
    t.BtnCancelar->click();
    // Entering the mode anew empties the screen, so what appears next can only have come from the
    // search.
    t.BtnAlterar->click();
    reativa();
    // Set up before the key is pressed: the search is modal, and the key click returns only once
    // the dialog has closed.
    aoAbrirModal<TFPesquisa>([](TFPesquisa& dlg) {
        EXPECT_EQ(dlg.campo(), "NOMEUSU");
        ASSERT_TRUE(dlg.posiciona("BE"));
        dlg.findChild<QPushButton*>("BtOk")->click();
    });
    QTest::keyClick(ed("EdCodigo"), Qt::Key_F11);
    EXPECT_EQ(ed("EdCodigo")->text(), "7");
    EXPECT_EQ(ed("EdNome")->text(), "BETA");
    EXPECT_TRUE(marcado(Arvore::Escritorio, "03.01.01.03"));

    // Cancelling the copy leaves both profiles as they are.
    auto perfilDaTela = [&] {
        // One entry per box in catalogue order, such as "01.02+" for ticked and "100-" for
        // unticked, so two states of the screen compare as plain lists.
        QStringList s;
        for (Arvore a : {Arvore::Escritorio, Arvore::Campo})
            for (const QString& c : caixas(a))
                s << c + (marcado(a, c) ? "+" : "-");
        return s;
    };
    const QStringList antes = perfilDaTela();
    aoAbrirModal<TFPesquisa>([](TFPesquisa& dlg) { dlg.findChild<QPushButton*>("BtCancelar")->click(); });
    t.BtnObterPerfil->click();
    EXPECT_EQ(perfilDaTela(), antes);

    // Copying ADMIN's profile (three registry actions) loads it without writing it.
    aoAbrirModal<TFPesquisa>([](TFPesquisa& dlg) {
        ASSERT_TRUE(dlg.posiciona("ADMIN"));
        dlg.findChild<QPushButton*>("BtOk")->click();
    });
    t.BtnObterPerfil->click();
    EXPECT_EQ(ed("EdNome")->text(), "BETA") << "only the profile is copied";
    // The copy replaces and does not add: boxes that BETA had ticked are cleared, and the ones
    // left are the three actions under 01.01.
    for (Arvore a : {Arvore::Escritorio, Arvore::Campo})
        for (const QString& c : caixas(a))
            EXPECT_EQ(marcado(a, c), a == Arvore::Escritorio && c.startsWith("01.01.")) << c.toStdString();
    // Still the five rows BETA was given at the start; a copy that was written would have changed
    // them.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = :C", 7), "5");

    // Leaving the code empty clears the screen; an unknown code is refused.
    reativa();
    // Each part below changes the code and then moves the focus to the name, since leaving the
    // edit is what starts the lookup.
    QLineEdit* codigo = ed("EdCodigo");
    codigo->setFocus(Qt::TabFocusReason);
    codigo->clear();
    ed("EdNome")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ed("EdNome")->text().isEmpty());
    EXPECT_FALSE(marcado(Arvore::Escritorio, "01.01.01"));
    {
        FakeMessages fake;
        fake.expect(MessageKind::Information, QString::fromUtf8("Código não cadastrado no sistema."));
        codigo->setFocus(Qt::TabFocusReason);
        codigo->setText("99");
        ed("EdNome")->setFocus(Qt::TabFocusReason);
    }
    // The refused code gets the focus back, but only after the change of focus that caused the
    // lookup is over.
    EXPECT_TRUE(waitFor([&] { return codigo->hasFocus(); }));
    {
        // A code typed but never looked up is not what gets written.
        FakeMessages fake;
        fake.expect(MessageKind::Information, QString::fromUtf8("Código não cadastrado no sistema."));
        t.BtnConfirmarClick();
    }
    {
        FakeMessages fake;
        fake.expect(MessageKind::Information, QString::fromUtf8("Código deve ser informado."));
        codigo->clear();
        t.BtnConfirmarClick();
    }
    // None of the refusals has ended the alteration.
    EXPECT_EQ(t.modo(), 2);
}

TEST_OF(TFCadUsuarios, AFailedWriteUndoesTheWholeUnit) {
    // The field profile's last row fails: the user row, the office profile and
    // the log row written before it must go too.
    executa("CREATE EXCEPTION EX_TESTE 'falha de teste'");
    // Fails for this one code only, so the inserts that come before it succeed and there is
    // something to undo.
    executa("CREATE TRIGGER TBOPUSUVQX_TESTE FOR TBOPUSUVQX ACTIVE BEFORE INSERT POSITION 0 AS "
            "BEGIN IF (NEW.CODOP = '05.01.04') THEN EXCEPTION EX_TESTE; END");
    TFCadUsuarios& t = abre();
    const QStringList antes = estadoDoBanco();
    t.BtnIncluir->click();
    ed("EdNome")->setText("FALHA");
    ed("EdSenha")->setText("abc");
    ed("EdConfirmaSenha")->setText("abc");
    ed("EdCodVend")->setText("10");
    {
        FakeMessages fake;
        fake.expect(MessageKind::Question, Incluir);
        // Queued in the order they appear: the user agrees first, and the error comes from the
        // write that follows.
        fake.expect(MessageKind::Error, Falhou);
        // Called directly and not by a click, so that the exception reaches the test; Qt does not
        // support exceptions that pass through its signal handling.
        EXPECT_ANY_THROW(t.BtnConfirmarClick());
    }
    EXPECT_EQ(estadoDoBanco(), antes);
    EXPECT_EQ(t.modo(), 1) << "the screen stays in its editing state";
    EXPECT_EQ(ed("EdNome")->text(), "FALHA");
    // Undoing the write must leave the window with a running transaction, since the second half of
    // the test loads a user through it.
    EXPECT_TRUE(janela.FbTrans.active());

    // A user deleted elsewhere after loading is not reported as deleted.
    executa("DROP TRIGGER TBOPUSUVQX_TESTE");
    executa("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, CODVEND) VALUES (8, 'GAMA', 10)");
    janela.FbTrans.commitRetaining();
    // The failed include is still open; it has to be left before another mode can start.
    t.BtnCancelar->click();
    t.BtnExcluir->click();
    carrega(8);
    ASSERT_EQ(ed("EdNome")->text(), "GAMA");
    executa("DELETE FROM TBUSUARIO WHERE CODUSU = 8");
    // Makes the deletion visible to the window between loading and confirming, so its own delete
    // finds no row.
    janela.FbTrans.commitRetaining();
    const QStringList antesExcluir = estadoDoBanco();
    {
        FakeMessages fake;
        fake.expect(MessageKind::Question, Excluir);
        fake.expect(MessageKind::Error, Falhou);
        // A delete that hits no row has to end as a failure, like the insert above.
        EXPECT_ANY_THROW(t.BtnConfirmarClick());
    }
    EXPECT_EQ(estadoDoBanco(), antesExcluir) << "no log row for a delete that did nothing";
}
