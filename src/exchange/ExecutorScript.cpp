#include "exchange/LeitorScript.h"

#include "core/Money.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QHash>

namespace velmora {

struct ExecutorScript::Impl {
    Transaction* tr;
    QHash<QString, std::shared_ptr<Query>> preparados;
    QHash<int, QString> nomes; // ":P1" ... -> "P1"
};

ExecutorScript::ExecutorScript(Transaction& tr) : d(std::make_unique<Impl>()) {
    d->tr = &tr;
}

ExecutorScript::~ExecutorScript() = default;

int ExecutorScript::executa(const std::vector<ComandoScript>& comandos, const AoFalhar& aoFalhar) {
    int ok = 0;
    for (const ComandoScript& c : comandos) {
        try {
            std::shared_ptr<Query>& q = d->preparados[c.sql];
            if (!q) {
                auto nova = std::make_shared<Query>(*d->tr, c.sql);
                nova->prepare();
                q = nova;
            }
            for (int i = 0; i < c.valores.size(); ++i) {
                QString& nome = d->nomes[i];
                if (nome.isEmpty()) nome = QStringLiteral("P%1").arg(i + 1);
                const QVariant& v = c.valores[i];
                if (v.isNull())
                    q->setNull(nome);
                else if (v.metaType() == QMetaType::fromType<Money>())
                    q->setParam(nome, v.value<Money>());
                else
                    q->setParam(nome, v);
            }
            q->exec();
            ++ok;
        } catch (const DbError& e) {
            // A statement that failed to prepare is not kept: the next one with the
            // same text tries again and reports its own failure.
            if (d->preparados.value(c.sql) && !d->preparados.value(c.sql)->prepared())
                d->preparados.remove(c.sql);
            if (!aoFalhar) throw;
            if (!aoFalhar(c, e)) break;
        }
    }
    return ok;
}

} // namespace velmora
