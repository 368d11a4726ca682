#pragma once

#include <QDialog>

namespace velmora {

class Relatorio;

// The small choice every printed report opens with: preview it or send it straight
// to the printer.
class TFImprimeRelatorio : public QDialog {
    Q_OBJECT
public:
    // The dialog's results; closing it cancels.
    enum Escolha { Cancelada = 0, Visualizar = 1, Imprimir = 2 };

    explicit TFImprimeRelatorio(QWidget* parent = nullptr);
};

// Shows the choice modally and returns a TFImprimeRelatorio::Escolha.
int PerguntaImpressao(QWidget* pai);

// Asks, then previews the report or prints it on the default printer.
void ImprimeOuVisualiza(QWidget* pai, const Relatorio& relatorio);

} // namespace velmora
