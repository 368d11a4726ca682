/*
 * Drives the button registries through their widgets and checks the screen, the message boxes and
 * the stored rows. Six simple registries are described by a table, and the shared tests run one
 * script for each entry; later tests cover payment conditions, account groups, and the Alt letters
 * and Tab order of eleven screens. A test grants the menu options, seeds and commits rows, opens
 * the screen, scripts the boxes it expects and then clicks. Results are read through a second
 * connection, so a row that is found there has been committed. Log rows and triggers outlive a
 * table entry and are cleared before the next one.
 */
#include "RegistroBotoesKit.h"

#include "registries/TFCadBancos.h"
#include "registries/TFCadCategoria.h"
#include "registries/TFCadCondPgto.h"
#include "registries/TFCadFiliais.h"
#include "registries/TFCadFonecedores.h"
#include "registries/TFCadFormasPgto.h"
#include "registries/TFCadGrupoConta.h"
#include "registries/TFCadGrupos.h"
#include "registries/TFCadPlanoConta.h"
#include "registries/TFCadRegiao.h"
#include "registries/TFCadTransp.h"
#include "support/Teclado.h"
#include "ui/TFPesquisa.h"

#include <QTabWidget>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// Shared by the members whose texts agree. The branches' messages differ in capitals and trailing
// blanks, so their entry spells them out.
const QString kRecusa = "Usuário não habilitado para esta operação.";
const QString kNaoCadastrado = "Código não cadastrado no sistema.";

// The simple members: code, description and (some) further fields with defaults.
struct Membro {
    // Serves as the trace label of a failure and as the object name the opened screen must have.
    const char* classe;
    std::function<QWidget*(RegistroBotoesBase*)> abre;
    // The menu code is the stem of the three options: "02.04" gives 02.04.01 to include, 02.04.02
    // to alter and 02.04.03 to delete.
    QString menu, tabela, codigo, descricao;
    QString edCodigo, edDescricao;
    QString titulo;
    // Log texts (include, alter, delete); empty: the member writes none.
    QString log[3];
    // With the code the text reads "Incluiu o grupo: 8 - NOVA REGIÃO", without it "Incluiu grupo
    // de conta: NOVA REGIÃO".
    bool logComCodigo;
    // In the order include, alter, delete, the same order as the buttons that are clicked against
    // it.
    QString recusas[3];
    QString naoCadastrado;
    QString falha[3]; // failed include, alter, delete
};

class RegistroBotoesTest : public RegistroBotoesBase {
public:
    // Static, so that its address fits both the member table and the plain function pointers of
    // the later table. The cast holds only if the object passed is a RegistroBotoesTest.
    template <class T> static QWidget* abreTela(RegistroBotoesBase* t) {
        return static_cast<RegistroBotoesTest*>(t)->abre<T>();
    }

    // Built on first use and shared by reference afterwards. The category entry has to stay first,
    // because one test takes entry 0 and then empties TBCATEGORIA by name.
    static const std::vector<Membro>& membros() {
        static const QString falha = "Problemas na atualização dos dados.";
        static const std::vector<Membro> lista = {
            {"TFCadCategoria",
             abreTela<TFCadCategoria>,
             "02.04",
             "TBCATEGORIA",
             "CODCAT",
             "NOMECAT",
             "EdCodigo",
             "EdDescricao",
             "Cadastramento de categorias...",
             {"Incluiu a categoria: ", "Alterou a categoria: ", "Excluiu a categoria: "},
             true,
             {kRecusa, kRecusa, kRecusa},
             kNaoCadastrado,
             {falha, falha, falha}},
            {"TFCadRegiao",
             abreTela<TFCadRegiao>,
             "02.05",
             "TBREGIAO",
             "CODREGIAO",
             "NOMEREGIAO",
             "EdCodigo",
             "EdDescricao",
             "Cadastramento de regiões...",
             {"Incluiu a regiao: ", "Alterou a regiao: ", "Excluiu a regiao: "},
             true,
             {kRecusa, kRecusa, kRecusa},
             kNaoCadastrado,
             {falha, falha, falha}},
            {"TFCadCondPgto",
             abreTela<TFCadCondPgto>,
             "02.06",
             "TBCONDPAGTO",
             "CODCOND",
             "DESCCOND",
             "EdCodigo",
             "EdDescricao",
             "Cadastramento de condições de pagamento...",
             {"Incluiu a condição de pagamento: ", "Alterou a condição de pagamento: ",
              "Excluiu a condição de pagamento: "},
             true,
             {kRecusa, kRecusa, kRecusa},
             kNaoCadastrado,
             {falha, falha, falha}},
            {"TFCadFiliais",
             abreTela<TFCadFiliais>,
             "02.07",
             "TBFILIAL",
             "CODFIL",
             "DESCFIL",
             "EdCodFil",
             "EdDescFil",
             "Cadastramento de filiais...",
             {"", "", ""},
             false,
             {"usuário não habilitado para esta operação. ", "usuário não habilitado para esta operação.",
              kRecusa},
             "código não cadastrado no sistema. ",
             {falha, falha + " ", falha + " "}},
            {"TFCadGrupoConta",
             abreTela<TFCadGrupoConta>,
             "02.12",
             "TBGRUPOCONTA",
             "CODGRUCONTA",
             "DESCGRUCONTA",
             "EdCodigo",
             "EdDescricao",
             "Cadastramento de grupos de contas...",
             {"Incluiu grupo de conta: ", "Alterou grupo de conta: ", "Excluiu grupo de conta: "},
             false,
             {kRecusa, kRecusa, kRecusa},
             kNaoCadastrado,
             {falha, falha, falha}},
            {"TFCadGrupos",
             abreTela<TFCadGrupos>,
             "02.16",
             "TBGRUPO",
             "CODGRU",
             "DESCGRU",
             "EdCodigo",
             "EdDescricao",
             "Cadastramento de grupos...",
             {"Incluiu o grupo: ", "Alterou o grupo: ", "Excluiu o grupo: "},
             true,
             {kRecusa, kRecusa, kRecusa},
             kNaoCadastrado,
             {falha, falha, falha}},
        };
        return lista;
    }

