#pragma once

#include "core/Money.h"
#include "db/AuxiliarDb.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

class Transaction;

// A title the ledger or the open titles already hold for the client: the write is
// refused before anything is stored.
class TituloJaCadastrado : public std::runtime_error {
public:
    TituloJaCadastrado() : std::runtime_error("Título já cadastrado no sistema.") {}
};

// Who writes, and when: the system note and the user-action log row take both.
struct AutorTitulo {
    int codUsuario = 0;
    QString nomeUsuario;
    QDateTime agora = QDateTime::currentDateTime();
};

// A receivable title as a screen holds it when it is confirmed: the codes as typed
// (checked as text, so a blank or a letter is told apart from a code), the value
// already read as money (0 when the field held no number).
struct EntradaTitulo {
    QString cliente, titulo, tipoCob, filial, vendedor;
    QDate emissao, vencimento;
    Money valor;
    int tpCalcJur = 0, tpCalcMulta = 0;
    double fatJuros = 0, fatMulta = 0;
    QString obs;
    // The cheque, when the charge type is of the cheque kind.
    QString numCheque, banco, agencia, conta, praca, emitente, cnpjCpf, sitCh;
    // Carried unchanged through an alteration.
    QString nossoNumero;
    double percComissaoLiq = 0;
    QString bancoBoleto;
};

// Why a confirmation is refused: the message and the object name of the field the
// focus goes back to.
struct RecusaTitulo {
    QString texto;
    QString campo;
    bool operator==(const RecusaTitulo&) const = default;
};

// The receivable titles and their ledger: the checks of a confirmation and the
// three writes of the title screen, each a part of the caller's unit of work with
// its user-action log row. Nothing here commits.
class TitulosReceber {
public:
    explicit TitulosReceber(Transaction& tr);

    // The checks of a confirmation, in the order the screen asks them; the first
    // failing one, or nothing. Reads the charge type for its kind.
    std::optional<RecusaTitulo> valida(const EntradaTitulo& e) const;
    // The eight cheque fields, in order (for a charge type of the cheque kind).
    static std::optional<RecusaTitulo> validaCheque(const EntradaTitulo& e);

    // Whether the charge type is of the cheque kind (TBTIPOCOB.TIPO 1); nullopt when
    // there is no such charge type.
    std::optional<bool> tipoCheque(int codCob) const;

    // Whether the code cannot be created for the client: an open title of any status
    // holds it, or the ledger does (a paid or cancelled title's history).
    bool existe(int codCli, const QString& codTit) const;
    // The status of the client's title ("A", "P", "R"), empty when there is none.
    QString status(int codCli, const QString& codTit) const;
    // Every column of the title, or nothing.
    std::optional<Linha> le(int codCli, const QString& codTit) const;

    // A new open title with its creation row in the ledger and the log row. Throws
    // TituloJaCadastrado when existe() holds.
    void inclui(const EntradaTitulo& e, const QString& nomeCliente, const AutorTitulo& autor);
    // The editable terms of an open or partly paid title, in the title and in its
    // own creation row. A title with payments keeps its face value, remaining value,
    // status and payment columns; an untouched one takes the value as both. Throws
    // TituloJaCadastrado when the title is not open or partly paid (an "R" title, or
    // one settled meanwhile).
    void altera(const EntradaTitulo& e, const QString& nomeCliente, const AutorTitulo& autor);
    // Deletes the open or partly paid title and turns its own creation row into the
    // cancellation row (today, the remaining value). Throws std::runtime_error when
    // the title is not there any more.
    void cancela(int codCli, const QString& codTit, const QString& nomeCliente, const AutorTitulo& autor);

    // The title row and its creation row in the ledger, with the same values. Used
    // by the instalment generation too.
    static void insereTitulo(Transaction& tr, const Colunas& colunas);

    // "Incluído: 18/12/2026 07:30, pelo usuário: ANA".
    static QString notaSistema(const QString& prefixo, const AutorTitulo& autor);
    // The log text: acao + title + " Cli.: " + client + " - " + name + " Valor: " + value.
    static QString textoLog(const QString& acao, const QString& codTit, int codCli,
                            const QString& nomeCliente, Money valor);

    // The log kind of receivable titles.
    static constexpr int kLogTitulos = 14;

private:
    Colunas colunasTermos(const EntradaTitulo& e) const;
    void gravaLog(const AutorTitulo& autor, const QString& texto) const;
    // The GERADOR of the title's own creation row (the latest "A" row), or nothing.
    std::optional<int> linhaCriacao(int codCli, const QString& codTit) const;

    Transaction& tr_;
};

} // namespace velmora
