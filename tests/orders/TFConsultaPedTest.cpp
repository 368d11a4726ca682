/*
 * Checks the order inquiry dialog in its two uses: opened from the ribbon to look up, print and
 * copy orders, and opened as a picker that hands back one order number. Each test goes through
 * abreDoRibbon or aoAbrirModal, whose handler works on the dialog while the opening call waits for
 * it to close. Inside, BtConsultar fills the order list from the filters, and the current row
 * decides which items and observations show and which order the buttons act on. The hooks in
 * DialogosPedido are shared, so the fixture resets them before and after each test.
 */
#include "orders/TFConsultaPed.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "orders/CabecalhoPedido.h"
#include "orders/ImpressaoPedido.h"
#include "orders/RegistraTelas.h"
#include "orders/TFManuPed.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"
#include "support/TestKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A main window with the order screens registered, over orders 000001-3 (open,
// two items, the first with two colour and size rows, observations), 000002-3
// (sent), 000003-3 (billed) and 000004-3 (cancelled), all of 10/03/2024.
class TFConsultaPedTest : public JanelaTest {
protected:
    // The hooks are emptied first and filled at the end by RegistraTelasPedidos, so nothing from
    // an earlier test stays in them. The rows go in before the registration and carry the numbers
    // and dates that the tests compare literally.
    TFConsultaPedTest() : JanelaTest(opcoes()) {
        pedidos::DialogosPedido::instancia() = {};
        for (
            const char* s : {
                "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (1, 'TECIDOS SUL', 'TECSUL')",
                "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (2, 'CALCADOS', 'CALNOR')",
                "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'ANA VENDAS')",
                "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, FANTRANSP) VALUES (4, 'RAPIDO LTDA', 'RAPIDO')",
                "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (3, '30/60')",
                "INSERT INTO TBCONDREP (CODREP, CODCOND) VALUES (1, 3)",
                "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, EMAILCLI) VALUES (30, 'CASA ARAUJO', 'casa@ex.com')",
                "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                "VALUES (1, 'CAM-01', 'CAMISA', 'PC', 50)",
                "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                "VALUES (1, 'CAL-02', 'CALCA', 'PC', 120)",
            })
            exec(s);
        pedido("000001-3", "A", 1, "Entregar cedo", "antigo");
        pedido("000002-3", "E", 1, "", "");
        pedido("000003-3", "F", 2, "", "");
        pedido("000004-3", "C", 1, "", "");
        // Order 000001-3 keeps its items in TBITEMPED and TBGRADEPED, order 000002-3 in the older
        // TBITENSPED and TBGRADEPEDIDO. So the second order shows an empty item grid, and F2
        // brings up its older items in a panel.
        for (const char* s : {
                 "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, UND, QTDPRO, PRUNITARIO, "
                 "PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PRLIQUIDO, ALTEROUVALOR) "
                 "VALUES ('000001-3', 1, 'CAM-01', 'CAMISA', 1, 'PC', 2, 50, 50, 50, 0, 50, 100, 50, 0)",
                 "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, UND, QTDPRO, PRUNITARIO, "
                 "PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PRLIQUIDO, ALTEROUVALOR) "
                 "VALUES ('000001-3', 2, 'CAL-02', 'CALCA', 1, 'PC', 0.5, 120, 120, 120, 0, 120, 60, 120, 0)",
                 "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) "
                 "VALUES ('000001-3', 'CAM-01', 'M', 'AZUL', 1)",
                 "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) "
                 "VALUES ('000001-3', 'CAM-01', 'G', 'VERDE', 1)",
                 "INSERT INTO TBITENSPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, UNPRO, QTDPRO, PRPRO, TOTAL) "
                 "VALUES ('000002-3', 1, 'VELHO-1', 'PRODUTO ANTIGO', 'UN', 3, 10, 30)",
                 "INSERT INTO TBGRADEPEDIDO (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) "
                 "VALUES ('000002-3', 'VELHO-1', 'P', 'ROXO', 3)",
             })
            exec(s);
        sql("UPDATE TBPEDIDO SET PEDPROG = 'N'");
        Query(w_.FbTransLoc, "INSERT INTO TBCONFIG (TERMINAL, OPCAOPED) VALUES (3, 'N')").exec();
        w_.FbTransLoc.commitRetaining();
        RegistraTelasPedidos(w_);
    }
    // A test may have put in hooks that refer to its own local lists; those are gone by now, so
    // the hooks must not outlive the test.
    ~TFConsultaPedTest() override { pedidos::DialogosPedido::instancia() = {}; }

