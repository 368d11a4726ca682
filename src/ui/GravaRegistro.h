#pragma once

#include "ui/Messages.h"

#include <QString>
#include <functional>

class QWidget;

namespace velmora {

class DbError;
class Transaction;

// How a registry screen reports a write that failed.
struct FalhaGravacao {
    MessageKind tipo = MessageKind::Information;
    QString texto = QStringLiteral("Problemas na atualização dos dados.");
};

// One confirmed write of a registry screen on the main window's transaction: the
// transaction is started when it is not active, the write runs (rows and the
// user-action log row) and is committed with commit-retaining. On any error only
// the write is undone, with rollback-retaining: the transaction stays open, so the
// lists other screens are still reading through it are untouched. Then the failure
// box is shown and the error passes on to the program's handler. A row that other
// rows still name (or a named row gone meanwhile) is told in Portuguese in the same
// box, the engine's text goes to the error log only, and ErroInformado passes on.
// The Portuguese explanation of a reference the database refused.
QString ExplicaViolacaoReferencia(const DbError& e);

void GravaRegistro(Transaction& tr, QWidget* tela, const std::function<void()>& escrita,
                   const FalhaGravacao& falha = {});

} // namespace velmora
