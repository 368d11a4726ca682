/*
 * Lets the user enter or change one item of an order, with its price, percentages and optional
 * colour and size rows. Leaving the code field loads the product from the main transaction, and
 * leaving a value field recomputes the total and the discount preview. Colour and size rows are
 * kept in grade_, over the local transaction, and their sum replaces the typed quantity. Gravar
 * validates and stores the item, then clears the dialog for the next one or closes it after a
 * change. The flag ocupado_ suspends the field exits while code moves the focus or shows a box.
 * PreparaInclusao or PreparaAlteracao must run before the dialog is shown, since they supply the
 * context the calculations use.
 */
#include "orders/TFLancaItemPed.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/TFPesqPro.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

using pedidos::CampoItem;

namespace {

// Dialog heights without and with the colour and size panel; mostraGrade switches between them.
constexpr int AlturaSemGrade = 275;
constexpr int AlturaComGrade = 474;

QString tresCasas(Money valor) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.toDouble(), 'f', 3);
}

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Qt makes the push buttons of a dialog auto-default, so Enter could press one. Here Enter has
    // to move to the next field instead, as keyPressEvent does.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFLancaItemPed::TFLancaItemPed(Transaction& principal, Transaction& local, QWidget* parent)
    : QDialog(parent), principal_(principal), local_(local), grade_(local) {
    setObjectName("TFLancaItemPed");
    setWindowTitle(QStringLiteral("Inclusão de ítens no pedido..."));
    setModal(true);

    LblNomeRep = new QGroupBox(this);
    LblNomeRep->setObjectName("LblNomeRep");
    EdCodPro = campo(this, "EdCodPro");
    EdCodPro->setMaxLength(20);
    QPalette vermelho = EdCodPro->palette();
    vermelho.setColor(QPalette::Text, Qt::red);
    EdCodPro->setPalette(vermelho);
    BtPesqPro = botao(this, "BtPesqPro", QStringLiteral("..."));
    // Without a focus policy a click on "..." leaves the focus in the code field, so opening the
    // search does not count as leaving that field.
    BtPesqPro->setFocusPolicy(Qt::NoFocus);
    DBText1 = new QLabel(this);
    DBText1->setObjectName("DBText1");
    DBText2 = new QLabel(this);
    DBText2->setObjectName("DBText2");
    EdQtd = campo(this, "EdQtd");
    CbAltPreco = new QComboBox(this);
    CbAltPreco->setObjectName("CbAltPreco");
    CbAltPreco->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    CbAltPreco->setToolTip(
        QStringLiteral("Escolha 'SIM' para manipular o preço do produto (Caso mude para SIM o "
                       "ítem não levará desconto)"));
    EdVlUnitario = campo(this, "EdVlUnitario");
    EdDescItem = campo(this, "EdDescItem");
    EdPercIpi = campo(this, "EdPercIpi");
    EdPercSt = campo(this, "EdPercSt");
    EdTotalItem = campo(this, "EdTotalItem");
    EdTotalItem->setReadOnly(true);
    // The total is computed, so it stays out of the focus chain and Enter skips from the field
    // before it to the one after it.
    EdTotalItem->setFocusPolicy(Qt::NoFocus);
    LblVlLiqPro = new QLabel(QStringLiteral("0,00"), this);
    LblVlLiqPro->setObjectName("LblVlLiqPro");
    LblVlLiquidoView = new QLabel(QStringLiteral("0,00"), this);
    LblVlLiquidoView->setObjectName("LblVlLiquidoView");
    LblVlLiquidoDesctoView = new QLabel(QStringLiteral("0,00"), this);
    LblVlLiquidoDesctoView->setObjectName("LblVlLiquidoDesctoView");
    BtGravar = botao(this, "BtGravar", QStringLiteral("[F5] &Gravar"));
    BtCancelar = botao(this, "BtCancelar", QStringLiteral("[ESC] &Cancelar"));
    VigiaCampo::marcaSaidaDaTela(BtCancelar);

    auto* campos = new QGridLayout(LblNomeRep);
    auto rotulo = [&](const QString& t, int l, int c) { campos->addWidget(new QLabel(t, LblNomeRep), l, c); };
    rotulo(QStringLiteral("Cód.:"), 0, 0);
    auto* linhaCod = new QHBoxLayout;
    linhaCod->addWidget(EdCodPro);
    linhaCod->addWidget(BtPesqPro);
    campos->addLayout(linhaCod, 0, 1);
    campos->addWidget(DBText1, 0, 2, 1, 4);
    rotulo(QStringLiteral("Und:"), 0, 6);
    campos->addWidget(DBText2, 0, 7);
    rotulo(QStringLiteral("Qtd.:"), 1, 0);
    campos->addWidget(EdQtd, 1, 1);
    rotulo(QStringLiteral("Alt:"), 1, 2);
    campos->addWidget(CbAltPreco, 1, 3);
    rotulo(QStringLiteral("Valor"), 1, 4);
    campos->addWidget(EdVlUnitario, 1, 5);
    rotulo(QStringLiteral("Desc(%)"), 1, 6);
    campos->addWidget(EdDescItem, 1, 7);
    rotulo(QStringLiteral("IPI(%)"), 2, 0);
    campos->addWidget(EdPercIpi, 2, 1);
    rotulo(QStringLiteral("ST(%)"), 2, 2);
    campos->addWidget(EdPercSt, 2, 3);
    rotulo(QStringLiteral("Total"), 2, 4);
    campos->addWidget(EdTotalItem, 2, 5);
    rotulo(QStringLiteral("Vl. Liq"), 2, 6);
    campos->addWidget(LblVlLiqPro, 2, 7);

    auto* previa = new QGroupBox(QStringLiteral("VALOR PRÉVIO COM DESCONTOS PROGRESSIVOS"), this);
    auto* lp = new QHBoxLayout(previa);
    lp->addWidget(new QLabel(QStringLiteral("Vl. Liquido:"), previa));
    lp->addWidget(LblVlLiquidoView);
    lp->addWidget(new QLabel(QStringLiteral("Vl. Liquido c/ Desconto:"), previa));
    lp->addWidget(LblVlLiquidoDesctoView);

    // The colour and size panel.
    PlGrade = new QGroupBox(QStringLiteral("Grade do ítem"), this);
    PlGrade->setObjectName("PlGrade");
    CbCor = new QComboBox(PlGrade);
    CbCor->setObjectName("CbCor");
    CbTam = new QComboBox(PlGrade);
    CbTam->setObjectName("CbTam");
    EdQtdGr = campo(PlGrade, "EdQtdGr");
    BtIncluirGr = botao(PlGrade, "BtIncluirGr", QStringLiteral("&Incluir"));
    BtExcluirGr = botao(PlGrade, "BtExcluirGr", QStringLiteral("&Excluir"));
    GridGrade = new QTableWidget(0, 3, PlGrade);
    GridGrade->setObjectName("GridGrade");
    GridGrade->setHorizontalHeaderLabels(
        {QStringLiteral("Cor:"), QStringLiteral("Tamanho:"), QStringLiteral("Qtd.:")});
    GridGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    GridGrade->verticalHeader()->hide();
    GridGrade->horizontalHeader()->setStretchLastSection(true);
    // The table would otherwise see Delete and F2 first; the filter turns them into removing a row
    // and opening the quantity editor.
    GridGrade->installEventFilter(this);
    cxLabel2 = new QLabel(QStringLiteral("[F2] - Altera quantidade da grade."), PlGrade);
    cxLabel2->setObjectName("cxLabel2");
    PlQtdGr = new QWidget(PlGrade);
    PlQtdGr->setObjectName("PlQtdGr");
    LblCorAlt = new QLabel(PlQtdGr);
    LblCorAlt->setObjectName("LblCorAlt");
    LblTamAlt = new QLabel(PlQtdGr);
    LblTamAlt->setObjectName("LblTamAlt");
    EdQtdGrAlt = campo(PlQtdGr, "EdQtdGrAlt");
    BtConfirmaAlt = botao(PlQtdGr, "BtConfirmaAlt", QStringLiteral("Confirmar alteração"));
    BtCancelaAlt = botao(PlQtdGr, "BtCancelaAlt", QStringLiteral("Cancelar"));
    auto* lq = new QGridLayout(PlQtdGr);
    lq->addWidget(new QLabel(QStringLiteral("Cor:"), PlQtdGr), 0, 0);
    lq->addWidget(LblCorAlt, 0, 1);
    lq->addWidget(new QLabel(QStringLiteral("Tam.:"), PlQtdGr), 1, 0);
    lq->addWidget(LblTamAlt, 1, 1);
    lq->addWidget(new QLabel(QStringLiteral("Qtd.:"), PlQtdGr), 2, 0);
    lq->addWidget(EdQtdGrAlt, 2, 1);
    lq->addWidget(BtConfirmaAlt, 3, 0);
    lq->addWidget(BtCancelaAlt, 3, 1);
    PlQtdGr->hide();
    auto* lg = new QGridLayout(PlGrade);
    lg->addWidget(new QLabel(QStringLiteral("Cor:"), PlGrade), 0, 0);
    lg->addWidget(CbCor, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("Tam:"), PlGrade), 0, 2);
    lg->addWidget(CbTam, 0, 3);
    lg->addWidget(new QLabel(QStringLiteral("Qtd.:"), PlGrade), 0, 4);
    lg->addWidget(EdQtdGr, 0, 5);
    lg->addWidget(BtIncluirGr, 0, 6);
    lg->addWidget(BtExcluirGr, 0, 7);
    lg->addWidget(GridGrade, 1, 0, 1, 8);
    // The quantity editor shares the grid cell of the list. AbreQtdGrade and FechaQtdGrade swap
    // which of the two is visible.
    lg->addWidget(PlQtdGr, 1, 0, 1, 8);
    lg->addWidget(cxLabel2, 2, 0, 1, 8);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtGravar);
    botoes->addWidget(BtCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(LblNomeRep);
    tudo->addWidget(previa);
    tudo->addWidget(PlGrade);
    tudo->addLayout(botoes);

    // The field watchers ask this before acting. It captures this and not the value, so they see
    // ocupado_ as it is at that moment.
    auto suspenso = [this] { return ocupado_; };
    auto* vCod =
        new VigiaCampo(EdCodPro, {[this] { EdCodProExit(); }, [this] { PesquisaProduto(); }, suspenso}, this);
    Q_UNUSED(vCod);
    // These five fields feed the same calculation, so they share one exit action. They have no
    // search, hence the empty second action.
    for (QLineEdit* e : {EdQtd, EdVlUnitario, EdDescItem, EdPercIpi, EdPercSt})
        new VigiaCampo(e, {[this] { EdQtdExit(); }, {}, suspenso}, this);
    connect(BtPesqPro, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { PesquisaProduto(); }, this); });
    connect(CbAltPreco, &QComboBox::currentIndexChanged, this, [this] { CbAltPrecoChange(); });
    connect(BtGravar, &QPushButton::clicked, this, [this] { ErrorHandler::run([this] { Gravar(); }, this); });
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtIncluirGr, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { IncluirGrade(); }, this); });
    connect(BtExcluirGr, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { ExcluirGrade(); }, this); });
    connect(BtConfirmaAlt, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { ConfirmaQtdGrade(); }, this); });
    connect(BtCancelaAlt, &QPushButton::clicked, this, [this] { FechaQtdGrade(); });
    EdCodPro->installEventFilter(this);
    EdQtdGrAlt->installEventFilter(this);
    mostraGrade(false);
}

