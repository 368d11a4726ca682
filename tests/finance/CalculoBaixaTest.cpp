/*
 * Checks the settlement arithmetic of CalculoBaixa by value alone: titles, payment forms and
 * percentages are built in memory and no database is touched. Small builders turn literal texts
 * into titles and forms, and resumo() folds each result into one line, so a table row states its
 * whole expected outcome as text. The settlement test then checks the ledger rows with exact Money
 * equality, which catches a lost fraction of a cent. The other tests cover the list totals, the
 * discount limits, the discount on a single title, and a chain of events where each payment starts
 * from what the previous one left.
 */
#include "finance/CalculoBaixa.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <ostream>

using namespace velmora;

// Must stay at global scope: GoogleTest finds PrintTo by argument-dependent lookup in the
// namespace of QString, so inside the unnamed namespace it would not be picked up and failures
// would show the string as a sequence of characters. Being static, it is private to this source
// file.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Due date of every title tit() builds. Rows give the payment date as an offset from it, so a
// positive offset is also the number of days late, while -5 gives 0 days.
const QDate kVenc(2026, 3, 10);

// The parse result is dereferenced unchecked, so the text has to be a well-formed amount with a
// decimal comma. Fractions below one cent are accepted: "100,005" and "99,995" are used on
// purpose.
Money m(const char* texto) {
    return *Money::parse(QString::fromUtf8(texto));
}

// Cents as the screen shows them; a value with more decimals shows all four, so that
// a residue below one cent cannot hide.
QString txt(Money v) {
    // The raw value counts ten-thousandths, so a remainder modulo 100 means a part below one cent.
    // 0,005 has raw 50 and comes out as "0,0050", where two decimals would have dropped the
    // residue.
    if (v.raw() % 100 == 0) return v.toString();
    return QString::number(v.toDouble(), 'f', 4).replace('.', ',');
}

// Type 0 reads the factor as a percentage of the amount owed, type 1 as an amount; interest counts
// per day late, the fine once. With 200,00 owed, 1% interest and a 2% fine, one day gives 2,00 and
// 4,00; with type 1, 0.5 a day over 30 days gives 15,00 and a fine of 5 stays 5,00. The defaults
// charge nothing.
TituloBaixa tit(const char* cod, const char* devido, int tpJ = 0, double fJ = 0, int tpM = 0, double fM = 0,
                bool sel = true) {
    TituloBaixa t;
    t.codTit = QString::fromUtf8(cod);
    t.devido = m(devido);
    // Face value and amount owed start equal; jaPagoEmParte() pulls them apart for titles that
    // already had a payment.
    t.vlTit = t.devido;
    t.vencimento = kVenc;
    t.tpCalcJur = tpJ;
    t.fatJuros = fJ;
    t.tpCalcMulta = tpM;
    t.fatMulta = fM;
    t.selecionado = sel;
    return t;
}

// The base of the commission depends on the outcome. At 5%, a title settled for 110,00 with
// interest yields 5,50 on the whole total, while a partial that credits 50,00 yields 2,50 on the
// credit alone.
TituloBaixa comComissao(TituloBaixa t, double perc) {
    t.percComissaoLiq = perc;
    return t;
}

// Raises only the face value and leaves the amount owed as given. With 40,00 owed on a face of
// 100,00, ten days at 1% must give 4,00 of interest, not 10,00.
TituloBaixa jaPagoEmParte(TituloBaixa t, const char* face) {
    t.vlTit = m(face);
    return t;
}

// The second field is the kind that decides which part the amount joins: 0 here for cash, 1 in
// prazo() for deferred. Any kind still counts as money received, as the row with kind 2 shows: its
// 20,00 helps settle the title but enters neither part.
FormaRecebida vista(const char* v) {
    return {1, 0, m(v)};
}
FormaRecebida prazo(const char* v) {
    return {2, 1, m(v)};
}

