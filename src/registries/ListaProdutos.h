#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVariantMap>
#include <memory>

namespace velmora {

class Query;
class RowsModel;
class Transaction;

// The product list the product search and the product inquiry share: rows of
// TBPRODUTO with the group's and the brand's names (empty when none) and the price
// as PRECO, and the colours and sizes of the row under the cursor, reloaded as the
// cursor moves.
class ListaProdutos : public QObject {
    Q_OBJECT
public:
    ListaProdutos(QTableView* grade, QTableView* cores, QTableView* tamanhos, QObject* parent = nullptr);
    ~ListaProdutos() override;

    // Opens the products of the condition (SQL after WHERE, then an optional
    // ORDER BY clause) with its parameters. Returns whether any row came.
    bool abre(Transaction& tr, const QString& condicao, const QVariantMap& parametros,
              const QString& ordem = {}, bool todas = false);
    // Closes the result and the side lists.
    void fecha();
    bool aberta() const;

    RowsModel* produtos() const { return produtos_.get(); }
    int linhas() const;
    int linhaAtual() const;
    void posiciona(int linha);
    QVariant valor(const QString& coluna) const; // of the current row
    // The captions of the shown columns, in order; the others are hidden.
    void setColunas(const QList<QPair<QString, QString>>& colunas);

signals:
    void linhaMudou();

private:
    void carregaGrade();

    // The grids may go first when the dialog that holds both is freed.
    QPointer<QTableView> grade_;
    QPointer<QTableView> cores_;
    QPointer<QTableView> tamanhos_;
    Transaction* tr_ = nullptr;
    QList<QPair<QString, QString>> colunas_;
    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> produtos_;
    std::unique_ptr<Query> qryCor_, qryTam_;
    std::unique_ptr<RowsModel> dadosCor_, dadosTam_;
};

} // namespace velmora
