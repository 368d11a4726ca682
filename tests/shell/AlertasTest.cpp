/*
 * Checks the alerts for receivable and payable titles that are late or fall due within a number of
 * days. The first tests call AlertasTitulos directly and compare the list it returns: which
 * titles, in what order, with what interest, fine and total. The later ones run
 * VerificaCRAtrasadas and VerificaCPAtrasadas against a main window and look at the MDI child that
 * opens, its grid, its settlement button and its keys. Titles are inserted through the main
 * window's own transaction, w_.FbTrans, so the code under test sees them without a commit, and the
 * days ahead are set on w_.QryConfig before a check runs.
 */
#include "db/Query.h"
#include "shell/AlertasTitulos.h"
#include "shell/TFAlertaContasPag.h"
#include "shell/TFAlertaContasRec.h"
#include "shell/VerificaAlertas.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

using namespace velmora;
using namespace velmora::test;

// Readable failures: texts and amounts as they show.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
namespace velmora {
// googletest finds PrintTo through the namespace of the argument's type, so this overload has to
// sit in velmora while the QString one is global. The raw value is printed too, since two amounts
// can show the same two decimals and still differ in the four that are kept.
static void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString().toStdString() << " (raw " << m.raw() << ")";
}
} // namespace velmora

namespace {

// A fixed day handed to every check in place of the clock, so that days late and the formatted
// dates stay the same whenever the tests run.
const QDate Hoje(2024, 3, 15);

// One row for either title table: receber() stores codigo as the client, pagar() as the supplier.
// The tests fill it by position, so a new field belongs at the end with a default value.
struct Titulo {
    int codigo;
    const char* codTit;
    const char* status;
    int vencimento; // days from Hoje
    double resta;
    // Left as {} the title has no collection type, and the lists then show an empty description
    // for it.
    QVariant codPag;
    // Payables only.
    int tpJuros = 0;
    // With tpJuros 0 this is a percentage of resta for each day late, with 1 an amount for each
    // day late. A factor of 1 on 250,00 ten days late gives 25,00 as a percentage; a factor of 2
    // as an amount gives 6,00 after three days.
    double fatJuros = 0;
    int tpMulta = 0;
    // Charged once, however many days have passed: with tpMulta 0 a percentage of resta, so 2 on
    // 250,00 gives 5,00 after ten days; with 1 the amount itself, so 7.5 gives 7,50.
    double fatMulta = 0;
};

// Used by the field edition test at the end, which needs a main window built with 1; the fixture's
// tests work on w_ instead.
class Janela : public PrincipalBase {
public:
    explicit Janela(int edicaoCampo = 0) : PrincipalBase(edicaoCampo) {}
};

// A logged-in office main window on a fresh main database with a few registry rows.
class AlertaBase : public JanelaTest {
protected:
    AlertaBase() : JanelaTest({.bancos = TempInstall::Main}) {
        // The two clients' names sort the opposite way to their codes, so a list ordered by name
        // instead of code would fail the order checks.
        Query(w_.FbTrans, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'CASA ARAÚJO')").exec();
        Query(w_.FbTrans, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (2, 'BAZAR SÃO JOÃO')").exec();
        // The only registered supplier. Payables for 11, 12, 13 or 99 therefore stand for
        // suppliers that are gone from the registry.
        Query(w_.FbTrans, "INSERT INTO TBFORNECEDOR (CODFOR, RAZAOSOCFOR) VALUES (10, 'TECIDOS AÇO LTDA')")
            .exec();
        Query(w_.FbTrans, "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB) VALUES (1, 'BOLETO')").exec();
        Query(w_.FbTrans, "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB) VALUES (2, 'CHEQUE')").exec();
    }

    // Inserts through w_.FbTrans and leaves the transaction open, so a test that drops the
    // connection has to commit first.
    void receber(std::initializer_list<Titulo> titulos) {
        Query q(w_.FbTrans, "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, DTVENTIT, VLRESTA, CODPAG) "
                            "VALUES (:COD, :TIT, :ST, :VENC, :RESTA, :PAG)");
        for (const Titulo& t : titulos) {
            q.setParam("COD", t.codigo);
            q.setParam("TIT", t.codTit);
            q.setParam("ST", t.status);
            q.setParam("VENC", Hoje.addDays(t.vencimento));
            q.setParam("RESTA", t.resta);
            // Every parameter is set on each pass, the empty ones included, so that a title
            // without a collection type cannot take over the one of the title before it.
            q.setParam("PAG", t.codPag);
            q.exec();
        }
    }

    void pagar(std::initializer_list<Titulo> titulos) {
        Query q(
            w_.FbTrans,
            "INSERT INTO TBTITULOP (CODFOR, CODTIT, STTIT, DTVENTIT, VLRESTA, CODPAG, TPCALCJUR, FATJUROS, "
            "TPCALCMULTA, FATMULTA) VALUES (:COD, :TIT, :ST, :VENC, :RESTA, :PAG, :TPJ, :FJ, :TPM, :FM)");
        for (const Titulo& t : titulos) {
            q.setParam("COD", t.codigo);
            q.setParam("TIT", t.codTit);
            q.setParam("ST", t.status);
            q.setParam("VENC", Hoje.addDays(t.vencimento));
            q.setParam("RESTA", t.resta);
            q.setParam("PAG", t.codPag);
            q.setParam("TPJ", t.tpJuros);
            q.setParam("FJ", t.fatJuros);
            q.setParam("TPM", t.tpMulta);
            q.setParam("FM", t.fatMulta);
            q.exec();
        }
    }

    // These are the MDI frames, not the alert windows themselves; a test reaches the alert through
    // widget().
    QList<QMdiSubWindow*> abertas() const { return w_.areaFilhas()->subWindowList(); }

    // Both checks run for today, each opening its window.
    std::pair<TFAlertaContasRec*, TFAlertaContasPag*> abreOsDois() {
        VerificaCRAtrasadas(&w_, Hoje);
        VerificaCPAtrasadas(&w_, Hoje);
        // findChild gives nullptr for a window that did not open, so callers assert both pointers
        // before using them.
        return {w_.areaFilhas()->findChild<TFAlertaContasRec*>(), w_.areaFilhas()->findChild<TFAlertaContasPag*>()};
    }

    // Keeps the order of the list, so one comparison proves the selection and the sorting
    // together.
    static QStringList codigos(const ListaAlerta& l) {
        QStringList out;
        for (const TituloAlerta& t : l.titulos)
            out << t.CODTIT;
        return out;
    }

    // The pointer leads into l.titulos and is good only while that list lives. It is null when the
    // title was not listed, which is why the tests that walk a table assert it first.
    static const TituloAlerta* acha(const ListaAlerta& l, const QString& codTit) {
        for (const TituloAlerta& t : l.titulos)
            if (t.CODTIT == codTit) return &t;
        return nullptr;
    }
};

using AlertaTitulos = AlertaBase;
using AlertaJanelas = AlertaBase;

// Reads the display text, what the user sees. An index outside the model also gives an empty text,
// so expecting "" proves nothing about a row unless its presence is checked some other way.
QString celula(const JanelaAlertaTitulos* j, int linha, int coluna) {
    return j->modelo()->index(linha, coluna).data().toString();
}

} // namespace

using AlertasTitulosTest = AlertaTitulos;

TEST_OF(AlertasTitulos, ReceivablesUpToTheDaysAheadInDueDateAndClientOrder) {
    // A client without a name: its title is listed all the same, with an empty name.
    Query(w_.FbTrans, "INSERT INTO TBCLIENTE (CODCLI) VALUES (99)").exec();
    // Inserted out of order on purpose: ONTEM-X goes in before ONTEM-Y and sorts before it by
    // title, yet client 1 must come ahead of client 2 on the same due date. The titles with status
    // R, B and C are long past due and must still stay out.
    receber({
        {2, "ONTEM-X", "A", -1, 100.50, 1},
        {1, "HOJE", "P", 0, 40.25, 2},
        {1, "AMANHA", "A", 1, 10.00, 1},
        {1, "EM-3", "A", 3, 5.00, {}},
        {1, "ONTEM-Y", "A", -1, 1.10, 1},
        {99, "SEM-CLI", "A", -2, 1000.00, {}},
        {1, "ATRAS-R", "R", -5, 70.00, 1},
        {1, "ATRAS-B", "B", -5, 80.00, 1},
        {2, "ATRAS-C", "C", -9, 90.00, 1},
    });
    // The limit is inclusive: with 1 day ahead AMANHA enters, with 3 days EM-3 does. The total for
    // 0 days is 1.000,00 + 1,10 + 100,50 + 40,25 = 1.141,85, and each wider range adds its new
    // title.
    const struct {
        int dias;
        QStringList listados;
        const char* total;
    } cases[] = {
        {0, {"SEM-CLI", "ONTEM-Y", "ONTEM-X", "HOJE"}, "1.141,85"},
        {1, {"SEM-CLI", "ONTEM-Y", "ONTEM-X", "HOJE", "AMANHA"}, "1.151,85"},
        {3, {"SEM-CLI", "ONTEM-Y", "ONTEM-X", "HOJE", "AMANHA", "EM-3"}, "1.156,85"},
    };
    AlertasTitulos alertas(w_.FbTrans);
    for (const auto& c : cases) {
        const ListaAlerta l = alertas.contasReceber(Hoje, c.dias);
        EXPECT_EQ(codigos(l), c.listados) << "dias " << c.dias;
        EXPECT_EQ(l.total.toString(), c.total) << "dias " << c.dias;
    }

    const ListaAlerta l = alertas.contasReceber(Hoje, 3);
    const struct {
        const char* codTit;
        // For receivables ATRAZO has a value only when the title is late and DV only when it is
        // still to fall due, so a title due on the day itself has neither.
        std::optional<int> atrazo, dv;
        QString nome, cobranca;
        const char* status;
    } linhas[] = {
        {"SEM-CLI", 2, {}, "", "", "A"},
        {"ONTEM-Y", 1, {}, QString::fromUtf8("CASA ARAÚJO"), "BOLETO", "A"},
        {"HOJE", {}, {}, QString::fromUtf8("CASA ARAÚJO"), "CHEQUE", "P"},
        {"AMANHA", {}, 1, QString::fromUtf8("CASA ARAÚJO"), "BOLETO", "A"},
        {"EM-3", {}, 3, QString::fromUtf8("CASA ARAÚJO"), "", "A"},
    };
    for (const auto& e : linhas) {
        const TituloAlerta* t = acha(l, e.codTit);
        ASSERT_NE(t, nullptr) << e.codTit;
        EXPECT_EQ(t->ATRAZO, e.atrazo) << e.codTit;
        EXPECT_EQ(t->DV, e.dv) << e.codTit;
        EXPECT_EQ(t->nome, e.nome) << e.codTit;
        EXPECT_EQ(t->DESCFORMAPGTO, e.cobranca) << e.codTit;
        EXPECT_EQ(t->STTIT, e.status) << e.codTit;
    }
    EXPECT_EQ(acha(l, "HOJE")->VLRESTA, Money(40.25)) << "a partly paid title counts what is still due";
    EXPECT_EQ(acha(l, "ONTEM-X")->codigo, 2);
    EXPECT_EQ(acha(l, "ONTEM-X")->DTVENTIT, Hoje.addDays(-1));
}

TEST_OF(AlertasTitulos, PayablesCarryInterestFineAndAmountDueUpToTheDay) {
    // Only VAL-1D has a registered supplier. Unlike receivables, a payable that is not late
    // carries ATRAZO 0 and not an empty value; HOJE and EM-2 have interest and fine factors set,
    // yet owe just their balance because no day has passed.
    const struct {
        Titulo titulo;
        int atrazo;
        std::optional<int> dv;
        const char *juros, *multa, *aPagar;
    } cases[] = {
        {{12, "PCT-1D", "A", -1, 100, 1, 0, 2}, 1, {}, "2,00", "0,00", "102,00"},
        {{10, "VAL-1D", "A", -1, 100, 1, 1, 2}, 1, {}, "2,00", "0,00", "102,00"},
        {{10, "VAL-3D", "A", -3, 50, 1, 1, 2}, 3, {}, "6,00", "0,00", "56,00"},
        {{11, "PCT-10D", "P", -10, 250, 2, 0, 1, 0, 2}, 10, {}, "25,00", "5,00", "280,00"},
        {{11, "MULTA-VAL", "A", -2, 40, {}, 0, 0, 1, 7.5}, 2, {}, "0,00", "7,50", "47,50"},
        {{12, "HOJE", "A", 0, 300, 1, 1, 9, 1, 9}, 0, {}, "0,00", "0,00", "300,00"},
        {{12, "EM-2", "A", 2, 60, 1, 0, 5, 0, 5}, 0, 2, "0,00", "0,00", "60,00"},
    };
    for (const auto& c : cases)
        pagar({c.titulo});
    // Late enough to be listed, but its status R keeps it out; its 999 would show at once in the
    // total.
    pagar({{12, "PAGO", "R", -4, 999, 1}});

    const ListaAlerta l = AlertasTitulos(w_.FbTrans).contasPagar(Hoje, 2);
    // VAL-1D and PCT-1D fall due on the same day and are told apart by supplier, 10 before 12,
    // although PCT-1D was inserted first.
    EXPECT_EQ(codigos(l),
              (QStringList{"PCT-10D", "VAL-3D", "MULTA-VAL", "VAL-1D", "PCT-1D", "HOJE", "EM-2"}));
    EXPECT_EQ(l.total.toString(), "900,00") << "the total adds what is still due, without interest or fine";
    for (const auto& c : cases) {
        const TituloAlerta* t = acha(l, c.titulo.codTit);
        ASSERT_NE(t, nullptr) << c.titulo.codTit;
        EXPECT_EQ(t->ATRAZO, c.atrazo) << c.titulo.codTit;
        EXPECT_EQ(t->DV, c.dv) << c.titulo.codTit;
        EXPECT_EQ(t->VLJUROS.toString(), c.juros) << c.titulo.codTit;
        EXPECT_EQ(t->VLMULTA.toString(), c.multa) << c.titulo.codTit;
        EXPECT_EQ(t->VLAPAGAR.toString(), c.aPagar) << c.titulo.codTit;
    }
    EXPECT_EQ(acha(l, "VAL-1D")->nome, QString::fromUtf8("TECIDOS AÇO LTDA"));
    EXPECT_EQ(acha(l, "PCT-10D")->nome, "") << "a supplier no longer registered leaves the name empty";
    EXPECT_EQ(acha(l, "PCT-10D")->DESCFORMAPGTO, "CHEQUE");

    // Interest is kept to four decimals, not cut to cents.
    pagar({{13, "FRACAO", "A", -1, 33.33, 1, 0, 1}});
    // One per cent of 33,33 for one day is 0,3333, raw 3333, where a value cut to cents would be
    // raw 3300. The list here is a temporary that lives until the end of this expression, so the
    // pointer from acha() must not be kept beyond it.
    EXPECT_EQ(acha(AlertasTitulos(w_.FbTrans).contasPagar(Hoje, 0), "FRACAO")->VLJUROS, Money::fromRaw(3333));
}

using VerificaAlertasTest = AlertaJanelas;

TEST_OF(VerificaAlertas, NoQualifyingTitleOpensNoWindow) {
    // Each title misses by one condition: the receivable due tomorrow lies beyond 0 days ahead,
    // the late one has status R, and the payable due in 4 days lies beyond 3.
    receber({{1, "FUTURO", "A", 1, 10, 1}, {1, "ATRAS-R", "R", -3, 10, 1}});
    pagar({{10, "FUTURO", "A", 4, 10, 1}});
    w_.QryConfig.QTDDIASREC = 0;
    w_.QryConfig.QTDDIASPAG = 3;
    VerificaCRAtrasadas(&w_, Hoje);
    VerificaCPAtrasadas(&w_, Hoje);
    EXPECT_TRUE(abertas().isEmpty());

    // Raising the setting from 3 to 4 reaches the payable due in exactly 4 days, so the same data
    // now opens a window.
    w_.QryConfig.QTDDIASPAG = 4;
    VerificaCPAtrasadas(&w_, Hoje);
    ASSERT_EQ(abertas().size(), 1) << "the days ahead come from the configuration row";
    EXPECT_NE(dynamic_cast<TFAlertaContasPag*>(abertas()[0]->widget()), nullptr);
}

TEST_OF(VerificaAlertas, ReceivablesWindowShowsTheListAndTheTotal) {
    receber({
        {2, "T-2", "A", -3, 1234.5, 1},
        {1, "T-1", "P", 0, 0.555, {}},
        {1, "T-3", "A", 2, 100, 2},
    });
    w_.QryConfig.QTDDIASREC = 2;
    VerificaCRAtrasadas(&w_, Hoje);
    ASSERT_EQ(abertas().size(), 1);
    auto* j = dynamic_cast<TFAlertaContasRec*>(abertas()[0]->widget());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), "Alerta de contas a receber vencidas...");
    EXPECT_EQ(j->findChild<QLabel*>("LblCabecalho")->text(), "ALERTA DE CONTAS A RECEBER EM ATRASO!");
    // The sum is 1.234,50 + 0,555 + 100,00 = 1.335,055, rounded to two decimals only when shown.
    EXPECT_EQ(j->LblTotAtrazado->text(), "1.335,06");
    // The label must carry its member name as object name too, or looking it up by name would not
    // find it.
    EXPECT_EQ(j->findChild<QLabel*>("LblTotAtrazado"), j->LblTotAtrazado);

    QStringList cabecalhos;
    for (int c = 0; c < j->modelo()->columnCount(); ++c)
        cabecalhos << j->modelo()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabecalhos, (QStringList{"Nr. Título:", "Cliente:", "Vencimento:", "Valor do título:",
                                       "Atrazo:", "D/v:", "Tp. Cobrança:"}));
    const QStringList esperado[] = {
        {"T-2", QString::fromUtf8("BAZAR SÃO JOÃO"), "12/03/2024", "1.234,50", "3", "", "BOLETO"},
        {"T-1", QString::fromUtf8("CASA ARAÚJO"), "15/03/2024", "0,56", "", "", ""},
        {"T-3", QString::fromUtf8("CASA ARAÚJO"), "17/03/2024", "100,00", "", "2", "CHEQUE"},
    };
    ASSERT_EQ(j->modelo()->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QStringList linha;
        for (int c = 0; c < JanelaAlertaTitulos::NumColunas; ++c)
            linha << celula(j, r, c);
        EXPECT_EQ(linha, esperado[r]) << "row " << r;
    }
    const QModelIndex atraso = j->modelo()->index(0, JanelaAlertaTitulos::ColAtrazo);
    EXPECT_EQ(atraso.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(atraso.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    // The second title is due today, so its cell has no brush at all; the red and yellow are set
    // just on cells of late titles.
    EXPECT_FALSE(j->modelo()->index(1, JanelaAlertaTitulos::ColAtrazo).data(Qt::BackgroundRole).isValid());
    ASSERT_NE(j->tituloAtual(), nullptr) << "the list stands on its first row";
    EXPECT_EQ(j->tituloAtual()->CODTIT, "T-2");

    // A second login brings the same window forward with the new list.
    Query(w_.FbTrans, "DELETE FROM TBTITULOR WHERE CODTIT = 'T-2'").exec();
    // The delete ran in the same transaction, so the second check reads two titles, worth 0,555 +
    // 100,00. The window must be reloaded and not replaced: j is used again below and would dangle
    // otherwise.
    VerificaCRAtrasadas(&w_, Hoje);
    ASSERT_EQ(abertas().size(), 1);
    EXPECT_EQ(abertas()[0]->widget(), j);
    EXPECT_EQ(j->modelo()->rowCount(), 2);
    EXPECT_EQ(j->LblTotAtrazado->text(), "100,56");
}

TEST_OF(VerificaAlertas, PayablesWindowShowsZeroDaysLateForTitlesNotLate) {
    // P-2 is inserted second but is a day late, so it takes row 0. Its supplier 99 is not
    // registered, which gives the empty name checked below.
    pagar({{10, "P-1", "A", 0, 50, 1}, {99, "P-2", "A", -1, 25, {}, 0, 2}});
    w_.QryConfig.QTDDIASPAG = 0;
    VerificaCPAtrasadas(&w_, Hoje);
    ASSERT_EQ(abertas().size(), 1);
    auto* j = dynamic_cast<TFAlertaContasPag*>(abertas()[0]->widget());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), "Alerta de contas a pagar vencidas...");
    EXPECT_EQ(j->findChild<QLabel*>("LblCabecalho")->text(), "ALERTA DE CONTAS A PAGAR VENCIDAS!");
    EXPECT_EQ(j->modelo()->headerData(1, Qt::Horizontal).toString(), "Fornecedor:");
    EXPECT_EQ(j->LblTotAtrazado->text(), "75,00");
    EXPECT_EQ(celula(j, 0, JanelaAlertaTitulos::ColTitulo), "P-2");
    EXPECT_EQ(celula(j, 0, JanelaAlertaTitulos::ColNome), "");
    EXPECT_EQ(celula(j, 0, JanelaAlertaTitulos::ColAtrazo), "1");
    EXPECT_EQ(celula(j, 1, JanelaAlertaTitulos::ColAtrazo), "0");
    EXPECT_EQ(celula(j, 1, JanelaAlertaTitulos::ColDv), "");
    EXPECT_FALSE(j->modelo()->index(1, JanelaAlertaTitulos::ColAtrazo).data(Qt::BackgroundRole).isValid());
    // Two per cent of 25,00 for one day adds 0,50. The label above still counts this title as
    // 25,00, since the total leaves interest out.
    EXPECT_EQ(j->lista().titulos[0].VLAPAGAR.toString(), "25,50");
}

