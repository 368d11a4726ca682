#pragma once

#include "finance/CalculoBaixa.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace velmora {

class Database;

// Who settles, and for which client, as the settlement screen shows them.
struct ContextoBaixa {
    int codCli = 0;
    QString nomeCli; // as shown on the screen
    int codUsu = 0;  // the logged-in user
    QString nomeUsu;
    QDate hoje = QDate::currentDate(); // the day a discount on one title is recorded
};

// The listing filters of the settlement screen.
struct FiltroBaixa {
    QString numCheque;      // blank: any
    bool soCheques = false; // only titles paid by cheque (TPPAG 1)
    bool filtraPeriodo = false;
    QDate dtIni, dtFim; // due dates, both included, when filtraPeriodo
};

class BaixaTitulos {
public:
    using Progresso = std::function<void(int feitos, int total)>; // once per work row

    // The settlement run: computes with CalculoBaixa::calcula, and when nothing is
    // refused writes, in ONE transaction on db that it commits (rolled back and
    // rethrown on any error): per reached title its "B" ledger row, the title deleted
    // (also when this settlement leaves it owing under one cent; no other title is
    // touched) or updated, the commission entry; then the log row (kind 14). Returns the computation (its
    // recusa set -> nothing written). A selected title that is gone, or whose amount
    // owed, due date or interest and fine terms differ from the work list (changed on
    // another workstation since the listing), refuses the whole run.
    static ResultadoBaixa executa(Database& db, const ContextoBaixa& ctx, const EntradaBaixa& entrada,
                                  const Progresso& progresso = {});

    // The permanent discount on one title: TBTITULOR VLRESTA lowered (VLTIT kept), a
    // "B" discount ledger row, log kind 33, one transaction; a title left under one
    // cent is settled (removed). Refused (recusa set, nothing written): a percentage of
    // 0 or less, above the user's limit or above 100, a title no longer open.
    static DescontoTitulo aplicaDesconto(Database& db, const ContextoBaixa& ctx, const QString& codTit,
                                         double percentual);

    // The work list input: the client's open titles ("A"/"P") as TituloBaixa rows in
    // due-date order, devido = VLRESTA, filtered as the screen's listing.
    static std::vector<TituloBaixa> titulosAbertos(Database& db, int codCli, const FiltroBaixa& filtro);

    // User-action log kinds: receivable titles and their settlement; a discount on one title.
    static constexpr int kLogBaixa = 14;
    static constexpr int kLogDescontoTitulo = 33;
    // The valued option holding the user's highest discount on one title.
    static constexpr const char* kOpcaoDescontoTitulo = "03.01.02.01";
};

} // namespace velmora
