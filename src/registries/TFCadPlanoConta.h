#pragma once

#include "registries/RegistroBotoes.h"

class QLabel;

namespace velmora {

// The chart of accounts of the cash flow. An account belongs to an account group
// and is addressed by the group and a seven-digit code; on including, the screen
// gives it the next order within its group and proposes as its code the two-digit
// group followed by the five-digit order (group 3, order 12: 03.00012), which the
// user may change.
class TFCadPlanoConta : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadPlanoConta(QWidget* parent = nullptr);

    QLineEdit* EdCodGruConta;
    QToolButton* SpeedButton1; // the group search
    QLabel* LblDescGrupo;
    QLabel* LblDescTipo; // "Entrada" or "Saída"

    // The look-up of the group (and, when including, the order and the proposed code).
    void EdCodGruContaExit();
    void SpeedButton1Click();
    void EdCodigoExit() override;

    // The order the account being included gets: computed when the group was left.
    int ordemPlano() const { return ordem_; }

protected:
    void valoresPadrao() override;
    bool codigoVazio() const override;
    QString chaveAtual() const override;
    void ligaChaveBusca(Query& q) const override;
    // The code is typed (or the proposal kept): a taken one is refused, not changed.
    bool codigoMaiorMaisUm() const override { return false; }
    QString ligaChaveNova(Transaction& tr, Query& q) override;
    QString ligaChave(Query& q) const override;
    bool confere() override;
    void ajustaModo() override;
    void poeEscolhido(const RowsModel& dados, int linha) override;

private:
    QString digitos() const;
    void limpaGrupo();

    int ordem_ = 0;
    QString grupoDaOrdem_; // the group the order was computed for
    Consulta QryGrupoConta;
};

} // namespace velmora
