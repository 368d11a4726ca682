/*
 * Drives the settlement screen for receivable titles as a user would, then checks both what it
 * shows and what it leaves in the database. The fixture seeds clients, payment forms and titles,
 * and its helpers repeat the usual path: open the screen, list a client, mark rows, open the panel
 * with F12, add payment forms and confirm with BitBtn4. Those helpers act on the one screen held
 * in tela_, so abreTela() comes first unless a test sets that pointer itself. Messages are queued
 * on msgs_ before the action that raises them and verified straight after it. Results are read
 * back from the title, ledger, log, commission and cash tables, mostly as text rows.
 */
#include "finance/TFBaixaTitRec.h"
#include "finance/CaixaKit.h"
#include "finance/FinanceiroKit.h"
#include "finance/RegistraTelas.h"
#include "finance/TFConsultaTitPorNrCheque.h"
#include "finance/TFGeraTitChRec.h"
#include "finance/TFMovCaixa.h"
#include "support/JanelaTest.h"

#include "ui/CampoCodigo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// A successful run shows these in a fixed order: kConfirma, kSucesso, then kCaixa if cash was
// received and kPrazo if a deferred form was used. A run that breaks shows kFalha after kConfirma
// instead.
const QString kConfirma = "Confirma baixa do(s) título(s)?";
const QString kSucesso = "Título(s) baixado(s) com sucesso.";
const QString kCaixa = "Deseja fazer lançamento no fluxo de caixa?";
const QString kPrazo = "Os títulos/cheques baixados foram pagos com formas de pagamento à prazo. Deseja "
                       "postergar-los e gerar novos títulos/cheques?";
const QString kFalha = "Problemas na atualização dos dados. Favor entrar em contato com o suporte técnico.";
const QString kPerguntaDesconto =
    "Este processo de aplicação de desconto no título é irreversível, deseja mesmo atribuir o desconto?";

// Dates in the tests are offsets from the day of the run, so a title "ten days late" stays ten
// days late whenever the suite is executed.
QDate hoje() {
    return QDate::currentDate();
}
// Gives the date in the text form the screen's date fields and grid use, so it serves both for
// typing a date and for comparing one. dia(-10) is ten days ago, dia(0) today.
QString dia(int deslocamento) {
    return hoje().addDays(deslocamento).toString("dd/MM/yyyy");
}

// One row to seed, with defaults for an open title of client 30 owing 100 and due today. The tests
// fill it with designated initialisers, which must follow declaration order, so moving a field
// here breaks the calls that name it together with another.
struct Titulo {
    // Also the source of two other columns: title A1 gets the note "OBS A1" and the order number
    // "P-A1".
    QString codTit;
    int vencimento = 0; // days from today
    double devido = 100;
    // With 0, fatJur is a percentage of the amount owed for each day late: 2 on 200 for three days
    // gives 12.00.
    int tpJur = 0;
    double fatJur = 0;
    // With 0, fatMulta is a percentage of the amount owed, charged once: 10 on 200 gives 20.00,
    // however many days late. The late titles seeded with 1 owe 100 and expect fatMulta itself as
    // the fine.
    int tpMulta = 0;
    double fatMulta = 0;
    // 1 makes it a cheque title: titulo() then stores CODPAG 2 instead of 1, and the grid shows
    // "CHEQUE" where the default shows "BOLETO".
    int tpPag = 0;
    QString cheque;
    // "A" and "P" titles are listed for settlement, "R" ones are not. A part payment turns "A"
    // into "P".
    QString status = "A";
    int codCli = 30;
    double vlTit = 0; // face value; the amount owed when 0
    double comissao = 0;
};

// Shared ground for the tests: SetUp() and titulo() write the data, the middle group of helpers
// works the screen through focus, keys and clicks, and abertos(), razao() and emRepouso() report
// the outcome. The screen helpers dereference tela_ without checking it.
class TFBaixaTitRecTest : public JanelaTest {
protected:
    TFBaixaTitRecTest() : JanelaTest({.opcoes = {"03.01.02", "04.01", "04.01.01.01", "03.01.06"}}) {}

    // Loads the common finance records and adds forms 2 to 4. The commit makes the rows readable
    // from other transactions, while commitRetaining keeps this one usable for the inserts that
    // follow.
    void SetUp() override {
        for (const char* s : kRegistrosFinanceiro)
            exec(s);
        // The one form added here with TIPO 1. Money received through it counts as deferred: it
        // raises the kPrazo question and stays out of the cash amount.
        exec("INSERT INTO TBFORMAPGTO (CODFORMA, DESCFORMA, TIPO, ATIVO, ESPECIE) VALUES (2, 'CHEQUE PRÉ', "
             "1, 0, 2)");
        exec("INSERT INTO TBFORMAPGTO (CODFORMA, DESCFORMA, TIPO, ATIVO, ESPECIE) VALUES (3, 'CARTÃO', 0, 0, "
             "3)");
        // ATIVO 1 means switched off: the screen offers forms 1 to 3, all expected by the combo
        // check, and leaves this one out.
        exec("INSERT INTO TBFORMAPGTO (CODFORMA, DESCFORMA, TIPO, ATIVO, ESPECIE) VALUES (4, 'PERMUTA', 0, "
             "1, 1)");
        tr().commitRetaining();
    }

    // Writes a title the way the settlement expects to find it: the open row in TBTITULOR and its
    // opening entry in TBMOVIR. Both are committed before the screen reads them.
    void titulo(const Titulo& t) {
        // The face value falls back to the amount owed when vlTit is 0, so only part-paid titles
        // need both. An empty cheque becomes NULL, not an empty text. The issue date is fixed at
        // forty days ago, which the grid test expects back as dia(-40).
        exec("INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, VLTIT, VLRESTA, "
             "TPCALCJUR, "
             "FATJUROS, TPCALCMULTA, FATMULTA, OBSTIT, TPPAG, NUMCHEQUE, CODVEND, CODFIL, CODPEDIDO, "
             "PERCCOMISSAOLIQ) "
             "VALUES (:CLI, :TIT, :ST, :PAG, :EMI, :VENC, :VLTIT, :RESTA, :TJ, :FJ, :TM, :FM, :OBS, :TPPAG, "
             ":CH, 7, 1, "
             "'P-' || :TIT, :COM)",
             {{"CLI", t.codCli},
              {"TIT", t.codTit},
              {"ST", t.status},
              {"PAG", t.tpPag == 1 ? 2 : 1},
              {"EMI", hoje().addDays(-40)},
              {"VENC", hoje().addDays(t.vencimento)},
              {"VLTIT", t.vlTit > 0 ? t.vlTit : t.devido},
              {"RESTA", t.devido},
              {"TJ", t.tpJur},
              {"FJ", t.fatJur},
              {"TM", t.tpMulta},
              {"FM", t.fatMulta},
              {"OBS", "OBS " + t.codTit},
              {"TPPAG", t.tpPag},
              {"CH", t.cheque.isEmpty() ? QVariant() : QVariant(t.cheque)},
              {"COM", t.comissao}});
        // The opening entry carries the face value in both amount columns, even for a part-paid
        // title: A1, owing 40 of 100, gets 100 and 100. Its status "A" keeps it out of razao(),
        // which reads "B" rows.
        exec("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, CODPAG, DTVENTIT, VLTIT, VLRESTA) "
             "VALUES (:CLI, :TIT, 'A', 1, :VENC, :VLTIT, :VLTIT)",
             {{"CLI", t.codCli},
              {"TIT", t.codTit},
              {"VENC", hoje().addDays(t.vencimento)},
              {"VLTIT", t.vlTit > 0 ? t.vlTit : t.devido}});
        tr().commitRetaining();
    }
    // Ten days late, 1% a day and a fine of 5.00: 100 owed, 10 interest, 5 fine.
    void atrasado(const QString& cod = "T1") {
        titulo({.codTit = cod,
                .vencimento = -10,
                .devido = 100,
                .tpJur = 0,
                .fatJur = 1,
                .tpMulta = 1,
                .fatMulta = 5});
    }