// The size is fixed, so the height has to be set again whenever the panel appears or goes. The
// width is kept if it is above 100, else it becomes 640: a dialog 700 wide goes from 700 x 275 to
// 700 x 474 and back.
void TFLancaItemPed::mostraGrade(bool mostra) {
    PlGrade->setVisible(mostra);
    setFixedSize(width() > 100 ? width() : 640, mostra ? AlturaComGrade : AlturaSemGrade);
}

void TFLancaItemPed::foca(CampoItem campo) {
    switch (campo) {
    case CampoItem::Codigo:
        EdCodPro->setFocus();
        break;
    case CampoItem::Cor:
        CbCor->setFocus();
        break;
    case CampoItem::Quantidade:
        EdQtd->setFocus();
        break;
    case CampoItem::Valor:
        EdVlUnitario->setFocus();
        break;
    case CampoItem::ModoPreco:
        CbAltPreco->setFocus();
        break;
    }
}

// Reads a money field. Blank text counts as zero and succeeds. Text that does not parse shows a
// box, selects the field for retyping and returns false, with valor left untouched; callers then
// stop at once, so a single box appears even when several fields are wrong.
bool TFLancaItemPed::le(QLineEdit* campo, Money& valor) {
    const QString texto = campo->text().trimmed();
    if (texto.isEmpty()) {
        valor = Money();
        return true;
    }
    const std::optional<Money> lido = Money::parse(texto);
    if (lido) {
        valor = *lido;
        return true;
    }
    // The earlier value is restored, not simply cleared, so a caller that had already suspended
    // the exits keeps them suspended after the box.
    const bool antes = ocupado_;
    ocupado_ = true;
    Messages::information(this, QStringLiteral("Valor inválido!"));
    campo->setFocus();
    campo->selectAll();
    ocupado_ = antes;
    return false;
}

