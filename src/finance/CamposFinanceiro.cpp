#include "finance/CamposFinanceiro.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/AuxiliarCadastro.h"
#include "registries/CamposCadastro.h"
#include "registries/TFPesCliGen.h"
#include "ui/CampoCodigo.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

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

void MostraColunas(QTableView* grade, RowsModel* dados, const ColunasGrade& colunas,
                   const QStringList& valores) {
    QHeaderView* cab = grade->horizontalHeader();
    // The widths follow the contents: measured once at the end, not at every column
    // hidden or moved.
    const QHeaderView::ResizeMode modo = cab->sectionResizeMode(0);
    cab->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < dados->columnCount(); ++c)
        grade->setColumnHidden(c, true);
    int ordem = 0;
    for (const auto& [campo, titulo] : colunas) {
        const int c = dados->columnOf(campo);
        if (c < 0) continue;
        dados->setHeader(c, titulo);
        grade->setColumnHidden(c, false);
        cab->moveSection(cab->visualIndex(c), ordem++);
    }
    for (const QString& v : valores)
        if (const int c = dados->columnOf(v); c >= 0)
            dados->setFormatter(c, [](const QVariant& x) { return FormataValor(x); });
}

void FechaAoSair(QWidget* painel, std::function<void()> fecha) {
    QObject::connect(qApp, &QApplication::focusChanged, painel, [painel, fecha](QWidget*, QWidget* agora) {
        if (painel->isVisible() && agora && agora->window() == painel->window() &&
            !painel->isAncestorOf(agora) && !QApplication::activeModalWidget())
            fecha();
    });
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
