#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QHash>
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

    // Reading from a text onwards. When the rows walk an ascending index whose first
    // field is the column (the engine sorts nothing) and the column's texts compare
    // by code point, a second statement over the same text can start at the first
    // row whose value is not below a given text, without reading the rows before
    // it. Asked of the engine once per column.
    bool saltaPorIndice(int column);
    // The rows become those from the first whose value is not below `piso`, in the
    // same order; the rows read from the first are kept aside. False (nothing
    // changes) when the column does not allow it.
    bool salta(int column, const QString& piso);
    // The column's value in the first row whose value is not below `piso`, asked of
    // the engine without reading the rows (null when there is none). Only where
    // saltaPorIndice() holds.
    QVariant primeiroDesde(int column, const QString& piso);
    // The text the rows start from after salta(); null while they start at the first.
    QString piso() const { return piso_; }
    // Back to the rows from the first, as they were read before the jump.
    void volta();
    // Puts the rows before the jump in front of those read after it (reading them
    // from the first), so that the rows start at the first again; returns how many
    // came in front.
    int juntaInicio();
    // The engine's order of two texts of a column that compares by code point
    // (shorter texts padded with spaces): <0, 0 or >0.
    static int comparaNoBanco(const QString& a, const QString& b);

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
    void leLote(int linhas);
    void esqueceSalto();
    bool confereIndice(int column) const;
    std::unique_ptr<Query> novoSalto(int column, bool soOPrimeiro = false) const;

    Query* query_ = nullptr;
    // The cursor the rows come from: the caller's query, or the jump's statement.
    Query* fonte_ = nullptr;
    // The cursor of the rows from the first, once they were joined to a jump's rows.
    std::unique_ptr<Query> inicioProprio_;
    std::unique_ptr<Query> salto_;
    std::unique_ptr<Query> sonda_; // the first value from a text on
    int colunaSonda_ = -1;
    QString sqlSalto_;
    int colunaSalto_ = -1;
    QString piso_;
    std::vector<std::vector<QVariant>> inicio_; // the rows from the first, during a jump
    bool maisInicio_ = false;
    Query* fonteInicio_ = nullptr;
    QHash<int, bool> porIndice_;
    QStringList names_;
    QStringList headers_;
    std::vector<Formatter> formatters_;
    std::vector<Mascara> mascaras_;
    std::vector<std::vector<QVariant>> rows_;
    bool more_ = false;
    int batch_ = 500;
};

} // namespace velmora
