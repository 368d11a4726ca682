#pragma once

#include "db/AuxiliarDb.h"

#include <QStringList>
#include <optional>

namespace velmora {

class Transaction;

// The products (TBPRODUTO, keyed by manufacturer and code) with their colours
// (TBGRADECORPRO) and sizes (TBGRADETAMPRO), as the product registry reads and
// writes them, without a screen. Every call runs in the transaction given; the
// caller's unit of work commits or undoes it.
class ProdutosDados {
public:
    explicit ProdutosDados(Transaction& tr) : tr_(tr) {}

    std::optional<Linha> le(int rep, const QString& codigo) const;
    QStringList cores(int rep, const QString& codigo) const;
    QStringList tamanhos(int rep, const QString& codigo) const;

    // A new product under the key, with its colours and sizes. A code the
    // manufacturer already has is refused by the key.
    void inclui(int rep, const QString& codigo, const Colunas& produto, const QStringList& cores,
                const QStringList& tamanhos);
    // Rewrites the product of that key and replaces its colours and sizes. No such
    // product (or no key): throws.
    void altera(int rep, const QString& codigo, const Colunas& produto, const QStringList& cores,
                const QStringList& tamanhos);
    // Deletes the product with its colours and sizes. No such product: throws.
    void exclui(int rep, const QString& codigo);

private:
    void gravaGrade(int rep, const QString& codigo, const QStringList& cores, const QStringList& tamanhos);
    QStringList coluna(const char* sql, int rep, const QString& codigo) const;

    Transaction& tr_;
};

} // namespace velmora
