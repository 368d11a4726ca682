#include "ui/Maiusculas.h"

#include <QLineEdit>
#include <QValidator>

namespace velmora {

namespace {

// The validator may rewrite what it checks: every change of the text passes
// through it, so the edit never holds a small letter.
class ValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
};

} // namespace

void ForcaMaiusculas(QLineEdit* edit) {
    edit->setValidator(new ValidadorMaiusculas(edit));
}

} // namespace velmora
