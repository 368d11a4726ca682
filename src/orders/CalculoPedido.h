#pragma once

#include "core/Money.h"

#include <array>
#include <initializer_list>
#include <vector>

// The prices and totals of an order, worked out without a screen or a database:
// the order screen, the item dialog and the prints call the same code. Amounts are
// exact with four decimals; each value is rounded once, where it is taken as money
// (ties to even), and the unit prices are brought to two decimals half away from
// zero.
namespace velmora::pedidos {

// Where the eight progressive discounts of the order apply.
enum TipoDesconto { DescontoTotal = 0, DescontoItem = 1 };
// Freight terms: CIF leaves the freight out of the order total, FOB adds it.
enum TipoFrete { FreteCif = 0, FreteFob = 1 };

// money(a × b × ... / divisor) with a single rounding, ties to even. Throws
// std::domain_error for a divisor of 0 and std::overflow_error when the product
// cannot be held.
Money ProdutoDividido(std::initializer_list<Money> fatores, Money divisor);

// The order's side of every calculation.
struct DadosPedido {
    std::array<Money, 8> descontos{}; // percentages, the first applied first
    int tpDesc = DescontoTotal;
    bool suframa = false; // the client pays no IPI
    int frete = FreteFob;
    Money vlFrete;
};

// One work item as stored.
struct ItemCalculo {
    Money prAlterado; // unit price in force (list or typed)
    Money prBruto;    // list price: the base of the progressive discounts
    Money qtd;        // quantity
    Money percDescto; // item's own discount; negative raises the price
    Money percIpi;
    Money percSubTribut;
    bool alterouValor = false; // a typed price takes no progressive discount
};

struct ResultadoItem {
    Money prRecalculado; // unit price after the discounts, two decimals
    Money total;         // prRecalculado × quantity
    Money vlIpi;         // IPI of all units
    Money vlSubTribut;   // tax substitution of all units
    Money prLiquido;     // unit price plus one unit's IPI and tax substitution
};

struct TotaisPedido {
    Money totProduto;     // sum of the item totals
    Money quantItens;     // sum of the quantities
    int qtdItens = 0;     // number of items
    Money totalDescProgr; // progressive discounts on the total, two decimals (0 by item)
    Money ipi;            // sum of the items' IPI
    Money subsTrib;       // sum of the items' tax substitution
    Money totGeral;       // what the client pays
};

// The amount the eight discounts, one upon another, take off the value.
Money DescontoProgressivo(const DadosPedido& pedido, Money valor);

// One item of the order.
ResultadoItem CalculaItem(const DadosPedido& pedido, const ItemCalculo& item);
// The totals of items already worked out, in their order.
TotaisPedido Totaliza(const DadosPedido& pedido, const std::vector<ItemCalculo>& itens,
                      const std::vector<ResultadoItem>& resultados);

// The item dialog's preview of the item being typed, with the order's discounts.
struct ItemPrevia {
    bool precoDigitado = false; // price mode "Sim"
    Money prVenda;              // the product's list price
    Money vlUnitario;           // the typed price
    Money descItem;             // item's own discount percentage
    Money qtd;
    Money percIpi;
    Money percSt;
};
struct Previa {
    Money vlLiquido;       // "Vl. Liquido:" (0 without any progressive discount)
    Money vlLiquidoDescto; // "Vl. Liquido c/ Desconto:" (0 without any discount)
};
// ipiPedido and subsTribPedido are the order's current tax totals.
Previa CalculaPrevia(const DadosPedido& pedido, const ItemPrevia& item, Money ipiPedido,
                     Money subsTribPedido);

// The item dialog's own figures as the fields are left: the item total, the net
// unit value with the item's taxes ("Vl. Liq") and the item's discount amount.
struct ValoresDialogo {
    Money total;
    Money vlLiq;
    Money desctoItem;
};
ValoresDialogo CalculaValoresDialogo(Money qtd, Money preco, Money percDesc, Money percIpi, Money percSt);

// The packing rule of an item's quantity: its whole part must be a multiple of the
// whole part of the product's packing quantity. A packing quantity whose whole part
// is 0 (none, or below 1) sets no multiple.
bool QuantidadeMultiplaValida(Money qtd, Money qtdEmb);

} // namespace velmora::pedidos
