#pragma once

#include "db/AuxiliarDb.h"
#include "ui/CadastroAbas.h"
#include "ui/VinculoCampos.h"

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
class TFCadProdutos : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFCadProdutos(QWidget* parent = nullptr);

    void Inclui();
    void Altera();
    void Exclui();
    // Browse state when set, edit state when clear; both clear the fields, the
    // colours and the sizes.
    void LigaDesliga(bool OnOff);

    TabelaTrabalho* cores() const { return cores_; }
    TabelaTrabalho* tamanhos() const { return tamanhos_; }

protected:
    QString opcao(ModoCadastro modo) const override;
    void aoMostrar() override;
    void aoAtivar() override { reabreListas(); }

private:
    void montaTela();
    void vinculaCampos();
    void reabreListas();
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
    // The product's columns and its colours and sizes as the screen holds them.
    Colunas colunas() const;
    QStringList coresDaGrade() const;
    QStringList tamanhosDaGrade() const;
    QString textoLog(const QString& acao, const QString& codigo) const;

    bool ocupado_ = false;
    // The key of the product last loaded in alter and delete modes (two columns,
    // so kept here rather than as the base's one code); the write goes to that
    // product and no other.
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
    VinculoCampos campos_;
    QPointer<TFConsultaProRep> consulta_;
};

} // namespace velmora