// One line per selected title: what the run does to it.
QString resumo(const BaixaTitulo& b) {
    // Indexed by the numeric value of Situacao, so these names must follow the order of that
    // enumeration; reordering it would mislabel the summaries.
    static const char* const nomes[] = {"quitado", "parcial", "intocado"};
    QString s = b.codTit + " " + nomes[int(b.situacao)] + " " + QString::number(b.atraso) + "d j" +
                txt(b.juros) + " m" + txt(b.multa);
    // An untouched title still shows its lateness and charges, but has no payment figures to
    // print.
    if (b.situacao == BaixaTitulo::Situacao::NaoAlcancado) return s;
    s += " total " + txt(b.totalTitulo) + " -> cred " + txt(b.creditado) + " jp " + txt(b.jurosPago) +
         " mp " + txt(b.multaPago) + " desc " + txt(b.desconto) + " resta " + txt(b.resta);
    // The new status is printed only for a title that stays open. A partial can also end in
    // removal: 99,995 paid on 100,00 leaves 0,0050, less than one cent.
    s += b.remove ? " remove" : " " + b.novoStatus;
    if (b.comissao > Money()) s += " com " + txt(b.comissao);
    return s;
}

// One row of the settlement table. The trailing members have defaults, so a row that leaves no
// surplus and uses cash only can stop after its expected lines. Title codes must be unique within
// a row, because the ledger check finds the source title by its code.
struct Caso {
    const char* nome;
    std::vector<TituloBaixa> titulos;
    int diasPagamento; // payment date minus kVenc
    double percJuros, percMulta;
    std::vector<FormaRecebida> formas;
    QStringList esperado; // resumo() of each selected title, or the refusal text
    const char* sobra = "0,00";
    const char* parteVista = nullptr; // nullptr: the whole amount received
    const char* partePrazo = "0,00";
    const char* referencia = nullptr;
};

} // namespace