void TFLancaItemPed::PreparaInclusao(const ContextoItem& contexto) {
    contexto_ = contexto;
    inclusao_ = true;
    gravou_ = false;
    LblNomeRep->setTitle(QStringLiteral("%1 - %2").arg(contexto.codRep).arg(contexto.nomeRep));
    // Has to come before limpaParaProximo, which redraws the list from grade_ and would otherwise
    // show the rows of the item before.
    grade_.Limpa();
    limpaParaProximo();
    EdCodPro->setEnabled(true);
    BtPesqPro->setEnabled(true);
}

// Brings the fields back to an empty item, both when an inclusion starts and after each save in
// one. The IPI and ST fields are not touched, because EdCodProExit fills them from the context
// once the next product is found.
void TFLancaItemPed::limpaParaProximo() {
    ocupado_ = true;
    EdQtd->setEnabled(true);
    EdQtd->setText(tresCasas(Money(1.0)));
    EdVlUnitario->setText(QStringLiteral("0,00"));
    EdDescItem->setText(QStringLiteral("0,00"));
    EdTotalItem->setText(QStringLiteral("0,00"));
    CbAltPreco->setCurrentIndex(0);
    EdVlUnitario->setEnabled(false);
    EdCodPro->clear();
    DBText1->clear();
    DBText2->clear();
    produtoAberto_ = false;
    temGrade_ = false;
    prVendaOld_ = Money();
    for (QLabel* l : {LblVlLiqPro, LblVlLiquidoView, LblVlLiquidoDesctoView})
        l->setText(QStringLiteral("0,00"));
    CbCor->clear();
    CbTam->clear();
    atualizaLista();
    mostraGrade(false);
    EdCodPro->setFocus();
    ocupado_ = false;
}