    // The screen of the member, with its widgets.
    struct Tela {
        // Turns null when the screen is destroyed, which is how the tests see it close. The plain
        // pointers below dangle from then on and must not be used after the exit click.
        QPointer<QWidget> w;
        QLineEdit* codigo;
        QLineEdit* descricao;
        QToolButton* pesq;
        QPushButton *incluir, *alterar, *excluir, *confirmar, *cancelar, *sair;
    };
    // Finds the widgets by object name; a wrong name gives a null pointer, which is not checked
    // here. If the screen is already open it is brought forward, so a test that needs a fresh one
    // has to close the last one first.
    Tela abreMembro(const Membro& m) {
        Tela t;
        t.w = m.abre(this);
        t.codigo = t.w->findChild<QLineEdit*>(m.edCodigo);
        t.descricao = t.w->findChild<QLineEdit*>(m.edDescricao);
        t.pesq = t.w->findChild<QToolButton*>("BtPesq");
        t.incluir = t.w->findChild<QPushButton*>("BtIncluir");
        t.alterar = t.w->findChild<QPushButton*>("BtAlterar");
        t.excluir = t.w->findChild<QPushButton*>("BtExcluir");
        t.confirmar = t.w->findChild<QPushButton*>("BtConfirmar");
        t.cancelar = t.w->findChild<QPushButton*>("BtCancelar");
        // The exit button goes by this object name, which the Tab walk further down also uses as
        // its start.
        t.sair = t.w->findChild<QPushButton*>("BitBtn5");
        return t;
    }

    void insere(const Membro& m, int codigo, const QString& descricao) {
        // A payment condition has instalments (the screen refuses to store one without).
        const bool parcelas = m.tabela == "TBCONDPAGTO";
        // Table and column names cannot be parameters and are put in as text, while the values are
        // bound. For a payment condition the result is INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND,
        // NUMPARC) VALUES (:C, :D, 1).
        Query q(w_.FbTrans, QString("INSERT INTO %1 (%2, %3%4) VALUES (:C, :D%5)")
                                .arg(m.tabela, m.codigo, m.descricao, parcelas ? ", NUMPARC" : "",
                                     parcelas ? ", 1" : ""));
        q.setParam("C", codigo);
        q.setParam("D", descricao);
        q.exec();
        // Without the commit, the second connection used by linhas would not see the row.
        w_.FbTrans.commitRetaining();
    }
    // Reads through a connection of its own, so work still open in the window's transaction does
    // not appear. Rows come as "code=description" in numeric code order, 7 before 12.
    QStringList linhas(const Membro& m) {
        QStringList out;
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        Query q(t, QString("SELECT %1, %2 FROM %3 ORDER BY %1").arg(m.codigo, m.descricao, m.tabela));
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(0).asText() + "=" + q.field(1).asText();
        return out;
    }
    // The type runs from 1 to 3 and picks the text at type minus one; another value would read
    // outside the array. A member that keeps no log yields an empty string, which callers must
    // drop from what they expect.
    static QString textoLog(const Membro& m, int tipo, int codigo, const QString& descricao) {
        const QString& prefixo = m.log[tipo - 1];
        if (prefixo.isEmpty()) return {};
        return QString::number(tipo) + "|" + prefixo +
               (m.logComCodigo ? QString::number(codigo) + " - " : QString()) + descricao;
    }
    // The resting state of a screen: the three operations and Exit available, the rest disabled
    // and both fields empty. Called after a confirmation or a cancel, it also shows that the typed
    // values were cleared.
    static void emNavegacao(const Tela& t) {
        EXPECT_TRUE(t.incluir->isEnabled());
        EXPECT_TRUE(t.alterar->isEnabled());
        EXPECT_TRUE(t.excluir->isEnabled());
        EXPECT_TRUE(t.sair->isEnabled());
        EXPECT_FALSE(t.confirmar->isEnabled());
        EXPECT_FALSE(t.cancelar->isEnabled());
        EXPECT_FALSE(t.pesq->isEnabled());
        EXPECT_FALSE(t.codigo->isEnabled());
        EXPECT_FALSE(t.descricao->isEnabled());
        EXPECT_EQ(t.codigo->text(), "");
        EXPECT_EQ(t.descricao->text(), "");
    }
    // The answer is scripted before the click, because the question comes up and is answered while
    // the click is handled. A failed assertion leaves this helper only; the calling test goes on.
    void confirma(QPushButton* confirmar, const QString& pergunta, bool resposta = true) {
        msgs_->expect(MessageKind::Question, pergunta, resposta);
        clica(confirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(msgs_->shown().last().title, "Confirmação!");
    }
};

} // namespace

TEST_OF(RegistroBotoes, OpensInTheBrowseStateWithTheDocumentedButtons) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        const Tela t = abreMembro(m);
        ASSERT_TRUE(t.w && t.codigo && t.descricao && t.pesq && t.incluir && t.sair);
        EXPECT_EQ(t.w->objectName(), m.classe);
        EXPECT_EQ(t.w->windowTitle(), m.titulo);
        // The ampersand marks the Alt letter. I, A, E, F, C and S are all different, with Confirm
        // on F and Cancel on C.
        const struct {
            QPushButton* b;
            const char *texto, *dica;
        } botoes[] = {{t.incluir, "&Incluir", "Incluir"},    {t.alterar, "&Alterar", "Alterar"},
                      {t.excluir, "&Excluir", "Excluir"},    {t.confirmar, "Con&firmar", "Gravar"},
                      {t.cancelar, "&Cancelar", "Cancelar"}, {t.sair, "&Sair", "Sair"}};
        for (const auto& b : botoes) {
            EXPECT_EQ(b.b->text(), b.texto);
            EXPECT_EQ(b.b->toolTip(), b.dica);
        }
        EXPECT_EQ(t.descricao->maxLength(), 50);
        emNavegacao(t);
        // The ribbon brings an open screen forward instead of making another.
        EXPECT_EQ(m.abre(this), t.w.data());
        clica(t.sair);
        // The screen may be destroyed after the click returns, so the test waits for the guarded
        // pointer to become null.
        EXPECT_TRUE(waitFor([&] { return t.w.isNull(); }));
    }
}