    // Keeps the opened screen in tela_, which the other helpers use. Calling it again replaces the
    // pointer but does not close the earlier screen.
    TFBaixaTitRec* abreTela() {
        tela_ = abre<TFBaixaTitRec>();
        return tela_;
    }
    void clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Lists a client's titles without touching the cheque and period filters, so a test sets those
    // first. The default is the client titulo() uses; an empty text exercises the refusal.
    void lista(const QString& cliente = "30") {
        tela_->EdCliente->edCodigo()->setFocus();
        tela_->EdCliente->edCodigo()->setText(cliente);
        clica(tela_->BitBtn1);
    }
    // The displayed text of one column, top row first, and an empty list when the grid has no
    // rows. Being display text, amounts come back formatted, as "40,00". Column 0 is the selection
    // mark, 1 the title number, 5 the days late, 6 interest, 7 fine and 8 the amount to pay.
    QStringList coluna(int c) {
        QStringList out;
        for (int i = 0; i < tela_->DBGrid1->model()->rowCount(); ++i)
            out << tela_->DBGrid1->model()->index(i, c).data().toString();
        return out;
    }
    // Gives the grid the focus and makes the row current, since the key shortcuts work on the
    // current row.
    void vaiPara(int linha) {
        tela_->DBGrid1->setFocus();
        tela_->DBGrid1->setCurrentIndex(tela_->DBGrid1->model()->index(linha, 1));
    }
    // The '*' key marks whichever row is current, so the row is chosen first.
    void marca(int linha) {
        vaiPara(linha);
        QTest::keyClick(tela_->DBGrid1, '*');
    }
    // Types into a field and leaves it for another control, as the user does.
    void digitaESai(QDoubleSpinBox* campo, double valor, QWidget* proximo = nullptr) {
        // Focus has to enter the field before the value is set, because the tests depend on what
        // the screen does when focus leaves it again. Without that step the twin field and the
        // totals would be checked too early.
        campo->setFocus();
        campo->setValue(valor);
        (proximo ? proximo : static_cast<QWidget*>(tela_->CbFormaPgto))->setFocus();
    }
    // Needs at least one marked row, otherwise F12 brings a message and no panel. The ASSERT ends
    // only this helper; the calling test still runs on after a failure.
    void abrePainel() {
        QTest::keyClick(tela_->DBGrid1, Qt::Key_F12);
        ASSERT_TRUE(tela_->PlBaixa->isVisible());
    }
    // Chooses the form and types its amount, field by field.
    void forma(const QString& descricao, double valor) {
        // A description missing from the combo makes findText return -1, which leaves no form
        // selected, and the click then raises the "Informe uma forma de recebimento!" warning.
        tela_->CbFormaPgto->setFocus();
        tela_->CbFormaPgto->setCurrentIndex(tela_->CbFormaPgto->findText(descricao));
        tela_->EdVlForma->setFocus();
        // Overwrites the amount the screen proposes, which is what is still to be received.
        tela_->EdVlForma->setValue(valor);
        clica(tela_->BitBtn6);
    }
    // The titles still present in TBTITULOR, whatever their status. A title paid in full leaves
    // this table, so its absence from the list is the sign of a full settlement.
    QStringList abertos() {
        return linhasDeFora("SELECT CODTIT, STTIT, VLTIT, VLRESTA FROM TBTITULOR ORDER BY CODCLI, CODTIT");
    }
    // The settlement entries alone: status "B" leaves out the opening entries titulo() writes, so
    // an empty list means no title was settled.
    QStringList razao() {
        return linhasDeFora(
            "SELECT CODTIT, VLTIT, VLPAGTIT, VLRESTA, VLJUROSBAIXA, VLMULTABAIXA, VALDESCONTO "
            "FROM TBMOVIR WHERE STTIT = 'B' ORDER BY GERADOR");
    }
    // Sets the highest discount percentages user 5 may grant on the title, the interest and the
    // fine. Each call replaces the previous limits: limites(0, 10, 0) allows up to 10% off the
    // interest and nothing off the other two.
    void limites(double titulo, double juros, double multa) {
        // The trailing dot confines the delete to the three valued options and spares "03.01.02"
        // itself, the option the fixture grants.
        sql("DELETE FROM TBOPUSU WHERE CODOP STARTING WITH '03.01.02.'");
        for (auto [op, v] :
             {std::pair{"03.01.02.01", titulo}, {"03.01.02.02", juros}, {"03.01.02.03", multa}})
            sql("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES (5, :OP, 'S', :F)",
                {{"OP", QString(op)}, {"F", v}});
    }
    // True when the screen is back to its starting state: no titles listed, panel closed, totals
    // at zero and no client. Both a successful and a failed run must end here.
    bool emRepouso() {
        return tela_->DBGrid1->model()->rowCount() == 0 && !tela_->PlBaixa->isVisible() &&
               tela_->LblTotalGeral->text() == "0,00" && tela_->LblVlRecebimento->text() == "0,00" &&
               tela_->EdCliente->texto().isEmpty() && tela_->EdCliente->nome().isEmpty();
    }

    // The screen is destroyed when it closes. A QPointer turns null at that moment, which lets
    // tests detect the closing; a plain pointer would be left dangling.
    QPointer<TFBaixaTitRec> tela_;
};

} // namespace

