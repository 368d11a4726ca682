#include "mail/RegistraTelas.h"

#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasEmail(PrincipalBase& principal) {
    (void)principal;
}

} // namespace velmora
