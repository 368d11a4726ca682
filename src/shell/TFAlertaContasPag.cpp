/*
 * Sets up the payables form of JanelaAlertaTitulos by handing its constructor the object name, the
 * texts and the option code; no behaviour is overridden.
 */
#include "shell/TFAlertaContasPag.h"

namespace velmora {

TFAlertaContasPag::TFAlertaContasPag(QWidget* parent)
    : JanelaAlertaTitulos({QStringLiteral("FAlertaContasPag"),
                           QStringLiteral("Alerta de contas a pagar vencidas..."),
                           QStringLiteral("ALERTA DE CONTAS A PAGAR VENCIDAS!"),
                           QStringLiteral("Fornecedor:"), QStringLiteral("03.02.02")},
                          parent) {}

} // namespace velmora
