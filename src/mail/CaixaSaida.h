#pragma once

#include "mail/MensagemMime.h"
#include "net/EnvioSmtp.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velmora {

class ContextoPrincipal;
class Transaction;

// The sending account and the message choices, as the local settings row holds them.
struct ConfigEnvio {
    QString email;       // sender address (EmailEnvioAcbr)
    QString razaoSocial; // sender name and signature (RazaoSocEmp)
    QString fantasia;    // recipients' display name (FantasiaEmp)
    ContaSmtp conta;
    int emailHtml = 0; // 0 plain text, 1 the HTML page, other values HTML as stored
    bool confirmacaoLeitura = false;
    PrioridadeEmail prioridade = PrioridadeEmail::Normal;

    // From the main window's copies of the settings: SSL ticked -> smtps://, else TLS
    // ticked (1) -> STARTTLS required, else plain; the certificate authorities of
    // Velmora.ini [Email] ArquivoCa.
    static ConfigEnvio doContexto(const ContextoPrincipal& contexto);
};

// How a run of the outbox ended.
struct ResultadoEnvio {
    bool ok = true;
    int enviadas = 0;
    int ordemFalha = 0; // the message that failed; 0 when none did
    QString motivo;     // why, in Portuguese
    QString detalhe;    // the technical account, for the error log
    QStringList avisos; // attachments left out because their file was gone

    // The error box's text: the fixed sentence, then the reason.
    QString mensagemErro() const;
};

// Sends the outbox of the local store: the messages TIPO "E" with STATUS "P", each
// built with its attachment files and sent through the account; a sent message gets
// STATUS "E", committed at once so that a later failure or a crash never sends it
// twice. Works on the caller's local transaction and shows nothing: the screen shows
// the progress it is given and the result's box.
class CaixaSaida {
public:
    CaixaSaida(Transaction& trLocal, ConfigEnvio config);
    ~CaixaSaida();
    CaixaSaida(const CaixaSaida&) = delete;
    CaixaSaida& operator=(const CaixaSaida&) = delete;

    // The status line and gauge of a send: the step number (1 to kPassos) and its
    // text; an empty text leaves the line as it was. Step 1 begins a message: the
    // screen clears its protocol log there.
    using Progresso = std::function<void(int passo, const QString& texto)>;
    static constexpr int kPassos = 12;
    static const QString kErroEnvio;

    // Sends one stored message. False when it could not be sent (the reason in
    // ultimo()); the message's status is the caller's to change.
    bool EnviaMsg(int ordem);
    // Sends every pending outgoing message in order and stops at the first failure;
    // the messages sent before it keep their new status.
    ResultadoEnvio EnviaPendentes(const Progresso& progresso = {});
    // Ends the session with the server (done at the end of a run and when destroyed).
    void encerra();

    // The result of the last EnviaMsg (its avisos are the skipped attachments).
    const ResultadoEnvio& ultimo() const { return ultimo_; }

    Progresso aoProgresso;
    // Protocol lines of the session (">> " sent, "<< " received).
    std::function<void(const QString&)> aoProtocolo;

private:
    void passo(int n, const QString& texto);
    void enviaComTentativas(const QStringList& destinatarios, const QByteArray& mensagem);

    Transaction& tr_;
    ConfigEnvio config_;
    std::unique_ptr<EnvioSmtp> sessao_;
    ResultadoEnvio ultimo_;
    bool listasAvisadas_ = false;
};

} // namespace velmora
