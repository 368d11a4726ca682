#pragma once

#include "shell/AlertasTitulos.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace velmora {

// What the two overdue-title alert windows share: the list of titles with their
// days late and days to go, the total below it, the settlement button and the
// keys (Enter to the next control, Esc closes). The main window fills the list and
// the total; the window only shows them.
class JanelaAlertaTitulos : public QWidget {
    Q_OBJECT
public:
    // Grid columns, in screen order.
    enum Coluna { ColTitulo, ColNome, ColVencimento, ColValor, ColAtrazo, ColDv, ColCobranca, NumColunas };

    QTableView* grade() const { return grade_; }
    QStandardItemModel* modelo() const { return modelo_; }

    // Shows the titles and stands on the first one.
    void mostraTitulos(const ListaAlerta& lista);
    const ListaAlerta& lista() const { return lista_; }
    // The title of the grid's current row; nullptr when there is none.
    const TituloAlerta* tituloAtual() const;

    QLabel* LblTotAtrazado;
    QPushButton* SpeedButton2; // "&Baixar títulos"

protected:
    struct Textos {
        QString nomeObjeto;
        QString legenda;
        QString cabecalho;
        QString colunaNome;
        QString opcaoBaixa; // the settlement's option code
    };
    JanelaAlertaTitulos(const Textos& textos, QWidget* parent);
    // Opens the settlement of the row's client or supplier; false when the program
    // has no such settlement.
    virtual bool abreBaixa(int codigo);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void SpeedButton2Click();
    void fecha();

    QString opcaoBaixa_;
    QTableView* grade_;
    QStandardItemModel* modelo_;
    ListaAlerta lista_;
};

} // namespace velmora
