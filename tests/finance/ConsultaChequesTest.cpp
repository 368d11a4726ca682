/*
 * Checks the cheque enquiry against a small set of titles inserted before each test: the filtered
 * search, the lookup by number, the change of situation with its log row, and the interest and
 * fine of a late title. The searches read through the kit's main transaction. The change is made
 * in a transaction the test starts and commits itself, because linhasMain sees only committed
 * rows.
 */
#include "finance/ConsultaCheques.h"
#include "finance/FinanceiroKit.h"

#include "db/Query.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// googletest looks PrintTo up by argument type, so it has to stand in the global namespace, where
// QString lives; inside the unnamed namespace below it would not be found.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class ConsultaChequesTest : public testing::Test {
protected:
    FinanceiroKit kit;
    ConsultaCheques consulta{kit.trMain()};

    void SetUp() override {
        // Cheques of both cheque kinds, in every status, a boleto, and one out of the period.
        const char* titulos[] = {
            "(30, 'CH-1', 'A', 2, '2026-02-10', '850001', 1, 1, 100)",
            "(30, 'CH-2', 'P', 3, '2026-01-05', ' 850002', 1, 2, 50)",
            "(31, 'CH-3', 'R', 2, '2026-03-01', '850003', NULL, NULL, 75)",
            "(31, 'BO-1', 'A', 1, '2026-02-01', NULL, NULL, NULL, 10)",
            "(30, 'CH-9', 'A', 2, '2027-01-01', '850009', 1, 1, 1)",
        };
        for (const char* t : titulos)
            kit.sqlMain(
                QString(
                    "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, DTVENTIT, NUMCHEQUE, CODBANCO, "
                    "SITCH, VLTIT) VALUES %1")
                    .arg(t));
    }

    // Keeps the rows in the order the query gives them, so each comparison checks the sorting as
    // well as the selection.
    QStringList codigos(const FiltroCheques& f) {
        QStringList out;
        auto q = consulta.pesquisa(f);
        for (; !q->eof(); q->next())
            out << q->field("CODTIT").asText();
        return out;
    }
    static FiltroCheques ano() { return {QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}}; }
};

} // namespace

TEST_OF(ConsultaCheques, EveryChequeKindAndStatusInThePeriodByDueDate) {
    // BO-1 falls out by its charge type and CH-9 by its date. CH-3 stays although its bank and
    // situation are NULL, so looking up their names must not drop rows.
    EXPECT_EQ(codigos(ano()), (QStringList{"CH-2", "CH-1", "CH-3"}));
    struct Caso {
        std::function<void(FiltroCheques&)> muda;
        QStringList esperado;
    };
    const Caso casos[] = {
        {[](auto& f) { f.cliente = 31; }, {"CH-3"}},
        {[](auto& f) { f.situacao = 2; }, {"CH-2"}},
        {[](auto& f) { f.numCheque = "850001"; }, {"CH-1"}},
        // Compared as typed: a leading blank finds only what was stored so (trailing
        // blanks never count in the database's comparison of texts).
        {[](auto& f) { f.numCheque = " 850001"; }, {}},
        {[](auto& f) { f.numCheque = "850001 "; }, {"CH-1"}},
        {[](auto& f) { f.numCheque = " 850002"; }, {"CH-2"}},
        {[](auto& f) {
             // Start and end on the same day still find the cheque due that day: both ends belong
             // to the period.
             f.inicio = QDate(2026, 2, 10);
             f.fim = QDate(2026, 2, 10);
         },
         {"CH-1"}},
        {[](auto& f) { f.fim = QDate(2027, 1, 1); }, {"CH-2", "CH-1", "CH-3", "CH-9"}},
    };
    for (const Caso& c : casos) {
        FiltroCheques f = ano();
        c.muda(f);
        EXPECT_EQ(codigos(f), c.esperado);
    }
    // The names come with the rows.
    auto q = consulta.pesquisa(ano());
    EXPECT_EQ(q->field("DESCSTCH").asText(), "DEVOLVIDO");
    EXPECT_EQ(q->field("DESCBANCO").asText(), "BANCO DO POVO");
    EXPECT_EQ(q->field("NOMECLI").asText(), "CASA ARAÚJO");
    // Without a charge type of the cheque kind there are no cheques.
    kit.sqlMain("UPDATE TBTIPOCOB SET TIPO = 0");
    // The titles still hold their cheque numbers, so it is the TIPO of the charge type that makes
    // a title a cheque here.
    EXPECT_TRUE(codigos(ano()).isEmpty());
}