// Loads a stored item for changing. The item comes from TBITEMPEDTMP in the local transaction,
// while description, unit and list price come from the main one. Exits stay suspended during the
// loading, so that half-filled fields are not calculated.
void TFLancaItemPed::PreparaAlteracao(const ContextoItem& contexto, const QString& codPro) {
    contexto_ = contexto;
    inclusao_ = false;
    gravou_ = false;
    ocupado_ = true;
    LblNomeRep->setTitle(QStringLiteral("%1 - %2").arg(contexto.codRep).arg(contexto.nomeRep));
    Query q(local_, "SELECT * FROM TBITEMPEDTMP WHERE CODPRO=:CODPRO");
    q.setParam("CODPRO", codPro);
    q.open();
    const std::optional<pedidos::ProdutoItem> produto =
        pedidos::LeProdutoItem(principal_, contexto.codRep, codPro);
    EdCodPro->setText(codPro);
    produtoAberto_ = produto.has_value();
    DBText1->setText(produto ? produto->descPro : QString());
    DBText2->setText(produto ? produto->unPro : QString());
    EdQtd->setText(tresCasas(q["QTDPRO"].asMoney()));
    EdVlUnitario->setText(TruncaDecimais(2, q["PRALTERADO"].asMoney()).toString());
    // The preview needs a list price. If the product is no longer found for this codRep, the gross
    // price stored with the item stands in for it.
    prVendaOld_ = produto ? produto->prVenda : TruncaDecimais(2, q["PRBRUTO"].asMoney());
    EdPercIpi->setText(TruncaDecimais(2, q["PERCIPI"].asMoney()).toString());
    EdPercSt->setText(TruncaDecimais(2, q["PERCSUBTRIBUT"].asMoney()).toString());
    EdDescItem->setText(TruncaDecimais(2, q["PERCDESCTO"].asMoney()).toString());
    EdTotalItem->setText(TruncaDecimais(2, q["TOTAL"].asMoney()).toString());
    CbAltPreco->setCurrentIndex(q["ALTEROUVALOR"].asInt() != 0 ? 1 : 0);
    carregaCoresTamanhos();
    grade_.CopiaDoItem(codPro);
    const bool comLinhas = !grade_.Vazia();
    // carregaCoresTamanhos has just set temGrade_ from the product's lists. An item with stored
    // rows counts as having a grade even when those lists are now empty.
    temGrade_ = temGrade_ || comLinhas;
    atualizaLista();
    mostraGrade(comLinhas);
    // With rows, the quantity is their sum and can be changed just through them.
    EdQtd->setEnabled(!comLinhas);
    ocupado_ = false;
    // Recomputes total and preview from the loaded fields, so the stored total put in above is
    // replaced by the calculated one.
    EdQtdExit();
    EdCodPro->setEnabled(false);
    BtPesqPro->setEnabled(false);
    EdVlUnitario->setEnabled(CbAltPreco->currentIndex() == 1);
    ocupado_ = true;
    // The focus goes to the first field open for editing. An item with rows and the price mode at
    // "Não" has both quantity and price locked, so it starts on the price mode.
    if (EdQtd->isEnabled())
        EdQtd->setFocus();
    else if (EdVlUnitario->isEnabled())
        EdVlUnitario->setFocus();
    else
        CbAltPreco->setFocus();
    ocupado_ = false;
}

