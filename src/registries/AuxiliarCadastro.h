#pragma once

#include <QDateTime>
#include <QString>

class QLineEdit;

// Small routines of the client registry's fields.
namespace velmora {

// The ASCII digits of a text (masked documents, phones), nothing else.
QString SoDigitos(const QString& texto);
// "dd/mm/yyyy" of a date field to the stored value; an invalid text gives a null value.
QDateTime DataDoCampo(const QString& texto);
// A stored date as a date field shows it ("dd/mm/yyyy"); empty for NULL.
QString DataParaCampo(const QDateTime& data);
// A date field: the mask "99/99/9999", and Insert opens a calendar on the date shown
// (today when none) whose chosen day fills the field.
void MascaraData(QLineEdit* ed);

} // namespace velmora
