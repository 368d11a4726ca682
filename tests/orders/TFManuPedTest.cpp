/*
 * Drives the sales-order screen through simulated clicks, keys and focus changes, then checks its
 * widgets, the local work tables and the main database. Each test starts from the seeded rows of
 * the fixture, opens the screen on the fixture's main window and queues the message boxes it
 * expects before the action that raises them. Header values and items live in local tables while
 * an order is being edited, and confirming moves them to the main database. The dialogs the screen
 * would open can be replaced through one shared set of hooks, which the fixture clears before and
 * after each test.
 */
#include "orders/TFManuPed.h"
#include "orders/TFLancaItemPed.h"

#include "db/Query.h"
#include "orders/CabecalhoPedido.h"
#include "orders/PedidoTrabalho.h"
#include "registries/TFCadCliente.h"
#include "registries/TFPesCliGen.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"
#include "support/TestKit.h"
#include "ui/AuxiliarUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

// GoogleTest finds this printer by argument-dependent lookup, and QString is declared in the
// global namespace. Inside the unnamed namespace below it would not be found, and a failed
// comparison would print the string in a far less readable form.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QStringList TodasOpcoes = {"07.01.01.01", "07.01.01.02", "07.01.01.03",
                                 "07.01.01.05", "07.01.01.06", "07.01.01.07"};

// The order screen on a main window whose user holds every order option, over
// manufacturer 1 (IPI 10, ST 5, first discount up to 10), clients 30 (with a
// contact, carrier 4 and seller 8), 31 (cash only) and 32 (SUFRAMA), and stored
// order 000001-3 with two items, the first with two grid rows.
class TFManuPedTest : public JanelaTest {
protected:
    // The seed values are tied to expectations further down. FATIPI 10.129 tells cutting from
    // rounding, since it must show as 10,12 and not 10,13. The stored order has items of 2 x 50
    // and 1 x 120, so TOTPRO is 220, and TOTPEDIDO is 232.5 with the freight of 12.5. The screen
    // computes 198 for the same order, so a stored total of 232,5 later proves that nothing was
    // written.
    TFManuPedTest() : JanelaTest({.opcoes = TodasOpcoes}) {
        for (
            const char* s : {
                "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA, FATIPI, SUBSTRIB, PERCDESC1) "
                "VALUES (1, 'TECIDOS SUL LTDA', 'TECSUL', 10.129, 5, 10)",
                "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (2, 'CALCADOS NORTE', "
                "'CALNOR')",
                "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'ANA VENDAS')",
                "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (8, 'MARIA')",
                "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, FANTRANSP) VALUES (4, 'RAPIDO LTDA', 'RAPIDO')",
                "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (3, '30/60')",
                "INSERT INTO TBCONDREP (CODREP, CODCOND) VALUES (1, 3)",
                "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODTRANSP, CODVENDCLI, RESTRINGECLI, OBS) "
                "VALUES (30, 'CASA ARAUJO', 4, 8, 1, 'paga em dia')",
                "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO) VALUES (30, 1, 'ZE')",
                "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, RESTRINGECLI) VALUES (31, 'LOJA RESTRITA', 0)",
                "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, RESTRINGECLI, SUFRAMA) VALUES (32, 'MANAUS', 1, "
                "'X1')",
                "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                "VALUES (1, 'CAM-01', 'CAMISA', 'PC', 50)",
                "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                "VALUES (1, 'CAL-02', 'CALCA', 'PC', 120)",
                "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, "
                "CODCOND, "
                "FRETE, VLFRETE, PERCDESC1, TPDESC, TOTPRO, TOTPEDIDO, CODTALAO, IMPENDENT, OBSMEMO, "
                "CONTATO, "
                "PEDPROG, OBSPEDINTERNA) VALUES ('000001-3', '2024-03-10', 1, 30, 'CASA ARAUJO', 7, 4, 3, 0, "
                "12.5, 10, 0, 220, 232.5, 'T-9', 'S', 'Entregar cedo', 'ZE', 'S', 'antigo')",
                "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, CODGRU, CODMARCA, "
                "ALTEROUVALOR, "
                "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
                "PERCSUBTRIBUT) VALUES ('000001-3', 1, 'CAM-01', 'CAMISA', 1, 0, 0, 0, 'PC', 2, 50, 50, 50, "
                "0, "
                "50, 100, 0, 0)",
                "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, CODGRU, CODMARCA, "
                "ALTEROUVALOR, "
                "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
                "PERCSUBTRIBUT) VALUES ('000001-3', 2, 'CAL-02', 'CALCA', 1, 0, 0, 0, 'PC', 1, 120, 120, "
                "120, 0, "
                "120, 120, 0, 0)",
                "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) "
                "VALUES ('000001-3', 'CAM-01', 'M', 'AZUL', 1)",
                "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) "
                "VALUES ('000001-3', 'CAM-01', 'G', 'VERDE', 1)",
            })
            sql(s);
        // The workstation's configuration row, as an installation leaves it.
        sqlLocal("INSERT INTO TBCONFIG (TERMINAL, OPCAOPED) VALUES (3, 'N')");
        pedidos::DialogosPedido::instancia() = {};
    }
    // Several tests install lambdas that capture their local variables by reference. Those locals
    // are gone once the test body ends, so the hooks must be cleared before anything can call them
    // again.
    ~TFManuPedTest() override { pedidos::DialogosPedido::instancia() = {}; }

    // This is the main window's own local transaction, so rows written here and rows written by
    // the screen through it are seen by both without a further commit.
    Transaction& local() { return w_.FbTransLoc; }
    // Commits but keeps the transaction open. The rows become permanent and visible to other
    // attachments, while the window can go on using the same transaction.
    void sqlLocal(const QString& s) {
        Query(local(), s).exec();
        local().commitRetaining();
    }
    QStringList linhasLocal(const QString& select) { return dumpQuery(local(), select); }
    // A work item as the item dialog leaves it.
    void itemTrabalho(const QString& codPro, int item, double qtd, double preco) {
        // One price fills PRUNITARIO, PRALTERADO and PRBRUTO, with no discount and no taxes, so a
        // line is worth quantity times price: 2 at 5.5 gives 11. The row is written behind the
        // screen's back, so a test with the screen already open has to call CalculaTudo or trigger
        // a refresh before it looks at the grid or the totals.
        sqlLocal(QStringLiteral(
                     "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, DESCPRO, CODREP, UND, QTDPRO, PRUNITARIO, "
                     "PRALTERADO, PRBRUTO, PERCDESCTO, PERCIPI, PERCSUBTRIBUT, ALTEROUVALOR, SELECEXC) "
                     "VALUES ('%1', %2, 'PRODUTO %1', 1, 'PC', %3, %4, %4, %4, 0, 0, 0, 0, 'N')")
                     .arg(codPro)
                     .arg(item)
                     .arg(qtd)
                     .arg(preco));
    }