    // Static, because the base constructor is given the result before this object exists.
    // "06.01.02" allows copying an order by e-mail; "08.01.08" is absent, so the copy of an open
    // order is refused.
    static OpcoesJanela opcoes() {
        OpcoesJanela o;
        o.opcoes = QStringList{"07.01.01.02", "06.01.02"};
        return o;
    }

    // Every order has the same client, seller, carrier and date and a total of 160, which for
    // 000001-3 is the sum of its items, 100 + 60.
    void pedido(const QString& cod, const QString& sit, int rep, const QString& obs, const QString& obsInt) {
        sql("INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, CODCOND, "
            "FRETE, TOTPRO, TOTPEDIDO, VLDESC, CODTALAO, OBSMEMO, OBSPEDINTERNA, SIT) VALUES (:COD, "
            "'2024-03-10', :REP, 30, 'CASA ARAUJO', 7, 4, 3, 0, 160, 160, 0, 'T-1', :OBS, :OBSI, :SIT)",
            {{"COD", cod}, {"REP", rep}, {"OBS", obs}, {"OBSI", obsInt}, {"SIT", sit}});
    }

    // Any date, then "&Consultar".
    static void consultaTudo(TFConsultaPed& d) {
        // Index 0 is "Não". The dialog starts with the period on and set to today, which would
        // leave out the orders of 2024.
        d.CbFiltraPer->setCurrentIndex(0);
        QTest::mouseClick(d.BtConsultar, Qt::LeftButton);
    }
    // Keeps the order of the rows, so comparisons with it check the sorting as well as the
    // selection.
    static QStringList listados(TFConsultaPed& d) {
        QStringList r;
        for (int i = 0; i < d.pedidos()->rowCount(); ++i)
            r << d.pedidos()->value(i, "CODPEDIDO").toString();
        return r;
    }
    static QStringList itensCombo(QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Shows the inquiry as the ribbon does and runs acao on it.
    void abreDoRibbon(std::function<void(TFConsultaPed&)> acao) {
        // A failed assertion leaves the lambda early: the dialog still closes.
        auto visto = aoAbrirModal<TFConsultaPed>([acao](TFConsultaPed& d) {
            acao(d);
            // A reject is needed only if acao has not closed the dialog itself; without it the
            // call of the factory would not return.
            if (d.isVisible()) d.reject();
        });
        // For this screen the factory shows the dialog itself and gives back nullptr instead of a
        // widget to place. Its call lasts as long as the dialog is open, hence the handler
        // registered above it.
        auto fabrica = w_.fabricaDaTela("TFConsultaPed");
        ASSERT_TRUE(fabrica);
        EXPECT_EQ(fabrica(), nullptr);
        EXPECT_TRUE(visto->completo());
    }
};

} // namespace

