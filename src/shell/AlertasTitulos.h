#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace velmora {

class Transaction;

// One title of an overdue list, with the values worked out for the day the list
// was read.
struct TituloAlerta {
    int codigo = 0; // CODCLI of a receivable, CODFOR of a payable
    QString CODTIT;
    QString STTIT;
    QDate DTVENTIT;
    Money VLRESTA;
    std::optional<int> CODPAG;
    QString nome; // NOMECLI or RAZAOSOCFOR; empty when the registry row is gone
    // Days late. Receivables: empty unless above 0; payables: 0 when not late.
    std::optional<int> ATRAZO;
    // Days to the due date, only when above 0.
    std::optional<int> DV;
    QString DESCFORMAPGTO; // DESCCOB of the title's charge type
    // Payables only: interest and fine up to the day, and what that makes due.
    Money VLJUROS;
    Money VLMULTA;
    Money VLAPAGAR;
};

struct ListaAlerta {
    std::vector<TituloAlerta> titulos; // by due date, then client or supplier
    Money total;                       // sum of VLRESTA
    bool vazia() const { return titulos.empty(); }
};

// The open and partly paid titles due up to a day plus a number of days ahead, as
// the alerts after the login list them. Reads in the caller's transaction and
// never ends it; database errors reach the caller.
class AlertasTitulos {
public:
    explicit AlertasTitulos(Transaction& tr);

    // Receivables with the client's name.
    ListaAlerta contasReceber(const QDate& hoje, int diasAntecedencia) const;
    // Payables with the supplier's name, interest and fine as if paid on hoje.
    ListaAlerta contasPagar(const QDate& hoje, int diasAntecedencia) const;

private:
    Transaction* tr_;
};

} // namespace velmora
