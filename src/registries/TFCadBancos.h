#pragma once

#include "registries/RegistroBotoes.h"

class QPlainTextEdit;
class QSpinBox;

namespace velmora {

// The office's bank accounts with the data finance prints on cheques and titles.
// Codes are assigned by the database; the identification is required on every
// confirmation.
class TFCadBancos : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadBancos(QWidget* parent = nullptr);

    QLineEdit* EdIdeBanco;
    QLineEdit* EdAgencia;
    QLineEdit* EdDigAg;
    QLineEdit* EdConta;
    QLineEdit* EdDigCC;
    QLineEdit* EdPraca;
    QLineEdit* EdCnpjCpf;
    QLineEdit* EdEmitente;
    QLineEdit* EdCarteira;
    QLineEdit* EdConvenio;
    QSpinBox* EdNossoNr;
    QPlainTextEdit* MInstrucoes;

protected:
    void valoresPadrao() override;
    void preencheCampos(const Query& registro) override;
    void limpaCodigoVazio() override;
    void ligaCampos(Query& q) const override;
    bool confereCampos() override;

private:
    // The text edits with their columns, widths and letter case.
    struct Coluna {
        QLineEdit* edit;
        const char* coluna;
        int largura;
    };
    QList<Coluna> colunas_;
};

} // namespace velmora
