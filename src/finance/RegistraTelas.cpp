#include "finance/RegistraTelas.h"

#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasFinanceiro(PrincipalBase& principal) {
    (void)principal;
}

} // namespace velmora
