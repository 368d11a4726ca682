#pragma once

#include "finance/MovimentosCaixa.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class CampoCodigo;
class Query;
class RowsModel;

// "Consulta de movimento do fluxo de caixa...": the picker through which the cash
// movement screen chooses the movement to alter or delete. Filters by code,
// account, the first letters of the description, value and period, in one of five
// orders. One instance serves the program's whole run.
class TFConsultaMovFluxoCx : public QDialog {
    Q_OBJECT
public:
    explicit TFConsultaMovFluxoCx(QWidget* parent = nullptr);
    ~TFConsultaMovFluxoCx() override;

    QLineEdit* EdCodMov;
    CampoCodigo* EdConta;
    QLabel* LblDescConta;
    QLineEdit* EdDescHist;
    QDoubleSpinBox* EdVlMov;
    QComboBox* CbFiltroPeriodo;
    QLabel *LblPeriodo, *LblA;
    QDateEdit *EdDtIni, *EdDtFim;
    QComboBox* CbOrdem;
    QPushButton *BitBtn1, *BtOk, *BtCancela;
    QTableView* GridMov;

    RowsModel* QryPesqMov() const { return dados_.get(); }
    // The code of the movement under the cursor; empty without one.
    std::optional<QString> QryPesqMovCODMOV() const;

    // The filters as the dialog holds them.
    caixa::FiltroMov filtro() const;
    // "&Pesquisar". False when nothing was found (after its box).
    bool Pesquisa();
    void CbFiltroPeriodoChange();

    int exec() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void fechaLista();

    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> dados_;
};

// The program's one inquiry, made on first use as a dialog of the main window.
TFConsultaMovFluxoCx* FConsultaMovFluxoCx();

// Shows the inquiry modally: the code of the movement chosen with OK, else empty.
std::optional<QString> EscolheMovimentoCaixa();

} // namespace velmora
