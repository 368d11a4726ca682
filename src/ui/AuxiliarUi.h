#pragma once

class QAbstractSpinBox;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

#include <functional>

namespace velmora {

// Enables or disables every plain text edit (QLineEdit and its descendants) that
// belongs to the screen.
void HabilitaEdits(QWidget* form, bool liga);

// Clears every edit control of the screen: line, masked and memo edits and combo
// boxes are emptied; numeric and currency edits are set to 0. Other controls, and
// the controls of dialogs the screen keeps as its children, are not touched.
void LimpaCampos(QWidget* form);

// Closes a screen: inside the MDI area its frame, which frees both; a screen of its
// own otherwise.
void FechaTela(QWidget* tela);

// Runs acao each time the screen's frame becomes the active child of the main
// window (a screen's activation). Called when the screen is shown, once it has its
// frame; calling it again for the same screen ties nothing twice. False outside the
// MDI area.
bool AoAtivarFilha(QWidget* tela, std::function<void()> acao);

// A named push button of a screen. Enter moves between controls, so it never
// presses a button as the default one.
QPushButton* BotaoTela(QWidget* pai, const QString& nome, const QString& texto, const QString& dica);
QPushButton* BotaoTela(QWidget* pai, const QString& nome, const QString& texto);

// The masks of the fields every screen shares, all with the same blank character
// in the positions not yet typed.
enum class TipoMascara { Cep, Cnpj, Cpf, Data };
inline constexpr char16_t kBrancoDaMascara = u'_';
QString Mascara(TipoMascara tipo);

// Gives the edit its input mask, with the blank character every screen shows
// (whatever blank the mask text names). A click in the edit while nothing is typed
// puts the cursor on the mask's first position: typing from where the mouse landed
// would fill the later positions only and drop the first digits.
void MascaraCampo(QLineEdit* campo, const QString& mascara);
void MascaraCampo(QLineEdit* campo, TipoMascara tipo);

// An amount or percentage field typed the Brazilian way: the comma is the decimal
// separator and so is the numeric keypad's point; any other point is refused, as
// the pt-BR field would take it for a thousands separator and multiply the value.
void PontoDecimal(QAbstractSpinBox* campo);

// Text the program puts into a field of the screen (a row loaded, a look-up) is
// shown from its start, not scrolled to its end, whatever its length. Typing in
// the field that has the focus is left alone. Fields made later are covered too.
void TextosDoInicio(QWidget* tela);

} // namespace velmora
