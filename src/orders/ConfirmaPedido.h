#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace velmora {

class Transaction;

namespace pedidos {

// The order's header as the entry screen shows it at confirmation, already read
// from its fields: codes are 0 when a field is empty, amounts as typed (the cuts
// are the storing's), totals as the screen last computed them.
struct DadosConfirmacao {
    QDate dtEmiPed;
    int codRep = 0, codCli = 0, codVend = 0, codTransp = 0, codCond = 0;
    QString nomCli; // the client's name as shown
    int frete = 0, tpDesc = 0;
    Money vlFrete, vlIpi, vlSubstTribut, vlDesc, totPro, totPedido;
    std::array<Money, 8> percDesc{};
    QString codTalao, contato, obsMemo, obsPedInterna;
    bool impEndEnt = false;
    QString pedProg; // empty for a new order
    QString cnpjCpfCli;
    // Commission type and factor of manufacturer and seller typed on the order; read
    // only when the configuration asks for them.
    int tpComRep = 0, tpComVend = 0;
    Money fatComRep, fatComVend;
};

// What the confirmation takes from the program and its configuration rows.
struct OpcoesConfirmacao {
    int edicaoCampo = 0;   // 1: the field edition, which types no commission factors
    int tpComRep = 0;      // 1: orders carry the manufacturer's commission
    int tpComVend = 0;     // 1: orders carry the seller's commission
    int terminal = 0;      // the workstation's suffix of new order numbers
    int ordemItensPed = 0; // the item list's order, which item rows are written in
};

// Where a refused confirmation sends the user.
enum class FocoRecusa {
    IncluirItem,
    ListaItens,
    Representada,
    FatorRep,
    Cliente,
    Transportadora,
    Vendedor,
    FatorVend,
    Condicao,
    Desconto, // the field of desconto
};

struct RecusaConfirmacao {
    int verificacao = 0; // 1 to 12, in the order they run
    QString mensagem;
    FocoRecusa foco = FocoRecusa::IncluirItem;
    int desconto = 0; // 1 to 8 with FocoRecusa::Desconto
};

// The result of a write that re-checks a stored order's status: refused (and
// nothing written) when the order was billed, cancelled or deleted meanwhile.
struct ResultadoGravacao {
    bool gravado = false;
    QString codPedido;
    QString recusa; // the message when not written
};

// Confirms the order composed in the workstation's work tables: the checks the
// entry screen runs before storing, then the storing itself (a new order under the
// next number, or an altered one under its own) and the deletion of a stored order.
// Each write is one unit of work in the main transaction: counter, header, items
// and grid rows commit together (retaining) or all roll back (retaining), and the
// error reaches the caller.
class ConfirmaPedido {
public:
    ConfirmaPedido(Transaction& principal, Transaction& local, OpcoesConfirmacao opcoes);

    // The checks, in their order; the first refusal, or nothing when the order may
    // be stored. Writes nothing.
    std::optional<RecusaConfirmacao> Verifica(const DadosConfirmacao& d) const;

    // Stores the order of the work tables: under a new number when codPedido is
    // empty, else in place of that stored order, which must still be open or sent.
    // The work tables are left as they are.
    ResultadoGravacao IncluiPed(const DadosConfirmacao& d, const QString& codPedido = {});

    // Deletes a stored order (its items and grid rows go with it) when it is still
    // open or sent.
    ResultadoGravacao ExcluiPed(const QString& codPedido);

private:
    // Runs a write as one unit of work: committed (retaining) when it wrote, rolled
    // back (retaining) on any error, which reaches the caller.
    ResultadoGravacao emUmaUnidade(const std::function<ResultadoGravacao()>& escrita);
    // The stored order's status letter, or empty when it does not exist.
    QString situacao(const QString& codPedido) const;
    // Deletes the stored header when its status still allows it; false when not.
    bool apagaSeAberto(const QString& codPedido);
    QString textoRecusa(const QString& codPedido, bool exclusao) const;
    void gravaCabecalho(const DadosConfirmacao& d, const QString& codPedido);
    void gravaItens(const QString& codPedido);

    Transaction& principal_;
    Transaction& local_;
    OpcoesConfirmacao opcoes_;
};

} // namespace pedidos
} // namespace velmora
