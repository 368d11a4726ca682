#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace velmora {

// One attachment of a received message, decoded.
struct AnexoLido {
    // The leaf part's position in the message, counting from 0 in reading order.
    int indice = 0;
    // The name the sender gave (RFC 2047 and RFC 2231 decoded), as it came.
    QString nome;
    QByteArray conteudo;
};

// What the store keeps of a received message.
struct MensagemLida {
    // The Message-ID header as it came; empty when the message has none.
    QString idMensagem;
    QString assunto;
    // The sender as "Name <address>", decoded.
    QString remetente;
    // The Date header as this workstation's wall-clock time; invalid without one.
    QDateTime data;
    // The last text part (plain or HTML) of the message, as text.
    QString corpo;
    std::vector<AnexoLido> anexos;
};

// Reads a whole message as the server sends it. Never throws for a malformed message:
// GMime takes what it can, and a text that is no message at all comes back as a message
// whose body is that text.
MensagemLida LeMensagem(const QByteArray& bruta);

// The Message-ID of a header block (or whole message); empty without one.
QString IdDoCabecalho(const QByteArray& cabecalho);

// The name a received attachment is stored under: only its last path element, without
// control characters, never "." or "..", at most maxCaracteres characters (the
// extension kept) and 200 bytes in UTF-8. "anexo" when nothing is left.
QString NomeSeguroAnexo(const QString& nome, int maxCaracteres = 80);

} // namespace velmora
