/*
 * Connects a code field's look-up and clearing to its label and an optional callback, which gets
 * nullptr first and then the row, if one is found.
 */
#include "finance/CamposCaixa.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/CampoCodigo.h"

#include <QLabel>

namespace velmora {

void RotuloDoCodigo(CampoCodigo* campo, QLabel* rotulo, Transaction& tr, const QString& sql,
                    std::function<void(const Query*)> mais) {
    // The transaction is captured by reference and must outlive the field; q ends with the
    // look-up, so mais must not keep its pointer.
    campo->setBusca([rotulo, &tr, sql, mais](int codigo) -> std::optional<QString> {
        rotulo->clear();
        if (mais) mais(nullptr);
        tr.ensureStarted();
        Query q(tr, sql);
        q.setParam(QStringLiteral("COD"), codigo);
        q.open();
        if (q.eof()) return std::nullopt;
        rotulo->setText(q.field(0).asText());
        if (mais) mais(&q);
        return q.field(0).asText();
    });
    QObject::connect(campo, &CampoCodigo::limpo, rotulo, [rotulo, mais] {
        rotulo->clear();
        if (mais) mais(nullptr);
    });
}

} // namespace velmora
