/*
 * Small building blocks for table maintenance: opening queries, allocating codes, and reading,
 * inserting, updating and deleting rows. Names cannot be bound as parameters, so the routines that
 * build SQL from names check them with EhIdentificador first, while values go in as bound
 * parameters. The row routines work inside the Transaction the caller passes and leave its commit
 * to the caller; only IncluiComProximoCodigo undoes work, and just back to its own savepoint.
 */
#include "db/AuxiliarDb.h"

#include "core/Money.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace velmora {

int AbreConsulta(Query& query, const QString& sql) {
    query.close();
    if (!sql.trimmed().isEmpty()) query.setSql(sql);
    query.open();
    // The count is kept before the cursor goes back to the first row, where callers expect it.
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
    // A letter and up to 62 more characters, 63 in all. Blanks, quotes and dots are refused, so a
    // qualified name such as A.B does not pass. The expression is static, so it is built only
    // once.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(nome).hasMatch();
}

int ProximoCodigo(Transaction& tr, const QString& tabela, const QString& coluna) {
    if (!EhIdentificador(tabela) || !EhIdentificador(coluna))
        throw std::invalid_argument("ProximoCodigo: table and column names must be plain identifiers");
    Query q(tr, QStringLiteral("SELECT MAX(%1) AS MAXCOD FROM %2").arg(coluna, tabela));
    q.open();
    // MAX over an empty table still yields one row, holding NULL, hence the isNull test. With 41
    // as the largest code the result is 42; gaps below it are not filled. Nothing is reserved, so
    // another transaction can compute the same number.
    return q.eof() || q.field(0).isNull() ? 1 : q.field(0).asInt() + 1;
}

namespace {

// Puts the names into the SQL unchecked; the caller must have passed them through EhIdentificador.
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
        // Set anew for each attempt, since both outcomes below release it.
        Executa(tr, "SAVEPOINT VM_CODIGO_NOVO");
        try {
            insere(codigo);
        } catch (...) {
            // Only this attempt's rows are undone; the unit of work goes on.
            Executa(tr, "ROLLBACK TO SAVEPOINT VM_CODIGO_NOVO");
            // Rolling back to a savepoint leaves it in place, so it is released before the next
            // attempt sets it again. ONLY limits the release to this one savepoint.
            Executa(tr, "RELEASE SAVEPOINT VM_CODIGO_NOVO ONLY");
            // The exception is thrown again inside an inner try just to sort it by type. The check
            // for the code runs after the rollback, so a row found there is not one this attempt
            // wrote.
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
            // The inner handlers have ended, so this passes on the original exception from insere.
            if (!outroCodigo) throw;
            // The maximum makes every retry move forward. If 42 was refused and the table still
            // shows 41 as its largest, codigo + 1 gives 43; if it now shows 45, the next try is
            // 46.
            codigo = std::max(codigo + 1, ProximoCodigo(tr, tabela, coluna));
            continue;
        }
        Executa(tr, "RELEASE SAVEPOINT VM_CODIGO_NOVO ONLY");
        return codigo;
    }
}

namespace {

// An empty chave is accepted, because callers pass their key columns as a Colunas list instead.
// The routine's name goes into the message to show which call was refused.
void exigeNomes(const char* rotina, const QString& tabela, const QString& chave, const Colunas& colunas) {
    bool ok = EhIdentificador(tabela) && (chave.isEmpty() || EhIdentificador(chave));
    for (const auto& [coluna, _] : colunas)
        ok = ok && EhIdentificador(coluna);
    if (!ok) throw std::invalid_argument(std::string(rotina) + ": names must be plain identifiers");
}

} // namespace

// A Money value (QVariant::fromValue) is bound exactly, as money.
static void liga(Query& q, const QString& nome, const QVariant& valor) {
    if (valor.metaType() == QMetaType::fromType<Money>())
        q.setParam(nome, valor.value<Money>());
    else
        q.setParam(nome, valor);
}

