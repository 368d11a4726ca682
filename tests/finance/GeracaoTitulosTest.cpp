/*
 * Follows a series of instalments from the entered data to stored titles. parcelas works the rows
 * out without touching a database; gera keeps them in the local work table, where altera, apaga
 * and prolonga change them and soma counts them again. grava then writes the rows to the titles,
 * the ledger and the user log of the main database, inside a transaction that the caller starts
 * and ends. The entries come from serie, so its dates and values reappear in the expected results.
 */
#include "finance/GeracaoTitulos.h"
#include "finance/FinanceiroKit.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// An entry that passes the checks of validaGerar, so a test has to spoil only the field it is
// about. total must be text that Money::parse accepts, with a decimal comma, since the result is
// dereferenced at once.
EntradaGeracao serie(const QString& total, int quantidade, int intervalo = 30) {
    EntradaGeracao e;
    e.marcacao = "NF123";
    e.quantidade = quantidade;
    e.cliente = "30";
    e.emissao = QDate(2026, 3, 1);
    e.intervalo = intervalo;
    e.primeiroVencimento = QDate(2026, 3, 5);
    e.tipoCob = "1";
    e.filial = "1";
    e.vendedor = "7";
    e.total = *Money::parse(total);
    e.obs = "REF. BAIXA 12";
    return e;
}

// Code, due date and value of each row.
QStringList resumo(const std::vector<ParcelaGerada>& rows) {
    QStringList out;
    for (const ParcelaGerada& p : rows)
        out << p.codTit + " " + p.vencimento.toString("dd/MM/yyyy") + " " + p.valor.toString();
    return out;
}

class GeracaoTitulosTest : public testing::Test {
protected:
    FinanceiroKit kit;
    GeracaoTitulos geracao{kit.trLocal()};
};

TEST_OF(GeracaoTitulos, TheSeriesOfAGeneration) {
    struct Caso {
        const char* total;
        int quantidade, intervalo;
        QStringList linhas;
    };
    // Each value is the total divided and rounded to cents, and the last row takes the rest: 100 /
    // 7 rounds to 14,29, six of them make 85,74, and 14,26 is left. Due dates are the first one
    // plus whole intervals in days: 05/03 plus 30 is 04/04, plus 60 is 04/05.
    const Caso casos[] = {
        {"100",
         3,
         30,
         {"NF123-1/3 05/03/2026 33,33", "NF123-2/3 04/04/2026 33,33", "NF123-3/3 04/05/2026 33,34"}},
        {"100", 1, 30, {"NF123-1/1 05/03/2026 100,00"}},
        // What rounding leaves over, either way, goes to the last.
        {"100",
         7,
         10,
         {"NF123-1/7 05/03/2026 14,29", "NF123-2/7 15/03/2026 14,29", "NF123-3/7 25/03/2026 14,29",
          "NF123-4/7 04/04/2026 14,29", "NF123-5/7 14/04/2026 14,29", "NF123-6/7 24/04/2026 14,29",
          "NF123-7/7 04/05/2026 14,26"}},
        {"0,05",
         3,
         1,
         {"NF123-1/3 05/03/2026 0,02", "NF123-2/3 06/03/2026 0,02", "NF123-3/3 07/03/2026 0,01"}},
        {"250", 2, 15, {"NF123-1/2 05/03/2026 125,00", "NF123-2/2 20/03/2026 125,00"}},
    };
    for (const Caso& c : casos) {
        const auto rows = GeracaoTitulos::parcelas(serie(c.total, c.quantidade, c.intervalo), 1, 0);
        EXPECT_EQ(resumo(rows), c.linhas) << c.total << " / " << c.quantidade;
        Money soma;
        for (const auto& p : rows)
            soma += p.valor;
        // Compared exactly: no cent may be lost or added by the division, 0,05 in three parts
        // included.
        EXPECT_EQ(soma, *Money::parse(c.total));
        for (int i = 0; i < int(rows.size()); ++i)
            EXPECT_EQ(rows[i].nrParc, i + 1);
    }
}

TEST_OF(GeracaoTitulos, TheChecksOfGerarInTheirOrder) {
    struct Caso {
        std::function<void(EntradaGeracao&)> muda;
        const char* texto;
        const char* campo;
    };
    const Caso casos[] = {
        {[](auto& e) { e.marcacao = " "; }, "Marcação dos títulos/cheques deve ser informada!", "EdMarcacao"},
        {[](auto& e) { e.quantidade = 0; }, "Quantidade deve ser maior que 1(um)!", "EdQtdTit"},
        {[](auto& e) { e.cliente = ""; }, "Código do cliente deve ser informado!", "EdCliente"},
        {[](auto& e) { e.intervalo = 0; }, "O intervalo de vencimento entre os títulos deve ser informado!",
         "EdIntervalo"},
        {[](auto& e) { e.tipoCob = ""; }, "Código do tipo de cobrança deve ser informado!", "EdTipoCobTit"},
        {[](auto& e) { e.filial = ""; }, "Código da filial deve ser informado!", "EdFilialTit"},
        {[](auto& e) { e.vendedor = ""; }, "Código do vendedor deve ser informado!", "EdVend"},
        {[](auto& e) { e.total = Money(); }, "O Valor total dos títulos deve ser informado!",
         "EdValorTitulo"},
        {[](auto& e) {
             // Two wrong fields at once: the quantity is reported, since it is checked before the
             // total.
             e.quantidade = 0;
             e.total = Money();
         },
         "Quantidade deve ser maior que 1(um)!", "EdQtdTit"},
    };
    for (const Caso& c : casos) {
        EntradaGeracao e = serie("100", 3);
        c.muda(e);
        EXPECT_EQ(GeracaoTitulos::validaGerar(e), (RecusaTitulo{c.texto, c.campo}));
    }
    EXPECT_FALSE(GeracaoTitulos::validaGerar(serie("100", 1)));
}

