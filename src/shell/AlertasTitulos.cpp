/*
 * Reads the open receivables and payables that fall due up to a limit date. Both lists go through
 * the lista() template, which binds the date, copies the shared columns, counts the days and adds
 * up the total. Each public method supplies its SQL, its code and name columns, and a callback
 * that fills in what differs: days late for receivables, and also interest, fine and amount due
 * for payables.
 */
#include "shell/AlertasTitulos.h"

#include "core/Auxiliar.h"
#include "db/Query.h"

#include <QHash>

namespace velmora {

namespace {

// Charge-type descriptions, read once per code for a whole list.
class DescricoesCobranca {
public:
    explicit DescricoesCobranca(Transaction& tr)
        : qry_(tr, QStringLiteral("SELECT * FROM TBTIPOCOB WHERE CODCOB=:CODCOB")) {}

    QString descricao(const std::optional<int>& codigo) {
        if (!codigo) return {};
        // A code with no row in the table is stored as an empty text, so the test is for the entry
        // and not for its content; such a code is queried only once too.
        auto it = lidas_.constFind(*codigo);
        if (it != lidas_.constEnd()) return *it;
        qry_.close();
        qry_.setParam("CODCOB", *codigo);
        qry_.open();
        const QString desc = qry_.eof() ? QString() : qry_["DESCCOB"].asText().left(50);
        qry_.close();
        lidas_.insert(*codigo, desc);
        return desc;
    }

private:
    Query qry_;
    QHash<int, QString> lidas_;
};

// Reads one list: the columns every title has, the day counts, the charge type.
template <class Completa>
ListaAlerta lista(Transaction& tr, const QString& sql, const QString& colCodigo, const QString& colNome,
                  const QDate& hoje, int diasAntecedencia, Completa completa) {
    ListaAlerta out;
    DescricoesCobranca cobrancas(tr);
    Query q(tr, sql);
    // With hoje on 10 March and 5 days ahead, titles due up to and including 15 March are read.
    q.setParam("DTVENTIT", hoje.addDays(diasAntecedencia));
    q.open();
    for (; !q.eof(); q.next()) {
        TituloAlerta t;
        t.codigo = q[colCodigo].asInt();
        t.CODTIT = q["CODTIT"].asText();
        t.STTIT = q["STTIT"].asText();
        t.DTVENTIT = q["DTVENTIT"].asDate();
        t.VLRESTA = q["VLRESTA"].asMoney();
        if (const Field f = q["CODPAG"]; !f.isNull()) t.CODPAG = f.asInt();
        t.nome = q[colNome].asText();
        // On the 10th, a title due on the 12th gives dv 2, so DV is 2 and the callback gets -2.
        // One due on the 7th gives -3, so DV stays empty and the callback gets 3. Due today gives
        // 0 for both.
        const qint64 dv = hoje.daysTo(t.DTVENTIT);
        if (dv > 0) t.DV = static_cast<int>(dv);
        t.DESCFORMAPGTO = cobrancas.descricao(t.CODPAG);
        // Runs after the shared fields are set, because the payables callback reads VLRESTA and
        // DTVENTIT from t, and before t is moved into the list.
        completa(q, t, static_cast<int>(-dv));
        out.total += t.VLRESTA;
        out.titulos.push_back(std::move(t));
    }
    q.close();
    return out;
}

} // namespace

AlertasTitulos::AlertasTitulos(Transaction& tr) : tr_(&tr) {}

ListaAlerta AlertasTitulos::contasReceber(const QDate& hoje, int diasAntecedencia) const {
    return lista(
        *tr_,
        QStringLiteral("SELECT T.*, C.NOMECLI FROM TBTITULOR T LEFT JOIN TBCLIENTE C ON "
                       "T.CODCLI=C.CODCLI WHERE T.STTIT IN (\"A\", \"P\") AND T.DTVENTIT<=:DTVENTIT\n"
                       "ORDER BY T.DTVENTIT, T.CODCLI"),
        QStringLiteral("CODCLI"), QStringLiteral("NOMECLI"), hoje, diasAntecedencia,
        [](const Query&, TituloAlerta& t, int atraso) {
            if (atraso > 0) t.ATRAZO = atraso;
        });
}

ListaAlerta AlertasTitulos::contasPagar(const QDate& hoje, int diasAntecedencia) const {
    return lista(
        *tr_,
        QStringLiteral("SELECT T.*, F.RAZAOSOCFOR FROM TBTITULOP T LEFT JOIN TBFORNECEDOR F ON "
                       "T.CODFOR=F.CODFOR WHERE T.STTIT IN (\"A\", \"P\") AND T.DTVENTIT<=:DTVENTIT\n"
                       "ORDER BY T.DTVENTIT, T.CODFOR"),
        QStringLiteral("CODFOR"), QStringLiteral("RAZAOSOCFOR"), hoje, diasAntecedencia,
        [&hoje](const Query& q, TituloAlerta& t, int atraso) {
            if (atraso <= 0) {
                t.ATRAZO = 0;
                t.VLAPAGAR = t.VLRESTA;
                return;
            }
            t.ATRAZO = atraso;
            const double valor = t.VLRESTA.toDouble();
            const QString tipoJuros = q["TPCALCJUR"].asInt() != 0 ? "V" : "P";
            const QString tipoMulta = q["TPCALCMULTA"].asInt() != 0 ? "V" : "P";
            t.VLJUROS =
                Money(CalculaJuros(tipoJuros, false, hoje, t.DTVENTIT, q["FATJUROS"].asDouble(), valor, 0));
            t.VLMULTA = Money(CalculaMulta(tipoMulta, hoje, t.DTVENTIT, q["FATMULTA"].asDouble(), valor));
            // For example, 100.00 left with 1.50 of interest and 2.00 of fine makes 103.50 due.
            // The list's total still adds only the 100.00.
            t.VLAPAGAR = t.VLRESTA + t.VLJUROS + t.VLMULTA;
        });
}

} // namespace velmora