TEST_OF(VerificaAlertas, SettlementButtonAsksTheOptionOfItsWindow) {
    receber({{1, "R-1", "A", -1, 10, 1}});
    pagar({{10, "P-1", "A", -1, 10, 1}});
    const auto [rec, pag] = abreOsDois();
    ASSERT_TRUE(rec && pag);

    const QString recusa = QString::fromUtf8("Usuário não habilitado para essa operação.");
    const QString indisponivel = QString::fromUtf8("Baixa de títulos ainda não disponível nesta versão.");
    // The order of the cases matters, because an option once granted stays granted. The second
    // case grants the receivables' option and shows that payables still refuse; the third relies
    // on that same grant and so names none itself.
    const struct {
        JanelaAlertaTitulos* janela;
        const char* concedida; // option granted before the click; nullptr for none
        MessageKind tipo;
        QString texto;
        const char* legenda;
    } cases[] = {
        {rec, nullptr, MessageKind::Warning, recusa, "Alerta!"},
        {pag, "03.01.02", MessageKind::Warning, recusa, "Alerta!"}, // the receivables' option is not enough
        {rec, nullptr, MessageKind::Information, indisponivel, nullptr},
        {pag, "03.02.02", MessageKind::Information, indisponivel, nullptr},
    };
    for (const auto& c : cases) {
        if (c.concedida) concede(c.concedida);
        // The message has to be announced before the click, as the click is what shows it.
        msgs_->expect(c.tipo, c.texto);
        auto* botao = c.janela->findChild<QPushButton*>("SpeedButton2");
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->text(), QString::fromUtf8("&Baixar títulos"));
        QTest::mouseClick(botao, Qt::LeftButton);
        ASSERT_TRUE(msgs_->verifyAllShown());
        // A null caption means the case does not check one.
        if (c.legenda) {
            EXPECT_EQ(msgs_->shown().last().title, c.legenda);
        }
    }
    EXPECT_EQ(abertas().size(), 2) << "the alerts stay open";
}

