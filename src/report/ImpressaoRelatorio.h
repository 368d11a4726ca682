#pragma once

#include "report/Pagina.h"

#include <vector>

class QPrinter;

namespace velmora {

// Sets the printer to the size and orientation of the pages, with no margins: the
// pages carry their own.
void preparaImpressora(QPrinter& impressora, const std::vector<Pagina>& paginas);

// Paints the pages on the printer (only the range chosen in its dialog, when one was
// chosen). False when the printer could not start.
bool imprimePaginas(QPrinter& impressora, const std::vector<Pagina>& paginas);

} // namespace velmora
