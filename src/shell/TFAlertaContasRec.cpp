/*
 * Hands the receivables texts and option code to JanelaAlertaTitulos, and sends the settlement
 * through the main window.
 */
#include "shell/TFAlertaContasRec.h"

#include "ui/PrincipalBase.h"

namespace velmora {

TFAlertaContasRec::TFAlertaContasRec(QWidget* parent)
    : JanelaAlertaTitulos({QStringLiteral("FAlertaContasRec"),
                           QStringLiteral("Alerta de contas a receber vencidas..."),
                           QStringLiteral("ALERTA DE CONTAS A RECEBER EM ATRASO!"),
                           QStringLiteral("Cliente:"), QStringLiteral("03.01.02")},
                          parent) {}

// False without a main window; otherwise the answer of BaixaReceber for this client.
bool TFAlertaContasRec::abreBaixa(int codCli) {
    return FPrincipal && FPrincipal->BaixaReceber(codCli);
}

} // namespace velmora
