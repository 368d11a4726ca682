#pragma once

#include <QValidator>

class QLineEdit;

namespace velmora {

// Upper case as it is typed or pasted, for the edits whose column holds upper case
// only (descriptions and most texts of the registries).
class ValidadorMaiusculas : public QValidator {
public:
    explicit ValidadorMaiusculas(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& texto, int& posicao) const override;

    // Puts a validator of its own on the edit.
    static void instala(QLineEdit* edit);
};

} // namespace velmora
