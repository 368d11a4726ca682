/*
 * Tests the modal dialog that searches cash movements and hands the chosen one back to its caller.
 * EscolheMovimentoCaixa() blocks while the dialog is open, so each script is registered first with
 * aoAbrirModal() and runs inside that call; completo() then proves that it ran to its end. The
 * script ends by clicking OK or cancel, which decides whether the call returns a movement code or
 * nothing. Two movements that differ in account, text and date are enough to tell the filters
 * apart.
 */
#include "CaixaKit.h"

#include "db/RowsModel.h"
#include "finance/TFConsultaMovFluxoCx.h"
#include "support/JanelaTest.h"
#include "ui/CampoCodigo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace velmora;
using namespace velmora::test;

namespace {

class TFConsultaMovFluxoCxTest : public JanelaTest {
protected:
    void SetUp() override {
        SemeiaCadastrosCaixa(tr());
        caixa::MovimentosCaixa movs(tr());
        const QDateTime agora(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        // Movement 1-FC1 goes to account 2. Its date stays the one MovimentoValido() gives, which
        // the search for today must leave out.
        caixa::EntradaMov e = MovimentoValido("10");
        e.conta = "2";
        e.descHistorico = "VENDA BALCAO";
        movs.inclui(e, 1, "ANA", agora); // 1-FC1
        // Starting again from MovimentoValido() drops the account set above, so 2-FC1 is back on
        // the default account. It is the only one dated today.
        e = MovimentoValido("1234,5");
        e.plano = "0200001";
        e.descHistorico = "ALUGUEL";
        e.dtMov = QDate::currentDate();
        movs.inclui(e, 1, "ANA", agora); // 2-FC1
        tr().commitRetaining();
    }

    // The captions of the visible columns, left to right.
    static QStringList colunas(QTableView* grade) {
        QStringList out;
        QHeaderView* h = grade->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int l = h->logicalIndex(v);
            if (!grade->isColumnHidden(l)) out << grade->model()->headerData(l, Qt::Horizontal).toString();
        }
        return out;
    }
    // Takes the same walk as colunas(), so entry n here belongs under caption n there. A column
    // hidden or moved in the grid shifts both lists alike.
    static QStringList linha(QTableView* grade, int r) {
        QStringList out;
        QHeaderView* h = grade->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int l = h->logicalIndex(v);
            if (!grade->isColumnHidden(l)) out << grade->model()->index(r, l).data().toString();
        }
        return out;
    }
};

} // namespace

TEST_OF(TFConsultaMovFluxoCx, FiltersAndPicksAMovement) {
    auto vistos = aoAbrirModal<TFConsultaMovFluxoCx>([this](TFConsultaMovFluxoCx& d) {
        EXPECT_EQ(d.windowTitle(), "Consulta de movimento do fluxo de caixa...");
        EXPECT_EQ(d.CbFiltroPeriodo->currentText(), "Não");
        EXPECT_FALSE(d.EdDtIni->isEnabled());
        EXPECT_FALSE(d.LblPeriodo->isEnabled());
        EXPECT_EQ(d.EdDtIni->date(), QDate::currentDate());
        EXPECT_EQ(d.CbOrdem->currentText(), "Conta");
        EXPECT_EQ(d.CbOrdem->count(), 5);

        // Every movement, by account.
        d.BitBtn1->click();
        ASSERT_EQ(d.QryPesqMov()->rowCount(), 2);
        EXPECT_EQ(colunas(d.GridMov), QStringList({"Cod. Mov:", "Conta:", "Histórico:", "Valor:", "Tipo:",
                                                   "Dt. Movimento:", "Saldo:"}));
        // The movement included last comes first because the order is by account, 1 before 2. As
        // an outflow it has a positive value but a negative balance: -1.234,50.
        EXPECT_EQ(linha(d.GridMov, 0),
                  QStringList({"2-FC1", "1", "ALUGUEL", "1.234,50", "Saída",
                               QDate::currentDate().toString("dd/MM/yyyy"), "-1.234,50"}));
        EXPECT_EQ(d.QryPesqMovCODMOV(), "2-FC1");
        EXPECT_EQ(d.focusWidget(), d.GridMov);

        // The period of today only.
        d.CbFiltroPeriodo->setCurrentIndex(1);
        EXPECT_TRUE(d.EdDtIni->isEnabled());
        EXPECT_TRUE(d.LblA->isEnabled());
        d.CbOrdem->setCurrentIndex(2);
        d.BitBtn1->click();
        // The period was switched on without typing dates, so it uses the dates the dialog opened
        // with; only the rent is dated today.
        ASSERT_EQ(d.QryPesqMov()->rowCount(), 1);

        // Nothing found: the box, the focus back on the code.
        d.EdConta->edCodigo()->setText("2");
        msgs_->expect(MessageKind::Plain, "Pesquisa não obteve resultados.");
        d.BitBtn1->click();
        EXPECT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(d.QryPesqMov()->rowCount(), 0);
        EXPECT_EQ(d.QryPesqMovCODMOV(), std::nullopt);

        d.CbFiltroPeriodo->setCurrentIndex(0);
        // Typed in lower case, the text still finds "VENDA BALCAO".
        d.EdDescHist->setText("venda");
        d.BitBtn1->click();
        ASSERT_EQ(d.QryPesqMov()->rowCount(), 1);
        // With a single row in the result no selection is needed: OK returns 1-FC1.
        d.BtOk->click();
    });
    EXPECT_EQ(EscolheMovimentoCaixa(), "1-FC1");
    ASSERT_TRUE(vistos->completo());

    // Shown again: the filters start over, and a cancel chooses nothing.
    vistos = aoAbrirModal<TFConsultaMovFluxoCx>([](TFConsultaMovFluxoCx& d) {
        EXPECT_EQ(d.EdConta->texto(), "");
        EXPECT_EQ(d.EdDescHist->text(), "");
        EXPECT_EQ(d.QryPesqMov()->rowCount(), 0);
        d.BitBtn1->click();
        // Two rows prove that no filter was carried over, since the last search of the first round
        // gave one. Cancel then returns nothing although there are rows to choose from.
        EXPECT_EQ(d.QryPesqMov()->rowCount(), 2);
        d.BtCancela->click();
    });
    EXPECT_EQ(EscolheMovimentoCaixa(), std::nullopt);
    ASSERT_TRUE(vistos->completo());
}
