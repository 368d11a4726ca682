#include "db/AuxiliarDb.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <algorithm>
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

namespace {

bool CodigoExiste(Transaction& tr, const QString& tabela, const QString& coluna, int codigo) {
    Query q(tr, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :CODIGO").arg(tabela, coluna));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    return !q.eof();
}

void Executa(Transaction& tr, const char* sql) {
    Query(tr, QString::fromLatin1(sql)).exec();
}

} // namespace

int IncluiComProximoCodigo(Transaction& tr, const QString& tabela, const QString& coluna,
                           const std::function<void(int codigo)>& insere) {
    if (!EhIdentificador(tabela) || !EhIdentificador(coluna))
        throw std::invalid_argument(
            "IncluiComProximoCodigo: table and column names must be plain identifiers");
    int codigo = ProximoCodigo(tr, tabela, coluna);
    for (int tentativa = 1;; ++tentativa) {
        Executa(tr, "SAVEPOINT VM_CODIGO_NOVO");
        try {
            insere(codigo);
        } catch (...) {
            // Only this attempt's rows are undone; the unit of work goes on.
            Executa(tr, "ROLLBACK TO SAVEPOINT VM_CODIGO_NOVO");
            Executa(tr, "RELEASE SAVEPOINT VM_CODIGO_NOVO ONLY");
            bool outroCodigo = false;
            try {
                throw;
            } catch (const DbError& e) {
                // The clash is ours only when another workstation now holds the
                // code (the key refuses it only once that one has committed).
                outroCodigo = e.isKeyViolation() && tentativa < kTentativasCodigoNovo &&
                              CodigoExiste(tr, tabela, coluna, codigo);
            } catch (...) {
            }
            if (!outroCodigo) throw;
            codigo = std::max(codigo + 1, ProximoCodigo(tr, tabela, coluna));
            continue;
        }
        Executa(tr, "RELEASE SAVEPOINT VM_CODIGO_NOVO ONLY");
        return codigo;
    }
}

} // namespace velmora
