#pragma once

#include "registries/RegistroBotoes.h"

class QComboBox;
class QPlainTextEdit;
class QTabWidget;

namespace velmora {

class ListasEndereco;
class CampoFone;

// The suppliers, creditors of the payable titles. Supplier 1 is the built-in one
// the finance screens may use: this registry never shows, loads, alters or deletes
// it. A CNPJ already registered is refused when including (not when altering).
class TFCadFonecedores : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadFonecedores(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabPrincipal;
    QWidget* TabComercial;
    QWidget* TabObs;

    QLineEdit* EdFantasia;
    QLineEdit* EdCep;
    QLineEdit* EdEndereco;
    QComboBox* CbBairro;
    QComboBox* CbCidade;
    QComboBox* CbUF;
    QLineEdit* EdPontoRef;
    QLineEdit* EdCnpj;
    QLineEdit* EdInscEst;
    QLineEdit* EdInscSuf;
    CampoFone* EdFone1;
    CampoFone* EdFone2;
    CampoFone* EdFax;
    QLineEdit* EdContato;
    QLineEdit* EdEmail;
    QPlainTextEdit* MObs;

    // Reads the three pick lists again (done on every activation).
    void recarregaListas();

protected:
    void preencheCampos(const Query& registro) override;
    void limpaCodigoVazio() override;
    void registroNaoEncontrado() override;
    void ligaCampos(Query& q) const override;
    bool confere() override;
    bool confereCampos() override;
    bool antesDeGravar() override;
    void ajustaModo() override;

private:
    void limpaDados();
    QString cnpj() const;

    ListasEndereco* listas_;
};

} // namespace velmora