TEST_OF(RegistroBotoes, IncludeAlterAndDeleteWriteTheRowAndTheLog) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        insere(m, 3, "ANTIGA");
        // Codes 3 and 7 leave gaps, so that the expected 8 can only come from the largest code
        // plus one. Counting rows would give 3, and the first free code would be 1.
        insere(m, 7, "OUTRA");
        const Tela t = abreMembro(m);

        // Include: the largest code plus one, the description upper case.
        clica(t.incluir);
        EXPECT_FALSE(t.codigo->isEnabled());
        EXPECT_FALSE(t.pesq->isEnabled());
        EXPECT_TRUE(t.descricao->hasFocus());
        EXPECT_FALSE(t.incluir->isEnabled());
        EXPECT_TRUE(t.confirmar->isEnabled());
        // The leading blanks stay on the screen and are trimmed when storing: the field shows "
        // NOVA REGIÃO" and the row holds "NOVA REGIÃO". The ã checks that accented letters are
        // raised too.
        typeText(t.descricao, "  nova região");
        EXPECT_EQ(t.descricao->text(), "  NOVA REGIÃO");
        confirma(t.confirmar, "Confirma inclusão?");
        EXPECT_EQ(linhas(m), QStringList({"3=ANTIGA", "7=OUTRA", "8=NOVA REGIÃO"}));
        emNavegacao(t);
        EXPECT_TRUE(t.incluir->hasFocus());

        // Alter: the code looked up fills the description.
        clica(t.alterar);
        EXPECT_TRUE(t.pesq->isEnabled());
        EXPECT_TRUE(t.codigo->hasFocus());
        digita(t.codigo, "8");
        // Enter moves the focus on, and leaving the code is what looks it up. Typing the digits
        // alone fills nothing.
        enter();
        EXPECT_EQ(t.descricao->text(), "NOVA REGIÃO");
        EXPECT_TRUE(t.descricao->hasFocus());
        digita(t.descricao, "região nova");
        confirma(t.confirmar, "Confirma alteração?");
        EXPECT_EQ(linhas(m), QStringList({"3=ANTIGA", "7=OUTRA", "8=REGIÃO NOVA"}));
        emNavegacao(t);

        // Delete: only the code can be typed; the log carries the description found.
        clica(t.excluir);
        EXPECT_TRUE(t.codigo->isEnabled());
        EXPECT_TRUE(t.pesq->isEnabled());
        EXPECT_FALSE(t.descricao->isEnabled());
        EXPECT_FALSE(t.incluir->isEnabled());
        EXPECT_TRUE(t.confirmar->isEnabled());
        EXPECT_TRUE(t.cancelar->isEnabled());
        EXPECT_TRUE(t.codigo->hasFocus());
        // A different record from the one just altered, so the deletion's log text must come from
        // its own look-up.
        digita(t.codigo, "3");
        enter();
        EXPECT_EQ(t.descricao->text(), "ANTIGA");
        EXPECT_TRUE(t.confirmar->hasFocus());
        confirma(t.confirmar, "Confirma exclusão?");
        EXPECT_EQ(linhas(m), QStringList({"7=OUTRA", "8=REGIÃO NOVA"}));
        emNavegacao(t);

        QStringList esperado;
        // Empty texts are skipped, so for the branches the expected log is an empty list.
        for (const QString& s : {textoLog(m, 1, 8, "NOVA REGIÃO"), textoLog(m, 2, 8, "REGIÃO NOVA"),
                                 textoLog(m, 3, 3, "ANTIGA")})
            if (!s.isEmpty()) esperado << s;
        EXPECT_EQ(log(), esperado);
        // The log table is common to the members. It is emptied and committed so that the next
        // entry's comparison starts from nothing.
        exec("DELETE FROM TBLOGUSUARIO");
        w_.FbTrans.commitRetaining();
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, FirstCodeIsOneAndIncludesInARowFollowEachOther) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concede({m.menu + ".01"});
        const Tela t = abreMembro(m);
        // The table starts empty, so the first code must be 1. The second inclusion uses the same
        // open screen, which must work out a new code and not reuse the last.
        for (const char* nome : {"PRIMEIRA", "SEGUNDA"}) {
            clica(t.incluir);
            typeText(t.descricao, nome);
            confirma(t.confirmar, "Confirma inclusão?");
        }
        EXPECT_EQ(linhas(m), QStringList({"1=PRIMEIRA", "2=SEGUNDA"}));
        clica(t.sair);
    }
}

