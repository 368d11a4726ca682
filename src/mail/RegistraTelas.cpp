#include "mail/RegistraTelas.h"

#include "mail/TFEMails.h"
#include "mail/TFNovaMsgEmail.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasEmail(PrincipalBase& principal) {
    principal.registraTela("TFEMails", [] { return new TFEMails; });
    // The compose dialog is made at start and lives as long as the main window.
    FNovaMsgEmail();
}

} // namespace velmora
