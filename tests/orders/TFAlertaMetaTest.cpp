/*
 * Checks how the main window works out a seller's monthly goal and shows it in the goal window.
 * Tests store goals beside the orders of SetUp and call CalculaMeta, which fills the labels
 * without showing them, and where needed MostraJanelaMeta or AlertaMetaTick, which open the window
 * modally. The timer TmpAletaMeta is off while the window is up; closing starts it again and puts
 * SegAlertaMeta back to 0. A handler given to aoAbrirModal must be in place first, because the
 * call that opens the window does not return until it is closed.
 */
#include "orders/TFAlertaMeta.h"
#include "orders/MetaVendedor.h"
#include "orders/RegistraTelas.h"

#include "db/Query.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// Google Test finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString lives; with it a failed comparison prints readable text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A logged-in office main window with the orders registered, over a main database
// holding seller 7 with orders of manufacturer 1 this month: two billed (700 and
// 500), one open, one billed last month, one billed of another manufacturer and
// one billed of another seller.
class AlertaMetaTest : public testing::Test {
protected:
    void SetUp() override {
        w.FbData = Database::attach(install.mainPath());
        for (const char* s : {
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC) VALUES (1, 'TECIDOS SUL')",
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC) VALUES (2, 'CALCADOS NORTE')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'JOÃO VENDAS')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (8, 'MARIA')",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (30, 'CASA')",
                 "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP) VALUES (4, 'RAPIDO')",
                 "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (3, '30')",
             })
            sql(s);
        const QDate hoje = QDate::currentDate();
        // addMonths keeps the date valid, so 31 March gives the last day of February and order 4
        // falls in the previous month on whatever day the test runs.
        const QDate mesPassado = hoje.addMonths(-1);
        pedido("1", hoje, 1, 7, 700.25, "F");
        // The first day of the month counts too: 700,25 + 499,75 gives the 1.200,00 billed that
        // the tests expect.
        pedido("2", QDate(hoje.year(), hoje.month(), 1), 1, 7, 499.75, "F");
        pedido("3", hoje, 1, 7, 9000, "A");
        pedido("4", mesPassado, 1, 7, 9000, "F");
        pedido("5", hoje, 2, 7, 9000, "F");
        pedido("6", hoje, 1, 8, 9000, "F");
        w.FbTrans.commitRetaining();
        w.CodUsuario = 1;
        w.CodVendUsuario = 7;
        w.CodRepMeta = 1;
        RegistraTelasPedidos(w);
        janela = w.findChild<TFAlertaMeta*>("TFAlertaMeta");
    }
    void TearDown() override { w.TmpAletaMeta->stop(); }

    void sql(const QString& s) { Query(w.FbTrans, s).exec(); }
    void pedido(const QString& num, const QDate& data, int rep, int vend, double total, const char* sit) {
        Query q(w.FbTrans,
                "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, CODVEND, CODTRANSP, CODCOND, "
                "TOTPEDIDO, SIT) VALUES (:NUM, :DATA, :REP, 30, :VEND, 4, 3, :TOTAL, :SIT)");
        q.setParam("NUM", num);
        q.setParam("DATA", data);
        q.setParam("REP", rep);
        q.setParam("VEND", vend);
        q.setParam("TOTAL", total);
        q.setParam("SIT", QString(sit));
        q.exec();
    }
    // Commits its row, and with it whatever sql() changed before in the same transaction; sql()
    // alone commits nothing.
    void meta(int vend, int rep, double valor, const QDate& mes = QDate::currentDate()) {
        Query q(w.FbTrans, "INSERT INTO TBMETAVENDEDOR (CODVEND, ANO, MES, CODREP, VLMETA) "
                           "VALUES (:VEND, :ANO, :MES, :REP, :VALOR)");
        q.setParam("VEND", vend);
        q.setParam("ANO", mes.year());
        q.setParam("MES", mes.month());
        q.setParam("REP", rep);
        q.setParam("VALOR", valor);
        q.exec();
        w.FbTrans.commitRetaining();
    }
    QString texto(const char* nome) { return janela->findChild<QLabel*>(nome)->text(); }

    // Declared before w so that the temporary installation is made first and removed only after
    // the main window is destroyed.
    TempInstall install{TempInstall::Main};
    PrincipalBase w{0};
    TFAlertaMeta* janela = nullptr;
};

