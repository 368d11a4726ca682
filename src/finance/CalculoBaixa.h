#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The arithmetic of a receivable settlement, without database or widgets: the work
// list's interest and fine to the payment date, the totals the screen shows, the walk
// that covers the selected titles with the money received, and the permanent discount
// on one title. The screen and the run read and write the tables; what they write is
// decided here.
//
// Rounding. Each title's interest and fine are rounded to cents (halves away from
// zero) once, when computed, and so is each net amount after a discount percentage;
// every total is the sum of those cents, so the amount the panel proposes settles
// the titles exactly. In a part payment the principal, interest and fine shares and
// the discount shares are each rounded to cents once, with the last share taking what
// rounding leaves so that the shares add up to the payment.
//
// Part payments split the paid title's own interest and fine, never the totals of
// every selected title: with T = amount owed + net interest + net fine of that title
// and p the payment (p < T),
//   principal    = p × owed / T
//   interest     = p × net interest / T       fine = p − principal − interest
//   discounts    = p × interest discount / T, p × fine discount / T
// and the row records the gross interest and fine (share + discount share).
//
// Ledger rule (TBMOVIR, STTIT "B"): one row per title and event (full settlement,
// part payment, discount on the title), whose amounts are those of that event alone:
//   VLTIT         the part of the amount owed that this row closes: the whole amount
//                 owed for a full settlement, the principal share for a part payment,
//                 the discount for a discount on the title. Never the face value.
//   VLPAGTIT      the same amount as VLTIT.
//   VLRESTA       what the title still owes after the row (0 once settled).
//   VLJUROSBAIXA  interest charged by the row, before the discount percentage.
//   VLMULTABAIXA  fine charged by the row, before the discount percentage.
//   VALDESCONTO   what the row forgives: interest and fine discounts, or the
//                 discount on the title.
// So, for every title, its face value (the creation row's VLTIT, which no event
// changes) = the sum of VLTIT of its "B" rows + the VLRESTA of the latest one (a
// residue below one cent that closes the title stays visible there). The money a row
// brought in is VLPAGTIT + VLJUROSBAIXA + VLMULTABAIXA − VALDESCONTO (0 for a discount
// row), and a settlement's rows bring in the money received less what no title took.
namespace velmora {

// A work row of the settlement list: one open or partly paid title.
struct TituloBaixa {
    QString codTit;
    Money vlTit;  // face value (kept by discounts and part payments)
    Money devido; // amount still owed (VLRESTA): what interest and fine apply to
    QDate vencimento;
    int tpCalcJur = 0; // 0 percentage per day of the amount owed, else value per day
    double fatJuros = 0;
    int tpCalcMulta = 0; // 0 percentage of the amount owed, else a fixed value
    double fatMulta = 0;
    double percComissaoLiq = 0; // seller's commission on what is received
    bool selecionado = false;
};

// The computed columns of a work row as of the payment date.
struct ValoresTitulo {
    int atraso = 0; // days late, 0 when paid on or before the due date
    Money juros, multa;
    Money aPagar; // owed + interest + fine
};

// One payment form of the settlement (TBFORMAVENDA): tipo 0 cash, 1 deferred.
struct FormaRecebida {
    int codForma = 0;
    int tipo = 0;
    Money valor;
};

// The totals the screen shows: the whole list ("Previsto") and the selected titles
// ("Selecionados" and the settlement panel).
struct TotaisBaixa {
    Money vencidos, aVencer, juros, multa, totalGeral;
    Money aPagarSel, jurosSel, multaSel, totalSel;
    // Panel, after the discount percentages: interest and fine still charged, and
    // the amount due (selected owed + those two).
    Money jurosLiquidoSel, multaLiquidoSel, vlAPagar;
};

struct EntradaBaixa {
    std::vector<TituloBaixa> titulos; // the work list in its order (due date)
    QDate pagamento;
    double percDescJuros = 0, percDescMulta = 0;
    std::vector<FormaRecebida> formas;
};

// A refusal: the message and the object name of the field the focus goes to (empty
// when the screen chooses).
struct RecusaBaixa {
    QString texto;
    QString campo;
    bool operator==(const RecusaBaixa&) const = default;
};

// The amounts of one ledger row, as the ledger rule above defines them. The other
// columns are the title's own.
struct LinhaRazao {
    enum class Tipo { Quitacao, Parcial, Desconto };
    Tipo tipo = Tipo::Quitacao;
    Money vlTit, vlPagTit, vlResta, vlJurosBaixa, vlMultaBaixa, valDesconto;
    // The money this row brought in.
    Money recebido() const { return vlPagTit + vlJurosBaixa + vlMultaBaixa - valDesconto; }
};

// What the settlement does to one selected title.
struct BaixaTitulo {
    enum class Situacao { Quitado, Parcial, NaoAlcancado };
    QString codTit;
    Situacao situacao = Situacao::NaoAlcancado;
    int atraso = 0;
    Money juros, multa;               // before the discount percentages
    Money jurosLiquido, multaLiquido; // still charged after them
    Money totalTitulo;                // owed + net interest + net fine
    Money creditado;                  // part of the amount owed closed
    Money jurosPago, multaPago;       // gross interest and fine of the row
    Money desconto;                   // interest and fine forgiven by the row
    Money resta;                      // still owed afterwards
    // The open title afterwards: remove deletes it (settled, or less than one cent
    // left owed); otherwise a part payment sets novoStatus "P". A title not reached
    // stays as it was (neither set).
    bool remove = false;
    QString novoStatus;
    Money comissao;                  // PERCCOMISSAOLIQ × (title total, or amount credited) / 100
    std::optional<LinhaRazao> linha; // none when not reached
};

struct ResultadoBaixa {
    std::optional<RecusaBaixa> recusa; // when set, nothing else holds
    std::vector<BaixaTitulo> titulos;  // the selected titles, in the list's order
    Money recebido;                    // the sum of the forms
    Money sobra;                       // money no title absorbed
    Money parteVista, partePrazo;      // forms of kind 0 and 1: cash movement, new instalments
    QString referencia;                // "REF. AOS TIT/CH.: A, B" of the titles reached
};

// The permanent discount on one title: it keeps the face value, lowers what is owed
// and records the discount as a ledger row.
struct DescontoTitulo {
    std::optional<RecusaBaixa> recusa; // when set, nothing else holds and nothing was written
    Money comDesconto;   // the new amount owed, in cents
    Money desconto;      // owed − new amount owed
    bool remove = false; // less than one cent left owed: the title is settled
    LinhaRazao linha;
};

class CalculoBaixa {
public:
    static ValoresTitulo valores(const TituloBaixa& t, const QDate& pagamento);
    static TotaisBaixa totais(const std::vector<TituloBaixa>& titulos, const QDate& pagamento,
                              double percDescJuros = 0, double percDescMulta = 0);

    // The discount limits of the user, checked at confirmation before the question.
    static std::optional<RecusaBaixa> recusaLimites(double percDescJuros, double percDescMulta,
                                                    double limiteJuros, double limiteMulta);
    // Covers the selected titles, in the list's order, with the money of the forms.
    static ResultadoBaixa calcula(const EntradaBaixa& e);

    // The discount of a percentage on the amount owed, and its refusals (0 or less,
    // above the user's limit, above 100).
    static std::optional<RecusaBaixa> recusaDescontoTitulo(double percentual, double limite);
    static DescontoTitulo descontoTitulo(Money devido, double percentual);

    // net = amount × (1 − percentage / 100) in cents; the whole amount when the
    // percentage is 0 or less.
    static Money liquido(Money valor, double percentual);
};

} // namespace velmora