    // EXPECT_NE is used because the ASSERT macros cannot stand in a function that returns a value.
    // A missing widget therefore records a failure and still comes back as null, so callers check
    // the pointer before using it.
    template <class T> T* campo(TFManuPed* t, const char* nome) {
        auto* c = t->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Leaves a field for the items list, as a user's Tab would.
    void sai(QWidget* campo, TFManuPed* t) {
        // A widget reports hasFocus only inside the active window, and a dialog or another main
        // window may have taken the activation since the last step.
        if (!t->window()->isActiveWindow()) QApplication::setActiveWindow(t->window());
        campo->setFocus();
        ASSERT_TRUE(waitFor([&] { return campo->hasFocus(); }));
        // The exit handler runs only if the focus really moves. The pad code is the usual
        // destination, so when the pad code is itself the field being left, the freight value
        // takes that part.
        QWidget* destino = campo == t->EdCodTalao ? static_cast<QWidget*>(t->EdVlFrete) : t->EdCodTalao;
        destino->setFocus();
        // Lets work queued by the focus change run before the caller looks at the result.
        QApplication::processEvents();
    }
    // Matches the whole text, with case. An unknown text stops here with a failure instead of
    // selecting index -1, which would clear the combo. Selecting is not leaving: where the screen
    // reacts to the exit of the field, callers follow with sai.
    void escolhe(QComboBox* cb, const QString& texto) {
        const int i = cb->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        cb->setCurrentIndex(i);
    }
    // The code is looked up on leaving the field, so setting the text alone would bring no name,
    // carrier, seller or contact.
    void digitaCliente(TFManuPed* t, const QString& codigo) {
        t->EdCliente->setText(codigo);
        sai(t->EdCliente, t);
    }
    // Include, manufacturer TECSUL, client 30.
    TFManuPed* incluiCabecalho() {
        // Leaves the screen in ModoInclui with the manufacturer's taxes and the client's carrier,
        // seller and contact filled in. No payment condition is chosen and there are no items, so
        // a confirmation from this state is refused.
        auto* t = abre<TFManuPed>();
        QTest::mouseClick(t->BtnIncluir, Qt::LeftButton);
        escolhe(t->CbRep, "TECSUL");
        sai(t->CbRep, t);
        digitaCliente(t, "30");
        return t;
    }
    // The QPointer turns null when the screen is destroyed. Waiting for that matters because the
    // next step usually opens the screen again and must not meet the old one.
    void fecha(TFManuPed* t) {
        QPointer<TFManuPed> p(t);
        FechaTela(t);
        EXPECT_TRUE(waitFor([&] { return p.isNull(); }));
    }
    // Reads the header of the order in progress as one string. Rows are joined with a slash, so a
    // second row in CHAVEPED would make the comparisons fail instead of passing unnoticed.
    QString chavePed() {
        return linhasLocal("SELECT CODREP, CODCLI, CONTATO, CODTRANSP, CODVEND, TPFRETE FROM CHAVEPED")
            .join("/");
    }
};

// Leaving the client field has to fill the dependent fields on the screen and also write them to
// the local header, so both sides are compared.
TEST_OF(TFManuPed, IncludesAHeaderWithTheClientsCarrierSellerAndContact) {
    TFManuPed* t = incluiCabecalho();
    EXPECT_EQ(t->CodOp(), ModoInclui);
    EXPECT_EQ(t->windowTitle(), "Pedidos de venda (INCLUSÃO)");
    EXPECT_EQ(t->LblNomeCli->text(), "CASA ARAUJO");
    EXPECT_EQ(t->CbTrasp->currentText(), "RAPIDO");
    EXPECT_EQ(t->CbVend->currentText(), "MARIA");
    EXPECT_EQ(t->CbContato->currentText(), "ZE");
    // Only condition 3 is linked to manufacturer 1 in TBCONDREP, so the list holds one entry,
    // although none is selected yet.
    EXPECT_EQ(t->CbCondPagto->count(), 1);
    // Cut to two decimals, not rounded.
    EXPECT_EQ(t->LblIpi->text(), "10,12");
    EXPECT_EQ(t->LblSt->text(), "5,00");
    EXPECT_EQ(t->MObsInterna->toPlainText(), "paga em dia");
    // TPFRETE 1 is FOB, the freight mode of a new order. The seeded order is stored with FRETE 0
    // and shows as CIF.
    EXPECT_EQ(chavePed(), "CODREP=1|CODCLI=30|CONTATO=ZE|CODTRANSP=4|CODVEND=8|TPFRETE=1");
    EXPECT_EQ(linhasLocal("SELECT OPCAOPED FROM TBCONFIG").join(""), "OPCAOPED=I");
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// Client 30 has the observation 'paga em dia', which is what starts the blinking once the client
// field is left.
TEST_OF(TFManuPed, InternalObservationsBlinkUntilTheirPageOpens) {
    TFManuPed* t = incluiCabecalho();
    auto* pisca = t->findChild<QTimer*>();
    ASSERT_NE(pisca, nullptr);
    EXPECT_TRUE(pisca->isActive());
    // Raising the signal by hand plays one tick at once, so the test does not depend on the
    // timer's interval. The first tick shows the caption in red and the second replaces it with 31
    // spaces.
    QMetaObject::invokeMethod(pisca, "timeout");
    EXPECT_EQ(t->Paginas->tabText(2), "Observa&ções Internas");
    EXPECT_EQ(t->Paginas->tabBar()->tabTextColor(2), QColor(Qt::red));
    QMetaObject::invokeMethod(pisca, "timeout");
    EXPECT_EQ(t->Paginas->tabText(2), QString(31, ' '));
    // Opening the page stops the timer in the blank half of the cycle, so the caption has to be
    // put back as well, or the tab would stay without a name.
    t->Paginas->setCurrentIndex(2);
    EXPECT_FALSE(pisca->isActive());
    EXPECT_EQ(t->Paginas->tabText(2), "Observa&ções Internas");
    // A client without observations does not blink.
    digitaCliente(t, "32");
    EXPECT_FALSE(pisca->isActive());
}

// The keys act on the header and are still typed into the focused field, so an observation can
// contain a plus or a minus. The two buttons do the same without leaving a character.
TEST_OF(TFManuPed, PlusAndMinusHideAndShowTheHeaderWhereverTheFocusIs) {
    TFManuPed* t = incluiCabecalho();
    QTest::keyClick(t->EdCodTalao, '+');
    EXPECT_TRUE(t->GrupoCab->isHidden());
    EXPECT_EQ(t->EdCodTalao->text(), "+");
    QTest::keyClick(t->MObs, '-');
    EXPECT_FALSE(t->GrupoCab->isHidden());
    EXPECT_EQ(t->MObs->toPlainText(), "-");
    QTest::mouseClick(t->findChild<QPushButton*>("BtnAumenta"), Qt::LeftButton);
    EXPECT_TRUE(t->GrupoCab->isHidden());
    QTest::mouseClick(t->findChild<QPushButton*>("BtnPadrao"), Qt::LeftButton);
    EXPECT_FALSE(t->GrupoCab->isHidden());
}

TEST_OF(TFManuPed, PendingOrderSurvivesTheScreenClosedAndIsTakenUpAgain) {
    TFManuPed* t = incluiCabecalho();
    t->EdCodTalao->setText("T-77");
    // The pad code must reach the local header before the screen goes, and leaving the field is
    // how a typed value gets there.
    sai(t->EdCodTalao, t);
    itemTrabalho("A1", 1, 2, 10);
    itemTrabalho("B2", 2, 1, 5.5);
    // A grid row belongs to its item by product code. It is added to check that grids survive the
    // recovery together with the items.
    sqlLocal("INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('A1', 'M', 'AZUL', 2)");
    msgs_->expect(MessageKind::Question, "Deseja mesmo sair da tela de pedido?", true);
    // The pointer is taken before the click because the screen destroys itself after the answer,
    // and t must not be used from then on.
    QPointer<TFManuPed> p(t);
    QTest::mouseClick(t->BtnSair, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return p.isNull(); }));

    // The question comes up while the screen is being opened, so the expectation has to be queued
    // before abre.
    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", true);
    t = abre<TFManuPed>();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CodOp(), ModoInclui);
    // A recovered order puts the screen straight into editing: including is blocked and confirming
    // is possible, with no click on Incluir.
    EXPECT_FALSE(t->BtnIncluir->isEnabled());
    EXPECT_TRUE(t->BtnConfirmar->isEnabled());
    EXPECT_EQ(t->CbRep->currentText(), "TECSUL");
    EXPECT_EQ(t->EdCliente->text(), "30");
    EXPECT_EQ(t->LblNomeCli->text(), "CASA ARAUJO");
    EXPECT_EQ(t->CbTrasp->currentText(), "RAPIDO");
    EXPECT_EQ(t->CbVend->currentText(), "MARIA");
    EXPECT_EQ(t->EdCodTalao->text(), "T-77");
    EXPECT_EQ(t->GridItens->rowCount(), 2);
    EXPECT_EQ(t->LblQtdItens->text(), "2");
    // 2 x 10 plus 1 x 5.5 gives 25,50. The total is computed again from the recovered rows when
    // the screen opens.
    EXPECT_EQ(t->LblTotProduto->text(), "25,50");
    EXPECT_EQ(linhasLocal("SELECT CODPRO, COR FROM TBGRADEITEMTMP"), QStringList{"CODPRO=A1|COR=AZUL"});

    // "No" at the next opening empties the work tables.
    fecha(t);
    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", false);
    t = abre<TFManuPed>();
    EXPECT_EQ(t->CodOp(), ModoNavega);
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_TRUE(linhasLocal("SELECT CODPRO FROM TBITEMPEDTMP").isEmpty());
    EXPECT_TRUE(linhasLocal("SELECT CODPRO FROM TBGRADEITEMTMP").isEmpty());
}

// Only an inclusion has nowhere else to come from. For an alteration the stored order still
// exists, so leftovers under flag A are emptied without a question and the screen opens idle.
TEST_OF(TFManuPed, InterruptedAlterationIsNotOfferedBack) {
    sqlLocal("UPDATE TBCONFIG SET OPCAOPED = 'A'");
    itemTrabalho("A1", 1, 2, 10);
    TFManuPed* t = abre<TFManuPed>();
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_TRUE(linhasLocal("SELECT CODPRO FROM TBITEMPEDTMP").isEmpty());
    EXPECT_TRUE(t->BtnIncluir->isEnabled());
    EXPECT_FALSE(t->BtnConfirmar->isEnabled());
}

// The hook answers in place of the order picker. Its result is optional, and the value given here
// is the key under which the order is loaded from the main database into the local work tables.
TEST_OF(TFManuPed, AlterationLoadsTheChosenStoredOrder) {
    pedidos::DialogosPedido::instancia().escolhePedido = [](QWidget*) {
        return std::optional<QString>("000001-3");
    };
    TFManuPed* t = abre<TFManuPed>();
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t->CodOp(), ModoAltera);
    EXPECT_EQ(t->windowTitle(), "Pedidos de venda (ALTERAÇÃO)");
    EXPECT_EQ(t->LblUltPed->text(), "000001-3");
    EXPECT_EQ(t->CbRep->currentText(), "TECSUL");
    EXPECT_EQ(t->EdCliente->text(), "30");
    EXPECT_EQ(t->CbVend->currentText(), "ANA VENDAS"); // the order's own, not the client's
    EXPECT_EQ(t->CbCondPagto->currentText(), "30/60");
    EXPECT_EQ(t->CbFrete->currentText(), "CIF");
    EXPECT_EQ(t->EdDesc[0]->text(), "10,00");
    EXPECT_EQ(t->EdCodTalao->text(), "T-9");
    EXPECT_TRUE(t->CbEndCob->isChecked());
    EXPECT_EQ(t->MObs->toPlainText(), "Entregar cedo");
    EXPECT_EQ(t->PedProgramado, "S");
    EXPECT_EQ(t->GridItens->rowCount(), 2);
    // The rows were inserted as M and then G. Sorting by size makes the expected list independent
    // of the order in which they were copied.
    EXPECT_EQ(linhasLocal("SELECT CODPRO, TAMANHO FROM TBGRADEITEMTMP ORDER BY TAMANHO"),
              (QStringList{"CODPRO=CAM-01|TAMANHO=G", "CODPRO=CAM-01|TAMANHO=M"}));
    // 220 less 10% on the total, CIF: the freight stays out.
    EXPECT_EQ(t->LblTotProduto->text(), "220,00");
    EXPECT_EQ(t->LblTotGeral->text(), "198,00");
    // The mode is marked as A as soon as the order is loaded, so closing the screen now would not
    // lead to a recovery offer.
    EXPECT_EQ(linhasLocal("SELECT OPCAOPED FROM TBCONFIG").join(""), "OPCAOPED=A");
}

