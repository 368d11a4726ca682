#include "exchange/LeitorScript.h"

#include "core/Money.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QHash>

namespace velmora {

struct ExecutorScript::Impl {
    Transaction* tr;
    QHash<QString, std::shared_ptr<Query>> preparados;
    // The statement of the previous line: a script runs long stretches of one form,
    // whose lines share one SQL text.
    QString ultimoSql;
    Query* ultimo = nullptr;

    Query& preparado(const QString& sql) {
        if (ultimo && (sql.isSharedWith(ultimoSql) || sql == ultimoSql)) return *ultimo;
        std::shared_ptr<Query>& q = preparados[sql];
        if (!q) {
            auto nova = std::make_shared<Query>(*tr, sql);
            nova->prepare();
            q = nova;
        }
        ultimoSql = sql;
        ultimo = q.get();
        return *q;
    }
};

ExecutorScript::ExecutorScript(Transaction& tr) : d(std::make_unique<Impl>()) {
    d->tr = &tr;
}

ExecutorScript::~ExecutorScript() = default;

int ExecutorScript::executa(const std::vector<ComandoScript>& comandos, const AoFalhar& aoFalhar) {
    int ok = 0;
    for (const ComandoScript& c : comandos) {
        try {
            Query& q = d->preparado(c.sql);
            // The reader numbers the values :P1, :P2... in order, each once.
            for (int i = 0; i < c.valores.size(); ++i) {
                const QVariant& v = c.valores[i];
                if (v.metaType() == QMetaType::fromType<Money>())
                    q.setParamAt(i, v.value<Money>());
                else
                    q.setParamAt(i, v);
            }
            q.exec();
            ++ok;
        } catch (const DbError& e) {
            // A statement that failed to prepare is not kept: the next one with the
            // same text tries again and reports its own failure.
            if (d->preparados.value(c.sql) && !d->preparados.value(c.sql)->prepared()) {
                d->preparados.remove(c.sql);
                d->ultimo = nullptr;
            }
            if (!aoFalhar) throw;
            if (!aoFalhar(c, e)) break;
        }
    }
    return ok;
}

} // namespace velmora
