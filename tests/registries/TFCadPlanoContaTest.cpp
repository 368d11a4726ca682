/*
 * Drives the account registry through its own widgets and checks what the screen shows against
 * what reaches the database. The fixture commits groups and accounts, grants the rights and opens
 * the form before a test body runs. A test then presses a mode button and leaves the group field,
 * which looks the group up and, when including, proposes a code and an order; the description and
 * the confirmation follow. Message boxes are queued in msgs_ before the action that raises them,
 * and contas reads the rows back over a separate connection, so what it returns was committed.
 */
#include "RegistroBotoesKit.h"

#include "registries/TFCadPlanoConta.h"
#include "ui/TFPesquisa.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kNaoCadastrado = "Código não cadastrado no sistema.";

// Groups 3 "DESPESAS" (money out) with accounts of orders 1 to 11, 7 "RECEITAS"
// (money in) without accounts, and 100 "OUTROS".
class TFCadPlanoContaTest : public RegistroBotoesBase {
protected:
    // The base SetUp has to run first, since the inserts use w_.FbTrans. A fatal assertion in here
    // keeps googletest from running the test body, so the tests can use the field pointers without
    // checking them.
    void SetUp() override {
        RegistroBotoesBase::SetUp();
        exec("INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (3, 'DESPESAS', 1)");
        exec("INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (7, 'RECEITAS', 0)");
        exec("INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (100, 'OUTROS', 0)");
        Query q(w_.FbTrans, "INSERT INTO TBPLANOCONTA (CODPLACON, CODGRUCONTA, DESCPLACONTA, ORDEMPLANO) "
                            "VALUES (:C, 3, :D, :O)");
        for (int ordem = 1; ordem <= 11; ++ordem) {
            // The order padded to four digits after 030 gives the seven positions of a code: order
            // 5 becomes 0300005 and order 11 becomes 0300011.
            q.setParam("C", QString("030%1").arg(ordem, 4, 10, QChar('0')));
            q.setParam("D", QString("CONTA %1").arg(ordem, 2, 10, QChar('0')));
            q.setParam("O", ordem);
            q.exec();
        }
        w_.FbTrans.commitRetaining();
        concedeTudo("02.13");
        tela_ = abre<TFCadPlanoConta>();
        ASSERT_TRUE(tela_);
        grupo_ = tela_->findChild<QLineEdit*>("EdCodGruConta");
        codigo_ = tela_->findChild<QLineEdit*>("EdCodigo");
        descricao_ = tela_->findChild<QLineEdit*>("EdDescricao");
        descGrupo_ = tela_->findChild<QLabel*>("LblDescGrupo");
        descTipo_ = tela_->findChild<QLabel*>("LblDescTipo");
        ASSERT_TRUE(grupo_ && codigo_ && descricao_ && descGrupo_ && descTipo_);
    }

    QPushButton* botao(const char* nome) { return tela_->findChild<QPushButton*>(nome); }
    // The question is queued before the click because it comes up while the click is handled. A
    // failed ASSERT leaves this helper but not the test that called it.
    void confirma(const QString& pergunta) {
        msgs_->expect(MessageKind::Question, pergunta);
        clica(botao("BtConfirmar"));
        ASSERT_TRUE(msgs_->verifyAllShown());
    }
    // The rows of one group, "code|description|order".
    QStringList contas(int grupo) {
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        // Sorting by order puts the account of order n at index n - 1 while the fixture's rows are
        // complete, and a newly included one at last().
        Query q(t, "SELECT CODPLACON, DESCPLACONTA, ORDEMPLANO FROM TBPLANOCONTA WHERE CODGRUCONTA = :G "
                   "ORDER BY ORDEMPLANO, CODPLACON");
        q.setParam("G", grupo);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asText() + "|" + q.field(1).asText() + "|" + q.field(2).asText();
        return out;
    }

