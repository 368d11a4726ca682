#pragma once

#include "net/ContaPop3.h"

#include <QString>

namespace velmora {

struct ResultadoTestePop3 {
    bool conectado = false;
    // The text for the settings editor's message: the success or failure line, or the
    // error's own text.
    QString texto;
};

// The connection test of the receiving account: connects and logs in with the values
// as typed (trimmed), once more when the first attempt left no connection, then
// disconnects. Blocks for up to the account's timeouts: call it off the GUI thread.
ResultadoTestePop3 TestaConexaoPop3(const ContaPop3& conta);

} // namespace velmora
