#pragma once

#include "net/ContaPop3.h"

#include <QString>

namespace velmora {

class CancelamentoRede;

struct ResultadoTestePop3 {
    bool conectado = false;
    // The text for the settings editor's message: the success or failure line, or the
    // error's explanation in Portuguese.
    QString texto;
    // The technical account of an error, for the error log (empty otherwise).
    QString detalhe;
    // Stopped through the CancelamentoRede.
    bool cancelado = false;
};

// The connection test of the receiving account: connects and logs in with the values
// as typed (trimmed), once more when the first attempt left no connection, then
// disconnects. Blocks for up to the account's timeouts: call it off the GUI thread;
// cancela, when given, stops it at once from another thread.
ResultadoTestePop3 TestaConexaoPop3(const ContaPop3& conta, CancelamentoRede* cancela = nullptr);

} // namespace velmora
