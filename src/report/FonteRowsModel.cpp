/*
 * Reads report rows from a grid's model; valor reaches only rows already loaded, so linhas, which
 * loads the rest, comes first.
 */
#include "report/FonteRowsModel.h"

#include "db/RowsModel.h"

namespace velmora {

int FonteRowsModel::linhas() const {
    modelo_.fetchAll();
    return modelo_.rowCount();
}

QVariant FonteRowsModel::valor(int linha, const QString& coluna) const {
    if (linha < 0 || linha >= modelo_.rowCount()) return {};
    const int c = modelo_.columnOf(coluna);
    return c < 0 ? QVariant() : modelo_.value(linha, c);
}

} // namespace velmora
