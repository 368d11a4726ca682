#pragma once

#include "db/AuxiliarDb.h"

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class Transaction;

// The client rows (TBCLIENTE with its owners TBPROPCLI and contacts TBCONTATO) as
// the client registry reads and writes them, without a screen. Every call runs in
// the transaction given; the caller's unit of work commits or undoes it.
class ClientesDados {
public:
    explicit ClientesDados(Transaction& tr) : tr_(tr) {}

    // Whether a client has that code; 0 is never one (the client search's "Ok"
    // with nothing listed gives it).
    bool existe(int codigo) const;
    // The client's row, or nothing.
    std::optional<Linha> le(int codigo) const;
    // Whether a client holds the document number (digits only).
    bool documentoCadastrado(const QString& digitos) const;

    // A new client under the largest code plus one (another workstation taking the
    // code first moves it on), marked as included and pending for the exchange;
    // filhos writes its owners and contacts under the code. Returns the code.
    int inclui(const Colunas& colunas, const std::function<void(int codigo)>& filhos);
    // Rewrites the client of that code, marked as altered and pending; its owners
    // and contacts are deleted and filhos writes them again. No such client: throws.
    void altera(int codigo, const Colunas& colunas, const std::function<void()>& filhos);
    // Deletes the client with its owners and contacts; rows elsewhere that still
    // name the client refuse it. No such client: throws.
    void exclui(int codigo);

private:
    Transaction& tr_;
};

} // namespace velmora