// The label keeps the last order number, and a double click uses its text as the key. An unknown
// number must leave the screen idle, and the same label must work again right afterwards.
TEST_OF(TFManuPed, DoubleClickOnTheLastNumberLoadsItForAlterationWhileIdle) {
    TFManuPed* t = abre<TFManuPed>();
    t->LblUltPed->setText("555555-1");
    msgs_->expect(MessageKind::Information,
                  "Pedido não encontrado no sistema. \rVerifique se o mesmo foi excluído!");
    QTest::mouseDClick(t->LblUltPed, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CodOp(), ModoNavega);
    t->LblUltPed->setText("000001-3");
    QTest::mouseDClick(t->LblUltPed, Qt::LeftButton);
    EXPECT_EQ(t->CodOp(), ModoAltera);
    EXPECT_EQ(t->GridItens->rowCount(), 2);
    EXPECT_EQ(t->LblUltPed->text(), "000001-3");
    // F12 confirms only while the screen edits.
    msgs_->expect(MessageKind::Information, "Pedido ALTERADO com sucesso!");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    QTest::mouseClick(t->BtnCancelar, Qt::LeftButton);
    QTest::keyClick(t->BtnIncluir, Qt::Key_F12);
    // The boxes shown so far are the one for the missing order and the one for the successful
    // alteration. F12 on the idle screen added none, so the count stays at 2.
    EXPECT_EQ(msgs_->shown().size(), 2);
}

// TpComRep is set before the screen opens because the commission fields are already shown or
// hidden at that point. The seller's commission is not switched on, so its field stays hidden.
TEST_OF(TFManuPed, CommissionFieldsShowWhenTheConfigurationAsksForThem) {
    sql("UPDATE TBPEDIDO SET TPCOMREP = 1, FATCOMREP = 2.5");
    w_.TpComRep = 1;
    pedidos::DialogosPedido::instancia().escolhePedido = [](QWidget*) {
        return std::optional<QString>("000001-3");
    };
    TFManuPed* t = abre<TFManuPed>();
    EXPECT_TRUE(t->EdFatComRep->isVisible());
    EXPECT_FALSE(t->EdFatComVend->isVisible());
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t->CbTpComRep->currentText(), "Liquidez");
    EXPECT_EQ(t->EdFatComRep->text(), "2,50");
    sai(t->EdCodTalao, t);
    // The factor 2.5 appears with a decimal comma because dumpQuery prints numbers that way. The
    // seller's type stays null in the local header, and not 0, as that part was not asked for.
    EXPECT_EQ(linhasLocal("SELECT TPCOMREP, FATCOMREP, TPCOMVEND FROM CHAVEPED").join(""),
              "TPCOMREP=1|FATCOMREP=2,5|TPCOMVEND=<null>");
}

// The picker can return an order that another workstation has since deleted. The text differs from
// the one the double click gives for the same situation, so each path has its own expectation.
TEST_OF(TFManuPed, AlterationOfAVanishedOrderSaysSoAndLoadsNothing) {
    pedidos::DialogosPedido::instancia().escolhePedido = [](QWidget*) {
        return std::optional<QString>("999999-1");
    };
    TFManuPed* t = abre<TFManuPed>();
    msgs_->expect(MessageKind::Information, "Pedido não encontrado no sistema!");
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_EQ(t->EdCliente->text(), "");
}

TEST_OF(TFManuPed, ClonesAStoredOrderAsANewInclusion) {
    TFManuPed* t = incluiCabecalho();
    pedidos::DialogosPedido::instancia().escolhePedido = [](QWidget*) {
        return std::optional<QString>("000001-3");
    };
    QTest::mouseClick(t->BtnClonar, Qt::LeftButton);
    EXPECT_EQ(t->CodOp(), ModoInclui);
    EXPECT_EQ(t->LblUltPed->text(), "");
    EXPECT_EQ(t->EdDtEmissao->date(), QDate::currentDate());
    EXPECT_EQ(t->GridItens->rowCount(), 2);
    EXPECT_EQ(t->CbRep->currentText(), "TECSUL");
    EXPECT_EQ(linhasLocal("SELECT OPCAOPED FROM TBCONFIG").join(""), "OPCAOPED=I");
    EXPECT_EQ(linhasLocal("SELECT CODCLI FROM CHAVEPED").join(""), "CODCLI=30");
    // Nothing of the stored order changes.
    EXPECT_EQ(dumpQuery(tr(), "SELECT COUNT(*) AS N FROM TBPEDIDO").join(""), "N=1");
}

// Marks are kept in SELECEXC in the work table and shown as an asterisk in column 0. That lets the
// tests check them in both places.
TEST_OF(TFManuPed, MarksItemsAndDeletesTheMarkedOnes) {
    TFManuPed* t = incluiCabecalho();
    itemTrabalho("A1", 1, 1, 10);
    itemTrabalho("B2", 2, 1, 20);
    itemTrabalho("C3", 3, 1, 30);
    // The items were written directly to the table, so the screen has to be told to read them and
    // add up 10, 20 and 30.
    t->CalculaTudo();
    ASSERT_EQ(t->GridItens->rowCount(), 3);
    EXPECT_EQ(t->LblTotProduto->text(), "60,00");
    t->GridItens->setCurrentCell(0, 1);
    QTest::keyClick(t->GridItens, '*');
    t->GridItens->setCurrentCell(1, 1);
    QTest::keyClick(t->GridItens, '*');
    EXPECT_EQ(t->GridItens->item(0, 0)->text(), "*");
    EXPECT_EQ(t->GridItens->item(1, 0)->text(), "*");
    EXPECT_EQ(t->GridItens->item(2, 0)->text(), "");
    // Ctrl+T marks all while one is unmarked, then unmarks all.
    QTest::keyClick(t->GridItens, Qt::Key_T, Qt::ControlModifier);
    // Two of the three items were marked, so the first Ctrl+T completes the marking. With all of
    // them marked, the second one clears it.
    EXPECT_EQ(linhasLocal("SELECT COUNT(*) AS N FROM TBITEMPEDTMP WHERE SELECEXC='S'").join(""), "N=3");
    QTest::keyClick(t->GridItens, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(linhasLocal("SELECT COUNT(*) AS N FROM TBITEMPEDTMP WHERE SELECEXC='S'").join(""), "N=0");

    t->GridItens->setCurrentCell(0, 1);
    QTest::keyClick(t->GridItens, '*');
    t->GridItens->setCurrentCell(1, 1);
    QTest::keyClick(t->GridItens, '*');
    // Answering No must leave both the items and their marks alone, since the second Delete asks
    // about the same two again without new marking.
    msgs_->expect(MessageKind::Question, "Deseja mesmo excluir este(s) íten(s)", false);
    QTest::keyClick(t->GridItens, Qt::Key_Delete);
    EXPECT_EQ(t->GridItens->rowCount(), 3);
    msgs_->expect(MessageKind::Question, "Deseja mesmo excluir este(s) íten(s)", true);
    QTest::keyClick(t->GridItens, Qt::Key_Delete);
    EXPECT_TRUE(msgs_->verifyAllShown());
    ASSERT_EQ(t->GridItens->rowCount(), 1);
    // Column 2 holds the product code. The remaining item moves up to row 0 and becomes current,
    // which the next Delete relies on.
    EXPECT_EQ(t->GridItens->item(0, 2)->text(), "C3");
    EXPECT_EQ(t->GridItens->currentRow(), 0);
    EXPECT_EQ(t->LblTotProduto->text(), "30,00");
    EXPECT_EQ(t->LblQtdItens->text(), "1");

    // Without marks the current item goes, after the question.
    msgs_->expect(MessageKind::Question, "Confirma exclusão do ítem?", true);
    QTest::keyClick(t->GridItens, Qt::Key_Delete);
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_EQ(t->LblTotGeral->text(), "0,00");
}

// Each step changes one input and expects the total to follow without an explicit recalculation,
// apart from the first one after the direct insert.
TEST_OF(TFManuPed, RecomputesTheTotalsAfterEachChange) {
    TFManuPed* t = incluiCabecalho();
    itemTrabalho("A1", 1, 2, 50);
    t->CalculaTudo();
    EXPECT_EQ(t->LblTotGeral->text(), "100,00");
    // Freight is added under FOB, left out under CIF.
    t->EdVlFrete->setText("15,00");
    // Setting the text does not send key events, and the total follows the typing. A zero and a
    // Backspace go through 15,000 and back to 15,00, so the value is unchanged while the
    // recalculation has run: 100 plus 15 gives 115.
    QTest::keyClick(t->EdVlFrete, Qt::Key_0);
    QTest::keyClick(t->EdVlFrete, Qt::Key_Backspace);
    EXPECT_EQ(t->LblTotGeral->text(), "115,00");
    escolhe(t->CbFrete, "CIF");
    EXPECT_EQ(t->LblTotGeral->text(), "100,00");
    // A discount within the manufacturer's ceiling.
    t->EdDesc[0]->setText("10");
    // The discount counts once the field is left: 10% of 100 gives 90. The freight of 15 plays no
    // part, because the mode is CIF by now.
    sai(t->EdDesc[0], t);
    EXPECT_EQ(t->LblTotGeral->text(), "90,00");
    EXPECT_EQ(t->EdTotalDescProgr->text(), "10,00");
    EXPECT_EQ(linhasLocal("SELECT PERCDESC1 FROM CHAVEPED").join(""), "PERCDESC1=10");
    // By item the discount goes into the prices.
    escolhe(t->CbDesconto, "Ítem");
    EXPECT_EQ(t->LblTotGeral->text(), "90,00");
    EXPECT_EQ(t->GridItens->item(0, 9)->text(), "90,00");
}

// The seeded ceiling for the first discount is 10. A refused value stays in the field as typed, so
// the user can correct it, and it is not reformatted to two decimals.
TEST_OF(TFManuPed, RefusesADiscountAboveTheManufacturersCeiling) {
    TFManuPed* t = incluiCabecalho();
    itemTrabalho("A1", 1, 1, 100);
    t->CalculaTudo();
    t->EdDesc[0]->setText("12,5");
    msgs_->expect(MessageKind::Information, "Desconto maior do que o permitido.");
    sai(t->EdDesc[0], t);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->EdDesc[0]->text(), "12,5");
    // Leaving the others at 0 with a ceiling of 0 says nothing.
    sai(t->EdDesc[1], t);
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// A restricted client is still loaded, so its name shows next to the warning. An unknown or
// unreadable code leaves the name empty. The long code has more digits than an int can hold and
// gets a message of its own.
TEST_OF(TFManuPed, BadClientInputInTheHeader) {
    struct Caso {
        const char* codigo;
        const char* mensagem;
        const char* nome;
    };
    const Caso casos[] = {
        {"999", "Código do Cliente não cadastrados no sistema!", ""},
        {"99999999999", "Código inválido!", ""},
        {"31",
         "Cliente com restrição no sistema liberado somente p/ venda a vista. \rFavor entrar em contato "
         "com o setor financeiro!",
         "LOJA RESTRITA"},
    };
    TFManuPed* t = incluiCabecalho();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The name left by the previous case is removed first, so the comparison can only be met
        // by what this case does.
        t->LblNomeCli->clear();
        msgs_->expect(MessageKind::Information, QString::fromUtf8(c.mensagem));
        digitaCliente(t, c.codigo);
        EXPECT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(t->LblNomeCli->text(), QString::fromUtf8(c.nome));
    }
    // Letters never reach the client field.
    t->EdCliente->clear();
    t->EdCliente->setFocus();
    // The keys have to go through the widget's own filtering, which setText would bypass. Of a, 3,
    // b and 2 only the digits remain, giving client 32.
    QTest::keyClicks(t->EdCliente, "a3b2");
    EXPECT_EQ(t->EdCliente->text(), "32");
    // A SUFRAMA client pays no IPI.
    sai(t->EdCliente, t);
    // Manufacturer 1 would give 10,12, as for client 30. The client's SUFRAMA value overrides it
    // with zero.
    EXPECT_EQ(t->LblIpi->text(), "0,00");
}

