#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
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
class TFCadVendedores : public QWidget {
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

    int modo() const { return modo_; }
    int modoFator() const { return modoFator_; }
    TabelaTrabalho* fatores() const { return fatores_; }
    TabelaTrabalho* grupos() const { return grupos_; }
    TabelaTrabalho* metas() const { return metas_; }

    // The month's name of a goal row ("JANEIRO" to "DEZEMBRO", empty otherwise).
    static QString DescMes(int mes);

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void reabreListas();
    bool carrega(int codigo);
    void gravaCampos(bool novo, int codigo);
    void gravaFilhos(int codigo);
    void apagaFatores(int codigo);
    void ordenaMetas();
    QString nomeRep(const QVariant& codigo) const;
    void fechaPainelFator();
    void fechaPainelGrupo();

    int modo_ = 0;
    int modoFator_ = 0;
    int modoGrupo_ = 0;
    // The seller last loaded in alter and delete modes (0: none).
    int codCarregado_ = 0;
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

    std::unique_ptr<Query> qryPesq_;
    std::unique_ptr<RowsModel> dadosPesq_;
};

} // namespace velmora
