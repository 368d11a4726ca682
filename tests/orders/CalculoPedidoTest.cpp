#include "orders/CalculoPedido.h"
#include "orders/PedidoTrabalho.h"
#include "orders/PedidosKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::pedidos;

namespace velmora {
// Readable failures: amounts as they show, with the exact value.
static void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString().toStdString() << " (raw " << m.raw() << ")";
}
} // namespace velmora

namespace {

Money M(double v) {
    return Money(v);
}

DadosPedido pedido(int tpDesc, std::initializer_list<double> descontos, bool suframa = false,
                   int frete = FreteCif, double vlFrete = 0) {
    DadosPedido p;
    int i = 0;
    for (double d : descontos)
        p.descontos[i++] = M(d);
    p.tpDesc = tpDesc;
    p.suframa = suframa;
    p.frete = frete;
    p.vlFrete = M(vlFrete);
    return p;
}

ItemCalculo item(double preco, double qtd, double desc = 0, double ipi = 0, double st = 0, double bruto = -1,
                 bool digitado = false) {
    ItemCalculo it;
    it.prAlterado = M(preco);
    it.prBruto = M(bruto < 0 ? preco : bruto);
    it.qtd = M(qtd);
    it.percDescto = M(desc);
    it.percIpi = M(ipi);
    it.percSubTribut = M(st);
    it.alterouValor = digitado;
    return it;
}

struct CasoItem {
    const char* nome;
    DadosPedido pedido;
    ItemCalculo item;
    double prRecalculado, total, vlIpi, vlSubTribut, prLiquido;
};

TEST(CalculoPedido, EachItemAsTheOrderScreenWorksItOut) {
    const CasoItem casos[] = {
        // 100 less 10 % and then 5 % is 85.50, on which the IPI is due.
        {"total: descontos 10 e 5, IPI 10", pedido(DescontoTotal, {10, 5}), item(100, 2, 0, 10), 100, 200,
         17.10, 0, 108.55},
        {"item: descontos 10 e 5, IPI 10", pedido(DescontoItem, {10, 5}), item(100, 2, 0, 10), 85.50, 171,
         17.10, 0, 94.05},
        // A typed price takes no progressive discount under either target.
        {"total: preço digitado", pedido(DescontoTotal, {10, 5}), item(90, 1, 0, 10, 0, 100, true), 90, 90, 9,
         0, 99},
        {"item: preço digitado", pedido(DescontoItem, {10, 5}), item(90, 1, 0, 10, 0, 100, true), 90, 90, 9,
         0, 99},
        // The item's own discount, then the progressive ones on what is left.
        {"item: desconto do item 10 e progressivo 10", pedido(DescontoItem, {10}), item(100, 1, 10), 81, 81,
         0, 0, 81},
        {"total: desconto do item 10", pedido(DescontoTotal, {}), item(100, 3, 10), 90, 270, 0, 0, 90},
        // A negative discount is an increase.
        {"total: acréscimo de 10 %", pedido(DescontoTotal, {}), item(50, 1, -10), 55, 55, 0, 0, 55},
        // 50 less 10 % of 55, then the increase of 5 again: 55 less 10 %.
        {"item: acréscimo de 10 % com desconto 10", pedido(DescontoItem, {10}), item(50, 1, -10), 49.50,
         49.50, 0, 0, 49.50},
        // Tax substitution is taken on the price with its IPI.
        {"IPI 10 e ST 5", pedido(DescontoTotal, {}), item(100, 2, 0, 10, 5), 100, 200, 20, 11, 115.50},
        // A SUFRAMA client pays no IPI; ST then on the price alone.
        {"SUFRAMA", pedido(DescontoTotal, {}, true), item(100, 2, 0, 10, 5), 100, 200, 0, 10, 105},
        // No quantity: no tax at all rather than a division by zero; the unit
        // values stand.
        {"quantidade 0", pedido(DescontoTotal, {}), item(100, 0, 0, 10, 5), 100, 0, 0, 0, 115.50},
        {"quantidade 0 por ítem", pedido(DescontoItem, {10}), item(100, 0, 0, 10, 5), 90, 0, 0, 0, 103.95},
        // Unit prices: two decimals, half away from zero (9.665 → 9.67).
        {"arredonda para cima no meio", pedido(DescontoTotal, {}), item(10, 1, 3.35), 9.67, 9.67, 0, 0, 9.67},
        {"por ítem, o mesmo meio", pedido(DescontoItem, {}), item(10, 1, 3.35), 9.67, 9.67, 0, 0, 9.67},
        // Money keeps four decimals, ties to even: 10.01 × 2.5 % = 0.25025 → 0.2502.
        {"empate no quarto decimal vai ao par", pedido(DescontoTotal, {}), item(10.01, 1, 0, 2.5), 10.01,
         10.01, 0.2502, 0, 10.2602},
        {"empate no quarto decimal sobe ao par", pedido(DescontoTotal, {}), item(10.03, 1, 0, 2.5), 10.03,
         10.03, 0.2508, 0, 10.2808},
        // Fractional quantities (grids): 1.5 units.
        {"quantidade fracionada", pedido(DescontoTotal, {}), item(33.33, 1.5, 0, 10), 33.33, 49.995, 4.9995,
         0, 36.663},
    };
    for (const CasoItem& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoItem r = CalculaItem(c.pedido, c.item);
        EXPECT_EQ(r.prRecalculado, M(c.prRecalculado));
        EXPECT_EQ(r.total, M(c.total));
        EXPECT_EQ(r.vlIpi, M(c.vlIpi));
        EXPECT_EQ(r.vlSubTribut, M(c.vlSubTribut));
        EXPECT_EQ(r.prLiquido, M(c.prLiquido));
    }
}

struct CasoTotal {
    const char* nome;
    DadosPedido pedido;
    std::vector<ItemCalculo> itens;
    double totProduto, quantItens;
    int qtdItens;
    double totalDescProgr, ipi, subsTrib, totGeral;
};

TEST(CalculoPedido, OrderTotals) {
    const CasoTotal casos[] = {
        {"total: descontos sobre o total dos produtos",
         pedido(DescontoTotal, {10, 5}),
         {item(100, 2, 0, 10)},
         200,
         2,
         1,
         29,
         17.10,
         0,
         188.10},
        {"item: descontos já nos preços",
         pedido(DescontoItem, {10, 5}),
         {item(100, 2, 0, 10)},
         171,
         2,
         1,
         0,
         17.10,
         0,
         188.10},
        {"FOB soma o frete",
         pedido(DescontoTotal, {10, 5}, false, FreteFob, 15.5),
         {item(100, 2, 0, 10)},
         200,
         2,
         1,
         29,
         17.10,
         0,
         203.60},
        {"CIF não soma o frete",
         pedido(DescontoTotal, {10, 5}, false, FreteCif, 15.5),
         {item(100, 2, 0, 10)},
         200,
         2,
         1,
         29,
         17.10,
         0,
         188.10},
        // A typed price still counts in the total the order's discount is taken on.
        {"preço digitado no total descontado",
         pedido(DescontoTotal, {10}),
         {item(100, 1), item(50, 2, 0, 0, 0, 80, true)},
         200,
         3,
         2,
         20,
         0,
         0,
         180},
        {"pedido vazio", pedido(DescontoTotal, {10, 5}), {}, 0, 0, 0, 0, 0, 0, 0},
        {"pedido vazio por ítem", pedido(DescontoItem, {10, 5}), {}, 0, 0, 0, 0, 0, 0, 0},
        // The discount amount on the total shows two decimals, half away from zero:
        // 3 % of 10.50 is 0.315 → 0.32.
        {"desconto no total arredondado",
         pedido(DescontoTotal, {3}),
         {item(10.50, 1)},
         10.50,
         1,
         1,
         0.32,
         0,
         0,
         10.18},
        {"SUFRAMA sem IPI",
         pedido(DescontoTotal, {}, true),
         {item(100, 2, 0, 10, 5), item(10, 1, 0, 10)},
         210,
         3,
         2,
         0,
         0,
         10,
         220},
        {"quantidade 0 não soma",
         pedido(DescontoTotal, {}),
         {item(100, 0, 0, 10, 5), item(10, 1.5)},
         15,
         1.5,
         2,
         0,
         0,
         0,
         15},
    };
    for (const CasoTotal& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<ResultadoItem> r;
        for (const ItemCalculo& it : c.itens)
            r.push_back(CalculaItem(c.pedido, it));
        const TotaisPedido t = Totaliza(c.pedido, c.itens, r);
        EXPECT_EQ(t.totProduto, M(c.totProduto));
        EXPECT_EQ(t.quantItens, M(c.quantItens));
        EXPECT_EQ(t.qtdItens, c.qtdItens);
        EXPECT_EQ(t.totalDescProgr, M(c.totalDescProgr));
        EXPECT_EQ(t.ipi, M(c.ipi));
        EXPECT_EQ(t.subsTrib, M(c.subsTrib));
        EXPECT_EQ(t.totGeral, M(c.totGeral));
    }
}

struct CasoPrevia {
    const char* nome;
    DadosPedido pedido;
    ItemPrevia item;
    double ipiPedido, stPedido;
    double vlLiquido, vlLiquidoDescto;
};

ItemPrevia previa(double lista, double qtd, double desc = 0, double ipi = 0, double st = 0,
                  double digitado = -1) {
    ItemPrevia p;
    p.prVenda = M(lista);
    p.precoDigitado = digitado >= 0;
    p.vlUnitario = M(digitado >= 0 ? digitado : 0);
    p.qtd = M(qtd);
    p.descItem = M(desc);
    p.percIpi = M(ipi);
    p.percSt = M(st);
    return p;
}

TEST(CalculoPedido, PreviewOfTheItemBeingTyped) {
    const CasoPrevia casos[] = {
        // Total: the taxes on the discounted price, the discount itself not shown.
        {"total", pedido(DescontoTotal, {10, 5}), previa(100, 2, 0, 10), 17.10, 0, 108.55, 125.65},
        // Item: the discounts come off the net value (110 → 94.05, 15.95 off).
        {"ítem", pedido(DescontoItem, {10, 5}), previa(100, 2, 0, 10), 17.10, 0, 110, 111.15},
        {"ítem com FOB", pedido(DescontoItem, {10, 5}, false, FreteFob, 20), previa(100, 2, 0, 10), 17.10, 0,
         110, 131.15},
        {"sem desconto progressivo nada mostra", pedido(DescontoTotal, {}), previa(100, 2, 0, 10, 5), 17.10,
         3, 0, 0},
        // A typed price: the list price plays no part.
        {"preço digitado", pedido(DescontoTotal, {10}), previa(100, 1, 10, 0, 0, 90.129), 0, 0, 81.1071,
         81.1071},
        {"SUFRAMA", pedido(DescontoItem, {10}, true), previa(100, 1, 0, 10, 5), 0, 0, 105, 94.50},
        // The quantity being typed may still be 0: no division by zero.
        {"quantidade 0", pedido(DescontoItem, {10}), previa(100, 0, 0, 10, 5), 0, 0, 115.50, 103.95},
    };
    for (const CasoPrevia& c : casos) {
        SCOPED_TRACE(c.nome);
        const Previa p = CalculaPrevia(c.pedido, c.item, M(c.ipiPedido), M(c.stPedido));
        EXPECT_EQ(p.vlLiquido, M(c.vlLiquido));
        EXPECT_EQ(p.vlLiquidoDescto, M(c.vlLiquidoDescto));
    }
}

TEST(CalculoPedido, ItemDialogFigures) {
    struct {
        const char* nome;
        double qtd, preco, desc, ipi, st;
        double total, vlLiq, desctoItem;
    } casos[] = {
        {"desconto com IPI e ST", 2, 100, 10, 10, 5, 180, 103.95, 20.79},
        {"sem desconto", 2, 100, 0, 10, 5, 200, 115.50, 0},
        // The increase raises the total, not the net value.
        {"acréscimo", 2, 100, -10, 10, 5, 220, 115.50, -23.10},
        // The cut: 33.33 × 7.5 % = 2.49975 → 2.49; ST on 35.82 → 3.58.
        {"IPI cortado", 1, 33.33, 0, 7.5, 10, 33.33, 39.40, 0},
        // 24.799 × 5 % = 1.23995: five decimals first, then the cut → 1.23 (four
        // decimals to the even neighbour would have made it 1.24).
        {"corte depois de cinco casas", 1, 24.799, 0, 5, 0, 24.80, 26.029, 0},
        {"quantidade 0", 0, 100, 10, 10, 5, 0, 103.95, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ValoresDialogo v = CalculaValoresDialogo(M(c.qtd), M(c.preco), M(c.desc), M(c.ipi), M(c.st));
        EXPECT_EQ(v.total, M(c.total));
        EXPECT_EQ(v.vlLiq, M(c.vlLiq));
        EXPECT_EQ(v.desctoItem, M(c.desctoItem));
    }
}

TEST(CalculoPedido, PackingMultiples) {
    struct {
        double qtd, emb;
        bool valida;
    } casos[] = {
        {24, 12, true},    {18, 12, false}, {12.5, 12, true}, // only the whole part counts
        {11.9, 12, false}, {5, 0, true},    {5, 0.5, true},   // a package below 1 sets no multiple
        {7, 1, true},      {7, 2.9, false}, {8, 2.9, true},   // nor do the package's decimals
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.qtd) + " / " + std::to_string(c.emb));
        EXPECT_EQ(QuantidadeMultiplaValida(M(c.qtd), M(c.emb)), c.valida);
    }
}

