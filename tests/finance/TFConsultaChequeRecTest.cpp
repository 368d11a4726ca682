/*
 * Drives the receivable cheque query form, and a second form that finds titles by cheque number,
 * with simulated clicks and keys against a seeded database. Each test starts with three committed
 * titles and the first form shown with its period filled in, so a click on BitBtn1 is all a search
 * needs. Results are read back from the form's model, from a PDF turned into text, or through
 * linhasDeFora(), which sees only what was committed. A message box has to be announced to msgs_
 * before the click that shows it, and verifyAllShown() then confirms that it came.
 */
#include "finance/TFConsultaChequeRec.h"
#include "finance/FinanceiroKit.h"
#include "finance/TFConsultaTitPorNrCheque.h"
#include "support/JanelaTest.h"

#include "db/RowsModel.h"
#include "ui/CampoCodigo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Runs the external pdftotext tool and takes the text from its standard output, which the "-"
// argument selects. The -layout option pads with blanks to keep columns in place, so phrases of
// several words are best searched in the simplified() text. If the tool is absent or needs more
// than 30 seconds, the expectation fails but the test goes on with whatever was read.
QString textoDoPdf(const QString& arquivo) {
    QProcess p;
    p.start("pdftotext", {"-layout", arquivo, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class TFConsultaChequeRecTest : public JanelaTest {
protected:
    TFConsultaChequeRecTest() : JanelaTest({.bancos = TempInstall::Main}) {}

    void SetUp() override {
        for (const char* s : kRegistrosFinanceiro)
            exec(s);
        // The rows differ where the tests look. Due dates run CH-2, CH-1, CH-3, so date order is
        // not code order; CH-2 has status P and CODPAG 3; CH-3 belongs to another client and has
        // neither bank nor cheque situation, yet must still be listed.
        for (const char* t : {
                 "(30, 'CH-1', 'A', 2, '2026-02-10', '850001', 1, 1, 100.5, 'JOSÉ DA SILVA', '123', '0123', "
                 "'9')",
                 "(30, 'CH-2', 'P', 3, '2026-01-05', '850002', 1, 2, 50, 'MARIA', '456', '0456', '8')",
                 "(31, 'CH-3', 'A', 2, '2026-03-01', '850003', NULL, NULL, 75, 'PEDRO', '789', '0789', '7')",
             })
            exec(QString("INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, DTVENTIT, NUMCHEQUE, "
                         "CODBANCO, SITCH, "
                         "VLTIT, EMITENTE, CNPJCPF, AGENCIA, CONTA) VALUES %1")
                     .arg(t));
        tr().commitRetaining();
        tela_ = FConsultaChequeRec();
        tela_->show();
        tela_->EdDtIni->setText("01/01/2026");
        tela_->EdDtFim->setText("31/12/2026");
    }
    void TearDown() override { tela_->hide(); }

    QStringList coluna(const QString& campo) {
        QStringList out;
        // The column is looked up by field name, so the values do not depend on where the grid
        // shows it.
        for (int i = 0; i < tela_->resultado()->rowCount(); ++i)
            out << tela_->resultado()
                       ->data(tela_->resultado()->index(i, tela_->resultado()->columnOf(campo)))
                       .toString();
        return out;
    }
    QString pdf(const ListagemCheques& l) {
        // A second call in the same test overwrites this PDF, so the text is extracted before
        // returning.
        const QString arquivo = dir_.filePath("cheques.pdf");
        QString erro;
        EXPECT_TRUE(l.relatorio().salvaPdf(arquivo, &erro)) << erro.toStdString();
        return textoDoPdf(arquivo);
    }

    QTemporaryDir dir_;
    QPointer<TFConsultaChequeRec> tela_;
};

} // namespace

TEST_OF(TFConsultaChequeRec, SearchesAndListsTheChequesOfEveryChequeKind) {
    EXPECT_EQ(tela_->windowTitle(), "Consulta de cheques(Contas a receber)...");
    EXPECT_FALSE(tela_->BitBtn2->isEnabled());
    // OK before any search gives the caller nothing.
    EXPECT_FALSE(tela_->ChequeEscolhido());
    EXPECT_EQ(tela_->QryFormaChCODCOB(), 0);
    QTest::mouseClick(tela_->BitBtn1, Qt::LeftButton);
    // The order is ascending due date: 05/01, 10/02, 01/03. CH-3 has a NULL situation and shows an
    // empty description instead of dropping out of the result.
    EXPECT_EQ(coluna("NUMCHEQUE"), (QStringList{"850002", "850001", "850003"}));
    EXPECT_EQ(coluna("DESCSTCH"), (QStringList{"DEVOLVIDO", "EM CARTEIRA", ""}));
    EXPECT_EQ(coluna("VLTIT"), (QStringList{"50,00", "100,50", "75,00"}));
    EXPECT_TRUE(tela_->BitBtn2->isEnabled());
    QStringList titulos;
    QHeaderView* cab = tela_->DBGrid1->horizontalHeader();
    for (int v = 0; v < cab->count(); ++v) {
        // Walks visual positions and maps them to model columns, so the captions come out in the
        // order seen on screen.
        const int c = cab->logicalIndex(v);
        if (!tela_->DBGrid1->isColumnHidden(c))
            titulos << tela_->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titulos, (QStringList{"Nr. Cheque:", "Emissão:", "Vencimento:", "Atz:", "Valor do cheque:",
                                    "Banco:", "Emitente:", "Situação do cheque:", "Observação:",
                                    "Nr. pedido:", "Agência:", "Conta:"}));
    ASSERT_TRUE(tela_->ChequeEscolhido());
    // No row was clicked: the search itself makes the first row current. That is CH-2, and its
    // CODPAG of 3 is what QryFormaChCODCOB() returns.
    EXPECT_EQ(tela_->ChequeEscolhido()->value("CODTIT").toString(), "CH-2");
    EXPECT_EQ(tela_->QryFormaChCODCOB(), 3);
    // A changed filter closes the result, and printing with it.
    tela_->EdNrCheque->setText("850003");
    EXPECT_EQ(tela_->resultado()->rowCount(), 0);
    EXPECT_FALSE(tela_->BitBtn2->isEnabled());
    EXPECT_FALSE(tela_->ChequeEscolhido());
    tela_->EdNrCheque->setText("999");
    msgs_->expect(MessageKind::Plain, "Pesquisa não obteve resultados.");
    QTest::mouseClick(tela_->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_FALSE(tela_->BitBtn2->isEnabled());
}

TEST_OF(TFConsultaChequeRec, TheSituationChangeIsCommittedAtOnceAndLogged) {
    QTest::mouseClick(tela_->BitBtn1, Qt::LeftButton);
    tela_->DBGrid1->setFocus();
    // Row 2 is CH-3, the latest due date and the one without a situation. F2 acts on the current
    // row, so it is set first.
    tela_->DBGrid1->setCurrentIndex(tela_->DBGrid1->model()->index(2, 0));
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F2);
    ASSERT_TRUE(tela_->PlStCheque->isVisible());
    msgs_->expect(MessageKind::Plain, "Informe o código da situação do cheque.");
    QTest::mouseClick(tela_->Button1, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    tela_->EdSitCh->edCodigo()->setText("2");
    // setText() does not emit editingFinished, so the check of the typed code is run by hand.
    tela_->EdSitCh->verifica();
    msgs_->expect(MessageKind::Plain, "Situação do cheque alterada com sucesso!");
    QTest::mouseClick(tela_->Button1, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_FALSE(tela_->PlStCheque->isVisible());
    // Seen from another workstation: committed.
    EXPECT_EQ(linhasDeFora("SELECT SITCH FROM TBTITULOR WHERE CODTIT = 'CH-3'"), QStringList{"SITCH=2"});
    EXPECT_EQ(linhasDeFora("SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO"),
              QStringList{"TPACAO=14|OBSACAO=Alterou sit. cheque do tít.: CH-3 Cli.: 31 Sit.: 2"});
    // The grid shows the new description without another search, and CH-3 is still the current
    // row.
    EXPECT_EQ(coluna("DESCSTCH"), (QStringList{"DEVOLVIDO", "EM CARTEIRA", "DEVOLVIDO"}));
    EXPECT_EQ(tela_->ChequeEscolhido()->value("CODTIT").toString(), "CH-3");
}

TEST_OF(TFConsultaChequeRec, TheListingPrintsEveryChequeWithTheClientUnlessFiltered) {
    w_.NomeUsuario = "ANA";
    QTest::mouseClick(tela_->BitBtn1, Qt::LeftButton);
    auto todos = tela_->montaListagem();
    EXPECT_EQ(todos->quantidade(), 3);
    // 100,50 + 50,00 + 75,00 = 225,50.
    EXPECT_EQ(todos->total().toString(), "225,50");
    const QString texto = pdf(*todos);
    for (const char* esperado :
         {"LISTAGEM DE CHEQUES", "PERÍODO: 01/01/2026 À 31/12/2026", "CLIENTE: / ST. CH:", "USUÁRIO: ANA",
          "Total de cheque(3):", "225,50", "850001", "BANCO DO POVO", "JOSÉ DA SILVA", "EM CARTEIRA",
          "Cliente: 31 LOJA BETA", "PAG.: 1"})
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                              << texto.toStdString();
    // One client's listing: no client lines, the name in the filter line.
    tela_->EdCliente->edCodigo()->setText("30");
    tela_->EdCliente->verifica();
    // Client 30 owns CH-1 and CH-2, and situation 1 leaves only CH-1, hence the total line with
    // one cheque.
    tela_->EdStChPesq->edCodigo()->setText("1");
    tela_->EdStChPesq->verifica();
    QTest::mouseClick(tela_->BitBtn1, Qt::LeftButton);
    auto cliente = tela_->montaListagem();
    const QString filtrado = pdf(*cliente);
    EXPECT_TRUE(filtrado.simplified().contains("CLIENTE: CASA ARAÚJO / ST. CH: EM CARTEIRA"))
        << filtrado.toStdString();
    EXPECT_TRUE(filtrado.simplified().contains("Total de cheque(1):"));
    // contains() is case-sensitive, so the "CLIENTE:" of the filter line does not match here; only
    // a client line under a cheque would.
    EXPECT_FALSE(filtrado.contains("Cliente:"));
    EXPECT_FALSE(filtrado.contains("850002"));
}

TEST_OF(TFConsultaChequeRec, TheSearchByNumberListsOpenTitlesOnly) {
    tela_->hide();
    TFConsultaTitPorNrCheque* t = FConsultaTitPorNrCheque();
    t->show();
    EXPECT_EQ(t->windowTitle(), "Consulta de títulos por número de cheque...");
    EXPECT_FALSE(t->Escolhido());
    t->EdNumeroCh->setText("850001");
    QTest::mouseClick(t->BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(t->Escolhido());
    // The choice is a pair of client code and cheque number, not the title code.
    EXPECT_EQ(t->Escolhido()->first, 30);
    EXPECT_EQ(t->Escolhido()->second, "850001");
    EXPECT_EQ(t->resultado()->value(0, "NOMECODCLI").toString(), "30 - CASA ARAÚJO");
    // Partly paid, or no number at all: nothing.
    for (const char* numero : {"850002", ""}) {
        t->EdNumeroCh->setText(numero);
        msgs_->expect(MessageKind::Plain, "Pesquisa não obteve resultados.");
        QTest::mouseClick(t->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        // The title found earlier must not survive a search that finds nothing.
        EXPECT_FALSE(t->Escolhido());
    }
    t->hide();
}
