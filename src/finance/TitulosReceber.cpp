/*
 * Holds the rules for receivable titles and their writes. TBTITULOR has the current titles and
 * TBMOVIR is the ledger: inclusion writes the same row to both, alteration updates both, and
 * cancellation deletes the title but keeps a ledger row with status C. Input goes through valida
 * first, since the writing methods convert codes without checking them again. They work on the
 * caller's transaction and neither commit nor roll back here, so the caller must undo everything
 * when one throws.
 */
#include "finance/TitulosReceber.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ServicosPrincipal.h"

namespace velmora {

namespace {

const QString kAbertoOuParcial = QStringLiteral("STTIT IN ('A', 'P')");

// A code as it is stored: a whole number, or NULL for an empty field.
QVariant codigoOuNulo(const QString& texto) {
    // Text that is not a whole number, such as "12A", also becomes NULL instead of 0.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The emptiness test comes after the cut, so text that CortaTexto reduces to nothing is stored as
// NULL.
QVariant textoOuNulo(const QString& texto, int largura) {
    const QString t = CortaTexto(texto, largura);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

bool ehNumero(const QString& texto) {
    bool ok = false;
    texto.trimmed().toInt(&ok);
    return ok;
}

// A required field: blank, or a code field holding letters (which gets the look-up's
// own text for it).
struct Codigo {
    // A reference to the entry's own text, so a Codigo must not outlive the EntradaTitulo it was
    // built from. An empty invalido marks free text, for which confere skips the number test.
    const QString& texto;
    QString vazio, invalido, campo;
};

std::optional<RecusaTitulo> confere(const Codigo& c) {
    if (c.texto.trimmed().isEmpty()) return RecusaTitulo{c.vazio, c.campo};
    if (!c.invalido.isEmpty() && !ehNumero(c.texto)) return RecusaTitulo{c.invalido, c.campo};
    return std::nullopt;
}

} // namespace

TitulosReceber::TitulosReceber(Transaction& tr) : tr_(tr) {}

// Returns the first refusal, or nothing when the entry is acceptable. The table's order is the
// order in which the user meets the messages, and campo is the objectName that the screen focuses.
std::optional<RecusaTitulo> TitulosReceber::valida(const EntradaTitulo& e) const {
    const QString invalido = QStringLiteral("Código inválido.");
    const QString invalidoSemPonto = QStringLiteral("Código inválido");
    const Codigo cabecalho[] = {
        {e.cliente, QStringLiteral("Código do cliente deve ser informado."), invalido, "EdCliente"},
        {e.titulo, QStringLiteral("Número do título deve ser informado."), {}, "EdTitulo"},
        {e.tipoCob, QStringLiteral("Código do tipo de cobrança deve ser informado."), invalido,
         "EdTipoCobTit"},
        {e.filial, QStringLiteral("Código da filial deve ser informado."), invalidoSemPonto, "EdFilialTit"},
        {e.vendedor, QStringLiteral("Código do vendedor deve ser informado."), invalido, "EdVend"},
    };
    for (const Codigo& c : cabecalho)
        if (auto r = confere(c)) return r;
    // Zero is refused along with negative values.
    if (e.valor <= Money())
        return RecusaTitulo{QStringLiteral("Valor do título deve ser informado."), "EdValorTitulo"};
    // Compared only when both dates are valid. A due date equal to the issue date passes; one day
    // earlier is refused.
    if (e.emissao.isValid() && e.vencimento.isValid() && e.vencimento < e.emissao)
        return RecusaTitulo{
            QStringLiteral("Data de vencimento do título não pode ser menor do que a data de emissão."),
            "EdDtVencimento"};

    // Left until last because it needs a query, and the code is known to be numeric by now. For a
    // type that is not a cheque, the cheque fields are not examined at all.
    const std::optional<bool> cheque = tipoCheque(e.tipoCob.trimmed().toInt());
    if (!cheque) return RecusaTitulo{QStringLiteral("Código não cadastrado no sistema."), "EdTipoCobTit"};
    if (!*cheque) return std::nullopt;
    return validaCheque(e);
}

// Required only for a cheque charge type. Bank and situation are codes and must be numeric; the
// other fields just have to be filled.
std::optional<RecusaTitulo> TitulosReceber::validaCheque(const EntradaTitulo& e) {
    const QString invalidoSemPonto = QStringLiteral("Código inválido");
    const Codigo dadosCheque[] = {
        {e.numCheque, QStringLiteral("Número do cheque deve ser informado."), {}, "EdNumCh"},
        {e.banco, QStringLiteral("Código do banco deve ser informado."), invalidoSemPonto, "EdBanco"},
        {e.agencia, QStringLiteral("Agência do banco deve ser informada."), {}, "EdAgencia"},
        {e.conta, QStringLiteral("Número da conta deve ser informado."), {}, "EdConta"},
        {e.praca, QStringLiteral("Praça do cheque deve ser informada."), {}, "EdPraca"},
        {e.emitente, QStringLiteral("Emitente do cheque deve ser informado."), {}, "EdEmitente"},
        {e.cnpjCpf, QStringLiteral("CNPJ/CPF do cheque deve ser informado."), {}, "EdCnpjCpf"},
        {e.sitCh, QStringLiteral("Situação do cheque deve ser informada."), invalidoSemPonto, "EdSitCh"},
    };
    for (const Codigo& c : dadosCheque)
        if (auto r = confere(c)) return r;
    return std::nullopt;
}

// Has three outcomes: no value when the code is not registered, true when TIPO is 1, false for any
// other TIPO. Callers must test for a value before reading the flag.
std::optional<bool> TitulosReceber::tipoCheque(int codCob) const {
    tr_.ensureStarted();
    Query q(tr_, QStringLiteral("SELECT TIPO FROM TBTIPOCOB WHERE CODCOB=:CODCOB"));
    q.setParam(QStringLiteral("CODCOB"), codCob);
    q.open();
    if (q.eof()) return std::nullopt;
    return q.field(0).asInt() == 1;
}

bool TitulosReceber::existe(int codCli, const QString& codTit) const {
    tr_.ensureStarted();
    // RDB$DATABASE is Firebird's one-row system table, so the query yields one row when either
    // EXISTS holds and none otherwise. The ledger counts too: a cancelled title is gone from
    // TBTITULOR but its TBMOVIR row remains, so its number cannot be used again for that client.
    Query q(tr_, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE "
                                "EXISTS (SELECT 1 FROM TBTITULOR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT) OR "
                                "EXISTS (SELECT 1 FROM TBMOVIR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT)"));
    q.setParam(QStringLiteral("CODCLI"), codCli);
    q.setParam(QStringLiteral("CODTIT"), CortaTexto(codTit, 20));
    q.open();
    return !q.eof();
}

// Empty when the title does not exist, so comparing with A or P also covers a missing row.
QString TitulosReceber::status(int codCli, const QString& codTit) const {
    const std::optional<Linha> l = le(codCli, codTit);
    return l ? l->value(QStringLiteral("STTIT")).toString().trimmed() : QString();
}

// Looks the code up exactly as given, without the cut to 20 characters, so callers holding typed
// text must cut it first.
std::optional<Linha> TitulosReceber::le(int codCli, const QString& codTit) const {
    tr_.ensureStarted();
    return LeLinha(tr_, QStringLiteral("TBTITULOR"),
                   Colunas{{QStringLiteral("CODCLI"), codCli}, {QStringLiteral("CODTIT"), codTit}});
}

// The columns that inclusion and alteration have in common. Key, status, values and the system
// note are left to the callers, because each of them treats those differently.
Colunas TitulosReceber::colunasTermos(const EntradaTitulo& e) const {
    Colunas c{
        {"CODPAG", codigoOuNulo(e.tipoCob)},
        {"DTEMITIT", e.emissao},
        {"DTVENTIT", e.vencimento},
        {"CODVEND", codigoOuNulo(e.vendedor)},
        {"TPCALCJUR", e.tpCalcJur},
        {"TPCALCMULTA", e.tpCalcMulta},
        {"FATJUROS", e.fatJuros},
        {"FATMULTA", e.fatMulta},
        {"OBSTIT", CortaTexto(e.obs, 50)},
        {"CODFIL", codigoOuNulo(e.filial)},
        {"PERCCOMISSAOLIQ", e.percComissaoLiq},
        {"CODBANCOBOL", SoNumeros(e.bancoBoleto).toInt()},
        {"NOSSONUMERO", textoOuNulo(e.nossoNumero, 20)},
    };
    // The cheque number, not the charge type, decides here. When it is blank, the cheque columns
    // are written as NULL, which also erases old cheque data when an alteration moves a title to
    // another charge type.
    const bool temCheque = !e.numCheque.trimmed().isEmpty();
    c.push_back({"TPPAG", temCheque ? 1 : 0});
    c.push_back({"NUMCHEQUE", temCheque ? textoOuNulo(e.numCheque, 20) : QVariant()});
    c.push_back({"CODBANCO", temCheque ? codigoOuNulo(e.banco) : QVariant()});
    c.push_back({"AGENCIA", temCheque ? textoOuNulo(e.agencia, 20) : QVariant()});
    c.push_back({"CONTA", temCheque ? textoOuNulo(e.conta, 20) : QVariant()});
    c.push_back({"PRACA", temCheque ? textoOuNulo(e.praca, 20) : QVariant()});
    c.push_back({"CNPJCPF", temCheque ? textoOuNulo(e.cnpjCpf, 20) : QVariant()});
    c.push_back({"EMITENTE", temCheque ? textoOuNulo(e.emitente, 50) : QVariant()});
    c.push_back({"SITCH", temCheque ? codigoOuNulo(e.sitCh) : QVariant()});
    return c;
}

// The ledger row starts as a copy of the title with status A, and linhaCriacao later finds it by
// that status.
void TitulosReceber::insereTitulo(Transaction& tr, const Colunas& colunas) {
    InsereLinha(tr, QStringLiteral("TBTITULOR"), colunas);
    InsereLinha(tr, QStringLiteral("TBMOVIR"), colunas);
}

void TitulosReceber::inclui(const EntradaTitulo& e, const QString& nomeCliente, const AutorTitulo& autor) {
    tr_.ensureStarted();
    const int codCli = e.cliente.trimmed().toInt();
    const QString codTit = CortaTexto(e.titulo, 20);
    // Logged before the duplicate check, so when that check throws, the caller's rollback has to
    // remove the log row as well.
    gravaLog(autor, textoLog(QStringLiteral("Inclui tít.: "), codTit, codCli, nomeCliente, e.valor));
    // Repeats the screen's check inside the write, since another user may have included the same
    // title while the question was open.
    if (existe(codCli, codTit)) throw TituloJaCadastrado();
    Colunas c{{"CODCLI", codCli},
              {"CODTIT", codTit},
              {"STTIT", QStringLiteral("A")},
              {"VLTIT", QVariant::fromValue(e.valor)},
              {"VLRESTA", QVariant::fromValue(e.valor)},
              {"OBSTITSIS", notaSistema(QStringLiteral("Incluído: "), autor)}};
    for (auto& par : colunasTermos(e))
        c.push_back(std::move(par));
    insereTitulo(tr_, c);
}

// Finds the ledger row that records the title's creation, the newest if there are several. MAX
// returns one row even when nothing matches, so the absence shows up as NULL and not as eof.
std::optional<int> TitulosReceber::linhaCriacao(int codCli, const QString& codTit) const {
    Query q(tr_, QStringLiteral("SELECT MAX(GERADOR) FROM TBMOVIR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT "
                                "AND STTIT='A'"));
    q.setParam(QStringLiteral("CODCLI"), codCli);
    q.setParam(QStringLiteral("CODTIT"), codTit);
    q.open();
    if (q.eof() || q.field(0).isNull()) return std::nullopt;
    return q.field(0).asInt();
}

// Rewrites the terms in TBTITULOR and on the ledger's creation row, so that both tell the same
// story. Client and number only locate the title and are not changed.
void TitulosReceber::altera(const EntradaTitulo& e, const QString& nomeCliente, const AutorTitulo& autor) {
    tr_.ensureStarted();
    const int codCli = e.cliente.trimmed().toInt();
    const QString codTit = CortaTexto(e.titulo, 20);
    gravaLog(autor, textoLog(QStringLiteral("Alterou tít.: "), codTit, codCli, nomeCliente, e.valor));
    // The stored row is read before the update: its status decides which columns may change, and
    // its face value is needed if a ledger row has to be created.
    const std::optional<Linha> atual = le(codCli, codTit);
    const QString st = atual ? atual->value("STTIT").toString().trimmed() : QString();
    if (st != QLatin1String("A") && st != QLatin1String("P")) throw TituloJaCadastrado();

    Colunas termos = colunasTermos(e);
    termos.push_back({"OBSTITSIS", notaSistema(QStringLiteral("Alterado: "), autor)});
    // Only a title nobody has paid anything of takes the value typed: after a payment
    // the face value, the remainder and the payment columns belong to the settlements.
    const bool semPagamento = st == QLatin1String("A");
    if (semPagamento) {
        termos.push_back({"VLTIT", QVariant::fromValue(e.valor)});
        termos.push_back({"VLRESTA", QVariant::fromValue(e.valor)});
    }
    // The status just read is part of the key, so a title whose status changed in the meantime is
    // not matched by this update.
    const Colunas chave{{"CODCLI", codCli}, {"CODTIT", codTit}, {"STTIT", st}};
    AlteraLinha(tr_, QStringLiteral("TBTITULOR"), termos, chave);

    if (const std::optional<int> gerador = linhaCriacao(codCli, codTit)) {
        AlteraLinha(tr_, QStringLiteral("TBMOVIR"), termos, QStringLiteral("GERADOR"), *gerador);
    } else {
        // A title from before the ledger: its creation row is written now.
        Colunas c{{"CODCLI", codCli},
                  {"CODTIT", codTit},
                  {"STTIT", QStringLiteral("A")},
                  {"VLTIT", atual->value("VLTIT")},
                  {"VLRESTA", atual->value("VLTIT")}};
        // The two value columns are already in c, and termos has them as well for a title of
        // status A. Skipping them keeps a column from appearing twice in the INSERT.
        for (auto& par : termos)
            if (par.first != QLatin1String("VLTIT") && par.first != QLatin1String("VLRESTA"))
                c.push_back(std::move(par));
        InsereLinha(tr_, QStringLiteral("TBMOVIR"), c);
    }
}

// Removes the title from TBTITULOR and leaves its trace in TBMOVIR as status C, dated with the
// moment of cancellation.
void TitulosReceber::cancela(int codCli, const QString& codTit, const QString& nomeCliente,
                             const AutorTitulo& autor) {
    tr_.ensureStarted();
    const std::optional<Linha> atual = le(codCli, codTit);
    const QString st = atual ? atual->value("STTIT").toString().trimmed() : QString();
    if (st != QLatin1String("A") && st != QLatin1String("P"))
        throw std::runtime_error("Título não encontrado: baixado ou excluído em outro terminal.");
    // Only the unpaid part is cancelled. A title of 1000.00 with 600.00 left gets 600.00 as both
    // values on its ledger row, and the log shows the same amount.
    const Money resta = Field(atual->value("VLRESTA")).asMoney();

    const Colunas chave{{"CODCLI", codCli}, {"CODTIT", codTit}, {"STTIT", st}};
    ApagaLinhas(tr_, QStringLiteral("TBTITULOR"), chave, true);
    const Colunas cancelamento{{"STTIT", QStringLiteral("C")},
                               {"DTPAGTIT", autor.agora.date()},
                               {"VLTIT", QVariant::fromValue(resta)},
                               {"VLRESTA", QVariant::fromValue(resta)},
                               {"OBSTITSIS", notaSistema(QStringLiteral("Excluir: "), autor)}};
    // The creation row itself is turned into the cancellation, so linhaCriacao no longer finds it
    // afterwards.
    if (const std::optional<int> gerador = linhaCriacao(codCli, codTit)) {
        AlteraLinha(tr_, QStringLiteral("TBMOVIR"), cancelamento, QStringLiteral("GERADOR"), *gerador);
    } else {
        // A title from before the ledger: the cancellation is its first row there.
        Colunas c = cancelamento;
        // The row read before the deletion supplies the remaining columns. The five that the
        // cancellation sets are skipped, so that its values stand and no column is repeated.
        for (auto it = atual->cbegin(); it != atual->cend(); ++it)
            if (it.key() != QLatin1String("STTIT") && it.key() != QLatin1String("DTPAGTIT") &&
                it.key() != QLatin1String("VLTIT") && it.key() != QLatin1String("VLRESTA") &&
                it.key() != QLatin1String("OBSTITSIS"))
                c.push_back({it.key(), it.value()});
        InsereLinha(tr_, QStringLiteral("TBMOVIR"), c);
    }
    gravaLog(autor, textoLog(QStringLiteral("Excluiu tít.: "), codTit, codCli, nomeCliente, resta));
}

// The service is built on this object's transaction, so the log row belongs to the same unit of
// work as the title. The user comes from autor, not from the main window.
void TitulosReceber::gravaLog(const AutorTitulo& autor, const QString& texto) const {
    ServicosPrincipal servicos(tr_);
    servicos.CodUsuario = autor.codUsuario;
    servicos.GeraLogUsu(kLogTitulos, texto);
}

// Cut to 100 characters from the end, so a long user name is what gets lost. With "Incluído: "
// (10), the date and time (16) and the fixed text (16), 42 are used and 58 remain for the name.
QString TitulosReceber::notaSistema(const QString& prefixo, const AutorTitulo& autor) {
    return CortaTexto(prefixo + autor.agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")) +
                          QStringLiteral(", pelo usuário: ") + autor.nomeUsuario,
                      100);
}

// For title 15 of client 7, an inclusion reads "Inclui tít.: 15 Cli.: 7 - ", followed by the
// client's name and the value. No length limit is applied here.
QString TitulosReceber::textoLog(const QString& acao, const QString& codTit, int codCli,
                                 const QString& nomeCliente, Money valor) {
    return acao + codTit + QStringLiteral(" Cli.: ") + QString::number(codCli) + QStringLiteral(" - ") +
           nomeCliente + QStringLiteral(" Valor: ") + valor.toString();
}

} // namespace velmora
