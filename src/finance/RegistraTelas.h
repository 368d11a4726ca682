#pragma once

namespace velmora {

class PrincipalBase;

// Registers the finance screens with the main window.
void RegistraTelasFinanceiro(PrincipalBase& principal);

} // namespace velmora