TEST_OF(TFConsultaPed, ShowsAsTheRibbonOpensItAndListsAnOrdersParts) {
    abreDoRibbon([&](TFConsultaPed& d) {
        EXPECT_TRUE(d.isMaximized());
        EXPECT_EQ(d.windowTitle(), "Consulta de pedidos...");
        EXPECT_EQ(itensCombo(d.CbStPedido),
                  (QStringList{"Abertos", "Enviados", "Faturados", "Cancelados", "Todos"}));
        EXPECT_EQ(d.CbStPedido->currentText(), "Todos");
        EXPECT_EQ(d.CbFiltraPer->currentText(), "Sim");
        EXPECT_EQ(d.EdDtIni->date(), QDate::currentDate());
        EXPECT_TRUE(d.EdDtFim->isEnabled());
        EXPECT_EQ(d.CbPedProg->currentText(), "Todos");
        EXPECT_TRUE(d.CbPedProg->isVisible());
        EXPECT_EQ(d.CbOrdem->currentText(), "Pedido");
        EXPECT_EQ(d.focusWidget(), d.EdNrPedido);
        EXPECT_TRUE(d.BtImprimir->isVisible());
        EXPECT_TRUE(d.BtEmailPed->isVisible()) << "the orders' registration copies orders by e-mail";
        EXPECT_FALSE(d.BtOk->isEnabled());
        // Listed by FANTASIA, not by code: CALNOR is manufacturer 2. The empty first entry stands
        // for no choice.
        EXPECT_EQ(itensCombo(d.CbRep), (QStringList{"", "CALNOR", "TECSUL"}));

        consultaTudo(d);
        EXPECT_EQ(listados(d), (QStringList{"000001-3", "000002-3", "000003-3", "000004-3"}));
        EXPECT_EQ(d.focusWidget(), d.GridPedidos);
        auto* m = d.GridPedidos->model();
        // Columns are looked up by field name, so the checks survive a change in the order of
        // columns. The grid's model gives the display text: row 2 is 000003-3, whose stored 'F'
        // reads "Faturado".
        const int sit = d.pedidos()->columnOf("SIT");
        EXPECT_EQ(m->index(2, sit).data().toString(), "Faturado");
        EXPECT_EQ(m->index(0, d.pedidos()->columnOf("DTEMIPED")).data().toString(), "10/03/24");
        EXPECT_EQ(m->index(0, d.pedidos()->columnOf("NOMEREPRESENTADA")).data().toString(), "TECSUL");
        EXPECT_EQ(m->index(0, d.pedidos()->columnOf("PEDPROG")).data().toString(), "Pedido normal");
        EXPECT_EQ(m->headerData(sit, Qt::Horizontal).toString(), "St. Pedido:");
        EXPECT_TRUE(d.GridPedidos->isColumnHidden(d.pedidos()->columnOf("CODCLI")));

        // The first order's items, counters, colour and size rows and observations.
        EXPECT_EQ(d.itens()->rowCount(), 2);
        // Items are counted as rows and quantities are added: 2 + 0,5 gives 2,5.
        EXPECT_EQ(d.LblItensPed->text(), "2");
        EXPECT_EQ(d.LblQuantItens->text(), "2,5");
        EXPECT_EQ(d.grade()->rowCount(), 2);
        EXPECT_EQ(d.MObs->toPlainText(), "Entregar cedo");
        EXPECT_EQ(d.MObsInterna->toPlainText(), "antigo");
        EXPECT_TRUE(d.MObs->isReadOnly());
        // The second item has no colour and size rows.
        d.GridItens->setCurrentIndex(d.GridItens->model()->index(1, 0));
        EXPECT_EQ(d.grade()->rowCount(), 0);
        // Another order: its own (no) items.
        d.GridPedidos->setCurrentIndex(m->index(1, 0));
        // Its only item lies in the older table, which this grid does not read.
        EXPECT_EQ(d.itens()->rowCount(), 0);
        EXPECT_EQ(d.LblItensPed->text(), "0");
        EXPECT_EQ(d.MObs->toPlainText(), "");
        EXPECT_TRUE(d.BtOk->isEnabled());
        QTest::mouseClick(d.BtSair, Qt::LeftButton);
    });
}

TEST_OF(TFConsultaPed, AFilterChangeClosesTheResult) {
    abreDoRibbon([&](TFConsultaPed& d) {
        consultaTudo(d);
        ASSERT_EQ(d.pedidos()->rowCount(), 4);
        // Each change must empty the list by itself, without a new press of BtConsultar: typing in
        // either field, choosing a manufacturer and switching the period.
        for (auto muda : std::vector<std::function<void()>>{
                 [&] { QTest::keyClick(d.EdCliente, Qt::Key_C); },
                 [&] { QTest::keyClick(d.EdNrPedido, Qt::Key_0); },
                 [&] { d.CbRep->setCurrentIndex(1); },
                 [&] { d.CbFiltraPer->setCurrentIndex(1); },
             }) {
            // The filters go back before the listing, since touching them afterwards would close
            // the result again. The period goes back inside consultaTudo.
            d.EdCliente->clear();
            d.EdNrPedido->clear();
            d.CbRep->setCurrentIndex(0);
            consultaTudo(d);
            ASSERT_EQ(d.LblItensPed->text(), "2");
            muda();
            EXPECT_EQ(d.pedidos()->rowCount(), 0);
            EXPECT_EQ(d.LblItensPed->text(), "0");
            EXPECT_EQ(d.LblQuantItens->text(), "0");
            EXPECT_FALSE(d.BtOk->isEnabled());
        }
        // "Não" empties the dates to today and disables them.
        d.EdDtIni->setDate(QDate(2024, 1, 1));
        // The last change of the loop left index 1, so this is a real change; setting a combo to
        // the index it already has emits no change signal.
        d.CbFiltraPer->setCurrentIndex(0);
        EXPECT_EQ(d.EdDtIni->date(), QDate::currentDate());
        EXPECT_FALSE(d.EdDtIni->isEnabled());
        // The client's beginning and the period, from the screen's fields.
        d.EdCliente->setText("casa");
        // Index 1 turns the period back on. First and last day are the same, so both limits must
        // be inclusive; "casa" finds CASA ARAUJO although typed in small letters; the status then
        // leaves one of the four orders.
        d.CbFiltraPer->setCurrentIndex(1);
        d.EdDtIni->setDate(QDate(2024, 3, 10));
        d.EdDtFim->setDate(QDate(2024, 3, 10));
        d.CbStPedido->setCurrentText("Enviados");
        QTest::mouseClick(d.BtConsultar, Qt::LeftButton);
        EXPECT_EQ(listados(d), (QStringList{"000002-3"}));
        d.reject();
    });
}

