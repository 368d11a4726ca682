/*
 * Tests the form that splits a total into a series of receivable titles or cheques. BitBtn3 checks
 * the fields and builds the rows in the grid, F2 opens a panel to alter one row, and BitBtn2
 * writes the series to TBTITULOR and TBMOVIR with one entry in the user log. Until BitBtn2
 * succeeds nothing reaches the database, which the tests prove by reading through linhasDeFora().
 * The order of the boxes announced to msgs_ also documents the order of the form's checks, so a
 * reordered check shows up here.
 */
#include "finance/TFGeraTitChRec.h"
#include "finance/FinanceiroKit.h"
#include "support/JanelaTest.h"

#include "ui/CampoCodigo.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kConfirmaGeracao = "Confirma geração de títulos para o cliente?";
// In these tests the question follows each accepted change in the row panel, even when the date
// was not touched or the row is the last one. A change that is refused never gets this far.
const QString kProlonga =
    "Deseja prolongar as datas dos demais vencimentos em cima da data do título alterado?";

class TFGeraTitChRecTest : public JanelaTest {
protected:
    TFGeraTitChRecTest() : JanelaTest({.opcoes = {"03.01.06"}}) {}

    void SetUp() override {
        for (const char* s : kRegistrosFinanceiro)
            exec(s);
        tr().commitRetaining();
        tela_ = abre<TFGeraTitChRec>();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use tela_
        // without checking it.
        ASSERT_TRUE(tela_);
    }

    // Types a code and runs its check, which setText() alone would not trigger because it does not
    // emit editingFinished. Use the plain setText() when the code must stay unchecked until a
    // button is pressed.
    static void codigo(CampoCodigo* c, const QString& texto) {
        c->edCodigo()->setText(texto);
        c->verifica();
    }
    // A series of client 30: total, quantity, interval, the first due date 05/03/2026.
    void preenche(double total, int quantidade, int intervalo, const QString& tipoCob = "1") {
        // Sets every field that BitBtn3 requires, so a second call also restores whatever a test
        // emptied in between. Charge type 1 gives BOLETO rows, while type 2 gives rows that need
        // cheque data.
        tela_->EdQtdTit->setValue(quantidade);
        tela_->EdMarcacao->setText("NF123");
        codigo(tela_->EdCliente, "30");
        tela_->EdIntervalo->setValue(intervalo);
        tela_->EdDtEmissao->setText("01/03/2026");
        tela_->EdDtPrimeiroVencto->setText("05/03/2026");
        codigo(tela_->EdTipoCobTit, tipoCob);
        codigo(tela_->EdFilialTit, "1");
        codigo(tela_->EdVend, "7");
        tela_->EdValorTitulo->setValue(total);
    }
    void gera(double total, int quantidade, int intervalo, const QString& tipoCob = "1") {
        preenche(total, quantidade, intervalo, tipoCob);
        QTest::mouseClick(tela_->BitBtn3, Qt::LeftButton);
    }
    // F2 on the row of the grid.
    void abrePainel(int linha) {
        tela_->DBGrid4->setFocus();
        // The panel edits the current row, so the row is chosen before the key is sent.
        tela_->DBGrid4->setCurrentIndex(tela_->DBGrid4->model()->index(linha, 0));
        QTest::keyClick(tela_->DBGrid4, Qt::Key_F2);
        // A failure here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(tela_->PlTitulos->isVisible());
    }
    // Columns used by the tests: 0 title code, 1 due date, 2 value, 3 charge type, 4 cheque
    // number. The values are the formatted text of the grid.
    QStringList grade(int coluna) {
        QStringList out;
        for (int i = 0; i < tela_->DBGrid4->model()->rowCount(); ++i)
            out << tela_->DBGrid4->model()->index(i, coluna).data().toString();
        return out;
    }
    QStringList titulos() {
        // Ordering by due date makes the list follow the series.
        return linhasDeFora("SELECT CODTIT, DTVENTIT, VLTIT FROM TBTITULOR ORDER BY DTVENTIT");
    }

    QPointer<TFGeraTitChRec> tela_;
};

} // namespace

