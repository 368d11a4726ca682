#pragma once

#include "finance/CamposFinanceiro.h"
#include "finance/TitulosReceber.h"
#include "ui/CadastroAbas.h"

#include <QList>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class CampoCodigo;

// One receivable title at a time: included, altered (its editable terms) or
// cancelled, each confirmed write with its ledger row and its log row.
class TFTituloReceber : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFTituloReceber(QWidget* parent = nullptr);

    ModoCadastro CodOp() const { return modo(); }
    // The boleto number of the title being altered; empty otherwise.
    QString NossoNr;

    CampoCodigo *EdCliente, *EdTipoCobTit, *EdBanco, *EdSitCh, *EdFilialTit, *EdVend;
    QLineEdit *EdTitulo, *EdDtEmissao, *EdDtVencimento, *EdNumCh, *EdAgencia, *EdConta, *EdPraca, *EdEmitente,
        *EdCnpjCpf, *EdObsTit, *EdPercComissaoLiq, *EdBancoBoleto;
    QGroupBox* PlCheque;
    QComboBox *CbTipoJuros, *CbTipoMulta;
    QDoubleSpinBox *EdFatJuros, *EdFatMulta, *EdValorTitulo;
    QPushButton *BtIncluir, *BtAlterar, *BtExcluir, *BtConfirmar, *BtCancelar, *BitBtn5;

    // false: edit state (fields enabled); true: browse state. Clears the screen
    // unless a title is being cancelled.
    void LigaDesliga(bool onOff);
    // Loads the title into the screen and looks its codes up.
    void IgualaTit(int codCli, const QString& codTit);
    // Opens the title for alteration, as the receivable statement does.
    void AbreAlteracao(int codCli, const QString& codTit);

    void Incluir();
    void Alterar();
    void Excluir();
    void Confirmar();
    void Cancelar();

protected:
    bool fechaPainelAberto() override { return false; }

private:
    EntradaTitulo entrada() const;
    void aoAcharTipoCob();
    void aoLimparTipoCob();
    void limpaCheque();
    void saiTitulo();
    bool escolheTitulo();
    void finaliza();
    void focaCampo(const QString& nome);

    QList<QWidget*> campos_;
    CamposCheque cheque_;
    bool tipoCheque_ = false;
    // The charge type and status of the title loaded for alteration.
    QString tipoCobCarregado_;
    QString statusCarregado_;
    bool carregando_ = false;
};

} // namespace velmora
