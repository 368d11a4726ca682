/*
 * Runs the settlement of a client's open titles, and the discount on a single title, against a
 * test database and compares the rows left behind. Titles are written straight into the tables,
 * listed through titulosAbertos, and handed to executa with the money received, which it spends in
 * the order of the list. The helpers then read back the ledger TBMOVIR, the open titles TBTITULOR,
 * the commissions and the user log as text. The listing is part of the input: if a title in it no
 * longer matches the table, the whole run is refused, so tests take a new listing after a
 * successful run.
 */
#include "finance/BaixaTitulos.h"
#include "finance/FinanceiroKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Ten days after kVenceu, which keeps the sums easy to follow: 1 % a day on 100.00 makes 10.00 of
// interest.
const QDate kPagamento(2026, 4, 11);
const QDate kVenceu(2026, 4, 1);   // 10 days late on the payment date
const QDate kAVencer(2026, 5, 1);  // not due yet
const QDate kAVencer2(2026, 5, 2); // not due yet, after kAVencer

// The terms of a title written straight into the tables, as an include leaves it.
struct NovoTitulo {
    QString codTit;
    double valor = 100;
    QDate vencimento = kAVencer;
    int tpCalcJur = 0;
    // With tpCalcJur 0 this is a percentage of the amount owed for each day late.
    double fatJuros = 0;
    // With 1, fatMulta is an amount of money: 5 adds 5.00 to a late title.
    int tpCalcMulta = 0;
    double fatMulta = 0;
    // The percentage for the seller's commission. With 0 the run writes no commission entry for
    // the title.
    double percComissao = 0;
    int codCli = 30;
    // A negative number means that the title still owes its full value, which leaves 0 usable as a
    // real remainder.
    double resta = -1; // VLRESTA when it differs from the value
};

class BaixaTitulosTest : public testing::Test {
protected:
    // Has to be declared before db. Members are built in this order and db attaches to the file
    // kit provides; they are destroyed in reverse, so db goes before the kit.
    FinanceiroKit kit;
    Database db = Database::attach(kit.mainPath());
    ContextoBaixa ctx{30, "CASA ARAÚJO", 5, "ANA"};

    BaixaTitulosTest() {
        // The user named in ctx, whose code and name the expected log and ledger texts carry.
        kit.sqlMain("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (5, 'ANA')");
        // One day after kPagamento, so the rows show which date was used: settlements carry the
        // payment date 11/04, discounts today's date 12/04.
        ctx.hoje = QDate(2026, 4, 12);
    }

    // Inserts through the same routine that creates titles, so besides the row in TBTITULOR there
    // is a creation row with STTIT 'A' in TBMOVIR. That is why the ledger helpers filter on 'B'.
    void titulo(const NovoTitulo& n) {
        kit.trMain().ensureStarted();
        TitulosReceber::insereTitulo(kit.trMain(),
                                     Colunas{{"CODCLI", n.codCli},
                                             {"CODTIT", n.codTit},
                                             {"STTIT", "A"},
                                             {"CODPAG", 1},
                                             {"DTEMITIT", QDate(2026, 3, 1)},
                                             {"DTVENTIT", n.vencimento},
                                             {"VLTIT", n.valor},
                                             {"VLRESTA", n.resta < 0 ? n.valor : n.resta},
                                             {"CODVEND", 7},
                                             {"TPCALCJUR", n.tpCalcJur},
                                             {"TPCALCMULTA", n.tpCalcMulta},
                                             {"FATJUROS", n.fatJuros},
                                             {"FATMULTA", n.fatMulta},
                                             {"OBSTIT", "OBS " + n.codTit},
                                             {"OBSTITSIS", "Incluído: 01/03/2026 09:00, pelo usuário: ANA"},
                                             {"TPPAG", 0},
                                             {"CODFIL", 1},
                                             {"CODPEDIDO", "PED-" + n.codTit},
                                             {"NOSSONUMERO", "NN" + n.codTit},
                                             {"PERCCOMISSAOLIQ", n.percComissao},
                                             {"CODBANCOBOL", 0}});
        // The code under test works through db, a connection of its own, and can see the title
        // only once it is committed.
        kit.trMain().commitRetaining();
    }

    // The client's work list as the screen lists it, every title selected.
    EntradaBaixa entrada(std::vector<FormaRecebida> formas, double percJuros = 0, double percMulta = 0) {
        EntradaBaixa e;
        // Listed anew on each call, so a second call in one test picks up the amounts left by the
        // first run.
        e.titulos = BaixaTitulos::titulosAbertos(db, 30, {});
        for (TituloBaixa& t : e.titulos)
            t.selecionado = true;
        e.pagamento = kPagamento;
        // Percentages of the interest and of the fine to forgive; the principal is not touched by
        // them.
        e.percDescJuros = percJuros;
        e.percDescMulta = percMulta;
        e.formas = std::move(formas);
        return e;
    }
    // One form of payment. The 0 in the second place makes it count as parteVista, where a 1 would
    // count as partePrazo. The amount is written with a decimal comma.
    static std::vector<FormaRecebida> dinheiro(const char* valor) { return {{1, 0, *Money::parse(valor)}}; }

