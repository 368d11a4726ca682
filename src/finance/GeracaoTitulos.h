#pragma once

#include "finance/TitulosReceber.h"

#include <QVariant>
#include <vector>

namespace velmora {

// The header of a series of instalments or cheques as the screen holds it.
struct EntradaGeracao {
    QString marcacao;
    int quantidade = 0;
    QString cliente;
    QDate emissao;
    int intervalo = 0;
    QDate primeiroVencimento;
    QString tipoCob, filial, vendedor;
    int tpCalcJur = 0, tpCalcMulta = 0;
    double fatJuros = 0, fatMulta = 0;
    Money total;
    QString obs;
};

// One work row: one title of the series.
struct ParcelaGerada {
    QString codTit;
    int nrParc = 0;
    QDate vencimento;
    Money valor;
    QVariant codTpCob; // NULL when none
    int tipoCob = 0;   // 1: a cheque kind
    QString numCheque;
    QVariant codBanco;
    QString agencia, praca, conta, cnpjCpf, emitente;
    QVariant codSitCh;
    bool operator==(const ParcelaGerada&) const = default;
};

// The series being prepared in the workstation's work table, and its writing as
// titles. Work rows are in the local database; the titles go through the main
// database's transaction the caller hands to grava().
class GeracaoTitulos {
public:
    explicit GeracaoTitulos(Transaction& local);

    // The checks of "Gerar", in their order.
    static std::optional<RecusaTitulo> validaGerar(const EntradaGeracao& e);
    // The rows of a series: codes marking-i/N, due dates interval days apart, each
    // value rounded to cents and what rounding leaves over on the last one.
    static std::vector<ParcelaGerada> parcelas(const EntradaGeracao& e, int codTpCob, int tipoCob);

    // Empties the work table and writes the series.
    void gera(const EntradaGeracao& e, int codTpCob, int tipoCob);
    // The work rows by instalment number.
    std::vector<ParcelaGerada> linhas() const;
    std::optional<ParcelaGerada> linha(const QString& codTit) const;
    Money soma() const;
    void limpa();
    void apaga(const QString& codTit);
    // Writes due date, value, charge type and cheque data of the row of that code.
    void altera(const ParcelaGerada& p);
    // Every row after the one of that code gets its due date plus 1, 2, 3 ... months
    // (a day missing in the month becomes the month's last day).
    void prolonga(const QString& codTit);

    // The checks of "Confirmar geração" before the sum question: rows there, then
    // client, branch and seller.
    std::optional<RecusaTitulo> validaConfirmar(const EntradaGeracao& e) const;
    // Whether the total agrees with the rows' sum to the cent.
    bool somaConfere(Money total) const;
    // Whether a code of the series is already a title of any client, or in the
    // client's ledger.
    bool algumJaCadastrado(Transaction& principal, int codCli) const;
    // Whether a row of the cheque kind has no cheque number.
    bool chequeSemNumero() const;

    // Writes every row as a title with its creation row, and the log row, in the
    // caller's unit of work on the main database (nothing is committed here).
    void grava(Transaction& principal, const EntradaGeracao& e, const QString& nomeCliente,
               const AutorTitulo& autor) const;

    static QString textoLog(int quantidade, int codCli, const QString& nomeCliente, Money total);

private:
    Transaction& local_;
};

} // namespace velmora
