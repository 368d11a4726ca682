#pragma once

#include "core/Money.h"
#include "finance/TitulosReceber.h"

#include <QDate>
#include <QString>
#include <memory>

namespace velmora {

class Query;
class Transaction;

// What the cheque search looks for: the due-date period, and optionally a client,
// a cheque situation and a cheque number (compared as typed).
struct FiltroCheques {
    QDate inicio, fim;
    std::optional<int> cliente;
    std::optional<int> situacao;
    QString numCheque;
};

// Days late, interest, fine and the amount due of a title up to a day.
struct ValoresDevidos {
    int atraso = 0;
    double juros = 0, multa = 0;
    double aPagar = 0;
};

// The received cheques among the receivable titles: the search of the cheque
// inquiry, the search by cheque number and the change of a cheque's situation.
class ConsultaCheques {
public:
    explicit ConsultaCheques(Transaction& tr);

    // The open query of the cheques of every charge type of the cheque kind due in
    // the period (any status), with the bank's and the situation's descriptions and
    // the client's name, by due date. ATRAZO holds the due date again, for a
    // column that shows the days late.
    std::unique_ptr<Query> pesquisa(const FiltroCheques& f) const;
    // The open titles (status "A") carrying that cheque number, as typed, with
    // NOMECODCLI ("30 - CASA ARAÚJO").
    std::unique_ptr<Query> porNumero(const QString& numCheque) const;

    // The cheque's new situation and the log row, in the caller's unit of work.
    // Throws when the cheque is not there any more.
    void alteraSituacao(int codCli, const QString& codTit, const QString& sttit, int situacao,
                        const AutorTitulo& autor) const;

    // The figures of a title up to hoje: days late, interest and fine by its kinds
    // (0 a percentage, else an amount), and what it comes to.
    static ValoresDevidos valoresDevidos(const QDate& vencimento, int tpCalcJur, double fatJuros,
                                         int tpCalcMulta, double fatMulta, Money resta, const QDate& hoje);

private:
    Transaction& tr_;
};

} // namespace velmora
