#include "shell/TFAlertaContasRec.h"

namespace velmora {

TFAlertaContasRec::TFAlertaContasRec(QWidget* parent)
    : JanelaAlertaTitulos({QStringLiteral("FAlertaContasRec"),
                           QStringLiteral("Alerta de contas a receber vencidas..."),
                           QStringLiteral("ALERTA DE CONTAS A RECEBER EM ATRASO!"),
                           QStringLiteral("Cliente:"), QStringLiteral("03.01.02")},
                          parent) {}

} // namespace velmora