TEST_OF(TFGeraTitChRec, GeneratesAndConfirmsASeries) {
    EXPECT_EQ(tela_->windowTitle(), "Geração de títulos/cheques a receber...");
    EXPECT_EQ(tela_->EdQtdTit->value(), 0);
    EXPECT_EQ(tela_->EdDtEmissao->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    gera(100, 3, 30);
    EXPECT_EQ(grade(0), (QStringList{"NF123-1/3", "NF123-2/3", "NF123-3/3"}));
    // The interval counts days, not months: 05/03 plus 30 days is 04/04, and 30 more give 04/05.
    EXPECT_EQ(grade(1), (QStringList{"05/03/2026", "04/04/2026", "04/05/2026"}));
    // 100,00 / 3 is cut to 33,33 and the last title takes the remaining cent: 33,33 + 33,33 +
    // 33,34 = 100,00. The sum label therefore agrees with the total typed.
    EXPECT_EQ(grade(2), (QStringList{"33,33", "33,33", "33,34"}));
    EXPECT_EQ(grade(3), (QStringList{"BOLETO", "BOLETO", "BOLETO"}));
    EXPECT_EQ(tela_->LblSomaTit->text(), "100,00");
    EXPECT_TRUE(tela_->DBGrid4->hasFocus());
    // The sum agrees: only the confirmation question.
    msgs_->expect(MessageKind::Question, kConfirmaGeracao, true);
    msgs_->expect(MessageKind::Warning, "Títulos gerados com sucesso!");
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Informação!");
    EXPECT_EQ(titulos(), (QStringList{"CODTIT=NF123-1/3|DTVENTIT=05/03/2026|VLTIT=33,33",
                                      "CODTIT=NF123-2/3|DTVENTIT=04/04/2026|VLTIT=33,33",
                                      "CODTIT=NF123-3/3|DTVENTIT=04/05/2026|VLTIT=33,34"}));
    // Each title gets its own row in TBMOVIR, while the log gets one entry for the whole series.
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBMOVIR WHERE STTIT = 'A'"), QStringList{"N=3"});
    EXPECT_EQ(
        linhasDeFora("SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO"),
        QStringList{
            "TPACAO=14|OBSACAO=Gerou 3 tít./cheques para o cli.: 30 - CASA ARAÚJO no total de :100,00"});
    // Everything cleared for the next series.
    EXPECT_EQ(tela_->DBGrid4->model()->rowCount(), 0);
    EXPECT_TRUE(tela_->EdCliente->texto().isEmpty());
    EXPECT_TRUE(tela_->LblSomaTit->text().isEmpty());

    // The same marking again is refused as a whole, before anything is written.
    gera(100, 3, 30);
    // The codes would be NF123-1/3 to NF123-3/3 again. The clash is reported in place of the
    // confirmation question, not after it.
    msgs_->expect(MessageKind::Plain, "Existem alguns títulos com a sequência de marcação que já estão "
                                      "cadastrados no sistema. Altere a marcação e tente novamente!");
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(titulos().size(), 3);
}

TEST_OF(TFGeraTitChRec, GerarRefusesEachMissingFieldAndWritesNoRow) {
    // Each case spoils one field of a complete form and names the message it must produce.
    const struct {
        std::function<void(TFGeraTitChRec*)> muda;
        QString texto;
    } casos[] = {
        {[](auto* t) { t->EdMarcacao->clear(); }, "Marcação dos títulos/cheques deve ser informada!"},
        {[](auto* t) { t->EdQtdTit->setValue(0); }, "Quantidade deve ser maior que 1(um)!"},
        {[](auto* t) { t->EdCliente->limpa(); }, "Código do cliente deve ser informado!"},
        {[](auto* t) { t->EdIntervalo->setValue(0); },
         "O intervalo de vencimento entre os títulos deve ser informado!"},
        {[](auto* t) { t->EdTipoCobTit->limpa(); }, "Código do tipo de cobrança deve ser informado!"},
        {[](auto* t) { t->EdFilialTit->limpa(); }, "Código da filial deve ser informado!"},
        {[](auto* t) { t->EdVend->limpa(); }, "Código do vendedor deve ser informado!"},
        {[](auto* t) { t->EdValorTitulo->setValue(0); }, "O Valor total dos títulos deve ser informado!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Fills everything again, so the field emptied by the previous case is back and only the
        // current one is missing.
        preenche(100, 3, 30);
        c.muda(tela_);
        msgs_->expect(MessageKind::Plain, c.texto);
        QTest::mouseClick(tela_->BitBtn3, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(tela_->DBGrid4->model()->rowCount(), 0);
    }
    // Confirming with no rows.
    msgs_->expect(MessageKind::Plain, "Não há títulos à serem gerados!");
    // With an empty grid the refusal comes at once, without the confirmation question.
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBLOGUSUARIO"), QStringList{"N=0"});
}

TEST_OF(TFGeraTitChRec, TheRowPanelAltersARowAndExtendsTheFollowingDates) {
    // Twelve titles of 100,00 each, long enough to see month ends of every length.
    gera(1200, 12, 30);
    abrePainel(1);
    EXPECT_EQ(tela_->EdCodTit->text(), "NF123-2/12");
    EXPECT_FALSE(tela_->EdCodTit->isEnabled());
    // The cheque part of the panel stays hidden for a charge type that is not a cheque.
    EXPECT_FALSE(tela_->PlCheque->isVisible());
    tela_->EdDtVencTit->setText("31/01/2027");
    tela_->EdVlTit->setValue(150);
    msgs_->expect(MessageKind::Question, "Confirma alterações?", true);
    msgs_->expect(MessageKind::Question, kProlonga, true);
    QTest::mouseClick(tela_->BitBtn14, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // The last box is the question about extending the dates, and its default answer is no, so a
    // careless Enter does not move the other titles.
    EXPECT_FALSE(msgs_->shown().last().defaultYes);
    EXPECT_FALSE(tela_->PlTitulos->isVisible());
    // The extension goes by calendar month from the altered date, not by the interval of 30 days.
    // Each date is derived from day 31 and cut to the length of its month: 28/02, then 31/03 again
    // and not 28/03. The row before the altered one keeps 05/03/2026.
    EXPECT_EQ(grade(1), (QStringList{"05/03/2026", "31/01/2027", "28/02/2027", "31/03/2027", "30/04/2027",
                                     "31/05/2027", "30/06/2027", "31/07/2027", "31/08/2027", "30/09/2027",
                                     "31/10/2027", "30/11/2027"}));
    // Raising one title from 100,00 to 150,00 takes the sum from 1.200,00 to 1.250,00.
    EXPECT_EQ(tela_->LblSomaTit->text(), "1.250,00");
    // The row that was altered is still the current one after the grid is refreshed.
    EXPECT_EQ(tela_->DBGrid4->currentIndex().row(), 1);
    // Answering no changes only the row itself.
    abrePainel(3);
    tela_->EdDtVencTit->setText("01/01/2030");
    msgs_->expect(MessageKind::Question, "Confirma alterações?", true);
    msgs_->expect(MessageKind::Question, kProlonga, false);
    QTest::mouseClick(tela_->BitBtn14, Qt::LeftButton);
    // Rows 2 to 4: only the middle one, formerly 31/03/2027, takes the new date. The series need
    // not stay in date order.
    EXPECT_EQ(grade(1).mid(2, 3), (QStringList{"28/02/2027", "01/01/2030", "30/04/2027"}));
    // Confirming now asks about the sum that no longer agrees.
    msgs_->expect(
        MessageKind::Question,
        "A soma dos valores dos títulos/cheques à serem gerados não confere com o valor informado para "
        "geração. Deseja continuar assim mesmo?",
        false);
    // 1.250,00 in the rows against 1.200,00 typed. Answering no ends the confirmation with nothing
    // written.
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(titulos().isEmpty());
}

TEST_OF(TFGeraTitChRec, ALetterInAPanelCodeGetsTheFieldsOwnText) {
    gera(100, 3, 30);
    // The fields do not share one text: the charge type ends its message with a full stop, the
    // bank and the cheque situation do not. The bank and the situation are tested with charge type
    // 2, because they matter only for a cheque; the empty type leaves the row as BOLETO.
    const struct {
        CampoCodigo* campo;
        const char* tipo;
        QString texto;
    } casos[] = {
        {tela_->EdTipoCobAlt, "", "Código inválido."},
        {tela_->EdBanco, "2", "Código inválido"},
        {tela_->EdSitCh, "2", "Código inválido"},
    };
    for (const auto& c : casos) {
        abrePainel(0);
        if (*c.tipo) codigo(tela_->EdTipoCobAlt, c.tipo);
        // All the other cheque fields get a value, so the letter typed below is the only thing
        // left to refuse.
        tela_->EdNumCh->setText("1");
        codigo(tela_->EdBanco, "1");
        tela_->EdAgencia->setText("1");
        tela_->EdConta->setText("1");
        tela_->EdPraca->setText("1");
        tela_->EdEmitente->setText("1");
        tela_->EdCnpjCpf->setText("1");
        codigo(tela_->EdSitCh, "1");
        // Set without verifica(), so the letter is still in the field when BitBtn14 checks the
        // panel.
        c.campo->edCodigo()->setText("A");
        msgs_->expect(MessageKind::Question, "Confirma alterações?", true);
        msgs_->expect(MessageKind::Plain, c.texto);
        QTest::mouseClick(tela_->BitBtn14, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown()) << c.texto.toStdString();
        // A refusal leaves the panel open with what was typed. BitBtn15 closes it without applying
        // anything.
        EXPECT_TRUE(tela_->PlTitulos->isVisible());
        c.campo->limpa();
        QTest::mouseClick(tela_->BitBtn15, Qt::LeftButton);
        EXPECT_FALSE(tela_->PlTitulos->isVisible());
    }
    // Charge type 2 was chosen in two of the cases but never accepted, so the first row is still
    // BOLETO.
    EXPECT_EQ(grade(3), (QStringList{"BOLETO", "BOLETO", "BOLETO"}));
}

TEST_OF(TFGeraTitChRec, DeletingARowRecountsTheSum) {
    gera(100, 3, 30);
    tela_->DBGrid4->setFocus();
    tela_->DBGrid4->setCurrentIndex(tela_->DBGrid4->model()->index(2, 0));
    msgs_->expect(MessageKind::Question, "Excluir registro?", true);
    QTest::keyClick(tela_->DBGrid4, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // The remaining titles keep their codes: they still end in /3 although only two are left.
    EXPECT_EQ(grade(0), (QStringList{"NF123-1/3", "NF123-2/3"}));
    // The deleted row carried the extra cent: 100,00 - 33,34 = 66,66.
    EXPECT_EQ(tela_->LblSomaTit->text(), "66,66");
}

TEST_OF(TFGeraTitChRec, ChequeRowsNeedTheirNumberAndCarryTheirData) {
    gera(100, 2, 30, "2");
    msgs_->expect(MessageKind::Question, kConfirmaGeracao, true);
    // For cheques without a number the refusal comes after the confirmation question is answered
    // yes, unlike the check for repeated codes, which comes before it.
    msgs_->expect(MessageKind::Plain,
                  "Existe uma forma definida como cheque que está sem informação do mesmo. "
                  "Altere e tente novamente.");
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    for (int linha : {0, 1}) {
        abrePainel(linha);
        EXPECT_TRUE(tela_->PlCheque->isVisible());
        msgs_->expect(MessageKind::Question, "Confirma alterações?", true);
        // This is also refused on the second pass, so the number given to the first row is not
        // carried over to the next one.
        msgs_->expect(MessageKind::Plain, "Número do cheque deve ser informado.");
        QTest::mouseClick(tela_->BitBtn14, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        // The row index makes the numbers differ, 850000 and 850001, so a mix-up between rows
        // would show in the checks below.
        tela_->EdNumCh->setText(QString("85000%1").arg(linha));
        codigo(tela_->EdBanco, "1");
        tela_->EdAgencia->setText("0123");
        tela_->EdConta->setText("4567");
        tela_->EdPraca->setText("POA");
        tela_->EdEmitente->setText("JOSÉ");
        tela_->EdCnpjCpf->setText("123");
        codigo(tela_->EdSitCh, "1");
        msgs_->expect(MessageKind::Question, "Confirma alterações?", true);
        msgs_->expect(MessageKind::Question, kProlonga, false);
        QTest::mouseClick(tela_->BitBtn14, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
    }
    EXPECT_EQ(grade(4), (QStringList{"850000", "850001"}));
    msgs_->expect(MessageKind::Question, kConfirmaGeracao, true);
    msgs_->expect(MessageKind::Warning, "Títulos gerados com sucesso!");
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // The same list is expected from both tables: the cheque data has to be copied to TBMOVIR as
    // well as to the title.
    const QStringList esperado{"TPPAG=1|NUMCHEQUE=850000|CODBANCO=1|EMITENTE=JOSÉ|SITCH=1",
                               "TPPAG=1|NUMCHEQUE=850001|CODBANCO=1|EMITENTE=JOSÉ|SITCH=1"};
    EXPECT_EQ(
        linhasDeFora("SELECT TPPAG, NUMCHEQUE, CODBANCO, EMITENTE, SITCH FROM TBTITULOR ORDER BY CODTIT"),
        esperado);
    EXPECT_EQ(linhasDeFora("SELECT TPPAG, NUMCHEQUE, CODBANCO, EMITENTE, SITCH FROM TBMOVIR ORDER BY CODTIT"),
              esperado);
}

TEST_OF(TFGeraTitChRec, AFailureInTheMiddleOfTheSeriesStoresNothingAndKeepsTheRows) {
    gera(100, 3, 30);
    // The second row takes a charge type that is gone by the time of the writing.
    executaDeFora("UPDATE TBTIPOCOB SET TIPO = 0 WHERE CODCOB = 3");
    abrePainel(1);
    // The code still exists at this point, so the panel accepts it. With TIPO set to 0 beforehand,
    // no cheque number is asked for.
    codigo(tela_->EdTipoCobAlt, "3");
    msgs_->expect(MessageKind::Question, "Confirma alterações?", true);
    msgs_->expect(MessageKind::Question, kProlonga, false);
    QTest::mouseClick(tela_->BitBtn14, Qt::LeftButton);
    // Deleted only after the panel took the code, so the failure comes while the series is being
    // written. It hits the second of three rows, when the first has already had its turn.
    executaDeFora("DELETE FROM TBTIPOCOB WHERE CODCOB = 3");
    const QStringList antes = grade(0);
    msgs_->expect(MessageKind::Question, kConfirmaGeracao, true);
    // Only the beginning is compared, as the text goes on after it.
    msgs_->expectStartingWith(MessageKind::Error,
                              "Problemas na inclusão dos títulos. Entre em contato com suporte técnico.");
    QTest::mouseClick(tela_->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // All or nothing: the first title, its movement and the log entry must be gone together with
    // the row that failed.
    EXPECT_TRUE(titulos().isEmpty());
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBMOVIR"), QStringList{"N=0"});
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBLOGUSUARIO"), QStringList{"N=0"});
    EXPECT_EQ(grade(0), antes);
    // Both the grid and the list behind it keep the three rows, so the user can correct the charge
    // type and confirm again without generating the series anew.
    EXPECT_EQ(tela_->geracao().linhas().size(), 3u);
}

TEST_OF(TFGeraTitChRec, ThePrefillOfTheSettlementFillsTotalClientAndNote) {
    tela_->PreencheBaixa(Money(250.0), 30, "REF. BAIXA DOS TÍTULOS NF-1, NF-2");
    EXPECT_EQ(tela_->EdValorTitulo->value(), 250.0);
    EXPECT_EQ(tela_->EdCliente->texto(), "30");
    // The name is filled too, so the client code was looked up and not just written into the
    // field.
    EXPECT_EQ(tela_->EdCliente->nome(), "CASA ARAÚJO");
    EXPECT_EQ(tela_->EdObsTit->text(), "REF. BAIXA DOS TÍTULOS NF-1, NF-2");
    // The prefill stops short of generating: the quantity is still 0, there are no rows, and the
    // focus waits on the first field the user has to complete.
    EXPECT_TRUE(tela_->EdQtdTit->hasFocus());
    EXPECT_EQ(tela_->DBGrid4->model()->rowCount(), 0);
    EXPECT_EQ(tela_->EdQtdTit->value(), 0);
}