TEST(CalculoPedido, ExactProductsRoundOnce) {
    // 0.00005 is a tie at four decimals: to the even neighbour, from the exact value.
    EXPECT_EQ(ProdutoDividido({M(0.01), M(0.5)}, M(100)), M(0.0000));
    EXPECT_EQ(ProdutoDividido({M(0.03), M(0.5)}, M(100)), M(0.0002));
    EXPECT_EQ(ProdutoDividido({M(-0.03), M(0.5)}, M(100)), M(-0.0002));
    EXPECT_EQ(ProdutoDividido({M(1), M(1), M(1), M(1)}, M(3)), M(0.3333));
    EXPECT_THROW(ProdutoDividido({M(1)}, Money()), std::domain_error);
    EXPECT_THROW(ProdutoDividido({M(9e10), M(9e10), M(9e10), M(9e10)}, M(1)), std::overflow_error);
}

// --- through the work tables, as the screen calls it ---

class CalculaTudoTest : public testing::Test {
protected:
    test::PedidosKit kit;
    PedidoTrabalho ped{kit.trMain(), kit.trLocal()};
};

TEST_F(CalculaTudoTest, WritesEveryItemAndReturnsTheTotals) {
    kit.sqlLocal(
        "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRALTERADO, PRBRUTO, PERCDESCTO, PERCIPI, "
        "PERCSUBTRIBUT, ALTEROUVALOR) VALUES ('B', 1, 1, 2, 100, 100, 0, 10, 0, 0)");
    kit.sqlLocal(
        "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRALTERADO, PRBRUTO, PERCDESCTO, PERCIPI, "
        "PERCSUBTRIBUT, ALTEROUVALOR) VALUES ('A', 2, 1, 0, 100, 100, 0, 10, 5, 0)");
    const TotaisPedido t = ped.CalculaTudo(pedido(DescontoItem, {10, 5}, false, FreteFob, 7), 2);
    EXPECT_EQ(t.qtdItens, 2);
    EXPECT_EQ(t.totProduto, M(171));
    EXPECT_EQ(t.ipi, M(17.10));
    EXPECT_EQ(t.totGeral, M(195.10));
    // Committed: another connection sees the results.
    EXPECT_EQ(
        kit.linhasLocal(
            "SELECT CODPRO, PRRECALCULADO, TOTAL, VLIPI, VLSUBTRIBUT, PRLIQUIDO FROM TBITEMPEDTMP "
            "ORDER BY CODPRO"),
        (QStringList{"CODPRO=A|PRRECALCULADO=85,5|TOTAL=0|VLIPI=0|VLSUBTRIBUT=0|PRLIQUIDO=98,7525",
                     "CODPRO=B|PRRECALCULADO=85,5|TOTAL=171|VLIPI=17,1|VLSUBTRIBUT=0|PRLIQUIDO=94,05"}));
}

