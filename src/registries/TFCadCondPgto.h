#pragma once

#include "registries/RegistroBotoes.h"

class QComboBox;
class QSpinBox;

namespace velmora {

// Payment conditions: number of instalments, days between them, days to the
// first, and the type (0 cash, 1 term). Orders, billing and the manufacturer
// registry read them.
class TFCadCondPgto : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadCondPgto(QWidget* parent = nullptr);

    QSpinBox* EdQtdParc;
    QSpinBox* EdIntervalo;
    QSpinBox* EdPrimeiraParc;
    QComboBox* CbTipo; // "À vista", "À prazo": the index is TIPO

protected:
    void valoresPadrao() override;
    void preencheCampos(const Query& registro) override;
    void ligaCampos(Query& q) const override;
    bool confereCampos() override;
};

} // namespace velmora
