/*
 * Runs a modal picker for one cash movement: the filter fields are gathered into a
 * caixa::FiltroMov, turned into SQL with named parameters, and the result fills a grid from which
 * the caller takes the CODMOV under the cursor. The rows sit in dados_, which reads from qry_, so
 * the model is emptied before the query is dropped or replaced. One instance is reused, and exec()
 * wipes the previous filters and result before showing it. The result stays after the dialog
 * closes, which is how EscolheMovimentoCaixa can still read the choice after OK.
 */
#include "finance/TFConsultaMovFluxoCx.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "finance/CamposCaixa.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
};
// Sets both which columns are visible and their order: Pesquisa hides the whole result and then
// reveals these from left to right, so reordering the entries reorders the grid. A field the query
// does not return is skipped.
const Coluna kColunas[] = {{"CODMOV", "Cod. Mov:"}, {"CODCONTA", "Conta:"}, {"DESCMOV", "Histórico:"},
                           {"VLMOV", "Valor:"},     {"DESCTIPO", "Tipo:"},  {"DTMOV", "Dt. Movimento:"},
                           {"SALDOCONTA", "Saldo:"}};

} // namespace

TFConsultaMovFluxoCx::TFConsultaMovFluxoCx(QWidget* parent)
    : QDialog(parent), dados_(std::make_unique<RowsModel>()) {
    setObjectName(QStringLiteral("TFConsultaMovFluxoCx"));
    setWindowTitle(QStringLiteral("Consulta de movimento do fluxo de caixa..."));

    auto* tudo = new QVBoxLayout(this);
    auto* f = new QGridLayout;
    tudo->addLayout(f);
    auto rotulo = [&](const QString& texto, QWidget* campo, int linha, int coluna, int largura = 1) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        f->addWidget(l, linha, coluna);
        f->addWidget(campo, linha, coluna + 1, 1, largura);
        return l;
    };
    EdCodMov = new QLineEdit(this);
    EdCodMov->setObjectName(QStringLiteral("EdCodMov"));
    EdCodMov->setMaxLength(30);
    ForcaMaiusculas(EdCodMov);
    rotulo(QStringLiteral("Cod. Mov.:"), EdCodMov, 0, 0);

    EdConta = new CampoCodigo(QStringLiteral("EdConta"), {}, {}, this);
    LblDescConta = new QLabel(this);
    LblDescConta->setObjectName(QStringLiteral("LblDescConta"));
    LblDescConta->setMinimumWidth(220);
    LblDescConta->setFrameShape(QFrame::StyledPanel);
    auto* conta = new QHBoxLayout;
    conta->addWidget(EdConta);
    conta->addWidget(LblDescConta, 1);
    f->addWidget(new QLabel(QStringLiteral("Conta:"), this), 0, 2);
    f->addLayout(conta, 0, 3, 1, 3);

    EdDescHist = new QLineEdit(this);
    EdDescHist->setObjectName(QStringLiteral("EdDescHist"));
    EdDescHist->setMaxLength(100);
    ForcaMaiusculas(EdDescHist);
    rotulo(QStringLiteral("Histórico:"), EdDescHist, 1, 0, 3);
    EdVlMov = CampoValor(QStringLiteral("EdVlMov"), 2, this);
    rotulo(QStringLiteral("Vl. movimento:"), EdVlMov, 1, 4);

    CbFiltroPeriodo = new QComboBox(this);
    CbFiltroPeriodo->setObjectName(QStringLiteral("CbFiltroPeriodo"));
    CbFiltroPeriodo->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    rotulo(QStringLiteral("Filtrar período:"), CbFiltroPeriodo, 2, 0);
    EdDtIni = CampoData(QStringLiteral("EdDtIni"), this);
    EdDtFim = CampoData(QStringLiteral("EdDtFim"), this);
    LblPeriodo = new QLabel(QStringLiteral("Período:"), this);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    LblA = new QLabel(QStringLiteral("à"), this);
    LblA->setObjectName(QStringLiteral("LblA"));
    auto* periodo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LblPeriodo, EdDtIni, LblA, EdDtFim})
        periodo->addWidget(w);
    periodo->addStretch();
    f->addLayout(periodo, 2, 2, 1, 3);
    CbOrdem = new QComboBox(this);
    CbOrdem->setObjectName(QStringLiteral("CbOrdem"));
    CbOrdem->addItems(caixa::OrdensConsultaMov());
    rotulo(QStringLiteral("Ordem:"), CbOrdem, 3, 0);
    BitBtn1 = BotaoTela(this, QStringLiteral("BitBtn1"), QStringLiteral("&Pesquisar"));
    f->addWidget(BitBtn1, 3, 2);

    GridMov = GradeTrabalho(QStringLiteral("GridMov"), dados_.get(), this);
    tudo->addWidget(GridMov, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtOk = BotaoTela(this, QStringLiteral("BtOk"), QStringLiteral("&OK"));
    BtCancela = BotaoTela(this, QStringLiteral("BtCancela"), QStringLiteral("&Cancelar"));
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancela);
    tudo->addLayout(botoes);

    Transaction& tr = FPrincipal->FbTrans;
    EdConta->setTabela(tr, QStringLiteral("TBCONTA"), QStringLiteral("CODCONTA"),
                       QStringLiteral("DESCCONTA"));
    RotuloDoCodigo(EdConta, LblDescConta, tr,
                   QStringLiteral("SELECT DESCCONTA FROM TBCONTA WHERE CODCONTA=:COD"));

    // Connected after the items were added, so filling the combo does not run the handler; exec()
    // calls it explicitly to set the starting state.
    connect(CbFiltroPeriodo, &QComboBox::currentIndexChanged, this, [this] { CbFiltroPeriodoChange(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Pesquisa(); }, this); });
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
    VigiaCampo::marcaSaidaDaTela(BtCancela);
    ComportamentoForm::instala(this);
    // The size is fixed at the layout's hint, but never below 760 by 480: a hint of 700 by 500
    // gives 760 by 500.
    setFixedSize(sizeHint().expandedTo(QSize(760, 480)));
}