// An inclusion keeps the dialog open after each save, so true means that at least one item was
// stored, even if the user then left with Cancel.
bool TFLancaItemPed::Inclui(const ContextoItem& contexto) {
    PreparaInclusao(contexto);
    exec();
    return gravou_;
}

bool TFLancaItemPed::Altera(const ContextoItem& contexto, const QString& codPro) {
    PreparaAlteracao(contexto, codPro);
    exec();
    return gravou_;
}

void TFLancaItemPed::carregaCoresTamanhos() {
    const pedidos::CoresTamanhos ct =
        pedidos::LeCoresTamanhos(principal_, contexto_.codRep, EdCodPro->text().trimmed());
    CbCor->clear();
    CbTam->clear();
    // The blank first entry keeps a colour or size from being preselected; the user has to pick
    // one.
    CbCor->addItem(QString());
    CbCor->addItems(ct.cores);
    CbTam->addItem(QString());
    CbTam->addItems(ct.tamanhos);
    EdQtdGr->setText(tresCasas(Money(1.0)));
    temGrade_ = ct.temGrade();
}

// Opens the product search for the current codRep, which CodRepPesqPro has to hold before the
// search is made. The chosen code is just written into the field; EdCodProExit loads the product
// when the field is left. An item being changed has its code locked, so the search does not open
// for it.
void TFLancaItemPed::PesquisaProduto() {
    if (!EdCodPro->isEnabled()) return;
    ocupado_ = true;
    CodRepPesqPro = contexto_.codRep;
    TFPesqPro pesquisa(this);
    const bool ok = pesquisa.exec() == QDialog::Accepted && !pesquisa.QryProCODPRO().isEmpty();
    if (ok) EdCodPro->setText(pesquisa.QryProCODPRO());
    EdCodPro->setFocus();
    ocupado_ = false;
}

