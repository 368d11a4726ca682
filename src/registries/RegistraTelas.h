#pragma once

namespace velmora {

class PrincipalBase;

// Registers every registry screen with the main window, by the class name the
// ribbon asks for.
void RegistraTelasCadastros(PrincipalBase& principal);

} // namespace velmora