    QPointer<TFCadPlanoConta> tela_;
    QLineEdit* grupo_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QLabel* descGrupo_ = nullptr;
    QLabel* descTipo_ = nullptr;
};

} // namespace

// The proposed code is the group in two digits followed by the next order in five: group 3 holds
// orders 1 to 11, so it gets order 12 and 03.00012.
TEST_OF(TFCadPlanoConta, IncludingProposesGroupAndNextOrder) {
    const struct {
        QString grupo;
        QString mostrado, rotulo, tipo;
        int ordem;
    } casos[] = {
        {"7", "07.00001", "RECEITAS", "Entrada", 1}, // the first account of a group
        {"3", "03.00012", "DESPESAS", "Saída", 12},
        {" 03 ", "03.00012", "DESPESAS", "Saída", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grupo.toStdString());
        clica(botao("BtIncluir"));
        EXPECT_TRUE(grupo_->hasFocus());
        EXPECT_TRUE(codigo_->isEnabled()) << "the proposal may be changed";
        EXPECT_FALSE(tela_->BtPesq->isEnabled());
        digita(grupo_, c.grupo);
        enter();
        EXPECT_EQ(descGrupo_->text(), c.rotulo);
        EXPECT_EQ(descTipo_->text(), c.tipo);
        EXPECT_EQ(codigo_->displayText(), c.mostrado);
        EXPECT_EQ(tela_->ordemPlano(), c.ordem);
        EXPECT_TRUE(codigo_->hasFocus());
        clica(botao("BtCancelar"));
        EXPECT_EQ(descGrupo_->text(), "");
        EXPECT_EQ(descTipo_->text(), "");
    }

    // Stored: the group 7's first account, then the proposal of group 3 changed by
    // hand (stored as typed, the order the computed one).
    clica(botao("BtIncluir"));
    digita(grupo_, "7");
    enter();
    enter();
    typeText(descricao_, "vendas");
    confirma("Confirma inclusão?");
    EXPECT_EQ(contas(7), QStringList({"0700001|VENDAS|1"}));
    EXPECT_EQ(grupo_->text(), "");
    EXPECT_FALSE(grupo_->isEnabled());

    clica(botao("BtIncluir"));
    digita(grupo_, "3");
    enter();
    digita(codigo_, "0300099");
    EXPECT_EQ(codigo_->displayText(), "03.00099");
    enter();
    typeText(descricao_, "ALUGUEL");
    confirma("Confirma inclusão?");
    EXPECT_EQ(contas(3).last(), "0300099|ALUGUEL|12");
    EXPECT_EQ(log(), QStringList({"1|Incluiu plano de conta: VENDAS", "1|Incluiu plano de conta: ALUGUEL"}));
}

// A code typed by hand holds until the group is left again; then code and order are both worked
// out anew, here 07.00001 and 1 in place of 0312345 and 12.
TEST_OF(TFCadPlanoConta, LeavingTheGroupAgainMakesANewProposal) {
    clica(botao("BtIncluir"));
    digita(grupo_, "3");
    enter();
    digita(codigo_, "0312345");
    digita(grupo_, "7");
    enter();
    EXPECT_EQ(codigo_->displayText(), "07.00001");
    EXPECT_EQ(tela_->ordemPlano(), 1);

    // A group too big for the seven positions gets no proposal, and a blank code is
    // refused.
    digita(grupo_, "100");
    enter();
    EXPECT_EQ(descGrupo_->text(), "OUTROS");
    // With an input mask, text() keeps the separating point even when no digit has been typed, so
    // it is removed before comparing with blank.
    EXPECT_EQ(codigo_->text().remove('.'), "");
    typeText(descricao_, "X");
    msgs_->expect(MessageKind::Plain, "Código deve ser informado.");
    clica(botao("BtConfirmar"));
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(codigo_->hasFocus());
    EXPECT_EQ(contas(100), QStringList());
}

