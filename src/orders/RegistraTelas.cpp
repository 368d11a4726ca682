#include "orders/RegistraTelas.h"

#include "orders/TFAlertaMeta.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasPedidos(PrincipalBase& principal) {
    auto* alerta = new TFAlertaMeta(&principal, &principal);
    principal.registraJanelaMeta(alerta, alerta);
}

} // namespace velmora
