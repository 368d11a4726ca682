#pragma once

#include "core/Money.h"
#include "ui/VinculoCampos.h"

#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QDoubleSpinBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace velmora {

class Query;
class TabelaTrabalho;
class Transaction;

// Small pieces the manufacturer, product and seller screens share.

// A text edit of the given name; maximo 0 leaves its length free. With maiusculas
// every text it takes (typed, pasted or loaded) is held in capitals.
QLineEdit* EditCadastro(QWidget* pai, const QString& nome, int maximo = 0, bool maiusculas = false);

// The row of operation buttons of these registries, left to right, with the
// documented names: "&Incluir", "&Alterar", "&Excluir", "Con&firmar",
// "&Cancelar" (captionCancelar when a screen words it otherwise) and "&Sair".
struct BotoesCadastro {
    QPushButton* BtIncluir;
    QPushButton* BtAlterar;
    QPushButton* BtExcluir;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;
    QPushButton* BtSair;
    QHBoxLayout* linha;
};
BotoesCadastro MontaBotoesCadastro(QWidget* tela,
                                   const QString& captionCancelar = QStringLiteral("&Cancelar"));

// An amount or percentage field: pt-BR, the given decimals, no arrows.
QDoubleSpinBox* CampoValor(const QString& nome, int casas, QWidget* parent);
// A date field shown dd/mm/yyyy with its calendar.
QDateEdit* CampoData(const QString& nome, QWidget* parent);
// A look-up list: rows of the SQL, key in the item data, text shown. Reloading
// keeps the chosen key when it is still there. The SQL is the program's own.
void CarregaLista(QComboBox* lista, Transaction& tr, const QString& sql, const QString& chave,
                  const QString& texto);
// After an UPDATE or DELETE of the one row a screen loaded: when no row changed
// (another workstation deleted it meanwhile) the write fails, so that nothing is
// logged or written after it and the screen reports its failure.
void ExigeLinhaAlterada(const Query& q);

// A grid over a work table: whole rows selected, read-only.
QTableView* GradeTrabalho(const QString& nome, QAbstractItemModel* dados, QWidget* parent);
// The row under the grid's cursor, or -1.
int LinhaAtual(const QTableView* grade);
void PosicionaLinha(QTableView* grade, int linha);

// The pt-BR text of an amount with the mask ###,###,##0.00.
QString FormataValor(const QVariant& valor);

} // namespace velmora
