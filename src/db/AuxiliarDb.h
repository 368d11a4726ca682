#pragma once

#include <QString>

namespace velmora {

class Query;

// Closes the query; a non-blank text replaces its SQL (a blank one reopens the
// current SQL); opens it, reads every row and stands on the first. Returns the
// number of rows. Database errors reach the caller.
int AbreConsulta(Query& query, const QString& sql = {});

// Closes and reopens the query, reading every row, standing on the first.
void ReabreDataSet(Query& query);

} // namespace velmora