TEST_OF(TFConsultaPed, AnOrderNumberNotStoredSaysSo) {
    abreDoRibbon([&](TFConsultaPed& d) {
        d.CbFiltraPer->setCurrentIndex(0);
        d.EdNrPedido->setText("999999-9");
        // Must be announced before the click, as the message comes up while the click is being
        // handled.
        msgs_->expect(MessageKind::Information, "Consulta não obteve resultados!");
        QTest::mouseClick(d.BtConsultar, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(d.pedidos()->rowCount(), 0);
        EXPECT_EQ(d.LblItensPed->text(), "0");
        EXPECT_EQ(d.focusWidget(), d.EdNrPedido);
        EXPECT_FALSE(d.BtOk->isEnabled());
        d.EdNrPedido->setText("000003-3");
        QTest::mouseClick(d.BtConsultar, Qt::LeftButton);
        EXPECT_EQ(listados(d), (QStringList{"000003-3"}));
        d.reject();
    });
}

TEST_OF(TFConsultaPed, AlterationOfTheOrderScreenPicksAmongOpenAndSentOrders) {
    TFManuPed* t = abre<TFManuPed>();
    aoAbrirModal<TFConsultaPed>([&](TFConsultaPed& d) {
        EXPECT_EQ(itensCombo(d.CbStPedido), (QStringList{"Abertos", "Enviados", "Todos"}));
        EXPECT_FALSE(d.BtImprimir->isVisible());
        EXPECT_FALSE(d.BtEmailPed->isVisible());
        consultaTudo(d);
        EXPECT_EQ(listados(d), (QStringList{"000001-3", "000002-3"}));
        // Takes the current row, which after a listing is the first: 000001-3.
        QTest::mouseClick(d.BtOk, Qt::LeftButton);
    });
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t->CodOp(), ModoAltera);
    EXPECT_EQ(t->LblUltPed->text(), "000001-3");
    EXPECT_EQ(t->GridItens->rowCount(), 2);
    EXPECT_EQ(t->CbRep->currentText(), "TECSUL");

    // Leaving the picker without a choice leaves the screen as it was.
    QTest::mouseClick(t->BtnCancelar, Qt::LeftButton);
    aoAbrirModal<TFConsultaPed>([](TFConsultaPed& d) { QTest::mouseClick(d.BtSair, Qt::LeftButton); });
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_EQ(t->LblUltPed->text(), "");

    // The ribbon's inquiry afterwards has its buttons and every status back.
    abreDoRibbon([&](TFConsultaPed& d) {
        // The picker hid BtImprimir and cut down the statuses; neither may remain when the ribbon
        // opens the dialog.
        EXPECT_TRUE(d.BtImprimir->isVisible());
        consultaTudo(d);
        EXPECT_EQ(d.pedidos()->rowCount(), 4);
        d.reject();
    });
}

TEST_OF(TFConsultaPed, AfterTheSendingsRestrictionTheInquiryListsEveryStatusAgain) {
    aoAbrirModal<TFConsultaPed>([&](TFConsultaPed& d) {
        consultaTudo(d);
        EXPECT_EQ(listados(d), (QStringList{"000001-3", "000002-3"}));
        // Esc in the grid leaves without a choice, which the caller gets as std::nullopt.
        QTest::keyClick(d.GridPedidos, Qt::Key_Escape);
    });
    // With both flags true even ConsultaTodos lists open and sent orders only. Tag has to be 0
    // again once the picker is closed, before the ribbon opens the inquiry.
    EXPECT_EQ(EscolhePedido(pedidos::ConsultaTodos, true, true), std::nullopt);
    EXPECT_EQ(FConsultaPed()->Tag, 0);
    abreDoRibbon([&](TFConsultaPed& d) {
        consultaTudo(d);
        EXPECT_EQ(listados(d), (QStringList{"000001-3", "000002-3", "000003-3", "000004-3"}));
        d.reject();
    });
}

