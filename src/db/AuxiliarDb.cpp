#include "db/AuxiliarDb.h"

#include "db/Query.h"

#include <QRegularExpression>
#include <stdexcept>

namespace velmora {

int AbreConsulta(Query& query, const QString& sql) {
    query.close();
    if (!sql.trimmed().isEmpty()) query.setSql(sql);
    query.open();
    const int n = query.fetchAll();
    query.first();
    return n;
}

void ReabreDataSet(Query& query) {
    query.close();
    query.open();
    query.fetchAll();
    query.first();
}

bool EhIdentificador(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(nome).hasMatch();
}

int ProximoCodigo(Transaction& tr, const QString& tabela, const QString& coluna) {
    if (!EhIdentificador(tabela) || !EhIdentificador(coluna))
        throw std::invalid_argument("ProximoCodigo: table and column names must be plain identifiers");
    Query q(tr, QStringLiteral("SELECT MAX(%1) AS MAXCOD FROM %2").arg(coluna, tabela));
    q.open();
    return q.eof() || q.field(0).isNull() ? 1 : q.field(0).asInt() + 1;
}

} // namespace velmora
