/*
 * Builds and opens the read-only queries of the order inquiry and gives the texts for status and
 * programmed orders. Sql turns the filters into a SELECT whose placeholders depend on which
 * filters are set; Abre builds that text, asks the query which parameters it has and binds just
 * those. The item and grid queries share one helper that binds the order number and, for grids,
 * the product. The class keeps no state, and the caller owns each query returned.
 */
#include "orders/ConsultaPedidos.h"

#include "db/Query.h"
#include "db/Transaction.h"

namespace velmora::pedidos {

QStringList ConsultaPedidos::EscolhasStatus(int modo) {
    switch (modo) {
    case ConsultaAbertosEnviados:
        return {QStringLiteral("Abertos"), QStringLiteral("Enviados"), QStringLiteral("Todos")};
    case ConsultaEnviados:
        return {QStringLiteral("Enviados")};
    default:
        return {QStringLiteral("Abertos"), QStringLiteral("Enviados"), QStringLiteral("Faturados"),
                QStringLiteral("Cancelados"), QStringLiteral("Todos")};
    }
}

namespace {

// The status condition of the mode and the choice made in its list.
QString CondicaoStatus(int modo, int status) {
    const QString escolha = ConsultaPedidos::EscolhasStatus(modo).value(status);
    // This mode answers before the choice is looked at, so no index can widen it beyond sent
    // orders.
    if (modo == ConsultaEnviados) return QStringLiteral(" AND P.SIT = 'E'");
    if (escolha == QStringLiteral("Abertos")) return QStringLiteral(" AND P.SIT = 'A'");
    if (escolha == QStringLiteral("Enviados")) return QStringLiteral(" AND P.SIT = 'E'");
    if (escolha == QStringLiteral("Faturados")) return QStringLiteral(" AND P.SIT = 'F'");
    if (escolha == QStringLiteral("Cancelados")) return QStringLiteral(" AND P.SIT = 'C'");
    // "Todos": every status in mode 1; open and sent ones in mode 0.
    return modo == ConsultaAbertosEnviados ? QStringLiteral(" AND P.SIT IN ('A', 'E')") : QString();
}

// The positions follow OrdemConsulta, so OrdemEmissao (2) sorts by P.DTEMIPED; a new order needs
// its entry in both places.
const char* const kOrdem[] = {"P.CODPEDIDO", "P.NOMCLI", "P.DTEMIPED", "P.TOTPEDIDO", "P.CODREP"};

// codPro is bound only when given, so the SQL must contain :CODPRO exactly when a pointer is
// passed.
std::unique_ptr<Query> AbrePorPedido(Transaction& tr, const QString& sql, const QString& codPedido,
                                     const QString* codPro = nullptr) {
    tr.ensureStarted();
    auto q = std::make_unique<Query>(tr, sql);
    q->setParam(QStringLiteral("CODPEDIDO"), codPedido);
    if (codPro) q->setParam(QStringLiteral("CODPRO"), *codPro);
    q->open();
    return q;
}

} // namespace

// The fixed first condition lets each later one start with AND. The outer joins keep an order in
// the list when its manufacturer, client or seller is missing; the name is then null.
QString ConsultaPedidos::Sql(const FiltroConsulta& filtro, int modo, bool soAbertosEnviados,
                             bool edicaoCampo) {
    // The names shown beside each order come in the same read, not one look-up per row.
    QString sql = QStringLiteral(
        "SELECT P.*, R.FANTASIA AS NOMEREPRESENTADA, C.EMAILCLI AS EMAILCLIENTE, V.NOMEVEND AS NOMEVENDEDOR "
        "FROM TBPEDIDO P "
        "LEFT JOIN TBREPRESENTADAS R ON R.CODREP = P.CODREP "
        "LEFT JOIN TBCLIENTE C ON C.CODCLI = P.CODCLI "
        "LEFT JOIN TBVENDEDOR V ON V.CODVEND = P.CODVEND "
        "WHERE P.CODPEDIDO <> ''");
    if (!filtro.codPedido.trimmed().isEmpty()) sql += QStringLiteral(" AND P.CODPEDIDO = :CODPEDIDO");
    // This condition is always present: with no client typed the pattern is just "%", which
    // accepts every name except a null one.
    sql += QStringLiteral(" AND UPPER(P.NOMCLI) LIKE UPPER(:NOMCLI)");
    // This adds to the status choice instead of replacing it: with "Faturados" chosen, both
    // conditions together select no row.
    if (soAbertosEnviados) sql += QStringLiteral(" AND P.SIT IN ('A', 'E')");
    if (filtro.codRep > 0) sql += QStringLiteral(" AND P.CODREP = :CODREP");
    if (filtro.codVend > 0) sql += QStringLiteral(" AND P.CODVEND = :CODVEND");
    if (filtro.codTransp > 0) sql += QStringLiteral(" AND P.CODTRANSP = :CODTRANSP");
    sql += CondicaoStatus(modo, filtro.status);
    if (!edicaoCampo) {
        if (filtro.pedProg == ProgramadoNao) sql += QStringLiteral(" AND P.PEDPROG = 'N'");
        if (filtro.pedProg == ProgramadoSim) sql += QStringLiteral(" AND P.PEDPROG = 'S'");
    }
    if (filtro.filtraPeriodo) sql += QStringLiteral(" AND P.DTEMIPED BETWEEN :DINI AND :DFIM");
    // An index outside the table falls back to the order number: with five entries, both -1 and 5
    // become 0. The column name is put in the text because a parameter cannot stand for a column.
    const int ordem = filtro.ordem >= 0 && filtro.ordem < int(std::size(kOrdem)) ? filtro.ordem : 0;
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(kOrdem[ordem]);
    return sql;
}

std::unique_ptr<Query> ConsultaPedidos::Abre(Transaction& tr, const FiltroConsulta& filtro, int modo,
                                             bool soAbertosEnviados, bool edicaoCampo) {
    tr.ensureStarted();
    auto q = std::make_unique<Query>(tr, Sql(filtro, modo, soAbertosEnviados, edicaoCampo));
    // Sql alone decides which filters apply. Binding only the names found in its text avoids
    // repeating those conditions here, so a new filter needs its condition there and one poe line
    // below.
    const QStringList nomes = q->paramNames();
    auto poe = [&](const char* nome, const QVariant& valor) {
        if (nomes.contains(QLatin1String(nome))) q->setParam(QLatin1String(nome), valor);
    };
    // Trimmed just as in the test in Sql: " 15 " searches for "15", and blanks alone add no
    // condition and bind nothing.
    poe("CODPEDIDO", filtro.codPedido.trimmed());
    // What was typed is the beginning of the name, LIKE's wildcards included.
    poe("NOMCLI", filtro.cliente + QLatin1Char('%'));
    poe("CODREP", filtro.codRep);
    poe("CODVEND", filtro.codVend);
    poe("CODTRANSP", filtro.codTransp);
    poe("DINI", filtro.de);
    poe("DFIM", filtro.ate);
    q->open();
    return q;
}

std::unique_ptr<Query> ConsultaPedidos::AbreItens(Transaction& tr, const QString& codPedido) {
    return AbrePorPedido(
        tr, QStringLiteral("SELECT * FROM TBITEMPED WHERE CODPEDIDO = :CODPEDIDO ORDER BY ITEM"), codPedido);
}

// No order is asked for, so the rows come in whatever order the database gives them.
std::unique_ptr<Query> ConsultaPedidos::AbreGrade(Transaction& tr, const QString& codPedido,
                                                  const QString& codPro) {
    return AbrePorPedido(
        tr, QStringLiteral("SELECT * FROM TBGRADEPED WHERE CODPEDIDO = :CODPEDIDO AND CODPRO = :CODPRO"),
        codPedido, &codPro);
}

// The table names differ by little: TBITENSPED here is the older table, TBITEMPED in AbreItens the
// one ConfirmaPedido writes.
std::unique_ptr<Query> ConsultaPedidos::AbreItensAntigos(Transaction& tr, const QString& codPedido) {
    return AbrePorPedido(
        tr, QStringLiteral("SELECT * FROM TBITENSPED WHERE CODPEDIDO = :CODPEDIDO ORDER BY ITEM"), codPedido);
}

// Reads TBGRADEPEDIDO, the older counterpart of TBGRADEPED.
std::unique_ptr<Query> ConsultaPedidos::AbreGradeAntiga(Transaction& tr, const QString& codPedido,
                                                        const QString& codPro) {
    return AbrePorPedido(
        tr, QStringLiteral("SELECT * FROM TBGRADEPEDIDO WHERE CODPEDIDO = :CODPEDIDO AND CODPRO = :CODPRO"),
        codPedido, &codPro);
}

// The trim lets a letter padded with blanks match.
QString ConsultaPedidos::TextoStatus(const QString& sit) {
    const QString s = sit.trimmed();
    if (s == QStringLiteral("A")) return QStringLiteral("Aberto");
    if (s == QStringLiteral("F")) return QStringLiteral("Faturado");
    if (s == QStringLiteral("C")) return QStringLiteral("Cancelado");
    if (s == QStringLiteral("E")) return QStringLiteral("Enviado");
    return {};
}

// Everything except S counts as normal, an empty value included.
QString ConsultaPedidos::TextoProgramado(const QString& pedProg) {
    return pedProg.trimmed() == QStringLiteral("S") ? QStringLiteral("Pedido programado")
                                                    : QStringLiteral("Pedido normal");
}

} // namespace velmora::pedidos