// A trigger plays the other workstation. When NOVA arrives with code 1 and no OUTRA exists, it
// stores 1=OUTRA in an autonomous transaction, which commits on its own, and the insert of 1 then
// collides. On the next attempt, with code 2, OUTRA exists and the row goes in. The first
// condition of the trigger keeps the OUTRA insert from setting it off again.
TEST_OF(RegistroBotoes, ACodeAnotherStationStoredFirstMakesWayForTheNextOne) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concede({m.menu + ".01"});
        // Another workstation read the same largest code and commits its row the
        // moment before this one writes.
        executaDdl({QString("CREATE TRIGGER T_OUTRA_ESTACAO FOR %1 BEFORE INSERT AS BEGIN "
                            "IF (NEW.%3 <> 'OUTRA' AND NOT EXISTS (SELECT 1 FROM %1 WHERE %3 = 'OUTRA')) "
                            "THEN IN AUTONOMOUS TRANSACTION DO "
                            "INSERT INTO %1 (%2, %3) VALUES (NEW.%2, 'OUTRA'); END")
                        .arg(m.tabela, m.codigo, m.descricao)});
        const Tela t = abreMembro(m);
        clica(t.incluir);
        typeText(t.descricao, "NOVA");
        confirma(t.confirmar, "Confirma inclusão?"); // and no failure box
        EXPECT_EQ(linhas(m), QStringList({"1=OUTRA", "2=NOVA"}));
        const QString texto = textoLog(m, 1, 2, "NOVA");
        EXPECT_EQ(log(), texto.isEmpty() ? QStringList() : QStringList{texto})
            << "logged under the code stored";
        // The trigger name is the same for every member, so it has to be gone before the next turn
        // creates it on another table.
        executaDdl({"DROP TRIGGER T_OUTRA_ESTACAO"});
        exec("DELETE FROM TBLOGUSUARIO");
        w_.FbTrans.commitRetaining();
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, EachButtonChecksItsOwnOption) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        // No option of this member has been granted yet, so the three clicks below must be
        // refused.
        const Tela t = abreMembro(m);
        // Same order as the refusal texts, because one index serves both.
        QPushButton* botoes[] = {t.incluir, t.alterar, t.excluir};
        for (int i = 0; i < 3; ++i) {
            msgs_->expect(MessageKind::Warning, m.recusas[i]);
            clica(botoes[i]);
            ASSERT_TRUE(msgs_->verifyAllShown());
            EXPECT_EQ(msgs_->shown().last().title, "Atenção.");
            emNavegacao(t);
        }
        // Holding the alter option opens alter only.
        concede({m.menu + ".02"});
        clica(t.alterar);
        EXPECT_TRUE(t.confirmar->isEnabled());
        clica(t.cancelar);
        emNavegacao(t);
        // The granted alter option must not have opened include, which is still refused with its
        // own text.
        msgs_->expect(MessageKind::Warning, m.recusas[0]);
        clica(t.incluir);
        ASSERT_TRUE(msgs_->verifyAllShown());
        emNavegacao(t);
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, LookUpAndConfirmationMessages) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        insere(m, 3, "ANTIGA");
        const Tela t = abreMembro(m);

        clica(t.alterar);
        // A blank code on confirming.
        msgs_->expect(MessageKind::Plain, "Código deve ser informado.");
        clica(t.confirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(t.codigo->hasFocus());

        // Only digits can be typed.
        digita(t.codigo, "1a2-");
        // The letter and the minus sign are dropped as they are typed, which leaves 12.
        EXPECT_EQ(t.codigo->text(), "12");

        // 99 is a possible code that no row has. 99999999999 has eleven digits, more than a 32-bit
        // integer holds, and gets a different message.
        const struct {
            QString codigo;
            QString caixa; // empty: none
            QString descricao;
        } casos[] = {
            {"99", m.naoCadastrado, ""},
            {"99999999999", "Código inválido", ""},
            {"3", "", "ANTIGA"},
            {"", "", ""}, // a blank code clears the description
        };
        // The order matters: code 3 fills the description with ANTIGA, and the blank code after it
        // can then prove that the description is cleared.
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo.toStdString());
            digita(t.codigo, c.codigo);
            // Scripted before Enter, since the box comes up while the key is handled.
            if (!c.caixa.isEmpty()) msgs_->expect(MessageKind::Information, c.caixa);
            enter();
            ASSERT_TRUE(msgs_->verifyAllShown());
            EXPECT_EQ(t.descricao->text(), c.descricao);
            if (!c.caixa.isEmpty()) EXPECT_TRUE(t.codigo->hasFocus()) << "the focus stays on the code";
        }

        // Include: a blank description.
        clica(t.cancelar);
        clica(t.incluir);
        // Blanks alone count as no description, although the field is not empty.
        typeText(t.descricao, "   ");
        msgs_->expect(MessageKind::Plain, "Descrição deve ser informada.");
        clica(t.confirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(t.descricao->hasFocus());
        EXPECT_TRUE(t.confirmar->isEnabled()) << "the edit state stays";
        EXPECT_EQ(linhas(m), QStringList({"3=ANTIGA"}));
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, CancelAndExitAreNotLeavingARefusedCode) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        const Tela t = abreMembro(m);

        // No box is scripted: pressing the button must not look the code up.
        clica(t.alterar);
        // The code is typed without Enter, so it has not been looked up when the button takes the
        // focus.
        digita(t.codigo, "99");
        clica(t.cancelar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        emNavegacao(t);

        clica(t.alterar);
        // Code 99 is in no row here, so a look-up on the way out would raise a box and hold the
        // focus.
        digita(t.codigo, "99");
        clica(t.sair);
        EXPECT_TRUE(waitFor([&] { return t.w.isNull(); }));
    }
}

TEST_OF(RegistroBotoes, AnsweringNoKeepsWhatWasTyped) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        insere(m, 3, "ANTIGA");
        const Tela t = abreMembro(m);

        clica(t.incluir);
        typeText(t.descricao, "NOVA");
        confirma(t.confirmar, "Confirma inclusão?", false);
        // The code is disabled while including, so the focus returns to the description. In the
        // alter state below, where the code can be changed, it returns to the code.
        EXPECT_TRUE(t.descricao->hasFocus());
        EXPECT_EQ(t.descricao->text(), "NOVA");
        EXPECT_TRUE(t.confirmar->isEnabled());

        clica(t.cancelar);
        emNavegacao(t);
        clica(t.alterar);
        digita(t.codigo, "3");
        enter();
        digita(t.descricao, "MUDADA");
        confirma(t.confirmar, "Confirma alteração?", false);
        EXPECT_TRUE(t.codigo->hasFocus());
        EXPECT_EQ(t.descricao->text(), "MUDADA");

        clica(t.cancelar);
        // Neither refused question may leave a row: NOVA is absent and record 3 keeps its old
        // text.
        EXPECT_EQ(linhas(m), QStringList({"3=ANTIGA"}));
        EXPECT_EQ(log(), QStringList());
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, EscClosesInAnyStateAndWritesNothing) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        // State 0 presses Esc while browsing, state 1 in the middle of an inclusion with text
        // typed.
        for (int estado = 0; estado < 2; ++estado) {
            const Tela t = abreMembro(m);
            if (estado == 1) {
                clica(t.incluir);
                typeText(t.descricao, "NUNCA");
            }
            // Sent to the control that has the focus, so the key has to get past an edit or a
            // button to reach the screen.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(waitFor([&] { return t.w.isNull(); })) << "state " << estado;
        }
        // The frame in the window's child area must go too, not just the screen inside it.
        EXPECT_TRUE(w_.areaFilhas()->subWindowList().isEmpty());
        EXPECT_EQ(linhas(m), QStringList());
    }
    EXPECT_EQ(log(), QStringList());
}