TEST_OF(TFCadPlanoConta, AlterChangesOnlyTheDescriptionAndDeleteRemoves) {
    clica(botao("BtAlterar"));
    EXPECT_TRUE(grupo_->hasFocus());
    EXPECT_TRUE(tela_->BtPesq->isEnabled());
    digita(grupo_, "3");
    enter();
    EXPECT_EQ(codigo_->text().remove('.'), "") << "no proposal when altering";
    digita(codigo_, "0300005");
    enter();
    EXPECT_EQ(descricao_->text(), "CONTA 05");
    EXPECT_TRUE(descricao_->hasFocus());
    digita(descricao_, "energia");
    confirma("Confirma alteração?");
    // Index 4 is the account of order 5. Its code and order are unchanged and the count stays at
    // 11, so the row was updated and not inserted again.
    EXPECT_EQ(contas(3)[4], "0300005|ENERGIA|5");
    EXPECT_EQ(contas(3).size(), 11);

    clica(botao("BtExcluir"));
    EXPECT_TRUE(grupo_->isEnabled());
    EXPECT_TRUE(codigo_->isEnabled());
    EXPECT_TRUE(tela_->SpeedButton1->isEnabled());
    EXPECT_TRUE(tela_->BtPesq->isEnabled());
    // When deleting, the fields that find the account are open and the description is closed; with
    // nothing to edit, the focus goes straight to BtConfirmar once the account is loaded.
    EXPECT_FALSE(descricao_->isEnabled());
    EXPECT_TRUE(grupo_->hasFocus());
    digita(grupo_, "3");
    enter();
    digita(codigo_, "0300005");
    enter();
    EXPECT_EQ(descricao_->text(), "ENERGIA");
    EXPECT_TRUE(botao("BtConfirmar")->hasFocus());
    confirma("Confirma exclusão?");
    EXPECT_EQ(contas(3).size(), 10);
    EXPECT_EQ(log(), QStringList({"2|Alterou plano de conta: ENERGIA", "3|Excluiu plano de conta: ENERGIA"}));
}

TEST_OF(TFCadPlanoConta, GroupAndCodeMessages) {
    clica(botao("BtAlterar"));
    const struct {
        // 99 is a number without a group, while abc and 3x are not numbers; 3x must not be read as
        // group 3.
        QString grupo, caixa;
    } grupos[] = {{"99", kNaoCadastrado}, {"abc", "Código inválido"}, {"3x", "Código inválido"}};
    for (const auto& c : grupos) {
        SCOPED_TRACE(c.grupo.toStdString());
        // Loading a valid group first fills both labels; without that, the checks for empty labels
        // after the error would prove nothing.
        digita(grupo_, "3");
        enter();
        ASSERT_EQ(descGrupo_->text(), "DESPESAS");
        digita(grupo_, c.grupo);
        msgs_->expect(MessageKind::Information, c.caixa);
        enter();
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(grupo_->hasFocus());
        EXPECT_EQ(descGrupo_->text(), "");
        EXPECT_EQ(descTipo_->text(), "");
    }

    // The code left while the group is blank.
    digita(grupo_, "");
    enter();
    digita(codigo_, "0300001");
    msgs_->expect(MessageKind::Information, "Informe o código do grupo de contas.");
    enter();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(grupo_->hasFocus());

    // A code of another group.
    digita(grupo_, "7");
    enter();
    // 0300001 exists, but under group 3, so the account has to be looked up by group and code
    // together.
    digita(codigo_, "0300001");
    msgs_->expect(MessageKind::Information, kNaoCadastrado);
    enter();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(codigo_->hasFocus());

    // Confirming with a blank group: leaving the code says so first, then the check.
    grupo_->setText("");
    msgs_->expect(MessageKind::Information, "Informe o código do grupo de contas.");
    msgs_->expect(MessageKind::Plain, "Código do grupo de contas deve ser informado.");
    clica(botao("BtConfirmar"));
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(grupo_->hasFocus());
}

