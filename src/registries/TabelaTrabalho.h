#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace velmora {

// The child rows a registry screen edits before its confirmation (a manufacturer's
// payment conditions, a product's colours, a seller's goals): rows of named values
// held in memory and shown in a grid. Only the columns given a caption are shown,
// in the order given; the others are kept for the write.
class TabelaTrabalho : public QAbstractTableModel {
    Q_OBJECT
public:
    using Formato = std::function<QString(const QVariant&)>;
    struct Coluna {
        QString nome;
        QString titulo; // empty: kept, not shown
        Formato formato = {};
    };

    explicit TabelaTrabalho(std::vector<Coluna> colunas, QObject* parent = nullptr);

    int linhas() const { return int(linhas_.size()); }
    QVariant valor(int linha, const QString& coluna) const;
    void setValor(int linha, const QString& coluna, const QVariant& valor);
    // Appends a row; the columns not named stay null. Returns its index.
    int acrescenta(const QVariantMap& valores);
    void remove(int linha);
    void limpa();
    // The first row whose column equals the value (texts compared exactly), or -1.
    int procura(const QString& coluna, const QVariant& valor) const;
    // The first row for which the test holds, or -1.
    int procura(const std::function<bool(int linha)>& teste) const;
    // Reorders the rows (stable) by the comparison of two rows.
    void ordena(const std::function<bool(int a, int b)>& menor);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int indice(const QString& coluna) const;

    std::vector<Coluna> colunas_;
    std::vector<int> visiveis_;
    std::vector<std::vector<QVariant>> linhas_;
};

} // namespace velmora