// Loads the product typed in the code field, fills the defaults and decides whether the item uses
// the colour and size panel. A blank code just clears the product, without a message, so the user
// can pass through the field.
void TFLancaItemPed::EdCodProExit() {
    const QString codPro = EdCodPro->text().trimmed();
    if (codPro.isEmpty()) {
        produtoAberto_ = false;
        DBText1->clear();
        DBText2->clear();
        return;
    }
    ocupado_ = true;
    CbAltPreco->setCurrentIndex(0);
    // Set directly because selecting index 0 emits no change signal when it is already selected,
    // and CbAltPrecoChange would then not run.
    EdVlUnitario->setEnabled(false);
    std::optional<pedidos::ProdutoItem> produto;
    try {
        produto = pedidos::LeProdutoItem(principal_, contexto_.codRep, codPro);
        // Rows entered for the product before must not follow to this one. If the read above
        // throws, they are kept.
        if (inclusao_) grade_.Limpa();
    } catch (const std::exception& e) {
        Messages::error(this,
                        QStringLiteral("Problemas ao tentar localizar informações do produto. \rDescrição do "
                                       "erro: ") +
                            QString::fromUtf8(e.what()));
        // Cleared before rethrowing, or the field exits would stay suspended after the failure.
        ocupado_ = false;
        throw;
    }
    produtoAberto_ = produto.has_value();
    if (!produto) {
        DBText1->clear();
        DBText2->clear();
        Messages::information(this, QStringLiteral("Código do produto não encontrado para a representada!"));
        if (inclusao_)
            EdCodPro->setFocus();
        else
            foca(EdQtd->isEnabled() ? CampoItem::Quantidade : CampoItem::ModoPreco);
        ocupado_ = false;
        return;
    }
    DBText1->setText(produto->descPro);
    DBText2->setText(produto->unPro);
    // An order without IPI starts at "0,00" whatever rate the context carries.
    EdPercIpi->setText(contexto_.semIpi ? QStringLiteral("0,00")
                                        : TruncaDecimais(2, contexto_.fatIpi).toString());
    EdPercSt->setText(TruncaDecimais(2, contexto_.fatSubTrib).toString());
    EdVlUnitario->setText(produto->prVenda.toString());
    prVendaOld_ = produto->prVenda;
    if (inclusao_) EdQtd->setText(tresCasas(Money(1.0)));
    ocupado_ = false;
    // With an inclusion this calculates for a quantity of 1. If the product has a grade, that 1
    // stays in the locked field until the first row change, when VerificaQtdGr puts the sum there.
    EdQtdExit();
    carregaCoresTamanhos();
    atualizaLista();
    ocupado_ = true;
    // temGrade_ was set by carregaCoresTamanhos just above, so this choice has to follow it.
    // Without a grade the quantity is typed; with one it is locked and the focus skips to the
    // price mode.
    if (!temGrade_) {
        mostraGrade(false);
        EdQtd->setEnabled(true);
        EdQtd->setFocus();
    } else {
        mostraGrade(true);
        EdQtd->setEnabled(false);
        CbAltPreco->setFocus();
    }
    ocupado_ = false;
}

void TFLancaItemPed::CbAltPrecoChange() {
    EdVlUnitario->setEnabled(CbAltPreco->currentIndex() == 1);
}

// Recomputes the derived values from the five editable fields: total and net value from
// CalculaValoresDialogo, then the preview from CalculaPrevia. If one field does not parse, nothing
// is recalculated and the earlier results stay on screen.
void TFLancaItemPed::EdQtdExit() {
    Money qtd, preco, desc, ipi, st;
    if (!le(EdQtd, qtd) || !le(EdVlUnitario, preco) || !le(EdDescItem, desc) || !le(EdPercIpi, ipi) ||
        !le(EdPercSt, st))
        return;
    const pedidos::ValoresDialogo v = pedidos::CalculaValoresDialogo(qtd, preco, desc, ipi, st);
    EdTotalItem->setText(v.total.toString());
    LblVlLiqPro->setText(v.vlLiq.toString());
    pedidos::ItemPrevia item;
    // The preview gets both the list price and the typed one, with this flag telling whether the
    // price mode stands at "Sim".
    item.precoDigitado = CbAltPreco->currentIndex() == 1;
    item.prVenda = prVendaOld_;
    item.vlUnitario = preco;
    item.descItem = desc;
    item.qtd = qtd;
    item.percIpi = ipi;
    item.percSt = st;
    // The preview divides by the quantity; with none there is nothing to show yet.
    if (qtd <= Money()) {
        LblVlLiquidoView->setText(QStringLiteral("0,00"));
        LblVlLiquidoDesctoView->setText(QStringLiteral("0,00"));
        return;
    }
    const pedidos::Previa p =
        pedidos::CalculaPrevia(contexto_.pedido, item, contexto_.ipiPedido, contexto_.subsTribPedido);
    LblVlLiquidoView->setText(p.vlLiquido.toString());
    LblVlLiquidoDesctoView->setText(p.vlLiquidoDescto.toString());
}

