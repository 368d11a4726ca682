#pragma once

#include "finance/CamposFinanceiro.h"
#include "finance/GeracaoTitulos.h"
#include "ui/CadastroAbas.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace velmora {

class CampoCodigo;

// Turns one total a client owes into a series of instalments or cheques: the rows
// are prepared in the workstation's work table, adjusted one by one (F2), and
// written as titles with their ledger rows on confirmation.
class TFGeraTitChRec : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFGeraTitChRec(QWidget* parent = nullptr);

    QSpinBox *EdQtdTit, *EdIntervalo;
    QLineEdit *EdMarcacao, *EdDtEmissao, *EdDtPrimeiroVencto, *EdObsTit;
    CampoCodigo *EdCliente, *EdTipoCobTit, *EdFilialTit, *EdVend;
    QComboBox *CbTipoJuros, *CbTipoMulta;
    QDoubleSpinBox *EdFatJuros, *EdFatMulta, *EdValorTitulo;
    QTableView* DBGrid4;
    QLabel* LblSomaTit;
    QPushButton *BitBtn3, *BitBtn2, *BitBtn1;
    // The row panel.
    QFrame* PlTitulos;
    QLineEdit *EdCodTit, *EdDtVencTit;
    QDoubleSpinBox* EdVlTit;
    CampoCodigo *EdTipoCobAlt, *EdBanco, *EdSitCh;
    QFrame* PlCheque;
    QLineEdit *EdNumCh, *EdAgencia, *EdConta, *EdPraca, *EdEmitente, *EdCnpjCpf;
    QPushButton *BitBtn14, *BitBtn15;

    void LimpaTudo();
    void SomaTit();
    void EdClienteExit();
    // "&Gerar" and "&Confirmar geração".
    void Gerar();
    void ConfirmarGeracao();
    // F2 on the grid, the panel's "Confirmar" and "Cancelar", Ctrl+Del on the grid.
    void AbrePainel();
    void ConfirmaPainel();
    void CancelaPainel();
    void ApagaLinhaAtual();

    // The settlement's deferred part: the amount to divide, the client and the note;
    // the rest is the user's to fill before "&Gerar".
    void PreencheBaixa(Money valor, int codCli, const QString& obs);

    // The work rows shown, in order (code of each).
    QStringList codigosGrade() const;
    GeracaoTitulos& geracao() { return geracao_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    EntradaGeracao entrada() const;
    void recarrega(const QString& posicionaEm = {});
    QString codigoAtual() const;
    void focaCampo(const QString& nome);
    void aoAcharTipoAlt();

    GeracaoTitulos geracao_;
    QStandardItemModel* modelo_;
    bool tipoAltCheque_ = false;
    bool tipoCheque_ = false;
    CamposCheque cheque_;
};

} // namespace velmora