// The callback is registered before the click because the click blocks in the dialog's own event
// loop until the dialog closes.
TEST_OF(TFManuPed, TheClientSearchPutsTheChosenCodeInTheField) {
    TFManuPed* t = incluiCabecalho();
    t->EdCliente->clear();
    QString escolhido;
    aoAbrirModal<TFPesCliGen>([&](TFPesCliGen& dlg) {
        dlg.cxButton1Click();
        escolhido = dlg.QryPesqCliCODCLITexto();
        dlg.findChild<QPushButton*>("BtOk")->click();
    });
    QTest::mouseClick(t->BtPesqCliente, Qt::LeftButton);
    // Without this check an empty search result would equal the cleared field and the test would
    // pass without a client having been chosen.
    ASSERT_FALSE(escolhido.isEmpty());
    EXPECT_EQ(t->EdCliente->text(), escolhido);
    // The dialog had taken the activation, and the field can only report the focus once its window
    // is active again.
    reativa();
    EXPECT_TRUE(waitFor([&] { return t->EdCliente->hasFocus(); }));
}

// The hook plays the item dialog: it inserts the row and returns true. It also checks the
// arguments of an inclusion, which are mode 1 and an empty product code. The screen then has to
// reload by itself, giving 3 x 10.
TEST_OF(TFManuPed, ItemsGoThroughTheItemDialogOnlyWithAManufacturer) {
    int chamadas = 0;
    pedidos::DialogosPedido::instancia().lancaItem = [&](QWidget*, int codOpItem, const QString& codPro) {
        ++chamadas;
        EXPECT_EQ(codOpItem, 1);
        EXPECT_EQ(codPro, "");
        itemTrabalho("A1", 1, 3, 10);
        return true;
    };
    auto* t = abre<TFManuPed>();
    QTest::mouseClick(t->BtnIncluir, Qt::LeftButton);
    msgs_->expect(MessageKind::Information, "Informe a REPRESENTADA.");
    QTest::mouseClick(t->BtnIncluirItem, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // The missing manufacturer must be noticed before the dialog is called, so the counter is
    // still 0.
    EXPECT_EQ(chamadas, 0);
    escolhe(t->CbRep, "TECSUL");
    sai(t->CbRep, t);
    QTest::mouseClick(t->BtnIncluirItem, Qt::LeftButton);
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(t->GridItens->rowCount(), 1);
    EXPECT_EQ(t->LblTotProduto->text(), "30,00");
}

// Without a stand-in the screen opens the item dialog itself, with its order's
// manufacturer and taxes; the saved item is in the list and the totals at once.
TEST_OF(TFManuPed, ItemDialogGetsTheOrdersContextAndItsItemEntersTheTotals) {
    // Captures of what the dialog shows are copied to locals, because the dialog is gone when the
    // click returns.
    TFManuPed* t = incluiCabecalho();
    QString manufacturer, ipi;
    auto r = aoAbrirModal<TFLancaItemPed>([&](TFLancaItemPed& d) {
        manufacturer = d.findChild<QGroupBox*>("LblNomeRep")->title();
        auto* cod = d.findChild<QLineEdit*>("EdCodPro");
        auto* qtd = d.findChild<QLineEdit*>("EdQtd");
        QApplication::setActiveWindow(&d);
        cod->setFocus();
        // The product data is filled in when the code loses the focus, so the code must really
        // have had it. Moving to the quantity then triggers the lookup, and the tax can be read.
        waitFor([&] { return cod->hasFocus(); });
        cod->setText("CAM-01");
        qtd->setFocus();
        QApplication::processEvents();
        ipi = d.findChild<QLineEdit*>("EdPercIpi")->text();
        qtd->setText("2");
        d.findChild<QWidget*>("CbAltPreco")->setFocus();
        QApplication::processEvents();
        d.findChild<QPushButton*>("BtGravar")->click();
        QApplication::processEvents();
        // Saving keeps the dialog open for another item, so it has to be dismissed explicitly or
        // the click that opened it would never return.
        d.reject();
    });
    QTest::mouseClick(t->BtnIncluirItem, Qt::LeftButton);
    // Confirms that the callback ran to its end. If the dialog had never opened, the captured
    // texts would be empty.
    EXPECT_TRUE(r->completo());
    EXPECT_TRUE(manufacturer.contains("TECSUL")) << manufacturer.toStdString();
    EXPECT_EQ(ipi, "10,12");
    ASSERT_EQ(t->GridItens->rowCount(), 1);
    // Two pieces at 50 give 100,00 although the item carries 10,12 of IPI, so this label is the
    // value of the products alone.
    EXPECT_EQ(t->LblTotProduto->text(), "100,00");
}

// The count of 1 is the seeded order. Cancelling afterwards drops the items in progress and
// returns the buttons to their idle state.
TEST_OF(TFManuPed, RefusedConfirmationWritesNothingAndCancelGoesIdle) {
    TFManuPed* t = incluiCabecalho();
    itemTrabalho("A1", 1, 1, 10);
    msgs_->expect(MessageKind::Information, "Condição de pagamento deve ser informada.");
    QTest::mouseClick(t->BtnConfirmar, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(dumpQuery(tr(), "SELECT COUNT(*) AS N FROM TBPEDIDO").join(""), "N=1");
    QTest::mouseClick(t->BtnCancelar, Qt::LeftButton);
    EXPECT_TRUE(t->BtnIncluir->isEnabled());
    EXPECT_FALSE(t->BtnConfirmar->isEnabled());
    EXPECT_EQ(t->GridItens->rowCount(), 0);
}

// The options are withdrawn in the database before the screen opens. The refusals share their text
// but not their kind: including and deleting warn, while altering informs.
TEST_OF(TFManuPed, RefusesTheModesWithoutTheirOptions) {
    sql("UPDATE TBOPUSU SET HABILITA = 'N' WHERE CODOP STARTING WITH '07.01.01.0'");
    TFManuPed* t = abre<TFManuPed>();
    msgs_->expect(MessageKind::Warning, "Usuário não habilitado para essa operação.");
    QTest::mouseClick(t->BtnIncluir, Qt::LeftButton);
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para essa operação.");
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    msgs_->expect(MessageKind::Warning, "Usuário não habilitado para essa operação.");
    QTest::mouseClick(t->BtnExcluir, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().first().title, "Alerta!");
    EXPECT_EQ(t->CodOp(), ModoNavega);
}

// Checks the header's parsing functions without opening a screen or a database.
TEST(CabecalhoPedido, ReadsClientCodesAndDiscounts) {
    struct Caso {
        const char* texto;
        pedidos::CodigoDigitado::Estado estado;
        int codigo;
    };
    // Blank input is told apart from invalid input, since an empty field is no error. 2147483647
    // is the largest int and is accepted, and the next number is reported as invalid with code 0
    // instead of wrapping to a negative value.
    const Caso codigos[] = {{"", pedidos::CodigoDigitado::Vazio, 0},
                            {"  ", pedidos::CodigoDigitado::Vazio, 0},
                            {"30", pedidos::CodigoDigitado::Valido, 30},
                            {"2147483647", pedidos::CodigoDigitado::Valido, 2147483647},
                            {"2147483648", pedidos::CodigoDigitado::Invalido, 0}};
    for (const Caso& c : codigos) {
        const auto r = pedidos::LeCodigoCliente(c.texto);
        EXPECT_EQ(r.estado, c.estado) << c.texto;
        EXPECT_EQ(r.codigo, c.codigo) << c.texto;
    }
    struct Desc {
        const char* texto;
        const char* valor;
        bool permitido; // against a ceiling of 10
    };
    // Reading keeps the digits and the decimal comma and drops the rest: 'R$ 5,5%' gives 5,50,
    // '-3' loses its sign and gives 3,00, and text without digits gives 0. The ceiling is
    // inclusive, so 10 passes and 10,01 does not.
    const Desc descontos[] = {{"10", "10,00", true}, {"10,01", "10,01", false}, {"R$ 5,5%", "5,50", true},
                              {"", "0,00", true},    {"-3", "3,00", true},      {"abc", "0,00", true}};
    for (const Desc& d : descontos) {
        const Money v = pedidos::LeDesconto(d.texto);
        EXPECT_EQ(v.toString(), d.valor) << d.texto;
        EXPECT_EQ(pedidos::DescontoPermitido(v, Money::parse("10").value()), d.permitido) << d.texto;
    }
}

} // namespace

// Recovery has to run the same exit handlers as typing. Filling the combo alone would show the
// seller but would give no goal message and leave CodVendMeta unset.
TEST_OF(TFManuPed, TakingUpAPendingOrderRunsTheSellerExit) {
    // A seller goal needs a manufacturer: the seller's exit says so when the order
    // taken up has a seller but none.
    w_.TipoMeta = 1;
    sqlLocal("UPDATE TBCONFIG SET OPCAOPED = 'I'");
    // The client is 0 on purpose: with a client, its own seller would replace seller 7. The
    // statement is an update, so it counts on CHAVEPED already holding its row.
    sqlLocal("UPDATE CHAVEPED SET CODREP = 0, CODCLI = 0, CODVEND = 7, CODTRANSP = 4, CODCOND = 0");
    itemTrabalho("A1", 1, 2, 10);
    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", true);
    msgs_->expect(MessageKind::Information, "Para informação da meta\re necessário informar a representada!");
    TFManuPed* t = abre<TFManuPed>();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CodOp(), ModoInclui);
    EXPECT_EQ(t->CbVend->currentText(), "ANA VENDAS");
    EXPECT_EQ(t->CbTrasp->currentText(), "RAPIDO");
    EXPECT_EQ(w_.CodVendMeta, 7);
}

