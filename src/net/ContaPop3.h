#pragma once

#include <QString>

namespace velmora {

// TLS modes of the receiving account, as stored in the local settings row (TLSPOP).
enum class ModoTlsPop { SemTls = 0, Implicito = 1, Exigido = 2, Explicito = 3 };

// SSL method choices of the receiving account (POPMETODO). SSLv2 and SSLv3 no longer
// exist in the TLS library; every choice connects with TLS 1.0 or later, as far as the
// system's TLS settings allow.
enum class MetodoSslPop { SslV2 = 0, SslV23 = 1, SslV3 = 2, TlsV1 = 3 };

// Authentication kinds (TIPOAUTENTICACAOPOP).
enum class AutenticacaoPop { Apop = 0, Sasl = 1, UsuarioSenha = 2 };

// Everything a POP3 session needs, as the settings editor and the mail reader hold it.
struct ContaPop3 {
    QString servidor;
    // Text as typed: a text that is not a port number is reported when connecting.
    QString porta;
    QString usuario;
    QString senha;
    // "Utilizar conexão segura SSL/TLS": without it only a plain connection is allowed.
    bool ssl = false;
    ModoTlsPop tls = ModoTlsPop::SemTls;
    MetodoSslPop metodo = MetodoSslPop::SslV23;
    // "Meu servidor requer autenticação": only then is the kind below imposed; without
    // it the strongest login the server offers is used.
    bool requerAutenticacao = false;
    AutenticacaoPop autenticacao = AutenticacaoPop::UsuarioSenha;
    // Certificates that the server's certificate may chain to; empty means the system's.
    QString arquivoCa;
    // Connect timeout, and the longest wait for an answer of the server.
    int timeoutMs = 10000;
};

} // namespace velmora
