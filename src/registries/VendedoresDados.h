#pragma once

#include "db/AuxiliarDb.h"

#include <optional>
#include <vector>

namespace velmora {

class Transaction;

// The sellers (TBVENDEDOR) with their commission factors per manufacturer
// (TBCOMISSAOVEND), per product group (TBGRUPOVEND) and monthly goals
// (TBMETAVENDEDOR), as the seller registry reads and writes them, without a screen.
// Every call runs in the transaction given; the caller's unit of work commits or
// undoes it.
class VendedoresDados {
public:
    // The child rows of a seller, each without CODVEND (the write adds it).
    struct Filhos {
        std::vector<Colunas> fatores; // CODREP, FATCOM
        std::vector<Colunas> grupos;  // CODGRU, FATCOM, DESCGRU
        std::vector<Colunas> metas;   // ANO, MES, VLMETA, CODREP
    };

    explicit VendedoresDados(Transaction& tr) : tr_(tr) {}

    std::optional<Linha> le(int codigo) const;
    // The factor rows by manufacturer code (the settlements' commission entries,
    // which have no manufacturer, are not factors).
    std::vector<Linha> fatores(int codigo) const;
    std::vector<Linha> grupos(int codigo) const;
    std::vector<Linha> metas(int codigo) const;

    // A new seller under the largest code plus one, with its child rows. Returns the code.
    int inclui(const Colunas& vendedor, const Filhos& filhos);
    // Rewrites the seller of that code and replaces its child rows. No such seller: throws.
    void altera(int codigo, const Colunas& vendedor, const Filhos& filhos);
    // Deletes the seller with its child rows. No such seller: throws.
    void exclui(int codigo);

    // The rows the seller search lists.
    static QString sqlPesquisa();

private:
    void gravaFilhos(int codigo, const Filhos& filhos);
    void apagaFilhos(int codigo);

    Transaction& tr_;
};

} // namespace velmora
