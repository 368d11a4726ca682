/*
 * Holds rows of variants in memory and offers them to a view as a table model. Each row has one
 * value per declared column, in declaration order, while visiveis_ maps the view's columns to
 * those that have a caption. Code outside the view reaches values by row and column name; changes
 * made through these methods notify attached views.
 */
#include "registries/TabelaTrabalho.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace velmora {

// For captions "", "A" and "B", visiveis_ becomes {1, 2}: view column 0 shows stored column 1. The
// body reads colunas_, since the parameter has been moved from.
TabelaTrabalho::TabelaTrabalho(std::vector<Coluna> colunas, QObject* parent)
    : QAbstractTableModel(parent), colunas_(std::move(colunas)) {
    for (int i = 0; i < int(colunas_.size()); ++i)
        if (!colunas_[size_t(i)].titulo.isEmpty()) visiveis_.push_back(i);
}

// An unknown name throws instead of returning -1, so a misspelt column cannot become a bad index.
// Names are compared with their case.
int TabelaTrabalho::indice(const QString& coluna) const {
    for (int i = 0; i < int(colunas_.size()); ++i)
        if (colunas_[size_t(i)].nome == coluna) return i;
    throw std::invalid_argument("TabelaTrabalho: unknown column " + coluna.toStdString());
}

QVariant TabelaTrabalho::valor(int linha, const QString& coluna) const {
    // The row is tested first: outside the table the result is null, even for an unknown column.
    if (linha < 0 || linha >= linhas()) return {};
    return linhas_[size_t(linha)][size_t(indice(coluna))];
}

void TabelaTrabalho::setValor(int linha, const QString& coluna, const QVariant& valor) {
    if (linha < 0 || linha >= linhas()) return;
    const int c = indice(coluna);
    linhas_[size_t(linha)][size_t(c)] = valor;
    // The whole row is announced because the changed column may be a hidden one, with no view
    // index of its own.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

int TabelaTrabalho::acrescenta(const QVariantMap& valores) {
    std::vector<QVariant> linha(colunas_.size());
    // Names are resolved before beginInsertRows, so an unknown one throws with the table and its
    // views untouched.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        linha[size_t(indice(it.key()))] = it.value();
    const int n = linhas();
    beginInsertRows({}, n, n);
    linhas_.push_back(std::move(linha));
    endInsertRows();
    return n;
}

void TabelaTrabalho::remove(int linha) {
    if (linha < 0 || linha >= linhas()) return;
    beginRemoveRows({}, linha, linha);
    linhas_.erase(linhas_.begin() + linha);
    endRemoveRows();
}

void TabelaTrabalho::limpa() {
    beginResetModel();
    linhas_.clear();
    endResetModel();
}

int TabelaTrabalho::procura(const QString& coluna, const QVariant& valor) const {
    const int c = indice(coluna);
    for (int i = 0; i < linhas(); ++i)
        if (linhas_[size_t(i)][size_t(c)] == valor) return i;
    return -1;
}

int TabelaTrabalho::procura(const std::function<bool(int)>& teste) const {
    for (int i = 0; i < linhas(); ++i)
        if (teste(i)) return i;
    return -1;
}

void TabelaTrabalho::ordena(const std::function<bool(int, int)>& menor) {
    std::vector<int> ordem(linhas_.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Indices are sorted rather than rows, so menor can read both rows through valor while the
    // table is still in its old order. Rows are moved only once sorting has ended. An ordem of {2,
    // 0, 1} puts old row 2 first.
    std::stable_sort(ordem.begin(), ordem.end(), menor);
    std::vector<std::vector<QVariant>> novas;
    novas.reserve(linhas_.size());
    for (int i : ordem)
        novas.push_back(std::move(linhas_[size_t(i)]));
    beginResetModel();
    linhas_ = std::move(novas);
    endResetModel();
}

int TabelaTrabalho::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : linhas();
}

int TabelaTrabalho::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(visiveis_.size());
}

QVariant TabelaTrabalho::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= linhas() || index.column() >= columnCount()) return {};
    const Coluna& c = colunas_[size_t(visiveis_[size_t(index.column())])];
    const QVariant& v = linhas_[size_t(index.row())][size_t(visiveis_[size_t(index.column())])];
    // The formatter affects only the displayed text; EditRole gives the stored value. A column
    // with a formatter is also aligned right.
    if (role == Qt::DisplayRole) return c.formato ? QVariant(c.formato(v)) : v;
    if (role == Qt::EditRole) return v;
    if (role == Qt::TextAlignmentRole && c.formato)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TabelaTrabalho::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return colunas_[size_t(visiveis_[size_t(section)])].titulo;
}

} // namespace velmora
