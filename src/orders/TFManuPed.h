#pragma once

#include "orders/CabecalhoPedido.h"
#include "orders/CalculoPedido.h"
#include "orders/ConfirmaPedido.h"
#include "ui/CadastroAbas.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
namespace velmora {
class TFLancaItemPed;
}
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTimer;
class QToolButton;

namespace velmora {

// The order on screen: one order at a time composed in the workstation's work
// tables, its header mirrored into them at every field exit so that an inclusion
// left unfinished is offered back at the next opening.
class TFManuPed : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFManuPed(QWidget* parent = nullptr);

    ModoCadastro CodOp() const { return modo(); }
    int CodOpItem = 0;
    int GuardaCodRep = 0;
    QString PedProgramado;
    QString CnpjCpfCliPed;
    Money FatIPIRep, FatSubTrib;

    pedidos::TotaisPedido CalculaTudo();
    // Stores the order on screen: under a new number when codPedido is empty, else
    // in place of that stored order. True when stored; LblUltPed then shows the number.
    bool IncluiPed(const QString& codPedido);

    QComboBox *CbRep, *CbVend, *CbContato, *CbTrasp, *CbCondPagto, *CbFrete, *CbDesconto;
    QComboBox *CbTpComRep, *CbTpComVend;
    QLineEdit *EdFatComRep, *EdFatComVend;
    QLabel *LblIpi, *LblSt, *LblNomeCli, *LblQtdItens, *LblQuantItens, *LblTotProduto, *LblTotGeral,
        *LblUltPed;
    QLineEdit *EdCliente, *EdCodTalao, *EdVlFrete, *EdIpi, *EdSubsTrib, *EdTotalDescProgr;
    std::array<QLineEdit*, 8> EdDesc{};
    QDateEdit* EdDtEmissao;
    QCheckBox* CbEndCob;
    QToolButton *BtPesqCliente, *BtCadCliente;
    QPlainTextEdit *MObs, *MObsInterna;
    QTabWidget* Paginas;
    QGroupBox* GrupoCab;
    QTableWidget* GridItens;
    // The current item's colour and size rows, read-only, over the item list.
    QFrame* PlGradeView;
    QTableWidget* GridGradeView;
    QPushButton *BtnIncluir, *BtnAlterar, *BtnExcluir, *BtnConfirmar, *BtnCancelar, *BtnClonar, *BtnSair;
    QPushButton *BtnIncluirItem, *BtnAlterarItem, *BtnExcluirItem, *BtnAumenta, *BtnPadrao;
    // Blinks the internal-observations page's caption while the client has some.
    QTimer* piscaObs_;

protected:
    QString opcao(ModoCadastro modo) const override;
    bool fechaPainelAberto() override;
    void aoMostrar() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;

private:
    Transaction& trLocal() const;
    QString opcaoItem(int n) const;
    bool recusa(const QString& codigo, bool alerta);
    void monta();
    void HabDesab(bool editando);
    void AtzChavePed();
    void RecuperaPedido();
    void IgualarPedido(const QString& codPedido);
    void recarregaListas();
    void recarregaCondicoes();
    void recarregaItens(const QString& posicionaEm = {});
    void mostraTotais(const pedidos::TotaisPedido& t);
    void saiRep();
    void saiCliente();
    void saiVend();
    void mostraMeta();
    void saiDesconto(int i);
    void PesquisaCliente();
    void CadastroCliente();
    void selecionaCodigo(QComboBox* cb, int codigo);
    int codigoDe(QComboBox* cb) const;
    QString codProAtual() const;
    // Shows the current item's grid rows (focused when asked), or hides the panel
    // when the item has none.
    void mostraGrade(bool foca);
    void escondeGrade();
    void centraGrade();

    void Incluir();
    void Alterar();
    std::optional<QString> escolhePedido();
    bool carregaEscolhido(ModoCadastro modo, const QString& titulo, const QString& grupo);
    void piscaObsInterna(bool liga);
    void mostraComissoes(const QVariant& tpRep, const QVariant& fatRep, const QVariant& tpVend,
                         const QVariant& fatVend);
    void AlteraUltimo();
    void Excluir();
    void Confirmar();
    void ExcluiPedido();
    // After a deletion, inclusion or alteration: idle, work items emptied.
    void FimConfirmacao();
    void focaRecusa(const pedidos::RecusaConfirmacao& r);
    pedidos::ConfirmaPedido confirmacao() const;
    pedidos::DadosConfirmacao dadosConfirmacao() const;
    void Cancelar();
    void Clonar();
    void Sair();
    void IncluirItem();
    void AlterarItem();
    void ExcluirItem();
    void MarcaItem();
    void MarcaTodos();

    // The item dialog, made at the first item and reused; the test seam of
    // DialogosPedido takes its place when set.
    bool lancaItem(const QString& codPro);
    pedidos::DadosPedido dadosPedido() const;
    TFLancaItemPed* dialogoItem_ = nullptr;

    std::optional<pedidos::ClientePedido> cliente_;
    bool suspenso_ = false;
    bool obsVermelha_ = false;
};

} // namespace velmora
