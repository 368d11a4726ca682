#pragma once

#include "registries/RegistroBotoes.h"

class QComboBox;

namespace velmora {

// The payment forms finance offers when a title is settled. Codes are assigned by
// the database; form 1, the office's own, is neither shown nor reachable here.
class TFCadFormasPgto : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadFormasPgto(QWidget* parent = nullptr);

    QComboBox* CbTipo;  // "À vista", "À prazo": the index is TIPO
    QComboBox* CbAtivo; // "Sim", "Não": the index is ATIVO

protected:
    void valoresPadrao() override;
    void preencheCampos(const Query& registro) override;
    void ligaCampos(Query& q) const override;
};

} // namespace velmora