// Recovery runs the client's exit again, and what the client's record says wins over the stored
// header. Seller 7 becomes 8, carrier 0 becomes 4 and contact OUTRO becomes ZE, on the screen and
// in CHAVEPED.
TEST_OF(TFManuPed, TakingUpAPendingOrderGivesTheClientsCarrierAndSellerBack) {
    sqlLocal("UPDATE TBCONFIG SET OPCAOPED = 'I'");
    // Stored with another seller and the condition of the manufacturer.
    sqlLocal("UPDATE CHAVEPED SET CODREP = 1, CODCLI = 30, CODVEND = 7, CODTRANSP = 0, CODCOND = 3, "
             "CONTATO = 'OUTRO'");
    itemTrabalho("A1", 1, 2, 10);
    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", true);
    TFManuPed* t = abre<TFManuPed>();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CbRep->currentText(), "TECSUL");
    EXPECT_EQ(t->LblIpi->text(), "10,12");
    // The condition is not the client's, so the stored value 3 has to survive the reloading of the
    // manufacturer's list.
    EXPECT_EQ(t->CbCondPagto->currentText(), "30/60");
    EXPECT_EQ(t->CbVend->currentText(), "MARIA");
    EXPECT_EQ(t->CbTrasp->currentText(), "RAPIDO");
    EXPECT_EQ(t->CbContato->currentText(), "ZE");
    EXPECT_EQ(chavePed(), "CODREP=1|CODCLI=30|CONTATO=ZE|CODTRANSP=4|CODVEND=8|TPFRETE=1");
}

// The panel depends on the current item, so the first item gets grid rows of 1.5 and 0.5, which
// add up to its quantity of 2, and the second gets none.
TEST_OF(TFManuPed, F5ShowsTheItemsGridAndEscHidesItBeforeClosingTheScreen) {
    sqlLocal("UPDATE TBCONFIG SET OPCAOPED = 'I'");
    itemTrabalho("A1", 1, 2, 10);
    itemTrabalho("B2", 2, 1, 5);
    sqlLocal("INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('A1', 'M', 'AZUL', 1.5)");
    sqlLocal("INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('A1', '->', 'VERDE', 0.5)");
    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", true);
    TFManuPed* t = abre<TFManuPed>();
    auto* painel = campo<QFrame>(t, "PlGradeView");
    auto* grade = campo<QTableWidget>(t, "GridGradeView");
    ASSERT_TRUE(painel && grade);
    EXPECT_FALSE(painel->isVisible());
    ASSERT_EQ(t->GridItens->rowCount(), 2);
    // The later steps take row 0 as the item with a grid and row 1 as the one without, so this
    // order is checked first.
    ASSERT_EQ(t->GridItens->item(0, 2)->text(), "A1");

    t->GridItens->setFocus();
    ASSERT_TRUE(waitFor([&] { return t->GridItens->hasFocus(); }));
    QTest::keyClick(t->GridItens, Qt::Key_F5);
    ASSERT_TRUE(painel->isVisible());
    QStringList linhas;
    for (int l = 0; l < grade->rowCount(); ++l)
        linhas << grade->item(l, 0)->text() + "/" + grade->item(l, 1)->text() + "/" +
                      grade->item(l, 2)->text();
    // Each entry is colour, size and quantity. AZUL comes before VERDE, and the size '->' is shown
    // as it is stored.
    EXPECT_EQ(linhas, (QStringList{"AZUL/M/1,50", "VERDE/->/0,50"}));
    EXPECT_TRUE(waitFor([&] { return grade->hasFocus(); }));

    // Esc hides the panel only: the screen asks nothing and stays.
    t->Paginas->setCurrentIndex(1);
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Escape);
    EXPECT_FALSE(painel->isVisible());
    EXPECT_EQ(t->Paginas->currentIndex(), 0);
    EXPECT_TRUE(waitFor([&] { return t->GridItens->hasFocus(); }));
    EXPECT_TRUE(msgs_->verifyAllShown());

    // Moving to an item shows its rows, or hides the panel when it has none.
    t->GridItens->setCurrentCell(1, 1);
    EXPECT_FALSE(painel->isVisible());
    // F5 on an item without grid rows must not open an empty panel.
    QTest::keyClick(t->GridItens, Qt::Key_F5);
    EXPECT_FALSE(painel->isVisible());
    t->GridItens->setCurrentCell(0, 1);
    EXPECT_TRUE(painel->isVisible());
    t->GridItens->setCurrentCell(1, 1);
    EXPECT_FALSE(painel->isVisible());

    // Leaving the panel for another control hides it.
    t->GridItens->setCurrentCell(0, 1);
    QTest::keyClick(t->GridItens, Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return grade->hasFocus(); }));
    // The panel closes as a result of losing the focus, hence the wait instead of an immediate
    // check.
    t->EdCodTalao->setFocus();
    EXPECT_TRUE(waitFor([&] { return !painel->isVisible(); }));
    t->GridItens->setFocus();
    ASSERT_TRUE(waitFor([&] { return t->GridItens->hasFocus(); }));

    // With the panel hidden Esc closes the screen, after asking.
    msgs_->expect(MessageKind::Question, "Deseja mesmo sair da tela de pedido?", false);
    QTest::keyClick(t->GridItens, Qt::Key_Escape);
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// The Tab target is found at run time and not named, so the test keeps holding when the layout of
// the header changes.
TEST_OF(TFManuPed, EnterMovesToTheNextControlAndCtrlEnterBreaksTheObservationLine) {
    TFManuPed* t = incluiCabecalho();
    QApplication::setActiveWindow(t->window());
    // Where Tab goes from the pad code is where Enter must go.
    t->EdCodTalao->setFocus();
    ASSERT_TRUE(waitFor([&] { return t->EdCodTalao->hasFocus(); }));
    QTest::keyClick(t->EdCodTalao, Qt::Key_Tab);
    QWidget* proximo = QApplication::focusWidget();
    ASSERT_NE(proximo, t->EdCodTalao);
    t->EdCodTalao->setFocus();
    ASSERT_TRUE(waitFor([&] { return t->EdCodTalao->hasFocus(); }));
    QTest::keyClick(t->EdCodTalao, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == proximo; }));

    // The observation box is on page 1 and cannot take the focus while another page is in front.
    t->Paginas->setCurrentIndex(1);
    t->MObs->setFocus();
    ASSERT_TRUE(waitFor([&] { return t->MObs->hasFocus(); }));
    QTest::keyClicks(t->MObs, "ab");
    QTest::keyClick(t->MObs, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(t->MObs, "c");
    EXPECT_EQ(t->MObs->toPlainText(), "ab\nc");
    // Return without Ctrl must leave the box and add no line break, so the text is compared again
    // after the focus has gone.
    QTest::keyClick(t->MObs, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !t->MObs->hasFocus(); }));
    EXPECT_EQ(t->MObs->toPlainText(), "ab\nc");
}

