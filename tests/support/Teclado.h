#pragma once

// The keyboard as a person uses it without the mouse: Tab walks, Alt letters and
// where each control stands on the screen.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velmora::test {

// The control's object name, or its class where it has none.
QString nomeDe(const QWidget* w);
QStringList nomesDe(const QList<QWidget*>& ws);

// Whether `depois` comes after `antes` as the screen is read: on the same row
// (their heights overlap at the other's middle) further right, else further down.
bool segueLeitura(const QWidget* antes, const QWidget* depois);
// Two panels side by side are read one after the other: a control of the right one
// follows every control of the left one.
bool painelSeguinte(const QWidget* antes, const QWidget* depois);
// The first pair of a walk that breaks the reading order, as "A -> B"; empty when none.
QString foraDeOrdem(const QList<QWidget*>& ordem);

// The controls Tab visits from `inicio` until `fim` says so (that one included),
// the chain comes back, or 120 steps. Tab goes to the window itself, as a
// person's Tab out of a field does, so a control that keeps Tab for itself (a
// memo, a grid) is left too.
QList<QWidget*> caminha(QWidget* tela, QWidget* inicio, const std::function<bool(QWidget*)>& fim);

// The same walk by Enter, pressed on the focused control as a person does; on a
// grid or a memo, which keep Enter for themselves, the person presses Tab.
QList<QWidget*> caminhaComEnter(QWidget* tela, QWidget* inicio, const std::function<bool(QWidget*)>& fim);

// The same for a whole chain, which may start anywhere: read from its one step
// back up the screen (the return from the last control to the first).
QString foraDeOrdemNaVolta(const QList<QWidget*>& volta);

// The whole Tab chain from `inicio` round to it again, `inicio` first.
QList<QWidget*> voltaCompleta(QWidget* tela, QWidget* inicio);

// The Alt letter of a caption ("Con&firmar" is F), or a null QChar.
QChar letraDe(const QString& texto);
// The Alt letters shared by controls the person sees at once, as "L: owner, owner".
QStringList conflitosVisiveis(QWidget* tela);

// Presses every Alt letter in view and lists those that do nothing, as
// "L: owner": an enabled button is pressed (its signals held back, so nothing
// runs), a caption gives its field the focus, a tab shows its page. Controls that
// are disabled or hidden, or whose field is, are left out.
QStringList atalhosSemEfeito(QWidget* tela);

// Presses Alt+letter on the window of the widget, which must be the active one.
void altLetra(QWidget* tela, char letra);

} // namespace velmora::test
