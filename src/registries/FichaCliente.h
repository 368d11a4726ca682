#pragma once

#include "db/ConfigRows.h"
#include "report/FonteDados.h"
#include "report/Relatorio.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace velmora {

class Transaction;

// The client registration sheet: one page of a client's record (identification,
// address, documents, credit, bank and trade references, owners) under the office's
// heading, previewed, printed or written as a PDF to be mailed. Reads through the
// caller's transaction; the heading comes from the configuration row as loaded.
class FichaCliente {
public:
    FichaCliente(Transaction& tr, const ConfigMain& config, QString nomeUsuario);

    // Sets up the printer a sheet goes straight to; false when there is none. By
    // default the system's default printer.
    std::function<bool(QPrinter& impressora)> preparaImpressora;
    // The moment printed after "EM: ".
    QDateTime emissao = QDateTime::currentDateTime();

    // Visualizar/GeraPdf: true/false preview; false/true the PDF only; true/true the
    // PDF, then the preview; false/false straight to the printer. A client that does
    // not exist, a PDF not written and a printer that failed throw std::runtime_error
    // with the reason; the PDF of an earlier run is removed first, so the file is
    // there afterwards only when this run wrote it.
    void ImprimeFichaCliente(QWidget* pai, int CodCliente, bool Visualizar, bool GeraPdf);

    // "PDFCLIENTE/<code>.PDF" under the install root, the code without leading zeros.
    static QString CaminhoPdf(int codCliente);

    // Reads the client and lays the sheet out; false when there is no such client.
    bool carrega(int codCliente);
    const Relatorio& relatorio() const { return *relatorio_; }

private:
    void monta();

    Transaction& tr_;
    const ConfigMain& config_;
    QString usuario_;
    FonteMemoria cliente_;
    FonteMemoria proprietarios_;
    std::unique_ptr<Relatorio> relatorio_;
};

} // namespace velmora