TEST_OF(GeracaoTitulos, WorkRowsAreKeptInInstalmentOrder) {
    geracao.gera(serie("1200", 12), 1, 0);
    const auto rows = geracao.linhas();
    // ASSERT rather than EXPECT: with fewer rows the indexing below would read past the end.
    ASSERT_EQ(rows.size(), 12u);
    // -10/12 after -9/12, not after -1/12 as the codes would sort.
    EXPECT_EQ(rows[9].codTit, QString("NF123-10/12"));
    EXPECT_EQ(rows[1].codTit, QString("NF123-2/12"));
    EXPECT_EQ(geracao.soma(), Money(1200.0));
}

TEST_OF(GeracaoTitulos, TheSumIsRecountedAfterEveryChange) {
    geracao.gera(serie("100", 3), 1, 0);
    // p is a copy, so the new value reaches the work table only through altera. The sum becomes
    // 33,33 + 40,00 + 33,34 = 106,67, and 73,33 once row 3 is gone.
    ParcelaGerada p = *geracao.linha("NF123-2/3");
    p.valor = Money(40.0);
    geracao.altera(p);
    EXPECT_EQ(geracao.soma().toString(), QString("106,67"));
    EXPECT_FALSE(geracao.somaConfere(Money(100.0)));
    geracao.apaga("NF123-3/3");
    EXPECT_EQ(geracao.soma().toString(), QString("73,33"));
    geracao.apaga("NF123-1/3");
    geracao.apaga("NF123-2/3");
    EXPECT_EQ(geracao.soma(), Money());
    // The entry is still a valid one for three instalments; the refusal comes from the work table
    // being empty.
    EXPECT_EQ(geracao.validaConfirmar(serie("100", 3))->texto, QString("Não há títulos à serem gerados!"));
}

TEST_OF(GeracaoTitulos, ExtendingFromRowTwoOfTwelveKeepsToTheMonthsEnd) {
    geracao.gera(serie("1200", 12), 1, 0);
    const QStringList antes = resumo(geracao.linhas());
    // The order matters: prolonga is given only the code, so it takes the starting date from the
    // stored row, which altera must have written first.
    auto estende = [&](QDate data) {
        ParcelaGerada p = *geracao.linha("NF123-2/12");
        p.vencimento = data;
        geracao.altera(p);
        geracao.prolonga(p.codTit);
    };
    auto datas = [&] {
        QStringList out;
        for (const auto& p : geracao.linhas())
            out << p.vencimento.toString("dd/MM/yyyy");
        return out;
    };
    estende(QDate(2027, 1, 31));
    // Each later row is a number of months after 31/01: one month is cut to 28/02, two give 31/03
    // again. Row 1, before the altered one, keeps its date.
    EXPECT_EQ(datas(), (QStringList{"05/03/2026", "31/01/2027", "28/02/2027", "31/03/2027", "30/04/2027",
                                    "31/05/2027", "30/06/2027", "31/07/2027", "31/08/2027", "30/09/2027",
                                    "31/10/2027", "30/11/2027"}));
    EXPECT_EQ(resumo(geracao.linhas())[0], antes[0]);
    // Again, from a leap-year February: each month counted from the altered date,
    // not from the row before it.
    estende(QDate(2028, 1, 30));
    EXPECT_EQ(datas(), (QStringList{"05/03/2026", "30/01/2028", "29/02/2028", "30/03/2028", "30/04/2028",
                                    "30/05/2028", "30/06/2028", "30/07/2028", "30/08/2028", "30/09/2028",
                                    "30/10/2028", "30/11/2028"}));
    // Extending from the last row changes nothing else.
    ParcelaGerada ultima = *geracao.linha("NF123-12/12");
    geracao.prolonga(ultima.codTit);
    EXPECT_EQ(datas().last(), QString("30/11/2028"));
}