// Each filter is tried on the same six titles. R1 has a status that is not listed and X1 belongs
// to client 31, so neither may appear in any case. The rows come in due-date order: A1 (-5), CH1
// (2), B3 (20), CH2 (30).
TEST_OF(TFBaixaTitRec, ListsTheClientsOpenTitlesUnderEachFilter) {
    titulo({.codTit = "B3", .vencimento = 20});
    titulo({.codTit = "A1", .vencimento = -5, .devido = 40, .status = "P", .vlTit = 100});
    titulo({.codTit = "CH1", .vencimento = 2, .tpPag = 1, .cheque = "850001"});
    titulo({.codTit = "CH2", .vencimento = 30, .tpPag = 1, .cheque = "850002"});
    titulo({.codTit = "R1", .vencimento = 1, .status = "R"});
    titulo({.codTit = "X1", .vencimento = 1, .codCli = 31});
    abreTela();
    EXPECT_EQ(tela_->windowTitle(), "Baixa de títulos a receber...");
    // The period fields already hold today's date but stay disabled until the period filter is
    // chosen.
    EXPECT_FALSE(tela_->EdDtIni->isEnabled());
    EXPECT_EQ(tela_->EdDtIni->text(), dia(0));
    const struct {
        const char* caso;
        std::function<void(TFBaixaTitRec&)> filtra;
        QStringList codigos;
    } casos[] = {
        {"no filter", [](TFBaixaTitRec&) {}, {"A1", "CH1", "B3", "CH2"}},
        {"cheque number", [](TFBaixaTitRec& t) { t.EdCheque->setText("850002"); }, {"CH2"}},
        {"cheques only", [](TFBaixaTitRec& t) { t.CbListaCheque->setChecked(true); }, {"CH1", "CH2"}},
        {"period",
         [](TFBaixaTitRec& t) {
             // Both ends count: B3, due on day 20, is listed, while A1 (day -5) and CH2 (day 30)
             // fall outside.
             t.CbFiltroPeriodo->setCurrentIndex(1);
             t.EdDtIni->setText(dia(0));
             t.EdDtFim->setText(dia(20));
         },
         {"CH1", "B3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Filters outlive a listing, so each case starts by clearing what the one before it set.
        tela_->EdCheque->clear();
        tela_->CbListaCheque->setChecked(false);
        tela_->CbFiltroPeriodo->setCurrentIndex(0);
        c.filtra(*tela_);
        lista();
        EXPECT_EQ(coluna(1), c.codigos);
        // The shortcuts for marking, finding and settling are grid keys, so a listing must leave
        // the focus there.
        EXPECT_TRUE(tela_->DBGrid1->hasFocus());
    }
    // Holds because the period case ran last and its filter is still on; a case added after it
    // would reset the combo.
    EXPECT_TRUE(tela_->EdDtIni->isEnabled());
    // The columns of a row: the partly paid title shows what it still owes.
    tela_->CbFiltroPeriodo->setCurrentIndex(0);
    lista();
    QStringList captions;
    for (int c = 0; c < tela_->DBGrid1->model()->columnCount(); ++c)
        captions << tela_->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Sel.:", "Nr. Título:", "Emissão:", "Vencimento:", "Valor do título:",
                                     "Atrazo:", "Vl. Juros:", "Vl. Multa:", "Valor à pagar:", "Tp. Cobrança:",
                                     "Observação:", "Nr. pedido:"}));
    QStringList linha;
    for (int c = 0; c < 12; ++c)
        linha << tela_->DBGrid1->model()->index(0, c).data().toString();
    // A1 has a face value of 100 with 40 still owed, so both amount columns show "40,00". It is
    // five days late, yet interest and fine are zero because it was seeded without rates.
    EXPECT_EQ(linha, (QStringList{"N", "A1", dia(-40), dia(-5), "40,00", "5", "0,00", "0,00", "40,00",
                                  "BOLETO", "OBS A1", "P-A1"}));
    EXPECT_EQ(tela_->DBGrid1->model()->index(1, 9).data().toString(), "CHEQUE");
    // A click on the cheque box empties the list.
    clica(tela_->CbListaCheque);
    EXPECT_EQ(tela_->DBGrid1->model()->rowCount(), 0);
}

// Covers the two listings that end in a message. In both the focus returns to the client code,
// ready for another try.
TEST_OF(TFBaixaTitRec, ListingWithoutClientOrWithoutDebtsSaysSo) {
    titulo({.codTit = "T1", .vencimento = 3});
    abreTela();
    // Queued before the click because the message comes up while the click is being handled.
    msgs_->expect(MessageKind::Plain, "Código do cliente deve ser informado!");
    lista("");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdCliente->edCodigo()->hasFocus());
    // Fills the grid first, so that the zero rows checked after client 31 prove the old list was
    // cleared.
    lista("30");
    EXPECT_EQ(coluna(1), QStringList{"T1"});
    msgs_->expect(MessageKind::Plain, "Cliente não possui débitos no sistema.");
    lista("31");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(tela_->DBGrid1->model()->rowCount(), 0) << "the previous list is gone";
    EXPECT_TRUE(tela_->EdCliente->edCodigo()->hasFocus());
}

