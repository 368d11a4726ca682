/*
 * Builds and fills form pieces for financial screens: code fields, cheque data, a title's terms,
 * date fields and grid columns. The terms are created by CriaTermosTitulo and placed afterwards by
 * PoeTermos, while MontaCamposCheque creates and places its fields in one call. The code fields
 * look up their records on the main window's transaction, so FPrincipal must exist before one is
 * made. Whether the charging type means a cheque comes back through a bool that the caller owns.
 */
#include "finance/CamposFinanceiro.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "finance/TitulosReceber.h"
#include "registries/AuxiliarCadastro.h"
#include "registries/CamposCadastro.h"
#include "registries/TFPesCliGen.h"
#include "ui/CampoCodigo.h"
#include "ui/Maiusculas.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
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
        // An accepted search with an empty client code counts as no choice, just like a cancelled
        // one; the number is read only after that test.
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

// The look-up keeps the cheque pointer and writes through it each time it runs, so it must be
// non-null and outlive the field. The flag turns true only for a record whose TIPO is 1, and false
// for an unknown code.
CampoCodigo* CampoTipoCobranca(QWidget* pai, const QString& nomeCodigo, const QString& nomeNome,
                               const QString& nomeBotao, bool* cheque, bool recusaInexistente) {
    auto* c = CampoTabela(pai, nomeCodigo, nomeNome, nomeBotao, "TBTIPOCOB", "CODCOB", "DESCCOB", false);
    c->setBusca([cheque, recusaInexistente](int codigo) -> std::optional<QString> {
        Query q(FPrincipal->FbTrans,
                QStringLiteral("SELECT DESCCOB, TIPO FROM TBTIPOCOB WHERE CODCOB=:CODCOB"));
        q.setParam(QStringLiteral("CODCOB"), codigo);
        q.open();
        *cheque = !q.eof() && q.field(1).asInt() == 1;
        // For an unknown code, nullopt reports it as not found, while an empty string lets it pass
        // with a blank description.
        if (q.eof()) return recusaInexistente ? std::nullopt : std::optional<QString>(QString());
        return q.field(0).asText();
    });
    return c;
}

void CamposCheque::limpa() const {
    EdNumCh->clear();
    EdBanco->limpa();
    EdAgencia->clear();
    EdConta->clear();
    EdPraca->clear();
    EdEmitente->clear();
    EdCnpjCpf->clear();
    EdSitCh->limpa();
}

void CamposCheque::le(EntradaTitulo& e) const {
    e.numCheque = EdNumCh->text();
    e.banco = EdBanco->texto();
    e.agencia = EdAgencia->text();
    e.conta = EdConta->text();
    e.praca = EdPraca->text();
    e.emitente = EdEmitente->text();
    e.cnpjCpf = EdCnpjCpf->text();
    e.sitCh = EdSitCh->texto();
}

CamposCheque MontaCamposCheque(QWidget* painel, const QStringList& rotulos) {
    auto maiusculo = [](QLineEdit* ed) {
        ForcaMaiusculas(ed);
        return ed;
    };
    // The initialisers go by position, so their order has to follow the members of CamposCheque;
    // swapping two line edits would still compile and send one field's text to another.
    CamposCheque c{EditCadastro(painel, "EdNumCh", 20),
                   CampoTabela(painel, "EdBanco", "LblDescBanco", "SpeedButton14", "TBBANCO", "CODBANCO",
                               "DESCBANCO", true),
                   EditCadastro(painel, "EdAgencia", 20),
                   EditCadastro(painel, "EdConta", 20),
                   maiusculo(EditCadastro(painel, "EdPraca", 20)),
                   maiusculo(EditCadastro(painel, "EdEmitente", 50)),
                   maiusculo(EditCadastro(painel, "EdCnpjCpf", 20)),
                   CampoTabela(painel, "EdSitCh", "LblSitCheque", "SpeedButton15", "TBSITCHEQUE", "CODSITCH",
                               "DESCSITCH", true)};
    // The grid becomes the panel's layout, so painel must come without one. Label and field pairs
    // go two to a row: EdConta, index 3, lands in row 1, its label in column 2 and itself in
    // column 3. A rotulos list that is too short gives blank labels.
    auto* g = new QGridLayout(painel);
    const QList<QWidget*> campos{c.EdNumCh, c.EdBanco,    c.EdAgencia, c.EdConta,
                                 c.EdPraca, c.EdEmitente, c.EdCnpjCpf, c.EdSitCh};
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(rotulos.value(i), painel), i / 2, (i % 2) * 2);
        g->addWidget(campos[i], i / 2, (i % 2) * 2 + 1);
    }
    return c;
}