// Stores the item in order: read the fields, let VerificaItem refuse, write, then notify. A
// refusal names the field to correct, and the dialog stays open with what was typed.
void TFLancaItemPed::Gravar() {
    pedidos::ItemDigitado item;
    item.inclusao = inclusao_;
    item.codRep = contexto_.codRep;
    item.codPro = EdCodPro->text().trimmed();
    item.precoDigitado = CbAltPreco->currentIndex() == 1;
    item.prVendaOld = prVendaOld_;
    // The fields are read again because F5 can arrive while the cursor is still in one of them,
    // before its exit has run.
    if (!le(EdQtd, item.qtd) || !le(EdVlUnitario, item.preco) || !le(EdDescItem, item.descItem) ||
        !le(EdPercIpi, item.percIpi) || !le(EdPercSt, item.percSt))
        return;
    ocupado_ = true;
    const std::optional<pedidos::RecusaItem> recusa =
        pedidos::VerificaItem(principal_, local_, item, contexto_.qtdMultipla);
    if (recusa) {
        if (recusa->aviso)
            Messages::warning(this, recusa->mensagem);
        else
            Messages::information(this, recusa->mensagem);
        foca(recusa->campo);
        ocupado_ = false;
        return;
    }
    // Released before the write, so an exception from GravaItem does not leave the field exits
    // suspended. gravou_ is set after it, so a failed write does not count as saved.
    ocupado_ = false;
    pedidos::GravaItem(principal_, local_, item);
    gravou_ = true;
    for (QLabel* l : {LblVlLiqPro, LblVlLiquidoView, LblVlLiquidoDesctoView})
        l->setText(QStringLiteral("0,00"));
    emit itemGravado(item.codPro);
    // An inclusion goes on to the next item; a change is finished and closes the dialog.
    if (inclusao_)
        limpaParaProximo();
    else
        accept();
}

// --- the colour and size panel ---

void TFLancaItemPed::atualizaLista() {
    // Rebuilds the whole list from grade_, which holds the rows; the table is just their display.
    // The table owns its cells and deletes the ones that setItem replaces.
    const std::vector<pedidos::LinhaGrade> linhas = grade_.Linhas();
    GridGrade->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        GridGrade->setItem(i, 0, new QTableWidgetItem(linhas[i].cor));
        GridGrade->setItem(i, 1, new QTableWidgetItem(linhas[i].tamanho));
        GridGrade->setItem(i, 2, new QTableWidgetItem(tresCasas(linhas[i].qtd)));
    }
}

// Has to run after each change of the rows. Rows of 2 and 3 put "5,000" in the quantity, and
// EdQtdExit then recalculates total and preview with it.
void TFLancaItemPed::VerificaQtdGr() {
    EdQtd->setText(tresCasas(grade_.Soma()));
    EdQtdExit();
}

// Adds a row of colour, size and quantity. grade_ judges the input; a missing quantity or colour
// and size returns early with the typed values kept, so the user can complete them.
void TFLancaItemPed::IncluirGrade() {
    Money qtd;
    if (!le(EdQtdGr, qtd)) return;
    const pedidos::ResultadoGrade r = grade_.Inclui(CbCor->currentText(), CbTam->currentText(), qtd);
    ocupado_ = true;
    const QString atencao = QStringLiteral("Atenção!");
    switch (r) {
    case pedidos::ResultadoGrade::QtdInvalida:
        Messages::warning(this, QStringLiteral("Informe a quantidade da grade!"), atencao);
        EdQtdGr->setFocus();
        ocupado_ = false;
        return;
    case pedidos::ResultadoGrade::SemCorTamanho:
        Messages::warning(this, QStringLiteral("Informe Cor/Tamanho da grade!"), atencao);
        CbCor->setFocus();
        ocupado_ = false;
        return;
    // A repeated row is reported but then treated like an added one: the quantity goes back to 1
    // and the focus to the colour, ready for the next row.
    case pedidos::ResultadoGrade::Repetida:
        Messages::warning(this, QStringLiteral("Grade já inclusa na para o ítem!"), atencao);
        break;
    case pedidos::ResultadoGrade::Incluida:
        break;
    }
    EdQtdGr->setText(tresCasas(Money(1.0)));
    atualizaLista();
    CbCor->setFocus();
    ocupado_ = false;
    VerificaQtdGr();
}