// Follows the totals through marking, double click and Ctrl+T, with one title late by fixed fine,
// one late by percentage fine and one due today.
TEST_OF(TFBaixaTitRec, SelectionAndTotalsFollowEveryChange) {
    atrasado("T1"); // 100 + 10 + 5
    titulo({.codTit = "T2",
            .vencimento = -3,
            .devido = 200, // 2% a day on 200: 12; 10% fine: 20
            .tpJur = 0,
            .fatJur = 2,
            .tpMulta = 0,
            .fatMulta = 10});
    // Due today means zero days late: no interest, and no fine either although it has one
    // configured.
    titulo({.codTit = "T3",
            .vencimento = 0,
            .devido = 50,
            .tpJur = 0,
            .fatJur = 1,
            .tpMulta = 1,
            .fatMulta = 5});
    abreTela();
    lista();
    EXPECT_EQ(coluna(1), (QStringList{"T1", "T2", "T3"}));
    EXPECT_EQ(coluna(5), (QStringList{"10", "3", "0"}));
    EXPECT_EQ(coluna(6), (QStringList{"10,00", "12,00", "0,00"}));
    EXPECT_EQ(coluna(7), (QStringList{"5,00", "20,00", "0,00"}));
    EXPECT_EQ(coluna(8), (QStringList{"115,00", "232,00", "50,00"}));
    // Fetched once and used again after rows are marked, so marking must update this model and not
    // put another in its place.
    auto* modelo = tela_->DBGrid1->model();
    EXPECT_EQ(modelo->index(0, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(modelo->index(0, 5).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(modelo->index(2, 5).data(Qt::BackgroundRole).isValid()) << "not late: no colour";
    // Five totals for the whole list, then four for the marked rows. That split is why later
    // checks compare totais().mid(5).
    auto totais = [this] {
        return QStringList{
            tela_->LblVencidos->text(), tela_->LblAvencer->text(),    tela_->LblJuros->text(),
            tela_->LblMulta->text(),    tela_->LblTotalGeral->text(), tela_->LblApagarSel->text(),
            tela_->LblJurosSel->text(), tela_->LblMultaSel->text(),   tela_->LblTotalSel->text()};
    };
    // Overdue 100 + 200 = 300 and not overdue 50, which includes the title due today. Interest 10
    // + 12 = 22, fines 5 + 20 = 25, in all 397. Nothing is marked yet, so the last four are zero.
    EXPECT_EQ(totais(),
              (QStringList{"300,00", "50,00", "22,00", "25,00", "397,00", "0,00", "0,00", "0,00", "0,00"}));

    marca(1);
    EXPECT_EQ(coluna(0), (QStringList{"N", "S", "N"}));
    EXPECT_EQ(tela_->DBGrid1->currentIndex().row(), 1) << "the cursor stays on the row";
    EXPECT_EQ(modelo->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::green));
    // T2 alone: 200 + 12 + 20 = 232.
    EXPECT_EQ(totais().mid(5), (QStringList{"200,00", "12,00", "20,00", "232,00"}));
    // A double click toggles too.
    vaiPara(0);
    // The signal is emitted directly, so no screen position has to be worked out. T1 joins T2: 300
    // owed, 22 interest, 25 fines, 347 in all.
    emit tela_->DBGrid1->doubleClicked(modelo->index(0, 1));
    EXPECT_EQ(coluna(0), (QStringList{"S", "S", "N"}));
    EXPECT_EQ(totais().mid(5), (QStringList{"300,00", "22,00", "25,00", "347,00"}));
    // Ctrl+T: one "N" left selects all; none left unselects all.
    QTest::keyClick(tela_->DBGrid1, Qt::Key_T, Qt::ControlModifier);
    // T3 was the one "N" left, so the key marks everything and the selection totals reach those of
    // the whole list, 397.
    EXPECT_EQ(coluna(0), (QStringList{"S", "S", "S"}));
    EXPECT_EQ(totais().mid(5), (QStringList{"350,00", "22,00", "25,00", "397,00"}));
    QTest::keyClick(tela_->DBGrid1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(coluna(0), (QStringList{"N", "N", "N"}));
    EXPECT_EQ(totais().mid(5), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(tela_->DBGrid1->model()->rowCount(), 3);
}

// A digit typed in the grid opens the find panel and becomes its first character, so "2" followed
// by "5" searches for title 25.
TEST_OF(TFBaixaTitRec, TheFindPanelMovesToATitle) {
    titulo({.codTit = "10", .vencimento = 1});
    titulo({.codTit = "25", .vencimento = 2});
    abreTela();
    lista();
    vaiPara(0);
    QTest::keyClick(tela_->DBGrid1, '2');
    ASSERT_TRUE(tela_->PlLoc->isVisible());
    EXPECT_EQ(tela_->EdLocTit->text(), "2");
    QTest::keyClick(tela_->EdLocTit, '5');
    clica(tela_->BtLocalizar);
    EXPECT_FALSE(tela_->PlLoc->isVisible());
    EXPECT_EQ(tela_->DBGrid1->currentIndex().row(), 1);
    // There is no title 9. The panel must stay open with the focus in its field, so the user can
    // correct the number.
    QTest::keyClick(tela_->DBGrid1, '9');
    msgs_->expect(MessageKind::Plain, "Título não encontrado.");
    clica(tela_->BtLocalizar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdLocTit->hasFocus());
    // Esc closes the find panel first, focus back to the grid.
    QTest::keyClick(tela_->EdLocTit, Qt::Key_Escape);
    EXPECT_FALSE(tela_->PlLoc->isVisible());
    EXPECT_TRUE(tela_->DBGrid1->hasFocus());
    EXPECT_TRUE(tela_);
}

// Checks that the panel takes its amounts from the marked rows and recomputes them when the
// payment date changes, since interest and fine depend on days late at that date.
TEST_OF(TFBaixaTitRec, ThePanelOpensWithTheSelectedTotalsAndFollowsThePaymentDate) {
    atrasado("T1");
    titulo({.codTit = "T2", .vencimento = 5, .devido = 80});
    abreTela();
    lista();
    msgs_->expect(MessageKind::Plain, "Selecione pelo menos um título para baixa.");
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F12);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_FALSE(tela_->PlBaixa->isVisible());
    EXPECT_TRUE(tela_->DBGrid1->hasFocus());
    marca(0);
    marca(1);
    abrePainel();
    EXPECT_EQ(tela_->LblNomeCliente->text(), "30 - CASA ARAÚJO");
    EXPECT_EQ(tela_->EdDtPagamento->text(), dia(0));
    EXPECT_TRUE(tela_->EdDtPagamento->hasFocus());
    // Amounts in this order: titles, interest, fine, total; then interest and fine after discount,
    // amount to pay, and the amount proposed for the first payment form.
    auto campos = [this] {
        return std::vector<double>{tela_->EdVlTit->value(),           tela_->EdTotalJurosBaixa->value(),
                                   tela_->EdTotalMultaBaixa->value(), tela_->EdTotalPagarBaixa->value(),
                                   tela_->EdVlDescJuros->value(),     tela_->EdVlDescMulta->value(),
                                   tela_->EdVlApagar->value(),        tela_->EdVlForma->value()};
    };
    // T1 and T2 owe 100 + 80 = 180; only T1 is late and adds 10 and 5, giving 195. With no
    // discount yet the right half repeats the left.
    EXPECT_EQ(campos(), (std::vector<double>{180, 10, 5, 195, 10, 5, 195, 195}));
    // Paid on the first due date: no interest, no fine; three days later: 3% and the fine.
    for (auto [data, esperado] : {std::pair{dia(-10), std::vector<double>{180, 0, 0, 180, 0, 0, 180, 180}},
                                  {dia(-7), std::vector<double>{180, 3, 5, 188, 3, 5, 188, 188}}}) {
        // T1 fell due on day -10, so paying that day means zero days late and 180 in all. Paying
        // on day -7 means three days: 100 at 1% is 3, plus the fine of 5, gives 188. T2 is not yet
        // due on either date.
        tela_->EdDtPagamento->setFocus();
        tela_->EdDtPagamento->setText(data);
        // Leaving the date field is what triggers the new calculation; setting its text alone is
        // not relied on.
        tela_->EdPercDescJuros->setFocus();
        EXPECT_EQ(campos(), esperado) << data.toStdString();
        EXPECT_EQ(tela_->EdDtPagamento->text(), data);
    }
    EXPECT_EQ(coluna(5), (QStringList{"3", "0"})) << "the list follows the payment date";
    // A date that is none is refused where it was typed.
    tela_->EdDtPagamento->setFocus();
    tela_->EdDtPagamento->setText("31/02/2026");
    msgs_->expect(MessageKind::Plain, "Data inválida!");
    tela_->EdPercDescJuros->setFocus();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdDtPagamento->hasFocus());
    // A valid date goes back in before the panel is closed, since leaving the field with the bad
    // one would raise the message again.
    tela_->EdDtPagamento->setText(dia(0));
    // Esc closes the panel, focus to the grid; the forms stay for the next opening.
    QTest::keyClick(tela_->EdDtPagamento, Qt::Key_Escape);
    EXPECT_FALSE(tela_->PlBaixa->isVisible());
    EXPECT_TRUE(tela_->DBGrid1->hasFocus());
    EXPECT_TRUE(tela_);
}

// Tries the percentage and value fields for interest and fine. The value field holds what remains
// to be paid, not the discount: with 8.00 of interest, a value of 6 means 25% off.
TEST_OF(TFBaixaTitRec, TheDiscountTwinFieldsFollowEachOtherAndRefuseOutOfRange) {
    titulo({.codTit = "T1",
            .vencimento = -8,
            .devido = 100,
            .tpJur = 0,
            .fatJur = 1,
            .tpMulta = 1,
            .fatMulta = 4});
    abreTela();
    lista();
    marca(0);
    abrePainel(); // interest 8.00, fine 4.00, owed 100
    // The amount to pay is 100 plus the remaining interest and fine: half the interest off gives
    // 100 + 4 + 4 = 108, and a fine cut to 1 gives 100 + 8 + 1 = 109. Refused cases leave the five
    // result numbers at zero, as they are not compared.
    const struct {
        const char* caso;
        // A pointer to member lets the table name the field to type in; it is resolved against the
        // open screen inside the loop.
        QDoubleSpinBox* TFBaixaTitRec::*campo;
        double valor;
        // Empty when the value is accepted; otherwise the exact message of the refusal.
        QString recusa;
        double percJuros, vlJuros, percMulta, vlMulta, aPagar;
    } casos[] = {
        {"interest 50%", &TFBaixaTitRec::EdPercDescJuros, 50, {}, 50, 4, 0, 4, 108},
        {"interest value 6 of 8", &TFBaixaTitRec::EdVlDescJuros, 6, {}, 25, 6, 0, 4, 110},
        {"interest above 100%", &TFBaixaTitRec::EdPercDescJuros, 101,
         "Informe valor entre 0 (zero) e 100 (cem) %."},
        {"interest below 0%", &TFBaixaTitRec::EdPercDescJuros, -1,
         "Informe valor entre 0 (zero) e 100 (cem) %."},
        {"interest value above the total", &TFBaixaTitRec::EdVlDescJuros, 8.01,
         "Informe valor menor ou igual ao Total do Juros."},
        {"fine 100%", &TFBaixaTitRec::EdPercDescMulta, 100, {}, 0, 8, 100, 0, 108},
        {"fine value 1 of 4", &TFBaixaTitRec::EdVlDescMulta, 1, {}, 0, 8, 75, 1, 109},
        {"fine value above the total", &TFBaixaTitRec::EdVlDescMulta, 5,
         "Informe valor menor ou igual ao Total da Multa."},
        {"fine value below 0", &TFBaixaTitRec::EdVlDescMulta, -1,
         "Informe valor entre 0 (zero) e 100 (cem) %."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Zero in both percentages puts the values back to the full 8.00 and 4.00, so no case
        // builds on the discount of an earlier one.
        for (QDoubleSpinBox* z : {tela_->EdPercDescJuros, tela_->EdPercDescMulta})
            digitaESai(z, 0);
        QDoubleSpinBox* campo = tela_->*c.campo;
        if (!c.recusa.isEmpty()) msgs_->expect(MessageKind::Plain, c.recusa);
        // QDoubleSpinBox::setValue clamps to the field's range and rounds to its decimals. The
        // refusals of 101, -1 and 8.01 therefore need fields whose range and precision let those
        // numbers through.
        digitaESai(campo, c.valor);
        ASSERT_TRUE(msgs_->verifyAllShown());
        if (!c.recusa.isEmpty()) {
            EXPECT_TRUE(campo->hasFocus()) << "kept where it was typed";
            // Any accepted number will do, since the refused one would hold the focus and block
            // the next case. In a value field 0 means everything waived, which the reset at the
            // top of the loop then undoes.
            campo->setValue(0);
            continue;
        }
        EXPECT_DOUBLE_EQ(tela_->EdPercDescJuros->value(), c.percJuros);
        EXPECT_DOUBLE_EQ(tela_->EdVlDescJuros->value(), c.vlJuros);
        EXPECT_DOUBLE_EQ(tela_->EdPercDescMulta->value(), c.percMulta);
        EXPECT_DOUBLE_EQ(tela_->EdVlDescMulta->value(), c.vlMulta);
        EXPECT_DOUBLE_EQ(tela_->EdVlApagar->value(), c.aPagar);
        // No form has been added yet, so the proposal equals the whole amount to pay.
        EXPECT_DOUBLE_EQ(tela_->EdVlForma->value(), c.aPagar);
    }
}

// 350.00 fifteen days late at 0.33% a day: 17.33 of interest, half of it 8.67. Leaving
// the value as the percentage put it must not turn the rounded value back into 49.97%.
TEST_OF(TFBaixaTitRec, AValueLeftAsThePercentageComputedKeepsThePercentage) {
    titulo({.codTit = "T1", .vencimento = -15, .devido = 350, .tpJur = 0, .fatJur = 0.33});
    abreTela();
    lista();
    marca(0);
    abrePainel();
    EXPECT_DOUBLE_EQ(tela_->EdTotalJurosBaixa->value(), 17.33);
    // The focus goes to the value field on purpose. It must be entered and left unchanged, because
    // leaving it is what could recompute the percentage from the rounded 8.67.
    digitaESai(tela_->EdPercDescJuros, 50, tela_->EdVlDescJuros);
    EXPECT_DOUBLE_EQ(tela_->EdVlDescJuros->value(), 8.67);
    tela_->EdPercDescMulta->setFocus();
    EXPECT_DOUBLE_EQ(tela_->EdPercDescJuros->value(), 50);
    // 350.00 plus the 8.67 of interest that remains.
    EXPECT_DOUBLE_EQ(tela_->EdVlApagar->value(), 358.67);
}

// Works the list of payment forms against 115.00 due: three refusals first, then adding, a
// duplicate, an amount above the due, and removal by key and by button.
TEST_OF(TFBaixaTitRec, PaymentFormsRefuseAddRemoveAndRetotal) {
    atrasado("T1");
    abreTela();
    lista();
    marca(0);
    abrePainel(); // 115.00
    QStringList ofertas;
    for (int i = 0; i < tela_->CbFormaPgto->count(); ++i)
        ofertas << tela_->CbFormaPgto->itemText(i);
    EXPECT_EQ(ofertas, (QStringList{"DINHEIRO", "CHEQUE PRÉ", "CARTÃO"})) << "active forms by code";
    // Each case prepares the fields, then states the warning's text, its title and the control
    // that must hold the focus afterwards. Nothing may be added to the forms grid by any of them.
    const struct {
        const char* caso;
        std::function<void(TFBaixaTitRec&)> prepara;
        QString texto, titulo;
        QWidget* (*foco)(TFBaixaTitRec&);
    } casos[] = {
        {"no form", [](TFBaixaTitRec& t) { t.CbFormaPgto->setCurrentIndex(-1); },
         "Informe uma forma de recebimento!", QString("Informação!"),
         [](TFBaixaTitRec& t) -> QWidget* { return t.CbFormaPgto; }},
        {"amount 0",
         [](TFBaixaTitRec& t) {
             t.CbFormaPgto->setCurrentIndex(0);
             t.EdVlForma->setValue(0);
         },
         "Informe um valor válido para a forma de pagamento!", QString("Informação!"),
         [](TFBaixaTitRec& t) -> QWidget* { return t.EdVlForma; }},
        {"letters for the amount",
         [](TFBaixaTitRec& t) {
             t.CbFormaPgto->setCurrentIndex(0);
             // The field starts at 0 and is selected whole before the letters are typed. Letters
             // are no number for the spin box, so the case ends in the same warning as an amount
             // of 0.
             t.EdVlForma->setValue(0);
             t.EdVlForma->setFocus();
             QTest::keyClick(t.EdVlForma, Qt::Key_A, Qt::ControlModifier);
             typeText(t.EdVlForma, "abc");
         },
         "Informe um valor válido para a forma de pagamento!", QString("Informação!"),
         [](TFBaixaTitRec& t) -> QWidget* { return t.EdVlForma; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara(*tela_);
        msgs_->expect(MessageKind::Warning, c.texto);
        clica(tela_->BitBtn6);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(msgs_->shown().last().title, c.titulo);
        EXPECT_EQ(QApplication::focusWidget(), c.foco(*tela_));
        EXPECT_EQ(tela_->DBGrid2->model()->rowCount(), 0);
    }
    forma("DINHEIRO", 60);
    EXPECT_EQ(tela_->LblVlRecebimento->text(), "60,00");
    // The next proposal is what is still missing: 115 - 60 = 55.
    EXPECT_DOUBLE_EQ(tela_->EdVlForma->value(), 55);
    EXPECT_TRUE(tela_->CbFormaPgto->hasFocus());
    msgs_->expect(MessageKind::Warning, "Forma de pagamento já incluída!");
    // A form can appear once in the list. The refused 10.00 is not added, as the next total shows:
    // 60 + 80 = 140.
    forma("DINHEIRO", 10);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, QString("Atenção!"));
    forma("CHEQUE PRÉ", 80); // more than due: nothing limits it, the proposal stops at 0
    EXPECT_EQ(tela_->LblVlRecebimento->text(), "140,00");
    // 115 - 140 would be negative; the proposal is held at zero.
    EXPECT_DOUBLE_EQ(tela_->EdVlForma->value(), 0);
    QStringList linhas;
    for (int i = 0; i < tela_->DBGrid2->model()->rowCount(); ++i)
        linhas << tela_->DBGrid2->model()->index(i, 0).data().toString() + "|" +
                      tela_->DBGrid2->model()->index(i, 1).data().toString() + "|" +
                      tela_->DBGrid2->model()->index(i, 2).data().toString();
    EXPECT_EQ(linhas, (QStringList{"1|DINHEIRO|60,00", "2|CHEQUE PRÉ|80,00"}));
    // Delete in the forms grid removes the current one; the button the same.
    tela_->DBGrid2->setFocus();
    // Removes the 60.00 in DINHEIRO, the first row. That leaves 80.00 received and a proposal of
    // 115 - 80 = 35.
    tela_->DBGrid2->setCurrentIndex(tela_->DBGrid2->model()->index(0, 0));
    QTest::keyClick(tela_->DBGrid2, Qt::Key_Delete);
    EXPECT_EQ(tela_->LblVlRecebimento->text(), "80,00");
    EXPECT_DOUBLE_EQ(tela_->EdVlForma->value(), 35);
    clica(tela_->BitBtn9);
    EXPECT_EQ(tela_->LblVlRecebimento->text(), "0,00");
    EXPECT_DOUBLE_EQ(tela_->EdVlForma->value(), 115);
    clica(tela_->BitBtn9); // nothing left: nothing happens
    EXPECT_EQ(tela_->DBGrid2->model()->rowCount(), 0);
}

// Walks through the reasons a confirmation stops, in the order the screen tests them: interest
// discount, fine discount, the user's "Não", and nothing received. After all of them the title,
// the ledger and the log must be untouched.
TEST_OF(TFBaixaTitRec, ConfirmationRefusalsWriteNothing) {
    atrasado("T1");
    abreTela();
    lista();
    marca(0);
    abrePainel();
    // Without the valued options the user may grant no discount.
    digitaESai(tela_->EdPercDescJuros, 10);
    msgs_->expect(MessageKind::Warning, "Desconto no juros maior que o permitido.");
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, QString("Atenção."));
    EXPECT_TRUE(tela_->EdPercDescJuros->hasFocus());
    // The interest discount is still 10% and now equals its limit, so it passes and the check
    // moves on to the fine, where 5% exceeds 0. The new limits count at once, without opening the
    // screen again.
    limites(0, 10, 0);
    digitaESai(tela_->EdPercDescMulta, 5);
    msgs_->expect(MessageKind::Warning, "Desconto na multa maior que o permitido.");
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdPercDescMulta->hasFocus());
    // Clears the fine discount, which would otherwise stop the next confirmation before its
    // question.
    digitaESai(tela_->EdPercDescMulta, 0);
    // "Não" ends there.
    forma("DINHEIRO", 50);
    msgs_->expect(MessageKind::Question, kConfirma, false);
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Confirmação!");
    EXPECT_TRUE(tela_->PlBaixa->isVisible());
    // No money received.
    clica(tela_->BitBtn9);
    // The question comes before the check on the amount received, so it is answered "Sim" here and
    // the refusal follows.
    msgs_->expect(MessageKind::Question, kConfirma, true);
    msgs_->expect(MessageKind::Plain, "Informe Valor Pago válido.");
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->CbFormaPgto->hasFocus());
    EXPECT_EQ(abertos(), QStringList{"CODTIT=T1|STTIT=A|VLTIT=100|VLRESTA=100"});
    EXPECT_EQ(razao(), QStringList());
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBLOGUSUARIO"), QStringList{"N=0"});
}

// The money is applied to the marked titles in list order: 165 closes T1 with 115, and the 50 left
// over goes to T2. T3 is not marked and must stay as it was.
TEST_OF(TFBaixaTitRec, AFullAndAPartSettlementThroughTheScreen) {
    atrasado("T1");                                           // 115.00 due
    titulo({.codTit = "T2", .vencimento = 5, .devido = 100}); // 100.00 due
    titulo({.codTit = "T3", .vencimento = 9, .devido = 30});  // not selected
    abreTela();
    lista();
    marca(0);
    marca(1);
    abrePainel();
    forma("DINHEIRO", 165); // T1 in full, 50.00 of T2
    msgs_->expect(MessageKind::Question, kConfirma, true);
    msgs_->expect(MessageKind::Plain, kSucesso);
    // Only cash was received, so no question about deferred forms is expected.
    msgs_->expect(MessageKind::Question, kCaixa, false);
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(emRepouso());
    EXPECT_TRUE(tela_->EdCliente->edCodigo()->hasFocus());
    EXPECT_FALSE(tela_->PbBaixa->isVisible());
    // T1 is paid in full and gone from the table; T2 stays with status "P" and the remaining 50.
    EXPECT_EQ(abertos(), (QStringList{"CODTIT=T2|STTIT=P|VLTIT=100|VLRESTA=50",
                                      "CODTIT=T3|STTIT=A|VLTIT=30|VLRESTA=30"}));
    // T1 closed with its interest and fine; T2 took the 50.00 left, and owes 50.00.
    const QStringList razaoEsperada{
        "CODTIT=T1|VLTIT=100|VLPAGTIT=100|VLRESTA=0|VLJUROSBAIXA=10|VLMULTABAIXA=5|VALDESCONTO=0",
        "CODTIT=T2|VLTIT=50|VLPAGTIT=50|VLRESTA=50|VLJUROSBAIXA=0|VLMULTABAIXA=0|VALDESCONTO=0"};
    // For a part payment VLTIT in the ledger is the part settled, 50, and not the face value of
    // 100. VLRESTA is what stays owed.
    EXPECT_EQ(razao(), razaoEsperada);
    // One log entry for the whole run, although it settled two titles.
    EXPECT_EQ(linhasDeFora("SELECT TPACAO FROM TBLOGUSUARIO"), QStringList{"TPACAO=14"});
}

// Answers "Sim" to the questions after a settlement and checks what the next screens receive. The
// cash part goes to the cash movement, the deferred part to the generation of new titles, and each
// question appears only if its part is above zero.
TEST_OF(TFBaixaTitRec, TheHandOverQuestionsOpenTheCashAndInstalmentScreensPrefilled) {
    const struct {
        const char* caso;
        double vista, prazo;
        bool caixa, geracao;
    } casos[] = {
        {"cash only", 50, 0, true, false},
        {"deferred only", 0, 40, false, true},
        {"both, cash first", 30, 20, true, true},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString cod = QString("H%1").arg(++n);
        // Not late and paid to the last cent, so the title leaves the list. The next case then
        // finds its own title alone on row 0, which marca(0) relies on.
        titulo({.codTit = cod, .vencimento = 3, .devido = c.vista + c.prazo}); // paid in full
        abreTela();
        lista();
        marca(0);
        abrePainel();
        if (c.vista > 0) forma("DINHEIRO", c.vista);
        if (c.prazo > 0) forma("CHEQUE PRÉ", c.prazo);
        msgs_->expect(MessageKind::Question, kConfirma, true);
        msgs_->expect(MessageKind::Plain, kSucesso);
        if (c.caixa) msgs_->expect(MessageKind::Question, kCaixa, true);
        if (c.geracao) msgs_->expect(MessageKind::Question, kPrazo, true);
        clica(tela_->BitBtn4);
        ASSERT_TRUE(msgs_->verifyAllShown());
        const QString referencia = "REF. AOS TIT/CH.: " + cod;
        if (c.caixa) {
            ASSERT_TRUE(FMovCaixa);
            EXPECT_EQ(FMovCaixa->EdDescHist->text(), referencia);
            EXPECT_EQ(FMovCaixa->MObs->toPlainText(), "30 - CASA ARAÚJO");
            EXPECT_DOUBLE_EQ(FMovCaixa->EdVlMov->value(), c.vista);
            // Deletes the window around the screen, and the screen with it, so that the next case
            // starts without either.
            delete FMovCaixa->parentWidget();
        }
        auto* geracao = w_.findChild<TFGeraTitChRec*>();
        // Covers both directions: a case without a deferred part must not have opened this screen.
        EXPECT_EQ(geracao != nullptr, c.geracao);
        if (geracao) {
            EXPECT_DOUBLE_EQ(geracao->EdValorTitulo->value(), c.prazo);
            EXPECT_EQ(geracao->EdCliente->texto(), "30");
            EXPECT_EQ(geracao->EdCliente->nome(), "CASA ARAÚJO");
            EXPECT_EQ(geracao->EdObsTit->text(), referencia);
            delete geracao->parentWidget();
        }
        if (tela_) delete tela_->parentWidget();
        // Lets pending events run before the next case opens its screen.
        QCoreApplication::processEvents();
    }
}

// T1's entry is written before T2's is refused, so an empty ledger afterwards proves that the
// whole run was undone and not just the failing title.
TEST_OF(TFBaixaTitRec, AFailingRunReportsItWritesNothingAndResetsTheScreen) {
    atrasado("T1");
    titulo({.codTit = "T2", .vencimento = 5, .devido = 100});
    // The second ledger row of the run is refused by the database.
    sql("CREATE EXCEPTION EX_FALHA 'falha de teste'");
    // The condition picks the settlement entry of T2 alone; T1's entry and any "A" row still go
    // in.
    sql("CREATE TRIGGER TBMOVIR_FALHA FOR TBMOVIR ACTIVE BEFORE INSERT AS BEGIN "
        "IF (NEW.STTIT = 'B' AND NEW.CODTIT = 'T2') THEN EXCEPTION EX_FALHA; END");
    abreTela();
    lista();
    QTest::keyClick(tela_->DBGrid1, Qt::Key_T, Qt::ControlModifier);
    abrePainel();
    // 115 for T1 and 100 for T2, enough for the run to reach the second title.
    forma("DINHEIRO", 215);
    msgs_->expect(MessageKind::Question, kConfirma, true);
    msgs_->expect(MessageKind::Plain, kFalha);
    // Only the start of the text is compared here.
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(emRepouso());
    EXPECT_TRUE(tela_->EdCliente->edCodigo()->hasFocus());
    EXPECT_EQ(abertos(), (QStringList{"CODTIT=T1|STTIT=A|VLTIT=100|VLRESTA=100",
                                      "CODTIT=T2|STTIT=A|VLTIT=100|VLRESTA=100"}));
    EXPECT_EQ(razao(), QStringList());
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBLOGUSUARIO"), QStringList{"N=0"});
}

// Looks a title up through the modal cheque search, once confirmed and once cancelled. Confirming
// fills in the client and the cheque number and lists at once; the cheque filter then keeps C1 out
// although it has the same client.
TEST_OF(TFBaixaTitRec, F5FindsATitleByItsChequeNumberAndListsItsClient) {
    titulo({.codTit = "C1", .vencimento = 4, .tpPag = 1, .cheque = "850777"});
    titulo({.codTit = "C2", .vencimento = 6, .tpPag = 1, .cheque = "850778"});
    abreTela();
    // Installed before the key press: the dialog is modal, so the code that fills it in and closes
    // it has to be ready when it opens. The returned record tells how many dialogs came up.
    auto vistos = aoAbrirModal<TFConsultaTitPorNrCheque>([](TFConsultaTitPorNrCheque& d) {
        d.EdNumeroCh->setText("850778");
        d.BitBtn1->click();
        d.BtOk->click();
    });
    QTest::keyClick(tela_->EdCheque, Qt::Key_F5);
    ASSERT_EQ(vistos->classes.size(), 1);
    EXPECT_EQ(tela_->EdCliente->texto(), "30");
    EXPECT_EQ(tela_->EdCliente->nome(), QString("CASA ARAÚJO"));
    EXPECT_EQ(tela_->EdCheque->text(), "850778");
    EXPECT_EQ(coluna(1), QStringList{"C2"});
    // Cancelled: nothing changes, the focus goes to the client.
    vistos =
        aoAbrirModal<TFConsultaTitPorNrCheque>([](TFConsultaTitPorNrCheque& d) { d.BtCancela->click(); });
    // F5 works from the grid as well as from the cheque field.
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F5);
    ASSERT_EQ(vistos->classes.size(), 1);
    EXPECT_EQ(coluna(1), QStringList{"C2"});
    reativa();
    EXPECT_TRUE(tela_->EdCliente->edCodigo()->hasFocus());
}

