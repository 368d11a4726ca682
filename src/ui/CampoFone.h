#pragma once

#include <QLineEdit>

namespace velmora {

// A phone field of the registries: area code and number, shown as (99)9999-9999
// while it holds up to 10 digits and as (99)99999-9999 with 11 (mobile numbers),
// the form following what is typed. Only digits can be typed; the column stores
// the digits.
class CampoFone : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoFone(const QString& nome, QWidget* parent = nullptr);

    QString digitos() const;
    void setDigitos(const QString& digitos);

    // The digits in the shown form; anything but 10 or 11 digits stays as digits.
    static QString formata(const QString& digitos);

private:
    void reformata();
};

} // namespace velmora