TEST_OF(TFConsultaPed, ModeTwoListsOnlySentOrders) {
    aoAbrirModal<TFConsultaPed>([&](TFConsultaPed& d) {
        EXPECT_EQ(itensCombo(d.CbStPedido), QStringList{"Enviados"});
        consultaTudo(d);
        EXPECT_EQ(listados(d), QStringList{"000002-3"});
        QTest::mouseClick(d.BtOk, Qt::LeftButton);
    });
    EXPECT_EQ(EscolhePedido(pedidos::ConsultaEnviados, false, false), std::optional<QString>("000002-3"));
}

TEST_OF(TFConsultaPed, PrintAndCopyGoThroughTheProgramsDialogs) {
    QStringList impressos, enviados;
    // Takes the place of the hooks that RegistraTelasPedidos filled, so that no print or mail is
    // made and only the order numbers are noted.
    pedidos::DialogosPedido::instancia().imprimePedido = [&](QWidget*, const QString& c) { impressos << c; };
    pedidos::DialogosPedido::instancia().enviaCopiaPedido = [&](QWidget*, const QString& c) {
        enviados << c;
    };
    abreDoRibbon([&](TFConsultaPed& d) {
        EXPECT_TRUE(d.BtEmailPed->isVisible());
        EXPECT_EQ(d.BtEmailPed->text(), "Pedido");
        // Nothing under the cursor: nothing happens.
        QTest::mouseClick(d.BtImprimir, Qt::LeftButton);
        QTest::mouseClick(d.BtEmailPed, Qt::LeftButton);
        consultaTudo(d);
        QTest::mouseClick(d.BtImprimir, Qt::LeftButton);
        // An open order needs "08.01.08" to be copied.
        msgs_->expect(MessageKind::Information, "Pedido selecionado consta como em aberto no sistema. \rPor "
                                                "favor entre no módulo de envio de pedidos!");
        QTest::mouseClick(d.BtEmailPed, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(d.focusWidget(), d.GridPedidos);
        d.GridPedidos->setCurrentIndex(d.GridPedidos->model()->index(1, 0));
        QTest::mouseClick(d.BtEmailPed, Qt::LeftButton);
        // Without "06.01.02" no copy at all.
        sql("DELETE FROM TBOPUSU WHERE CODOP = '06.01.02'");
        // The right is removed while the dialog is open and the next click is already refused, so
        // it is not kept from the opening.
        msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
        QTest::mouseClick(d.BtEmailPed, Qt::LeftButton);
        EXPECT_TRUE(msgs_->verifyAllShown());
        d.reject();
    });
    EXPECT_EQ(impressos, QStringList{"000001-3"});
    EXPECT_EQ(enviados, QStringList{"000002-3"});
}

TEST_OF(TFConsultaPed, TheCopyOfAnOrderAttachesItsPdfWrittenNow) {
    QList<MensagemPreparada> escritas;
    // Only the mail composer is replaced; the hook for the copy is the one the registration put
    // in, so the PDF is really made.
    w_.registraCompositorEmail([&](QWidget*, const MensagemPreparada& m) { escritas << m; });
    const QString pdf = pedidos::ArquivoPdfPedido("000002-3");
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    {
        QFile velho(pdf);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("de ontem");
    }
    abreDoRibbon([&](TFConsultaPed& d) {
        consultaTudo(d);
        d.GridPedidos->setCurrentIndex(d.GridPedidos->model()->index(1, 0));
        QTest::mouseClick(d.BtEmailPed, Qt::LeftButton);
        d.reject();
    });
    ASSERT_EQ(escritas.size(), 1);
    // The address is the client's EMAILCLI; subject and text take the manufacturer's FANTASIA, the
    // seller's name and the order date with a four-digit year, unlike the two digits in the grid.
    EXPECT_EQ(escritas[0].para, "casa@ex.com");
    EXPECT_EQ(escritas[0].assunto, "COPIA DO PEDIDO: 000002-3, DA REPRESENTADA TECSUL");
    EXPECT_EQ(escritas[0].corpo, "SEGUE EM ANEXO COPIA DO PEDIDO DA REPRESENTADA TECSUL REALIZADO PELO "
                                 "VENDEDOR: ANA VENDAS NO DIA: 10/03/2024");
    ASSERT_EQ(escritas[0].anexos, QStringList{pdf});
    QFile escrito(pdf);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_TRUE(escrito.read(5) == "%PDF-") << "the order's PDF is written again, not the old file";
}

TEST_OF(TFConsultaPed, F2ShowsTheOlderItemsAndEscClosesThemFirst) {
    abreDoRibbon([&](TFConsultaPed& d) {
        consultaTudo(d);
        d.GridPedidos->setCurrentIndex(d.GridPedidos->model()->index(1, 0));
        d.GridPedidos->setFocus();
        QTest::keyClick(d.GridPedidos, Qt::Key_F2);
        ASSERT_TRUE(d.PlItensAntigos->isVisible());
        EXPECT_EQ(d.GridItensAntigos->model()->rowCount(), 1);
        EXPECT_EQ(d.LblItensPedAntigos->text(), "1");
        EXPECT_EQ(d.LblQuantItensAntigos->text(), "3");
        EXPECT_EQ(d.GridGradeAntiga->model()->rowCount(), 1);
        // Centred as the screen sets it.
        EXPECT_EQ(d.PlItensAntigos->x(), int(d.width() / 2.0 - d.PlItensAntigos->width() / 2.0 - 5));
        // The first Esc closes only the panel; the second, from the orders grid, closes the
        // dialog, and abreDoRibbon then finds nothing left to reject.
        QTest::keyClick(d.GridItensAntigos, Qt::Key_Escape);
        EXPECT_FALSE(d.PlItensAntigos->isVisible());
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.GridPedidos, Qt::Key_Escape);
    });
}

