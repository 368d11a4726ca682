/*
 * Writes, reverses and rewrites cash movements while keeping TBCONTA in step, and builds the
 * select of the movement inquiry. Typed input goes through resolve(), which turns each code into a
 * registered one or throws MovimentoRecusado before anything is written. MudaSaldo then changes
 * the balance, and its result is stored in the inserted row. estorna works from the stored row
 * instead of the screen's input, and altera is a check, an estorna and a new grava. All of it runs
 * in the one Transaction the object was given, so a throw after the balance change leaves the
 * rollback to the caller.
 */
#include "finance/MovimentosCaixa.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <stdexcept>

namespace velmora::caixa {

namespace {

// Shared by the registry checks, the plan look-up and the balance update, so that a missing record
// reads the same whichever step finds it out.
const QString kNaoCadastrado = QStringLiteral("Código não cadastrado no sistema.");

// Spaces alone count as blank, so a field holding "  " is refused or skipped just as an empty one.
bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// The whole number a code field holds; refused with the look-up's own texts.
int CodigoDe(const QString& texto, CampoMov campo) {
    // Surrounding spaces and leading zeros are accepted (" 007 " gives 7). Letters, decimals such
    // as "12.5" and numbers beyond int such as "3000000000" leave ok false.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw MovimentoRecusado({campo, campo == CampoMov::Conta ? QStringLiteral("Código inválido.")
                                                                 : QStringLiteral("Código inválido")});
    return n;
}

// Whether a registry row with that code exists (table and column are this file's
// own constants).
bool Existe(Transaction& tr, const QString& tabela, const QString& chave, int codigo) {
    // Only values can be bound as parameters, so the table and column names are placed in the text
    // and must never come from typed input.
    Query q(tr, QStringLiteral("SELECT 1 FROM %1 WHERE %2=:COD").arg(tabela, chave));
    q.setParam(QStringLiteral("COD"), codigo);
    q.open();
    // The row's content does not matter: being on a row right after opening already means that the
    // code exists.
    return !q.eof();
}

// Converts before it queries, so text that is not a number is refused without reaching the
// database. Both refusals name the same field, and the number returned is the one to be stored.
int Registrado(Transaction& tr, const QString& texto, CampoMov campo, const QString& tabela,
               const QString& chave) {
    const int codigo = CodigoDe(texto, campo);
    if (!Existe(tr, tabela, chave, codigo)) throw MovimentoRecusado({campo, kNaoCadastrado});
    return codigo;
}

// The query must already stand on a row; le() tests that first. Fields are read by name because
// the select is a SELECT *, so the order of the table's columns has no effect.
Movimento LeLinha(const Query& q) {
    Movimento m;
    m.codMov = q.field("CODMOV").asText();
    m.ideMov = q.field("IDEMOV").asInt64();
    m.codConta = q.field("CODCONTA").asInt();
    m.codGruConta = q.field("CODGRUCONTA").asInt();
    m.codPlaCon = q.field("CODPLACON").asText();
    m.tipo = q.field("TIPO").asInt();
    m.codCentro = q.field("CODCENTRO").asInt();
    m.codProv = q.field("CODPROV").asInt();
    m.dtMov = q.field("DTMOV").asDate();
    m.dtReg = q.field("DTREG").asDateTime();
    m.codHist = q.field("CODHIST").asInt();
    m.descMov = q.field("DESCMOV").asText();
    m.obsMov = q.field("OBSMOV").asText();
    m.saldoConta = q.field("SALDOCONTA").asMoney();
    m.vlMov = q.field("VLMOV").asMoney();
    m.usuario = q.field("USUARIO").asText();
    return m;
}

// Adds the change to the account's balance in the statement itself (concurrent
// movements never lose one) and returns the balance right after it.
Money MudaSaldo(Transaction& tr, int codConta, Money mudanca) {
    // A null balance counts as 0: a first entry of 50.00 leaves 50.00, where null plus 50.00 would
    // stay null.
    Query q(tr, QStringLiteral("UPDATE TBCONTA SET SALDOATUAL=COALESCE(SALDOATUAL, 0)+:VLMOV "
                               "WHERE CODCONTA=:CODCONTA RETURNING SALDOATUAL"));
    q.setParam(QStringLiteral("VLMOV"), mudanca);
    q.setParam(QStringLiteral("CODCONTA"), codConta);
    q.exec();
    // An account deleted since it was checked matches no row. Throwing here keeps grava from
    // inserting, and estorna from deleting, a movement that changed no balance.
    if (q.rowsAffected() != 1) throw MovimentoRecusado({CampoMov::Conta, kNaoCadastrado});
    return q.field(0).asMoney();
}

} // namespace

