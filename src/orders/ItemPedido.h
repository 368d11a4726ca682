#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace velmora {

class Transaction;

namespace pedidos {

// What an order item needs of its product (the order's manufacturer's row).
struct ProdutoItem {
    QString codPro;
    QString descPro;
    QString unPro;
    Money prVenda;     // list price, cut to two decimals
    Money qtdEmb;      // packing quantity; 0 when none
    QVariant codGrupo; // null when the product has none
    QVariant codMarca;
};

// The product of the manufacturer with the code; empty when there is none.
std::optional<ProdutoItem> LeProdutoItem(Transaction& principal, int codRep, const QString& codPro);

// The colours and sizes a product is sold in.
struct CoresTamanhos {
    QStringList cores;
    QStringList tamanhos;
    bool temGrade() const { return !cores.isEmpty() || !tamanhos.isEmpty(); }
};
CoresTamanhos LeCoresTamanhos(Transaction& principal, int codRep, const QString& codPro);

// One colour and size line of the item open in the item dialog. A line without a
// colour (or size) keeps "->" in its place.
struct LinhaGrade {
    QString cor;
    QString tamanho;
    Money qtd;
};

enum class ResultadoGrade { Incluida, QtdInvalida, SemCorTamanho, Repetida };

// The lines of the item being typed (TBGRADEJOB). Each change is committed at once
// (retaining), as the other work tables are.
class GradeJob {
public:
    explicit GradeJob(Transaction& local);

    std::vector<LinhaGrade> Linhas() const;
    // The item's quantity: the sum of the lines.
    Money Soma() const;
    bool Vazia() const;
    // Blank colour or size become "->"; each is cut to 50 characters and trimmed.
    ResultadoGrade Inclui(const QString& cor, const QString& tamanho, Money qtd);
    void Exclui(const QString& cor, const QString& tamanho);
    // False (nothing changed) for a quantity of 0 or less.
    bool AlteraQtd(const QString& cor, const QString& tamanho, Money qtd);
    void Limpa();
    // The lines of a work item, in place of what the grid held.
    void CopiaDoItem(const QString& codPro);

private:
    Transaction& local_;
};

// Where a refusal puts the focus.
enum class CampoItem { Codigo, Cor, Quantidade, Valor, ModoPreco };

struct RecusaItem {
    QString mensagem;
    CampoItem campo;
    bool aviso = false; // a warning box, not an information
};

// The item as the dialog holds it when it is saved.
struct ItemDigitado {
    bool inclusao = true;
    int codRep = 0;
    QString codPro;
    Money qtd;
    bool precoDigitado = false; // price mode "Sim"
    Money preco;                // the price field
    Money prVendaOld;           // the list price when the product was chosen
    Money descItem, percIpi, percSt;
};

// The checks of saving an item, in their order; the first that fails. qtdMultipla
// is the configuration's switch: 0 holds quantities to the product's packing.
std::optional<RecusaItem> VerificaItem(Transaction& principal, Transaction& local, const ItemDigitado& item,
                                       int qtdMultipla);

// Writes the item and its grid lines into the work tables (inclusion: a new item
// numbered after the last; alteration: the item of the code, its grid lines
// replaced), empties the dialog's grid and commits (retaining). Returns the item's
// number.
int GravaItem(Transaction& principal, Transaction& local, const ItemDigitado& item);

// The packing quantity as a refusal names it ("12", "12,5").
QString TextoQuantidade(Money qtd);

} // namespace pedidos
} // namespace velmora
