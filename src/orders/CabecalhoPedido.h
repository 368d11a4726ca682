#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace velmora {

class Transaction;

namespace pedidos {

// What the order header takes from the chosen manufacturer: the tax percentages
// the items start from and the ceiling of each progressive discount, all cut to
// two decimals.
struct RepresentadaPedido {
    int codRep = 0;
    Money fatIpi;
    Money subsTrib;
    std::array<Money, 8> maxDesc{};
};
std::optional<RepresentadaPedido> LeRepresentada(Transaction& tr, int codRep);

// What the order header takes from the client.
struct ClientePedido {
    int codCli = 0;
    QString nome;
    QString cnpjCpf;
    QString obs; // internal observations
    int codTransp = 0;
    int codVend = 0;
    bool restrito = false; // sells for cash only
    bool suframa = false;  // pays no IPI
    QStringList contatos;
};
std::optional<ClientePedido> LeCliente(Transaction& tr, int codCli);

// A client code as typed: empty, a code, or too large for a code.
struct CodigoDigitado {
    enum Estado { Vazio, Valido, Invalido } estado = Vazio;
    int codigo = 0;
};
CodigoDigitado LeCodigoCliente(const QString& texto);

// A discount field: the text reduced to digits and commas; allowed when it is not
// above the manufacturer's ceiling.
Money LeDesconto(const QString& texto);
bool DescontoPermitido(Money valor, Money maximo);

// The payment conditions the manufacturer accepts, by description: code and text.
std::vector<std::pair<int, QString>> CondicoesRepresentada(Transaction& tr, int codRep);

// Dialogs the order screen opens that live elsewhere. Each is registered by the
// program at start; without one the screen says the step is not available.
struct DialogosPedido {
    // The item dialog on the work order: codOpItem 1 includes an item, 2 alters the
    // item codPro. True when an item was saved.
    std::function<bool(QWidget* tela, int codOpItem, const QString& codPro)> lancaItem;
    // The stored-order picker (open and sent orders); the chosen order's number, or
    // empty when closed without a choice.
    std::function<std::optional<QString>(QWidget* tela)> escolhePedido;
    // Prints a stored order as the print settings say (preview or printer, no PDF).
    std::function<void(QWidget* tela, const QString& codPedido)> imprimePedido;
    // Sends a copy of a stored order to its client by e-mail; without it the inquiry
    // offers no such button.
    std::function<void(QWidget* tela, const QString& codPedido)> enviaCopiaPedido;

    static DialogosPedido& instancia();
};

} // namespace pedidos
} // namespace velmora