// The base class is built first, so r.texto is still whole when it is copied into what(); only
// then is r moved into recusa_.
MovimentoRecusado::MovimentoRecusado(Recusa r)
    : std::runtime_error(r.texto.toStdString()), recusa_(std::move(r)) {}

// Stops at the first failure, so the order of the tests decides which message the user gets. It
// needs no database, and it has no test for the date or the observation: grava replaces an invalid
// date.
std::optional<Recusa> ConfereEntrada(const EntradaMov& e) {
    if (Branco(e.conta))
        return Recusa{CampoMov::Conta, QStringLiteral("Código da conta deve ser informado.")};
    if (Branco(e.plano))
        return Recusa{CampoMov::Plano, QStringLiteral("Código do plano de contas deve ser informado.")};
    if (Branco(e.centroCusto))
        return Recusa{CampoMov::CentroCusto, QStringLiteral("Código do centro de custo deve ser informado.")};
    if (Branco(e.provedor))
        return Recusa{CampoMov::Provedor, QStringLiteral("Código do provedor de custo deve ser informado.")};
    if (Branco(e.historico))
        return Recusa{CampoMov::Historico, QStringLiteral("Código do histórico deve ser informado.")};
    if (Branco(e.descHistorico))
        return Recusa{CampoMov::DescHistorico,
                      QStringLiteral("Descrição do histórico do movimento deve ser informado.")};
    // The optional is tested before it is read, so a text that is no amount gets the same message
    // as 0,00.
    if (!e.valor || *e.valor <= Money())
        return Recusa{CampoMov::Valor,
                      QStringLiteral("Valor do movimento não pode ser menor ou igual a zero(0).")};
    return std::nullopt;
}

// The rule is "0 or not 0", the same that grava stores by and the inquiry's CASE shows: a group
// type of 2 is an exit too.
QString TextoTipo(int tipoGrupo) {
    return tipoGrupo != 0 ? QStringLiteral("Saída") : QStringLiteral("Entrada");
}

// Because the terminal is part of the key, two terminals that arrive at IDEMOV 16 still write
// different keys, 16-FC1 and 16-FC2.
QString CodigoMovimento(qint64 ideMov, int terminal) {
    return QString::number(ideMov) + QStringLiteral("-FC") + QString::number(terminal);
}

// Only a reference is kept, so the transaction must outlive this object.
MovimentosCaixa::MovimentosCaixa(Transaction& tr) : tr_(tr) {}

// The LEFT JOIN still returns a plan entry whose group has no row of its own, with null group
// columns. Only the first row is read, so the ORDER BY is what picks the lowest group.
std::optional<MovimentosCaixa::Plano> MovimentosCaixa::plano(const QString& codPlaCon) {
    Query q(tr_, QStringLiteral("SELECT P.CODPLACON, P.CODGRUCONTA, P.DESCPLACONTA, G.TIPO, G.DESCGRUCONTA "
                                "FROM TBPLANOCONTA P LEFT JOIN TBGRUPOCONTA G ON G.CODGRUCONTA=P.CODGRUCONTA "
                                "WHERE P.CODPLACON=:CODPLACON ORDER BY P.CODGRUCONTA"));
    // The plan code is bound as text and not turned into a number, so its leading zeros count in
    // the comparison.
    q.setParam(QStringLiteral("CODPLACON"), codPlaCon.trimmed());
    q.open();
    if (q.eof()) return std::nullopt;
    Plano p;
    p.codPlaCon = q.field(0).asText();
    p.codGruConta = q.field(1).asInt();
    p.descPlano = q.field(2).asText();
    p.tipoGrupo = q.field(3).asInt();
    p.descGrupo = q.field(4).asText();
    return p;
}

