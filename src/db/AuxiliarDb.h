#pragma once

#include <QString>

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

} // namespace velmora
