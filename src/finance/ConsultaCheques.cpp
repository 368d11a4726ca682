/*
 * Searches the cheques among the receivable titles, changes a cheque's situation and works out
 * what a late title comes to. The instance methods share the caller's transaction, which they
 * start if needed and never commit here, so a change and its log row stand or fall with the
 * caller's work. The searches hand back a query already open on its first row, owned by the caller
 * and tied to that transaction. valoresDevidos() is static and works from its arguments without
 * reading the database.
 */
#include "finance/ConsultaCheques.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ServicosPrincipal.h"

#include <QStringList>
#include <stdexcept>

namespace velmora {

ConsultaCheques::ConsultaCheques(Transaction& tr) : tr_(tr) {}

std::unique_ptr<Query> ConsultaCheques::pesquisa(const FiltroCheques& f) const {
    tr_.ensureStarted();
    // Every charge type of the cheque kind; none means no cheque at all.
    QList<int> tipos;
    {
        // The inner block ends this query before the main one is built; only the list of codes
        // goes on.
        Query q(tr_, QStringLiteral("SELECT CODCOB FROM TBTIPOCOB WHERE TIPO = 1 ORDER BY CODCOB"));
        for (q.open(); !q.eof(); q.next())
            tipos << q.field(0).asInt();
    }
    // One named marker is made per charge type, so two types give ":TIPO0, :TIPO1". The binding
    // loop further down must build the same names from the same indexes.
    QStringList marcas;
    for (int i = 0; i < tipos.size(); ++i)
        marcas << QStringLiteral(":TIPO%1").arg(i);
    // With no cheque kind registered the list becomes IN (NULL), which no row satisfies. An empty
    // IN () would be a syntax error instead of an empty result.
    if (marcas.isEmpty()) marcas << QStringLiteral("NULL");
    // The left joins keep a cheque whose bank, situation or client row is missing, with NULL
    // descriptions. BETWEEN takes in both the first and the last day.
    QString sql =
        QStringLiteral("SELECT T.*, B.DESCBANCO, S.DESCSITCH AS DESCSTCH, C.NOMECLI, T.DTVENTIT AS ATRAZO "
                       "FROM TBTITULOR T LEFT JOIN TBBANCO B ON B.CODBANCO = T.CODBANCO "
                       "LEFT JOIN TBSITCHEQUE S ON S.CODSITCH = T.SITCH "
                       "LEFT JOIN TBCLIENTE C ON C.CODCLI = T.CODCLI "
                       "WHERE T.CODPAG IN (%1) AND T.DTVENTIT BETWEEN :DTINI AND :DTFIM")
            .arg(marcas.join(QStringLiteral(", ")));
    if (!f.numCheque.trimmed().isEmpty()) sql += QStringLiteral(" AND T.NUMCHEQUE = :NUMCHEQUE");
    if (f.cliente) sql += QStringLiteral(" AND T.CODCLI = :CODCLI");
    if (f.situacao) sql += QStringLiteral(" AND T.SITCH = :SITCH");
    // Over every client the due-date index gives the first rows at once; one client's
    // cheques are few and are sorted instead (the second key keeps the engine off the
    // index).
    sql +=
        f.cliente ? QStringLiteral(" ORDER BY T.DTVENTIT, T.CODTIT") : QStringLiteral(" ORDER BY T.DTVENTIT");
    auto q = std::make_unique<Query>(tr_, sql);
    for (int i = 0; i < tipos.size(); ++i)
        q->setParam(QStringLiteral("TIPO%1").arg(i), tipos[i]);
    q->setParam(QStringLiteral("DTINI"), f.inicio);
    q->setParam(QStringLiteral("DTFIM"), f.fim);
    // The optional parameters are bound under the same conditions that added their clauses above;
    // a new filter needs both halves, or a marker and its value no longer match.
    if (!f.numCheque.trimmed().isEmpty()) q->setParam(QStringLiteral("NUMCHEQUE"), f.numCheque);
    if (f.cliente) q->setParam(QStringLiteral("CODCLI"), *f.cliente);
    if (f.situacao) q->setParam(QStringLiteral("SITCH"), *f.situacao);
    q->open();
    return q;
}

std::unique_ptr<Query> ConsultaCheques::porNumero(const QString& numCheque) const {
    tr_.ensureStarted();
    // COALESCE matters because joining text with NULL gives NULL: a title of client 30 without a
    // client row still shows "30 - ".
    auto q = std::make_unique<Query>(
        tr_, QStringLiteral("SELECT T.*, T.CODCLI || ' - ' || COALESCE(C.NOMECLI, '') AS NOMECODCLI "
                            "FROM TBTITULOR T LEFT JOIN TBCLIENTE C ON C.CODCLI = T.CODCLI "
                            "WHERE T.NUMCHEQUE = :NUMCHEQUE AND T.STTIT = 'A'"));
    q->setParam(QStringLiteral("NUMCHEQUE"), numCheque);
    q->open();
    return q;
}

void ConsultaCheques::alteraSituacao(int codCli, const QString& codTit, const QString& sttit, int situacao,
                                     const AutorTitulo& autor) const {
    tr_.ensureStarted();
    // The status the caller saw is part of the key, so a title whose status has changed since then
    // is not touched and counts as not found.
    Query q(tr_, QStringLiteral("UPDATE TBTITULOR SET SITCH = :SITCH "
                                "WHERE CODTIT = :CODTIT AND CODCLI = :CODCLI AND STTIT = :STTIT"));
    q.setParam(QStringLiteral("SITCH"), situacao);
    q.setParam(QStringLiteral("CODTIT"), codTit);
    q.setParam(QStringLiteral("CODCLI"), codCli);
    q.setParam(QStringLiteral("STTIT"), sttit);
    q.exec();
    // Throwing here, before the log is written, keeps a change that reached no row out of the log.
    if (q.rowsAffected() == 0)
        throw std::runtime_error("Título não encontrado: baixado ou excluído em outro terminal.");
    ServicosPrincipal servicos(tr_);
    servicos.CodUsuario = autor.codUsuario;
    servicos.GeraLogUsu(TitulosReceber::kLogTitulos,
                        QStringLiteral("Alterou sit. cheque do tít.: ") + codTit + QStringLiteral(" Cli.: ") +
                            QString::number(codCli) + QStringLiteral(" Sit.: ") + QString::number(situacao));
}

ValoresDevidos ConsultaCheques::valoresDevidos(const QDate& vencimento, int tpCalcJur, double fatJuros,
                                               int tpCalcMulta, double fatMulta, Money resta,
                                               const QDate& hoje) {
    ValoresDevidos v;
    v.aPagar = resta.toDouble();
    // Counted from the due date to hoje, so due on the 10th and seen on the 15th gives 5. An
    // invalid due date counts as not late.
    const qint64 dias = vencimento.isValid() ? vencimento.daysTo(hoje) : 0;
    // Due today or later: delay, interest and fine stay 0 and aPagar is the open balance set
    // above.
    if (dias <= 0) return v;
    v.atraso = int(dias);
    const QString tipoJuros = tpCalcJur != 0 ? QStringLiteral("V") : QStringLiteral("P");
    const QString tipoMulta = tpCalcMulta != 0 ? QStringLiteral("V") : QStringLiteral("P");
    v.juros = CalculaJuros(tipoJuros, false, hoje, vencimento, fatJuros, resta.toDouble(), 0);
    v.multa = CalculaMulta(tipoMulta, hoje, vencimento, fatMulta, resta.toDouble());
    // Interest and fine are both worked out on the open balance, neither on top of the other:
    // 100.00 with 2.00 interest and 1.00 fine comes to 103.00.
    v.aPagar = resta.toDouble() + v.juros + v.multa;
    return v;
}

} // namespace velmora
