#pragma once

#include "db/AuxiliarDb.h"
#include "ui/CadastroAbas.h"
#include "ui/VinculoCampos.h"

#include <QString>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velmora {

class CampoFone;
class GrupoOpcoes;
class ListaPessoasCliente;

// The client registry ("Cadastramento de clientes..."): the client row of
// TBCLIENTE with its owners and contacts, in three modes (1 include, 2 alter,
// 3 delete) carried out on confirmation. Owners and contacts are edited in the
// workstation's work tables and written with the client in one unit of work. The
// same screen serves the field edition (EdicaoCampo 1), which has its own option
// codes; both editions mark included and altered clients for the exchange.
//
// Other screens open it on one client: OpcaoClick, BtAlterarClick, the code into
// EdCodigo, EdCodigoExit.
class TFCadCliente : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFCadCliente(QWidget* parent = nullptr);
    ~TFCadCliente() override;

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtConfirmarClick();
    void BtCancelarClick();
    void EdCodigoExit();
    void EdCodigoPropertiesButtonClick();
    void BtFichaCliClick();
    void Inclui();
    void Altera();
    void Exclui();
    void LigaDesliga(bool liga);
    void LimpaGrid();
    void RgTpCliPropertiesChange();
    void RgRestringeCliPropertiesChange();
    // Reopens the look-up lists (on activation), keeping what each one shows.
    void FormActivate();

    // The code field, for the screens that open the registry on one client.
    QLineEdit* edCodigo() const { return EdCodigo; }
    ListaPessoasCliente* proprietarios() const { return listaProp_; }
    ListaPessoasCliente* contatos() const { return listaCont_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    QString opcao(ModoCadastro modo) const override;
    bool fechaPainelAberto() override;
    void aoAtivar() override { FormActivate(); }
    void aoMostrar() override;

private:
    struct Texto {
        QString coluna;
        QLineEdit* ed;
        int largura;
    };
    struct Fone {
        QString coluna;
        CampoFone* ed;
    };
    struct Lista {
        QString coluna;
        QComboBox* cb;
        QString tabela, chave, mostra, ordem;
    };

    bool valida();
    bool recusa(const QString& texto, QWidget* foco, int aba = -1);
    QLineEdit* campoDocumento() const;
    bool juridica() const;
    const Lista& lista(const QString& coluna) const;
    void vinculaCampos();
    Colunas valores() const;
    void carrega(int codigo);
    void aposGravar();
    void habilitaEdicao(bool edita);

    QString cnpjCarregado_;
    bool saindoCodigo_ = false;

    QPushButton* BtIncluir;
    QPushButton* BtAlterar;
    QPushButton* BtExcluir;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;
    QPushButton* BtFichaCli;
    QPushButton* BtSair;
    QLineEdit* EdCodigo;
    QToolButton* BtPesqCodigo;
    QLineEdit* EdDtCadastro;
    GrupoOpcoes* RgTpCli;
    QLineEdit* EdRazaoCli;
    QLineEdit* EdCEP;
    QLineEdit* EdCNPJ;
    QLineEdit* EdCpfCnpj;
    QLabel* LbCNPJ;
    QLabel* LbCpf;
    QLabel* LbRgInsc;
    QLabel* LbDtFund;
    QLineEdit* EdDtFund;
    GrupoOpcoes* RgPredioPro;
    GrupoOpcoes* RgRestringeCli;
    QLineEdit* EdMotivoRest;
    QLineEdit* EdDtPriCompra;
    QLineEdit* EdDtUltCompra;
    QDoubleSpinBox* EdLimiteCli;
    QPlainTextEdit* MemoObs;
    QTabWidget* PageControl;
    ListaPessoasCliente* listaProp_;
    ListaPessoasCliente* listaCont_;
    std::vector<Texto> textos_;
    std::vector<Fone> fones_;
    std::vector<Lista> listas_;
    VinculoCampos campos_;
};

} // namespace velmora
