#include "orders/RegistraTelas.h"

#include "orders/TFAlertaMeta.h"
#include "orders/TFManuPed.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasPedidos(PrincipalBase& principal) {
    principal.registraTela("TFManuPed", [] { return new TFManuPed; });
    auto* alerta = new TFAlertaMeta(&principal, &principal);
    principal.registraJanelaMeta(alerta, alerta);
}

} // namespace velmora
