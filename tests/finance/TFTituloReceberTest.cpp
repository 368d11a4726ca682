/*
 * Drives the receivable-title window, and the picker it opens, through inclusion, alteration,
 * deletion and their refusals. A test puts the window in a mode, fills the fields, announces the
 * boxes it expects on msgs_ and clicks confirm; pickers are scripted before the click that opens
 * them. The outcome is then read with linhasDeFora from three places that must agree: the title in
 * TBTITULOR, its ledger row in TBMOVIR and the user's log. The window's mode, CodOp(), tells
 * whether an attempt was finished, abandoned or left open.
 */
#include "finance/TFTituloReceber.h"
#include "finance/FinanceiroKit.h"
#include "finance/TFPesquisaTituloR.h"
#include "support/JanelaTest.h"

#include "db/RowsModel.h"
#include "registries/TFPesCliGen.h"
#include "ui/CampoCodigo.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kPergInclui = "Confirma INCLUSÃO do título?";

class TFTituloReceberTest : public JanelaTest {
protected:
    TFTituloReceberTest()
        : JanelaTest(
              {.bancos = TempInstall::Main, .opcoes = {"03", "03.01.01.01", "03.01.01.02", "03.01.01.03"}}) {}

    void SetUp() override {
        for (const char* s : kRegistrosFinanceiro)
            exec(s);
        // Commits the registry rows but keeps the transaction usable; it comes before the window
        // opens, so the look-ups find clients, kinds and branches from the start.
        tr().commitRetaining();
        tela_ = abre<TFTituloReceber>();
        ASSERT_TRUE(tela_);
    }

    // setText alone starts no look-up, so verifica() is called by hand. The name, and effects such
    // as enabling the cheque panel, follow from that call, without any need for focus or key
    // events.
    static void codigo(CampoCodigo* c, const QString& texto) {
        c->edCodigo()->setText(texto);
        c->verifica();
    }
    // A boleto of client 30 typed into the screen in include mode.
    void preencheBoleto(const QString& titulo, double valor) {
        // Begins by clicking include, so the window must be browsing when this is called. The due
        // date is left as the window presets it, which passes the check against the issue date.
        QTest::mouseClick(tela_->BtIncluir, Qt::LeftButton);
        codigo(tela_->EdCliente, "30");
        tela_->EdTitulo->setText(titulo);
        codigo(tela_->EdTipoCobTit, "1");
        codigo(tela_->EdFilialTit, "1");
        codigo(tela_->EdVend, "7");
        tela_->EdValorTitulo->setValue(valor);
    }
    // Serves both the title and the ledger table, since the five columns it reads have the same
    // names in each.
    QStringList gravados(const QString& tabela) {
        return linhasDeFora("SELECT CODCLI, CODTIT, STTIT, VLTIT, VLRESTA FROM " + tabela);
    }
    QStringList logs() { return linhasDeFora("SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO"); }

    QPointer<TFTituloReceber> tela_;
};

} // namespace