// The key is compared exactly as given, without trimming. estorna reads through here, so the row
// it reverses is read in the same transaction that deletes it.
std::optional<Movimento> MovimentosCaixa::le(const QString& codMov) {
    tr_.ensureStarted();
    Query q(tr_, QStringLiteral("SELECT * FROM TBMOVFLUXOCAIXA WHERE CODMOV=:CODMOV"));
    q.setParam(QStringLiteral("CODMOV"), codMov);
    q.open();
    if (q.eof()) return std::nullopt;
    return LeLinha(q);
}

// What resolve() hands to grava once all codes have passed. The plan entry is kept whole because
// the movement also stores its group and takes its type from it.
struct MovimentosCaixa::Codigos {
    int conta = 0;
    Plano plano;
    int centro = 0;
    int provedor = 0;
    int historico = 0;
};

// Only reads, so it can run ahead of a write or for a mere check. The first problem throws, and
// the look-ups follow the order of the screen's fields.
MovimentosCaixa::Codigos MovimentosCaixa::resolve(const EntradaMov& e) {
    if (const auto r = ConfereEntrada(e)) throw MovimentoRecusado(*r);
    tr_.ensureStarted();
    // Every code must name a record: a movement of a missing account would change
    // no balance, one of a missing plan entry would count as an exit of no group.
    Codigos c;
    c.conta =
        Registrado(tr_, e.conta, CampoMov::Conta, QStringLiteral("TBCONTA"), QStringLiteral("CODCONTA"));
    // The plan does not go through Registrado: its code is text, and its group and type are needed
    // besides its existence.
    const std::optional<Plano> p = plano(e.plano);
    if (!p) throw MovimentoRecusado({CampoMov::Plano, kNaoCadastrado});
    c.plano = *p;
    c.centro = Registrado(tr_, e.centroCusto, CampoMov::CentroCusto, QStringLiteral("TBCENTROCUSTO"),
                          QStringLiteral("CODCENTRO"));
    c.provedor = Registrado(tr_, e.provedor, CampoMov::Provedor, QStringLiteral("TBPROVEDORCUSTO"),
                            QStringLiteral("CODPROV"));
    c.historico = Registrado(tr_, e.historico, CampoMov::Historico, QStringLiteral("TBHISTPAD"),
                             QStringLiteral("CODHIST"));
    return c;
}

// Runs the same checks as the writes and turns the exception into a value, so the screen and the
// writes cannot disagree. Only MovimentoRecusado is caught; a database error goes on to the
// caller.
std::optional<Recusa> MovimentosCaixa::confere(const EntradaMov& e) {
    try {
        resolve(e);
    } catch (const MovimentoRecusado& r) {
        return r.recusa();
    }
    return std::nullopt;
}

