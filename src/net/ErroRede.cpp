#include "net/ErroRede.h"

namespace velmora {

ErroRede::ErroRede(const QString& texto, int codigo)
    : std::runtime_error(texto.toStdString()), texto_(texto), codigo_(codigo) {}

} // namespace velmora