TEST_OF(ConsultaCheques, ByNumberOnlyOpenTitles) {
    // X has no charge type and no due date, yet is expected below: this lookup goes by number and
    // open status, not by kind or period.
    kit.sqlMain("INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, NUMCHEQUE) VALUES (31, 'X', 'A', '850001')");
    auto q = consulta.porNumero("850001");
    QStringList out;
    for (; !q->eof(); q->next())
        out << q->field("CODTIT").asText() + " " + q->field("NOMECODCLI").asText();
    EXPECT_EQ(out.size(), 2);
    EXPECT_TRUE(out.contains("CH-1 30 - CASA ARAÚJO"));
    EXPECT_TRUE(out.contains("X 31 - LOJA BETA"));
    EXPECT_TRUE(consulta.porNumero(" 850002")->eof()) << "partly paid";
    EXPECT_TRUE(consulta.porNumero("")->eof());
}

TEST_OF(ConsultaCheques, TheSituationChangeWithItsLog) {
    kit.trMain().ensureStarted();
    // The third argument is the status the caller last saw; the change goes through only while the
    // row still has it. Below, P is passed for a row that says A, and the call throws.
    consulta.alteraSituacao(30, "CH-1", "A", 2, FinanceiroKit::autor());
    kit.trMain().commitRetaining();
    EXPECT_EQ(kit.linhasMain("SELECT SITCH FROM TBTITULOR WHERE CODTIT = 'CH-1'"), QStringList{"SITCH=2"});
    EXPECT_EQ(
        kit.linhasMain("SELECT CODUSUARIO, TPACAO, OBSACAO FROM TBLOGUSUARIO"),
        QStringList{"CODUSUARIO=5|TPACAO=14|OBSACAO=Alterou sit. cheque do tít.: CH-1 Cli.: 30 Sit.: 2"});
    // A cheque settled meanwhile is not there to change.
    EXPECT_THROW(consulta.alteraSituacao(30, "CH-1", "P", 1, FinanceiroKit::autor()), std::runtime_error);
    kit.trMain().rollbackRetaining();
}

TEST_OF(ConsultaCheques, WhatATitleComesToUpToADay) {
    const QDate venc(2026, 3, 1);
    struct Caso {
        QDate hoje;
        int tpJur;
        double fatJur;
        int tpMulta;
        double fatMulta;
        int atraso;
        double juros, multa, aPagar;
    } casos[] = {
        {QDate(2026, 3, 1), 0, 1, 0, 2, 0, 0, 0, 200},     // due today
        {QDate(2026, 2, 1), 0, 1, 0, 2, 0, 0, 0, 200},     // not yet due
        {QDate(2026, 3, 11), 0, 1, 0, 2, 10, 20, 4, 224},  // percentages of 200
        {QDate(2026, 3, 11), 1, 0.5, 1, 3, 10, 5, 3, 208}, // amounts
    };
    // Third case: 10 days late at 1% a day on 200 gives 20, plus 2% once gives 4, so 224. With
    // type 1 the factors are amounts: 10 x 0.5 = 5, plus 3 once, so 208. Before the due date the
    // delay is 0, not negative.
    for (const Caso& c : casos) {
        const ValoresDevidos v = ConsultaCheques::valoresDevidos(venc, c.tpJur, c.fatJur, c.tpMulta,
                                                                 c.fatMulta, Money(200.0), c.hoje);
        EXPECT_EQ(v.atraso, c.atraso);
        EXPECT_DOUBLE_EQ(v.juros, c.juros);
        EXPECT_DOUBLE_EQ(v.multa, c.multa);
        EXPECT_DOUBLE_EQ(v.aPagar, c.aPagar);
    }
}