// The fixture grants only the order options, so the right to the client registry is added before
// the screen opens.
TEST_OF(TFManuPed, TheClientsSecondButtonOpensItsRegistryForAlteration) {
    concede("01.04.02");
    TFManuPed* t = abre<TFManuPed>();
    QTest::mouseClick(t->BtnIncluir, Qt::LeftButton);
    auto* botao = campo<QToolButton>(t, "BtCadCliente");
    ASSERT_NE(botao, nullptr);
    // An empty field opens nothing.
    QTest::mouseClick(botao, Qt::LeftButton);
    // The order screen is the only child window, so a count of 1 means that the click opened
    // nothing.
    EXPECT_EQ(w_.areaFilhas()->subWindowList().size(), 1);
    digitaCliente(t, "30");
    QTest::mouseClick(botao, Qt::LeftButton);
    auto* cadastro = dynamic_cast<TFCadCliente*>(w_.areaFilhas()->activeSubWindow()->widget());
    ASSERT_NE(cadastro, nullptr);
    EXPECT_EQ(cadastro->modo(), ModoAltera);
    EXPECT_EQ(cadastro->edCodigo()->text(), "30");
    EXPECT_EQ(cadastro->findChild<QLineEdit*>("EdRazaoCli")->text(), "CASA ARAUJO");
}

// The whole path of an unfinished order: header and items through the real item
// dialog, the program left, a new main window on the same install taking it up.
TEST_OF(TFManuPed, UnfinishedOrderComesBackInANewMainWindow) {
    for (const char* s : {"INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                          "VALUES (1, 'TEN-05', 'TENIS', 'PR', 200)",
                          "INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (1, 'TEN-05', 'AZUL')",
                          "INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (1, 'TEN-05', '38')",
                          "INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (1, 'TEN-05', '39')"})
        sql(s);
    TFManuPed* t = incluiCabecalho();
    t->EdCodTalao->setText("T-5");
    sai(t->EdCodTalao, t);
    t->EdVlFrete->setText("12,50");
    sai(t->EdVlFrete, t);

    // The dialog is worked field by field, because each exit fills in what the next field needs.
    // The ASSERT macros inside leave only the lambda they stand in, which is why completo is
    // checked after the click.
    auto dialogo = aoAbrirModal<TFLancaItemPed>([](TFLancaItemPed& d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(waitFor([&] { return d.isActiveWindow(); }));
        auto c = [&](const char* nome) { return d.findChild<QWidget*>(nome); };
        // Types a value and moves the focus to the named field, so that the exit handler of the
        // first one has run before the next step.
        auto digita = [&](const char* nome, const QString& texto, const char* para) {
            auto* e = d.findChild<QLineEdit*>(nome);
            e->setFocus();
            ASSERT_TRUE(waitFor([&] { return e->hasFocus(); }));
            e->setText(texto);
            c(para)->setFocus();
            QApplication::processEvents();
        };
        digita("EdCodPro", "CAL-02", "EdQtd");
        digita("EdQtd", "3", "CbAltPreco");
        static_cast<QPushButton*>(c("BtGravar"))->click();
        QApplication::processEvents();
        digita("EdCodPro", "TEN-05", "CbAltPreco");
        auto* cor = d.findChild<QComboBox*>("CbCor");
        auto* tam = d.findChild<QComboBox*>("CbTam");
        // For a product with a grid the quantity comes from its rows: 2 of size 38 and 1,5 of size
        // 39 make 3,5 for the item.
        for (const auto& [t, q] : {std::pair{"38", "2"}, std::pair{"39", "1,5"}}) {
            cor->setCurrentIndex(cor->findText("AZUL"));
            tam->setCurrentIndex(tam->findText(t));
            d.findChild<QLineEdit*>("EdQtdGr")->setText(q);
            static_cast<QPushButton*>(c("BtIncluirGr"))->click();
        }
        static_cast<QPushButton*>(c("BtGravar"))->click();
        QApplication::processEvents();
        d.reject();
    });
    QTest::mouseClick(t->BtnIncluirItem, Qt::LeftButton);
    ASSERT_TRUE(dialogo->completo());
    EXPECT_TRUE(msgs_->verifyAllShown());
    ASSERT_EQ(t->GridItens->rowCount(), 2);
    // The text is kept as shown, so the recovered order can be compared with whatever freight and
    // taxes made of the total.
    const QString totalAntes = t->LblTotGeral->text();

    msgs_->expect(MessageKind::Question, "Deseja mesmo sair da tela de pedido?", true);
    QPointer<TFManuPed> p(t);
    QTest::mouseClick(t->BtnSair, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return p.isNull(); }));
    // The old main window stays alive for the fixture, but it must not compete with the new one
    // for the activation.
    w_.hide();

    // The program started again: another main window on the same databases.
    auto nova = std::make_unique<PrincipalBase>(0);
    nova->FbData = Database::attach(install_.mainPath());
    nova->FbLocal = Database::attach(install_.localPath());
    nova->CodUsuario = w_.CodUsuario;
    nova->Logado = true;
    FPrincipal = nova.get();
    nova->resize(1000, 700);
    nova->show();
    QApplication::setActiveWindow(nova.get());
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == nova.get(); }));
    // The fixture's abre opens screens on w_, so the new window needs its own way in.
    auto abreNova = [&] {
        QPointer<TFManuPed> tela;
        nova->OpcaoClick(tela);
        return tela.data();
    };
    // Each call attaches anew and starts its own transaction. Rows that the screen had changed but
    // not committed would not appear here.
    auto local = [&](const QString& select) {
        Database db = Database::attach(install_.localPath());
        Transaction tr(db);
        return dumpQuery(tr, select);
    };

    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", true);
    t = abreNova();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CodOp(), ModoInclui);
    EXPECT_EQ(t->CbRep->currentText(), "TECSUL");
    EXPECT_EQ(t->EdCliente->text(), "30");
    EXPECT_EQ(t->LblNomeCli->text(), "CASA ARAUJO");
    EXPECT_EQ(t->CbTrasp->currentText(), "RAPIDO");
    EXPECT_EQ(t->CbVend->currentText(), "MARIA");
    EXPECT_EQ(t->CbContato->currentText(), "ZE");
    EXPECT_EQ(t->EdCodTalao->text(), "T-5");
    EXPECT_EQ(t->EdVlFrete->text(), "12,50");
    EXPECT_EQ(t->LblIpi->text(), "10,12");
    QStringList itens;
    // Columns 2 and 5 are the product code and the quantity. The list is sorted because the order
    // of the rows is not part of what is checked.
    for (int l = 0; l < t->GridItens->rowCount(); ++l)
        itens << t->GridItens->item(l, 2)->text() + "/" + t->GridItens->item(l, 5)->text();
    itens.sort();
    EXPECT_EQ(itens, (QStringList{"CAL-02/3,00", "TEN-05/3,50"}));
    EXPECT_EQ(t->LblTotGeral->text(), totalAntes);
    EXPECT_EQ(local("SELECT CODPRO, COR, TAMANHO, QTDGRADE FROM TBGRADEITEMTMP ORDER BY TAMANHO"),
              (QStringList{"CODPRO=TEN-05|COR=AZUL|TAMANHO=38|QTDGRADE=2",
                           "CODPRO=TEN-05|COR=AZUL|TAMANHO=39|QTDGRADE=1,5"}));
    // The panel of the item with a grid shows the same rows.
    const int tenis = t->GridItens->item(0, 2)->text() == "TEN-05" ? 0 : 1;
    t->GridItens->setCurrentCell(tenis, 1);
    auto* grade = campo<QTableWidget>(t, "GridGradeView");
    EXPECT_TRUE(t->PlGradeView->isVisible());
    EXPECT_EQ(grade->rowCount(), 2);

    // "Não" at the next opening empties the work tables.
    fecha(t);
    msgs_->expect(MessageKind::Question, "Existe um pedido pendente deseja recuperá-lo?", false);
    t = abreNova();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CodOp(), ModoNavega);
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_TRUE(local("SELECT CODPRO FROM TBITEMPEDTMP").isEmpty());
    EXPECT_TRUE(local("SELECT CODPRO FROM TBGRADEITEMTMP").isEmpty());
    fecha(t);
    nova->TmpAletaMeta->stop();
    // The window goes only after its screen has been closed. FPrincipal is then pointed back at
    // the fixture's window, as it would otherwise refer to a destroyed object during the teardown.
    nova.reset();
    FPrincipal = &w_;
}