TEST_OF(TFCadPlanoConta, ACodeInUseIsRefusedByTheDatabase) {
    clica(botao("BtIncluir"));
    digita(grupo_, "3");
    enter();
    digita(codigo_, "0300004");
    enter();
    typeText(descricao_, "REPETIDA");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    msgs_->expect(MessageKind::Plain, "Problemas na atualização dos dados.");
    // Just the beginning of this box is compared. The failed insert must leave the entry open, the
    // old row as it was and the log empty.
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(botao("BtConfirmar"));
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(botao("BtConfirmar")->isEnabled());
    EXPECT_EQ(contas(3).size(), 11);
    EXPECT_EQ(contas(3)[3], "0300004|CONTA 04|4");
    EXPECT_EQ(log(), QStringList());
}

TEST_OF(TFCadPlanoConta, SearchesForGroupsAndAccounts) {
    // The group search beside the group field.
    clica(botao("BtIncluir"));
    QStringList tipos;
    // The handler is registered before the click because the search is modal and has to be
    // operated and closed while the click is still being handled.
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        EXPECT_EQ(dlg.campo(), "DESCGRUCONTA");
        ASSERT_TRUE(dlg.posiciona("REC"));
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    clica(tela_->SpeedButton1);
    EXPECT_EQ(grupo_->text(), "7");
    EXPECT_EQ(descGrupo_->text(), "RECEITAS");
    EXPECT_EQ(codigo_->displayText(), "07.00001");
    reativa();

    // F11 in the code while including: the chosen account's group, a new proposal.
    codigo_->setFocus();
    QString direcao;
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        auto* modelo = dlg.findChild<QAbstractItemView*>("GridPesquisa")->model();
        // The screen still holds group 7, which has no accounts, yet the search lists the eleven
        // of group 3, so it is not limited to the group typed.
        EXPECT_EQ(modelo->rowCount(), 11);
        ASSERT_TRUE(dlg.posiciona("CONTA 07"));
        direcao = modelo->index(dlg.linhaAtual(), 2).data().toString();
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    QTest::keyClick(codigo_, Qt::Key_F11);
    EXPECT_EQ(direcao, "Saída");
    EXPECT_EQ(grupo_->text(), "3");
    EXPECT_EQ(descTipo_->text(), "Saída");
    EXPECT_EQ(codigo_->displayText(), "03.00012");
    reativa();

    // Altering, the account chosen is loaded.
    clica(botao("BtCancelar"));
    clica(botao("BtAlterar"));
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        ASSERT_TRUE(dlg.posiciona("CONTA 09"));
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    clica(tela_->BtPesq);
    EXPECT_EQ(grupo_->text(), "3");
    EXPECT_EQ(codigo_->displayText(), "03.00009");
    EXPECT_EQ(descricao_->text(), "CONTA 09");
    reativa();
}

TEST_OF(TFCadPlanoConta, APartlyTypedCodeIsRefusedOnInclude) {
    clica(botao("BtIncluir"));
    digita(grupo_, "3");
    enter();
    const QStringList antes = contas(3);
    for (const char* parcial : {"03", "0300", "030001"}) {
        SCOPED_TRACE(parcial);
        digita(codigo_, parcial);
        // The description is filled so that the missing digits are the one thing left to refuse.
        descricao_->setText("ALUGUEL");
        msgs_->expect(MessageKind::Plain,
                      QString::fromUtf8("Código incompleto: informe os 7 dígitos (99.99999)."));
        clica(botao("BtConfirmar"));
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(codigo_->hasFocus());
        EXPECT_EQ(contas(3), antes);
    }
    digita(codigo_, "0300013");
    // The description set in the loop is still there. The order is again 12 because the refused
    // attempts stored nothing.
    confirma("Confirma inclusão?");
    EXPECT_EQ(contas(3).last(), "0300013|ALUGUEL|12");
}
