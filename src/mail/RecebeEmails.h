#pragma once

#include "net/ContaPop3.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace velmora {

class CancelamentoRede;

// A received message that could not be stored (the database, or an attachment file
// that could not be written). detalhe is the technical account for the error log.
class ErroGravacaoEmail : public std::runtime_error {
public:
    explicit ErroGravacaoEmail(const QString& detalhe);
    QString detalhe() const { return detalhe_; }

private:
    QString detalhe_;
};

struct ResultadoRecebimento {
    int noServidor = 0; // messages the server held
    qint64 bytesServidor = 0;
    int gravadas = 0;  // stored by this run
    int repetidas = 0; // already in the store, left alone
    int apagadas = 0;  // deleted on the server
    bool cancelado = false;
};

// Receives the new messages of the POP3 account into the workstation's store
// (TBEMAILS, TBANEXOSEMAIL, the files in the received-attachments folder).
//
// Each message is stored in a unit of work of its own, with its attachment files; a
// message that fails leaves neither rows nor files, and ends the run. A message whose
// identifier (Message-ID, or a digest of its header block when it has none) is already
// stored is skipped. Messages are deleted on the server only when asked, and only at
// the end of a run in which every message was stored: a failure or a stop part way
// deletes nothing, and the next run skips what was stored by its identifier.
//
// Blocks for the whole run: call it off the GUI thread. It opens its own connection to
// the local database (by name), so the screens' connection stays on their thread.
class RecebeEmails {
public:
    RecebeEmails(QString bancoLocal, ContaPop3 conta, bool apagaNoServidor, QString pastaAnexos);

    // Texts for the status line, the progress (message i of n) and the protocol log;
    // called on the running thread.
    std::function<void(const QString&)> status;
    std::function<void(int atual, int total)> progresso;
    std::function<void(const QString&)> protocolo;

    // Throws ErroRede when the server cannot be reached or refuses, ErroGravacaoEmail
    // when a message cannot be stored. A stop through cancela ends the run with
    // cancelado set, keeping what was stored.
    ResultadoRecebimento executa(CancelamentoRede* cancela = nullptr);

    // The stored form of an identifier: the store's column holds 400 characters, and
    // the check for messages already stored compares this same form.
    static QString idGuardado(const QString& id);

private:
    QString banco_;
    ContaPop3 conta_;
    bool apagaNoServidor_;
    QString pasta_;
};

} // namespace velmora