// --- confirmation ---

namespace {

// A message sink that also runs a check the moment a box comes up (what another
// workstation sees then, say).
class CaixasComVerificacao : public FakeMessages {
public:
    // May stay empty, in which case the sink behaves like its base.
    std::function<void(const QString& texto)> aoMostrar;
    // The check runs before the box is recorded and answered, so it sees the state at the moment
    // the user would read the message.
    bool show(MessageKind kind, QWidget* parent, const QString& text, const QString& title,
              bool defaultYes) override {
        if (aoMostrar) aoMostrar(text);
        return FakeMessages::show(kind, parent, text, title, defaultYes);
    }
};

// An inclusion ready to be confirmed: manufacturer, client 30 (with its carrier,
// seller and contact), condition 30/60 and one item, on terminal 7 with the counter at
// 41.
class TFManuPedConfirmaTest : public TFManuPedTest {
protected:
    // This TBCONFIG is the one in the main database and holds the order counter, while the local
    // one holds the mode flag. With the counter at 41 and terminal 7 the next order is 000042-7:
    // six digits, a dash and the terminal.
    TFManuPedConfirmaTest() {
        sql("INSERT INTO TBCONFIG (CODPEDIDO) VALUES (41)");
        w_.Terminal = 7;
    }
    // The item goes straight into the work table, so CalculaTudo is needed for the grid and the
    // total of 100 to show it.
    TFManuPed* pronto() {
        TFManuPed* t = incluiCabecalho();
        escolhe(t->CbCondPagto, "30/60");
        itemTrabalho("CAM-01", 1, 2, 50);
        t->CalculaTudo();
        return t;
    }
    // The order picker's answer.
    static void escolhePedido(const QString& codPedido) {
        // The number is captured by value, because the hook is called long after this function has
        // returned.
        pedidos::DialogosPedido::instancia().escolhePedido = [codPedido](QWidget*) {
            return std::optional<QString>(codPedido);
        };
    }
    QString contador() { return linhasDeFora("SELECT CODPEDIDO FROM TBCONFIG").join(""); }
    // The function shares its name with the namespace pedidos. That works because a name in front
    // of :: is looked up only among namespaces and types.
    QString pedidos() { return linhasDeFora("SELECT CODPEDIDO FROM TBPEDIDO ORDER BY 1").join(","); }
    void foca(QWidget* w) {
        w->setFocus();
        ASSERT_TRUE(waitFor([&] { return w->hasFocus(); }));
    }
};

} // namespace

TEST_OF(TFManuPedConfirma, F12StoresANewOrderUnderTheNextNumberPrintsItAndGoesIdle) {
    QStringList impressos;
    // Starts at -1 so that a print that never happened cannot be taken for one made before any
    // box.
    qsizetype caixasAoImprimir = -1;
    pedidos::DialogosPedido::instancia().imprimePedido = [&](QWidget*, const QString& codPedido) {
        impressos << codPedido;
        caixasAoImprimir = msgs_->shown().size();
    };
    TFManuPed* t = pronto();
    EXPECT_TRUE(msgs_->verifyAllShown());
    const qsizetype caixasAntes = msgs_->shown().size();
    foca(t->EdCodTalao);
    msgs_->expect(MessageKind::Information, "Pedido INCLUÍDO com sucesso!");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // Printed once, after the message.
    EXPECT_EQ(impressos, QStringList{"000042-7"});
    // Exactly one more box at the time of printing than before F12 means that the success message
    // came first.
    EXPECT_EQ(caixasAoImprimir, caixasAntes + 1);
    EXPECT_EQ(t->LblUltPed->text(), "000042-7");
    EXPECT_EQ(contador(), "CODPEDIDO=42");
    // The whole stored header is compared, because it joins values from different sources: the
    // client's carrier, seller and contact, the chosen condition, the default FOB freight and the
    // computed totals.
    EXPECT_EQ(
        linhasDeFora("SELECT CODPEDIDO, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, CODCOND, CONTATO, FRETE, "
                     "TOTPRO, TOTPEDIDO, PEDPROG FROM TBPEDIDO WHERE CODPEDIDO='000042-7'"),
        QStringList{
            "CODPEDIDO=000042-7|CODREP=1|CODCLI=30|NOMCLI=CASA ARAUJO|CODVEND=8|CODTRANSP=4|CODCOND=3|"
            "CONTATO=ZE|FRETE=1|TOTPRO=100|TOTPEDIDO=100|PEDPROG=N"});
    EXPECT_EQ(linhasDeFora("SELECT ITEM, CODPRO, QTDPRO FROM TBITEMPED WHERE CODPEDIDO='000042-7'"),
              QStringList{"ITEM=1|CODPRO=CAM-01|QTDPRO=2"});
    // Idle again, the work order emptied, focus on "Incluir".
    EXPECT_TRUE(t->BtnIncluir->isEnabled());
    EXPECT_FALSE(t->BtnConfirmar->isEnabled());
    EXPECT_EQ(t->GridItens->rowCount(), 0);
    EXPECT_TRUE(linhasLocal("SELECT CODPRO FROM TBITEMPEDTMP").isEmpty());
    // The focus is expected on the first button so that the next order can be started from the
    // keyboard.
    EXPECT_TRUE(waitFor([&] { return t->BtnIncluir->hasFocus(); }));
    EXPECT_EQ(t->windowTitle(), "Manutenção de pedidos...");
}

TEST_OF(TFManuPedConfirma, ARefusalFocusesItsFieldAndKeepsTheOrder) {
    struct {
        const char* nome;
        // Spoils one thing in an otherwise complete order, so the refusal can have no other cause.
        std::function<void(TFManuPed*)> prepara;
        const char* mensagem;
        const char* foco;
        bool cabecalho; // the hidden header comes back
    } casos[] = {
        {"no condition", [](TFManuPed* t) { t->CbCondPagto->setCurrentIndex(-1); },
         "Condição de pagamento deve ser informada.", "CbCondPagto", true},
        {"no carrier", [](TFManuPed* t) { t->CbTrasp->setCurrentIndex(-1); },
         "Trasportadora deve ser informada.", "CbTrasp", true},
        {"discount 1 above the ceiling", [](TFManuPed* t) { t->EdDesc[0]->setText("10,01"); },
         "Desconto 1 maior do que o permitido.", "EdDesc1", false},
        {"no item",
         [this](TFManuPed* t) {
             // The screen has already read the item, so after the delete it has to be recalculated
             // to match the empty table.
             sqlLocal("DELETE FROM TBITEMPEDTMP");
             t->CalculaTudo();
         },
         "Não existem ítens para finalização do pedido.", "BtnIncluirItem", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFManuPed* t = pronto();
        c.prepara(t);
        // The other page is opened and the header hidden first, so a refusal has to bring its
        // field into view before it can focus it. The header returns only when the field lies in
        // it, as for the condition and the carrier.
        t->Paginas->setCurrentIndex(1);
        QTest::mouseClick(t->BtnAumenta, Qt::LeftButton);
        msgs_->expect(MessageKind::Information, QString::fromUtf8(c.mensagem));
        QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
        EXPECT_TRUE(msgs_->verifyAllShown());
        QWidget* alvo = t->findChild<QWidget*>(QLatin1String(c.foco));
        ASSERT_NE(alvo, nullptr);
        EXPECT_TRUE(waitFor([&] { return alvo->hasFocus(); }))
            << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(t->GrupoCab->isVisible(), c.cabecalho);
        EXPECT_EQ(t->CodOp(), ModoInclui);
        EXPECT_TRUE(t->BtnConfirmar->isEnabled());
        // The counter still at 41 shows that a refused order uses up no number.
        EXPECT_EQ(contador(), "CODPEDIDO=41");
        EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
        // Cancelling empties the work items. Without that, the next round would be met by the
        // question about a pending order.
        QTest::mouseClick(t->BtnCancelar, Qt::LeftButton);
        fecha(t);
    }
}

// The trigger makes the insert of the item fail in the middle of storing. Counter, header and
// items have to be undone together, so afterwards the counter is still 41 and only the seeded
// order exists.
TEST_OF(TFManuPedConfirma, AFailureWhileStoringKeepsTheScreenWithItsOrder) {
    sql("CREATE EXCEPTION E_ITEM_RECUSADO 'item recusado'");
    sql("CREATE TRIGGER TR_RECUSA_ITEM FOR TBITEMPED BEFORE INSERT AS BEGIN EXCEPTION E_ITEM_RECUSADO; END");
    TFManuPed* t = pronto();
    msgs_->expect(MessageKind::Error, "Problemas na atualização dos dados.");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(contador(), "CODPEDIDO=41");
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
    EXPECT_EQ(t->CodOp(), ModoInclui);
    EXPECT_TRUE(t->BtnConfirmar->isEnabled());
    // The work order must outlive the failure, since it is all the user has to try again with.
    EXPECT_EQ(t->GridItens->rowCount(), 1);
    EXPECT_EQ(t->CbCondPagto->currentText(), "30/60");
    EXPECT_EQ(t->LblUltPed->text(), "");
    // Mended, the same order is confirmed again.
    sql("DROP TRIGGER TR_RECUSA_ITEM");
    msgs_->expect(MessageKind::Information, "Pedido INCLUÍDO com sucesso!");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // The second attempt gets 42, the number the failed one would have had, so no gap is left.
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3,CODPEDIDO=000042-7");
}

// The order is billed from outside after the screen has loaded it, so what was read at loading is
// out of date. The confirmation has to look at the state again.
TEST_OF(TFManuPedConfirma, AlterationStoresUnderTheSameNumberUnlessBilledMeanwhile) {
    escolhePedido("000001-3");
    TFManuPed* t = abre<TFManuPed>();
    QTest::mouseClick(t->BtnAlterar, Qt::LeftButton);
    ASSERT_EQ(t->CodOp(), ModoAltera);
    executaDeFora("UPDATE TBPEDIDO SET SIT='F' WHERE CODPEDIDO='000001-3'");
    msgs_->expect(MessageKind::Warning,
                  "O pedido 000001-3 foi FATURADO em outro terminal e não pode mais ser "
                  "alterado.\rNada foi gravado.");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->CodOp(), ModoAltera);
    EXPECT_EQ(t->GridItens->rowCount(), 2);
    // The stored total is still 232,5. Had the screen written its order, this would be its own
    // figure for 10% less without freight, 198.
    EXPECT_EQ(linhasDeFora("SELECT SIT, TOTPEDIDO FROM TBPEDIDO").join(""), "SIT=F|TOTPEDIDO=232,5");

    // Still open: stored again under its number, the counter untouched.
    executaDeFora("UPDATE TBPEDIDO SET SIT='E' WHERE CODPEDIDO='000001-3'");
    msgs_->expect(MessageKind::Information, "Pedido ALTERADO com sucesso!");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(t->LblUltPed->text(), "000001-3");
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
    EXPECT_EQ(contador(), "CODPEDIDO=41");
    EXPECT_EQ(linhasDeFora("SELECT ITEM, CODPRO FROM TBITEMPED ORDER BY ITEM"),
              (QStringList{"ITEM=1|CODPRO=CAM-01", "ITEM=2|CODPRO=CAL-02"}));
    EXPECT_EQ(linhasDeFora("SELECT SIT FROM TBPEDIDO").join(""), "SIT=A");
    EXPECT_TRUE(t->BtnIncluir->isEnabled());
}