TEST_OF(RegistroBotoes, SearchPutsTheChosenCodeAndLooksItUp) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        insere(m, 3, "CARLOS");
        insere(m, 7, "ANA");
        // By code the names run CARLOS, ANA, BEATRIZ, which is not their alphabetical order, so
        // ANA in the first row shows that the list is ordered by description.
        insere(m, 12, "BEATRIZ");
        const Tela t = abreMembro(m);
        clica(t.alterar);

        // Closing without a choice changes nothing.
        aoAbrirModal<TFPesquisa>([](TFPesquisa& dlg) {
            // Moves to a row before cancelling, so there is a current record that the screen must
            // leave alone.
            dlg.posiciona("BEA");
            clica(dlg.findChild<QPushButton*>("BtCancelar"));
        });
        // The handler for the dialog is set up before this key, because the modal dialog runs
        // while the key is being handled.
        QTest::keyClick(t.codigo, Qt::Key_F11);
        EXPECT_EQ(t.codigo->text(), "");
        EXPECT_EQ(t.descricao->text(), "");
        reativa();

        // Stays at -1 if the dialog did not open, which the check for 3 rows then reports.
        int linhasVistas = -1;
        QString primeira, campo;
        aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
            auto* grid = dlg.findChild<QAbstractItemView*>("GridPesquisa");
            linhasVistas = grid->model()->rowCount();
            // The description is in the second column where the list has more than one, otherwise
            // in the first.
            primeira = grid->model()->index(0, grid->model()->columnCount() > 1 ? 1 : 0).data().toString();
            campo = dlg.campo();
            ASSERT_TRUE(dlg.posiciona("BEA"));
            clica(dlg.findChild<QPushButton*>("BtOk"));
        });
        QTest::keyClick(t.codigo, Qt::Key_F11);
        EXPECT_EQ(linhasVistas, 3);
        EXPECT_EQ(primeira, "ANA") << "ordered by description";
        EXPECT_EQ(campo, m.descricao);
        // Choosing BEATRIZ puts in its code, 12, and the description shows that the look-up ran
        // without an Enter.
        EXPECT_EQ(t.codigo->text(), "12");
        EXPECT_EQ(t.descricao->text(), "BEATRIZ");
        reativa();

        // The button does the same in delete mode, and the chosen record is deleted.
        clica(t.cancelar);
        clica(t.excluir);
        aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
            ASSERT_TRUE(dlg.posiciona("CAR"));
            clica(dlg.findChild<QPushButton*>("BtOk"));
        });
        clica(t.pesq);
        EXPECT_EQ(t.codigo->text(), "3");
        EXPECT_EQ(t.descricao->text(), "CARLOS");
        reativa();
        confirma(t.confirmar, "Confirma exclusão?");
        EXPECT_EQ(linhas(m), QStringList({"7=ANA", "12=BEATRIZ"}));
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, AFailedWriteLeavesNothingWrittenAndKeepsTheEditState) {
    // Members with a log: the row is written first, then the log row fails and must
    // take the row back with it. Branches keep no log: their own table fails.
    executaDdl({"CREATE EXCEPTION E_TESTE_FALHA 'falha simulada'",
                "CREATE TRIGGER T_TESTE_LOG FOR TBLOGUSUARIO BEFORE INSERT AS BEGIN "
                "IF (NEW.OBSACAO CONTAINING 'FALHA') THEN EXCEPTION E_TESTE_FALHA; END",
                "CREATE TRIGGER T_TESTE_FILIAL FOR TBFILIAL BEFORE INSERT OR UPDATE OR DELETE AS BEGIN "
                "IF (DELETING OR NEW.DESCFIL CONTAINING 'NOVA') THEN EXCEPTION E_TESTE_FALHA; END"});
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        // This text passes the branch trigger, which refuses only NOVA on an insert, yet contains
        // FALHA. Deleting the row later puts that word in the log text and makes the log row fail.
        insere(m, 3, "FALHA ANTIGA");
        const Tela t = abreMembro(m);
        // The code is empty for include, where the field is disabled and the program chooses the
        // number.
        const struct {
            QPushButton* botao;
            QString codigo, pergunta;
        } ops[] = {{t.incluir, "", "Confirma inclusão?"},
                   {t.alterar, "3", "Confirma alteração?"},
                   {t.excluir, "3", "Confirma exclusão?"}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            clica(ops[i].botao);
            if (!ops[i].codigo.isEmpty()) {
                digita(t.codigo, ops[i].codigo);
                enter();
            }
            // In delete mode the description cannot be typed, so the text found by the look-up is
            // kept and compared further down.
            if (i < 2) digita(t.descricao, "FALHA NOVA");
            // One click raises three boxes: the question, the member's own failure text and the
            // error. The last is matched by its opening words, because the rest depends on what
            // failed.
            msgs_->expect(MessageKind::Question, ops[i].pergunta);
            msgs_->expect(MessageKind::Plain, m.falha[i]);
            msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
            clica(t.confirmar);
            ASSERT_TRUE(msgs_->verifyAllShown());
            EXPECT_TRUE(t.confirmar->isEnabled()) << "the edit state stays";
            EXPECT_EQ(t.descricao->text(), i < 2 ? "FALHA NOVA" : "FALHA ANTIGA");
            // The window's transaction has to survive the failure, since the next operation on
            // this screen goes on using it.
            EXPECT_TRUE(w_.FbTrans.active()) << "only the write's own work is undone";
            EXPECT_EQ(linhas(m), QStringList({"3=FALHA ANTIGA"}));
            EXPECT_EQ(log(), QStringList());
            // Back to browsing, so that the next operation can be started.
            clica(t.cancelar);
        }
        clica(t.sair);
    }
}

