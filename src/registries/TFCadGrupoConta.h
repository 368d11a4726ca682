#pragma once

#include "registries/RegistroBotoes.h"

class QComboBox;

namespace velmora {

// Account groups of the cash flow, each money in (TIPO 0) or money out (1). The
// chart of accounts files its accounts under them.
class TFCadGrupoConta : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadGrupoConta(QWidget* parent = nullptr);

    QComboBox* CbTipo; // "Entrada", "Saída": the index is TIPO

    // The direction of a group as the screens show it.
    static QString textoTipo(int tipo);
    // The groups ordered by description with their direction text DESCTIPO, for the
    // search dialog.
    static QString sqlPesquisaGrupos();

protected:
    void valoresPadrao() override;
    void preencheCampos(const Query& registro) override;
    void ligaCampos(Query& q) const override;
};

} // namespace velmora