TEST_OF(GeracaoTitulos, ConfirmedRowsBecomeTitlesWithTheirLedgerRowsAndTheLog) {
    // Code 2 of type 1: both rows start as cheques, and neither has a number yet.
    geracao.gera(serie("100", 2), 2, 1);
    ParcelaGerada p = *geracao.linha("NF123-1/2");
    p.numCheque = "850001";
    p.codBanco = 1;
    p.agencia = "0123";
    p.conta = "4567";
    p.praca = "POA";
    p.cnpjCpf = "123";
    p.emitente = "JOSÉ";
    p.codSitCh = 1;
    geracao.altera(p);
    // Row 1 has its number now, row 2 is still a cheque without one.
    EXPECT_TRUE(geracao.chequeSemNumero());
    p = *geracao.linha("NF123-2/2");
    p.codTpCob = 1;
    p.tipoCob = 0;
    // The number is put in the work row, but a title whose type is 0 is stored with its cheque
    // columns NULL, as the second expected row shows.
    p.numCheque = "IGNORADO";
    geracao.altera(p);
    EXPECT_FALSE(geracao.chequeSemNumero());
    EXPECT_FALSE(geracao.algumJaCadastrado(kit.trMain(), 30));

    kit.trMain().ensureStarted();
    geracao.grava(kit.trMain(), serie("100", 2), "CASA ARAÚJO", FinanceiroKit::autor());
    kit.trMain().commitRetaining();
    const char* colunas = "CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, VLTIT, VLRESTA, CODVEND, "
                          "CODFIL, OBSTIT, OBSTITSIS, TPPAG, NUMCHEQUE, CODBANCO, EMITENTE, SITCH";
    // The titles and the ledger are compared with this same list, so grava must fill the shared
    // columns alike in both tables. Nothing has been paid, so VLRESTA equals VLTIT.
    const QStringList esperado{
        "CODCLI=30|CODTIT=NF123-1/2|STTIT=A|CODPAG=2|DTEMITIT=01/03/2026|DTVENTIT=05/03/2026|VLTIT=50|"
        "VLRESTA=50|CODVEND=7|CODFIL=1|OBSTIT=REF. BAIXA 12|OBSTITSIS=Gerado: 10/03/2026 09:30, pelo "
        "usuário: "
        "ANA|TPPAG=1|NUMCHEQUE=850001|CODBANCO=1|EMITENTE=JOSÉ|SITCH=1",
        "CODCLI=30|CODTIT=NF123-2/2|STTIT=A|CODPAG=1|DTEMITIT=01/03/2026|DTVENTIT=04/04/2026|VLTIT=50|"
        "VLRESTA=50|CODVEND=7|CODFIL=1|OBSTIT=REF. BAIXA 12|OBSTITSIS=Gerado: 10/03/2026 09:30, pelo "
        "usuário: "
        "ANA|TPPAG=0|NUMCHEQUE=<null>|CODBANCO=<null>|EMITENTE=<null>|SITCH=<null>",
    };
    EXPECT_EQ(kit.linhasMain(QString("SELECT %1 FROM TBTITULOR ORDER BY CODTIT").arg(colunas)), esperado);
    EXPECT_EQ(kit.linhasMain(QString("SELECT %1 FROM TBMOVIR ORDER BY GERADOR").arg(colunas)), esperado);
    EXPECT_EQ(kit.linhasMain("SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO"),
              QStringList{"TPACAO=14|OBSACAO=Gerou 2 tít./cheques para o cli.: 30 - CASA ARAÚJO no total de "
                          ":100,00"});
    // Now every code of the series is taken, for this client and any other.
    EXPECT_TRUE(geracao.algumJaCadastrado(kit.trMain(), 30));
    EXPECT_TRUE(geracao.algumJaCadastrado(kit.trMain(), 31));
}

TEST_OF(GeracaoTitulos, ACodeInTheClientsLedgerRefusesTheSeries) {
    geracao.gera(serie("100", 3), 1, 0);
    kit.sqlMain("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT) VALUES (30, 'NF123-3/3', 'B')");
    EXPECT_TRUE(geracao.algumJaCadastrado(kit.trMain(), 30));
    // In the ledger a code counts only against its own client, while in the titles, as the test
    // above shows, it is taken for another client too.
    EXPECT_FALSE(geracao.algumJaCadastrado(kit.trMain(), 31));
}

TEST_OF(GeracaoTitulos, AFailureInTheMiddleLeavesNothingOfTheSeries) {
    geracao.gera(serie("100", 3), 1, 0);
    // The second row names a charge type that is not there: its insert fails.
    ParcelaGerada p = *geracao.linha("NF123-2/3");
    p.codTpCob = 99;
    geracao.altera(p);
    // Taken before the attempt to show that a failed grava leaves the work rows alone, so the
    // series can be corrected and confirmed again.
    const QStringList trabalho = kit.linhasLocal("SELECT * FROM TBGERATIT ORDER BY NRPARC");
    kit.trMain().ensureStarted();
    EXPECT_THROW(geracao.grava(kit.trMain(), serie("100", 3), "CASA ARAÚJO", FinanceiroKit::autor()),
                 DbError);
    // The rollback is the caller's part. The counts are read from another connection, so they
    // would also show a row that grava had committed by itself.
    kit.trMain().rollbackRetaining();
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBTITULOR"), QStringList{"N=0"});
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBMOVIR"), QStringList{"N=0"});
    EXPECT_EQ(kit.linhasLocal("SELECT * FROM TBGERATIT ORDER BY NRPARC"), trabalho);
}

} // namespace
