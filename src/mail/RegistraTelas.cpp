#include "mail/RegistraTelas.h"

#include "mail/TFNovaMsgEmail.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasEmail(PrincipalBase& principal) {
    (void)principal;
    // The compose dialog is made at start and lives as long as the main window.
    FNovaMsgEmail();
}

} // namespace velmora
