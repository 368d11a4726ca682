#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace velmora {

// What a code field watches in its edit. F11 opens the search; with the digit
// filter on, only digits and the editing keys get through; leaving the field for
// another control of the same screen (an MDI child counts as a screen of its own)
// runs the look-up. Not leaving: a box or dialog coming up, a popup, the field being
// disabled, anything while the screen says it is busy (a look-up whose box took
// the focus must not start another), and the focus that a press on a button
// taking no focus hands to the MDI frame (the field gets it back).
class VigiaCampo : public QObject {
public:
    struct Acoes {
        std::function<void()> aoSair;
        std::function<void()> aoF11;
        // True while the screen's own work moves the focus around.
        std::function<bool()> suspenso;
    };

    // Watches the edit for as long as both live; the actions run through the
    // program's error handler, with dono as the parent of its box.
    VigiaCampo(QWidget* campo, Acoes acoes, QWidget* dono);

    void setSoDigitos(bool so) { soDigitos_ = so; }
    bool soDigitos() const { return soDigitos_; }

    // The new focus is on another control of the campo's screen (a button marked
    // by marcaSaidaDaTela does not count).
    static bool saiuParaOutroControle(QWidget* campo);
    // A screen's own Cancel or Exit: pressing it drops what was typed, so a code
    // left for it is not looked up (a refused code would keep the button from
    // ever being pressed).
    static void marcaSaidaDaTela(QWidget* botao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* campo_;
    QWidget* dono_;
    Acoes acoes_;
    bool soDigitos_ = false;
};

} // namespace velmora