// With a settlement in the program, the receivables button hands it the current
// row's client; the payables one still has none.
TEST_OF(VerificaAlertas, SettlementButtonOpensTheSettlementOfTheRowsClient) {
    receber({{1, "R-1", "A", -3, 10, 1}, {2, "R-2", "A", -1, 10, 1}});
    pagar({{10, "P-1", "A", -1, 10, 1}});
    const auto [rec, pag] = abreOsDois();
    ASSERT_TRUE(rec && pag);
    // This local list hides the fixture's abertas() within the test; it collects the client codes
    // handed to the registered settlement.
    QList<int> abertas;
    w_.registraBaixaReceber([&](int codCli) { abertas << codCli; });
    concede("03.01.02");
    concede("03.02.02");
    // R-1 is three days late and stands first, so row 1 is R-2 of client 2. Choosing a row other
    // than the one the window opens on shows that the button follows the current row.
    rec->grade()->setCurrentIndex(rec->modelo()->index(1, 0));
    QTest::mouseClick(rec->SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0], rec->tituloAtual()->codigo);
    EXPECT_TRUE(msgs_->shown().isEmpty());

    msgs_->expect(MessageKind::Information,
                  QString::fromUtf8("Baixa de títulos ainda não disponível nesta versão."));
    QTest::mouseClick(pag->SpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(abertas.size(), 1);
}