TEST_OF(RegistroBotoes, AlterAndDeleteOnlyTheRecordTheLookUpFound) {
    // A changed code that was refused by the look-up (the confirmation clicked
    // while the box was up) or a record gone since it was looked up.
    const Membro& m = membros()[0];
    // Entry 0 is the category registry, and the deletion below names its table directly.
    concedeTudo(m.menu);
    insere(m, 3, "ANTIGA");
    const Tela t = abreMembro(m);
    clica(t.alterar);
    digita(t.codigo, "3");
    enter();
    digita(t.descricao, "MUDADA");
    // Back to the code, changed without leaving it.
    t.codigo->setFocus();
    // Sets the text without Enter, so the description still belongs to the edited record 3 while
    // the code says 99. Confirming must write to neither.
    t.codigo->setText("99");
    msgs_->expect(MessageKind::Information, kNaoCadastrado); // leaving the code for the button
    msgs_->expect(MessageKind::Information, kNaoCadastrado); // the confirmation looks it up again
    // No question is scripted: the refused code has to stop the confirmation before it asks.
    clica(t.confirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(t.codigo->hasFocus());

    // Deleted by another workstation after the look-up.
    digita(t.codigo, "3");
    enter();
    digita(t.descricao, "MUDADA");
    {
        // The block ends this transaction and connection before the confirmation is clicked, so
        // the screen meets a deletion that is already committed.
        Database outro = Database::attach(install_.mainPath());
        Transaction tr(outro);
        Query(tr, "DELETE FROM TBCATEGORIA").exec();
        tr.commit();
    }
    // The question still comes, because the record was found when it was looked up. The write then
    // matches no row and must be reported as a failure, not taken as done.
    msgs_->expect(MessageKind::Question, "Confirma alteração?");
    msgs_->expect(MessageKind::Plain, "Problemas na atualização dos dados.");
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!\nDescrição: Registro não encontrado");
    clica(t.confirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(log(), QStringList());
}

// --- Member rules -----------------------------------------------------------------

TEST_OF(RegistroBotoes, PaymentConditionFields) {
    concedeTudo("02.06");
    auto* tela = abre<TFCadCondPgto>();
    auto* qtd = tela->findChild<QSpinBox*>("EdQtdParc");
    auto* intervalo = tela->findChild<QSpinBox*>("EdIntervalo");
    auto* primeira = tela->findChild<QSpinBox*>("EdPrimeiraParc");
    auto* tipo = tela->findChild<QComboBox*>("CbTipo");
    ASSERT_TRUE(qtd && intervalo && primeira && tipo);
    // The values of an untouched screen. They are checked on opening, when an inclusion starts,
    // and after storing and cancelling, so values left from an earlier record would be noticed.
    const auto padrao = [&] {
        EXPECT_EQ(qtd->value(), 1);
        EXPECT_EQ(intervalo->value(), 1);
        EXPECT_EQ(primeira->value(), 1);
        EXPECT_EQ(tipo->currentText(), "À vista");
        EXPECT_EQ(tipo->count(), 2);
    };
    padrao();
    EXPECT_FALSE(qtd->isEnabled());
    // The spin box must let negative numbers in: -2 and -30 are set below and have to be refused
    // by a message, not silently raised to a minimum.
    EXPECT_LT(qtd->minimum(), -1000) << "no bounds";

    clica(tela->BtIncluir);
    EXPECT_TRUE(qtd->isEnabled() && intervalo->isEnabled() && primeira->isEnabled() && tipo->isEnabled());
    padrao();
    typeText(tela->EdDescricao, "30/60/90");
    // Three different numbers, so that two fields stored in each other's column would show in the
    // row.
    qtd->setValue(3);
    intervalo->setValue(30);
    primeira->setValue(28);
    tipo->setCurrentIndex(1);
    confirma(tela->BtConfirmar, "Confirma inclusão?");
    EXPECT_EQ(vistoDeFora("TBCONDPAGTO", "CODCOND"),
              QStringList({"CODCOND=1|DESCCOND=30/60/90|NUMPARC=3|INTERVALO=30|DIAPRIPARC=28|TIPO=1"}));
    padrao();

    // The look-up fills them; a blank code clears only the description.
    clica(tela->BtAlterar);
    digita(tela->EdCodigo, "1");
    enter();
    EXPECT_EQ(qtd->value(), 3);
    EXPECT_EQ(intervalo->value(), 30);
    EXPECT_EQ(primeira->value(), 28);
    EXPECT_EQ(tipo->currentText(), "À prazo");
    digita(tela->EdCodigo, "");
    enter();
    EXPECT_EQ(tela->EdDescricao->text(), "");
    EXPECT_EQ(qtd->value(), 3);

    // No instalments, or fewer, is refused in include and alter.
    digita(tela->EdCodigo, "1");
    enter();
    // Zero is the nearest refused value and -2 lies beyond it. The focus must go to the quantity,
    // not to the code.
    for (int n : {0, -2}) {
        qtd->setValue(n);
        msgs_->expect(MessageKind::Plain, "A quantidade de parcelas deve ser maior que zero.");
        clica(tela->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(qtd->hasFocus());
    }
    // Due dates count forward: a negative interval or first instalment is refused.
    qtd->setValue(3);
    const struct {
        QSpinBox* campo;
        const char* texto;
    } negativos[] = {{intervalo, "O intervalo entre as parcelas não pode ser negativo."},
                     {primeira, "Os dias da primeira parcela não podem ser negativos."}};
    for (const auto& n : negativos) {
        // One field is negative at a time. The interval is back at 0 before the first instalment
        // is tried, so each message can come only from its own check.
        n.campo->setValue(-30);
        msgs_->expect(MessageKind::Plain, QString::fromUtf8(n.texto));
        clica(tela->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(n.campo->hasFocus());
        n.campo->setValue(0); // zero days is allowed
    }
    confirma(tela->BtConfirmar, "Confirma alteração?");
    // The two zeros left by the loop are stored, and the quantity is the 3 set before it.
    EXPECT_EQ(vistoDeFora("TBCONDPAGTO", "CODCOND"),
              QStringList({"CODCOND=1|DESCCOND=30/60/90|NUMPARC=3|INTERVALO=0|DIAPRIPARC=0|TIPO=1"}));
    // After an alteration that stored zeros, a new inclusion must start from ones again.
    clica(tela->BtIncluir);
    padrao();
    clica(tela->BtCancelar);
    padrao();
    clica(tela->BtIncluir);
    typeText(tela->EdDescricao, "SEM PARCELAS");
    qtd->setValue(0);
    msgs_->expect(MessageKind::Plain, "A quantidade de parcelas deve ser maior que zero.");
    clica(tela->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // Still the first condition alone: the one without instalments was not stored.
    EXPECT_EQ(vistoDeFora("TBCONDPAGTO", "CODCOND").size(), 1);
    EXPECT_EQ(log(), QStringList({"1|Incluiu a condição de pagamento: 1 - 30/60/90",
                                  "2|Alterou a condição de pagamento: 1 - 30/60/90"}));
}

TEST_OF(RegistroBotoes, AccountGroupTypeAndGroupsStillInUse) {
    concedeTudo("02.12");
    auto* tela = abre<TFCadGrupoConta>();
    auto* tipo = tela->findChild<QComboBox*>("CbTipo");
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->currentText(), "Entrada");
    // The position in the list is the stored value: Entrada is 0 and Saída is 1, as the two rows
    // below show.
    for (const auto& [nome, indice] : {std::pair{"RECEITAS", 0}, std::pair{"DESPESAS", 1}}) {
        clica(tela->BtIncluir);
        EXPECT_EQ(tipo->currentText(), "Entrada");
        typeText(tela->EdDescricao, nome);
        tipo->setCurrentIndex(indice);
        msgs_->expect(MessageKind::Question, "Confirma inclusão?");
        clica(tela->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
    }
    EXPECT_EQ(vistoDeFora("TBGRUPOCONTA", "CODGRUCONTA"),
              QStringList({"CODGRUCONTA=1|DESCGRUCONTA=RECEITAS|TIPO=0",
                           "CODGRUCONTA=2|DESCGRUCONTA=DESPESAS|TIPO=1"}));

    // The search shows the direction of each group.
    clica(tela->BtAlterar);
    QStringList direcoes;
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        auto* modelo = dlg.findChild<QAbstractItemView*>("GridPesquisa")->model();
        // The column is found by its heading, so the test does not depend on its position. It
        // stays at -1 when the heading is missing, and the assertion then stops before the cells
        // are read.
        int coluna = -1;
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == "DESCTIPO") coluna = c;
        ASSERT_GE(coluna, 0);
        // Collects the texts in the order shown. The groups are listed by description, so DESPESAS
        // comes first although its code is 2.
        for (int r = 0; r < modelo->rowCount(); ++r)
            direcoes << modelo->index(r, coluna).data().toString();
        ASSERT_TRUE(dlg.posiciona("DESP"));
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    QTest::keyClick(tela->EdCodigo, Qt::Key_F11);
    EXPECT_EQ(direcoes, QStringList({"Saída", "Entrada"})); // DESPESAS, RECEITAS
    EXPECT_EQ(tela->EdCodigo->text(), "2");
    EXPECT_EQ(tipo->currentText(), "Saída");
    reativa();
    tipo->setCurrentIndex(0);
    msgs_->expect(MessageKind::Question, "Confirma alteração?");
    clica(tela->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // Rows come in code order, so index 1 is group 2. Its type went from 1 to 0 and its
    // description stayed.
    EXPECT_EQ(vistoDeFora("TBGRUPOCONTA", "CODGRUCONTA")[1], "CODGRUCONTA=2|DESCGRUCONTA=DESPESAS|TIPO=0");

    // A group that still has accounts is refused by the database.
    exec("INSERT INTO TBPLANOCONTA (CODPLACON, CODGRUCONTA, DESCPLACONTA, ORDEMPLANO) "
         "VALUES ('0100001', 1, 'VENDAS', 1)");
    // Committed so that the count from outside, after the refused deletion, can find the account.
    w_.FbTrans.commitRetaining();
    clica(tela->BtExcluir);
    digita(tela->EdCodigo, "1");
    enter();
    msgs_->expect(MessageKind::Question, "Confirma exclusão?");
    // Told why in the failure box itself, with no second box carrying the engine's text.
    msgs_->expect(MessageKind::Plain, "Problemas na atualização dos dados.\r"
                                      "Este registro está em uso em outro cadastro e por isso não pode ser "
                                      "excluído nem ter o código alterado.");
    clica(tela->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // Both groups and the account are still there, and the log below has no line of type 3 for the
    // attempt.
    EXPECT_EQ(vistoDeFora("TBGRUPOCONTA", "CODGRUCONTA").size(), 2);
    EXPECT_EQ(vistoDeFora("TBPLANOCONTA", "CODPLACON").size(), 1);
    EXPECT_EQ(log(), QStringList({"1|Incluiu grupo de conta: RECEITAS", "1|Incluiu grupo de conta: DESPESAS",
                                  "2|Alterou grupo de conta: DESPESAS"}));
}

// The keyboard without Enter: Space presses the focused button, the fields lead by
// Tab straight to the confirmation, and Alt+C presses Cancel.
TEST_OF(RegistroBotoes, SpaceTabAndAltLetterReachAndPressTheButtons) {
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.classe);
        concedeTudo(m.menu);
        const Tela t = abreMembro(m);
        ASSERT_TRUE(t.w && t.descricao && t.incluir && t.confirmar);
        // Focus is set directly and not by a mouse click, which would start the inclusion before
        // Space is tried.
        t.incluir->setFocus();
        ASSERT_TRUE(waitFor([&] { return t.incluir->hasFocus(); }));
        QTest::keyClick(t.incluir, Qt::Key_Space);
        ASSERT_TRUE(t.confirmar->isEnabled()) << "Space started the inclusion";

        t.descricao->setFocus();
        ASSERT_TRUE(waitFor([&] { return t.descricao->hasFocus(); }));
        QStringList caminho;
        // Thirty steps bound the walk, so a focus loop that misses the confirmation ends in a
        // failure and not in an endless test.
        for (int i = 0; i < 30 && !t.confirmar->hasFocus(); ++i) {
            QTest::keyClick(t.w, Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            caminho << f->objectName();
            // Confirm is the one push button allowed on the way; reaching Cancel or Exit first
            // fails and prints the path so far.
            EXPECT_TRUE(f == t.confirmar || !qobject_cast<QPushButton*>(f))
                << caminho.join(' ').toStdString();
        }
        EXPECT_TRUE(t.confirmar->hasFocus()) << caminho.join(' ').toStdString();

        // Sent to the native window and not to a widget, so the Alt letter goes through the
        // window's shortcut handling as a real key would.
        QTest::keyClick(t.w->window()->windowHandle(), Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(waitFor([&] { return !t.confirmar->isEnabled(); })) << "Alt+C cancelled the inclusion";
        clica(t.sair);
        EXPECT_TRUE(waitFor([&] { return t.w.isNull(); }));
    }
}

namespace {

// Every button registry, with its menu code.
struct TelaBotoes {
    const char* classe;
    // A plain pointer is enough here, since the entries are static functions that capture nothing.
    QWidget* (*abre)(RegistroBotoesBase*);
    const char* menu;
};
// The six simple members again, then five registries that have no entry in the member table, so
// these tests reach screens the shared scripts do not.
std::vector<TelaBotoes> telasBotoes() {
    using T = RegistroBotoesTest;
    return {
        {"TFCadCategoria", T::abreTela<TFCadCategoria>, "02.04"},
        {"TFCadRegiao", T::abreTela<TFCadRegiao>, "02.05"},
        {"TFCadCondPgto", T::abreTela<TFCadCondPgto>, "02.06"},
        {"TFCadFiliais", T::abreTela<TFCadFiliais>, "02.07"},
        {"TFCadGrupoConta", T::abreTela<TFCadGrupoConta>, "02.12"},
        {"TFCadGrupos", T::abreTela<TFCadGrupos>, "02.16"},
        {"TFCadBancos", T::abreTela<TFCadBancos>, "02.08"},
        {"TFCadFormasPgto", T::abreTela<TFCadFormasPgto>, "02.18"},
        {"TFCadPlanoConta", T::abreTela<TFCadPlanoConta>, "02.13"},
        {"TFCadFonecedores", T::abreTela<TFCadFonecedores>, "01.07"},
        {"TFCadTransp", T::abreTela<TFCadTransp>, "01.06"},
    };
}

} // namespace

// No two controls in view share an Alt letter on any page of any button registry,
// browsing or including, and each letter works.
TEST_OF(RegistroBotoes, NoTwoVisibleControlsShareAnAltLetter) {
    for (const TelaBotoes& t : telasBotoes()) {
        SCOPED_TRACE(t.classe);
        concedeTudo(t.menu);
        QWidget* tela = t.abre(this);
        ASSERT_TRUE(tela);
        // Only the current page's controls are visible, so each page is brought to the front and
        // its events are processed before the comparison. A screen without pages gets a single
        // pass.
        auto confere = [&] {
            auto* abas = tela->findChild<QTabWidget*>();
            for (int p = 0; p < (abas ? abas->count() : 1); ++p) {
                if (abas) abas->setCurrentIndex(p);
                QApplication::processEvents();
                // An empty text means no conflict. Otherwise the failure prints the conflicts
                // themselves, with the page they are on.
                EXPECT_EQ(conflitosVisiveis(tela).join('\n').toStdString(), "")
                    << (abas ? abas->tabText(p).toStdString() : "");
            }
        };
        confere();
        // Browsing, each letter presses its button or shows its page.
        EXPECT_EQ(atalhosSemEfeito(tela).join('\n').toStdString(), "");
        // Including enables other controls than browsing does, so the pages are compared a second
        // time in this state.
        clica(tela->findChild<QPushButton*>("BtIncluir"));
        confere();
        w_.areaFilhas()->closeAllSubWindows();
        // Closing may only schedule the deletion, and the test is not back in the event loop here.
        // This carries it out now, so the next screen starts without the last one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Tab goes through every button registry in reading order while including: the
// fields row by row (after the page's tab, where there are pages), then straight
// to the confirmation.
TEST_OF(RegistroBotoes, TabFollowsTheReadingOrderWhileIncluding) {
    // Leaving the account's group empty is refused with a box: the walk gives one.
    exec("INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (3, 'DESPESAS', 1)");
    w_.FbTrans.commitRetaining();
    for (const TelaBotoes& t : telasBotoes()) {
        SCOPED_TRACE(t.classe);
        concedeTudo(t.menu);
        QWidget* tela = t.abre(this);
        ASSERT_TRUE(tela);
        clica(tela->findChild<QPushButton*>("BtIncluir"));
        // A screen with this field gets group 3, stored above, so the walk can leave the field
        // without a box.
        if (auto* grupo = tela->findChild<QLineEdit*>("EdCodGruConta")) grupo->setText("3");
        auto* confirmar = tela->findChild<QPushButton*>("BtConfirmar");
        auto* abas = tela->findChild<QTabWidget*>();
        for (int p = 0; p < (abas ? abas->count() : 1); ++p) {
            if (abas) abas->setCurrentIndex(p);
            QApplication::processEvents();
            // The walk starts at the exit button and goes on with Tab until the confirmation has
            // the focus, so it passes through the fields in between.
            QList<QWidget*> ordem = caminha(tela, tela->findChild<QPushButton*>("BitBtn5"),
                                            [&](QWidget* w) { return w == confirmar; });
            const std::string pagina =
                (abas ? abas->tabText(p).toStdString() + ": " : "") + nomesDe(ordem).join(' ').toStdString();
            // Taking the last element needs a list that is not empty.
            ASSERT_FALSE(ordem.isEmpty());
            // The confirmation is removed here as it is checked, so the reading-order test below
            // sees just the controls before it.
            EXPECT_EQ(ordem.takeLast(), confirmar) << pagina;
            EXPECT_FALSE(ordem.isEmpty()) << "the fields come before the confirmation: " << pagina;
            // Returns a text when a control is out of reading order; empty means the order holds
            // on this page.
            EXPECT_EQ(foraDeOrdem(ordem).toStdString(), "") << pagina;
        }
        w_.areaFilhas()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
