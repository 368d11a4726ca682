#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora {

class Transaction;

namespace caixa {

// The fields of the movement screen, in the order it checks them.
enum class CampoMov {
    Data,
    Conta,
    Plano,
    CentroCusto,
    Provedor,
    Historico,
    DescHistorico,
    Observacao,
    Valor
};

// A movement as the screen gathers it, codes still as typed.
struct EntradaMov {
    QDate dtMov;
    QString conta;
    QString plano; // the seven digits, without the dot
    QString centroCusto;
    QString provedor;
    QString historico;
    QString descHistorico;
    QString observacao;
    // Empty when the value typed is not an amount.
    std::optional<Money> valor;
};

// A movement refused before anything is written: the message and the field that
// gets the focus.
struct Recusa {
    CampoMov campo;
    QString texto;
    bool operator==(const Recusa&) const = default;
};

// The screen's checks on confirming, in its order: only whether each field is
// filled and the value is above 0.
std::optional<Recusa> ConfereEntrada(const EntradaMov& e);

// Thrown by the writes when a code names no record (or a blank one reaches them):
// nothing is written.
class MovimentoRecusado : public std::runtime_error {
public:
    explicit MovimentoRecusado(Recusa r);
    const Recusa& recusa() const { return recusa_; }

private:
    Recusa recusa_;
};

// "Entrada" for group type 0, "Saída" for any other.
QString TextoTipo(int tipoGrupo);

// The key of a movement: IDEMOV, "-FC" and the terminal (15 on terminal 2: 15-FC2).
QString CodigoMovimento(qint64 ideMov, int terminal);

// A stored movement.
struct Movimento {
    QString codMov;
    qint64 ideMov = 0;
    int codConta = 0;
    int codGruConta = 0;
    QString codPlaCon;
    int tipo = 0; // 0 entry, 1 exit
    int codCentro = 0;
    int codProv = 0;
    QDate dtMov;
    QDateTime dtReg;
    int codHist = 0;
    QString descMov;
    QString obsMov;
    Money saldoConta;
    Money vlMov;
    QString usuario;
};

// The movements of the cash accounts and the balance they keep: every write changes
// TBCONTA.SALDOATUAL by the movement in the database statement itself, so that the
// balance of an account is what it started with plus its entries less its exits.
// Nothing here commits: the caller's unit of work holds the row, the balance change
// and the log row together.
class MovimentosCaixa {
public:
    explicit MovimentosCaixa(Transaction& tr);

    // Writes a new movement on this terminal under the next IDEMOV (read here, in
    // the writing unit) and changes its account's balance. Throws MovimentoRecusado
    // for a code that is blank, not a number or not registered.
    Movimento inclui(const EntradaMov& e, int terminal, const QString& usuario, const QDateTime& agora);
    // Takes a stored movement back: its stored account gets the opposite of its
    // stored effect and the row goes. Throws when there is no such movement.
    Movimento estorna(const QString& codMov);
    // Takes the movement back and writes it again under the same code and IDEMOV
    // with the values given (it may move to another account or change its type).
    Movimento altera(const QString& codMov, const EntradaMov& e, const QString& usuario,
                     const QDateTime& agora);

    std::optional<Movimento> le(const QString& codMov);

    // The screen's checks, then whether each code names a record (blank, not a
    // number or not registered is refused with the look-up's text).
    std::optional<Recusa> confere(const EntradaMov& e);

    // The plan entry of a code typed: its group, the group's type and the
    // descriptions; empty when the code names none. A code that sits in more than
    // one group takes the lowest group.
    struct Plano {
        QString codPlaCon;
        int codGruConta = 0;
        int tipoGrupo = 0;
        QString descPlano;
        QString descGrupo;
    };
    std::optional<Plano> plano(const QString& codPlaCon);

private:
    struct Codigos;
    Codigos resolve(const EntradaMov& e);
    Movimento grava(const QString& codMov, qint64 ideMov, const EntradaMov& e, const QString& usuario,
                    const QDateTime& agora);

    Transaction& tr_;
};

// What the movement inquiry filters and orders by. Blank texts, a value of 0 and
// the period off add no condition.
struct FiltroMov {
    QString codMov;
    QString conta;         // a whole number when not blank
    QString descHistorico; // prefix, without regard to case
    Money valor;
    bool filtraPeriodo = false;
    QDate inicio, fim;
    enum Ordem { Conta, Grupo, Data, Historico, Tipo } ordem = Conta;
};

// The inquiry's select and its parameters. Throws std::invalid_argument for an
// account that is not a whole number.
std::pair<QString, std::vector<std::pair<QString, QVariant>>> SqlConsultaMov(const FiltroMov& f);

// The captions of the order list, in the order of FiltroMov::Ordem.
QStringList OrdensConsultaMov();

} // namespace caixa
} // namespace velmora