TEST_OF(VerificaAlertas, TheWindowOpensShowingEveryColumn) {
    receber({{1, "R-1", "A", -3, 10, 1}});
    Query nome(w_.FbTrans, "UPDATE TBCLIENTE SET NOMECLI = :N WHERE CODCLI = 1");
    // Fifty of the widest letter make the name column about as demanding as a name can be.
    nome.setParam("N", QString(50, 'W'));
    nome.exec();
    VerificaCRAtrasadas(&w_, Hoje);
    QPointer<TFAlertaContasRec> j = w_.areaFilhas()->findChild<TFAlertaContasRec*>();
    ASSERT_TRUE(j);
    // A horizontal maximum of 0 means nothing is left to scroll to. The check waits because the
    // window gets its final size only as events are processed.
    EXPECT_TRUE(waitFor([&] { return j->isVisible() && j->grade()->horizontalScrollBar()->maximum() == 0; }))
        << "the amounts hidden behind a scroll bar";
}

TEST_OF(VerificaAlertas, EnterMovesOnAndEscCloses) {
    receber({{1, "R-1", "A", -1, 10, 1}});
    VerificaCRAtrasadas(&w_, Hoje);
    // A QPointer turns null when the window is destroyed, which is how the end of the test sees
    // that closing also deletes it.
    QPointer<TFAlertaContasRec> j = w_.areaFilhas()->findChild<TFAlertaContasRec*>();
    ASSERT_TRUE(j);
    j->grade()->setFocus();
    QTest::keyClick(j->grade(), Qt::Key_Return);
    EXPECT_EQ(j->focusWidget(), j->SpeedButton2);
    QTest::keyClick(j->SpeedButton2, Qt::Key_Return);
    EXPECT_EQ(j->focusWidget(), j->findChild<QPushButton*>("BtSair")) << "Enter presses no button";
    // The key goes straight to the grid although the focus is on BtSair by now, so Esc has to work
    // from the grid as well.
    QTest::keyClick(j->grade(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return j.isNull(); })) << "the window frees itself";
    EXPECT_TRUE(abertas().isEmpty());
}

