#include "ui/CampoFone.h"

#include "core/Auxiliar.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace velmora {

namespace {

QString soDigitos(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit() && c.unicode() < 0x80) d += c;
    return d;
}

// The shown form of a partly typed number, so the field reads as the user types.
QString formaParcial(const QString& d) {
    if (d.isEmpty()) return {};
    QString t = QStringLiteral("(") + d.left(2);
    if (d.size() <= 2) return t;
    t += QStringLiteral(")");
    const QString resto = d.mid(2);
    const int antes = d.size() == 11 ? 5 : 4;
    if (resto.size() <= antes) return t + resto;
    return t + resto.left(antes) + QStringLiteral("-") + resto.mid(antes);
}

} // namespace

CampoFone::CampoFone(const QString& nome, QWidget* parent) : QLineEdit(parent) {
    setObjectName(nome);
    // Digits and the signs of the shown form; at most 11 digits.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[()\\- ]*(\\d[()\\- ]*){0,11}")), this));
    connect(this, &QLineEdit::textEdited, this, [this] { reformata(); });
}

QString CampoFone::digitos() const {
    return soDigitos(text());
}

void CampoFone::setDigitos(const QString& digitos) {
    setText(formaParcial(soDigitos(digitos).left(11)));
}

QString CampoFone::formata(const QString& digitos) {
    return FormataFone(digitos);
}

void CampoFone::reformata() {
    // Keeps the cursor after the same number of digits.
    const int digitosAntes = soDigitos(text().left(cursorPosition())).size();
    const QString novo = formaParcial(digitos());
    if (novo == text()) return;
    setText(novo);
    int pos = 0, vistos = 0;
    while (pos < novo.size() && vistos < digitosAntes) {
        if (novo[pos].isDigit()) ++vistos;
        ++pos;
    }
    setCursorPosition(pos);
}

} // namespace velmora
