#pragma once

#include "orders/MetaVendedor.h"
#include "ui/PrincipalBase.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace velmora {

// The reminder of the month's sales goal: the goal, what was billed against it,
// what is left, and a blinking congratulation once it is reached. Made once at
// start and kept for the program's life; it never fills itself: CalculaMeta (the
// main window's, or the order screen's call) writes its texts, and the caller
// shows it. Closing it starts the main window's timed alert counting again from 0.
class TFAlertaMeta : public QDialog, public JanelaMeta {
    Q_OBJECT
public:
    explicit TFAlertaMeta(PrincipalBase* principal, QWidget* parent = nullptr);

    // The texts of the figures; the blink runs while the goal is reached.
    void Preenche(const pedidos::FigurasMeta& figuras);

    // The main window's goal service: the seller is the user's own (TipoMeta 0) or
    // the one chosen on the order screen (TipoMeta 1), the manufacturer CodRepMeta,
    // the month today's.
    void CalculaMeta() override;
    bool visivel() const override { return isVisible(); }
    void mostraModal() override;

    QLabel* LblNomeVend;
    QLabel* Label1;
    QLabel* LblMesMeta;
    QLabel* LblVlMeta;
    QLabel* Label4;
    QLabel* LblTotFaturado;
    QLabel* Label6;
    QLabel* LblRestante;
    QLabel* LblStatusMeta;
    QLabel* LblParabens;
    QPushButton* BtnSair;
    QTimer* Timer1;

private:
    void Timer1Timer();
    void aoFechar();

    PrincipalBase* principal_;
};

} // namespace velmora