// A partial payment is shared in proportion: 55,00 on a total of 110,00 is one half, so 50,00 goes
// to the title and 5,00 to interest. Where rounding leaves a difference the last share absorbs it:
// 50,00 on 112,00 gives 44,64 and 4,46, and the fine takes 0,90 rather than 0,89. With a discount
// the split works on the net total: 52,50 of 105,00 credits 50,00 plus 5,00 of interest less 2,50
// discount.
TEST(CalculoBaixa, SettlementCases) {
    // Each row: name; titles; payment date (days from the due date); interest and fine
    // discount %; forms; what happens to each selected title (or the refusal); surplus,
    // cash part (nullptr: all received), deferred part, reference text (nullptr: unchecked).
    // clang-format off
    const std::vector<Caso> casos = {
        {"quitação integral no vencimento",
         {tit("NF-1", "100,00", 0, 1, 0, 2)}, 0, 0, 0, {vista("100,00")},
         {"NF-1 quitado 0d j0,00 m0,00 total 100,00 -> cred 100,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove"},
         "0,00", nullptr, "0,00", "REF. AOS TIT/CH.: NF-1"},
        {"pago antes do vencimento não cobra encargos",
         {tit("NF-1", "100,00", 0, 1, 1, 5)}, -5, 0, 0, {vista("100,00")},
         {"NF-1 quitado 0d j0,00 m0,00 total 100,00 -> cred 100,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove"}},
        {"um dia de atraso, juros e multa percentuais",
         {tit("NF-1", "200,00", 0, 1, 0, 2)}, 1, 0, 0, {vista("206,00")},
         {"NF-1 quitado 1d j2,00 m4,00 total 206,00 -> cred 200,00 jp 2,00 mp 4,00 desc 0,00 resta 0,00 remove"}},
        {"muitos dias, juros e multa em valor",
         {tit("NF-1", "100,00", 1, 0.5, 1, 5)}, 30, 0, 0, {vista("120,00")},
         {"NF-1 quitado 30d j15,00 m5,00 total 120,00 -> cred 100,00 jp 15,00 mp 5,00 desc 0,00 resta 0,00 remove"}},
        {"parcial: 55 sobre 100 devidos e 10 de juros",
         {tit("NF-1", "100,00", 0, 1)}, 10, 0, 0, {vista("55,00")},
         {"NF-1 parcial 10d j10,00 m0,00 total 110,00 -> cred 50,00 jp 5,00 mp 0,00 desc 0,00 resta 50,00 P"}},
        {"parcial menor que os juros também é dividida",
         {tit("NF-1", "100,00", 0, 1)}, 10, 0, 0, {vista("11,00")},
         {"NF-1 parcial 10d j10,00 m0,00 total 110,00 -> cred 10,00 jp 1,00 mp 0,00 desc 0,00 resta 90,00 P"}},
        // 44,642857 / 4,464286 / 0,892857
        {"parcial com juros e multa: a multa leva o que o arredondamento deixa",
         {tit("NF-1", "100,00", 0, 1, 0, 2)}, 10, 0, 0, {vista("50,00")},
         {"NF-1 parcial 10d j10,00 m2,00 total 112,00 -> cred 44,64 jp 4,46 mp 0,90 desc 0,00 resta 55,36 P"}},
        // 10,01 × 100 / 200 = 5,005
        {"parcial: meio centavo da parte do título arredonda para longe do zero",
         {tit("NF-1", "100,00", 1, 10)}, 10, 0, 0, {vista("10,01")},
         {"NF-1 parcial 10d j100,00 m0,00 total 200,00 -> cred 5,01 jp 5,00 mp 0,00 desc 0,00 resta 94,99 P"}},
        {"título já pago em parte: encargos sobre o devido",
         {jaPagoEmParte(tit("NF-1", "40,00", 0, 1, 0, 10), "100,00")}, 10, 0, 0, {vista("48,00")},
         {"NF-1 quitado 10d j4,00 m4,00 total 48,00 -> cred 40,00 jp 4,00 mp 4,00 desc 0,00 resta 0,00 remove"}},
        {"vários títulos: o primeiro quitado, o segundo em parte, o terceiro intocado",
         {tit("A", "100,00"), tit("B", "200,00", 0, 1), tit("C", "50,00")}, 10, 0, 0, {vista("210,00")},
         {"A quitado 10d j0,00 m0,00 total 100,00 -> cred 100,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove",
          "B parcial 10d j20,00 m0,00 total 220,00 -> cred 100,00 jp 10,00 mp 0,00 desc 0,00 resta 100,00 P",
          "C intocado 10d j0,00 m0,00"},
         "0,00", nullptr, "0,00", "REF. AOS TIT/CH.: A, B"},
        {"valor igual ao total do primeiro: os outros ficam como estão",
         {tit("A", "100,00"), tit("B", "50,00")}, 0, 0, 0, {vista("100,00")},
         {"A quitado 0d j0,00 m0,00 total 100,00 -> cred 100,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove",
          "B intocado 0d j0,00 m0,00"},
         "0,00", nullptr, "0,00", "REF. AOS TIT/CH.: A"},
        {"valor maior que o total: a sobra não vai a título nenhum",
         {tit("A", "100,00"), tit("B", "50,00")}, 0, 0, 0, {vista("200,00")},
         {"A quitado 0d j0,00 m0,00 total 100,00 -> cred 100,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove",
          "B quitado 0d j0,00 m0,00 total 50,00 -> cred 50,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove"},
         "50,00", "200,00", "0,00", "REF. AOS TIT/CH.: A, B"},
        {"título não selecionado é saltado",
         {tit("A", "100,00", 0, 1, 0, 0, false), tit("B", "50,00")}, 0, 0, 0, {vista("50,00")},
         {"B quitado 0d j0,00 m0,00 total 50,00 -> cred 50,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove"},
         "0,00", nullptr, "0,00", "REF. AOS TIT/CH.: B"},
        {"desconto global nos juros e na multa, quitação",
         {tit("NF-1", "100,00", 0, 1, 0, 2)}, 10, 25, 50, {vista("108,50")},
         {"NF-1 quitado 10d j10,00 m2,00 total 108,50 -> cred 100,00 jp 10,00 mp 2,00 desc 3,50 resta 0,00 remove"}},
        {"desconto global em parcial: cada título divide os próprios juros",
         {tit("A", "100,00", 0, 1), tit("B", "100,00", 0, 1)}, 10, 50, 0, {vista("157,50")},
         {"A quitado 10d j10,00 m0,00 total 105,00 -> cred 100,00 jp 10,00 mp 0,00 desc 5,00 resta 0,00 remove",
          "B parcial 10d j10,00 m0,00 total 105,00 -> cred 50,00 jp 5,00 mp 0,00 desc 2,50 resta 50,00 P"}},
        {"desconto de 100% nos juros: parcial vai toda ao título",
         {tit("NF-1", "100,00", 0, 1)}, 10, 100, 0, {vista("40,00")},
         {"NF-1 parcial 10d j10,00 m0,00 total 100,00 -> cred 40,00 jp 0,00 mp 0,00 desc 0,00 resta 60,00 P"}},
        // 2,3331 and 0,6666
        {"centavos: juros e multa arredondados uma vez",
         {tit("NF-1", "33,33", 0, 1, 0, 2)}, 7, 0, 0, {vista("36,33")},
         {"NF-1 quitado 7d j2,33 m0,67 total 36,33 -> cred 33,33 jp 2,33 mp 0,67 desc 0,00 resta 0,00 remove"}},
        {"meio centavo arredonda para longe do zero",
         {tit("NF-1", "10,10", 0, 0, 0, 5)}, 1, 0, 0, {vista("10,61")},
         {"NF-1 quitado 1d j0,00 m0,51 total 10,61 -> cred 10,10 jp 0,00 mp 0,51 desc 0,00 resta 0,00 remove"}},
        {"menos de um centavo sobrando encerra a baixa",
         {tit("A", "100,00"), tit("B", "50,00")}, 0, 0, 0, {vista("100,005")},
         {"A quitado 0d j0,00 m0,00 total 100,00 -> cred 100,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove",
          "B intocado 0d j0,00 m0,00"},
         "0,0050", nullptr, "0,00", "REF. AOS TIT/CH.: A"},
        {"parcial que deixa menos de um centavo remove o título",
         {tit("NF-1", "100,00")}, 0, 0, 0, {vista("99,995")},
         {"NF-1 parcial 0d j0,00 m0,00 total 100,00 -> cred 99,9950 jp 0,00 mp 0,00 desc 0,00 resta 0,0050 remove"}},
        {"comissão sobre o total quitado e sobre o crédito parcial",
         {comComissao(tit("A", "100,00", 0, 1), 5), comComissao(tit("B", "100,00", 0, 1), 5)}, 10, 0, 0,
         {vista("165,00")},
         {"A quitado 10d j10,00 m0,00 total 110,00 -> cred 100,00 jp 10,00 mp 0,00 desc 0,00 resta 0,00 remove com 5,50",
          "B parcial 10d j10,00 m0,00 total 110,00 -> cred 50,00 jp 5,00 mp 0,00 desc 0,00 resta 50,00 P com 2,50"}},
        {"formas à vista e a prazo; outro tipo não entra em nenhuma parte",
         {tit("NF-1", "200,00")}, 0, 0, 0, {vista("100,00"), prazo("80,00"), FormaRecebida{3, 2, m("20,00")}},
         {"NF-1 quitado 0d j0,00 m0,00 total 200,00 -> cred 200,00 jp 0,00 mp 0,00 desc 0,00 resta 0,00 remove"},
         "0,00", "100,00", "80,00"},
        {"recusa: nenhum título selecionado",
         {tit("A", "100,00", 0, 0, 0, 0, false)}, 0, 0, 0, {vista("100,00")},
         {"Selecione pelo menos um título para baixa."}},
        {"recusa: nenhum valor recebido",
         {tit("A", "100,00")}, 0, 0, 0, {},
         {"Informe Valor Pago válido."}},
        {"recusa: valor recebido negativo",
         {tit("A", "100,00")}, 0, 0, 0, {vista("-10,00")},
         {"Informe Valor Pago válido."}},
        {"recusa: desconto acima de 100%",
         {tit("A", "100,00", 0, 1)}, 10, 0, 101, {vista("100,00")},
         {"Informe valor entre 0 (zero) e 100 (cem) %."}},
    };
    // clang-format on

    for (const Caso& c : casos) {
        // Adds the row name to each failure below, since all rows share the same assertion lines.
        SCOPED_TRACE(c.nome);
        EntradaBaixa e;
        e.titulos = c.titulos;
        e.pagamento = kVenc.addDays(c.diasPagamento);
        e.percDescJuros = c.percJuros;
        e.percDescMulta = c.percMulta;
        e.formas = c.formas;
        const ResultadoBaixa r = CalculoBaixa::calcula(e);

        // A refusal ends the row, as there are no amounts to look at. It is compared as a one-item
        // list, so a row that expected title lines fails here too, and a row that expected a
        // refusal but was accepted fails on the summaries.
        if (r.recusa) {
            EXPECT_EQ(QStringList{r.recusa->texto}, c.esperado);
            continue;
        }
        QStringList linhas;
        for (const BaixaTitulo& b : r.titulos)
            linhas << resumo(b);
        // Comparing whole lists also checks the number and order of the results; a title that was
        // not selected must not appear at all.
        EXPECT_EQ(linhas, c.esperado);
        // Goes through txt() because a surplus can be below one cent: 100,005 received on 100,00
        // leaves "0,0050".
        EXPECT_EQ(txt(r.sobra), QString::fromUtf8(c.sobra));
        // The surplus is not taken out of the cash part: 200,00 received for titles worth 150,00
        // still gives a cash part of 200,00.
        EXPECT_EQ(r.parteVista.toString(),
                  c.parteVista ? QString::fromUtf8(c.parteVista) : r.recebido.toString());
        EXPECT_EQ(r.partePrazo.toString(), QString::fromUtf8(c.partePrazo));
        if (c.referencia) {
            EXPECT_EQ(r.referencia, QString::fromUtf8(c.referencia));
        }

        // The ledger rule: each row closes what it credits and states what is left;
        // the rows bring in exactly the money received less the surplus.
        Money recebidoNasLinhas;
        for (std::size_t i = 0; i < r.titulos.size(); ++i) {
            const BaixaTitulo& b = r.titulos[i];
            // A missing ledger row is accepted only for a title the money never reached; the same
            // test guards the dereference below.
            if (!b.linha) {
                EXPECT_EQ(b.situacao, BaixaTitulo::Situacao::NaoAlcancado) << b.codTit.toStdString();
                continue;
            }
            const LinhaRazao& l = *b.linha;
            const TituloBaixa* t = nullptr;
            for (const TituloBaixa& x : c.titulos)
                if (x.codTit == b.codTit) t = &x;
            // Fatal on purpose, because t is dereferenced next. It ends the whole test, so later
            // rows do not run.
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(l.vlTit, b.creditado) << b.codTit.toStdString();
            EXPECT_EQ(l.vlPagTit, b.creditado) << b.codTit.toStdString();
            EXPECT_EQ(l.vlResta, b.resta) << b.codTit.toStdString();
            // Measured against the amount owed, not the face value, so it also holds for titles
            // already paid in part. After rounding, 5,01 credited and 94,99 left must still make
            // exactly 100,00.
            EXPECT_EQ(l.vlTit + l.vlResta, t->devido) << b.codTit.toStdString();
            // A settled title brings in its total net of discount: 100,00 + 10,00 + 2,00 - 3,50 =
            // 108,50. Partial rows have no such figure of their own and are covered by the sum
            // after the loop.
            if (b.situacao == BaixaTitulo::Situacao::Quitado) {
                EXPECT_EQ(l.recebido(), b.totalTitulo) << b.codTit.toStdString();
            }
            recebidoNasLinhas += l.recebido();
        }
        // Exact equality, with no tolerance. For 210,00 over three titles, A brings 100,00, B
        // brings 110,00 and C nothing; for 100,005, the row brings 100,00 and the surplus holds
        // the other 0,0050.
        EXPECT_EQ(recebidoNasLinhas + r.sobra, r.recebido);
    }
}

