#pragma once

#include "core/Money.h"
#include "orders/CalculoPedido.h"
#include "orders/ItemPedido.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class Transaction;

// What the order screen tells the item dialog about its order.
struct ContextoItem {
    int codRep = 0; // products are looked up for this manufacturer
    QString nomeRep;
    bool semIpi = false;             // no manufacturer IPI or a SUFRAMA client: IPI % proposed 0
    Money fatIpi;                    // the manufacturer's IPI %
    Money fatSubTrib;                // the manufacturer's tax substitution %
    pedidos::DadosPedido pedido;     // discounts and target, for the preview
    Money ipiPedido, subsTribPedido; // the order's current tax totals
    int qtdMultipla = 0;             // 0: quantities follow the product's packing
};

// One item of the order, included or altered, with its colour and size lines.
// Made once and reused. Inclui stays open for the next item after each save and
// returns whether any was saved; Altera closes after the save and returns whether
// it saved. itemGravado follows every save: the order screen recomputes the order
// and places its list on the item.
class TFLancaItemPed : public QDialog {
    Q_OBJECT
public:
    TFLancaItemPed(Transaction& principal, Transaction& local, QWidget* parent = nullptr);

    bool Inclui(const ContextoItem& contexto);
    bool Altera(const ContextoItem& contexto, const QString& codPro);

    // The same as Inclui and Altera up to showing the dialog.
    void PreparaInclusao(const ContextoItem& contexto);
    void PreparaAlteracao(const ContextoItem& contexto, const QString& codPro);

    // Total, net unit value and preview from the fields.
    void EdQtdExit();

    QLineEdit* EdCodPro;
    QPushButton* BtPesqPro;
    QLabel *DBText1, *DBText2;
    QLineEdit* EdQtd;
    QComboBox* CbAltPreco;
    QLineEdit *EdVlUnitario, *EdDescItem, *EdPercIpi, *EdPercSt, *EdTotalItem;
    QLabel *LblVlLiqPro, *LblVlLiquidoView, *LblVlLiquidoDesctoView;
    QPushButton *BtGravar, *BtCancelar;
    QGroupBox* LblNomeRep;
    // The colour and size panel.
    QGroupBox* PlGrade;
    QComboBox *CbCor, *CbTam;
    QLineEdit* EdQtdGr;
    QPushButton *BtIncluirGr, *BtExcluirGr;
    QTableWidget* GridGrade;
    QLabel* cxLabel2;
    QWidget* PlQtdGr;
    QLabel *LblCorAlt, *LblTamAlt;
    QLineEdit* EdQtdGrAlt;
    QPushButton *BtConfirmaAlt, *BtCancelaAlt;

signals:
    void itemGravado(const QString& codPro);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void EdCodProExit();
    void PesquisaProduto();
    void Gravar();
    void CbAltPrecoChange();
    void IncluirGrade();
    void ExcluirGrade();
    void AbreQtdGrade();
    void ConfirmaQtdGrade();
    void FechaQtdGrade();
    void VerificaQtdGr();
    void mostraGrade(bool mostra);
    void carregaCoresTamanhos();
    void atualizaLista();
    void limpaParaProximo();
    // The field as an amount; a text that is no number is refused with the focus
    // back on the field.
    bool le(QLineEdit* campo, Money& valor);
    void foca(pedidos::CampoItem campo);

    Transaction& principal_;
    Transaction& local_;
    pedidos::GradeJob grade_;
    ContextoItem contexto_;
    bool inclusao_ = true;
    bool gravou_ = false;
    bool ocupado_ = false;
    bool produtoAberto_ = false;
    bool temGrade_ = false;
    Money prVendaOld_;
};

} // namespace velmora
