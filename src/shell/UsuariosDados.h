#pragma once

#include "db/AuxiliarDb.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class Transaction;

// The users (TBUSUARIO) with their office profile (TBOPUSU) and field profile
// (TBOPUSUVQX) as the user registry reads and writes them, without a screen. Every
// call runs in the transaction given (started when it is not); the caller's unit
// of work commits or undoes it. A profile is named by its tag: "VQ" the office
// one, anything else the field one.
class UsuariosDados {
public:
    explicit UsuariosDados(Transaction& tr) : tr_(tr) {}

    // One permission row of a profile.
    struct Opcao {
        QString habilita;
        double fator = 0;
    };

    // Every column of the user's row.
    std::optional<Linha> le(int codigo) const;
    // Whether another user (not exceto; -1 for none) has the name, compared
    // without outer blanks and case.
    bool nomeEmUso(const QString& nome, int exceto) const;

    // The profile's rows of a user by option code (the first row of a code counts).
    QHash<QString, Opcao> perfil(const QString& tag, int codUsu) const;
    // Held when a row exists and its HABILITA is not "N"; the row's FATOR, 0 without a row.
    bool opcao(const QString& codOp, const QString& tag, int codUsu) const;
    double opcaoValor(const QString& codOp, const QString& tag, int codUsu) const;
    void incluiOpcao(int codUsu, const QString& codOp, const QString& tag, bool habilita);
    void incluiOpcaoValor(int codUsu, const QString& codOp, const QString& tag, double valor);

    // A new user of the columns given (SENHAUSU already in its stored form) under
    // the largest code plus one; perfis writes the profiles under it. Returns the code.
    int inclui(const Colunas& usuario, const std::function<void(int codigo)>& perfis);
    // Rewrites the columns given (a password left out stays as stored), deletes
    // both profiles and has perfis write them again. No such user: throws.
    void altera(int codigo, const Colunas& usuario, const std::function<void()>& perfis);
    // Deletes the user with both profiles. No such user: throws.
    void exclui(int codigo);

    // Only "N" withdraws an option; any other flag, empty included, grants it.
    static bool habilitada(const QString& habilita);
    // Every user, by name: the rows the searches list.
    static QString sqlUsuarios();

private:
    Transaction& iniciada() const;
    std::optional<Opcao> linhaOpcao(const QString& codOp, const QString& tag, int codUsu) const;
    void apagaPerfis(int codigo);

    Transaction& tr_;
};

} // namespace velmora
