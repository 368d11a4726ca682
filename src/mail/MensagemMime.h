#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The priority choices of the sending account (PRIORIDADEACBR).
enum class PrioridadeEmail { Alta = 0, Baixa = 1, Normal = 2, Desconhecida = 3 };

// What goes into one outgoing message.
struct DadosMensagem {
    QString remetente;     // address
    QString nomeRemetente; // display name
    QStringList destinatarios;
    QString nomeDestinatario; // display name given to every recipient
    QString assunto;
    QString corpo;
    bool html = false; // the body is HTML (text/html), else plain text
    PrioridadeEmail prioridade = PrioridadeEmail::Normal;
    bool confirmacaoLeitura = false;
    // Full paths of the files to attach, each read when the message is built.
    QStringList anexos;
    QString descricaoAnexo; // Content-Description of every attachment; empty: none
};

// The message as it goes to the server (MIME, CR LF line ends): UTF-8 headers encoded
// as RFC 2047, attachment names as RFC 2231, a quoted-printable body and base64
// attachments; multipart/mixed when there are attachments. Throws std::runtime_error
// (Portuguese text) when an attachment cannot be read.
QByteArray MontaMensagem(const DadosMensagem& dados);

// The HTML body the office sends when its account is set to HTML: the message's text
// inside the firm's page with its signature line.
QString CorpoHtml(const QString& corpo, const QString& razaoSocial);

} // namespace velmora
