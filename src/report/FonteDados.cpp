#include "report/FonteDados.h"

namespace velmora {

QVariant FonteMemoria::valor(int linha, const QString& coluna) const {
    if (linha < 0 || linha >= linhas()) return {};
    const qsizetype c = colunas_.indexOf(coluna, 0);
    if (c < 0) {
        // Column names from SQL come back in upper case; accept either spelling.
        for (qsizetype i = 0; i < colunas_.size(); ++i)
            if (colunas_[i].compare(coluna, Qt::CaseInsensitive) == 0) return valor(linha, colunas_[i]);
        return {};
    }
    const auto& valores = linhas_[static_cast<size_t>(linha)];
    return static_cast<size_t>(c) < valores.size() ? valores[static_cast<size_t>(c)] : QVariant();
}

} // namespace velmora
