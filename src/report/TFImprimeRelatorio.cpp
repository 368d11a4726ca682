/*
 * Asks whether a report is to be previewed or printed and carries out the answer. Each button
 * closes the dialog with its own enum value, PerguntaImpressao() hands that value on, and
 * ImprimeOuVisualiza() branches on it. The pages are laid out here only for printing; the preview
 * dialog lays out its own.
 */
#include "report/TFImprimeRelatorio.h"

#include "report/ImpressaoRelatorio.h"
#include "report/Relatorio.h"
#include "report/TFVisualizaRelatorio.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace velmora {

TFImprimeRelatorio::TFImprimeRelatorio(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FImprimeRelatorio"));
    setWindowTitle(QStringLiteral("Impressão"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    auto botao = [&](const char* nome, const QString& texto, Escolha escolha) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // done() makes the value the result of exec(). Escape or the window's close button gives
        // QDialog::Rejected, which is 0 and so equals Cancelada.
        connect(b, &QPushButton::clicked, this, [this, escolha] { done(escolha); });
        layout->addWidget(b);
        return b;
    };
    botao("BtVisualizar", QStringLiteral("&Visualizar"), Visualizar)->setDefault(true);
    botao("BtImprimir", QStringLiteral("&Imprimir"), Imprimir);
}

int PerguntaImpressao(QWidget* pai) {
    TFImprimeRelatorio dialogo(pai);
    const int escolha = dialogo.exec();
    return escolha == TFImprimeRelatorio::Visualizar || escolha == TFImprimeRelatorio::Imprimir
               ? escolha
               : TFImprimeRelatorio::Cancelada;
}

void ImprimeOuVisualiza(QWidget* pai, const Relatorio& relatorio) {
    switch (PerguntaImpressao(pai)) {
    case TFImprimeRelatorio::Visualizar: {
        TFVisualizaRelatorio previa(relatorio, pai);
        previa.exec();
        break;
    }
    case TFImprimeRelatorio::Imprimir: {
        // Tested before gera(), so no layout is done when nothing can print. It stops only if both
        // are missing: an installed printer that is not the default still lets the job go on.
        if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) {
            Messages::warning(pai, QStringLiteral("Nenhuma impressora instalada."));
            return;
        }
        const std::vector<Pagina> paginas = relatorio.gera();
        QPrinter impressora(QPrinter::HighResolution); // the default printer
        preparaImpressora(impressora, paginas);
        if (!imprimePaginas(impressora, paginas))
            Messages::error(pai, QStringLiteral("Não foi possível imprimir o relatório."));
        break;
    }
    default:
        break;
    }
}

} // namespace velmora
