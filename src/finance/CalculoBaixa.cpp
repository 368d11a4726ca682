/*
 * Works out in memory what a settlement does to each selected title, returning results and
 * refusals for the caller to show or store. valores computes the late charges of one title and
 * feeds both totais, for the amounts on the screen, and calcula, for the run; liquido is shared
 * the same way, so equal input gives equal cents in both. The user's limits are separate checks
 * that calcula and descontoTitulo do not make, so the caller has to run them first.
 */
#include "finance/CalculoBaixa.h"

#include "core/Auxiliar.h"

#include <QStringList>

namespace velmora {

namespace {

constexpr std::int64_t kCentavo = Money::Scale / 100;

// a × b / c in cents, halves away from zero, exact (no binary fraction between).
Money proporcao(Money a, Money b, Money c) {
    if (c.raw() == 0) return Money();
    // The product of two raw amounts can pass 64 bits, so it is held in 128. One Money scale
    // cancels against c, and dividing by kCentavo as well leaves whole cents: 50.00 × 100.00 /
    // 110.00 gives 4545 and a remainder under half, so 45.45.
    const __int128 num = static_cast<__int128>(a.raw()) * b.raw();
    __int128 den = static_cast<__int128>(c.raw()) * kCentavo;
    const bool negativo = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num;
    if (den < 0) den = -den;
    __int128 centavos = n / den;
    if ((n % den) * 2 >= den) ++centavos;
    return Money::fromRaw(static_cast<std::int64_t>(negativo ? -centavos : centavos) * kCentavo);
}

Money centavos(double valor) {
    return Money(Arredonda(2, valor));
}

// Less than one cent: what the walk and the open titles treat as nothing.
bool menosDeUmCentavo(Money valor) {
    // Truncating instead of rounding makes 0.009 count as nothing and 0.01 as still owed; a
    // negative amount also counts as nothing.
    return TruncaDecimais(2, valor) <= Money();
}

QString tipoCalculo(int tp) {
    return tp == 0 ? QStringLiteral("P") : QStringLiteral("V");
}

std::optional<RecusaBaixa> recusaFaixa(double percJuros, double percMulta) {
    const QString texto = QStringLiteral("Informe valor entre 0 (zero) e 100 (cem) %.");
    if (percJuros < 0 || percJuros > 100) return RecusaBaixa{texto, QStringLiteral("EdPercDescJuros")};
    if (percMulta < 0 || percMulta > 100) return RecusaBaixa{texto, QStringLiteral("EdPercDescMulta")};
    return std::nullopt;
}

Money comissao(double perc, Money base) {
    if (!(perc > 0)) return Money();
    return Money(base.toDouble() * perc / 100.0);
}

} // namespace

Money CalculoBaixa::liquido(Money valor, double percentual) {
    if (!(percentual > 0) || valor <= Money()) return valor;
    if (percentual >= 100) return Money();
    return proporcao(valor, Money(100.0 - percentual), Money(100));
}

ValoresTitulo CalculoBaixa::valores(const TituloBaixa& t, const QDate& pagamento) {
    ValoresTitulo v;
    v.aPagar = t.devido;
    // An invalid date on either side counts as not late; payment before the due date gives
    // negative days and leaves by the same return, without charges.
    const qint64 dias = t.vencimento.isValid() && pagamento.isValid() ? t.vencimento.daysTo(pagamento) : 0;
    if (dias <= 0) return v;
    v.atraso = int(dias);
    const double devido = t.devido.toDouble();
    v.juros = centavos(
        CalculaJuros(tipoCalculo(t.tpCalcJur), false, pagamento, t.vencimento, t.fatJuros, devido, 0));
    v.multa = centavos(CalculaMulta(tipoCalculo(t.tpCalcMulta), pagamento, t.vencimento, t.fatMulta, devido));
    v.aPagar = t.devido + v.juros + v.multa;
    return v;
}

TotaisBaixa CalculoBaixa::totais(const std::vector<TituloBaixa>& titulos, const QDate& pagamento,
                                 double percDescJuros, double percDescMulta) {
    TotaisBaixa s;
    for (const TituloBaixa& t : titulos) {
        const ValoresTitulo v = valores(t, pagamento);
        (v.atraso > 0 ? s.vencidos : s.aVencer) += t.devido;
        s.juros += v.juros;
        s.multa += v.multa;
        s.totalGeral += v.aPagar;
        if (!t.selecionado) continue;
        s.aPagarSel += t.devido;
        s.jurosSel += v.juros;
        s.multaSel += v.multa;
        s.totalSel += v.aPagar;
        // Net amounts are rounded title by title and then summed, as in calcula. Discounting the
        // sum could differ: 10% off two interests of 0.05 gives 0.05 + 0.05 here, but 0.09 on
        // their total.
        s.jurosLiquidoSel += liquido(v.juros, percDescJuros);
        s.multaLiquidoSel += liquido(v.multa, percDescMulta);
    }
    s.vlAPagar = s.aPagarSel + s.jurosLiquidoSel + s.multaLiquidoSel;
    return s;
}

std::optional<RecusaBaixa> CalculoBaixa::recusaLimites(double percDescJuros, double percDescMulta,
                                                       double limiteJuros, double limiteMulta) {
    if (percDescJuros > limiteJuros)
        return RecusaBaixa{QStringLiteral("Desconto no juros maior que o permitido."),
                           QStringLiteral("EdPercDescJuros")};
    if (percDescMulta > limiteMulta)
        return RecusaBaixa{QStringLiteral("Desconto na multa maior que o permitido."),
                           QStringLiteral("EdPercDescMulta")};
    return std::nullopt;
}

ResultadoBaixa CalculoBaixa::calcula(const EntradaBaixa& e) {
    ResultadoBaixa r;
    for (const FormaRecebida& f : e.formas) {
        r.recebido += f.valor;
        if (f.tipo == 0) r.parteVista += f.valor;
        if (f.tipo == 1) r.partePrazo += f.valor;
    }
    bool algum = false;
    for (const TituloBaixa& t : e.titulos)
        algum = algum || t.selecionado;
    if (!algum) {
        r.recusa = RecusaBaixa{QStringLiteral("Selecione pelo menos um título para baixa."), QString()};
        return r;
    }
    if (auto recusa = recusaFaixa(e.percDescJuros, e.percDescMulta)) {
        r.recusa = recusa;
        return r;
    }
    if (r.recebido <= Money()) {
        r.recusa = RecusaBaixa{QStringLiteral("Informe Valor Pago válido."), QString()};
        return r;
    }

    // Money still to hand out. With no charges, 150.00 over titles of 100.00, 80.00 and 30.00
    // settles the first, leaves 30.00 owed on the second and does not reach the third.
    Money sobra = r.recebido;
    bool parou = false;
    QStringList codigos;
    for (const TituloBaixa& t : e.titulos) {
        if (!t.selecionado) continue;
        BaixaTitulo b;
        b.codTit = t.codTit;
        const ValoresTitulo v = valores(t, e.pagamento);
        b.atraso = v.atraso;
        b.juros = v.juros;
        b.multa = v.multa;
        b.jurosLiquido = liquido(v.juros, e.percDescJuros);
        b.multaLiquido = liquido(v.multa, e.percDescMulta);
        b.totalTitulo = t.devido + b.jurosLiquido + b.multaLiquido;
        b.resta = t.devido;
        // Once the money is used up, the remaining selected titles are still reported with their
        // charges, but without a ledger row, and their codes stay out of referencia.
        if (parou) {
            r.titulos.push_back(b);
            continue;
        }
        LinhaRazao linha;
        if (sobra >= b.totalTitulo) {
            b.situacao = BaixaTitulo::Situacao::Quitado;
            b.creditado = t.devido;
            b.jurosPago = b.juros;
            b.multaPago = b.multa;
            b.desconto = (b.juros - b.jurosLiquido) + (b.multa - b.multaLiquido);
            b.resta = Money();
            b.remove = true;
            b.comissao = comissao(t.percComissaoLiq, b.totalTitulo);
            linha.tipo = LinhaRazao::Tipo::Quitacao;
            sobra -= b.totalTitulo;
            // A leftover under one cent ends the walk instead of becoming a part payment on the
            // next title; it stays in sobra.
            parou = menosDeUmCentavo(sobra);
        } else {
            const Money p = sobra;
            b.situacao = BaixaTitulo::Situacao::Parcial;
            const Money encargos = b.jurosLiquido + b.multaLiquido;
            if (encargos > Money()) {
                // Example: owed 100.00, interest 8.00 with half forgiven, fine 2.00, so the total
                // is 106.00. A payment of 53.00 credits 50.00, then 2.00 of net interest and 1.00
                // of fine; with a discount share of 2.00 the row shows interest 4.00, fine 1.00,
                // discount 2.00. The cap keeps rounding from crediting more than was paid.
                b.creditado = std::min(proporcao(p, t.devido, b.totalTitulo), p);
                const Money resto = p - b.creditado;
                // With no net fine, interest takes all the rest, so a rounding difference is not
                // recorded as a fine; otherwise the cap keeps the fine from going below zero.
                const Money jurosLiq = b.multaLiquido > Money()
                                           ? std::min(proporcao(p, b.jurosLiquido, b.totalTitulo), resto)
                                           : resto;
                const Money multaLiq = resto - jurosLiq;
                const Money descJuros = proporcao(p, b.juros - b.jurosLiquido, b.totalTitulo);
                const Money descMulta = proporcao(p, b.multa - b.multaLiquido, b.totalTitulo);
                b.jurosPago = jurosLiq + descJuros;
                b.multaPago = multaLiq + descMulta;
                b.desconto = descJuros + descMulta;
            } else {
                b.creditado = p;
            }
            b.resta = t.devido - b.creditado;
            // The principal can round up to everything owed although the total was not reached:
            // owed 0.10 with interest 5.00, a payment of 5.09 credits 0.0998, rounded to 0.10. The
            // title is then removed while its row stays a Parcial one.
            b.remove = menosDeUmCentavo(b.resta);
            b.novoStatus = b.remove ? QString() : QStringLiteral("P");
            b.comissao = comissao(t.percComissaoLiq, b.creditado);
            linha.tipo = LinhaRazao::Tipo::Parcial;
            sobra = Money();
            parou = true;
        }
        linha.vlTit = b.creditado;
        linha.vlPagTit = b.creditado;
        linha.vlResta = b.resta;
        linha.vlJurosBaixa = b.jurosPago;
        linha.vlMultaBaixa = b.multaPago;
        linha.valDesconto = b.desconto;
        b.linha = linha;
        codigos << t.codTit;
        r.titulos.push_back(b);
    }
    r.sobra = sobra;
    r.referencia = QStringLiteral("REF. AOS TIT/CH.: ") + codigos.join(QStringLiteral(", "));
    return r;
}

std::optional<RecusaBaixa> CalculoBaixa::recusaDescontoTitulo(double percentual, double limite) {
    if (!(percentual > 0))
        return RecusaBaixa{QStringLiteral("Informe um percentual de desconto."),
                           QStringLiteral("EdPercDescTit")};
    // Tested before the 100 ceiling, so the range message below appears only for a user whose
    // limit is itself above 100.
    if (percentual > limite)
        return RecusaBaixa{
            QStringLiteral("Desconto no atribuído para o título maior que o permitido para o usuário."),
            QStringLiteral("EdPercDescTit")};
    if (percentual > 100)
        return RecusaBaixa{QStringLiteral("Informe valor entre 0 (zero) e 100 (cem) %."),
                           QStringLiteral("EdPercDescTit")};
    return std::nullopt;
}

DescontoTitulo CalculoBaixa::descontoTitulo(Money devido, double percentual) {
    DescontoTitulo d;
    // 80.00 at 10% gives 72.00 and a discount of 8.00. Taking the discount as the difference makes
    // the two add up to devido whatever the rounding.
    d.comDesconto = percentual > 0 ? liquido(devido, std::min(percentual, 100.0)) : devido;
    d.desconto = devido - d.comDesconto;
    d.remove = menosDeUmCentavo(d.comDesconto);
    d.linha.tipo = LinhaRazao::Tipo::Desconto;
    d.linha.vlTit = d.desconto;
    d.linha.vlPagTit = d.desconto;
    d.linha.vlResta = d.comDesconto;
    d.linha.valDesconto = d.desconto;
    return d;
}

} // namespace velmora
