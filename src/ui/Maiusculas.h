#pragma once

class QLineEdit;

namespace velmora {

// Makes an edit hold upper-case text only: typed, pasted and programmatically set
// text is turned to capitals as it comes in, accented letters included. Replaces
// any validator the edit had.
void ForcaMaiusculas(QLineEdit* edit);
// The same in small letters (mail addresses and logins).
void ForcaMinusculas(QLineEdit* edit);

// Only what the user types is turned to capitals (small letters); text the program
// puts in stays as it was stored (a key an import wrote in small letters must still
// be found).
void MaiusculasAoDigitar(QLineEdit* edit);
void MinusculasAoDigitar(QLineEdit* edit);

} // namespace velmora
