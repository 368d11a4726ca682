#pragma once

#include "core/Money.h"
#include "finance/BaixaTitulos.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace velmora {

class Transaction;

// A work row of the settlement list as the screen shows it.
struct LinhaBaixa {
    int codReg = 0;
    QString codTit;
    QDate emissao, vencimento;
    Money devido; // what the title still owes (the work row's VLTIT)
    QString obs, codPedido, nossoNumero;
    int tpCalcJur = 0, tpCalcMulta = 0;
    double fatJuros = 0, fatMulta = 0;
    QString selecionado;
    bool marcado() const { return selecionado == QLatin1String("S"); }
};

// A payment form that may be chosen (active TBFORMAPGTO rows).
struct FormaPagamento {
    int codForma = 0;
    QString descricao;
    int tipo = 0; // 0 cash, 1 deferred
    int especie = 0;
};

// A payment form chosen for the settlement, with its amount.
struct FormaEscolhida {
    FormaPagamento forma;
    Money valor;
};

// The work rows of a receivable settlement on the workstation's local database: the
// client's titles listed (TBTITBAIXA) and the payment forms chosen (TBFORMAVENDA).
// The titles are read from the main database (the open titles as the settlement run
// lists them, and what the grid shows besides through the transaction given); every
// change of the work rows is committed on the local one at once.
class TrabalhoBaixa {
public:
    TrabalhoBaixa(Transaction& principal, Transaction& local);

    // Empties the list and the payment forms.
    void limpa();
    // Empties the list only.
    void esvaziaLista();
    // Empties the list, then copies into it the client's open and partly paid titles
    // that pass the filters, by due date. Returns how many.
    int lista(int codCli, const FiltroBaixa& filtro);
    std::vector<LinhaBaixa> linhas() const;

    // "*": a row not "N" becomes "N", an "N" row becomes "S".
    void alterna(int codReg);
    // Ctrl+T: every row "N" when none is "N", else every row "S".
    void alternaTodos();
    bool algumMarcado() const;
    // The description of the charge type of each of the client's open titles, by
    // title code.
    QHash<QString, QString> tiposCobranca(int codCli) const;

    // The list as the settlement arithmetic takes it (what is owed is all it reads;
    // the run takes the rest from the titles themselves).
    std::vector<TituloBaixa> titulos() const;
    static TituloBaixa titulo(const LinhaBaixa& l);

    // The active payment forms, by code then kind, for the picker.
    std::vector<FormaPagamento> formasAtivas() const;
    // Adds a form: refusals for no form, an amount of 0 or less, a form already there
    // (the message, and the field the focus goes to).
    std::optional<RecusaBaixa> incluiForma(const std::optional<FormaPagamento>& forma, Money valor);
    void removeForma(int codForma);
    std::vector<FormaEscolhida> formas() const;
    Money totalFormas() const;
    std::vector<FormaRecebida> formasRecebidas() const;

private:
    void apagaLista();

    Transaction& principal_;
    Transaction& local_;
};

} // namespace velmora
