/*
 * Prepares a series of titles in a local work table and then writes it as receivable titles in the
 * main database. gera() replaces the table's rows with those parcelas() computes; altera(),
 * apaga() and prolonga() change them, each committing locally, and the later checks read the table
 * afresh through linhas(). grava() copies the rows into the main transaction, leaves the commit to
 * the caller and does not empty the work table. It calls none of the checks here, so
 * validaConfirmar(), somaConfere(), algumJaCadastrado() and chequeSemNumero() are for the caller
 * to run first.
 */
#include "finance/GeracaoTitulos.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ServicosPrincipal.h"

namespace velmora {

namespace {

const QString kTabela = QStringLiteral("TBGERATIT");

// Text left empty after the cut is stored as NULL, not as an empty string, so a blank field also
// clears what the column held.
QVariant textoOuNulo(const QString& texto, int largura) {
    const QString t = CortaTexto(texto, largura);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant nuloSeVazio(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QVariant() : v;
}

// Reads the row the query stands on without moving it, so the caller must have checked eof(). The
// charge type, bank and situation codes stay QVariant so that NULL is kept apart from 0.
ParcelaGerada leParcela(const Query& q) {
    ParcelaGerada p;
    p.codTit = q["CODTIT"].asText();
    p.nrParc = q["NRPARC"].asInt();
    p.vencimento = q["DTVENC"].asDate();
    p.valor = q["VLTIT"].asMoney();
    p.codTpCob = q["CODTPCOB"].value();
    p.tipoCob = q["TIPOCOB"].asInt();
    p.numCheque = q["NUMCHEQUE"].asText();
    p.codBanco = q["CODBANCO"].value();
    p.agencia = q["AGENCIA"].asText();
    p.praca = q["PRACA"].asText();
    p.conta = q["CONTA"].asText();
    p.cnpjCpf = q["CNPJCPF"].asText();
    p.emitente = q["PROPCH"].asText();
    p.codSitCh = q["CODSITCH"].value();
    return p;
}

// Always gives all eight cheque columns, NULL where there is no data, so an update made with it
// also erases old values. The names are the work table's: the issuer is PROPCH and the situation
// CODSITCH here, but EMITENTE and SITCH in the title table.
Colunas colunasCheque(const ParcelaGerada& p) {
    return {{"NUMCHEQUE", textoOuNulo(p.numCheque, 20)}, {"CODBANCO", nuloSeVazio(p.codBanco)},
            {"AGENCIA", textoOuNulo(p.agencia, 20)},     {"PRACA", textoOuNulo(p.praca, 20)},
            {"CONTA", textoOuNulo(p.conta, 20)},         {"CNPJCPF", textoOuNulo(p.cnpjCpf, 20)},
            {"PROPCH", textoOuNulo(p.emitente, 50)},     {"CODSITCH", nuloSeVazio(p.codSitCh)}};
}

} // namespace

GeracaoTitulos::GeracaoTitulos(Transaction& local) : local_(local) {}

// Stops at the first failure and returns its message with the name of the field concerned; nullopt
// means that everything passed. It sees only the header, so a code that is filled in passes here
// whether or not it is registered.
std::optional<RecusaTitulo> GeracaoTitulos::validaGerar(const EntradaGeracao& e) {
    if (e.marcacao.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Marcação dos títulos/cheques deve ser informada!"), "EdMarcacao"};
    if (e.quantidade < 1)
        return RecusaTitulo{QStringLiteral("Quantidade deve ser maior que 1(um)!"), "EdQtdTit"};
    if (e.cliente.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código do cliente deve ser informado!"), "EdCliente"};
    if (e.intervalo < 1)
        return RecusaTitulo{QStringLiteral("O intervalo de vencimento entre os títulos deve ser informado!"),
                            "EdIntervalo"};
    if (e.tipoCob.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código do tipo de cobrança deve ser informado!"), "EdTipoCobTit"};
    if (e.filial.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código da filial deve ser informado!"), "EdFilialTit"};
    if (e.vendedor.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código do vendedor deve ser informado!"), "EdVend"};
    if (e.total <= Money())
        return RecusaTitulo{QStringLiteral("O Valor total dos títulos deve ser informado!"), "EdValorTitulo"};
    return std::nullopt;
}

// Computes the series in memory without touching the work table; a quantity below 1 gives no rows,
// which also keeps the division below away from zero.
std::vector<ParcelaGerada> GeracaoTitulos::parcelas(const EntradaGeracao& e, int codTpCob, int tipoCob) {
    std::vector<ParcelaGerada> rows;
    const int n = e.quantidade;
    if (n < 1) return rows;
    // Rounding the share can miss the total, and the last row takes the difference: 100.00 in 3
    // gives 33.33, 33.33 and 33.34, while 200.00 in 3 gives 66.67, 66.67 and 66.66.
    const Money cada = Arredonda(2, e.total / n);
    const QString marcacao = e.marcacao.trimmed();
    for (int i = 1; i <= n; ++i) {
        ParcelaGerada p;
        // Marking "LOJA" with 3 titles gives LOJA-1/3, LOJA-2/3 and LOJA-3/3. This code is the key
        // by which linha(), altera() and apaga() find the row.
        p.codTit = CortaTexto(
            marcacao + QLatin1Char('-') + QString::number(i) + QLatin1Char('/') + QString::number(n), 20);
        p.nrParc = i;
        // The first title falls on the first due date itself; with an interval of 30 the third
        // falls 60 days later. The cast makes the product 64-bit.
        p.vencimento = e.primeiroVencimento.addDays(qint64(i - 1) * e.intervalo);
        p.valor = i < n ? cada : e.total - cada * (n - 1);
        p.codTpCob = codTpCob;
        p.tipoCob = tipoCob;
        rows.push_back(std::move(p));
    }
    return rows;
}

void GeracaoTitulos::gera(const EntradaGeracao& e, int codTpCob, int tipoCob) {
    local_.ensureStarted();
    // limpa() commits the deletion by itself, so the former series is already gone when the
    // inserts begin.
    limpa();
    for (const ParcelaGerada& p : parcelas(e, codTpCob, tipoCob))
        InsereLinha(local_, kTabela,
                    {{"CODTIT", p.codTit},
                     {"NRPARC", p.nrParc},
                     {"DTVENC", p.vencimento},
                     {"VLTIT", QVariant::fromValue(p.valor)},
                     {"CODTPCOB", p.codTpCob},
                     {"TIPOCOB", p.tipoCob}});
    // One commit for the whole series; the retaining form keeps the transaction open for the reads
    // that follow.
    local_.commitRetaining();
}

std::vector<ParcelaGerada> GeracaoTitulos::linhas() const {
    local_.ensureStarted();
    // The order by instalment number is the order in which grava() writes the titles.
    Query q(local_, QStringLiteral("SELECT * FROM TBGERATIT ORDER BY NRPARC, CODTIT"));
    q.open();
    std::vector<ParcelaGerada> rows;
    for (; !q.eof(); q.next())
        rows.push_back(leParcela(q));
    return rows;
}

std::optional<ParcelaGerada> GeracaoTitulos::linha(const QString& codTit) const {
    local_.ensureStarted();
    Query q(local_, QStringLiteral("SELECT * FROM TBGERATIT WHERE CODTIT=:CODTIT"));
    q.setParam(QStringLiteral("CODTIT"), codTit);
    q.open();
    if (q.eof()) return std::nullopt;
    return leParcela(q);
}

// Added up from the stored rows each time, so edits and deletions count at once; an empty table
// gives zero.
Money GeracaoTitulos::soma() const {
    Money total;
    for (const ParcelaGerada& p : linhas())
        total += p.valor;
    return total;
}

void GeracaoTitulos::limpa() {
    local_.ensureStarted();
    Query(local_, QStringLiteral("DELETE FROM TBGERATIT")).exec();
    local_.commitRetaining();
}

void GeracaoTitulos::apaga(const QString& codTit) {
    local_.ensureStarted();
    ApagaLinhas(local_, kTabela, QStringLiteral("CODTIT"), codTit);
    local_.commitRetaining();
}

// Finds the row by its code and leaves its instalment number as it was, so an edited row keeps its
// place in the series.
void GeracaoTitulos::altera(const ParcelaGerada& p) {
    local_.ensureStarted();
    Colunas c{{"DTVENC", p.vencimento},
              {"VLTIT", QVariant::fromValue(p.valor)},
              {"CODTPCOB", nuloSeVazio(p.codTpCob)},
              {"TIPOCOB", p.tipoCob}};
    // Cheque data only on a cheque row that has its number; otherwise none.
    ParcelaGerada cheque = p;
    // A blank row stands in for the cheque data, which turns all eight columns to NULL. Changing a
    // row from a cheque kind to another therefore wipes the cheque typed before.
    if (p.tipoCob != 1 || p.numCheque.trimmed().isEmpty()) cheque = ParcelaGerada{};
    for (auto& par : colunasCheque(cheque))
        c.push_back(std::move(par));
    AlteraLinha(local_, kTabela, c, QStringLiteral("CODTIT"), p.codTit);
    local_.commitRetaining();
}

void GeracaoTitulos::prolonga(const QString& codTit) {
    const std::optional<ParcelaGerada> base = linha(codTit);
    // An unknown code leaves the table as it is.
    if (!base) return;
    int k = 0;
    // linhas() returns a finished copy, so the updates in the loop do not disturb the reading.
    for (const ParcelaGerada& p : linhas()) {
        if (p.nrParc <= base->nrParc) continue;
        // QDate::addMonths already keeps to the month's last day.
        AlteraLinha(local_, kTabela, {{"DTVENC", base->vencimento.addMonths(++k)}}, QStringLiteral("CODTIT"),
                    p.codTit);
    }
    local_.commitRetaining();
}

std::optional<RecusaTitulo> GeracaoTitulos::validaConfirmar(const EntradaGeracao& e) const {
    if (linhas().empty()) return RecusaTitulo{QStringLiteral("Não há títulos à serem gerados!"), "EdQtdTit"};
    if (e.cliente.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código do cliente deve ser informado!"), "EdCliente"};
    if (e.filial.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código da filial deve ser informado!"), "EdFilialTit"};
    if (e.vendedor.trimmed().isEmpty())
        return RecusaTitulo{QStringLiteral("Código do vendedor deve ser informado!"), "EdVend"};
    return std::nullopt;
}

// Just after gera() the two agree, since the last row takes the rounding; they can part once a
// value is edited or a row deleted.
bool GeracaoTitulos::somaConfere(Money total) const {
    return MesmoValor(total.toString(), soma().toString());
}

bool GeracaoTitulos::algumJaCadastrado(Transaction& principal, int codCli) const {
    principal.ensureStarted();
    // RDB$DATABASE is Firebird's one-row system table, so the query returns one row when either
    // EXISTS holds and none otherwise. The title table is searched by code alone, the ledger by
    // client and code.
    Query q(principal,
            QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE "
                           "EXISTS (SELECT 1 FROM TBTITULOR WHERE CODTIT=:CODTIT) OR "
                           "EXISTS (SELECT 1 FROM TBMOVIR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT)"));
    for (const ParcelaGerada& p : linhas()) {
        // The same query serves each row, so it is closed before it takes new parameters. The
        // first code found ends the search.
        q.close();
        q.setParam(QStringLiteral("CODTIT"), p.codTit);
        q.setParam(QStringLiteral("CODCLI"), codCli);
        q.open();
        if (!q.eof()) return true;
    }
    return false;
}

// A number made only of spaces counts as missing, the same test by which grava() decides whether a
// row carries a cheque.
bool GeracaoTitulos::chequeSemNumero() const {
    for (const ParcelaGerada& p : linhas())
        if (p.tipoCob == 1 && p.numCheque.trimmed().isEmpty()) return true;
    return false;
}

void GeracaoTitulos::grava(Transaction& principal, const EntradaGeracao& e, const QString& nomeCliente,
                           const AutorTitulo& autor) const {
    principal.ensureStarted();
    // toInt() gives 0 for text that is not a number, so the header must hold numeric codes by now.
    const int codCli = e.cliente.trimmed().toInt();
    const QString nota = TitulosReceber::notaSistema(QStringLiteral("Gerado: "), autor);
    for (const ParcelaGerada& p : linhas()) {
        // The cheque number, not the charge type's kind, decides whether the title is written as a
        // cheque; altera() keeps a number only on rows of the cheque kind.
        const bool temCheque = !p.numCheque.trimmed().isEmpty();
        // A new title is open (status "A") with nothing paid, so its remaining value starts equal
        // to its full value. Due date, value and charge type come from the row; the other terms
        // are the header's and the same for the whole series.
        Colunas c{{"CODCLI", codCli},
                  {"CODTIT", p.codTit},
                  {"STTIT", QStringLiteral("A")},
                  {"CODPAG", nuloSeVazio(p.codTpCob)},
                  {"DTEMITIT", e.emissao},
                  {"DTVENTIT", p.vencimento},
                  {"VLTIT", QVariant::fromValue(p.valor)},
                  {"VLRESTA", QVariant::fromValue(p.valor)},
                  {"CODVEND", e.vendedor.trimmed().toInt()},
                  {"TPCALCJUR", e.tpCalcJur},
                  {"TPCALCMULTA", e.tpCalcMulta},
                  {"FATJUROS", e.fatJuros},
                  {"FATMULTA", e.fatMulta},
                  {"OBSTITSIS", nota},
                  {"OBSTIT", CortaTexto(e.obs, 50)},
                  {"CODFIL", e.filial.trimmed().toInt()},
                  {"TPPAG", temCheque ? 1 : 0}};
        if (temCheque) {
            c.push_back({"NUMCHEQUE", textoOuNulo(p.numCheque, 20)});
            c.push_back({"CODBANCO", nuloSeVazio(p.codBanco)});
            c.push_back({"AGENCIA", textoOuNulo(p.agencia, 20)});
            c.push_back({"CONTA", textoOuNulo(p.conta, 20)});
            c.push_back({"PRACA", textoOuNulo(p.praca, 20)});
            c.push_back({"CNPJCPF", textoOuNulo(p.cnpjCpf, 20)});
            c.push_back({"EMITENTE", textoOuNulo(p.emitente, 50)});
            c.push_back({"SITCH", nuloSeVazio(p.codSitCh)});
        }
        TitulosReceber::insereTitulo(principal, c);
    }
    // A single log row covers the whole series, written after the titles and in the same
    // transaction.
    ServicosPrincipal servicos(principal);
    servicos.CodUsuario = autor.codUsuario;
    servicos.GeraLogUsu(TitulosReceber::kLogTitulos, textoLog(e.quantidade, codCli, nomeCliente, e.total));
}

// For 3 titles of client 30 the text begins "Gerou 3 tít./cheques para o cli.: 30 - ", then come
// the client's name and the total.
QString GeracaoTitulos::textoLog(int quantidade, int codCli, const QString& nomeCliente, Money total) {
    return QStringLiteral("Gerou ") + QString::number(quantidade) +
           QStringLiteral(" tít./cheques para o cli.: ") + QString::number(codCli) + QStringLiteral(" - ") +
           nomeCliente + QStringLiteral(" no total de :") + total.toString();
}

} // namespace velmora
