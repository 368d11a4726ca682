#include "ui/GravaRegistro.h"

#include "db/Transaction.h"

namespace velmora {

void GravaRegistro(Transaction& tr, QWidget* tela, const std::function<void()>& escrita,
                   const FalhaGravacao& falha) {
    try {
        tr.ensureStarted();
        escrita();
        tr.commitRetaining();
    } catch (...) {
        // Undone before the box, so that no row stays locked while it is up.
        try {
            if (tr.active()) tr.rollbackRetaining();
        } catch (...) {
            // The write's own error is the one worth reporting.
        }
        switch (falha.tipo) {
        case MessageKind::Warning:
            Messages::warning(tela, falha.texto);
            break;
        case MessageKind::Error:
            Messages::error(tela, falha.texto);
            break;
        case MessageKind::Plain:
            Messages::plain(tela, falha.texto);
            break;
        default:
            Messages::information(tela, falha.texto);
            break;
        }
        throw;
    }
}

} // namespace velmora