// Follows a discount written straight to one title, from the two linked fields through the
// refusals to the stored result. It applies to the grid's current row, here D2, and needs no
// marked row.
TEST_OF(TFBaixaTitRec, TheDiscountOnOneTitle) {
    titulo({.codTit = "D1", .vencimento = 1, .devido = 100});
    titulo({.codTit = "D2", .vencimento = 2, .devido = 250});
    abreTela();
    lista();
    vaiPara(1);
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F8);
    ASSERT_TRUE(tela_->PlDescTit->isVisible());
    EXPECT_EQ(tela_->LblVlTitSemDesc->text(), "250,00");
    EXPECT_EQ(tela_->LblVlTitComDesc->text(), "250,00");
    EXPECT_TRUE(tela_->EdPercDescTit->hasFocus());
    // The two fields follow each other.
    digitaESai(tela_->EdPercDescTit, 20, tela_->EdVlDescTit);
    // 20% of 250 is 50, leaving 200. In this panel the value field holds the discount itself,
    // unlike those for interest and fine.
    EXPECT_EQ(tela_->LblVlTitComDesc->text(), "200,00");
    EXPECT_DOUBLE_EQ(tela_->EdVlDescTit->value(), 50);
    digitaESai(tela_->EdVlDescTit, 25, tela_->EdPercDescTit);
    // And back from value to percentage: 25 of 250 is 10%, leaving 225.
    EXPECT_DOUBLE_EQ(tela_->EdPercDescTit->value(), 10);
    EXPECT_EQ(tela_->LblVlTitComDesc->text(), "225,00");
    // Refusals: no percentage, above the user's limit; then "Não".
    const struct {
        double perc;
        double limite;
        QString texto;
    } recusas[] = {
        {0, 50, "Informe um percentual de desconto."},
        {10, 5, "Desconto no atribuído para o título maior que o permitido para o usuário."},
    };
    for (const auto& r : recusas) {
        limites(r.limite, 0, 0);
        tela_->EdPercDescTit->setValue(r.perc);
        msgs_->expect(MessageKind::Warning, r.texto);
        clica(tela_->BtConfirmaDesc);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(msgs_->shown().last().title, QString("Atenção."));
        EXPECT_TRUE(tela_->EdPercDescTit->hasFocus());
    }
    // 10% is now within the limit of 15%, so the confirmation gets as far as its question.
    limites(15, 0, 0);
    digitaESai(tela_->EdPercDescTit, 10, tela_->EdVlDescTit);
    msgs_->expect(MessageKind::Question, kPerguntaDesconto, false);
    clica(tela_->BtConfirmaDesc);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, QString("CONFIRMAÇÃO DE DESCONTO DE TÍTULOS!"));
    EXPECT_TRUE(tela_->EdPercDescTit->hasFocus());
    EXPECT_EQ(linhasDeFora("SELECT VLRESTA FROM TBTITULOR WHERE CODTIT = 'D2'"), QStringList{"VLRESTA=250"});
    // Yes: written, listed again on the same row.
    msgs_->expect(MessageKind::Question, kPerguntaDesconto, true);
    msgs_->expect(MessageKind::Warning, "Desconto atribuído com sucesso!");
    clica(tela_->BtConfirmaDesc);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, QString("INFORMAÇÃO!"));
    EXPECT_FALSE(tela_->PlDescTit->isVisible());
    // The discount lowers what is owed, 250 - 25 = 225, and leaves the face value alone.
    EXPECT_EQ(linhasDeFora("SELECT VLTIT, VLRESTA FROM TBTITULOR WHERE CODTIT = 'D2'"),
              QStringList{"VLTIT=250|VLRESTA=225"});
    EXPECT_EQ(coluna(4), (QStringList{"100,00", "225,00"}));
    EXPECT_EQ(tela_->DBGrid1->currentIndex().row(), 1);
    // A single entry: neither the refusals nor the "Não" before it were logged.
    EXPECT_EQ(linhasDeFora("SELECT TPACAO FROM TBLOGUSUARIO"), QStringList{"TPACAO=33"});
    // Cancelar closes the panel, and so does Esc; a second Esc closes the screen.
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F8);
    clica(tela_->BtCancelaDesc);
    EXPECT_FALSE(tela_->PlDescTit->isVisible());
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F8);
    ASSERT_TRUE(tela_->PlDescTit->isVisible());
    QTest::keyClick(tela_->EdPercDescTit, Qt::Key_Escape);
    EXPECT_FALSE(tela_->PlDescTit->isVisible());
    QTest::keyClick(tela_->DBGrid1, Qt::Key_Escape);
    // The screen may be destroyed only after the key press returns, so the test waits for tela_ to
    // turn null.
    EXPECT_TRUE(waitFor([this] { return tela_.isNull(); }));
}