// The order is fixed: resolve, then the balance, then the insert, because SALDOCONTA of the new
// row is the balance the update returns. An exit of 30.00 on an account holding 100.00 leaves
// 70.00 and is stored with SALDOCONTA 70.00. The movement returned holds the values bound to the
// insert.
Movimento MovimentosCaixa::grava(const QString& codMov, qint64 ideMov, const EntradaMov& e,
                                 const QString& usuario, const QDateTime& agora) {
    const Codigos c = resolve(e);
    Movimento m;
    m.codMov = codMov;
    m.ideMov = ideMov;
    m.codConta = c.conta;
    m.codGruConta = c.plano.codGruConta;
    m.codPlaCon = c.plano.codPlaCon;
    // Reduced to 0 or 1 whatever the group's type is, as the sign of the balance change here and
    // in estorna hangs on this value.
    m.tipo = c.plano.tipoGrupo != 0 ? 1 : 0;
    m.codCentro = c.centro;
    m.codProv = c.provedor;
    // An invalid date falls back to the day of the registration moment.
    m.dtMov = e.dtMov.isValid() ? e.dtMov : agora.date();
    m.dtReg = agora;
    m.codHist = c.historico;
    // The cut comes last because upper case can lengthen a text (ß becomes SS). "  pagto luz " is
    // stored as "PAGTO LUZ".
    m.descMov = e.descHistorico.trimmed().toUpper().left(100);
    m.obsMov = e.observacao;
    // Can be read without a test: resolve() has already refused an empty value.
    m.vlMov = *e.valor;
    m.usuario = usuario.left(8);
    // The balance after this movement is the one the update leaves, so a movement
    // another workstation writes at the same moment is counted in one of the two.
    m.saldoConta = MudaSaldo(tr_, c.conta, m.tipo == 0 ? m.vlMov : -m.vlMov);

    Query q(tr_, QStringLiteral(
                     "INSERT INTO TBMOVFLUXOCAIXA (CODMOV, IDEMOV, CODCONTA, CODGRUCONTA, CODPLACON, TIPO, "
                     "CODCENTRO, CODPROV, DTMOV, DTREG, CODHIST, DESCMOV, OBSMOV, SALDOCONTA, VLMOV, "
                     "USUARIO) VALUES (:CODMOV, :IDEMOV, :CODCONTA, :CODGRUCONTA, :CODPLACON, :TIPO, "
                     ":CODCENTRO, :CODPROV, :DTMOV, :DTREG, :CODHIST, :DESCMOV, :OBSMOV, :SALDOCONTA, "
                     ":VLMOV, :USUARIO)"));
    q.setParam(QStringLiteral("CODMOV"), m.codMov);
    // A double holds whole numbers exactly up to 2^53, so the cast loses nothing below that.
    q.setParam(QStringLiteral("IDEMOV"), static_cast<double>(m.ideMov));
    q.setParam(QStringLiteral("CODCONTA"), m.codConta);
    q.setParam(QStringLiteral("CODGRUCONTA"), m.codGruConta);
    q.setParam(QStringLiteral("CODPLACON"), m.codPlaCon);
    q.setParam(QStringLiteral("TIPO"), m.tipo);
    q.setParam(QStringLiteral("CODCENTRO"), m.codCentro);
    q.setParam(QStringLiteral("CODPROV"), m.codProv);
    q.setParam(QStringLiteral("DTMOV"), m.dtMov);
    q.setParam(QStringLiteral("DTREG"), m.dtReg);
    q.setParam(QStringLiteral("CODHIST"), m.codHist);
    q.setParam(QStringLiteral("DESCMOV"), m.descMov);
    q.setParam(QStringLiteral("OBSMOV"), m.obsMov);
    q.setParam(QStringLiteral("SALDOCONTA"), m.saldoConta);
    q.setParam(QStringLiteral("VLMOV"), m.vlMov);
    q.setParam(QStringLiteral("USUARIO"), m.usuario);
    q.exec();
    return m;
}

// The number is taken over the movements of all terminals, and the new key is made from it before
// grava does the writing.
Movimento MovimentosCaixa::inclui(const EntradaMov& e, int terminal, const QString& usuario,
                                  const QDateTime& agora) {
    // grava checks again through resolve(); done here as well, an incomplete form is refused
    // before a transaction is started or the table is read.
    if (const auto r = ConfereEntrada(e)) throw MovimentoRecusado(*r);
    tr_.ensureStarted();
    Query q(tr_, QStringLiteral("SELECT MAX(IDEMOV) AS ULTCOD FROM TBMOVFLUXOCAIXA"));
    q.open();
    // With 41 as the highest IDEMOV the new movement gets 42, and on terminal 2 the key 42-FC2.
    const qint64 ideMov = (q.eof() ? 0 : q.field(0).asInt64()) + 1;
    return grava(CodigoMovimento(ideMov, terminal), ideMov, e, usuario, agora);
}

// An entry of 50.00 is undone by -50.00 and an exit of 50.00 by +50.00. The SALDOCONTA stored in
// other movements stays as it was. The row is returned so that altera can write it again under the
// same key.
Movimento MovimentosCaixa::estorna(const QString& codMov) {
    const std::optional<Movimento> m = le(codMov);
    if (!m)
        throw std::runtime_error(QStringLiteral("Movimento %1 não encontrado.").arg(codMov).toStdString());
    // The stored account, type and value, whatever the screen shows now.
    MudaSaldo(tr_, m->codConta, m->tipo == 0 ? -m->vlMov : m->vlMov);
    Query d(tr_, QStringLiteral("DELETE FROM TBMOVFLUXOCAIXA WHERE CODMOV=:CODMOV"));
    d.setParam(QStringLiteral("CODMOV"), codMov);
    d.exec();
    // The row can vanish between the reading and the delete. The balance has been changed by then,
    // so the caller must roll back on this exception.
    if (d.rowsAffected() != 1)
        throw std::runtime_error(QStringLiteral("Movimento %1 não encontrado.").arg(codMov).toStdString());
    return *m;
}