TFConsultaMovFluxoCx::~TFConsultaMovFluxoCx() {
    dados_->clear(); // before the query it reads from
}

// Closes the result and leaves the filters alone. The model goes first because it holds a plain
// pointer to the query, which would dangle once qry_ is reset.
void TFConsultaMovFluxoCx::fechaLista() {
    dados_->clear();
    qry_.reset();
}

// Index 1 is "Sim", the only choice that enables the period fields. Disabled dates keep their
// values and filtro() still copies them, so filtraPeriodo is what tells whether they count.
void TFConsultaMovFluxoCx::CbFiltroPeriodoChange() {
    const bool liga = CbFiltroPeriodo->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{LblPeriodo, EdDtIni, LblA, EdDtFim})
        w->setEnabled(liga);
}

// Starts each showing from blank filters, today's date in both period fields and the first order,
// because the same instance still holds what the last use left in it.
int TFConsultaMovFluxoCx::exec() {
    fechaLista();
    EdCodMov->clear();
    EdConta->limpa();
    LblDescConta->clear();
    EdDescHist->clear();
    CbFiltroPeriodo->setCurrentIndex(0);
    EdDtIni->setDate(QDate::currentDate());
    EdDtFim->setDate(QDate::currentDate());
    EdVlMov->setValue(0);
    CbOrdem->setCurrentIndex(0);
    // Called by hand because currentIndexChanged is emitted only on a change: a combo already at 0
    // would leave the period fields as they were, enabled on the first showing.
    CbFiltroPeriodoChange();
    EdCodMov->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

caixa::FiltroMov TFConsultaMovFluxoCx::filtro() const {
    caixa::FiltroMov f;
    f.codMov = EdCodMov->text().trimmed();
    f.conta = EdConta->texto();
    f.descHistorico = EdDescHist->text();
    f.valor = Money(EdVlMov->value());
    f.filtraPeriodo = CbFiltroPeriodo->currentIndex() == 1;
    f.inicio = EdDtIni->date();
    f.fim = EdDtFim->date();
    // The combo index is cast straight to the enum, so the texts of caixa::OrdensConsultaMov()
    // must stay in the order of the enum's values. With nothing selected the index is -1, which
    // max turns into 0.
    f.ordem = static_cast<caixa::FiltroMov::Ordem>(std::max(0, CbOrdem->currentIndex()));
    return f;
}

// Replaces the result with that of the current filters, then lays out the grid anew, since the
// columns belong to the query just opened. With rows the focus goes to the first one; without rows
// it returns to the code field.
bool TFConsultaMovFluxoCx::Pesquisa() {
    fechaLista();
    const auto [sql, params] = caixa::SqlConsultaMov(filtro());
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    auto q = std::make_unique<Query>(tr, sql);
    for (const auto& [nome, valor] : params)
        q->setParam(nome, valor);
    q->open();
    // The query becomes the member only after it has opened. If open() throws, qry_ stays empty
    // and the list stays closed, as fechaLista left it.
    qry_ = std::move(q);
    dados_->setQuery(qry_.get());
    dados_->fetchAll();
    for (int c = 0; c < dados_->columnCount(); ++c)
        GridMov->setColumnHidden(c, true);
    // Target position of the next visible column. It advances only for fields that were found, so
    // a missing one leaves no gap: without DESCMOV, VLMOV lands at position 2 instead of 3. The
    // visual index is looked up on each pass because earlier moves shift the other sections.
    int posicao = 0;
    for (const Coluna& c : kColunas) {
        const int coluna = dados_->columnOf(QLatin1String(c.campo));
        if (coluna < 0) continue;
        GridMov->setColumnHidden(coluna, false);
        dados_->setHeader(coluna, QString::fromUtf8(c.titulo));
        GridMov->horizontalHeader()->moveSection(GridMov->horizontalHeader()->visualIndex(coluna), posicao++);
    }
    for (const char* campo : {"VLMOV", "SALDOCONTA"}) {
        const int coluna = dados_->columnOf(QLatin1String(campo));
        dados_->setFormatter(coluna, [](const QVariant& v) { return FormataValor(v); });
    }
    if (dados_->rowCount() > 0) {
        PosicionaLinha(GridMov, 0);
        GridMov->setFocus(Qt::OtherFocusReason);
        tr.commitRetaining();
        return true;
    }
    Messages::plain(this, QStringLiteral("Pesquisa não obteve resultados."));
    EdCodMov->setFocus(Qt::OtherFocusReason);
    return false;
}

// Checks the cursor against the row count before reading, so an empty or closed list yields no
// code even when the dialog was accepted with OK.
std::optional<QString> TFConsultaMovFluxoCx::QryPesqMovCODMOV() const {
    const int linha = LinhaAtual(GridMov);
    if (linha < 0 || linha >= dados_->rowCount()) return std::nullopt;
    return Field(dados_->value(linha, QStringLiteral("CODMOV"))).asText();
}

void TFConsultaMovFluxoCx::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

TFConsultaMovFluxoCx* FConsultaMovFluxoCx() {
    // The dialog is a child of the main window, which deletes it. The QPointer then turns null
    // instead of dangling, and a later call would create a new dialog.
    static QPointer<TFConsultaMovFluxoCx> unica;
    if (!unica) unica = new TFConsultaMovFluxoCx(FPrincipal);
    return unica;
}

std::optional<QString> EscolheMovimentoCaixa() {
    TFConsultaMovFluxoCx* tela = FConsultaMovFluxoCx();
    if (tela->exec() != QDialog::Accepted) return std::nullopt;
    // Reads after exec() has returned; this works because the rows are cleared on the next exec()
    // or Pesquisa(), not on closing.
    return tela->QryPesqMovCODMOV();
}

} // namespace velmora