TEST_OF(TFTituloReceber, IncludesATitleWithItsLedgerRowAndLog) {
    EXPECT_EQ(tela_->windowTitle(), "Manutenção de títulos a receber...");
    EXPECT_FALSE(tela_->BtConfirmar->isEnabled());
    EXPECT_FALSE(tela_->EdCliente->isEnabled());
    preencheBoleto("NF-100", 150.25);
    EXPECT_EQ(tela_->windowTitle(), "Manutenção de títulos à receber...(Inclusão)");
    EXPECT_EQ(tela_->EdCliente->nome(), "CASA ARAÚJO");
    EXPECT_EQ(tela_->EdDtEmissao->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_FALSE(tela_->PlCheque->isEnabled());
    // The last argument is the answer given to the question: true for Yes, false for No.
    msgs_->expect(MessageKind::Question, kPergInclui, true);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Confirmação!");
    EXPECT_EQ(gravados("TBTITULOR"),
              QStringList{"CODCLI=30|CODTIT=NF-100|STTIT=A|VLTIT=150,25|VLRESTA=150,25"});
    // The ledger row mirrors the new title: open, with the whole 150,25 still to be paid.
    EXPECT_EQ(gravados("TBMOVIR"),
              QStringList{"CODCLI=30|CODTIT=NF-100|STTIT=A|VLTIT=150,25|VLRESTA=150,25"});
    EXPECT_EQ(logs(),
              QStringList{"TPACAO=14|OBSACAO=Inclui tít.: NF-100 Cli.: 30 - CASA ARAÚJO Valor: 150,25"});
    // Back to browsing, the fields cleared.
    EXPECT_EQ(tela_->CodOp(), ModoNavega);
    EXPECT_TRUE(tela_->EdTitulo->text().isEmpty());
    EXPECT_TRUE(tela_->BtIncluir->isEnabled());
}

TEST_OF(TFTituloReceber, EachRefusalShowsItsMessageAndWritesNothing) {
    // Every case spoils one field of an otherwise acceptable title. The field expected to get the
    // focus is named by its object name, since the focus may really sit on a widget inside it.
    const struct {
        std::function<void(TFTituloReceber*)> muda;
        QString texto;
        const char* foco;
    } casos[] = {
        {[](auto* t) { t->EdCliente->limpa(); }, "Código do cliente deve ser informado.", "EdCliente"},
        {[](auto* t) { t->EdTitulo->clear(); }, "Número do título deve ser informado.", "EdTitulo"},
        {[](auto* t) { t->EdTipoCobTit->limpa(); }, "Código do tipo de cobrança deve ser informado.",
         "EdTipoCobTit"},
        {[](auto* t) { t->EdFilialTit->limpa(); }, "Código da filial deve ser informado.", "EdFilialTit"},
        {[](auto* t) { t->EdVend->limpa(); }, "Código do vendedor deve ser informado.", "EdVend"},
        {[](auto* t) { t->EdValorTitulo->setValue(0); }, "Valor do título deve ser informado.",
         "EdValorTitulo"},
        {[](auto* t) { t->EdDtVencimento->setText("01/01/2000"); },
         "Data de vencimento do título não pode ser menor do que a data de emissão.", "EdDtVencimento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        preencheBoleto("NF-1", 10);
        c.muda(tela_);
        msgs_->expect(MessageKind::Plain, c.texto);
        QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        // Still in its mode, the input kept.
        EXPECT_EQ(tela_->CodOp(), ModoInclui);
        QWidget* foco = QApplication::focusWidget();
        // Fatal, since the lines below dereference the pointer and focusWidget() returns null when
        // nothing has the focus.
        ASSERT_TRUE(foco);
        // The focus may be on the named field itself, on the inner edit of a composite field,
        // whose parent then carries the name, or on a widget whose name merely starts with it.
        EXPECT_TRUE(foco->objectName() == c.foco ||
                    (foco->parentWidget() && foco->parentWidget()->objectName() == c.foco) ||
                    foco->objectName().startsWith(c.foco))
            << foco->objectName().toStdString();
        // Returns to browsing, without which the next round could not click include again.
        QTest::mouseClick(tela_->BtCancelar, Qt::LeftButton);
    }
    EXPECT_TRUE(gravados("TBTITULOR").isEmpty());
    EXPECT_TRUE(gravados("TBMOVIR").isEmpty());
    EXPECT_TRUE(logs().isEmpty());
}

TEST_OF(TFTituloReceber, AChequeKindTakesTheTitleNumberAsChequeAndAsksForTheChequeFields) {
    preencheBoleto("CH-55", 80);
    // Kind 1 was chosen by preencheBoleto, so this is a change of kind on a title already
    // numbered; that is why CH-55 can be copied into the cheque number.
    codigo(tela_->EdTipoCobTit, "2");
    EXPECT_TRUE(tela_->PlCheque->isEnabled());
    EXPECT_EQ(tela_->EdNumCh->text(), "CH-55");
    // The bank is the first cheque field found blank. The refusal leaves the input standing, so
    // the test simply goes on filling the same title.
    msgs_->expect(MessageKind::Plain, "Código do banco deve ser informado.");
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    codigo(tela_->EdBanco, "1");
    EXPECT_EQ(tela_->EdBanco->nome(), "BANCO DO POVO");
    tela_->EdAgencia->setText("0123");
    tela_->EdConta->setText("999");
    // These two go in by key events and in lower case, and are stored as POA and JOSÉ, the
    // accented letter included.
    typeText(tela_->EdPraca, "poa");
    typeText(tela_->EdEmitente, "josé");
    tela_->EdCnpjCpf->setText("123");
    codigo(tela_->EdSitCh, "1");
    msgs_->expect(MessageKind::Question, kPergInclui, true);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(linhasDeFora("SELECT TPPAG, NUMCHEQUE, CODBANCO, PRACA, EMITENTE, SITCH FROM TBTITULOR"),
              QStringList{"TPPAG=1|NUMCHEQUE=CH-55|CODBANCO=1|PRACA=POA|EMITENTE=JOSÉ|SITCH=1"});
    // Back to a normal kind: the cheque data go.
    preencheBoleto("B-1", 5);
    // The detour through kind 2 puts B-1 into the cheque number first; without it the field would
    // be empty anyway and the check would prove nothing.
    codigo(tela_->EdTipoCobTit, "2");
    codigo(tela_->EdTipoCobTit, "1");
    EXPECT_TRUE(tela_->EdNumCh->text().isEmpty());
    EXPECT_FALSE(tela_->PlCheque->isEnabled());
}

TEST_OF(TFTituloReceber, ADuplicateIsWarnedAndNothingIsWritten) {
    preencheBoleto("NF-1", 10);
    msgs_->expect(MessageKind::Question, kPergInclui, true);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    // Same client and number as the title just saved, but a value of 20, so the stored row tells
    // which of the two attempts was kept.
    preencheBoleto("NF-1", 20);
    msgs_->expect(MessageKind::Question, kPergInclui, true);
    // The duplicate is found only after the question is answered with Yes, so both boxes appear,
    // in this order.
    msgs_->expect(MessageKind::Warning, "Título já cadastrado no sistema.");
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Atenção!");
    // The window stays in inclusion, so the number can be corrected without typing the rest again.
    EXPECT_EQ(tela_->CodOp(), ModoInclui);
    EXPECT_EQ(gravados("TBTITULOR"), QStringList{"CODCLI=30|CODTIT=NF-1|STTIT=A|VLTIT=10|VLRESTA=10"});
    EXPECT_EQ(logs().size(), 1);
}

// Unlike the cash-movement window, which stays in inclusion after a No, this one drops the input
// and goes back to browsing.
TEST_OF(TFTituloReceber, AnsweringNoAbandonsTheInput) {
    preencheBoleto("NF-1", 10);
    msgs_->expect(MessageKind::Question, kPergInclui, false);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_EQ(tela_->CodOp(), ModoNavega);
    EXPECT_TRUE(tela_->EdCliente->texto().isEmpty());
    EXPECT_TRUE(gravados("TBTITULOR").isEmpty());
}

TEST_OF(TFTituloReceber, WithoutTheOptionTheButtonIsRefused) {
    // The option goes while the window is already open, so the right has to be looked up at the
    // click. The refusal comes before the picker, hence no script for one.
    sql("DELETE FROM TBOPUSU WHERE CODOP = '03.01.01.03'");
    msgs_->expect(MessageKind::Warning, "Usuário não habilitado para esta operação.");
    QTest::mouseClick(tela_->BtExcluir, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Atenção.");
    EXPECT_EQ(tela_->CodOp(), ModoNavega);
}

TEST_OF(TFTituloReceber, AltersAPartlyPaidTitleChosenInThePicker) {
    // A title of 100 with 60 paid and 40 left. The ledger row inserted next still shows 100 open,
    // so the test can tell which figures of each table the alteration touches.
    exec(
        "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, VLTIT, VLRESTA, VLPAGTIT, "
        "CODVEND, CODFIL, TPCALCJUR, TPCALCMULTA) VALUES (30, 'NF-7', 'P', 1, '2026-03-01', '2026-04-01', "
        "100, 40, "
        "60, 7, 1, 0, 1)");
    exec("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, CODPAG, DTVENTIT, VLTIT, VLRESTA) "
         "VALUES (30, 'NF-7', 'A', 1, '2026-04-01', 100, 100)");
    tr().commitRetaining();
    // Runs when BtAlterar opens the picker. accept() takes the current row, and NF-7 is the only
    // title there is to list.
    auto escolha = aoAbrirModal<TFPesquisaTituloR>([](TFPesquisaTituloR& p) {
        p.EdCliente->edCodigo()->setText("30");
        p.Pesquisa();
        p.accept();
    });
    QTest::mouseClick(tela_->BtAlterar, Qt::LeftButton);
    ASSERT_TRUE(escolha->completo());
    EXPECT_EQ(tela_->windowTitle(), "Manutenção de títulos à receber...(Alteração)");
    EXPECT_EQ(tela_->EdTitulo->text(), "NF-7");
    // Client and number identify the title, so neither can be changed during an alteration.
    EXPECT_FALSE(tela_->EdTitulo->isEnabled());
    EXPECT_FALSE(tela_->EdCliente->isEnabled());
    // The field shows the 40 still owed, not the original 100, and is locked.
    EXPECT_EQ(tela_->EdValorTitulo->value(), 40.0);
    EXPECT_FALSE(tela_->EdValorTitulo->isEnabled());
    EXPECT_EQ(tela_->EdVend->nome(), "JOÃO VENDAS");
    // Comes from the 1 stored in TPCALCMULTA.
    EXPECT_EQ(tela_->CbTipoMulta->currentIndex(), 1);
    tela_->EdDtVencimento->setText("15/05/2026");
    msgs_->expect(MessageKind::Question, "Confirma ALTERAÇÃO do título?", true);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // Only the due date changes. VLTIT must still be 100: the 40 on show must not be written over
    // the title's original value.
    EXPECT_EQ(linhasDeFora("SELECT STTIT, DTVENTIT, VLTIT, VLRESTA, VLPAGTIT FROM TBTITULOR"),
              QStringList{"STTIT=P|DTVENTIT=15/05/2026|VLTIT=100|VLRESTA=40|VLPAGTIT=60"});
    // The new due date reaches the ledger row too, which keeps its own status and amounts.
    EXPECT_EQ(linhasDeFora("SELECT STTIT, DTVENTIT, VLTIT, VLRESTA FROM TBMOVIR"),
              QStringList{"STTIT=A|DTVENTIT=15/05/2026|VLTIT=100|VLRESTA=100"});
}

TEST_OF(TFTituloReceber, CancelsTheChosenTitle) {
    // Included through the window and not by SQL, so that the ledger row the deletion has to mark
    // exists.
    preencheBoleto("NF-3", 30);
    msgs_->expect(MessageKind::Question, kPergInclui, true);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    auto escolha = aoAbrirModal<TFPesquisaTituloR>([](TFPesquisaTituloR& p) {
        p.EdCliente->edCodigo()->setText("30");
        p.EdTitulo->setText("NF-3");
        p.Pesquisa();
        p.accept();
    });
    QTest::mouseClick(tela_->BtExcluir, Qt::LeftButton);
    ASSERT_TRUE(escolha->completo());
    EXPECT_EQ(tela_->EdTitulo->text(), "NF-3");
    // During a deletion the fields are locked and only confirming or cancelling makes sense, so
    // include is disabled as well.
    EXPECT_FALSE(tela_->EdTitulo->isEnabled());
    EXPECT_FALSE(tela_->BtIncluir->isEnabled());
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled());
    msgs_->expect(MessageKind::Question, "Confirma EXCLUSÃO do título?", true);
    QTest::mouseClick(tela_->BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(gravados("TBTITULOR").isEmpty());
    // The title row is gone, but its ledger row stays with status C and its amounts unchanged, so
    // the history is kept.
    EXPECT_EQ(gravados("TBMOVIR"), QStringList{"CODCLI=30|CODTIT=NF-3|STTIT=C|VLTIT=30|VLRESTA=30"});
    EXPECT_EQ(logs().last(), "TPACAO=14|OBSACAO=Excluiu tít.: NF-3 Cli.: 30 - CASA ARAÚJO Valor: 30,00");
}

TEST_OF(TFTituloReceber, ThePickerListsOnlyOpenAndPartlyPaidTitlesOfTheClient) {
    // The two rows that must not appear, R for its status and C for its client, have the earliest
    // due dates, so either would head the list if it slipped in.
    for (const char* s :
         {"INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, DTVENTIT) VALUES (30, 'B', 'A', '2026-05-01')",
          "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, DTVENTIT) VALUES (30, 'A', 'P', '2026-06-01')",
          "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, DTVENTIT) VALUES (30, 'R', 'R', '2026-01-01')",
          "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, DTVENTIT) VALUES (31, 'C', 'A', '2026-01-01')"})
        exec(s);
    tr().commitRetaining();
    // Shown directly and not from the title window, so the test can call Pesquisa() step by step
    // without a script.
    TFPesquisaTituloR* p = FPesquisaTituloR();
    p->show();
    // The first search runs with no client and must be refused; the second, with client 30 filled
    // in, must raise no box.
    msgs_->expect(MessageKind::Plain, "Cliente deve ser informado.");
    p->Pesquisa();
    p->EdCliente->edCodigo()->setText("30");
    p->Pesquisa();
    QStringList codigos;
    for (int i = 0; i < p->resultado()->rowCount(); ++i)
        codigos << Field(p->resultado()->value(i, "CODTIT")).asText();
    // B is due on 1 May and A on 1 June, so the list does not go by number. The extra parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(codigos, (QStringList{"B", "A"}));
    // Without any selection by the test, the current title is the first one listed.
    EXPECT_EQ(p->QryPesqTitRCODTIT(), "B");
    // A code typed is compared as typed.
    p->EdTitulo->setText("R");
    msgs_->expect(MessageKind::Plain, "Pesquisa não obteve resultados");
    p->Pesquisa();
    EXPECT_TRUE(msgs_->verifyAllShown());
    // After a search without results the current number is empty and not the B of the search
    // before.
    EXPECT_TRUE(p->QryPesqTitRCODTIT().isEmpty());
    p->hide();
}

TEST_OF(TFTituloReceber, LookUpsRefuseInPlainBoxesAndTheClientSearchFillsTheClient) {
    QTest::mouseClick(tela_->BtIncluir, Qt::LeftButton);
    // The expected texts differ by field: the salesperson's ends with a full stop and the branch's
    // does not, so they cannot share one constant.
    const struct {
        CampoCodigo* campo;
        const char* texto;
        QString mensagem;
    } casos[] = {
        {tela_->EdVend, "99", "Código não cadastrado no sistema."},
        {tela_->EdVend, "x", "Código inválido."},
        {tela_->EdFilialTit, "x", "Código inválido"},
        {tela_->EdCliente, "999", "Código não cadastrado no sistema."},
    };
    for (const auto& c : casos) {
        msgs_->expect(MessageKind::Plain, c.mensagem);
        codigo(c.campo, c.texto);
        EXPECT_TRUE(msgs_->verifyAllShown()) << c.texto;
        EXPECT_TRUE(c.campo->nome().isEmpty());
        // Left empty, so that moving on looks nothing up.
        c.campo->limpa();
    }
    codigo(tela_->EdFilialTit, "1");
    EXPECT_EQ(tela_->EdFilialTit->nome(), "MATRIZ");
    // The button opens the client search; the client chosen there is looked up.
    auto busca = aoAbrirModal<TFPesCliGen>([](TFPesCliGen& d) {
        auto* nome = d.findChild<QLineEdit*>("EdNomCli");
        // Fatal only for this script: the assertion returns from the lambda and the test goes on,
        // which is why completo() is checked after the click.
        ASSERT_TRUE(nome);
        nome->setText("LOJA");
        d.cxButton1Click();
        d.accept();
    });
    QTest::mouseClick(tela_->EdCliente->btPesquisa(), Qt::LeftButton);
    EXPECT_TRUE(busca->completo());
    // The test never calls verifica() here; returning from the search has to fill in both the code
    // 31 and the name.
    EXPECT_EQ(tela_->EdCliente->texto(), "31");
    EXPECT_EQ(tela_->EdCliente->nome(), "LOJA BETA");
}
