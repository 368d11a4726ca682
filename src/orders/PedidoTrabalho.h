#pragma once

#include "core/Money.h"
#include "orders/CalculoPedido.h"
#include "orders/ItemPedido.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace velmora {

class Field;
class Transaction;

namespace pedidos {

// An order's number: the counter with at least six digits, "-", the workstation's
// terminal ("000124-3"). The terminal keeps apart the numbers of workstations that
// took the same counter value.
QString CodPedido(int contador, int terminal);

// The ORDER BY of the item list's order (OrdemItensPed 0 description, 1 code,
// 2 item number; anything else as 0): the list, the totals and the stored items
// all follow it.
QString OrdemItensSql(int ordemItensPed);

// The header of the order on screen as the workstation keeps it between sessions
// (CHAVEPED). Codes are 0 when none.
struct ChavePedido {
    int codRep = 0;
    int codCli = 0;
    QString contato;
    QString codTalao;
    QDateTime dtEmissao;
    int codTransp = 0;
    int codVend = 0;
    int codCond = 0;
    int tpFrete = 1;
    Money vlFrete;
    int tpDescto = 0;
    QString impEndCob = QStringLiteral("F"); // "S" print the billing address, "F" not
    QString obsPed;
    std::array<Money, 8> percDesc{};
    // Commission type and factor typed on the order; null when the configuration
    // does not ask for them.
    QVariant fatComRep, tpComRep, fatComVend, tpComVend;
};

// A stored order's header (TBPEDIDO), as the order screen loads it.
struct PedidoGravado {
    QString codPedido;
    QDateTime dtEmiPed;
    int codRep = 0, codCli = 0, codVend = 0, codTransp = 0, codCond = 0;
    QString nomCli;
    int frete = 0;
    Money vlFrete, vlIpi, vlSubstTribut, vlDesc, totPro, totPedido;
    std::array<Money, 8> percDesc{};
    int tpDesc = 0;
    QString codTalao, impEndEnt, obsMemo, contato, pedProg, cnpjCpfCli, obsPedInterna, sit;
    QVariant fatComRep, tpComRep, fatComVend, tpComVend;
};

// The order being composed on this workstation: its work tables in the local
// database (items, their colour and size rows, the item dialog's rows and the
// header row) and what they need of the main database. Writes to the local tables
// are committed (retaining) at once, so that an order left unfinished survives
// the closing of the program; main-database reads run in the main transaction.
class PedidoTrabalho {
public:
    PedidoTrabalho(Transaction& principal, Transaction& local);

    // What the work tables hold: "I" an order being included, "A" one being altered.
    QString VerificaOp() const;
    void AtzPedLoc(const QString& opcao);

    // An inclusion left unfinished: the tables hold an inclusion with items.
    bool ExistePedidoPendente() const;

    int QuantidadeItens() const;
    // Empties the items (their colour and size rows go with them) and the item
    // dialog's rows.
    void LimpaTrabalho();
    // Empties the item dialog's rows.
    void LimpaGradeTmp();

    // Rewrites the header row; writes it when it is missing.
    void AtzChavePed(const ChavePedido& chave);
    // The header row (an empty header, then written, when it is missing).
    ChavePedido RecuperaPedido();

    // Loads a stored order: its header, and its items and their colour and size rows
    // into the work tables in place of what they held. Empty (nothing changed) when
    // the order does not exist.
    std::optional<PedidoGravado> IgualarPedido(const QString& codPedido);
    // A stored order as the model of a new one: the work tables hold its items, the
    // header comes back with today as the issue date, and the tables now hold an
    // inclusion. Empty when the order does not exist.
    std::optional<PedidoGravado> ClonaPedido(const QString& codPedido, const QDateTime& hoje);

    // Whether the work item has colour and size rows.
    bool GradeItem(const QString& codPro) const;
    // The colour and size rows of a work item.
    std::vector<LinhaGrade> LinhasGrade(const QString& codPro) const;
    // Whether every work item belongs to the manufacturer.
    bool VerificaRep(int codRep) const;

    // Item marks: a marked item is deleted with the others marked.
    void MarcaItem(const QString& codPro);
    // Marks every item when some is unmarked, else unmarks them all.
    void MarcaTodos();
    void ExcluiItem(const QString& codPro);
    // Deletes the marked items; returns how many.
    int ExcluiMarcados();

    // Works out every work item again (in the item list's order: OrdemItensPed 0
    // description, 1 code, 2 item number), writes the results into the items and
    // returns the order's totals.
    TotaisPedido CalculaTudo(const DadosPedido& pedido, int ordemItensPed);

private:
    Transaction& principal_;
    Transaction& local_;
};

// A column's value, or an empty (untyped) value when it is NULL: the form the
// optional columns of an order travel in.
QVariant nuloOuValor(const Field& f);

} // namespace pedidos
} // namespace velmora
