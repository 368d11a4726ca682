#include "ui/Maiusculas.h"

#include <QLineEdit>
#include <QValidator>

namespace velmora {

namespace {

// The validator may rewrite what it checks: every change of the text passes
// through it, so the edit never holds a letter of the other case. Changing the case
// keeps the length of Portuguese text, so the cursor stays put.
class ValidadorCaixa : public QValidator {
public:
    ValidadorCaixa(bool maiuscula, QObject* parent) : QValidator(parent), maiuscula_(maiuscula) {}
    State validate(QString& texto, int&) const override {
        texto = maiuscula_ ? texto.toUpper() : texto.toLower();
        return Acceptable;
    }

private:
    bool maiuscula_;
};

void trocaAoDigitar(QLineEdit* edit, bool maiuscula) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maiuscula](const QString& texto) {
        const QString novo = maiuscula ? texto.toUpper() : texto.toLower();
        if (novo == texto) return;
        const int cursor = edit->cursorPosition();
        edit->setText(novo);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

void ForcaMaiusculas(QLineEdit* edit) {
    edit->setValidator(new ValidadorCaixa(true, edit));
}

void ForcaMinusculas(QLineEdit* edit) {
    edit->setValidator(new ValidadorCaixa(false, edit));
}

void MaiusculasAoDigitar(QLineEdit* edit) {
    trocaAoDigitar(edit, true);
}

void MinusculasAoDigitar(QLineEdit* edit) {
    trocaAoDigitar(edit, false);
}

} // namespace velmora