// The first five figures cover the whole list, the rest only the selected titles. C therefore adds
// 30,00 owed, 10,00 interest and 3,00 fine to the general total of 205,00, but nothing to the
// 162,00 selected. The discounts act on the selected charges: 10,00 less 25% is 7,50 and 2,00 less
// 50% is 1,00, so 150,00 + 7,50 + 1,00 = 158,50 is payable.
TEST(CalculoBaixa, ListAndPanelTotals) {
    // Late A (interest 10,00, fine 2,00), B due later, C late and not selected.
    std::vector<TituloBaixa> lista = {tit("A", "100,00", 0, 1, 0, 2), tit("C", "30,00", 1, 1, 1, 3, false),
                                      tit("B", "50,00")};
    // Index 2 is B, so this depends on the order of the list above. Paid on day 10 and due on day
    // 20, it counts as not yet due and carries no charges.
    lista[2].vencimento = kVenc.addDays(20);
    const TotaisBaixa s = CalculoBaixa::totais(lista, kVenc.addDays(10), 25, 50);
    // Both lists must keep the same order of figures; a single comparison then reports every total
    // together.
    const QStringList obtido = {
        s.vencidos.toString(),        s.aVencer.toString(),         s.juros.toString(),
        s.multa.toString(),           s.totalGeral.toString(),      s.aPagarSel.toString(),
        s.jurosSel.toString(),        s.multaSel.toString(),        s.totalSel.toString(),
        s.jurosLiquidoSel.toString(), s.multaLiquidoSel.toString(), s.vlAPagar.toString()};
    const QStringList esperado = {"130,00", "50,00", "20,00",  "5,00", "205,00", "150,00",
                                  "10,00",  "2,00",  "162,00", "7,50", "1,00",   "158,50"};
    EXPECT_EQ(obtido, esperado);
}