// The order must already be gone for other connections when the message appears, so the check is
// tied to the box itself and not made after F12.
TEST_OF(TFManuPedConfirma, DeletionSaysSoOnlyOnceCommitted) {
    escolhePedido("000001-3");
    TFManuPed* t = abre<TFManuPed>();
    QTest::mouseClick(t->BtnExcluir, Qt::LeftButton);
    ASSERT_EQ(t->CodOp(), ModoExclui);
    QString vistoAoAvisar;
    // From here on the boxes go to this sink, so the expectation is placed on it and not on msgs_.
    CaixasComVerificacao caixas;
    caixas.aoMostrar = [&](const QString&) { vistoAoAvisar = pedidos(); };
    caixas.expect(MessageKind::Information, "Pedido EXCLUÍDO com sucesso!");
    QTest::keyClick(t->BtnConfirmar, Qt::Key_F12);
    // An unset QString also equals an empty text, so the next comparison proves something only
    // because this line shows that the box came up.
    EXPECT_TRUE(caixas.verifyAllShown());
    EXPECT_EQ(vistoAoAvisar, "");
    // Items and grid rows have to go with the order. The seed had two of each.
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBITEMPED").join(""), "N=0");
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBGRADEPED").join(""), "N=0");
    EXPECT_TRUE(t->BtnIncluir->isEnabled());
    EXPECT_EQ(t->GridItens->rowCount(), 0);
}

// The trigger refuses the delete of the order itself. Whatever was deleted before it must come
// back, hence the count of two items.
TEST_OF(TFManuPedConfirma, AFailedDeletionSaysSoAndLeavesTheOrder) {
    sql("CREATE EXCEPTION E_PEDIDO_PRESO 'pedido preso'");
    sql("CREATE TRIGGER TR_PRENDE_PEDIDO FOR TBPEDIDO BEFORE DELETE AS BEGIN EXCEPTION E_PEDIDO_PRESO; END");
    escolhePedido("000001-3");
    TFManuPed* t = abre<TFManuPed>();
    QTest::mouseClick(t->BtnExcluir, Qt::LeftButton);
    // Two boxes are expected in this order: the screen's own text and then the general error
    // alert, of which only the beginning is compared.
    msgs_
        ->expect(MessageKind::Error,
                 "Problemas na EXCLUSÃO do pedido. \rFavor verifique as configurações e tente novamente!")
        .expectStartingWith(MessageKind::Error, "Alerta de erro!");
    QTest::keyClick(t->BtnConfirmar, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
    EXPECT_EQ(linhasDeFora("SELECT COUNT(*) AS N FROM TBITEMPED").join(""), "N=2");
    EXPECT_EQ(t->CodOp(), ModoExclui);
    EXPECT_TRUE(t->BtnConfirmar->isEnabled());
}

// The order is committed before printing starts, so an exception from the printer can no longer
// undo it. The screen has to go idle all the same, or the finished order would still be there to
// confirm.
TEST_OF(TFManuPedConfirma, APrintThatFailsLeavesTheStoredOrderAndTheScreenIdle) {
    pedidos::DialogosPedido::instancia().imprimePedido = [](QWidget*, const QString&) {
        throw std::runtime_error("impressora desligada");
    };
    TFManuPed* t = pronto();
    msgs_->expect(MessageKind::Information, "Pedido INCLUÍDO com sucesso!")
        .expectStartingWith(MessageKind::Error, "Alerta de erro!");
    QTest::keyClick(t->EdCodTalao, Qt::Key_F12);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3,CODPEDIDO=000042-7");
    // A second F12 cannot store the order twice.
    EXPECT_FALSE(t->BtnConfirmar->isEnabled());
    QTest::keyClick(t->BtnIncluir, Qt::Key_F12);
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3,CODPEDIDO=000042-7");
    EXPECT_EQ(t->GridItens->rowCount(), 0);
}

// The keyboard without Enter on the order screen, idle and while including, on
// each of its pages: no two controls in view share an Alt letter and every one
// works, Tab goes round in reading order, and Space presses the focused button.
TEST_OF(TFManuPed, TabAltLettersAndSpaceOnEveryPage) {
    TFManuPed* t = abre<TFManuPed>();
    QApplication::setActiveWindow(t->window());
    // The helpers list what is wrong, so comparing with an empty text makes a failure print the
    // names of the controls concerned.
    EXPECT_EQ(conflitosVisiveis(t).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(t).join('\n').toStdString(), "");
    t->BtnIncluir->setFocus();
    ASSERT_TRUE(waitFor([&] { return t->BtnIncluir->hasFocus(); }));
    // The focus is waited for first because Space presses only the button that holds it.
    QTest::keyClick(t->BtnIncluir, Qt::Key_Space);
    ASSERT_EQ(t->CodOp(), ModoInclui) << "Space included";
    escolhe(t->CbRep, "TECSUL");
    sai(t->CbRep, t);
    digitaCliente(t, "30");

    for (int pagina = 0; pagina < t->Paginas->count(); ++pagina) {
        SCOPED_TRACE(t->Paginas->tabText(pagina).toStdString());
        t->Paginas->setCurrentIndex(pagina);
        EXPECT_EQ(conflitosVisiveis(t).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(t).join('\n').toStdString(), "");
        // Trying the Alt letters can bring another tab to the front, so the page is set again
        // before the walk.
        t->Paginas->setCurrentIndex(pagina);
        const QList<QWidget*> volta = voltaCompleta(t, t->CbRep);
        EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
        // The page's controls, then the screen's main button.
        const qsizetype confirmar = volta.indexOf(t->BtnConfirmar);
        // indexOf gives -1 when the button is missing, and position 0 would have no predecessor.
        // This check keeps the index below within the list.
        ASSERT_GT(confirmar, 0) << nomesDe(volta).join(' ').toStdString();
        EXPECT_TRUE(t->Paginas->currentWidget()->isAncestorOf(volta[confirmar - 1]))
            << nomesDe(volta).join(' ').toStdString();
        const QList<QWidget*> porEnter =
            caminhaComEnter(t, t->CbRep, [&](QWidget* w) { return w == t->BtnConfirmar; });
        // The walk with Enter leaves out its start and ends on the confirm button. The matching
        // part of the Tab round begins at index 1: with the button at index 5, mid(1, 5) takes
        // entries 1 to 5.
        EXPECT_EQ(nomesDe(porEnter), nomesDe(volta.mid(1, confirmar))) << "Enter goes where Tab goes";
    }
    EXPECT_TRUE(msgs_->verifyAllShown());
}
