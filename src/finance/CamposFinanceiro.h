#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include <utility>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

namespace velmora {

class CampoCodigo;
class RowsModel;
struct EntradaTitulo;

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

// A charge type: the description shown, and its kind kept in *cheque (true for the
// cheque kind). recusaInexistente false: a code not found empties the description
// without a message.
CampoCodigo* CampoTipoCobranca(QWidget* pai, const QString& nomeCodigo, const QString& nomeNome,
                               const QString& nomeBotao, bool* cheque, bool recusaInexistente = true);

// The eight cheque fields of a title, laid out two to a row in their panel.
struct CamposCheque {
    QLineEdit* EdNumCh = nullptr;
    CampoCodigo* EdBanco = nullptr;
    QLineEdit *EdAgencia = nullptr, *EdConta = nullptr, *EdPraca = nullptr, *EdEmitente = nullptr,
              *EdCnpjCpf = nullptr;
    CampoCodigo* EdSitCh = nullptr;

    void limpa() const;
    // Into the cheque fields of a title's input.
    void le(EntradaTitulo& e) const;
};
// rotulos: the captions of number, bank, agency, account, clearing place, issuer,
// tax number and situation.
CamposCheque MontaCamposCheque(QWidget* painel, const QStringList& rotulos);

// The terms a title is written with: charge type, branch, seller, interest and fine
// kinds and factors, value and note.
struct TermosTitulo {
    CampoCodigo *EdTipoCobTit, *EdFilialTit, *EdVend;
    QComboBox *CbTipoJuros, *CbTipoMulta;
    QDoubleSpinBox *EdFatJuros, *EdFatMulta, *EdValorTitulo;
    QLineEdit* EdObsTit;
};
// *cheque keeps the kind of the charge type found.
TermosTitulo CriaTermosTitulo(QWidget* pai, bool* cheque);
// Makes the terms for a title screen and gives them to its fields of the same names.
template <class Tela> TermosTitulo PoeTermosNaTela(Tela& tela, bool* cheque) {
    const TermosTitulo t = CriaTermosTitulo(&tela, cheque);
    tela.EdTipoCobTit = t.EdTipoCobTit;
    tela.EdFilialTit = t.EdFilialTit;
    tela.EdVend = t.EdVend;
    tela.CbTipoJuros = t.CbTipoJuros;
    tela.CbTipoMulta = t.CbTipoMulta;
    tela.EdFatJuros = t.EdFatJuros;
    tela.EdFatMulta = t.EdFatMulta;
    tela.EdValorTitulo = t.EdValorTitulo;
    tela.EdObsTit = t.EdObsTit;
    return t;
}
// The charge type on its row, the rest from linhaFilial on, the value under its caption.
void PoeTermos(QGridLayout* g, const TermosTitulo& t, int linhaCobranca, int linhaFilial,
               const QString& rotuloValor);

// A date field (mask, Insert opens the calendar) and its date; an invalid date when
// the text is none.
QLineEdit* CampoData(QWidget* pai, const QString& nome);
QDate DataDe(const QLineEdit* campo);
void PoeData(QLineEdit* campo, const QDate& data);

// Shows only the listed columns of the rows, in that order, with those captions
// (column name, caption); amounts in the listed money columns with the mask
// "###,###,##0.00".
using ColunasGrade = std::vector<std::pair<QString, QString>>;
void MostraColunas(QTableView* grade, RowsModel* dados, const ColunasGrade& colunas,
                   const QStringList& valores = {});

// A panel over a screen that closes (fecha) when the focus goes to another control of
// the same window outside it; a dialog coming up does not count.
void FechaAoSair(QWidget* painel, std::function<void()> fecha);

// A bold caption over a screen, as the finance screens head themselves.
QLabel* Cabecalho(QWidget* pai, const QString& texto);

} // namespace velmora