// The keyboard without Enter: from the last filter Tab reaches "&Consultar" and
// Space on it lists; no two controls in view share an Alt letter but the one the
// documented captions force, every other one works on each page; Tab goes round
// in reading order.
TEST_OF(TFConsultaPed, TabAltLettersAndSpaceReachAndPressTheButtons) {
    abreDoRibbon([&](TFConsultaPed& d) {
        // Focus moves by keyboard only in the active window, and activation may take a while,
        // hence the wait.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(waitFor([&] { return d.isActiveWindow(); }));
        // With the period off the date fields are disabled and Tab passes over them.
        d.CbFiltraPer->setCurrentIndex(0);
        const QList<QWidget*> ate = caminha(&d, d.EdNrPedido, [&](QWidget* w) { return w == d.BtConsultar; });
        ASSERT_FALSE(ate.isEmpty());
        EXPECT_EQ(ate.last(), d.BtConsultar) << nomesDe(ate).join(' ').toStdString();
        // The stop before the button must be the last filter. The size is tested first because the
        // index would be out of range in a walk of one step.
        EXPECT_EQ(ate.size() < 2 ? nullptr : ate[ate.size() - 2], d.CbStPedido)
            << nomesDe(ate).join(' ').toStdString();
        const QList<QWidget*> porEnter =
            caminhaComEnter(&d, d.EdNrPedido, [&](QWidget* w) { return w == d.BtConsultar; });
        EXPECT_EQ(nomesDe(porEnter), nomesDe(ate)) << "Enter goes where Tab goes";
        QTest::keyClick(d.BtConsultar, Qt::Key_Space);
        ASSERT_FALSE(listados(d).isEmpty()) << "Space listed";
        for (int pagina = 0; pagina < d.Paginas->count(); ++pagina) {
            SCOPED_TRACE(d.Paginas->tabText(pagina).toStdString());
            d.Paginas->setCurrentIndex(pagina);
            // The internal observations' page and the print button both bear I in
            // their documented captions: that one clash is known and kept.
            const QString iDuplo = QString::fromUtf8("I: Observações &Internas, BtImprimir");
            EXPECT_EQ(conflitosVisiveis(&d), QStringList{iDuplo});
            QStringList semEfeito = atalhosSemEfeito(&d);
            semEfeito.removeAll(QStringLiteral("I: BtImprimir"));
            EXPECT_EQ(semEfeito.join('\n').toStdString(), "");
            // Trying the Alt letters can bring another page to the front, so the page is chosen
            // again before the Tab round.
            d.Paginas->setCurrentIndex(pagina);
            const QList<QWidget*> volta = voltaCompleta(&d, d.EdNrPedido);
            EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
        }
    });
}