// Checks that the registration makes the screen available under its class name and that the
// factory builds that very type. The unique_ptr destroys the screen at the end of the test.
TEST_OF(TFBaixaTitRec, TheFinanceRegistrationOffersTheScreen) {
    RegistraTelasFinanceiro(w_);
    auto fabrica = w_.fabricaDaTela("TFBaixaTitRec");
    ASSERT_TRUE(fabrica);
    std::unique_ptr<QWidget> tela(fabrica());
    EXPECT_TRUE(qobject_cast<TFBaixaTitRec*>(tela.get()));
}

// The overdue alert's button: the screen opened (or brought forward, keeping its
// filters) with the client's titles listed.
TEST_OF(TFBaixaTitRec, TheSettlementOfOneClientOpensTheScreenWithItsTitlesListed) {
    titulo({.codTit = "A1", .vencimento = -3});
    titulo({.codTit = "X1", .vencimento = -3, .codCli = 31});
    titulo({.codTit = "X2", .vencimento = 9, .tpPag = 1, .cheque = "77", .codCli = 31});
    RegistraTelasFinanceiro(w_);
    ASSERT_TRUE(w_.BaixaReceber(30));
    auto* tela = qobject_cast<TFBaixaTitRec*>(w_.areaFilhas()->activeSubWindow()->widget());
    ASSERT_NE(tela, nullptr);
    // The screen was opened by the main window and not by abreTela(), so the pointer is set by
    // hand for coluna() to work.
    tela_ = tela;
    EXPECT_EQ(tela_->EdCliente->texto(), "30");
    EXPECT_FALSE(tela_->EdCliente->nome().isEmpty());
    EXPECT_EQ(coluna(1), QStringList({"A1"}));

    // Narrows the next listing: of client 31's two titles X1 has no cheque, so X2 alone must
    // appear.
    tela_->CbListaCheque->setChecked(true);
    ASSERT_TRUE(w_.BaixaReceber(31));
    EXPECT_EQ(w_.areaFilhas()->subWindowList().size(), 1) << "brought forward, not opened twice";
    EXPECT_EQ(tela_->EdCliente->texto(), "31");
    EXPECT_EQ(coluna(1), QStringList({"X2"})) << "the screen's cheque filter stays";
}

