#include "orders/CalculoPedido.h"

#include "core/Auxiliar.h"
#include "ui/ServicosPrincipal.h"

#include <stdexcept>

namespace velmora::pedidos {

namespace {

using Int128 = __int128;

Int128 multiplica(Int128 a, Int128 b) {
    Int128 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("valor grande demais para o cálculo do pedido");
    return r;
}

Int128 soma(Int128 a, Int128 b) {
    Int128 r;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("valor grande demais para o cálculo do pedido");
    return r;
}

// num / den as a count of 1/10000, rounded once, ties to even.
Money razao(Int128 num, Int128 den) {
    if (den == 0) throw std::domain_error("divisão por zero no cálculo do pedido");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negativo = num < 0;
    const Int128 mag = negativo ? -num : num;
    Int128 q = mag / den;
    const Int128 resto = mag % den;
    const Int128 dobro = resto * 2;
    if (dobro > den || (dobro == den && (q & 1) != 0)) ++q;
    if (negativo) q = -q;
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("valor grande demais para o cálculo do pedido");
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

// Int128 of a Money product with n factors over a divisor, as a fraction.
struct Fracao {
    Int128 num, den;
};
Fracao fracao(std::initializer_list<Money> fatores, std::int64_t divisor) {
    Fracao f{1, divisor};
    int escalas = 0;
    for (const Money& m : fatores) {
        f.num = multiplica(f.num, m.raw());
        ++escalas;
    }
    // In counts of 1/10000, as razao() takes them.
    for (; escalas < 1; ++escalas)
        f.num = multiplica(f.num, Money::Scale);
    for (; escalas > 1; --escalas)
        f.den = multiplica(f.den, Money::Scale);
    return f;
}

// The cut to two decimals of an exact value: first rounded to five decimals, half
// away from zero, then the decimals past the second dropped.
Money cortaDuasCasas(Fracao f) {
    // In counts of 1/100000.
    Int128 num = multiplica(f.num, 10);
    Int128 den = f.den;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negativo = num < 0;
    const Int128 mag = negativo ? -num : num;
    Int128 q = mag / den;
    if ((mag % den) * 2 >= den) ++q;
    q = q / 1000 * 1000;
    return razao(negativo ? -q : q, 10);
}

bool algumDesconto(const DadosPedido& pedido) {
    for (const Money& d : pedido.descontos)
        if (d > Money()) return true;
    return false;
}

Money duasCasas(Money valor) {
    return Arredonda(2, valor);
}

} // namespace

Money ProdutoDividido(std::initializer_list<Money> fatores, Money divisor) {
    // Each factor is a count of 1/10000: n factors over one divisor leave n - 1
    // scales in the quotient, of which the result keeps one.
    Int128 num = 1;
    Int128 den = divisor.raw();
    int escalas = 0;
    for (const Money& f : fatores) {
        num = multiplica(num, f.raw());
        ++escalas;
    }
    for (; escalas < 2; ++escalas)
        num = multiplica(num, Money::Scale);
    for (; escalas > 2; --escalas)
        den = multiplica(den, Money::Scale);
    return razao(num, den);
}

Money DescontoProgressivo(const DadosPedido& pedido, Money valor) {
    return ServicosPrincipal::CalcDescProgressivo(pedido.descontos, valor);
}

ResultadoItem CalculaItem(const DadosPedido& pedido, const ItemCalculo& item) {
    const Money cem(100.0);
    // The item's own discount of one unit (negative for an increase).
    const Money t = ProdutoDividido({item.prAlterado, item.percDescto}, cem);
    // A typed price takes no progressive discount; the list price takes them on the
    // price after the item's own discount.
    const Money u = item.alterouValor
                        ? duasCasas(item.prAlterado)
                        : duasCasas(item.prBruto - DescontoProgressivo(pedido, item.prAlterado - t));
    ResultadoItem r;
    // The unit price the taxes are taken on.
    Money base;
    if (pedido.tpDesc == DescontoItem) {
        r.prRecalculado = duasCasas(u - t);
        base = r.prRecalculado;
    } else {
        // The progressive discounts come off the order total; the taxes are still
        // due on the price after them.
        r.prRecalculado = duasCasas(item.prAlterado - t);
        base = u - t;
    }
    r.total = r.prRecalculado * item.qtd;
    // Tax substitution is taken on the price with its IPI. Worked out per unit, so a
    // quantity of 0 gives no tax instead of a division by zero.
    Money ipiUnitario, stUnitario;
    if (pedido.suframa) {
        r.vlIpi = Money();
        r.vlSubTribut = ProdutoDividido({base, item.percSubTribut, item.qtd}, cem);
        stUnitario = ProdutoDividido({base, item.percSubTribut}, cem);
    } else {
        const Money comIpi = cem + item.percIpi;
        r.vlIpi = ProdutoDividido({base, item.percIpi, item.qtd}, cem);
        ipiUnitario = ProdutoDividido({base, item.percIpi}, cem);
        r.vlSubTribut = ProdutoDividido({base, comIpi, item.percSubTribut, item.qtd}, Money(10000.0));
        stUnitario = ProdutoDividido({base, comIpi, item.percSubTribut}, Money(10000.0));
    }
    r.prLiquido = r.prRecalculado + ipiUnitario + stUnitario;
    return r;
}

TotaisPedido Totaliza(const DadosPedido& pedido, const std::vector<ItemCalculo>& itens,
                      const std::vector<ResultadoItem>& resultados) {
    TotaisPedido t;
    for (std::size_t i = 0; i < resultados.size(); ++i) {
        if (i < itens.size()) t.quantItens += itens[i].qtd;
        t.totProduto += resultados[i].total;
        t.ipi += resultados[i].vlIpi;
        t.subsTrib += resultados[i].vlSubTribut;
        ++t.qtdItens;
    }
    // As the discount field shows it: two decimals, half away from zero.
    t.totalDescProgr =
        pedido.tpDesc == DescontoTotal ? duasCasas(DescontoProgressivo(pedido, t.totProduto)) : Money();
    t.totGeral = t.totProduto - t.totalDescProgr + t.ipi + t.subsTrib;
    if (pedido.frete == FreteFob) t.totGeral += pedido.vlFrete;
    return t;
}

Previa CalculaPrevia(const DadosPedido& pedido, const ItemPrevia& item, Money ipiPedido,
                     Money subsTribPedido) {
    const Money cem(100.0);
    const Money p = item.precoDigitado ? item.vlUnitario : item.prVenda;
    const Money t = ProdutoDividido({p, item.descItem}, cem);
    Money n, r;
    if (pedido.tpDesc == DescontoItem) {
        n = p - t;
        r = n;
    } else {
        const Money p2 = TruncaDecimais(2, p);
        const Money u = item.precoDigitado ? p2 : p2 - DescontoProgressivo(pedido, p - t);
        n = u - t;
        r = p2 - t;
    }
    Money a, i;
    if (!pedido.suframa) {
        a = ProdutoDividido({item.percIpi, n, item.qtd}, cem);
        i = ProdutoDividido({item.percIpi, n}, cem);
    }
    // (a / qtd + n) × ST / 100 as one quotient; with no quantity yet (the field being
    // typed) the IPI of one unit stands in for a / qtd.
    Money s;
    if (item.qtd == Money()) {
        s = ProdutoDividido({i + n, item.percSt}, cem);
    } else {
        const Int128 num = multiplica(
            soma(multiplica(a.raw(), Money::Scale), multiplica(n.raw(), item.qtd.raw())), item.percSt.raw());
        s = razao(num, multiplica(item.qtd.raw(), 1000000));
    }
    const Money v = r + i + s;
    Previa previa;
    if (!algumDesconto(pedido)) return previa;
    previa.vlLiquido = v;
    const Money x = pedido.tpDesc == DescontoItem ? duasCasas(DescontoProgressivo(pedido, v)) : Money();
    previa.vlLiquidoDescto = v - x + ipiPedido + subsTribPedido;
    if (pedido.frete == FreteFob) previa.vlLiquidoDescto += pedido.vlFrete;
    return previa;
}

ValoresDialogo CalculaValoresDialogo(Money qtd, Money preco, Money percDesc, Money percIpi, Money percSt) {
    const Money cem(100.0);
    ValoresDialogo v;
    const Money e = ProdutoDividido({percDesc, preco}, cem);
    v.total = qtd * duasCasas(preco - e);
    // An increase is not shown in the net value: its taxes are on the price.
    const Money base = percDesc > Money() ? preco - e : preco;
    const Money i = cortaDuasCasas(fracao({base, percIpi}, 100));
    const Money s = cortaDuasCasas(fracao({base + i, percSt}, 100));
    v.vlLiq = base + i + s;
    // From the net value as the field shows it: two decimals, without its sign.
    Money liquido = duasCasas(v.vlLiq);
    if (liquido < Money()) liquido = -liquido;
    v.desctoItem = ProdutoDividido({liquido, qtd, percDesc}, cem);
    return v;
}

bool QuantidadeMultiplaValida(Money qtd, Money qtdEmb) {
    const std::int64_t inteiro = qtd.raw() / Money::Scale;
    const std::int64_t embalagem = qtdEmb.raw() / Money::Scale;
    if (embalagem <= 0) return true;
    return inteiro % embalagem == 0;
}

} // namespace velmora::pedidos
