/*
 * Builds the bands of a sub-detail through one private factory, nova(), so that caption, detail
 * and footer bands all carry the nesting level given to the constructor.
 */
#include "report/SubDetalhe.h"

namespace velmora {

// detalhe_ is built by calling nova(), which reads nivel_, so nivel_ has to stay declared before
// detalhe_ in the class.
SubDetalhe::SubDetalhe(Abre abre, double alturaDetalheMm, int nivel)
    : abre_(std::move(abre)), nivel_(nivel), detalhe_(nova(TipoBanda::SubDetalhe, alturaDetalheMm)) {}

Banda SubDetalhe::nova(TipoBanda tipo, double alturaMm) const {
    Banda b(tipo, alturaMm);
    b.nivel_ = nivel_;
    return b;
}

Banda& SubDetalhe::adicionaCabecalho(double alturaMm) {
    return cabecalhos_.emplace_back(nova(TipoBanda::CabecalhoSubDetalhe, alturaMm));
}

Banda& SubDetalhe::adicionaRodape(double alturaMm) {
    return rodapes_.emplace_back(nova(TipoBanda::RodapeSubDetalhe, alturaMm));
}

} // namespace velmora
