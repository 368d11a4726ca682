#pragma once

#include "core/Money.h"
#include "finance/MovimentosCaixa.h"
#include "ui/CadastroAbas.h"

#include <QPointer>

class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace velmora {

class CampoCodigo;
class PrincipalBase;
class Query;
class RowsModel;

// "Movimentos de caixa...": money entering or leaving one of the office's cash and
// bank accounts. Each movement names an account, a plan entry (whose group makes it
// an entry or an exit), a cost centre, a provider and a history; the account's
// balance follows every inclusion, alteration and deletion in the same unit of work
// as the movement and its log row.
class TFMovCaixa : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFMovCaixa(QWidget* parent = nullptr);
    ~TFMovCaixa() override;

    QLabel* LblUltMov; // the code of the movement loaded or last written
    QFrame* PlMov;
    QDateEdit* EdDtMov;
    CampoCodigo* EdConta;
    QLabel* LblDescConta;
    QLineEdit* EdSaldoAtual;
    QLineEdit* EdCodigo; // the plan entry, "99.99999"
    QToolButton* BtPesqPlano;
    QLabel *LblDescPlano, *LblDescGrupo, *LblTipoMov;
    CampoCodigo* EdCentroCusto;
    QLabel* LblCentroCusto;
    CampoCodigo* EdProvCusto;
    QLabel* LblDescProv;
    CampoCodigo* EdCodHist;
    QLineEdit* EdDescHist;
    QPlainTextEdit* MObs;
    QDoubleSpinBox* EdVlMov;
    QPushButton *BtIncluir, *BtAlterar, *BtExcluir, *BtConfirmar, *BtCancelar, *BitBtn5;

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtConfirmarClick();
    void BtCancelarClick();
    // Loads a stored movement into the fields; false when there is none.
    bool IgualaMov(const QString& codMov);
    // The plan entry's look-up on leaving its field, and its search.
    void EdCodigoExit();
    void PesquisaPlano();

    // What another screen (a settlement) hands over: the screen goes into inclusion
    // as its include button does, then the values are set; the user completes the
    // codes and confirms here. When the user may not include, the refusal is shown
    // and the values wait in the disabled fields.
    void PreencheInclusao(const QString& descHist, const QString& obs, Money valor);

    // The movement as the fields hold it.
    caixa::EntradaMov entrada() const;

protected:
    QString opcao(ModoCadastro modo) const override;
    bool fechaPainelAberto() override { return false; }

private:
    void LigaDesliga(bool liga);
    void limpaRotulos();
    void limpaPlano();
    void foca(caixa::CampoMov campo);
    QString textoLog(const QString& inicio, const caixa::Movimento& m) const;
    QString digitosPlano() const;
    void voltaAoRepouso();

    QString codMovCarregado_;
    bool ocupado_ = false;
    std::unique_ptr<Query> qryPlano_;
    std::unique_ptr<RowsModel> dadosPlano_;
};

// The program's cash movement screen while it is open.
extern QPointer<TFMovCaixa> FMovCaixa;

// Opens the cash movement screen (or brings it forward) and prefills an inclusion.
TFMovCaixa* AbreMovCaixaPreenchido(PrincipalBase& principal, const QString& descHist, const QString& obs,
                                   Money valor);

} // namespace velmora
