#pragma once

#include "registries/RegistroBotoes.h"

class QComboBox;
class QLabel;

namespace velmora {

class ListasEndereco;
class CampoFone;

// The carriers named on clients and orders. Built into both editions: the field
// edition writes its own database's carriers (which its export never sends) and
// asks for the field tree's options.
class TFCadTransp : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadTransp(QWidget* parent = nullptr);

    // The registry's menu code in the edition running: "01.06" in the office,
    // "01.03" in the field edition.
    static QString menuDaEdicao();

    QLineEdit* EdFantasia;
    QLineEdit* EdEndereco;
    QComboBox* CbBairro;
    QComboBox* CbCidade;
    QComboBox* CbUF;
    QLineEdit* EdCep;
    QLineEdit* EdCnpj;
    QLineEdit* EdIE;
    CampoFone* EdFone1;
    CampoFone* EdFone2;
    CampoFone* EdFax;
    QLineEdit* EdEmail;
    QLabel* LblObs;

    // Reads the three pick lists again (done on every activation).
    void recarregaListas();

protected:
    void preencheCampos(const Query& registro) override;
    void ligaCampos(Query& q) const override;
    bool confereCampos() override;

private:
    ListasEndereco* listas_;
};

} // namespace velmora
