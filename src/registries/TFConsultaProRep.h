#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class ListaProdutos;

// The product inquiry: one manufacturer's products filtered by code, description,
// reference, brand, group and situation in a chosen order, with the colours and
// sizes of the product under the cursor and a quick edit of it. Also the look-up
// of the product registry: on OK the manufacturer chosen and the product under the
// cursor are read back.
class TFConsultaProRep : public QDialog {
    Q_OBJECT
public:
    explicit TFConsultaProRep(QWidget* parent = nullptr);

    // "&Pesquisar produtos"; true when products were found.
    bool Pesquisa();
    // The manufacturer of the list (null when none) and the code of the product
    // under the cursor.
    QVariant representada() const;
    QString codigoAtual() const;
    ListaProdutos* lista() const { return lista_; }

    // The code of the product in the quick-edit panel.
    QString CdReg;

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void reabreListas();
    void fechaResultado();
    void abrePainel();
    void confirmaAlteracao();
    void fechaPainel();
    void centraPainel();
    QString opcaoAlterar() const;

    QComboBox *CbRep, *CbMarca, *CbGrupo, *CbSituacao, *CbOrdem;
    QLineEdit *EdCodigo, *EdDescricao, *EdReferencia;
    QPushButton *BtPesquisar, *BtOk, *BtCancelar;
    QLabel* LblQtd;
    QTableView *GridPro, *GridCores, *GridTam;
    ListaProdutos* lista_;

    QFrame* PnlAlteracao;
    QLineEdit *EdDescAlt, *EdUndAlt, *EdRefAlt;
    QDoubleSpinBox *EdPrVendaAlt, *EdQtdEmbAlt;
    QComboBox *CbMarcaAlt, *CbGrupoAlt;
    QPushButton *BtConfirmarAlt, *BtCancelarAlt;
    int repAlt_ = 0;
};

} // namespace velmora
