#include "ui/GravaRegistro.h"

#include "db/DbError.h"
#include "db/Transaction.h"

#include "ui/ErrorHandler.h"
#include <QWidget>

namespace velmora {

namespace {

// Undone before the box, so that no row stays locked while it is up.
void desfaz(Transaction& tr) {
    try {
        if (tr.active()) tr.rollbackRetaining();
    } catch (...) {
        // The write's own error is the one worth reporting.
    }
}

} // namespace

QString ExplicaViolacaoReferencia(const DbError& e) {
    // The engine says which side failed: a row written that names one that is gone,
    // or a row removed (or its code changed) that others still name.
    if (e.message().contains(QStringLiteral("does not exist"), Qt::CaseInsensitive))
        return QStringLiteral("Um dos registros informados não existe mais: pode ter sido excluído em outro "
                              "terminal. Confira os dados e tente novamente.");
    return QStringLiteral("Este registro está em uso em outro cadastro e por isso não pode ser excluído "
                          "nem ter o código alterado.");
}

void GravaRegistro(Transaction& tr, QWidget* tela, const std::function<void()>& escrita,
                   const FalhaGravacao& falha) {
    try {
        tr.ensureStarted();
        escrita();
        tr.commitRetaining();
    } catch (const DbError& e) {
        desfaz(tr);
        if (!e.isReferenceViolation()) {
            Messages::notice(falha.tipo, tela, falha.texto);
            throw;
        }
        ErrorHandler::log(e.message(), {}, tela);
        QString texto = falha.texto.trimmed();
        Messages::notice(falha.tipo, tela, texto + QLatin1Char('\r') + ExplicaViolacaoReferencia(e));
        throw ErroInformado(e);
    } catch (...) {
        desfaz(tr);
        Messages::notice(falha.tipo, tela, falha.texto);
        throw;
    }
}

} // namespace velmora
