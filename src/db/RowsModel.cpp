#include "db/RowsModel.h"

#include "core/Auxiliar.h"
#include "db/Query.h"

#include <QDateTime>

namespace velmora {

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {}

RowsModel::~RowsModel() = default;

void RowsModel::clear() {
    beginResetModel();
    query_ = nullptr;
    names_.clear();
    headers_.clear();
    formatters_.clear();
    mascaras_.clear();
    rows_.clear();
    more_ = false;
    endResetModel();
}

void RowsModel::setQuery(Query* query) {
    beginResetModel();
    query_ = query;
    names_.clear();
    rows_.clear();
    if (query_) {
        for (int i = 0; i < query_->fieldCount(); ++i)
            names_ << query_->fieldName(i);
    }
    headers_ = names_;
    formatters_.assign(static_cast<size_t>(names_.size()), Formatter());
    mascaras_.clear();
    for (const QString& n : names_)
        mascaras_.push_back(mascaraDoNome(n));
    more_ = query_ && query_->isOpen() && !query_->eof();
    endResetModel();
    if (more_) fetchMore({});
}

void RowsModel::setHeader(int column, const QString& caption) {
    if (column < 0 || column >= headers_.size()) return;
    headers_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RowsModel::setFormatter(int column, Formatter formatter) {
    if (column < 0 || column >= static_cast<int>(formatters_.size())) return;
    formatters_[static_cast<size_t>(column)] = std::move(formatter);
    if (!rows_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int RowsModel::columnOf(const QString& fieldName) const {
    return static_cast<int>(names_.indexOf(fieldName.toUpper()));
}

std::vector<QVariant> RowsModel::readCurrent() const {
    // The query moves on to the next row right after: its values are taken, not copied.
    std::vector<QVariant> row = query_->takeRow();
    row.resize(static_cast<size_t>(names_.size()));
    return row;
}

bool RowsModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void RowsModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_) return;
    std::vector<std::vector<QVariant>> batch;
    batch.reserve(static_cast<size_t>(batch_));
    while (static_cast<int>(batch.size()) < batch_ && !query_->eof()) {
        batch.push_back(readCurrent());
        query_->next();
    }
    more_ = !query_->eof();
    if (batch.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.size()) - 1);
    std::move(batch.begin(), batch.end(), std::back_inserter(rows_));
    endInsertRows();
}

int RowsModel::fetchAll() {
    if (more_) {
        std::vector<std::vector<QVariant>> rest;
        while (!query_->eof()) {
            rest.push_back(readCurrent());
            query_->next();
        }
        more_ = false;
        if (!rest.empty()) {
            const int first = static_cast<int>(rows_.size());
            beginInsertRows({}, first, first + static_cast<int>(rest.size()) - 1);
            std::move(rest.begin(), rest.end(), std::back_inserter(rows_));
            endInsertRows();
        }
    }
    return static_cast<int>(rows_.size());
}

QVariant RowsModel::value(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= names_.size()) return {};
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

QVariant RowsModel::value(int row, const QString& fieldName) const {
    return value(row, columnOf(fieldName));
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : names_.size();
}

RowsModel::Mascara RowsModel::mascaraDoNome(const QString& nome) {
    const QString n = nome.toUpper();
    if (n.startsWith(QLatin1String("CNPJ")) || n.startsWith(QLatin1String("CPF"))) return Mascara::Documento;
    if (n.startsWith(QLatin1String("FONE")) || n.startsWith(QLatin1String("FAX")) ||
        n.startsWith(QLatin1String("CELULAR")))
        return Mascara::Fone;
    return Mascara::Nenhuma;
}

namespace {

bool numerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const size_t coluna = static_cast<size_t>(index.column());
    const QVariant& v = rows_[static_cast<size_t>(index.row())][coluna];
    if (role == Qt::EditRole) return v;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((numerico(v) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    if (const auto& f = formatters_[coluna]) return f(v);
    const QString texto = Field(v).asText();
    switch (mascaras_[coluna]) {
    case Mascara::Documento:
        return FormataDocumento(texto.trimmed());
    case Mascara::Fone:
        return FormataFone(texto.trimmed());
    case Mascara::Nenhuma:
        break;
    }
    return texto;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < headers_.size() ? headers_[section] : QVariant();
    return section + 1;
}

} // namespace velmora
