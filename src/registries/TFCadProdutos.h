#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace velmora {

class TabelaTrabalho;
class TFConsultaProRep;

// The products of each represented manufacturer (code typed by the user, unique
// within the manufacturer) with price, unit, packing, group, brand, reference,
// situation, and the colours and sizes the order items offer. Both editions: the
// option codes follow the edition flag.
class TFCadProdutos : public QWidget {
    Q_OBJECT
public:
    explicit TFCadProdutos(QWidget* parent = nullptr);

    void Inclui();
    void Altera();
    void Exclui();
    // Browse state when set, edit state when clear; both clear the fields, the
    // colours and the sizes.
    void LigaDesliga(bool OnOff);

    int modo() const { return modo_; }
    TabelaTrabalho* cores() const { return cores_; }
    TabelaTrabalho* tamanhos() const { return tamanhos_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void reabreListas();
    QString opcao(int operacao) const;
    bool permitido(int operacao);
    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtConfirmarClick();
    void BtCancelarClick();
    void EdCodigoExit();
    void pesquisa();
    bool carrega(int rep, const QString& codigo);
    void incluiCor();
    void incluiTamanho();
    void gravaGrade(int rep, const QString& codigo);
    QString textoLog(const QString& acao, const QString& codigo) const;

    int modo_ = 0;
    bool ocupado_ = false;
    // The key of the product last loaded in alter and delete modes; the write
    // goes to that product and no other.
    int repCarregado_ = 0;
    QString codCarregado_;

    QComboBox *CbRep, *CbSit, *CbGrupo, *CbMarca;
    QLineEdit *EdCodigo, *EdDescricao, *EdUnd, *EdRefPro, *EdCor, *EdTam;
    QToolButton* BtPesqCodigo;
    QDoubleSpinBox *EdPrVenda, *EdQtdEmb;
    QGroupBox *GbCor, *GbTam;
    QTableView *GridCores, *GridTam;
    QPushButton *BtIncCor, *BtExcCor, *BtIncTam, *BtExcTam;
    QPushButton *BtIncluir, *BtAlterar, *BtExcluir, *BtConfirmar, *BtCancelar, *BtSair;
    TabelaTrabalho* cores_;
    TabelaTrabalho* tamanhos_;
    QPointer<TFConsultaProRep> consulta_;
};

} // namespace velmora