// The caption expected for the current month; in May it is "META DO MÊS DE MAIO:".
QString mesEsperado() {
    // Only a to z in capitals: "março" shows as "MARçO".
    QString mes = QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(QDate::currentDate().month());
    for (QChar& c : mes)
        if (c >= 'a' && c <= 'z') c = c.toUpper();
    return "META DO MÊS DE " + mes + ":";
}

TEST_F(AlertaMetaTest, FiguresForEachStateOfTheGoal) {
    ASSERT_NE(janela, nullptr);
    // What remains is the goal less the 1.200,00 billed: 2000 gives 800,00, 1000 gives -200,00,
    // 1200 gives 0,00, and no goal counts as 0 and gives -1.200,00. Reaching the goal exactly
    // already counts as fulfilled.
    struct Caso {
        const char* nome;
        double meta; // < 0: no goal row
        const char *vlMeta, *restante, *status;
        bool parabens, pisca;
    } casos[] = {
        {"sem meta", -1, "0,00", "-1.200,00", "META NÃO ESTABELECIDA!", false, false},
        {"meta ainda não cumprida", 2000, "2.000,00", "800,00", "META AINDA NÃO CUMPRIDA!", false, false},
        {"meta cumprida e passada", 1000, "1.000,00", "-200,00", "META CUMPRIDA!", true, true},
        {"meta exatamente cumprida", 1200, "1.200,00", "0,00", "META CUMPRIDA!", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("DELETE FROM TBMETAVENDEDOR");
        if (c.meta >= 0) meta(7, 1, c.meta);
        meta(7, 2, 5); // another manufacturer's goal plays no part
        w.CalculaMeta();
        EXPECT_EQ(texto("LblNomeVend"), "7 - JOÃO VENDAS");
        EXPECT_EQ(texto("LblMesMeta"), mesEsperado());
        EXPECT_EQ(texto("LblVlMeta"), c.vlMeta);
        EXPECT_EQ(texto("LblTotFaturado"), "1.200,00");
        EXPECT_EQ(texto("LblRestante"), c.restante);
        EXPECT_EQ(texto("LblStatusMeta"), QString::fromUtf8(c.status));
        // isVisibleTo tells whether the label would show if the window did; isVisible would be
        // false in every case here, since the window stays hidden.
        EXPECT_EQ(janela->LblParabens->isVisibleTo(janela), c.parabens);
        EXPECT_EQ(janela->Timer1->isActive(), c.pisca);
        EXPECT_FALSE(janela->isVisible()) << "filled, not shown";
    }
}

TEST_F(AlertaMetaTest, SellerChosenOnTheOrderWhenTheGoalFollowsTheOrder) {
    // With TipoMeta 1 the seller comes from CodVendMeta, not from CodVendUsuario, which SetUp left
    // at 7. Seller 8 has only order 6, so 9.000,00 stands against a goal of 100.
    w.TipoMeta = 1;
    w.CodVendMeta = 8;
    meta(8, 1, 100);
    w.CalculaMeta();
    EXPECT_EQ(texto("LblNomeVend"), "8 - MARIA");
    EXPECT_EQ(texto("LblTotFaturado"), "9.000,00");
    EXPECT_EQ(texto("LblStatusMeta"), "META CUMPRIDA!");
}

TEST_F(AlertaMetaTest, CongratulationBlinksWhileTheGoalIsReached) {
    meta(7, 1, 1000);
    w.CalculaMeta();
    // The label can be visible only while its window is, so the window must be up for the blinking
    // to be seen.
    janela->show();
    bool mostrou = false, escondeu = false;
    EXPECT_TRUE(waitFor([&] {
        (janela->LblParabens->isVisible() ? mostrou : escondeu) = true;
        return mostrou && escondeu;
    }));
    // A goal removed stops it too: no congratulation without a goal.
    sql("DELETE FROM TBMETAVENDEDOR");
    w.FbTrans.commitRetaining();
    w.CalculaMeta();
    EXPECT_FALSE(janela->Timer1->isActive());
    EXPECT_FALSE(janela->LblParabens->isVisible());
    EXPECT_EQ(texto("LblStatusMeta"), QString("META NÃO ESTABELECIDA!"));
    // Then a goal not reached stops it, hidden.
    meta(7, 1, 1000);
    w.CalculaMeta();
    EXPECT_TRUE(janela->Timer1->isActive());
    sql("UPDATE TBMETAVENDEDOR SET VLMETA = 5000");
    w.FbTrans.commitRetaining();
    w.CalculaMeta();
    EXPECT_FALSE(janela->Timer1->isActive());
    EXPECT_FALSE(janela->LblParabens->isVisible());
    janela->hide();
}

TEST_F(AlertaMetaTest, TimedAlertShowsTheWindowAndClosingCountsAgainFromZero) {
    meta(7, 1, 2000);
    w.TipoMeta = 0;
    w.AlertaMeta = 1;
    w.TempoAlertaSeg = 3;
    // One second short of the 3 in TempoAlertaSeg, so that a single tick opens the window.
    w.SegAlertaMeta = 2;
    w.TmpAletaMeta->start();
    QString status;
    // Starts as true so that the check below fails if the handler never runs.
    bool timerLigado = true;
    aoAbrirModal<TFAlertaMeta>([&](TFAlertaMeta& j) {
        status = j.LblStatusMeta->text();
        timerLigado = w.TmpAletaMeta->isActive();
        QTest::mouseClick(j.BtnSair, Qt::LeftButton);
    });
    w.AlertaMetaTick();
    EXPECT_EQ(status, QString("META AINDA NÃO CUMPRIDA!"));
    EXPECT_FALSE(timerLigado) << "off while the window is up";
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(w.TmpAletaMeta->isActive());
    EXPECT_EQ(w.SegAlertaMeta, 0);
}

TEST_F(AlertaMetaTest, ClosingByEscOrCloseBoxAlsoRestartsTheCount) {
    for (int modo : {0, 1}) {
        SCOPED_TRACE(modo == 0 ? "Esc" : "caixa de fechar");
        // The first pass leaves the timer running; without this stop the second could not prove
        // that closing starts it.
        w.TmpAletaMeta->stop();
        w.SegAlertaMeta = 41; // counted by the timer before an order screen showed the window
        aoAbrirModal<TFAlertaMeta>([&](TFAlertaMeta& j) {
            if (modo == 0)
                QTest::keyClick(&j, Qt::Key_Escape);
            else
                j.close();
        });
        w.CalculaMeta();
        w.MostraJanelaMeta();
        EXPECT_FALSE(janela->isVisible());
        EXPECT_TRUE(w.TmpAletaMeta->isActive());
        EXPECT_EQ(w.SegAlertaMeta, 0);
    }
}

TEST_F(AlertaMetaTest, WindowKeepsItsTextsBetweenShowings) {
    meta(7, 1, 2000);
    w.CalculaMeta();
    // For manufacturer 2 seller 7 has 9.000,00 billed and no goal, so a new calculation would
    // change both labels checked below.
    w.CodRepMeta = 2; // not worked out again: the texts stay
    aoAbrirModal<TFAlertaMeta>([&](TFAlertaMeta& j) { QTest::mouseClick(j.BtnSair, Qt::LeftButton); });
    w.MostraJanelaMeta();
    EXPECT_EQ(texto("LblVlMeta"), "2.000,00");
    EXPECT_EQ(texto("LblTotFaturado"), "1.200,00");
}

TEST_F(AlertaMetaTest, WithoutTheWindowTheCountJustStartsOver) {
    // The window leaves its parent's list when deleted, so w does not delete it again. Both calls
    // below must cope with its absence, and janela may not be used from here on.
    delete janela;
    w.SegAlertaMeta = 5;
    w.CalculaMeta();
    EXPECT_FALSE(w.JanelaMetaVisivel());
    w.MostraJanelaMeta();
    EXPECT_TRUE(w.TmpAletaMeta->isActive());
    EXPECT_EQ(w.SegAlertaMeta, 0);
}

} // namespace
