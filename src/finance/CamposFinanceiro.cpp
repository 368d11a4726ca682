#include "finance/CamposFinanceiro.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "registries/AuxiliarCadastro.h"
#include "registries/TFPesCliGen.h"
#include "ui/CampoCodigo.h"
#include "ui/PrincipalBase.h"

#include <QLabel>
#include <QLineEdit>

namespace velmora {

CampoCodigo* CampoCliente(QWidget* pai, const QString& nomeCodigo, const QString& nomeNome,
                          const QString& nomeBotao) {
    auto* c = new CampoCodigo(nomeCodigo, nomeNome, nomeBotao, pai);
    c->setTabela(FPrincipal->FbTrans, QStringLiteral("TBCLIENTE"), QStringLiteral("CODCLI"),
                 QStringLiteral("NOMECLI"));
    c->setCaixaRecusa(MessageKind::Plain);
    c->setProcura([]() -> std::optional<int> {
        TFPesCliGen* pesquisa = FPesCliGen();
        if (pesquisa->exec() != QDialog::Accepted || pesquisa->QryPesqCliCODCLITexto().isEmpty())
            return std::nullopt;
        return pesquisa->QryPesqCliCODCLI();
    });
    return c;
}

CampoCodigo* CampoTabela(QWidget* pai, const QString& nomeCodigo, const QString& nomeNome,
                         const QString& nomeBotao, const QString& tabela, const QString& chave,
                         const QString& descricao, bool semPonto) {
    auto* c = new CampoCodigo(nomeCodigo, nomeNome, nomeBotao, pai);
    c->setTabela(FPrincipal->FbTrans, tabela, chave, descricao);
    c->setCaixaRecusa(MessageKind::Plain);
    c->setInvalidoSemPonto(semPonto);
    return c;
}

QLineEdit* CampoData(QWidget* pai, const QString& nome) {
    auto* ed = new QLineEdit(pai);
    ed->setObjectName(nome);
    MascaraData(ed);
    ed->setToolTip(QStringLiteral("[Insert] - Visualiza o calendario."));
    return ed;
}

QDate DataDe(const QLineEdit* campo) {
    return LeData(campo->text());
}

void PoeData(QLineEdit* campo, const QDate& data) {
    campo->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QLabel* Cabecalho(QWidget* pai, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("LblCabecalho"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    return l;
}

} // namespace velmora
