#include "finance/RegistraTelas.h"

#include "finance/TFMovCaixa.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasFinanceiro(PrincipalBase& principal) {
    principal.registraTela("TFMovCaixa", [] { return new TFMovCaixa; });
}

} // namespace velmora
