#pragma once

#include <QString>
#include <functional>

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

} // namespace velmora
