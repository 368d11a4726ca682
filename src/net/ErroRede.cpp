/*
 * Pairs a libcurl result code with a Portuguese sentence the user can act on. Callers such as
 * envia take the text from explicacao and pass it to the constructor with the code and a technical
 * detail; whoever catches the error can tell cases apart by the code, as TestaConexaoPop3 does for
 * a cancelled operation.
 */
#include "net/ErroRede.h"

#include <curl/curl.h>

namespace velmora {

// what() carries the same text as texto(), in UTF-8.
ErroRede::ErroRede(const QString& texto, int codigo, const QString& detalhe)
    : std::runtime_error(texto.toStdString()), texto_(texto), codigo_(codigo), detalhe_(detalhe) {}

QString ErroRede::explicacao(int codigoCurl) {
    switch (static_cast<CURLcode>(codigoCurl)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral(
            "Servidor não encontrado. Confira o nome do servidor e a conexão com a internet.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral(
            "Não foi possível conectar ao servidor. Confira o servidor, a porta e a conexão "
            "com a internet.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor não respondeu a tempo. Confira o servidor e a porta e tente "
                              "novamente.");
    // envia keeps this text and the next one even when the server sent a 4xx or 5xx line; for
    // other codes it shows that line instead.
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor recusou o usuário ou a senha.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor não oferece conexão segura (TLS). Confira o modo TLS escolhido.");
    // Certificate checks are kept apart from the handshake failures below, so this text does not
    // send the user to the port or the TLS mode.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral("O certificado do servidor não pôde ser confirmado: a conexão segura foi "
                              "recusada.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return QStringLiteral(
            "Não foi possível estabelecer a conexão segura (SSL/TLS) com o servidor. Confira "
            "a porta e o modo TLS escolhidos.");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral(
            "A conexão com o servidor foi interrompida ou a resposta dele não foi entendida. "
            "Confira a porta e o modo TLS escolhidos.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Operação cancelada.");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("Memória insuficiente para a conexão.");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_NOT_BUILT_IN:
    case CURLE_FAILED_INIT:
        return QStringLiteral("A biblioteca de rede instalada não permite esta conexão.");
    // Takes in every code not listed, 0 included. The number is the only clue left: 23 gives
    // "(código 23)".
    default:
        return QStringLiteral("Falha na comunicação com o servidor (código %1).").arg(codigoCurl);
    }
}

} // namespace velmora
