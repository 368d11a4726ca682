#pragma once

#include "core/Money.h"
#include "db/AuxiliarDb.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmora {

class CampoFone;

// Shows a stored value. The field shows fewer decimals than a row may hold (an
// import writes four): while the shown value is left as it is, ValorCampo gives
// back the stored one, so saving a row does not round what nobody changed.
void MostraValor(QDoubleSpinBox* campo, double valor);
// The field's value as money (four decimals).
Money ValorCampo(const QDoubleSpinBox* campo);

// Makes a look-up optional, before it is first loaded: its first entry is a blank
// one that stands for "none", and Delete or Backspace on the list choose it, so a
// choice can always be taken back.
void ListaOpcional(QComboBox* lista);
bool ListaEhOpcional(const QComboBox* lista);
// The key of the chosen item; a null value when none (or the blank entry) is chosen.
QVariant ChaveLista(const QComboBox* lista);
// Chooses the item of that key; none (the blank entry of an optional list) when
// there is no such item.
void SelecionaChave(QComboBox* lista, const QVariant& chave);

// The fields of an edit screen and the columns they show, listed once: the same
// list fills the fields from a row and gives the columns to write, so a column
// cannot be loaded one way and saved another.
class VinculoCampos {
public:
    // Free text cut to largura (0: no cut); maiusculas/minusculas fold the saved text.
    enum class Caixa { Livre, Maiusculas, Minusculas };
    VinculoCampos& texto(const QString& coluna, QLineEdit* ed, int largura, Caixa caixa = Caixa::Livre);
    // A short code of fixed width (a unit): shown without the column's padding.
    VinculoCampos& sigla(const QString& coluna, QLineEdit* ed, int largura, Caixa caixa = Caixa::Maiusculas);
    // Multi-line notes.
    VinculoCampos& memo(const QString& coluna, QPlainTextEdit* ed, Caixa caixa = Caixa::Livre);
    // An amount, kept at the row's own precision while nobody changes it.
    VinculoCampos& valor(const QString& coluna, QDoubleSpinBox* ed);
    // A date typed dd/mm/yyyy; blank stores null.
    VinculoCampos& data(const QString& coluna, QLineEdit* ed);
    // A look-up chosen by its key; none stores null, or 0 with zeroSemEscolha.
    VinculoCampos& lista(const QString& coluna, QComboBox* cb, bool zeroSemEscolha = false);
    // A look-up whose key is a text (a state): none stores an empty text.
    VinculoCampos& listaTexto(const QString& coluna, QComboBox* cb);
    // A no/yes list: the second entry stores 1, the first 0. It shows the second
    // for a stored 1, or with naoZero for any stored value but 0.
    VinculoCampos& simNao(const QString& coluna, QComboBox* cb, bool naoZero = false);
    VinculoCampos& marca(const QString& coluna, QCheckBox* cb);
    // A masked document (CPF, CNPJ): its digits, cut to largura (0: no cut).
    VinculoCampos& documento(const QString& coluna, QLineEdit* ed, int largura);
    // A phone's digits, cut to largura (0: no cut).
    VinculoCampos& fone(const QString& coluna, CampoFone* ed, int largura = 0);
    // A column with a rule of its own; without le it is only shown (the system
    // keeps it) and never written.
    VinculoCampos& outro(const QString& coluna, std::function<void(const QVariant&)> mostra,
                         std::function<QVariant()> le);

    void carrega(const Linha& linha) const;
    Colunas colunas() const;

private:
    struct Item {
        QString coluna;
        std::function<void(const QVariant&)> mostra;
        std::function<QVariant()> le;
    };
    std::vector<Item> itens_;
};

} // namespace velmora