void TFLancaItemPed::ExcluirGrade() {
    const int linha = GridGrade->currentRow();
    // currentRow is -1 when no row is selected, as with an empty list, so the button and the
    // Delete key then do nothing.
    if (linha < 0 || linha >= GridGrade->rowCount()) return;
    grade_.Exclui(GridGrade->item(linha, 0)->text(), GridGrade->item(linha, 1)->text());
    atualizaLista();
    VerificaQtdGr();
}

// Opens the editor on the selected row. The colour and size labels also serve as the key by which
// ConfirmaQtdGrade finds the row again.
void TFLancaItemPed::AbreQtdGrade() {
    const int linha = GridGrade->currentRow();
    if (linha < 0 || linha >= GridGrade->rowCount()) return;
    LblCorAlt->setText(GridGrade->item(linha, 0)->text());
    LblTamAlt->setText(GridGrade->item(linha, 1)->text());
    EdQtdGrAlt->setText(GridGrade->item(linha, 2)->text());
    // The editor takes the focus before the list goes, so that no other field
    // receives it in between and runs its exit.
    ocupado_ = true;
    PlQtdGr->show();
    EdQtdGrAlt->setFocus();
    cxLabel2->hide();
    GridGrade->hide();
    ocupado_ = false;
}

void TFLancaItemPed::ConfirmaQtdGrade() {
    Money qtd;
    if (!le(EdQtdGrAlt, qtd)) return;
    ocupado_ = true;
    // A quantity that grade_ refuses keeps the editor open for another try; the list and the
    // item's quantity are left as they were.
    if (!grade_.AlteraQtd(LblCorAlt->text(), LblTamAlt->text(), qtd)) {
        Messages::information(this, QStringLiteral("Quantidade não pode ser menor ou igual a zero(0)!"));
        EdQtdGrAlt->setFocus();
        ocupado_ = false;
        return;
    }
    ocupado_ = false;
    atualizaLista();
    VerificaQtdGr();
    FechaQtdGrade();
}

// Puts the list back in place of the editor. The list takes the focus while the editor is still
// visible, so ocupado_ has to be on: otherwise the focus-out branch of eventFilter would call this
// method again. The earlier value is restored at the end for callers that had it set.
void TFLancaItemPed::FechaQtdGrade() {
    const bool antes = ocupado_;
    ocupado_ = true;
    cxLabel2->show();
    GridGrade->show();
    GridGrade->setFocus();
    PlQtdGr->hide();
    ocupado_ = antes;
}

bool TFLancaItemPed::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == GridGrade && tecla->key() == Qt::Key_Delete) {
            ErrorHandler::run([this] { ExcluirGrade(); }, this);
            return true;
        }
        if (objeto == GridGrade && tecla->key() == Qt::Key_F2) {
            AbreQtdGrade();
            return true;
        }
        // Enter on a blank code opens the search. With a code typed, the key goes on to
        // keyPressEvent, which moves to the next field and so leaves this one.
        if (objeto == EdCodPro && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            EdCodPro->text().trimmed().isEmpty()) {
            ErrorHandler::run([this] { PesquisaProduto(); }, this);
            return true;
        }
    }
    // Leaving the quantity editor closes it without change.
    if (objeto == EdQtdGrAlt && evento->type() == QEvent::FocusOut && PlQtdGr->isVisible() && !ocupado_) {
        QWidget* novo = QApplication::focusWidget();
        // The editor stays open when the focus goes to its own two buttons, which still need it,
        // or out of this dialog, as when the user switches to another window and no widget here
        // has the focus.
        if (novo && novo != BtConfirmaAlt && novo != BtCancelaAlt && isAncestorOf(novo) && novo != EdQtdGrAlt)
            FechaQtdGrade();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFLancaItemPed::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F5:
        ErrorHandler::run([this] { Gravar(); }, this);
        return;
    // Escape backs out one level at a time: with the quantity editor open it closes just that, and
    // a second press leaves the dialog.
    case Qt::Key_Escape:
        if (PlQtdGr->isVisible())
            FechaQtdGrade();
        else
            reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Replaces the dialog's usual Enter handling, so the user can walk through the fields with
        // Enter, each exit running on the way.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace velmora
