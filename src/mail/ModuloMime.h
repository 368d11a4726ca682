#pragma once

#include "mail/LeituraMime.h"
#include "mail/MensagemMime.h"

#include <QByteArray>
#include <QString>

// The functions of the MIME module (GMime's work: building and reading messages). The
// module is opened the first time a message is built or read, not at program start:
// GMime and the libraries it brings take a good share of a start, and most sessions
// never touch mail. They throw as MontaMensagem and LeMensagem say.
extern "C" {
void velmora_mime_monta(const velmora::DadosMensagem* dados, QByteArray* mensagem);
void velmora_mime_le(const QByteArray* bruta, velmora::MensagemLida* lida);
void velmora_mime_id(const QByteArray* cabecalho, QString* id);
}

namespace velmora {

struct ApiMime {
    decltype(&::velmora_mime_monta) monta;
    decltype(&::velmora_mime_le) le;
    decltype(&::velmora_mime_id) id;
};

// Opens the module once per process, safe from any thread: next to the running
// program, or where the build put it. Throws std::runtime_error when it cannot.
const ApiMime& ModuloMime();

} // namespace velmora
