#include "db/AuxiliarDb.h"

#include "db/Query.h"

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

} // namespace velmora
