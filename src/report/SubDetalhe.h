#pragma once

#include "report/Banda.h"
#include "report/FonteDados.h"

#include <deque>
#include <functional>

namespace velmora {

// The rows of a second source printed under each row of a detail band: an order's
// items under the order, an item's colour and size rows under the item. For every
// row of the master band the source is asked for again, so it can be a query
// reopened with the master's key or a filter over rows already read.
//
// Its captions print before its first row and again at the top of every page its
// rows continue on; they never stay alone at the foot of a page. Its footers print
// after its last row (its Contexto then spans all its rows, for counts and sums).
// Its detail band can own sub-details of its own.
class SubDetalhe {
public:
    // Returns the rows for the master row in ctx (a null source counts as no rows).
    // Not owned; it is read until abre is called again or the layout ends.
    using Abre = std::function<const FonteDados*(const Contexto& mestre)>;

    SubDetalhe(Abre abre, double alturaDetalheMm, int nivel);

    Banda& detalhe() { return detalhe_; }
    const Banda& detalhe() const { return detalhe_; }
    // Bands of one kind print in the order they were added.
    Banda& adicionaCabecalho(double alturaMm);
    Banda& adicionaRodape(double alturaMm);
    const std::deque<Banda>& cabecalhos() const { return cabecalhos_; }
    const std::deque<Banda>& rodapes() const { return rodapes_; }

    // With no rows nothing of the sub-detail prints, unless asked to print its
    // captions and footers anyway (their Contexto then has no current row).
    void setImprimeSeVazio(bool sim) { imprimeSeVazio_ = sim; }
    bool imprimeSeVazio() const { return imprimeSeVazio_; }

    int nivel() const { return nivel_; }
    const FonteDados* abre(const Contexto& mestre) const { return abre_ ? abre_(mestre) : nullptr; }

private:
    Banda nova(TipoBanda tipo, double alturaMm) const;

    Abre abre_;
    int nivel_;
    Banda detalhe_;
    std::deque<Banda> cabecalhos_; // a deque keeps returned references valid
    std::deque<Banda> rodapes_;
    bool imprimeSeVazio_ = false;
};

} // namespace velmora
