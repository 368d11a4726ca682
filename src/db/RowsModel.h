#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class Query;

// The rows of an open query for a grid. Rows are read in batches as the view
// scrolls (canFetchMore/fetchMore), so a 100k-row table shows its first page at
// once; fetchAll() reads the rest when a caller needs every row (counts, sorting,
// search). Values are kept as read; the display text follows the pt-BR forms
// (dates dd/mm/yyyy, numbers with a decimal comma) unless a column formatter says
// otherwise. The column's name tells documents and phones, shown with their masks
// (CNPJ..., CPF... as 99.999.999/9999-99 or 999.999.999-99; FONE..., FAX...,
// CELULAR... as (99)9999-9999); numbers (codes, amounts) are aligned right.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Formatter = std::function<QString(const QVariant&)>;

    explicit RowsModel(QObject* parent = nullptr);
    ~RowsModel() override;

    // Takes the rows of an open query (positioned on its first row). The query
    // must stay alive while rows remain to be fetched.
    void setQuery(Query* query);
    void clear();

    void setHeader(int column, const QString& caption);
    void setFormatter(int column, Formatter formatter);
    void setBatchSize(int rows) { batch_ = rows; }

    int columnOf(const QString& fieldName) const; // -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& fieldName) const;
    int fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    enum class Mascara { Nenhuma, Documento, Fone };
    static Mascara mascaraDoNome(const QString& nome);
    std::vector<QVariant> readCurrent() const;

    Query* query_ = nullptr;
    QStringList names_;
    QStringList headers_;
    std::vector<Formatter> formatters_;
    std::vector<Mascara> mascaras_;
    std::vector<std::vector<QVariant>> rows_;
    bool more_ = false;
    int batch_ = 500;
};

} // namespace velmora