    // Ordering by GERADOR returns the rows in the order they were written, so the expected lists
    // also check the order in which titles are settled.
    QStringList razaoB() {
        return kit.linhasMain(
            "SELECT CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, DTPAGTIT, VLTIT, VLRESTA, VLPAGTIT, "
            "VLJUROSBAIXA, VLMULTABAIXA, VALDESCONTO, TPCALCJUR, TPCALCMULTA, FATJUROS, FATMULTA, OBSTIT, "
            "OBSTITSIS, TPPAG, SITCH, CODFIL, CODPEDIDO, CODVEND, NOSSONUMERO, CODBANCOBOL FROM TBMOVIR "
            "WHERE STTIT='B' ORDER BY GERADOR");
    }
    // The amounts of the settlement rows only.
    QStringList valoresB() {
        return kit.linhasMain(
            "SELECT CODTIT, VLTIT, VLPAGTIT, VLRESTA, VLJUROSBAIXA, VLMULTABAIXA, VALDESCONTO, "
            "OBSTITSIS FROM TBMOVIR WHERE STTIT='B' ORDER BY GERADOR");
    }
    // Shows open titles alone: one settled in full is deleted from this table, and its history
    // remains in TBMOVIR.
    QStringList titulos() {
        return kit.linhasMain(
            "SELECT CODCLI, CODTIT, STTIT, VLTIT, VLRESTA, VLPAGTIT, DTPAGTIT FROM TBTITULOR "
            "ORDER BY CODCLI, CODTIT");
    }
    QStringList comissoes() {
        return kit.linhasMain("SELECT NRDOCUMENTO, DTLANCAMENTO, ORIGEM, CODUSU, VALORCOMISSAO, INFSISTEMA, "
                              "CODVEND, CODPEDIDOTIT, CODCLI, NOMECLI, CODREP, FATCOM FROM TBCOMISSAOVEND "
                              "ORDER BY NRDOCUMENTO");
    }
    QStringList logs() { return kit.linhasMain("SELECT CODUSUARIO, TPACAO, OBSACAO FROM TBLOGUSUARIO"); }
    // Everything a run may write, for the cases that must leave it all as it was.
    QStringList tudo() {
        // Selects all columns, so a change to one that no other helper reads would also show up.
        QStringList t = kit.linhasMain("SELECT * FROM TBMOVIR ORDER BY GERADOR");
        t << kit.linhasMain("SELECT * FROM TBTITULOR ORDER BY CODCLI, CODTIT") << comissoes() << logs();
        return t;
    }
};

// --- the listing ---

TEST_OF(BaixaTitulos, ListsOpenTitlesOfTheClientByDueDateWithTheAmountOwed) {
    titulo({.codTit = "B", .valor = 200, .vencimento = kAVencer2});
    titulo({.codTit = "A", .valor = 100, .vencimento = kAVencer2, .fatJuros = 0.5, .percComissao = 5});
    // Already paid in part: it is worth 300.00 but owes 120.00, and the listing must give both
    // amounts.
    titulo({.codTit = "C", .valor = 300, .vencimento = kVenceu, .resta = 120});
    titulo({.codTit = "D", .valor = 50, .codCli = 31});
    // Status 'P' still counts as open and is listed, whereas 'R' below is not.
    kit.sqlMain("UPDATE TBTITULOR SET STTIT='P' WHERE CODTIT='C'");
    titulo({.codTit = "R", .valor = 70});
    kit.sqlMain("UPDATE TBTITULOR SET STTIT='R' WHERE CODTIT='R'");

    const std::vector<TituloBaixa> lista = BaixaTitulos::titulosAbertos(db, 30, {});
    QStringList vistos;
    for (const TituloBaixa& t : lista)
        vistos << QString("%1 %2 %3 %4 %5 %6")
                      .arg(t.codTit, t.vlTit.toString(), t.devido.toString(),
                           t.vencimento.toString(Qt::ISODate))
                      .arg(t.fatJuros)
                      .arg(t.percComissaoLiq);
    // C comes first by due date. A and B fall due on the same day and are ordered by code,
    // although B was inserted first. D belongs to another client.
    EXPECT_EQ(vistos, QStringList({"C 300,00 120,00 2026-04-01 0 0", "A 100,00 100,00 2026-05-02 0.5 5",
                                   "B 200,00 200,00 2026-05-02 0 0"}));
}

