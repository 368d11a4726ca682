#pragma once

#include <QObject>

class QLayout;
class QWidget;

namespace velmora {

// The keyboard every screen shares: Enter moves to the next control, buttons
// included (the key is consumed, so it never presses a button: Space does), and is
// left alone in multi-line editors and grids where it has a meaning of its own.
// Ctrl+Enter in a multi-line editor breaks the line.
class ComportamentoForm : public QObject {
public:
    // Installs the behaviour on the screen; it lives as the screen's child.
    static void instala(QWidget* form);
    // A notes memo where Enter moves on like in any field (Ctrl+Enter breaks its lines).
    static void enterSaiDoMemo(QWidget* memo);
    // Orders the screen's focus chain (Tab and Enter) as the controls are read in its
    // layouts: rows top to bottom, left to right within a row, tab pages in their
    // order. Done by instala; a screen with an order of its own sets it afterwards.
    static void ordenaFoco(QWidget* form);
    // The controls of a layout (a button bar) come after every other control of the
    // screen, so the last field leads to the bar's first enabled button.
    static void focoNoFim(QLayout* layout);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit ComportamentoForm(QWidget* form);
    QWidget* form_;
};

} // namespace velmora