// Both halves act on the balance: an exit of 30.00 altered into an entry of 30.00 on the same
// account raises it by 60.00. If the account changes, the old one gets its value back and the new
// one takes the movement.
Movimento MovimentosCaixa::altera(const QString& codMov, const EntradaMov& e, const QString& usuario,
                                  const QDateTime& agora) {
    resolve(e); // refused before the old movement is touched
    const Movimento antigo = estorna(codMov);
    return grava(antigo.codMov, antigo.ideMov, e, usuario, agora);
}

// Each filter adds its condition and its parameter together, so the list returned matches the
// placeholders in the text.
std::pair<QString, std::vector<std::pair<QString, QVariant>>> SqlConsultaMov(const FiltroMov& f) {
    // The casts keep the two captions of varying length; bare literals of different lengths may
    // come back padded with blanks. The condition on CODMOV gives the WHERE a first term, so that
    // every filter can start with AND.
    QString sql = QStringLiteral("SELECT M.*, CASE WHEN M.TIPO <> 0 THEN CAST('Saída' AS VARCHAR(10)) "
                                 "ELSE CAST('Entrada' AS VARCHAR(10)) END AS DESCTIPO "
                                 "FROM TBMOVFLUXOCAIXA M WHERE M.CODMOV <> ''");
    std::vector<std::pair<QString, QVariant>> p;
    if (!Branco(f.codMov)) {
        sql += QStringLiteral(" AND M.CODMOV=:CODMOV");
        p.emplace_back(QStringLiteral("CODMOV"), f.codMov);
    }
    if (!Branco(f.conta)) {
        bool ok = false;
        const int conta = f.conta.trimmed().toInt(&ok);
        if (!ok) throw std::invalid_argument("Código inválido.");
        sql += QStringLiteral(" AND M.CODCONTA=:CODCONTA");
        p.emplace_back(QStringLiteral("CODCONTA"), conta);
    }
    // "pag" is bound as "pag%" and finds "PAGTO LUZ", but not "CONTA PAGA".
    if (!Branco(f.descHistorico)) {
        sql += QStringLiteral(" AND UPPER(M.DESCMOV) LIKE UPPER(:DESCMOV)");
        p.emplace_back(QStringLiteral("DESCMOV"), f.descHistorico + QLatin1Char('%'));
    }
    // A negative value adds no condition either.
    if (f.valor > Money()) {
        sql += QStringLiteral(" AND M.VLMOV=:VLMOV");
        p.emplace_back(QStringLiteral("VLMOV"), f.valor.toDouble());
    }
    // BETWEEN includes both ends, so movements of the first and of the last day are listed.
    if (f.filtraPeriodo) {
        sql += QStringLiteral(" AND M.DTMOV BETWEEN :DINI AND :DFIM");
        p.emplace_back(QStringLiteral("DINI"), f.inicio);
        p.emplace_back(QStringLiteral("DFIM"), f.fim);
    }
    // Indexed by FiltroMov::Ordem, so the entries must stay in the order of that enum. A new order
    // needs a column here and a caption in OrdensConsultaMov.
    static const char* const colunas[] = {"M.CODCONTA", "M.CODGRUCONTA", "M.DTMOV", "M.DESCMOV", "M.TIPO"};
    // Movements alike in the chosen order keep the order they were written in.
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(colunas[f.ordem]) +
           QStringLiteral(", M.IDEMOV, M.CODMOV");
    return {sql, p};
}

// A caption's position is the value of Ordem: "Data" is at 2, where the inquiry's column list has
// M.DTMOV.
QStringList OrdensConsultaMov() {
    return {QStringLiteral("Conta"), QStringLiteral("Grupo"), QStringLiteral("Data"),
            QStringLiteral("Histórico"), QStringLiteral("Tipo")};
}

} // namespace velmora::caixa