TEST_OF(BaixaTitulos, ListingFilters) {
    titulo({.codTit = "BOLETO", .vencimento = kVenceu});
    titulo({.codTit = "CH1", .vencimento = kAVencer});
    titulo({.codTit = "CH2", .vencimento = kAVencer2});
    // TPPAG 1 is what the cheques filter looks at; BOLETO keeps the 0 given by titulo.
    kit.sqlMain("UPDATE TBTITULOR SET TPPAG=1, CODPAG=2, NUMCHEQUE='850001' WHERE CODTIT='CH1'");
    kit.sqlMain("UPDATE TBTITULOR SET TPPAG=1, CODPAG=2, NUMCHEQUE='850002' WHERE CODTIT='CH2'");
    struct Caso {
        const char* nome;
        FiltroBaixa filtro;
        QStringList codigos;
    };
    // A filter: cheque number, cheques only, and the period when both dates are given.
    auto filtro = [](QString numCheque, bool soCheques, QDate ini = {}, QDate fim = {}) {
        // The third field switches the period on and is taken from the first date, so leaving both
        // dates out turns the period filter off.
        return FiltroBaixa{numCheque, soCheques, ini.isValid(), ini, fim};
    };
    // Spaces around the cheque number are ignored. Both ends of the period are included, since
    // BOLETO falls due on its first day and CH1 on its last. Filters combine: the period that
    // holds just BOLETO gives nothing when cheques are asked for.
    const Caso casos[] = {
        {"nenhum", filtro("", false), {"BOLETO", "CH1", "CH2"}},
        {"cheques", filtro("", true), {"CH1", "CH2"}},
        {"número do cheque", filtro(" 850002 ", false), {"CH2"}},
        {"cheque inexistente", filtro("999", false), {}},
        {"período", filtro("", false, kVenceu, kAVencer), {"BOLETO", "CH1"}},
        {"período sem cheques", filtro("", true, kVenceu, kVenceu), {}},
    };
    for (const Caso& c : casos) {
        QStringList vistos;
        for (const TituloBaixa& t : BaixaTitulos::titulosAbertos(db, 30, c.filtro))
            vistos << t.codTit;
        EXPECT_EQ(vistos, c.codigos) << c.nome;
    }
}

// --- the run, row by row ---

