#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace velmora {

class CampoCodigo;

// The code fields of the finance screens: looked up when left, F11 or the button
// opening the search, refusals in plain boxes.

// A client: the name from TBCLIENTE, searched with the client search.
CampoCodigo* CampoCliente(QWidget* pai, const QString& nomeCodigo = QStringLiteral("EdCliente"),
                          const QString& nomeNome = QStringLiteral("LblNomeCli"),
                          const QString& nomeBotao = QStringLiteral("SpeedButton1"));
// A registry row by its key, showing and searching by its description; semPonto:
// the field answers "Código inválido" without the full stop.
CampoCodigo* CampoTabela(QWidget* pai, const QString& nomeCodigo, const QString& nomeNome,
                         const QString& nomeBotao, const QString& tabela, const QString& chave,
                         const QString& descricao, bool semPonto);

// A date field (mask, Insert opens the calendar) and its date; an invalid date when
// the text is none.
QLineEdit* CampoData(QWidget* pai, const QString& nome);
QDate DataDe(const QLineEdit* campo);
void PoeData(QLineEdit* campo, const QDate& data);

// A bold caption over a screen, as the finance screens head themselves.
QLabel* Cabecalho(QWidget* pai, const QString& texto);

} // namespace velmora
