#pragma once

#include "registries/VendedoresDados.h"
#include "ui/CadastroAbas.h"
#include "ui/VinculoCampos.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace velmora {

class CampoCodigo;
class CampoFone;
class Query;
class RowsModel;
class TabelaTrabalho;

// The office's sellers, with a commission factor per represented manufacturer, a
// commission factor per product group and monthly goals per manufacturer, edited
// beside the seller and written with it. Office only.
class TFCadVendedores : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFCadVendedores(QWidget* parent = nullptr);
    ~TFCadVendedores() override;

    void Inclui();
    void Altera();
    void Exclui();
    // Browse state when set, editing when clear; both clear the fields and empty
    // the three lists.
    void LigaDesliga(bool OnOff);
    void LimpaGrid();

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtConfirmarClick();
    void BtCancelarClick();
    void BtIncComClick();
    void BtAltIComClick();
    void BtExcComClick();
    void EdVlFatExit();
    void BtIncComGruClick();
    void BtAltIComGruClick();
    void BtExcComGruClick();
    void EdVlFatGruExit();
    // Add and remove a goal.
    void cxButton1Click();
    void cxButton2Click();

    ModoCadastro modoFator() const { return modoFator_; }
    TabelaTrabalho* fatores() const { return fatores_; }
    TabelaTrabalho* grupos() const { return grupos_; }
    TabelaTrabalho* metas() const { return metas_; }

    // The month's name of a goal row ("JANEIRO" to "DEZEMBRO", empty otherwise).
    static QString DescMes(int mes);

protected:
    void aoMostrar() override;
    void aoAtivar() override { reabreListas(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void vinculaCampos();
    void reabreListas();
    bool carrega(int codigo);
    // The seller's columns and child rows as the screen holds them.
    Colunas colunas() const;
    VendedoresDados::Filhos filhos() const;
    void ordenaMetas();
    QString nomeRep(const QVariant& codigo) const;
    void fechaPainelFator();
    void fechaPainelGrupo();

    // One of the two factor pages (per manufacturer, per group): its tab, key
    // column and texts, the list and factor field of its panel, its rows, and the
    // mode of its panel (1 adding, 2 changing a row).
    struct PainelFator {
        int aba;
        const char* chave;
        const char* falta;
        const char* repetida;
        QComboBox* lista;
        QDoubleSpinBox* fator;
        TabelaTrabalho* dados;
        QTableView* grade;
        QPushButton* incluir;
        ModoCadastro& modo;
        // The columns a new row shows besides its key and factor.
        std::function<QVariantMap(const QVariant& chave)> outrasColunas;
    };
    PainelFator painel(bool porGrupo);
    void abreFator(PainelFator p);
    void alteraFator(PainelFator p);
    void fechaFator(PainelFator p);
    void saiFator(PainelFator p);
    void excluiFator(PainelFator p);

    ModoCadastro modoFator_ = ModoNavega;
    ModoCadastro modoGrupo_ = ModoNavega;
    bool saindo_ = false;

    QTabWidget* abas_;
    CampoCodigo* edCodigo_;
    CampoFone *EdFone1, *EdFone2, *EdFax;
    QLineEdit *EdDescricao, *EdEndVend, *EdRefVend, *EdCpf, *EdRg, *EdDtCadastro, *EdEmail;
    QComboBox *CbBairro, *CbCidade, *CbUF, *CbAtivo, *CbAtivaAlerta, *CbMes, *CbAno, *CbRepMeta, *CbRep,
        *CbGrupo;
    QDoubleSpinBox *EdVlMeta, *EdVlFat, *EdVlFatGru;
    QPlainTextEdit* EdObsVend;
    QPushButton *BtIncluir, *BtAlterar, *BtExcluir, *BtConfirmar, *BtCancelar, *BtSair;
    QPushButton *cxButton1, *cxButton2, *BtIncCom, *BtAltICom, *BtExcCom, *BtIncComGru, *BtAltIComGru,
        *BtExcComGru;
    QTableView *GridMetas, *GridComissao, *GridGrupo;
    TabelaTrabalho* fatores_;
    TabelaTrabalho* grupos_;
    TabelaTrabalho* metas_;
    VinculoCampos campos_;

    std::unique_ptr<Query> qryPesq_;
    std::unique_ptr<RowsModel> dadosPesq_;
};

} // namespace velmora