// A settlement followed as far as the cash: the movement the run hands over, once
// the user completes and confirms it, moves the account's balance by the cash part;
// ledger, open title, commission and cash rows agree row by row.
TEST_OF(TFBaixaTitRec, ASettlementsCashPartReachesTheAccountBalanceThroughTheMovement) {
    SemeiaCadastrosCaixa(tr());
    atrasado("T1"); // 100 owed + 10 interest + 5 fine
    // 5% commission on T1. T2 keeps the default of 0, which matters for the commission row checked
    // at the end.
    exec("UPDATE TBTITULOR SET PERCCOMISSAOLIQ = 5 WHERE CODTIT = 'T1'");
    titulo({.codTit = "T2", .vencimento = 5, .devido = 100});
    tr().commitRetaining();
    abreTela();
    lista();
    marca(0);
    marca(1);
    abrePainel();
    // 160 received in all: 115 closes T1 and the other 45 goes to T2, whose 100 drops to 55.
    forma("DINHEIRO", 150); // T1 in full (115), 35 to T2
    forma("CHEQUE PRÉ", 10); // T2 gets 45 in all
    msgs_->expect(MessageKind::Question, kConfirma, true);
    msgs_->expect(MessageKind::Plain, kSucesso);
    msgs_->expect(MessageKind::Question, kCaixa, true);
    msgs_->expect(MessageKind::Question, kPrazo, false);
    clica(tela_->BitBtn4);
    ASSERT_TRUE(msgs_->verifyAllShown());
    ASSERT_TRUE(FMovCaixa);

    // The hand-over supplies the amount and the description; account, codes and cost centre are
    // left for the user and are filled in here.
    FMovCaixa->EdConta->edCodigo()->setText("1");
    FMovCaixa->EdCodigo->setText("0100001");
    FMovCaixa->EdCentroCusto->edCodigo()->setText("1");
    FMovCaixa->EdProvCusto->edCodigo()->setText("1");
    FMovCaixa->EdCodHist->edCodigo()->setText("1");
    msgs_->expect(MessageKind::Question, "Confirma INCLUSÃO do movimento");
    clica(FMovCaixa->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());

    const QString banco = install_.mainPath();
    // Account 1 rises by the 150 received in cash. The 10 paid by CHEQUE PRÉ does not reach the
    // balance.
    EXPECT_EQ(SaldosDeFora(banco), "1=150,00|2=0,00");
    const QStringList caixa = MovimentosDeFora(banco);
    ASSERT_EQ(caixa.size(), 1);
    // The movement's description names both titles, including T2, which was only partly paid.
    EXPECT_TRUE(caixa[0].endsWith("|1|0|150,00|150,00|REF. AOS TIT/CH.: T1, T2")) << caixa[0].toStdString();
    // T2 has a single entry of 45 although its money came from two forms, 35 and 10.
    EXPECT_EQ(dumpQuery(tr(), "SELECT CODTIT, STTIT, VLTIT, VLPAGTIT, VLRESTA, VLJUROSBAIXA, VLMULTABAIXA, "
                              "VALDESCONTO FROM TBMOVIR WHERE STTIT = 'B' ORDER BY GERADOR"),
              QStringList({"CODTIT=T1|STTIT=B|VLTIT=100|VLPAGTIT=100|VLRESTA=0|VLJUROSBAIXA=10|"
                           "VLMULTABAIXA=5|VALDESCONTO=0",
                           "CODTIT=T2|STTIT=B|VLTIT=45|VLPAGTIT=45|VLRESTA=55|VLJUROSBAIXA=0|"
                           "VLMULTABAIXA=0|VALDESCONTO=0"}));
    EXPECT_EQ(dumpQuery(tr(), "SELECT CODTIT, STTIT, VLTIT, VLRESTA, VLPAGTIT FROM TBTITULOR ORDER BY CODTIT"),
              QStringList({"CODTIT=T2|STTIT=P|VLTIT=100|VLRESTA=55|VLPAGTIT=45"}));
    // 5% of the 115 received for T1, interest and fine included, is 5.75. T2 produces no row.
    EXPECT_EQ(dumpQuery(tr(), "SELECT NRDOCUMENTO, VALORCOMISSAO, INFSISTEMA FROM TBCOMISSAOVEND "
                              "WHERE ORIGEM = 1"),
              QStringList({"NRDOCUMENTO=T1|VALORCOMISSAO=5,75|INFSISTEMA=TITULO BAIXADO NR.: T1"}));
}
