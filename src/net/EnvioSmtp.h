#pragma once

#include "net/Curl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// How the sending account reaches its server.
enum class SegurancaSmtp {
    Nenhuma,     // plain smtp://
    StartTls,    // smtp:// and STARTTLS, which the server must offer
    TlsImplicito // smtps://, TLS from the first byte
};

struct ContaSmtp {
    QString servidor;
    int porta = 25;
    // Empty: no login.
    QString usuario;
    QString senha;
    SegurancaSmtp seguranca = SegurancaSmtp::Nenhuma;
    // Certificates the server's certificate may chain to; empty means the system's.
    QString arquivoCa;
    int timeoutMs = 30000;
};

// The steps of one send, in the order they happen, for the status line.
enum class EtapaSmtp { Inicio, Cabecalho, Partes, Login, InicioEnvios, Destinatarios, Dados, Logout, Fim };

// An SMTP session over libcurl. The first send connects (and logs in); the following
// ones reuse the connection while it lives, so a run of messages costs one login.
// Failures throw ErroRede: the Portuguese explanation as its text, with the server's
// refusal when there was one, and libcurl's account as its detail. The server's
// certificate is always verified.
class EnvioSmtp {
public:
    // Throws ErroRede when the account cannot make a session (no server, bad port,
    // line breaks in the user or password).
    explicit EnvioSmtp(const ContaSmtp& conta);
    ~EnvioSmtp();
    EnvioSmtp(const EnvioSmtp&) = delete;
    EnvioSmtp& operator=(const EnvioSmtp&) = delete;

    // Sends one message (CR LF line ends, dot-stuffing is libcurl's) from the address
    // to every recipient; any refused recipient fails the send.
    void envia(const QString& remetente, const QStringList& destinatarios, const QByteArray& mensagem);
    // Ends the session (QUIT).
    void desconecta();
    // Whether the last failed send was the server's refusal (a 4xx or 5xx answer), as
    // against a connection that broke or never came: trying again cannot help.
    bool recusado() const { return !recusaServidor_.isEmpty(); }

    // Every protocol line, ">> " sent and "<< " received; the login's secrets are
    // never shown.
    std::function<void(const QString&)> aoProtocolo;
    // The steps as the session reaches them.
    std::function<void(EtapaSmtp)> aoEtapa;

private:
    void abre();
    void etapa(EtapaSmtp e);
    static size_t le(char* destino, size_t tamanho, size_t n, void* envio);
    static int depura(CURL*, curl_infotype tipo, char* dados, size_t n, void* envio);
    void linhaProtocolo(bool saida, const QByteArray& linha);

    ContaSmtp conta_;
    QByteArray url_;
    CurlEasy h_;
    char erro_[CURL_ERROR_SIZE] = {};
    QByteArray recusaServidor_; // the last 4xx/5xx answer, for the error text
    QByteArray parcialEntrada_;
    QByteArray parcialSaida_;
    const QByteArray* mensagem_ = nullptr;
    qsizetype lido_ = 0;
    bool autenticando_ = false;
};

// The addresses of a recipients text as typed: separated by commas or semicolons,
// blanks around them and empty entries dropped, "Name <address>" reduced to the
// address. Throws ErroRede for an entry that is not an address (no "@", blanks or
// line breaks inside, angle brackets left over).
QStringList SeparaDestinatarios(const QString& texto);

} // namespace velmora