// pj and pm are the discounts asked for on interest and fine, lj and lm the highest allowed. Only
// a value above its limit is refused, so 10 against 10 passes and 10.5 does not. When both exceed,
// the interest message is the one returned.
TEST(CalculoBaixa, ConfirmationLimits) {
    struct Caso {
        double pj, pm, lj, lm;
        const char* esperado;
    };
    for (const Caso& c : {
             Caso{0, 0, 0, 0, ""},                                               // no valued option: 0% only
             Caso{10, 5, 10, 5, ""},                                             // at the limits
             Caso{10.5, 0, 10, 100, "Desconto no juros maior que o permitido."}, //
             Caso{0, 6, 100, 5, "Desconto na multa maior que o permitido."},     //
             Caso{20, 20, 10, 10, "Desconto no juros maior que o permitido."},   // interest first
         }) {
        const auto r = CalculoBaixa::recusaLimites(c.pj, c.pm, c.lj, c.lm);
        // An absent refusal is read as an empty text, so accepted and refused rows share one
        // comparison.
        EXPECT_EQ(r ? r->texto : QString(), QString::fromUtf8(c.esperado)) << c.pj << " " << c.pm;
    }
}

// The new amount owed is what gets rounded, and the discount is the difference. Half of 0,15 is
// 0,075, which rounds to 0,08 owed and leaves 0,07 of discount; rounding both would give 0,16. The
// user's limit and the 0 to 100 range are separate checks: 120% is refused even when the limit is
// 150.
TEST(CalculoBaixa, DiscountOnOneTitle) {
    struct Caso {
        const char* nome;
        const char* devido;
        double perc;
        double limite;
        const char* esperado; // refusal, or "new owed / discount / remove"
    };
    for (const Caso& c : {
             Caso{"10% sobre 250", "250,00", 10, 10, "225,00 / 25,00"},
             Caso{"dízima arredonda o valor com desconto", "100,00", 33.33, 50, "66,67 / 33,33"},
             Caso{"meio centavo com desconto arredonda para cima", "0,15", 50, 100, "0,08 / 0,07"},
             Caso{"100% quita o título", "80,00", 100, 100, "0,00 / 80,00 remove"},
             Caso{"percentual zero", "80,00", 0, 100, "Informe um percentual de desconto."},
             Caso{"percentual negativo", "80,00", -5, 100, "Informe um percentual de desconto."},
             Caso{"acima do permitido ao usuário", "80,00", 11, 10,
                  "Desconto no atribuído para o título maior que o permitido para o usuário."},
             Caso{"acima de 100% mesmo com limite maior", "80,00", 120, 150,
                  "Informe valor entre 0 (zero) e 100 (cem) %."},
         }) {
        SCOPED_TRACE(c.nome);
        // Refused rows stop here, before descontoTitulo() is called. Each refusal must also name
        // the same input field, whatever its reason. A row that should have been refused but was
        // not falls through and fails on the text comparison below.
        if (const auto r = CalculoBaixa::recusaDescontoTitulo(c.perc, c.limite)) {
            EXPECT_EQ(r->texto, QString::fromUtf8(c.esperado));
            EXPECT_EQ(r->campo, "EdPercDescTit");
            continue;
        }
        const Money devido = m(c.devido);
        const DescontoTitulo d = CalculoBaixa::descontoTitulo(devido, c.perc);
        EXPECT_EQ(txt(d.comDesconto) + " / " + txt(d.desconto) + (d.remove ? " remove" : ""),
                  QString::fromUtf8(c.esperado));
        // The face value stays; the row closes the discount and brings in nothing.
        EXPECT_EQ(d.linha.tipo, LinhaRazao::Tipo::Desconto);
        EXPECT_EQ(d.linha.vlTit, d.desconto);
        EXPECT_EQ(d.linha.vlResta, d.comDesconto);
        // What the discount closes and what is still owed must rebuild the earlier debt exactly,
        // as in 0,07 + 0,08 = 0,15.
        EXPECT_EQ(d.linha.vlTit + d.linha.vlResta, devido);
        EXPECT_EQ(d.linha.recebido(), Money());
    }
}

