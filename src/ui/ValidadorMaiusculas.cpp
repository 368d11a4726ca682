#include "ui/ValidadorMaiusculas.h"

#include <QLineEdit>

namespace velmora {

QValidator::State ValidadorMaiusculas::validate(QString& texto, int&) const {
    // Upper-casing keeps the length of Portuguese text, so the cursor stays put.
    texto = texto.toUpper();
    return Acceptable;
}

void ValidadorMaiusculas::instala(QLineEdit* edit) {
    edit->setValidator(new ValidadorMaiusculas(edit));
}

} // namespace velmora
