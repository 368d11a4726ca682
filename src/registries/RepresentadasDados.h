#pragma once

#include "db/AuxiliarDb.h"

#include <optional>
#include <vector>

namespace velmora {

class Transaction;

// The represented manufacturers (TBREPRESENTADAS) with their payment conditions
// (TBCONDREP) and commission factors per product group (TBGRUPOREP), as the
// manufacturer registry reads and writes them, without a screen. Every call runs in
// the transaction given; the caller's unit of work commits or undoes it.
class RepresentadasDados {
public:
    // The child rows of a manufacturer, each without CODREP (the write adds it).
    struct Filhos {
        std::vector<Colunas> planos; // CODCOND, VLMINPARC, COEFREP
        std::vector<Colunas> grupos; // CODGRU, FATCOM, DESCGRU
    };

    explicit RepresentadasDados(Transaction& tr) : tr_(tr) {}

    std::optional<Linha> le(int codigo) const;
    // The conditions with their current descriptions (CODCOND, DESCCOND, VLMINPARC,
    // COEFREP), by code.
    std::vector<Linha> planos(int codigo) const;
    // The group factors with the group's current name (CODGRU, DESCGRU, FATCOM).
    std::vector<Linha> grupos(int codigo) const;
    // Every payment condition, and every product group (CODCOND, DESCCOND / CODGRU,
    // DESCGRU), by code: what "all" puts in a manufacturer's lists.
    std::vector<Linha> todasCondicoes() const;
    std::vector<Linha> todosGrupos() const;

    // A new manufacturer under the largest code plus one, with its child rows.
    // Returns the code.
    int inclui(const Colunas& representada, const Filhos& filhos);
    // Rewrites the manufacturer of that code and replaces its child rows. No such
    // manufacturer: throws.
    void altera(int codigo, const Colunas& representada, const Filhos& filhos);
    // Deletes the manufacturer; its conditions and group factors go with it, and
    // products, goals or seller factors naming it refuse it. No such one: throws.
    void exclui(int codigo);

private:
    void gravaFilhos(int codigo, const Filhos& filhos);

    Transaction& tr_;
};

} // namespace velmora