// The amount owed goes 250,00, 225,00, 125,00, 50,00, 0,00, and the rows close 25,00 + 100,00 +
// 75,00 + 50,00 = 250,00. A calculation that started again from the face value at each payment
// would break both final checks.
TEST(CalculoBaixa, DiscountThenPartPaymentsNeverRecountTheFaceValue) {
    // 250,00 title: 10% discount, then two part payments and the final one. The
    // "B" rows' VLTIT add up to the face value, whatever the number of events.
    const Money face = m("250,00");
    const DescontoTitulo d = CalculoBaixa::descontoTitulo(face, 10);
    Money somaVlTit = d.linha.vlTit;
    Money devido = d.comDesconto;
    for (const char* pago : {"100,00", "75,00", "50,00"}) {
        EntradaBaixa e;
        // The "0,00" is only a placeholder, replaced on the next line by the balance carried from
        // the previous event, while the face value stays at 250,00 throughout.
        TituloBaixa t = jaPagoEmParte(tit("NF-9", "0,00"), "250,00");
        t.devido = devido;
        e.titulos = {t};
        // Paying on the due date keeps charges out, so each payment is credited to the title in
        // full.
        e.pagamento = kVenc;
        e.formas = {vista(pago)};
        const ResultadoBaixa r = CalculoBaixa::calcula(e);
        // Fatal checks, because the row is dereferenced below and the next payment needs the
        // balance this one leaves.
        ASSERT_FALSE(r.recusa);
        ASSERT_TRUE(r.titulos.at(0).linha);
        somaVlTit += r.titulos[0].linha->vlTit;
        devido = r.titulos[0].resta;
    }
    EXPECT_EQ(devido, Money());
    EXPECT_EQ(somaVlTit, face);
}
