#pragma once

namespace velmora {

class PrincipalBase;

// Registers the e-mail screens (the manager and the compose dialog) with the main window.
void RegistraTelasEmail(PrincipalBase& principal);

} // namespace velmora