TEST_OF(BaixaTitulos, SeveralTitlesSettledInFull) {
    titulo({.codTit = "T1", .valor = 100, .vencimento = kAVencer});
    titulo({.codTit = "T2", .valor = 200, .vencimento = kAVencer2});
    // Another client's title, there to show that the run leaves it alone.
    titulo({.codTit = "OUTRO", .valor = 50, .codCli = 31});
    std::vector<std::pair<int, int>> passos;
    const ResultadoBaixa r =
        BaixaTitulos::executa(db, ctx, entrada(dinheiro("300")), [&](int feitos, int total) {
            passos.push_back({feitos, total});
        });
    ASSERT_FALSE(r.recusa);
    EXPECT_EQ(r.referencia, "REF. AOS TIT/CH.: T1, T2");
    // Progress is reported after each title, with the number done and the number to do.
    EXPECT_EQ(passos, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The row copies the title's terms, note, order and seller, and adds the payment: VLPAGTIT is
    // the principal paid, VLRESTA what is left of it, and DTPAGTIT the payment date.
    EXPECT_EQ(
        razaoB(),
        QStringList({"CODCLI=30|CODTIT=T1|STTIT=B|CODPAG=1|DTEMITIT=01/03/2026|DTVENTIT=01/05/2026|"
                     "DTPAGTIT=11/04/2026|VLTIT=100|VLRESTA=0|VLPAGTIT=100|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                     "VALDESCONTO=0|TPCALCJUR=0|TPCALCMULTA=0|FATJUROS=0|FATMULTA=0|OBSTIT=OBS T1|"
                     "OBSTITSIS=Baixado em 11/04/2026 por ANA|TPPAG=0|SITCH=0|CODFIL=1|CODPEDIDO=PED-T1|"
                     "CODVEND=7|NOSSONUMERO=NNT1|CODBANCOBOL=0",
                     "CODCLI=30|CODTIT=T2|STTIT=B|CODPAG=1|DTEMITIT=01/03/2026|DTVENTIT=02/05/2026|"
                     "DTPAGTIT=11/04/2026|VLTIT=200|VLRESTA=0|VLPAGTIT=200|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                     "VALDESCONTO=0|TPCALCJUR=0|TPCALCMULTA=0|FATJUROS=0|FATMULTA=0|OBSTIT=OBS T2|"
                     "OBSTITSIS=Baixado em 11/04/2026 por ANA|TPPAG=0|SITCH=0|CODFIL=1|CODPEDIDO=PED-T2|"
                     "CODVEND=7|NOSSONUMERO=NNT2|CODBANCOBOL=0"}));
    // T1 and T2 are gone from the open titles; only the other client's title remains, unchanged.
    EXPECT_EQ(
        titulos(),
        QStringList({"CODCLI=31|CODTIT=OUTRO|STTIT=A|VLTIT=50|VLRESTA=50|VLPAGTIT=<null>|DTPAGTIT=<null>"}));
    EXPECT_EQ(comissoes(), QStringList());
    // One entry for the whole run, with the total received rather than an amount per title.
    EXPECT_EQ(logs(), QStringList({"CODUSUARIO=5|TPACAO=14|OBSACAO=Baixou tít. Cliente: 30 - CASA ARAÚJO "
                                   "Valor baixa: 300,00"}));
}

TEST_OF(BaixaTitulos, OneInFullAndTheNextInPart) {
    titulo({.codTit = "T1", .valor = 100, .vencimento = kAVencer});
    titulo({.codTit = "T2", .valor = 200, .vencimento = kAVencer2});
    const ResultadoBaixa r = BaixaTitulos::executa(db, ctx, entrada(dinheiro("150")));
    ASSERT_FALSE(r.recusa);
    // 100.00 goes to T1 and the remaining 50.00 to T2. In a settlement row VLTIT is the principal
    // paid by that row, not the face value, which is why T2 shows 50 and 150 left. The system note
    // also words a part payment differently from a full one.
    EXPECT_EQ(valoresB(),
              QStringList({"CODTIT=T1|VLTIT=100|VLPAGTIT=100|VLRESTA=0|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                           "VALDESCONTO=0|OBSTITSIS=Baixado em 11/04/2026 por ANA",
                           "CODTIT=T2|VLTIT=50|VLPAGTIT=50|VLRESTA=150|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                           "VALDESCONTO=0|OBSTITSIS=Baixando em: 11/04/2026, por: ANA"}));
    // A title paid in part stays open with status 'P' and its face value of 200; VLRESTA drops to
    // 150.
    EXPECT_EQ(
        titulos(),
        QStringList({"CODCLI=30|CODTIT=T2|STTIT=P|VLTIT=200|VLRESTA=150|VLPAGTIT=50|DTPAGTIT=11/04/2026"}));
}

TEST_OF(BaixaTitulos, PartPaymentSplitsTheTitlesOwnInterestAndCommissionsFollowWhatCameIn) {
    // 100.00 owed, 1 % a day for 10 days: 110.00 due each. 165.00 settles the first
    // (110.00) and pays 55.00 of the second: 50.00 principal, 5.00 interest.
    titulo({.codTit = "T1", .valor = 100, .vencimento = kVenceu, .fatJuros = 1, .percComissao = 5});
    titulo({.codTit = "T2", .valor = 100, .vencimento = kVenceu, .fatJuros = 1, .percComissao = 5});
    const ResultadoBaixa r = BaixaTitulos::executa(db, ctx, entrada(dinheiro("165")));
    ASSERT_FALSE(r.recusa);
    // The second title owes 110.00 and receives 55.00, half of it, so principal and interest are
    // both halved. VLPAGTIT leaves the interest out: it stands in VLJUROSBAIXA.
    EXPECT_EQ(valoresB(),
              QStringList({"CODTIT=T1|VLTIT=100|VLPAGTIT=100|VLRESTA=0|VLJUROSBAIXA=10|VLMULTABAIXA=0|"
                           "VALDESCONTO=0|OBSTITSIS=Baixado em 11/04/2026 por ANA",
                           "CODTIT=T2|VLTIT=50|VLPAGTIT=50|VLRESTA=50|VLJUROSBAIXA=5|VLMULTABAIXA=0|"
                           "VALDESCONTO=0|OBSTITSIS=Baixando em: 11/04/2026, por: ANA"}));
    EXPECT_EQ(
        titulos(),
        QStringList({"CODCLI=30|CODTIT=T2|STTIT=P|VLTIT=100|VLRESTA=50|VLPAGTIT=50|DTPAGTIT=11/04/2026"}));
    // The title settled in full earns 5 % of 110.00, interest included, which is 5.50. The part
    // payment earns 5 % of the 50.00 of principal, which is 2.50, and its text says that the
    // settlement was partial.
    EXPECT_EQ(
        comissoes(),
        QStringList({"NRDOCUMENTO=T1|DTLANCAMENTO=11/04/2026|ORIGEM=1|CODUSU=5|VALORCOMISSAO=5,5|"
                     "INFSISTEMA=TITULO BAIXADO NR.: T1|CODVEND=7|CODPEDIDOTIT=PED-T1|CODCLI=30|"
                     "NOMECLI=CASA ARAÚJO|CODREP=<null>|FATCOM=<null>",
                     "NRDOCUMENTO=T2|DTLANCAMENTO=11/04/2026|ORIGEM=1|CODUSU=5|VALORCOMISSAO=2,5|"
                     "INFSISTEMA=BAIXA PARCIAL DO TITULO NR.: T2|CODVEND=7|CODPEDIDOTIT=PED-T2|CODCLI=30|"
                     "NOMECLI=CASA ARAÚJO|CODREP=<null>|FATCOM=<null>"}));
}

TEST_OF(BaixaTitulos, DiscountsOnInterestAndFineAreRecordedOnTheRows) {
    // Each: 100.00 owed, interest 10.00, fine 5.00 (a value); half the interest and
    // all the fine forgiven: 105.00 due. 157.50 settles the first and pays half of
    // the second.
    titulo({.codTit = "T1", .vencimento = kVenceu, .fatJuros = 1, .tpCalcMulta = 1, .fatMulta = 5});
    titulo({.codTit = "T2", .vencimento = kVenceu, .fatJuros = 1, .tpCalcMulta = 1, .fatMulta = 5});
    const ResultadoBaixa r = BaixaTitulos::executa(db, ctx, entrada(dinheiro("157,5"), 50, 100));
    ASSERT_FALSE(r.recusa);
    // Interest and fine are recorded before the discount, and VALDESCONTO holds what was forgiven:
    // 100 + 10 + 5 - 10 = 105.00 for T1. The 52.50 left is half of what T2 owes, so each of its
    // parts is halved: 50 + 5 + 2.50 - 5 = 52.50.
    EXPECT_EQ(valoresB(),
              QStringList({"CODTIT=T1|VLTIT=100|VLPAGTIT=100|VLRESTA=0|VLJUROSBAIXA=10|VLMULTABAIXA=5|"
                           "VALDESCONTO=10|OBSTITSIS=Baixado em 11/04/2026 por ANA",
                           "CODTIT=T2|VLTIT=50|VLPAGTIT=50|VLRESTA=50|VLJUROSBAIXA=5|VLMULTABAIXA=2,5|"
                           "VALDESCONTO=5|OBSTITSIS=Baixando em: 11/04/2026, por: ANA"}));
    EXPECT_EQ(
        titulos(),
        QStringList({"CODCLI=30|CODTIT=T2|STTIT=P|VLTIT=100|VLRESTA=50|VLPAGTIT=50|DTPAGTIT=11/04/2026"}));
}

TEST_OF(BaixaTitulos, AResidueUnderOneCentClosesTheTitleAndOnlyThatOne) {
    titulo({.codTit = "T1", .valor = 100.005});
    // This title and the next one also owe less than a cent. One is the client's own but not
    // selected, the other belongs to another client; neither may be swept away with T1.
    titulo({.codTit = "NAOSEL", .valor = 0.003, .vencimento = kAVencer2});
    titulo({.codTit = "OUTRO", .valor = 0.004, .codCli = 31});
    EntradaBaixa e = entrada(dinheiro("100"));
    for (TituloBaixa& t : e.titulos)
        t.selecionado = t.codTit == "T1";
    const ResultadoBaixa r = BaixaTitulos::executa(db, ctx, e);
    ASSERT_FALSE(r.recusa);
    // 100.00 against 100.005 counts as a part payment, so the row keeps the remainder of 0.005 and
    // the wording of a partial settlement.
    EXPECT_EQ(valoresB(),
              QStringList({"CODTIT=T1|VLTIT=100|VLPAGTIT=100|VLRESTA=0,005|VLJUROSBAIXA=0|"
                           "VLMULTABAIXA=0|VALDESCONTO=0|OBSTITSIS=Baixando em: 11/04/2026, por: ANA"}));
    // T1 is nevertheless closed, because what remains of it is below one cent. The two small
    // titles that were not part of the run stay open.
    EXPECT_EQ(
        titulos(),
        QStringList(
            {"CODCLI=30|CODTIT=NAOSEL|STTIT=A|VLTIT=0,003|VLRESTA=0,003|VLPAGTIT=<null>|DTPAGTIT=<null>",
             "CODCLI=31|CODTIT=OUTRO|STTIT=A|VLTIT=0,004|VLRESTA=0,004|VLPAGTIT=<null>|DTPAGTIT=<null>"}));
}

TEST_OF(BaixaTitulos, MoneyBeyondEveryTitleIsRecordedAgainstNone) {
    titulo({.codTit = "T1", .valor = 100});
    titulo({.codTit = "T2", .valor = 200, .vencimento = kAVencer2});
    const ResultadoBaixa r =
        BaixaTitulos::executa(db, ctx, entrada({{1, 0, Money(400)}, {2, 1, Money(100)}}));
    ASSERT_FALSE(r.recusa);
    // 500.00 came in for 300.00 owed. The extra 200.00 is returned in sobra, and T2 is settled for
    // exactly its own amount.
    EXPECT_EQ(r.sobra, Money(200));
    // The split by kind of payment covers all the money received, surplus included: 400 + 100 =
    // 500. The log entry below states the same total.
    EXPECT_EQ(r.parteVista, Money(400));
    EXPECT_EQ(r.partePrazo, Money(100));
    EXPECT_EQ(valoresB(),
              QStringList({"CODTIT=T1|VLTIT=100|VLPAGTIT=100|VLRESTA=0|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                           "VALDESCONTO=0|OBSTITSIS=Baixado em 11/04/2026 por ANA",
                           "CODTIT=T2|VLTIT=200|VLPAGTIT=200|VLRESTA=0|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                           "VALDESCONTO=0|OBSTITSIS=Baixado em 11/04/2026 por ANA"}));
    EXPECT_EQ(titulos(), QStringList());
    EXPECT_EQ(logs(), QStringList({"CODUSUARIO=5|TPACAO=14|OBSACAO=Baixou tít. Cliente: 30 - CASA ARAÚJO "
                                   "Valor baixa: 500,00"}));
}

TEST_OF(BaixaTitulos, CommissionEntryCutsTheClientNameTo50) {
    titulo({.codTit = "T1", .valor = 100, .percComissao = 2});
    // 48 letters and then accented ones, so that the limit of 50 falls among characters that take
    // two bytes in UTF-8. Both Ç and Ã must survive, which shows that the cut counts characters
    // and not bytes.
    ctx.nomeCli = QString(48, QChar('N')) + "ÇÃO FINAL";
    ASSERT_FALSE(BaixaTitulos::executa(db, ctx, entrada(dinheiro("100"))).recusa);
    EXPECT_EQ(kit.linhasMain("SELECT VALORCOMISSAO, NOMECLI FROM TBCOMISSAOVEND"),
              QStringList({"VALORCOMISSAO=2|NOMECLI=" + QString(48, QChar('N')) + "ÇÃ"}));
}

TEST_OF(BaixaTitulos, FaceValueEqualsTheSettlementRowsPlusWhatIsStillOwed) {
    // Allows user 5 to give up to 10 % on this option. Without this row the discount below would
    // be refused.
    kit.sqlMain("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES (5, '03.01.02.01', 'S', 10)");
    titulo({.codTit = "T1", .valor = 250});
    ASSERT_FALSE(BaixaTitulos::aplicaDesconto(db, ctx, "T1", 10).recusa);
    ASSERT_FALSE(BaixaTitulos::executa(db, ctx, entrada(dinheiro("100"))).recusa);
    // entrada lists again here. The listing used for the first payment shows 225.00 owed and would
    // be refused, since the title now owes 125.00.
    ASSERT_FALSE(BaixaTitulos::executa(db, ctx, entrada(dinheiro("100"))).recusa);
    // Each row carries on from the one before: 250 less 25 of discount, less 100, less 100, leaves
    // 25.
    EXPECT_EQ(kit.linhasMain("SELECT CODTIT, VLTIT, VLRESTA FROM TBMOVIR ORDER BY GERADOR"),
              QStringList({"CODTIT=T1|VLTIT=250|VLRESTA=250", "CODTIT=T1|VLTIT=25|VLRESTA=225",
                           "CODTIT=T1|VLTIT=100|VLRESTA=125", "CODTIT=T1|VLTIT=100|VLRESTA=25"}));
    // The rule that the ledger has to keep: the VLTIT of the settlement rows, 25 + 100 + 100, plus
    // the VLRESTA of the latest one, 25, gives the face value of 250. RDB$DATABASE has a single
    // row, so the subqueries come back as one line.
    EXPECT_EQ(kit.linhasMain("SELECT (SELECT SUM(VLTIT) FROM TBMOVIR WHERE STTIT='B') + "
                             "(SELECT VLRESTA FROM TBMOVIR WHERE GERADOR=(SELECT MAX(GERADOR) FROM TBMOVIR "
                             "WHERE STTIT='B')) AS SOMA, (SELECT VLTIT FROM TBMOVIR WHERE STTIT='A') AS FACE "
                             "FROM RDB$DATABASE"),
              QStringList({"SOMA=250|FACE=250"}));
    // VLPAGTIT holds the last payment of 100, not the 200 paid so far.
    EXPECT_EQ(
        titulos(),
        QStringList({"CODCLI=30|CODTIT=T1|STTIT=P|VLTIT=250|VLRESTA=25|VLPAGTIT=100|DTPAGTIT=11/04/2026"}));
}

// --- refusals: nothing written ---

TEST_OF(BaixaTitulos, RefusalsWriteNothing) {
    titulo({.codTit = "T1", .valor = 100});
    struct Caso {
        const char* nome;
        std::function<void(EntradaBaixa&)> muda;
        QString texto;
    };
    // Each case spoils one thing in an entry that would otherwise be accepted. An empty list, a
    // zero total and a negative total all get the same message.
    const Caso casos[] = {
        {"sem valor", [](EntradaBaixa& e) { e.formas.clear(); }, "Informe Valor Pago válido."},
        {"valor zero",
         [](EntradaBaixa& e) {
             e.formas = {{1, 0, Money()}};
         },
         "Informe Valor Pago válido."},
        {"valor negativo",
         [](EntradaBaixa& e) {
             e.formas = {{1, 0, Money(-5)}};
         },
         "Informe Valor Pago válido."},
        {"nenhum selecionado", [](EntradaBaixa& e) { e.titulos[0].selecionado = false; },
         "Selecione pelo menos um título para baixa."},
    };
    // Taken once for all the cases, because none of them may write anything.
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        EntradaBaixa e = entrada(dinheiro("100"));
        c.muda(e);
        const ResultadoBaixa r = BaixaTitulos::executa(db, ctx, e);
        ASSERT_TRUE(r.recusa) << c.nome;
        EXPECT_EQ(r.recusa->texto, c.texto) << c.nome;
        EXPECT_EQ(tudo(), antes) << c.nome;
    }
}

TEST_OF(BaixaTitulos, ATitleChangedElsewhereSinceTheListingRefusesTheWholeRun) {
    struct Caso {
        const char* nome;
        const char* sql;
    };
    // The changes are made to T2, the second title, while T1 stays valid, so the refusal must also
    // hold back T1. They cover the amount owed, the removal of the title, its due date and the
    // terms of interest and fine. Comparing just the amount would miss the last three.
    const Caso casos[] = {
        {"pago em parte", "UPDATE TBTITULOR SET STTIT='P', VLRESTA=60 WHERE CODTIT='T2'"},
        {"desconto", "UPDATE TBTITULOR SET VLRESTA=180 WHERE CODTIT='T2'"},
        {"baixado", "DELETE FROM TBTITULOR WHERE CODTIT='T2'"},
        {"vencimento", "UPDATE TBTITULOR SET DTVENTIT='2026-04-01' WHERE CODTIT='T2'"},
        {"juros", "UPDATE TBTITULOR SET FATJUROS=2 WHERE CODTIT='T2'"},
        {"multa", "UPDATE TBTITULOR SET TPCALCMULTA=1, FATMULTA=3 WHERE CODTIT='T2'"},
    };
    for (const Caso& c : casos) {
        // The previous case altered or deleted T2, so both titles are created afresh.
        kit.sqlMain("DELETE FROM TBTITULOR");
        kit.sqlMain("DELETE FROM TBMOVIR");
        titulo({.codTit = "T1", .valor = 100});
        titulo({.codTit = "T2", .valor = 200, .vencimento = kAVencer2});
        // Has to be taken before the change below, since the test depends on this listing being
        // out of date.
        const EntradaBaixa e = entrada(dinheiro("300"));
        kit.sqlMain(c.sql); // another workstation, committed
        // Taken after the other workstation's change, which must itself survive the refused run.
        const QStringList antes = tudo();
        const ResultadoBaixa r = BaixaTitulos::executa(db, ctx, e);
        ASSERT_TRUE(r.recusa) << c.nome;
        EXPECT_EQ(r.recusa->texto, "O título T2 foi alterado ou baixado em outro terminal. Nada foi gravado: "
                                   "liste os títulos novamente.")
            << c.nome;
        EXPECT_EQ(tudo(), antes) << c.nome;
    }
}

// A database failure at any write of the run leaves every table as it was.
TEST_OF(BaixaTitulos, AFailureInTheMiddleOfARunWritesNothing) {
    titulo({.codTit = "T1", .vencimento = kVenceu, .fatJuros = 1, .percComissao = 5});
    titulo({.codTit = "T2", .vencimento = kAVencer, .percComissao = 5});
    titulo({.codTit = "T3", .vencimento = kAVencer2, .percComissao = 5});
    db.executeImmediate("CREATE EXCEPTION E_FALHA_TESTE 'falha provocada'");
    // Counts how often the trigger fires, so that a chosen occurrence can be made to fail.
    db.executeImmediate("CREATE GENERATOR G_FALHA_TESTE");
    struct Caso {
        const char* tabela;
        const char* evento;
        int n; // the nth statement of that kind fails
    };
    // The numbers follow from what the run writes: three ledger rows, two deletions and one update
    // of titles, three commissions and one log entry. The last ledger row, the last commission and
    // the log are included, so that a failure near the end must also undo what came before.
    const Caso casos[] = {
        {"TBMOVIR", "INSERT", 1},        {"TBMOVIR", "INSERT", 2},      {"TBMOVIR", "INSERT", 3},
        {"TBTITULOR", "DELETE", 2},      {"TBTITULOR", "UPDATE", 1},    {"TBCOMISSAOVEND", "INSERT", 2},
        {"TBCOMISSAOVEND", "INSERT", 3}, {"TBLOGUSUARIO", "INSERT", 1},
    };
    // 260.00 in: T1 in full (110.00), T2 in full (100.00), 50.00 of T3.
    const EntradaBaixa e = entrada(dinheiro("260"));
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        const QString quando = QString("%1 %2 %3").arg(c.tabela, c.evento).arg(c.n);
        // Generators stand outside transactions, so a rollback does not turn the count back.
        // Without this reset the next case would start from a wrong number.
        db.executeImmediate("SET GENERATOR G_FALHA_TESTE TO 0");
        db.executeImmediate(
            QString("CREATE OR ALTER TRIGGER FALHA_TESTE FOR %1 ACTIVE BEFORE %2 POSITION 99 AS "
                    "BEGIN IF (GEN_ID(G_FALHA_TESTE, 1) = %3) THEN EXCEPTION E_FALHA_TESTE; END")
                .arg(c.tabela, c.evento)
                .arg(c.n));
        EXPECT_ANY_THROW(BaixaTitulos::executa(db, ctx, e)) << quando.toStdString();
        EXPECT_EQ(tudo(), antes) << quando.toStdString();
        // Removed before the next case, which may put it on another table, and before the final
        // run that has to succeed.
        db.executeImmediate("DROP TRIGGER FALHA_TESTE");
    }
    // And without the failure the same run goes through.
    ASSERT_FALSE(BaixaTitulos::executa(db, ctx, e).recusa);
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBMOVIR WHERE STTIT='B'"), QStringList({"N=3"}));
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBCOMISSAOVEND"), QStringList({"N=3"}));
}

// --- the discount on one title ---

TEST_OF(BaixaTitulos, DiscountOnOneTitleKeepsTheFaceValueAndRecordsALedgerRow) {
    // The limit of 15 % lies above the 10 % asked for, so the discount is allowed.
    kit.sqlMain("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES (5, '03.01.02.01', 'S', 15)");
    titulo({.codTit = "T1", .valor = 250, .vencimento = kVenceu});
    const DescontoTitulo d = BaixaTitulos::aplicaDesconto(db, ctx, "T1", 10);
    ASSERT_FALSE(d.recusa);
    // 10 % of the 250.00 owed is 25.00, which leaves 225.00.
    EXPECT_EQ(d.comDesconto, Money(225));
    EXPECT_EQ(d.desconto, Money(25));
    // Only VLRESTA changes. A discount is not a payment, so the status stays 'A' and the payment
    // fields stay empty.
    EXPECT_EQ(
        titulos(),
        QStringList({"CODCLI=30|CODTIT=T1|STTIT=A|VLTIT=250|VLRESTA=225|VLPAGTIT=<null>|DTPAGTIT=<null>"}));
    // The ledger row has the shape of a settlement, with VLTIT, VLPAGTIT and VALDESCONTO all at
    // 25. This is what lets the face value still add up from the rows. It is dated today, as no
    // payment date exists here.
    EXPECT_EQ(
        razaoB(),
        QStringList({"CODCLI=30|CODTIT=T1|STTIT=B|CODPAG=1|DTEMITIT=01/03/2026|DTVENTIT=01/04/2026|"
                     "DTPAGTIT=12/04/2026|VLTIT=25|VLRESTA=225|VLPAGTIT=25|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                     "VALDESCONTO=25|TPCALCJUR=0|TPCALCMULTA=0|FATJUROS=0|FATMULTA=0|OBSTIT=OBS T1|"
                     "OBSTITSIS=Desconto em: 12/04/2026, por: ANA|TPPAG=0|SITCH=0|CODFIL=1|"
                     "CODPEDIDO=PED-T1|CODVEND=7|NOSSONUMERO=NNT1|CODBANCOBOL=0"}));
    // The creation row keeps the face value.
    EXPECT_EQ(kit.linhasMain("SELECT VLTIT, VLRESTA FROM TBMOVIR WHERE STTIT='A'"),
              QStringList({"VLTIT=250|VLRESTA=250"}));
    EXPECT_EQ(logs(),
              QStringList({"CODUSUARIO=5|TPACAO=33|OBSACAO=Atrib. descto. para o tít.: T1, no valor de "
                           "25,00 (10,00%). Cli.: 30-CASA ARAÚJO"}));
}

TEST_OF(BaixaTitulos, DiscountOfTheWholeAmountSettlesTheTitle) {
    kit.sqlMain("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES (5, '03.01.02.01', 'S', 100)");
    // Face value and amount owed differ, to show which one the percentage applies to: 100 % takes
    // 40.00, not 80.00.
    titulo({.codTit = "T1", .valor = 80, .resta = 40});
    const DescontoTitulo d = BaixaTitulos::aplicaDesconto(db, ctx, "T1", 100);
    ASSERT_FALSE(d.recusa);
    // Tells the caller that the title has left the open titles, as it does when a payment settles
    // it in full.
    EXPECT_TRUE(d.remove);
    EXPECT_EQ(titulos(), QStringList());
    EXPECT_EQ(valoresB(),
              QStringList({"CODTIT=T1|VLTIT=40|VLPAGTIT=40|VLRESTA=0|VLJUROSBAIXA=0|VLMULTABAIXA=0|"
                           "VALDESCONTO=40|OBSTITSIS=Desconto em: 12/04/2026, por: ANA"}));
}

TEST_OF(BaixaTitulos, DiscountRefusalsWriteNothing) {
    titulo({.codTit = "T1", .valor = 250});
    titulo({.codTit = "T9", .valor = 90, .codCli = 31});
    struct Caso {
        const char* nome;
        double limite; // < 0: the user has no row for the option
        const char* titulo;
        double percentual;
        QString texto;
    };
    const QString acimaDoLimite = "Desconto no atribuído para o título maior que o permitido para o usuário.";
    // The limit of 150 lets 120 % pass the user's limit, so that the separate check against 100 is
    // what refuses it. A title of another client gets the same answer as one that does not exist.
    const Caso casos[] = {
        {"zero", 15, "T1", 0, "Informe um percentual de desconto."},
        {"negativo", 15, "T1", -3, "Informe um percentual de desconto."},
        {"acima do limite", 15, "T1", 15.5, acimaDoLimite},
        {"sem a opção", -1, "T1", 1, acimaDoLimite},
        {"acima de 100", 150, "T1", 120, "Informe valor entre 0 (zero) e 100 (cem) %."},
        {"título inexistente", 15, "XX", 5,
         "O título XX foi alterado ou baixado em outro terminal. Nada foi gravado: liste os títulos "
         "novamente."},
        {"título de outro cliente", 15, "T9", 5,
         "O título T9 foi alterado ou baixado em outro terminal. Nada foi gravado: liste os títulos "
         "novamente."},
    };
    for (const Caso& c : casos) {
        kit.sqlMain("DELETE FROM TBOPUSU");
        // A negative limit leaves the user without a row for the option, and then even 1 % is more
        // than allowed.
        if (c.limite >= 0)
            kit.sqlMain(QString("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES "
                                "(5, '03.01.02.01', 'S', %1)")
                            .arg(c.limite));
        const QStringList antes = tudo();
        const DescontoTitulo d = BaixaTitulos::aplicaDesconto(db, ctx, c.titulo, c.percentual);
        ASSERT_TRUE(d.recusa) << c.nome;
        EXPECT_EQ(d.recusa->texto, c.texto) << c.nome;
        EXPECT_EQ(tudo(), antes) << c.nome;
    }
}

} // namespace