TEST_F(CalculaTudoTest, EveryChangeReachesTheRowsThatMoved) {
    kit.sqlLocal(
        "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRALTERADO, PRBRUTO, PERCDESCTO, PERCIPI, "
        "PERCSUBTRIBUT, ALTEROUVALOR) VALUES ('A', 1, 1, 1, 100, 100, 0, 0, 0, 0)");
    kit.sqlLocal(
        "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRALTERADO, PRBRUTO, PERCDESCTO, PERCIPI, "
        "PERCSUBTRIBUT, ALTEROUVALOR) VALUES ('B', 2, 1, 1, 40, 50, 0, 0, 0, 1)");
    const auto precos = [&] {
        return kit.linhasLocal("SELECT CODPRO, PRRECALCULADO, TOTAL FROM TBITEMPEDTMP ORDER BY CODPRO");
    };
    ped.CalculaTudo(pedido(DescontoItem, {10}), 0);
    EXPECT_EQ(precos(),
              (QStringList{"CODPRO=A|PRRECALCULADO=90|TOTAL=90", "CODPRO=B|PRRECALCULADO=40|TOTAL=40"}));
    // The target changes: the discounted item moves, the typed one does not.
    ped.CalculaTudo(pedido(DescontoTotal, {10}), 0);
    EXPECT_EQ(precos(),
              (QStringList{"CODPRO=A|PRRECALCULADO=100|TOTAL=100", "CODPRO=B|PRRECALCULADO=40|TOTAL=40"}));
    // A quantity changed behind the last computation, and a row whose results were
    // emptied: both are worked out again.
    kit.sqlLocal("UPDATE TBITEMPEDTMP SET QTDPRO = 3 WHERE CODPRO = 'B'");
    kit.sqlLocal("UPDATE TBITEMPEDTMP SET TOTAL = NULL WHERE CODPRO = 'A'");
    const TotaisPedido t = ped.CalculaTudo(pedido(DescontoTotal, {10}), 0);
    EXPECT_EQ(precos(),
              (QStringList{"CODPRO=A|PRRECALCULADO=100|TOTAL=100", "CODPRO=B|PRRECALCULADO=40|TOTAL=120"}));
    EXPECT_EQ(t.totProduto, M(220));
    EXPECT_EQ(t.totalDescProgr, M(22));
    EXPECT_EQ(t.totGeral, M(198));
}

} // namespace
