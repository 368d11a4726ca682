#pragma once

#include <QPointer>

#include "finance/CalculoBaixa.h"
#include "finance/TrabalhoBaixa.h"
#include "ui/CadastroAbas.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace velmora {

class CampoCodigo;

// "Baixa de títulos a receber...": one client's open titles with their interest and
// fine to the payment date, the titles chosen, how the money came in, and the
// settlement of the chosen titles; also the permanent discount on one title (F8).
// The arithmetic is CalculoBaixa's; the work rows live in the local database.
class PrincipalBase;

class TFBaixaTitRec : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFBaixaTitRec(QWidget* parent = nullptr);

    // Client and filters.
    CampoCodigo* EdCliente;
    QLineEdit* EdCheque;
    QToolButton* SpeedButton2; // the cheque-number search (F5)
    QCheckBox* CbListaCheque;
    QComboBox* CbFiltroPeriodo;
    QLineEdit *EdDtIni, *EdDtFim;
    QPushButton* BitBtn1; // "&Listar"
    QTableView* DBGrid1;
    // Totals of the list and of the chosen titles.
    QLabel *LblVencidos, *LblAvencer, *LblJuros, *LblMulta, *LblTotalGeral;
    QLabel *LblApagarSel, *LblJurosSel, *LblMultaSel, *LblTotalSel;
    QPushButton* BitBtn2; // "&Baixar título(s)"
    // The find panel.
    QFrame* PlLoc;
    QLineEdit* EdLocTit;
    QPushButton* BtLocalizar;
    // The settlement panel.
    QFrame* PlBaixa;
    QLabel* LblNomeCliente;
    QLineEdit* EdDtPagamento;
    QDoubleSpinBox *EdVlTit, *EdTotalJurosBaixa, *EdTotalMultaBaixa, *EdTotalPagarBaixa;
    QDoubleSpinBox *EdPercDescJuros, *EdVlDescJuros, *EdPercDescMulta, *EdVlDescMulta;
    QDoubleSpinBox* EdVlApagar;
    QComboBox* CbFormaPgto;
    QDoubleSpinBox* EdVlForma;
    QPushButton *BitBtn6, *BitBtn9; // add and remove a form
    QTableView* DBGrid2;
    QLabel* LblVlRecebimento;
    QPushButton* BitBtn4; // "Con&firmar baixa"
    QLabel* LblProgresso;
    QProgressBar* PbBaixa;
    // The title discount panel.
    QFrame* PlDescTit;
    QLabel *LblVlTitSemDesc, *LblVlTitComDesc;
    QDoubleSpinBox *EdPercDescTit, *EdVlDescTit;
    QPushButton *BtConfirmaDesc, *BtCancelaDesc;

    // The screen as before a listing: no rows, no forms, totals 0, paid today.
    void LimpaTudo();
    // "&Listar".
    void Listar();
    // F5 or the button beside the cheque number.
    void PesquisaCheque();
    // "*" or a double click on the current row; Ctrl+T.
    void Seleciona();
    void SelecionaTodos();
    // A digit typed in the grid, and "&Localizar".
    void AbreLocaliza(const QString& digito);
    void Localiza();
    // F12 or "&Baixar título(s)".
    void AbreBaixa();
    // Leaving the payment date and the discount fields.
    void EdDtPagamentoExit();
    void EdPercDescJurosExit();
    void EdVlDescJurosExit();
    void EdPercDescMultaExit();
    void EdVlDescMultaExit();
    // The payment forms.
    void IncluiForma();
    void RemoveForma();
    // "Con&firmar baixa".
    void ConfirmaBaixa();
    // F8 on a row, its fields and buttons.
    void AbreDescTit();
    void EdPercDescTitExit();
    void EdVlDescTitExit();
    void ConfirmaDescTit();
    void CancelaDescTit();

    TrabalhoBaixa& trabalho() { return trabalho_; }
    // The CODREG of the current row, 0 without one.
    int codRegAtual() const;

protected:
    bool fechaPainelAberto() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void recarrega(int posicionaEm = 0);
    void mostraTotais();
    void mostraFormas();
    void preenchePainel();
    void atualizaAPagar();
    void recusa(const RecusaBaixa& r);
    void mostraPainel(QWidget* painel);
    QDate pagamento() const;
    QString linhaCliente() const;
    // Interest or fine twin fields: percentage left, then value left.
    void saiPercentual(QDoubleSpinBox* perc, QDoubleSpinBox* valor, bool juros);
    void saiValor(QDoubleSpinBox* perc, QDoubleSpinBox* valor, bool juros, const QString& textoAcima);
    void repassa(int codCli, const QString& clienteLinha, const ResultadoBaixa& r);

    TrabalhoBaixa trabalho_;
    QStandardItemModel* modelo_;
    QStandardItemModel* modeloFormas_;
    std::vector<FormaPagamento> formasAtivas_;
    std::vector<LinhaBaixa> linhas_;
    TotaisBaixa totais_;
    bool ocupado_ = false;
    // The row the discount panel was opened on.
    LinhaBaixa linhaDesconto_;
};

// The screen of the run, if open.
extern QPointer<TFBaixaTitRec> FBaixaTitRec;

// Opens or brings forward the settlement screen and lists the client's titles, as
// when the client field is left and "&Listar" pressed (the filters stay as they are).
TFBaixaTitRec* AbreBaixaCliente(PrincipalBase& principal, int codCli);

} // namespace velmora
