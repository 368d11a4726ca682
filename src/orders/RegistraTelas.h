#pragma once

namespace velmora {

class PrincipalBase;

// Registers the order screens with the main window and gives it the goal window,
// which lives as long as the main window.
void RegistraTelasPedidos(PrincipalBase& principal);

} // namespace velmora
