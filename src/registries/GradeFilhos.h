#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace velmora {

// The edit panel of one child row, built from a small table of fields: a line
// naming the row (where the row is chosen elsewhere), the fields with their
// captions, and Confirm / Cancel where the panel has them (without them the screen
// takes the row when its last field is left). What the panel does is the screen's.
class PainelFilho : public QGroupBox {
public:
    struct Campo {
        QString rotulo;
        // Builds the field, its object name set, inside the panel.
        std::function<QWidget*(QWidget* pai)> cria;
    };
    // A look-up list and an amount of so many decimals, the fields most panels have.
    static Campo lista(const QString& nome, const QString& rotulo);
    static Campo valor(const QString& nome, const QString& rotulo, int casas);

    struct Config {
        QString nome;
        QString titulo;     // over the panel; empty for none
        QString nomeRotulo; // the line naming the row; empty for none
        std::vector<Campo> campos;
        bool emLinha = false; // the fields side by side, else one under the other
        // Object names and captions of Confirm and Cancel; no names, no buttons.
        QString nomeConfirmar, textoConfirmar, nomeCancelar, textoCancelar;
    };

    explicit PainelFilho(const Config& config, QWidget* parent = nullptr);

    QWidget* campo(int i) const { return campos_.at(i); }
    template <class T> T* campo(int i) const { return qobject_cast<T*>(campo(i)); }
    const std::vector<QWidget*>& campos() const { return campos_; }
    QLabel* rotulo() const { return rotulo_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* cancelar() const { return cancelar_; }

private:
    std::vector<QWidget*> campos_;
    QLabel* rotulo_ = nullptr;
    QPushButton* confirmar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
};

// A page of child rows edited beside a registry's record (a seller's factors, a
// manufacturer's conditions and group factors, a client's owners and contacts): the row of buttons Incluir,
// Alterar, Excluir (and Todos where the screen offers it), the grid over the rows,
// the line naming the grid's keys, and below them whatever edit panel the screen
// adds to corpo(). Insert, F2 and Delete on the grid press the matching button
// when it is enabled. What the buttons do is the screen's.
class GradeFilhos : public QWidget {
public:
    struct Config {
        QString nomeGrade;
        // Object names and captions: include, alter, delete and, when there is a
        // fourth, the button that brings in every row.
        QStringList nomesBotoes;
        QStringList textosBotoes;
        QString dica; // the keys line below the grid
    };

    GradeFilhos(const Config& config, QAbstractItemModel* dados, QWidget* parent = nullptr);

    QTableView* grade() const { return grade_; }
    QPushButton* incluir() const { return botoes_[0]; }
    QPushButton* alterar() const { return botoes_[1]; }
    QPushButton* excluir() const { return botoes_[2]; }
    // Nullptr when the page has no such button.
    QPushButton* todos() const { return botoes_[3]; }
    QVBoxLayout* corpo() const { return corpo_; }
    // The page's edit panel, built below the grid.
    PainelFilho* painel(const PainelFilho::Config& config);
    // The panel built by painel(); nullptr before.
    PainelFilho* painelFilho() const { return painel_; }
    // The buttons and the grid usable (a record being edited) or not.
    void habilita(bool liga);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTableView* grade_;
    QVBoxLayout* corpo_;
    QPushButton* botoes_[4] = {};
    PainelFilho* painel_ = nullptr;
};

} // namespace velmora
