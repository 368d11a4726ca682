#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class Query;
class Transaction;

// Closes the query; a non-blank text replaces its SQL (a blank one reopens the
// current SQL); opens it, reads every row and stands on the first. Returns the
// number of rows. Database errors reach the caller.
int AbreConsulta(Query& query, const QString& sql = {});

// Closes and reopens the query, reading every row, standing on the first.
void ReabreDataSet(Query& query);

// Whether a name can stand as a table or column name in SQL text: the program's
// own constants only ever pass, anything else is refused by the callers.
bool EhIdentificador(const QString& nome);

// The next code of a table whose codes are the largest one plus one (1 for an empty
// table), read in the caller's transaction. Throws std::invalid_argument for names
// that are not plain identifiers; database errors reach the caller.
int ProximoCodigo(Transaction& tr, const QString& tabela, const QString& coluna);

// How many codes an include tries before a key violation on its new code is its
// failure. Of n workstations confirming at the same moment one gets through per try,
// so the last needs n tries.
constexpr int kTentativasCodigoNovo = 10;

// Includes a row whose code is the largest one plus one, inside the caller's unit of
// work: insere writes the row (and whatever goes with it) under the code it is given.
// Two workstations may read the same largest code; the key makes the second wait for
// the first and refuses it once the first commits. Its rows are then undone (back to
// a savepoint taken before insere) and written again under the next free code, up to
// kTentativasCodigoNovo codes in all. Any other error, or a key violation while the
// code is not taken, passes on at once. Returns the code stored.
int IncluiComProximoCodigo(Transaction& tr, const QString& tabela, const QString& coluna,
                           const std::function<void(int codigo)>& insere);

// The columns a registry writes, in order, each with its value (a null QVariant
// writes NULL, a Money put in with QVariant::fromValue is bound exactly): one list
// serves the insert and the update of a row.
using Colunas = std::vector<std::pair<QString, QVariant>>;

// One row of a table, its columns by name (upper case, as the database gives them).
using Linha = QHash<QString, QVariant>;

// INSERT INTO tabela of the columns, each bound as a parameter of its own name.
// Throws std::invalid_argument for names that are not plain identifiers.
void InsereLinha(Transaction& tr, const QString& tabela, const Colunas& colunas);
// UPDATE tabela SET the columns WHERE chave = valorChave; the row must exist (see
// ExigeLinhaAlterada), else the update throws. Throws std::invalid_argument for names
// that are not plain identifiers.
void AlteraLinha(Transaction& tr, const QString& tabela, const Colunas& colunas, const QString& chave,
                 const QVariant& valorChave);
// The same for a key of more than one column (each column = its value).
void AlteraLinha(Transaction& tr, const QString& tabela, const Colunas& colunas, const Colunas& chave);
// DELETE FROM tabela WHERE chave = valorChave; with exigeLinha, no row deleted throws.
// Returns the number of rows deleted.
int ApagaLinhas(Transaction& tr, const QString& tabela, const QString& chave, const QVariant& valorChave,
                bool exigeLinha = false);
int ApagaLinhas(Transaction& tr, const QString& tabela, const Colunas& chave, bool exigeLinha = false);
// Every column of the row WHERE chave = valorChave, or nothing when there is none.
std::optional<Linha> LeLinha(Transaction& tr, const QString& tabela, const QString& chave,
                             const QVariant& valorChave);
std::optional<Linha> LeLinha(Transaction& tr, const QString& tabela, const Colunas& chave);

// The rows of a query with one :CODIGO parameter (the parent's code; none when the
// code is an invalid QVariant), each as a Linha.
std::vector<Linha> LinhasDoCodigo(Transaction& tr, const QString& sql, const QVariant& codigo);

// The rows of a look-up list: its key and the column it shows, ordered by ordem.
// Throws std::invalid_argument for names that are not plain identifiers.
QString SqlLista(const QString& tabela, const QString& chave, const QString& mostra, const QString& ordem);

} // namespace velmora
