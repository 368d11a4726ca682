#pragma once

namespace velmora {

// The state of a registry screen or of one of its edit panels: browsing, or one of
// the three operations it carries out on confirmation. The numbers are the ones the
// option codes of the operation buttons end in.
enum ModoCadastro : int { ModoNavega = 0, ModoInclui = 1, ModoAltera = 2, ModoExclui = 3 };

} // namespace velmora