void InsereLinha(Transaction& tr, const QString& tabela, const Colunas& colunas) {
    exigeNomes("InsereLinha", tabela, {}, colunas);
    QStringList nomes, params;
    // Both lists grow in the same pass, so each name faces its own parameter: columns A and B give
    // "(A, B) VALUES (:A, :B)".
    for (const auto& [coluna, _] : colunas) {
        nomes << coluna;
        params << QLatin1Char(':') + coluna;
    }
    Query q(tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, nomes.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (const auto& [coluna, valor] : colunas)
        liga(q, coluna, valor);
    q.exec();
}

namespace {

// "A=:VM_CHAVE_A AND B=:VM_CHAVE_B", bound apart from the columns written.
QString condicao(const Colunas& chave) {
    QStringList partes;
    // The prefix lets one column appear in both SET and WHERE with different values, as in
    // "COD=:COD WHERE COD=:VM_CHAVE_COD", which is how a key itself can be changed.
    for (const auto& [coluna, _] : chave)
        partes << coluna + QStringLiteral("=:VM_CHAVE_") + coluna;
    return partes.join(QStringLiteral(" AND "));
}

// The parameter names must match those condicao writes; change the two together.
void ligaChave(Query& q, const Colunas& chave) {
    for (const auto& [coluna, valor] : chave)
        q.setParam(QStringLiteral("VM_CHAVE_") + coluna, valor);
}

} // namespace

void AlteraLinha(Transaction& tr, const QString& tabela, const Colunas& colunas, const Colunas& chave) {
    exigeNomes("AlteraLinha", tabela, {}, colunas);
    exigeNomes("AlteraLinha", tabela, {}, chave);
    // Without a key column the condition would be empty, so this is refused before any SQL is
    // built.
    if (chave.empty()) throw std::invalid_argument("AlteraLinha: no key");
    QStringList sets;
    for (const auto& [coluna, _] : colunas)
        sets << coluna + QStringLiteral("=:") + coluna;
    Query q(tr, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(tabela, sets.join(QStringLiteral(", ")), condicao(chave)));
    for (const auto& [coluna, valor] : colunas)
        liga(q, coluna, valor);
    ligaChave(q, chave);
    q.exec();
    // Deleted by another workstation since it was loaded: nothing may follow.
    if (q.rowsAffected() == 0)
        throw std::runtime_error("Registro não encontrado: excluído por outro usuário.");
}

void AlteraLinha(Transaction& tr, const QString& tabela, const Colunas& colunas, const QString& chave,
                 const QVariant& valorChave) {
    AlteraLinha(tr, tabela, colunas, Colunas{{chave, valorChave}});
}

int ApagaLinhas(Transaction& tr, const QString& tabela, const Colunas& chave, bool exigeLinha) {
    exigeNomes("ApagaLinhas", tabela, {}, chave);
    if (chave.empty()) throw std::invalid_argument("ApagaLinhas: no key");
    Query q(tr, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, condicao(chave)));
    ligaChave(q, chave);
    q.exec();
    // When the caller does not ask for a row, deleting none is a normal result and comes back as
    // 0.
    if (exigeLinha && q.rowsAffected() == 0)
        throw std::runtime_error("Registro não encontrado: excluído por outro usuário.");
    return q.rowsAffected();
}

int ApagaLinhas(Transaction& tr, const QString& tabela, const QString& chave, const QVariant& valorChave,
                bool exigeLinha) {
    return ApagaLinhas(tr, tabela, Colunas{{chave, valorChave}}, exigeLinha);
}

namespace {

Linha linhaAtual(const Query& q) {
    Linha linha;
    // Names are upper-cased, so look-ups in a Linha must use upper case. insert replaces an
    // existing entry: if a query yields the same column name twice, the later column stays.
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.fieldName(i).toUpper(), q.field(i).value());
    return linha;
}

} // namespace

std::vector<Linha> LinhasDoCodigo(Transaction& tr, const QString& sql, const QVariant& codigo) {
    tr.ensureStarted();
    Query q(tr, sql);
    // An invalid QVariant means that the SQL has no such parameter. A null value that still has a
    // type is valid and is bound as usual.
    if (codigo.isValid()) q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    std::vector<Linha> linhas;
    for (; !q.eof(); q.next())
        linhas.push_back(linhaAtual(q));
    return linhas;
}

std::optional<Linha> LeLinha(Transaction& tr, const QString& tabela, const Colunas& chave) {
    exigeNomes("LeLinha", tabela, {}, chave);
    if (chave.empty()) throw std::invalid_argument("LeLinha: no key");
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabela, condicao(chave)));
    ligaChave(q, chave);
    q.open();
    // Only the first match is read, so a key that fits several rows returns whichever comes first.
    if (q.eof()) return std::nullopt;
    return linhaAtual(q);
}

std::optional<Linha> LeLinha(Transaction& tr, const QString& tabela, const QString& chave,
                             const QVariant& valorChave) {
    return LeLinha(tr, tabela, Colunas{{chave, valorChave}});
}

QString SqlLista(const QString& tabela, const QString& chave, const QString& mostra, const QString& ordem) {
    if (!EhIdentificador(tabela) || !EhIdentificador(chave) || !EhIdentificador(mostra) ||
        !EhIdentificador(ordem))
        throw std::invalid_argument("SqlLista: names must be plain identifiers");
    // The key is the first column of the result and the shown text the second, whatever column
    // orders the list.
    return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4").arg(chave, mostra, tabela, ordem);
}

} // namespace velmora