TEST_OF(VerificaAlertas, ReconnectsTheMainDatabaseForTheReceivablesAlert) {
    receber({{1, "R-1", "A", 0, 10, 1}});
    // Without this commit the title would be lost with the connection, and the check would
    // reconnect but find nothing to show.
    w_.FbTrans.commit();
    w_.FbData.detach();
    VerificaCRAtrasadas(&w_, Hoje);
    EXPECT_TRUE(w_.FbData.connected());
    EXPECT_EQ(abertas().size(), 1);
}

TEST(VerificaAlertasCampo, TheFieldEditionHasNoAlerts) {
    // Declared before the main window so that it is destroyed after it, since the window holds a
    // connection to this installation's database.
    TempInstall install(TempInstall::Main);
    Janela w(1);
    w.FbData = Database::attach(install.mainPath());
    Query(w.FbTrans, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'CASA')").exec();
    // Open and overdue by decades, so it would qualify for the receivables list whatever the days
    // ahead; the edition alone must keep the window away.
    Query(w.FbTrans, "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, DTVENTIT, VLRESTA) VALUES (1, 'X', 'A', "
                     "'2000-01-01', 10)")
        .exec();
    VerificaCRAtrasadas(&w, Hoje);
    VerificaCPAtrasadas(&w, Hoje);
    EXPECT_TRUE(w.areaFilhas()->subWindowList().isEmpty());
}
