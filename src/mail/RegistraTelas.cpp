#include "mail/RegistraTelas.h"

#include "mail/TFEMails.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasEmail(PrincipalBase& principal) {
    principal.registraTela("TFEMails", [] { return new TFEMails; });
}

} // namespace velmora
