#pragma once

#include "net/ContaPop3.h"
#include "net/Curl.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace velmora {

struct MensagemPop3 {
    int numero = 0;
    qint64 tamanho = 0;
};

// A POP3 session over libcurl. The first command connects and logs in; the following
// ones reuse the connection. Deletions become final only when the session ends
// (desconecta or the destructor), as POP3 commits them at QUIT.
//
// Every call blocks until the server answers or a timeout passes, so the screens run
// it off the GUI thread; an object belongs to one thread at a time, and another thread
// stops a call at once through the CancelamentoRede given at construction. Failures
// throw ErroRede with a Portuguese explanation, and libcurl's text and the server's
// refusal as its detail.
//
// How the settings reach libcurl:
// - "SSL/TLS" unticked: a plain connection; a TLS mode other than "no TLS" is refused
//   rather than sending the password in the clear.
// - TLS modes with SSL ticked: no TLS -> plain; implicit -> pop3s (TLS from the first
//   byte); required and explicit -> STLS, and the session fails when the server does
//   not offer it (an explicit mode that fell back to plain would hand the password to
//   anyone who strips STLS from the server's answer).
// - SSL method: SSLv2 and SSLv3 are gone from the TLS library, so every choice asks for
//   TLS 1.0 or later; the system's TLS policy may raise that floor.
// - Authentication, when required: APOP -> APOP only; SASL -> the SASL mechanisms that
//   work with a password (DIGEST-MD5, CRAM-MD5, PLAIN, LOGIN); user/password -> the
//   strongest of SASL, APOP and USER/PASS the server offers (libcurl cannot be held to
//   USER/PASS alone). Not required: the same as user/password.
// - The server's certificate is always verified, against arquivoCa when given.
class ClientePop3 {
public:
    // Throws ErroRede when the settings cannot make a session: a port that is not a
    // number, no server, a TLS mode without SSL, line breaks in the user or password.
    explicit ClientePop3(const ContaPop3& conta, CancelamentoRede* cancela = nullptr);
    ~ClientePop3();
    ClientePop3(const ClientePop3&) = delete;
    ClientePop3& operator=(const ClientePop3&) = delete;

    // Connects and logs in (a NOOP once logged in).
    void conecta();
    // Whether the last command left a live connection.
    bool conectado() const;
    // The messages in the mailbox (LIST), in the server's order.
    std::vector<MensagemPop3> lista();
    // The whole message numero, as the server sends it (RETR).
    QByteArray recupera(int numero);
    // Only the header block of message numero (TOP numero 0).
    QByteArray cabecalho(int numero);
    // Marks message numero for deletion (DELE); final when the session ends.
    void apaga(int numero);
    // Ends the session (QUIT); a later command opens a new one.
    void desconecta();

    // Receives the protocol's command and answer lines as they pass (">> " sent,
    // "<< " received; message contents are not passed). Called on the thread that runs
    // the commands. Passwords and login exchanges are masked.
    void setProtocolo(std::function<void(const QString&)> protocolo) { protocolo_ = std::move(protocolo); }

private:
    void abreSessao();
    void fechaSessao();
    CURLcode realiza();
    QByteArray executa(int numero, const char* comando, bool semCorpo);
    QString textoErro(CURLcode codigo) const;

    ContaPop3 conta_;
    CancelamentoRede* cancela_;
    QByteArray urlBase_; // "pop3://host:port" or "pop3s://host:port"
    long usaSsl_ = CURLUSESSL_NONE;
    QByteArray opcoesLogin_;
    // The transfers run through a multi handle so that a cancellation can wake the
    // wait; the session's connection lives in it between commands.
    CurlMulti multi_;
    CurlEasy h_;
    bool conectado_ = false;
    char erro_[CURL_ERROR_SIZE] = {};
    QByteArray recusaServidor_; // the last "-ERR" line, for the error text
    QByteArray corpo_;
    QByteArray linhaParcial_;
    QByteArray linhaEnviada_;
    std::function<void(const QString&)> protocolo_;
    void registraEnviada(const QByteArray& linha);
    static size_t recebe(char* dados, size_t tamanho, size_t n, void* cliente);
    static int depura(CURL*, curl_infotype tipo, char* dados, size_t n, void* cliente);
};

} // namespace velmora