TermosTitulo CriaTermosTitulo(QWidget* pai, bool* cheque) {
    auto tipoCalculo = [pai](const QString& nome) {
        auto* cb = new QComboBox(pai);
        cb->setObjectName(nome);
        // The order matches the calculation kinds in TituloBaixa: index 0 is a percentage, index 1
        // a value.
        cb->addItems({QStringLiteral("Percentual (%)"), QStringLiteral("Valor ($)")});
        return cb;
    };
    TermosTitulo t{
        CampoTipoCobranca(pai, "EdTipoCobTit", "LblTipoCobtit", "SpeedButton13", cheque),
        CampoTabela(pai, "EdFilialTit", "LblFilialTit", "SpeedButton5", "TBFILIAL", "CODFIL", "DESCFIL",
                    true),
        CampoTabela(pai, "EdVend", "LblNomeVend", "SpeedButton2", "TBVENDEDOR", "CODVEND", "NOMEVEND", false),
        tipoCalculo("CbTipoJuros"),
        tipoCalculo("CbTipoMulta"),
        CampoValor("EdFatJuros", 4, pai),
        CampoValor("EdFatMulta", 4, pai),
        CampoValor("EdValorTitulo", 2, pai),
        EditCadastro(pai, "EdObsTit", 50)};
    ForcaMaiusculas(t.EdObsTit);
    return t;
}

// Takes one row for the charging type and six consecutive rows from linhaFilial: given 2, it fills
// rows 2 to 7, the remarks last. linhaCobranca must lie outside that range, and columns 0 to 3
// must be free.
void PoeTermos(QGridLayout* g, const TermosTitulo& t, int linhaCobranca, int linhaFilial,
               const QString& rotuloValor) {
    QWidget* pai = t.EdObsTit->parentWidget();
    auto rot = [pai](const QString& texto) { return new QLabel(texto, pai); };
    g->addWidget(rot(QStringLiteral("Tipo Cobr.:")), linhaCobranca, 0);
    g->addWidget(t.EdTipoCobTit, linhaCobranca, 1, 1, 3);
    int l = linhaFilial;
    g->addWidget(rot(QStringLiteral("Filial:")), l, 0);
    g->addWidget(t.EdFilialTit, l++, 1, 1, 3);
    g->addWidget(rot(QStringLiteral("Vend:")), l, 0);
    g->addWidget(t.EdVend, l++, 1, 1, 3);
    g->addWidget(rot(QStringLiteral("Tipo juros:")), l, 0);
    g->addWidget(t.CbTipoJuros, l, 1);
    g->addWidget(rot(QStringLiteral("Fator:")), l, 2);
    g->addWidget(t.EdFatJuros, l++, 3);
    g->addWidget(rot(QStringLiteral("Tipo multa:")), l, 0);
    g->addWidget(t.CbTipoMulta, l, 1);
    g->addWidget(rot(QStringLiteral("Fator:")), l, 2);
    g->addWidget(t.EdFatMulta, l++, 3);
    g->addWidget(rot(rotuloValor), l, 0);
    g->addWidget(t.EdValorTitulo, l++, 1);
    g->addWidget(rot(QStringLiteral("Observações:")), l, 0);
    g->addWidget(t.EdObsTit, l, 1, 1, 3);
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
    // A name the model lacks is skipped without using up a position, so the columns after it close
    // up.
    for (const auto& [campo, titulo] : colunas) {
        const int c = dados->columnOf(campo);
        if (c < 0) continue;
        dados->setHeader(c, titulo);
        grade->setColumnHidden(c, false);
        // moveSection takes positions on screen, which earlier moves have changed, hence
        // visualIndex. With columns A, B, C and the order C, A, moving C from 2 to 0 pushes A to
        // 1, where it then stays.
        cab->moveSection(cab->visualIndex(c), ordem++);
    }
    for (const QString& v : valores)
        if (const int c = dados->columnOf(v); c >= 0)
            dados->setFormatter(c, [](const QVariant& x) { return FormataValor(x); });
}

// Runs fecha when the focus moves to a widget of the same window outside the panel. Losing focus
// to another application (agora is null), to another window or during a modal dialog does not
// count, so a search opened from the panel leaves it open. The connection lasts until painel is
// destroyed, hence the visibility test.
void FechaAoSair(QWidget* painel, std::function<void()> fecha) {
    QObject::connect(qApp, &QApplication::focusChanged, painel, [painel, fecha](QWidget*, QWidget* agora) {
        if (painel->isVisible() && agora && agora->window() == painel->window() &&
            !painel->isAncestorOf(agora) && !QApplication::activeModalWidget())
            fecha();
    });
}

// The size is relative to the label's initial font: 9 points become 12.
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
