/*
 * Runs the sales order screen, where an order is included, altered, deleted or cloned. The order
 * being edited lives in a working copy reached through PedidoTrabalho: header field exits write to
 * it with AtzChavePed, and CalculaTudo recomputes it and rebuilds the totals and item list from
 * it. Confirmar alone takes it further, through ConfirmaPedido, after Verifica has passed it.
 * HabDesab empties fields and working copy, so it has to run before an order is loaded, not after.
 * While suspenso_ is true, fields can be filled by code without the change handlers recalculating
 * or storing a half-filled header.
 */
#include "orders/TFManuPed.h"

#include "core/Auxiliar.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "orders/PedidoTrabalho.h"
#include "orders/TFLancaItemPed.h"
#include "registries/TFCadCliente.h"
#include "registries/TFPesCliGen.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/LarguraCampos.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString NaoHabilitado = QStringLiteral("Usuário não habilitado para essa operação.");
const QString CaptionGrupo = QStringLiteral("MÓDULO DE PEDIDOS DE VENDA");
// The blinking in monta swaps this caption for blanks, and piscaObsInterna puts it back when the
// blinking stops.
const QString CaptionObsInterna = QStringLiteral("Observa&ções Internas");
const QString TituloAltera = QStringLiteral("Pedidos de venda (ALTERAÇÃO)");
const QString GrupoAltera = QStringLiteral("MÓDULO DE PEDIDO DE VENDAS (ALTERAÇÃO)");

// The ceilings of the manufacturer last chosen: they hold for the whole run of the
// program, also when the screen is closed and opened again.
std::array<Money, 8> maxDescontos{};

// One place for how amounts are written on the screen, so that labels, fields and list cells show
// the same text for the same value.
QString valor(Money m) {
    return m.toString();
}

} // namespace

// Widgets are built first because the steps after it write to them. The question is asked only
// when a pending order exists. A yes loads it and recomputes; a no, or nothing pending, goes
// through HabDesab(false), which calls LimpaTrabalho, so a declined order is not offered again
// from the working copy of this screen.
TFManuPed::TFManuPed(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFManuPed"), QStringLiteral("Manutenção de pedidos..."),
                   Estilo::Maximizada(), parent) {
    monta();
    ErrorHandler::run(
        [this] {
            FatIPIRep = Money();
            FatSubTrib = Money();
            recarregaListas();
            pedidos::PedidoTrabalho trabalho(FPrincipal->FbTrans, trLocal());
            if (trabalho.ExistePedidoPendente() &&
                Messages::question(this, QStringLiteral("Existe um pedido pendente deseja recuperá-lo?"))) {
                RecuperaPedido();
                CalculaTudo();
                AtzChavePed();
            } else {
                HabDesab(false);
            }
        },
        this);
}

// The transaction holding the order under edit, including TBITEMPEDTMP, which recarregaItens
// reads. Registered data such as clients and manufacturers is read through FPrincipal->FbTrans
// instead, so the two must not be swapped when a query is added.
Transaction& TFManuPed::trLocal() const {
    return FPrincipal->FbTransLoc;
}

// The permission code of a screen mode: a prefix chosen by EdicaoCampo followed by the numeric
// value of the mode. Renumbering ModoCadastro would therefore change which permissions are asked
// for.
QString TFManuPed::opcao(ModoCadastro modo) const {
    return (FPrincipal->EdicaoCampo == 1 ? QStringLiteral("02.01.01.0") : QStringLiteral("07.01.01.0")) +
           QString::number(int(modo));
}

// The permission code of an item operation, with n being 1 to include, 2 to alter and 3 to delete.
QString TFManuPed::opcaoItem(int n) const {
    // Include, alter and delete an item: 5..7 in the office, 4..6 in the field.
    const int base = FPrincipal->EdicaoCampo == 1 ? 3 : 4;
    return (FPrincipal->EdicaoCampo == 1 ? QStringLiteral("02.01.01.0") : QStringLiteral("07.01.01.0")) +
           QString::number(base + n);
}

// Returns true when the user lacks the permission, and the user has been told by then, so callers
// just return. The flag alerta picks a warning with its own title instead of a plain information
// box.
bool TFManuPed::recusa(const QString& codigo, bool alerta) {
    if (FPrincipal->OpcaoUsuario(codigo)) return false;
    if (alerta)
        Messages::warning(this, NaoHabilitado, QStringLiteral("Alerta!"));
    else
        Messages::information(this, NaoHabilitado);
    return true;
}

// Builds the widgets, then the shortcuts and timers, and connects the handlers last. The order
// matters near the end: the event filter goes to the children that exist at that moment, so a
// widget created after that loop would not react to "+" and "-".
void TFManuPed::monta() {
    auto* raiz = new QVBoxLayout(this);
    GrupoCab = new QGroupBox(CaptionGrupo, this);
    auto* g = new QGridLayout(GrupoCab);
    auto rotulo = [&](const QString& t, int l, int c) { g->addWidget(new QLabel(t, GrupoCab), l, c); };
    auto combo = [&](const char* nome) {
        auto* c = new QComboBox(GrupoCab);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    auto edit = [&](const char* nome) {
        auto* e = new QLineEdit(GrupoCab);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    auto label = [&](const char* nome) {
        auto* l = new QLabel(QStringLiteral("0,00"), GrupoCab);
        l->setObjectName(QLatin1String(nome));
        return l;
    };

    rotulo(QStringLiteral("Rep.:"), 0, 0);
    g->addWidget(CbRep = combo("CbRep"), 0, 1);
    rotulo(QStringLiteral("IPI(%):"), 0, 2);
    g->addWidget(LblIpi = label("LblIpi"), 0, 3);
    rotulo(QStringLiteral("ST(%):"), 0, 4);
    g->addWidget(LblSt = label("LblSt"), 0, 5);
    CbTpComRep = combo("CbTpComRep");
    CbTpComRep->addItems({QStringLiteral("Faturamento"), QStringLiteral("Liquidez")});
    EdFatComRep = edit("EdFatComRep");
    g->addWidget(CbTpComRep, 0, 6);
    g->addWidget(EdFatComRep, 0, 7);

    rotulo(QStringLiteral("Cliente:"), 1, 0);
    g->addWidget(EdCliente = edit("EdCliente"), 1, 1);
    // Accepts digits or nothing at all. An empty field has to stay allowed because saiCliente
    // treats it as removing the client from the order.
    EdCliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdCliente));
    BtPesqCliente = new QToolButton(GrupoCab);
    BtPesqCliente->setObjectName(QStringLiteral("BtPesqCliente"));
    BtPesqCliente->setText(QStringLiteral("..."));
    // Without focus policy, a click on the button leaves the focus in EdCliente, so the search
    // opens without the field being left with a half-typed code. BtCadCliente works the same way.
    BtPesqCliente->setFocusPolicy(Qt::NoFocus);
    BtCadCliente = new QToolButton(GrupoCab);
    BtCadCliente->setObjectName(QStringLiteral("BtCadCliente"));
    BtCadCliente->setText(QStringLiteral("Cad."));
    BtCadCliente->setFocusPolicy(Qt::NoFocus);
    auto* botoesCli = new QHBoxLayout;
    botoesCli->addWidget(BtPesqCliente);
    botoesCli->addWidget(BtCadCliente);
    g->addLayout(botoesCli, 1, 2);
    g->addWidget(LblNomeCli = label("LblNomeCli"), 1, 3, 1, 4);
    rotulo(QStringLiteral("Vend.:"), 2, 0);
    g->addWidget(CbVend = combo("CbVend"), 2, 1);
    CbTpComVend = combo("CbTpComVend");
    CbTpComVend->addItems({QStringLiteral("Faturamento"), QStringLiteral("Liquidez")});
    EdFatComVend = edit("EdFatComVend");
    g->addWidget(CbTpComVend, 2, 6);
    g->addWidget(EdFatComVend, 2, 7);
    rotulo(QStringLiteral("Contato:"), 2, 2);
    g->addWidget(CbContato = combo("CbContato"), 2, 3);
    CbContato->setEditable(true);
    rotulo(QStringLiteral("Cód. Talão:"), 2, 4);
    g->addWidget(EdCodTalao = edit("EdCodTalao"), 2, 5);
    rotulo(QStringLiteral("Transp.:"), 3, 0);
    g->addWidget(CbTrasp = combo("CbTrasp"), 3, 1);
    rotulo(QStringLiteral("Emissão:"), 3, 2);
    EdDtEmissao = new QDateEdit(GrupoCab);
    EdDtEmissao->setObjectName(QStringLiteral("EdDtEmissao"));
    EdDtEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(EdDtEmissao, 3, 3);
    rotulo(QStringLiteral("Cond. Pagamento:"), 3, 4);
    g->addWidget(CbCondPagto = combo("CbCondPagto"), 3, 5);
    rotulo(QStringLiteral("Frete:"), 4, 0);
    g->addWidget(CbFrete = combo("CbFrete"), 4, 1);
    // The position in the list is the value used: dadosPedido reads index 0 as CIF, HabDesab
    // selects FreteFob as an index, and AtzChavePed stores the index itself. The order of the
    // entries must match the enumeration.
    CbFrete->addItems({QStringLiteral("CIF"), QStringLiteral("FOB")});
    // Names read from their tables when the order starts: as wide as a name, not as
    // whatever the list held when the screen opened.
    for (QComboBox* lista : {CbRep, CbVend, CbContato, CbTrasp, CbCondPagto})
        LarguraCampo(lista, TipoLargura::Lista);
    rotulo(QStringLiteral("Vl. Frete:"), 4, 2);
    g->addWidget(EdVlFrete = edit("EdVlFrete"), 4, 3);
    rotulo(QStringLiteral("Vl. IPI:"), 4, 4);
    g->addWidget(EdIpi = edit("EdIpi"), 4, 5);
    rotulo(QStringLiteral("Vl. Sub. Trib.:"), 4, 6);
    g->addWidget(EdSubsTrib = edit("EdSubsTrib"), 4, 7);
    EdIpi->setReadOnly(true);
    EdSubsTrib->setReadOnly(true);

    auto* descs = new QHBoxLayout;
    descs->addWidget(new QLabel(QStringLiteral("Tp. de Descto:"), GrupoCab));
    descs->addWidget(CbDesconto = combo("CbDesconto"));
    // Index 1 means a discount by item and index 0 a discount on the total, as dadosPedido reads
    // it. The index is also what gets stored, so entries may not be reordered.
    CbDesconto->addItems({QStringLiteral("Total"), QStringLiteral("Ítem")});
    // Eight successive percentages. The position ties each field to the same position in
    // maxDescontos, in the stored percentages and in the refusal handled by focaRecusa; object
    // names count from 1, positions from 0.
    for (int i = 0; i < 8; ++i) {
        if (i > 0) descs->addWidget(new QLabel(QStringLiteral("%+"), GrupoCab));
        EdDesc[size_t(i)] = edit("");
        EdDesc[size_t(i)]->setObjectName(QStringLiteral("EdDesc%1").arg(i + 1));
        descs->addWidget(EdDesc[size_t(i)]);
    }
    descs->addWidget(new QLabel(QStringLiteral("= R$"), GrupoCab));
    descs->addWidget(EdTotalDescProgr = edit("EdTotalDescProgr"));
    EdTotalDescProgr->setReadOnly(true);
    g->addLayout(descs, 5, 0, 1, 8);

    auto* tot = new QHBoxLayout;
    auto totLbl = [&](const QString& t, const char* nome, const QString& ini) {
        tot->addWidget(new QLabel(t, GrupoCab));
        auto* l = label(nome);
        l->setText(ini);
        tot->addWidget(l);
        return l;
    };
    LblQtdItens = totLbl(QStringLiteral("Ítens:"), "LblQtdItens", QStringLiteral("0"));
    LblQuantItens = totLbl(QStringLiteral("Quant. ítem:"), "LblQuantItens", QStringLiteral("0"));
    LblTotProduto = totLbl(QStringLiteral("Tot.  Produtos:"), "LblTotProduto", QStringLiteral("0,00"));
    LblTotGeral = totLbl(QStringLiteral("Total Geral:"), "LblTotGeral", QStringLiteral("0,00"));
    CbEndCob = new QCheckBox(QStringLiteral("Imp. end. Co&brança."), GrupoCab);
    CbEndCob->setObjectName(QStringLiteral("CbEndCob"));
    tot->addWidget(CbEndCob);
    LblUltPed = totLbl(QStringLiteral("Nr. Pedido"), "LblUltPed", QString());
    // A double click on the number of the last order reopens it. QLabel has no signal for that, so
    // eventFilter catches it.
    LblUltPed->installEventFilter(this);
    g->addLayout(tot, 6, 0, 1, 8);
    raiz->addWidget(GrupoCab);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    auto* pagItens = new QWidget(Paginas);
    auto* li = new QVBoxLayout(pagItens);
    auto* botoesItem = new QHBoxLayout;
    BtnIncluirItem = BotaoTela(pagItens, QStringLiteral("BtnIncluirItem"), QStringLiteral("I&ncluir"));
    BtnAlterarItem = BotaoTela(pagItens, QStringLiteral("BtnAlterarItem"), QStringLiteral("A&lterar"));
    BtnExcluirItem = BotaoTela(pagItens, QStringLiteral("BtnExcluirItem"), QStringLiteral("E&xcluir"));
    for (auto* b : {BtnIncluirItem, BtnAlterarItem, BtnExcluirItem})
        botoesItem->addWidget(b);
    botoesItem->addWidget(new QLabel(QStringLiteral("[F5] - Grade do ítem"), pagItens));
    BtnAumenta = BotaoTela(pagItens, QStringLiteral("BtnAumenta"), QStringLiteral("+"),
                           QStringLiteral("(+)  Aumenta tela de ítens"));
    BtnPadrao = BotaoTela(pagItens, QStringLiteral("BtnPadrao"), QStringLiteral("-"),
                          QStringLiteral("( - ) Tela de itens padrão."));
    for (auto* b : {BtnAumenta, BtnPadrao}) {
        // These buttons take no focus, so the cursor stays on the item list, or wherever it was,
        // while the header is hidden or shown.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(b->sizeHint().height());
        botoesItem->addWidget(b);
    }
    connect(BtnAumenta, &QPushButton::clicked, this, [this] { GrupoCab->hide(); });
    connect(BtnPadrao, &QPushButton::clicked, this, [this] { GrupoCab->show(); });
    botoesItem->addStretch();
    li->addLayout(botoesItem);
    GridItens = new QTableWidget(pagItens);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    // The thirteen columns follow the SELECT in recarregaItens one by one. Code elsewhere relies
    // on column 0 holding the deletion mark and column 2 the product code, so a new column has to
    // be added in both places and those positions kept.
    GridItens->setColumnCount(13);
    GridItens->setHorizontalHeaderLabels({QString(), QStringLiteral("Ítem:"), QStringLiteral("Código:"),
                                          QStringLiteral("Descrição do produto:"), QStringLiteral("Und:"),
                                          QStringLiteral("Qtd.:"), QStringLiteral("Vl. Unitário:"),
                                          QStringLiteral("D/A(%):"), QStringLiteral("Pr. Liquido:"),
                                          QStringLiteral("Vl. Total:"), QStringLiteral("Vl. IPI:"),
                                          QStringLiteral("Vl. Sub. Trib.:"), QStringLiteral("Pr.Normal:")});
    // Nothing is typed into the list: items change through the item dialog, which keeps the cells
    // equal to the working copy they are read from.
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItens->setSelectionMode(QAbstractItemView::SingleSelection);
    GridItens->setAlternatingRowColors(true);
    GridItens->verticalHeader()->hide();
    // Columns fit their headers and values, as every grid; the description takes the
    // spare width.
    AjustaGrade(GridItens);
    GridItens->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    GridItens->installEventFilter(this);
    li->addWidget(GridItens, 1);
    // The grid panel follows the cursor from row to row without taking the focus. Moving between
    // columns of one row is ignored, which saves reading the same colour and size lines again.
    connect(GridItens, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (linha != anterior) ErrorHandler::run([this] { mostraGrade(false); }, this);
    });
    Paginas->addTab(pagItens, QStringLiteral("&Produtos"));
    auto* pagObs = new QWidget(Paginas);
    auto* lo = new QVBoxLayout(pagObs);
    MObs = new QPlainTextEdit(pagObs);
    MObs->setObjectName(QStringLiteral("MObs"));
    lo->addWidget(MObs);
    lo->addWidget(new QLabel(
        QStringLiteral(
            "Use [ Ctrl + Enter ] - para quebrar linha quando estiver digitando a observação do pedido."),
        pagObs));
    Paginas->addTab(pagObs, QStringLiteral("&Observações do pedido"));
    MObsInterna = new QPlainTextEdit(Paginas);
    MObsInterna->setObjectName(QStringLiteral("MObsInterna"));
    Paginas->addTab(MObsInterna, QStringLiteral("Observa&ções Internas"));
    raiz->addWidget(Paginas, 1);

    auto* botoes = new QHBoxLayout;
    BtnIncluir = BotaoTela(this, QStringLiteral("BtnIncluir"), QStringLiteral("&Incluir"));
    BtnAlterar = BotaoTela(this, QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"));
    BtnExcluir = BotaoTela(this, QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"));
    BtnConfirmar = BotaoTela(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Con&firmar"));
    BtnCancelar = BotaoTela(this, QStringLiteral("BtnCancelar"), QStringLiteral("&Cancelar"));
    BtnClonar = BotaoTela(this, QStringLiteral("BtnClonar"), QStringLiteral("Clona&r"));
    BtnSair = BotaoTela(this, QStringLiteral("BtnSair"), QStringLiteral("&Sair"));
    for (auto* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnConfirmar, BtnCancelar, BtnClonar, BtnSair})
        botoes->addWidget(b);
    botoes->addStretch();
    raiz->addLayout(botoes);
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // The key works only while the focus is inside this screen, so another open screen with its
    // own F12 is not disturbed.
    f12->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f12, &QShortcut::activated, this, [this] {
        // A shortcut bypasses the button, so the enabled state has to be tested here. Otherwise
        // F12 would confirm while the screen is idle and holds no order.
        if (BtnConfirmar->isEnabled()) ErrorHandler::run([this] { Confirmar(); }, this);
    });
    VigiaCampo::marcaSaidaDaTela(BtnCancelar);
    VigiaCampo::marcaSaidaDaTela(BtnSair);

    // The panel belongs to no layout and floats above the pages. That is why it has its own
    // background, a fixed starting size, and centraGrade to place it.
    PlGradeView = new QFrame(this);
    PlGradeView->setObjectName(QStringLiteral("PlGradeView"));
    PlGradeView->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PlGradeView->setAutoFillBackground(true);
    auto* lg = new QVBoxLayout(PlGradeView);
    lg->addWidget(new QLabel(QStringLiteral("Grade do ítem:"), PlGradeView));
    GridGradeView = new QTableWidget(PlGradeView);
    GridGradeView->setObjectName(QStringLiteral("GridGradeView"));
    GridGradeView->setColumnCount(3);
    GridGradeView->setHorizontalHeaderLabels(
        {QStringLiteral("Cor da grade:"), QStringLiteral("Tamanho:"), QStringLiteral("Qtd.:")});
    GridGradeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridGradeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridGradeView->setAlternatingRowColors(true);
    GridGradeView->verticalHeader()->hide();
    AjustaGrade(GridGradeView);
    lg->addWidget(GridGradeView);
    lg->addWidget(new QLabel(QStringLiteral("[ESC] - Fechar visualização da grade"), PlGradeView));
    PlGradeView->resize(420, 260);
    PlGradeView->hide();
    // Leaving the panel for another control hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        // Hides the panel when the focus goes from inside it to something outside or to nothing.
        // Moves between its own children are ignored, and so is a panel shown by the row change,
        // which did not have the focus to lose.
        if (PlGradeView->isVisible() && antes && PlGradeView->isAncestorOf(antes) &&
            !(agora && PlGradeView->isAncestorOf(agora)))
            PlGradeView->hide();
    });

    piscaObs_ = new QTimer(this);
    // Each tick flips the caption, so a full blink of red text and blanks takes one second.
    piscaObs_->setInterval(500);
    connect(piscaObs_, &QTimer::timeout, this, [this] {
        obsVermelha_ = !obsVermelha_;
        // In the off phase the caption becomes 31 blanks instead of an empty text, so the tab
        // keeps a width and can still be clicked.
        Paginas->setTabText(2, obsVermelha_ ? CaptionObsInterna : QString(31, QLatin1Char(' ')));
        Paginas->tabBar()->setTabTextColor(2, obsVermelha_ ? QColor(Qt::red)
                                                           : palette().color(QPalette::WindowText));
    });
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Opening the internal observations counts as having seen them, and the blinking ends.
        // Page 2 is the third tab added above; inserting a tab before it would require changing
        // this number and those in the timer.
        if (pagina == 2) piscaObsInterna(false);
    });
    // "+" and "-" show and hide the header wherever the focus is; the field still
    // gets the character.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Enter moves on as on every screen; the observations break lines with Ctrl+Enter.
    ComportamentoForm::instala(this);
    // MObs gets its own rule for Enter because plain Enter has to leave the field there too, while
    // an ordinary text box would break the line.
    ComportamentoForm::enterSaiDoMemo(MObs);

    liga(BtnIncluir, &TFManuPed::Incluir);
    liga(BtnAlterar, &TFManuPed::Alterar);
    liga(BtnExcluir, &TFManuPed::Excluir);
    liga(BtnConfirmar, &TFManuPed::Confirmar);
    liga(BtnCancelar, &TFManuPed::Cancelar);
    liga(BtnClonar, &TFManuPed::Clonar);
    liga(BtnSair, &TFManuPed::Sair);
    liga(BtnIncluirItem, &TFManuPed::IncluirItem);
    liga(BtnAlterarItem, &TFManuPed::AlterarItem);
    liga(BtnExcluirItem, &TFManuPed::ExcluirItem);

    // Field exits: each stores the header; some do more.
    auto suspenso = [this] { return suspenso_; };
    // The second argument replaces the plain AtzChavePed call and does not add to it. A handler
    // passed here must therefore store the header itself, as saiRep, saiVend and saiDesconto do.
    auto sai = [this, suspenso](QWidget* campo, std::function<void()> extra) {
        new VigiaCampo(campo,
                       {[this, extra] {
                            if (extra)
                                extra();
                            else
                                AtzChavePed();
                        },
                        {},
                        suspenso},
                       this);
    };
    sai(CbRep, [this] { saiRep(); });
    sai(CbVend, [this] { saiVend(); });
    // The client code gets a second action besides its exit: the client search, the same one the
    // button beside the field opens.
    auto* vigiaCli =
        new VigiaCampo(EdCliente, {[this] { saiCliente(); }, [this] { PesquisaCliente(); }, suspenso}, this);
    connect(BtPesqCliente, &QToolButton::clicked, this,
            [this] { ErrorHandler::run([this] { PesquisaCliente(); }, this); });
    vigiaCli->setSoDigitos(true);
    connect(BtCadCliente, &QToolButton::clicked, this,
            [this] { ErrorHandler::run([this] { CadastroCliente(); }, this); });
    for (QWidget* w : std::initializer_list<QWidget*>{CbContato, EdCodTalao, CbTrasp, EdDtEmissao,
                                                      CbCondPagto, CbFrete, EdVlFrete, CbDesconto, MObs})
        sai(w, {});
    for (int i = 0; i < 8; ++i)
        sai(EdDesc[size_t(i)], [this, i] { saiDesconto(i); });
    // Recalculates while the freight is being changed, without waiting for the field to be left.
    // The header itself is stored at the field exit set up above. The suspenso_ test matters for
    // CbFrete, whose index signal also fires when the code sets it.
    auto totais = [this] {
        ErrorHandler::run(
            [this] {
                if (!suspenso_) CalculaTudo();
            },
            this);
    };
    connect(CbFrete, &QComboBox::currentIndexChanged, this, totais);
    // textEdited fires for typing only, so the setText calls that load or clear an order do not
    // start a recalculation.
    connect(EdVlFrete, &QLineEdit::textEdited, this, totais);
    // Unlike the freight, a change of discount type is stored at once as well as recalculated.
    connect(CbDesconto, &QComboBox::currentIndexChanged, this, [this] {
        ErrorHandler::run(
            [this] {
                if (suspenso_) return;
                CalculaTudo();
                AtzChavePed();
            },
            this);
    });
}

// Commission fields are shown in the office edition only, and there separately for manufacturer
// and seller according to their own settings.
void TFManuPed::aoMostrar() {
    const bool escritorio = FPrincipal->EdicaoCampo != 1;
    const bool rep = escritorio && FPrincipal->TpComRep == 1;
    const bool vend = escritorio && FPrincipal->TpComVend == 1;
    CbTpComRep->setVisible(rep);
    EdFatComRep->setVisible(rep);
    CbTpComVend->setVisible(vend);
    EdFatComVend->setVisible(vend);
}

// The code kept as data of the chosen entry, or 0 when nothing is chosen. Callers test for values
// above 0 to know whether there is a choice.
int TFManuPed::codigoDe(QComboBox* cb) const {
    return cb->currentIndex() < 0 ? 0 : cb->currentData().toInt();
}

// Clears the choice for a code of 0 or less. A code that is not in the list ends the same way,
// because findData returns -1 for it, so a record that left its table shows as an empty field.
void TFManuPed::selecionaCodigo(QComboBox* cb, int codigo) {
    cb->setCurrentIndex(codigo > 0 ? cb->findData(codigo) : -1);
}

// Reads manufacturers, sellers and carriers again so that newly registered ones appear. Each query
// must return the code first and the name second.
void TFManuPed::recarregaListas() {
    struct Lista {
        QComboBox* cb;
        const char* sql;
    };
    const Lista listas[] = {
        {CbRep, "SELECT CODREP, FANTASIA FROM TBREPRESENTADAS ORDER BY FANTASIA"},
        {CbVend, "SELECT CODVEND, NOMEVEND FROM TBVENDEDOR ORDER BY NOMEVEND"},
        {CbTrasp, "SELECT CODTRANSP, FANTRANSP FROM TBTRANSP ORDER BY FANTRANSP"},
    };
    for (const Lista& l : listas) {
        // The choice is remembered by code and not by position, since the new list may be ordered
        // differently. The blocked signals keep the passing states, empty list and first entry,
        // from looking like a choice by the user.
        const int atual = codigoDe(l.cb);
        const QSignalBlocker bloqueia(l.cb);
        l.cb->clear();
        Query q(FPrincipal->FbTrans, QLatin1String(l.sql));
        for (q.open(); !q.eof(); q.next())
            l.cb->addItem(q.field(1).asText(), q.field(0).asInt());
        selecionaCodigo(l.cb, atual);
    }
}

// Payment conditions depend on the manufacturer, so CbRep has to be set before this runs and the
// condition selected after it. The current condition is kept if the new list has it; otherwise the
// field becomes empty.
void TFManuPed::recarregaCondicoes() {
    const int atual = codigoDe(CbCondPagto);
    const QSignalBlocker bloqueia(CbCondPagto);
    CbCondPagto->clear();
    for (const auto& [cod, desc] : pedidos::CondicoesRepresentada(FPrincipal->FbTrans, codigoDe(CbRep)))
        CbCondPagto->addItem(desc, cod);
    selecionaCodigo(CbCondPagto, atual);
}

// Switches between idle and editing, and in both cases starts from an empty order: fields, client
// and working copy are cleared. Callers that want another window or group title, or BtnClonar
// enabled, must set these afterwards. LblUltPed is left untouched so that the order just saved can
// be reopened by AlteraUltimo.
void TFManuPed::HabDesab(bool editando) {
    // Setting the freight and discount combos below fires their change handlers. Unsuspended, they
    // would recalculate and store a header made of old and cleared fields.
    suspenso_ = true;
    BtnIncluir->setEnabled(!editando);
    BtnAlterar->setEnabled(!editando);
    BtnExcluir->setEnabled(!editando);
    BtnConfirmar->setEnabled(editando);
    BtnCancelar->setEnabled(editando);
    GrupoCab->setEnabled(editando);
    Paginas->setEnabled(editando);
    LblIpi->setText(QStringLiteral("0,00"));
    LblSt->setText(QStringLiteral("0,00"));
    LblNomeCli->clear();
    GrupoCab->setTitle(CaptionGrupo);
    piscaObsInterna(false);
    EdDtEmissao->setDate(QDate::currentDate());
    CbFrete->setCurrentIndex(pedidos::FreteFob);
    CbDesconto->setCurrentIndex(pedidos::DescontoTotal);
    Paginas->setCurrentIndex(0);
    CbEndCob->setChecked(false);
    BtnClonar->setEnabled(false);
    EdCliente->clear();
    CbContato->clear();
    MObs->clear();
    MObsInterna->clear();
    for (QComboBox* cb : {CbRep, CbVend, CbTrasp, CbCondPagto})
        cb->setCurrentIndex(-1);
    // The talão code is a text and becomes empty, while the amounts go back to a written zero.
    for (QLineEdit* e :
         {EdCodTalao, EdVlFrete, EdIpi, EdSubsTrib, EdTotalDescProgr, EdFatComRep, EdFatComVend})
        e->setText(e == EdCodTalao ? QString() : QStringLiteral("0,00"));
    for (QLineEdit* e : EdDesc)
        e->setText(QStringLiteral("0,00"));
    CbTpComRep->setCurrentIndex(0);
    CbTpComVend->setCurrentIndex(0);
    // Forgetting the client also ends its SUFRAMA treatment, which dadosPedido derives from
    // cliente_.
    cliente_.reset();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).LimpaTrabalho();
    suspenso_ = false;
    // Runs after the working copy was cleaned and the handlers released, so that the totals and
    // the item list on the screen show the empty order too.
    CalculaTudo();
}

// Collects from the fields what the calculation needs. Text that cannot be read as an amount
// counts as zero freight, an unset discount type as a discount on the total, and an unset freight
// type as FOB.
pedidos::DadosPedido TFManuPed::dadosPedido() const {
    pedidos::DadosPedido d;
    for (int i = 0; i < 8; ++i)
        d.descontos[size_t(i)] = pedidos::LeDesconto(EdDesc[size_t(i)]->text());
    d.tpDesc = CbDesconto->currentIndex() == 1 ? pedidos::DescontoItem : pedidos::DescontoTotal;
    d.suframa = cliente_ && cliente_->suframa;
    d.frete = CbFrete->currentIndex() == 0 ? pedidos::FreteCif : pedidos::FreteFob;
    d.vlFrete = Money::parse(EdVlFrete->text()).value_or(Money());
    return d;
}

// Recomputes the working order and then shows the result. The item list is read again because its
// amounts come from the working table, and codProAtual is taken before the rebuild so that the
// cursor returns to the same product.
pedidos::TotaisPedido TFManuPed::CalculaTudo() {
    pedidos::PedidoTrabalho trabalho(FPrincipal->FbTrans, trLocal());
    const auto t = trabalho.CalculaTudo(dadosPedido(), FPrincipal->OrdemItensPed);
    mostraTotais(t);
    recarregaItens(codProAtual());
    return t;
}

void TFManuPed::mostraTotais(const pedidos::TotaisPedido& t) {
    LblQtdItens->setText(QString::number(t.qtdItens));
    LblQuantItens->setText(t.quantItens.toString());
    LblTotProduto->setText(valor(t.totProduto));
    LblTotGeral->setText(valor(t.totGeral));
    EdIpi->setText(valor(t.ipi));
    EdSubsTrib->setText(valor(t.subsTrib));
    EdTotalDescProgr->setText(valor(t.totalDescProgr));
}

// Empty when no row is current, which callers use as "no item": mostraGrade then hides its panel.
QString TFManuPed::codProAtual() const {
    const int l = GridItens->currentRow();
    if (l < 0 || !GridItens->item(l, 2)) return {};
    return GridItens->item(l, 2)->text();
}

// Rebuilds the list from the working table and puts the cursor on the given product. An empty or
// vanished code puts it on the first row; an empty list is left without a current row.
void TFManuPed::recarregaItens(const QString& posicionaEm) {
    Query q(trLocal(), QStringLiteral("SELECT SELECEXC, ITEM, CODPRO, DESCPRO, UND, QTDPRO, PRALTERADO, "
                                      "PERCDESCTO, PRLIQUIDO, TOTAL, VLIPI, VLSUBTRIBUT, PRUNITARIO "
                                      "FROM TBITEMPEDTMP ORDER BY ") +
                           pedidos::OrdemItensSql(FPrincipal->OrdemItensPed));
    q.open();
    // Rebuilding moves the current cell. With the signals on, that could query the grid lines and
    // open or hide the panel for rows that are only passing by.
    const QSignalBlocker bloqueia(GridItens);
    GridItens->setRowCount(0);
    int posicao = -1;
    for (int l = 0; !q.eof(); q.next(), ++l) {
        GridItens->insertRow(l);
        for (int c = 0; c < 13; ++c) {
            QString texto;
            // A mark other than "N" shows as a star. ExcluirItem decides by this star which rows
            // are marked, so the text is more than decoration.
            if (c == 0)
                texto = q.field(0).asText().trimmed() == QLatin1String("N") ? QString() : QStringLiteral("*");
            else if (c <= 4)
                texto = q.field(c).asText().trimmed();
            else if (c == 5)
                texto = q.field(c).asMoney().toString();
            else
                texto = valor(q.field(c).asMoney());
            auto* it = new QTableWidgetItem(texto);
            // Item number and amounts to the right, like the numbers of every grid.
            if (c == 1 || c >= 5) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Highlights the item total in bold green when it is above zero; a total of zero keeps
            // the normal look.
            if (c == 9 && Money() < q.field(c).asMoney()) {
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
                it->setForeground(Qt::darkGreen);
            }
            GridItens->setItem(l, c, it);
        }
        if (q.field(2).asText() == posicionaEm) posicao = l;
    }
    if (GridItens->rowCount() > 0) GridItens->setCurrentCell(posicao >= 0 ? posicao : 0, 1);
}

// Writes the whole header, not just the field being left, so it can be called from any exit and
// repeated freely. It must not run while fields are half filled, because those values would
// replace the stored ones.
void TFManuPed::AtzChavePed() {
    pedidos::ChavePedido c;
    // With no manufacturer chosen the last one read by saiRep is kept, so an emptied combo does
    // not wipe the code from the stored header.
    c.codRep = codigoDe(CbRep) > 0 ? codigoDe(CbRep) : GuardaCodRep;
    const auto cod = pedidos::LeCodigoCliente(EdCliente->text());
    // A code that is empty or invalid is stored as 0, which RecuperaPedido takes as no client.
    c.codCli = cod.estado == pedidos::CodigoDigitado::Valido ? cod.codigo : 0;
    c.contato = CbContato->currentText();
    // Cut to ten characters first and trimmed afterwards, so leading blanks count towards the ten.
    c.codTalao = EdCodTalao->text().left(10).trimmed();
    c.dtEmissao = EdDtEmissao->date().startOfDay();
    c.codTransp = codigoDe(CbTrasp);
    c.codVend = codigoDe(CbVend);
    c.codCond = codigoDe(CbCondPagto);
    c.tpFrete = CbFrete->currentIndex();
    c.vlFrete = TruncaDecimais(2, Money::parse(EdVlFrete->text()).value_or(Money()));
    c.tpDescto = CbDesconto->currentIndex();
    c.impEndCob = CbEndCob->isChecked() ? QStringLiteral("S") : QStringLiteral("F");
    c.obsPed = MObs->toPlainText();
    for (int i = 0; i < 8; ++i)
        c.percDesc[size_t(i)] = TruncaDecimais(2, pedidos::LeDesconto(EdDesc[size_t(i)]->text()));
    // Without this setting the commission values stay as the structure initialises them and the
    // hidden fields are not read. The seller's pair below follows its own setting.
    if (FPrincipal->TpComRep == 1) {
        c.tpComRep = CbTpComRep->currentIndex();
        c.fatComRep = Money::parse(EdFatComRep->text()).value_or(Money()).toDouble();
    }
    if (FPrincipal->TpComVend == 1) {
        c.tpComVend = CbTpComVend->currentIndex();
        c.fatComVend = Money::parse(EdFatComVend->text()).value_or(Money()).toDouble();
    }
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).AtzChavePed(c);
    // The seller for the goal window follows the stored header, which is why saiRep and saiVend
    // store before they call mostraMeta.
    FPrincipal->CodVendMeta = c.codVend;
}

// Takes over what the chosen manufacturer brings: discount ceilings, IPI and substitution
// percentages and payment conditions. It also serves as a plain call after the code has selected a
// manufacturer, as RecuperaPedido and Alterar do.
void TFManuPed::saiRep() {
    AtzChavePed();
    if (const int cod = codigoDe(CbRep); cod > 0) {
        if (const auto rep = pedidos::LeRepresentada(FPrincipal->FbTrans, cod)) {
            GuardaCodRep = rep->codRep;
            maxDescontos = rep->maxDesc;
            FatIPIRep = rep->fatIpi;
            FatSubTrib = rep->subsTrib;
            LblIpi->setText(valor(rep->fatIpi));
            LblSt->setText(valor(rep->subsTrib));
            // The label shows zero for a SUFRAMA client while FatIPIRep keeps the manufacturer's
            // percentage. Choosing another client later can then bring the percentage back.
            if (cliente_ && cliente_->suframa) LblIpi->setText(QStringLiteral("0,00"));
            // The goal appears here for new orders with TipoMeta 0; with TipoMeta 1 it is saiVend
            // that shows it. Altering an order does not bring it up, since the mode is already
            // ModoAltera when Alterar calls this method.
            if (modo() == ModoInclui && FPrincipal->TipoMeta == 0) {
                FPrincipal->CodRepMeta = cod;
                mostraMeta();
            }
        }
        FPrincipal->FbTrans.commitRetaining();
    } else {
        LblIpi->setText(QStringLiteral("0,00"));
        LblSt->setText(QStringLiteral("0,00"));
    }
    // The header is stored a second time because the reload may have emptied the payment
    // condition. If condition 7 was chosen and the new manufacturer's list lacks it, the first
    // store wrote 7 and the last one writes 0.
    recarregaCondicoes();
    CalculaTudo();
    AtzChavePed();
}

// Shows the goal window only if there is one, goals and their alert are switched on, and it is not
// already open. The caller must have set CodRepMeta and stored the seller before.
void TFManuPed::mostraMeta() {
    JanelaMeta* janela = FPrincipal->janelaMeta();
    if (!janela || !FPrincipal->MetaVendAtiva || FPrincipal->AlertaMeta != 1 || janela->visivel()) return;
    janela->CalculaMeta();
    janela->mostraModal();
}

// Stores the header first, so CodVendMeta already holds this seller when the goal is worked out.
// The goal needs a manufacturer too; without one the user is told and taken to that field.
void TFManuPed::saiVend() {
    AtzChavePed();
    if (codigoDe(CbVend) <= 0 || FPrincipal->TipoMeta != 1 || modo() != ModoInclui) return;
    if (codigoDe(CbRep) > 0) {
        FPrincipal->CodRepMeta = codigoDe(CbRep);
        // The goal is a reminder: a failure to work it out must not stop the order.
        try {
            mostraMeta();
        } catch (...) {
        }
    } else {
        Messages::information(
            this, QStringLiteral("Para informação da meta\re necessário informar a representada!"));
        CbRep->setFocus();
    }
}

// Distinguishes four cases: an empty field removes the client, a malformed code is refused and the
// focus returns, an unknown code is reported while editing, and a registered client fills its data
// into the order.
void TFManuPed::saiCliente() {
    const auto cod = pedidos::LeCodigoCliente(EdCliente->text());
    if (cod.estado == pedidos::CodigoDigitado::Vazio) {
        LblNomeCli->clear();
        cliente_.reset();
        AtzChavePed();
        return;
    }
    if (cod.estado == pedidos::CodigoDigitado::Invalido) {
        Messages::information(this, QStringLiteral("Código inválido!"));
        EdCliente->setFocus();
        return;
    }
    cliente_ = pedidos::LeCliente(FPrincipal->FbTrans, cod.codigo);
    if (!cliente_) {
        if (editando()) {
            Messages::information(this, QStringLiteral("Código do Cliente não cadastrados no sistema!"));
            if (GrupoCab->isEnabled()) EdCliente->setFocus();
        }
        AtzChavePed();
        return;
    }
    // Choosing carrier, seller and contact for the client must not trigger the field handlers one
    // by one. The closing CalculaTudo and AtzChavePed do that work once, with everything in place.
    suspenso_ = true;
    LblNomeCli->setText(cliente_->nome);
    // The client's usual carrier, seller and contacts are proposals for a new order only. An order
    // being altered keeps its own.
    if (modo() == ModoInclui) {
        CbContato->clear();
        selecionaCodigo(CbTrasp, cliente_->codTransp);
        selecionaCodigo(CbVend, cliente_->codVend);
        CbContato->addItems(cliente_->contatos);
        CbContato->setCurrentIndex(cliente_->contatos.isEmpty() ? -1 : 0);
    }
    CnpjCpfCliPed = cliente_->cnpjCpf;
    MObsInterna->setPlainText(cliente_->obs);
    // The tab blinks only when the client's notes hold something besides blanks.
    piscaObsInterna(!cliente_->obs.trimmed().isEmpty());
    suspenso_ = false;
    // The restriction is a notice: the client is accepted and the exit goes on to recalculate and
    // store.
    if (cliente_->restrito)
        Messages::information(this,
                              QStringLiteral("Cliente com restrição no sistema liberado somente p/ venda a "
                                             "vista. \rFavor entrar em contato com o setor financeiro!"));
    // Runs after cliente_ was replaced, so switching from a SUFRAMA client to another one restores
    // the manufacturer's percentage on the label.
    LblIpi->setText(cliente_->suframa ? QStringLiteral("0,00") : valor(FatIPIRep));
    CalculaTudo();
    AtzChavePed();
}

// Brings the chosen code into the field and the focus with it. The client itself is read when the
// field is left, by saiCliente, as for a typed code.
void TFManuPed::PesquisaCliente() {
    TFPesCliGen* pesquisa = FPesCliGen();
    if (pesquisa->exec() != QDialog::Accepted) return;
    EdCliente->setText(pesquisa->QryPesqCliCODCLITexto());
    EdCliente->setFocus();
}

void TFManuPed::CadastroCliente() {
    if (EdCliente->text().trimmed().isEmpty()) return;
    QPointer<TFCadCliente> cadastro;
    FPrincipal->OpcaoClick(cadastro);
    cadastro->BtAlterarClick();
    if (!cadastro || !cliente_) return;
    cadastro->edCodigo()->setText(QString::number(cliente_->codCli));
    cadastro->EdCodigoExit();
}

// Position i of the field is checked against position i of the manufacturer's ceilings, which
// saiRep loaded. A refused percentage returns before the store and the recalculation below.
void TFManuPed::saiDesconto(int i) {
    const Money v = pedidos::LeDesconto(EdDesc[size_t(i)]->text());
    if (!pedidos::DescontoPermitido(v, maxDescontos[size_t(i)])) {
        Messages::information(this, QStringLiteral("Desconto maior do que o permitido."));
        return;
    }
    AtzChavePed();
    EdDesc[size_t(i)]->setModified(true);
    // CalculaTudo works on the percentages in the fields, and the header is stored again after it.
    CalculaTudo();
    AtzChavePed();
}

// Loads the pending order from the working copy as a new order. It enables the controls itself,
// because HabDesab would clean the very data that is to be recovered.
void TFManuPed::RecuperaPedido() {
    setModo(ModoInclui);
    suspenso_ = true;
    BtnIncluir->setEnabled(false);
    BtnAlterar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    BtnConfirmar->setEnabled(true);
    BtnCancelar->setEnabled(true);
    GrupoCab->setEnabled(true);
    Paginas->setEnabled(true);
    // The header is held in this local copy from here on. The exits called further down store the
    // header while some combos are still empty, which would otherwise lose the codes not yet
    // selected.
    const auto c = pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).RecuperaPedido();
    if (c.codCli > 0) EdCliente->setText(QString::number(c.codCli));
    CbContato->setEditText(c.contato);
    EdCodTalao->setText(c.codTalao);
    EdDtEmissao->setDate(c.dtEmissao.isValid() ? c.dtEmissao.date() : QDate::currentDate());
    CbFrete->setCurrentIndex(c.tpFrete);
    EdVlFrete->setText(valor(TruncaDecimais(2, c.vlFrete)));
    CbDesconto->setCurrentIndex(c.tpDescto);
    CbEndCob->setChecked(c.impEndCob == QLatin1String("S"));
    MObs->setPlainText(c.obsPed);
    for (int i = 0; i < 8; ++i)
        EdDesc[size_t(i)]->setText(valor(TruncaDecimais(2, c.percDesc[size_t(i)])));
    mostraComissoes(c.tpComRep, c.fatComRep, c.tpComVend, c.fatComVend);
    suspenso_ = false;
    // The manufacturer comes first: its exit loads the payment conditions from which the condition
    // is chosen below, and saiVend needs it for the goal.
    if (c.codRep >= 1) {
        recarregaListas();
        selecionaCodigo(CbRep, c.codRep);
        saiRep();
    }
    // Each field as if the user had chosen it again: its exit runs too.
    if (c.codTransp >= 1) {
        recarregaListas();
        selecionaCodigo(CbTrasp, c.codTransp);
        AtzChavePed();
    }
    if (c.codVend >= 1) {
        recarregaListas();
        selecionaCodigo(CbVend, c.codVend);
        saiVend();
    }
    if (c.codCond >= 1) {
        recarregaCondicoes();
        selecionaCodigo(CbCondPagto, c.codCond);
        AtzChavePed();
    }
    // Last of the exits, so the client's name, notes and SUFRAMA state are read with the
    // manufacturer's percentages already known.
    saiCliente();
    BtnClonar->setEnabled(true);
}

// Starts or stops the blinking. Stopping also restores caption and colour, since the timer may
// have been caught in either phase, with the caption blank or red.
void TFManuPed::piscaObsInterna(bool liga) {
    if (liga) {
        piscaObs_->start();
        return;
    }
    piscaObs_->stop();
    obsVermelha_ = false;
    Paginas->setTabText(2, CaptionObsInterna);
    Paginas->tabBar()->setTabTextColor(2, palette().color(QPalette::WindowText));
}

// Fills the commission pair of the manufacturer and of the seller, each only when its setting is
// on. Values may be null: a null factor shows as zero and a null type selects the first entry,
// because toInt gives 0 for it.
void TFManuPed::mostraComissoes(const QVariant& tpRep, const QVariant& fatRep, const QVariant& tpVend,
                                const QVariant& fatVend) {
    auto fator = [](const QVariant& v) { return valor(v.isNull() ? Money() : Money(v.toDouble())); };
    if (FPrincipal->TpComRep == 1) {
        CbTpComRep->setCurrentIndex(tpRep.toInt());
        EdFatComRep->setText(fator(fatRep));
    }
    if (FPrincipal->TpComVend == 1) {
        CbTpComVend->setCurrentIndex(tpVend.toInt());
        EdFatComVend->setText(fator(fatVend));
    }
}

// Loads a stored order into the working copy and the screen, for altering, deleting and cloning
// alike. The mode is left to the caller. HabDesab or the clearing in Clonar must have run before,
// since it would wipe what is loaded here.
void TFManuPed::IgualarPedido(const QString& codPedido) {
    recarregaListas();
    LblUltPed->setText(codPedido);
    pedidos::PedidoTrabalho trabalho(FPrincipal->FbTrans, trLocal());
    const auto p = trabalho.IgualarPedido(codPedido);
    // The message leaves the fields as they were emptied by the caller; nothing of an order has
    // been shown yet apart from its number.
    if (!p) {
        Messages::information(this, QStringLiteral("Pedido não encontrado no sistema!"));
        return;
    }
    suspenso_ = true;
    EdDtEmissao->setDate(p->dtEmiPed.date());
    EdCliente->setText(QString::number(p->codCli));
    selecionaCodigo(CbRep, p->codRep);
    LblNomeCli->setText(RemoveAcentos(p->nomCli.left(50)));
    CbContato->setEditText(p->contato);
    selecionaCodigo(CbVend, p->codVend);
    selecionaCodigo(CbTrasp, p->codTransp);
    // Between the manufacturer and the condition on purpose: the list depends on the first and has
    // to exist before the second can be selected.
    recarregaCondicoes();
    selecionaCodigo(CbCondPagto, p->codCond);
    EdVlFrete->setText(valor(p->vlFrete));
    for (int i = 0; i < 8; ++i)
        EdDesc[size_t(i)]->setText(valor(p->percDesc[size_t(i)]));
    CbDesconto->setCurrentIndex(p->tpDesc);
    CbFrete->setCurrentIndex(p->frete);
    EdCodTalao->setText(p->codTalao);
    MObs->setPlainText(RemoveAcentos(p->obsMemo.trimmed()));
    // The internal notes shown are those saved with the order, not the client's current ones,
    // which saiCliente would bring.
    MObsInterna->setPlainText(RemoveAcentos(p->obsPedInterna.trimmed()));
    piscaObsInterna(!MObsInterna->toPlainText().isEmpty());
    // Carried along without a field of its own on this screen, so that dadosConfirmacao can hand
    // it back when the order is saved. Incluir clears it for a new order.
    PedProgramado = p->pedProg;
    mostraComissoes(p->tpComRep, p->fatComRep, p->tpComVend, p->fatComVend);
    CbEndCob->setChecked(p->impEndEnt == QLatin1String("S"));
    if (const auto rep = pedidos::LeRepresentada(FPrincipal->FbTrans, p->codRep)) {
        LblIpi->setText(rep->fatIpi.toString());
        LblSt->setText(rep->subsTrib.toString());
    }
    cliente_ = pedidos::LeCliente(FPrincipal->FbTrans, p->codCli);
    // The name saved with the order was shown above; the registered one replaces it if the client
    // still exists. For a client deleted since, the order keeps showing its own name.
    if (cliente_) {
        LblNomeCli->setText(cliente_->nome);
        CnpjCpfCliPed = cliente_->cnpjCpf;
    }
    suspenso_ = false;
    CalculaTudo();
}

// Starts an empty order in inclusion mode. HabDesab comes before the titles, the seller and
// BtnClonar because it resets all of them. The seller proposed is the one linked to the user, and
// a user without one leaves the field empty.
void TFManuPed::Incluir() {
    if (recusa(opcao(ModoInclui), true)) return;
    setModo(ModoInclui);
    PedProgramado.clear();
    HabDesab(true);
    setWindowTitle(QStringLiteral("Pedidos de venda (INCLUSÃO)"));
    GrupoCab->setTitle(QStringLiteral("MÓDULO DE PEDIDOS DE VENDA [INCLUSÃO]"));
    selecionaCodigo(CbVend, FPrincipal->CodVendUsuario);
    CbRep->setFocus();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).AtzPedLoc(QStringLiteral("I"));
    BtnClonar->setEnabled(true);
}

// Once the order is loaded, saiRep runs as if the manufacturer had just been chosen, because
// loading fills the fields without setting the discount ceilings and percentages that the checks
// and the item dialog use.
void TFManuPed::Alterar() {
    if (recusa(opcao(ModoAltera), false)) return;
    if (!carregaEscolhido(ModoAltera, TituloAltera, GrupoAltera)) return;
    saiRep();
    CbRep->setFocus();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).AtzPedLoc(QStringLiteral("A"));
}

// The choosing dialog is supplied from outside through DialogosPedido. With none registered the
// result is the same as a user who chose nothing.
std::optional<QString> TFManuPed::escolhePedido() {
    const auto& escolhe = pedidos::DialogosPedido::instancia().escolhePedido;
    return escolhe ? escolhe(this) : std::nullopt;
}

// Common start of altering and deleting: clean the screen, let the user choose, load. Returns
// false when nothing was chosen, with the screen idle again, so the caller just stops.
bool TFManuPed::carregaEscolhido(ModoCadastro modo, const QString& titulo, const QString& grupo) {
    HabDesab(true);
    LblUltPed->clear();
    setWindowTitle(titulo);
    GrupoCab->setTitle(grupo);
    const auto escolhido = escolhePedido();
    if (!escolhido) {
        Cancelar();
        return false;
    }
    IgualarPedido(*escolhido);
    setModo(modo);
    return true;
}

// Reopens for altering the order whose number LblUltPed still shows, without asking for a choice.
// It works only while the screen is idle, recognised by the three start buttons, so that a double
// click cannot replace an order being edited.
void TFManuPed::AlteraUltimo() {
    const bool ocioso = BtnIncluir->isEnabled() && BtnAlterar->isEnabled() && BtnExcluir->isEnabled();
    const QString numero = LblUltPed->text().trimmed();
    if (!ocioso || numero.isEmpty()) return;
    // The order may have been deleted after its number was shown. The check comes before HabDesab,
    // so a missing order leaves the screen untouched.
    if (FPrincipal
            ->AchaReg(QStringLiteral("TBPEDIDO"), QStringLiteral("CODPEDIDO"), numero,
                      QStringLiteral("CODPEDIDO"), QStringLiteral("S"))
            .isEmpty()) {
        Messages::information(
            this, QStringLiteral("Pedido não encontrado no sistema. \rVerifique se o mesmo foi excluído!"));
        return;
    }
    if (recusa(opcao(ModoAltera), false)) return;
    HabDesab(true);
    setWindowTitle(TituloAltera);
    GrupoCab->setTitle(GrupoAltera);
    IgualarPedido(numero);
    setModo(ModoAltera);
    CbRep->setFocus();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).AtzPedLoc(QStringLiteral("A"));
}

// Only loads the order for the user to look at. The deletion itself waits for Confirmar, which
// recognises ModoExclui; that is why the focus goes to its button.
void TFManuPed::Excluir() {
    if (recusa(opcao(ModoExclui), true)) return;
    if (!carregaEscolhido(ModoExclui, QStringLiteral("Pedidos de venda (EXCLUSÃO)"),
                          QStringLiteral("MÓDULO DE PEDIDO DE VENDAS (EXCLUSÃO)")))
        return;
    BtnConfirmar->setFocus();
}

// Made anew for each use, so the settings of the moment apply to both the check and the saving.
pedidos::ConfirmaPedido TFManuPed::confirmacao() const {
    pedidos::OpcoesConfirmacao o;
    o.edicaoCampo = FPrincipal->EdicaoCampo;
    o.tpComRep = FPrincipal->TpComRep;
    o.tpComVend = FPrincipal->TpComVend;
    o.terminal = FPrincipal->Terminal;
    o.ordemItensPed = FPrincipal->OrdemItensPed;
    return pedidos::ConfirmaPedido(FPrincipal->FbTrans, trLocal(), o);
}

// Gathers everything saved with the order from the widgets. Discount, IPI and substitution totals
// come from the read-only fields mostraTotais fills, so CalculaTudo must have run after the last
// change.
pedidos::DadosConfirmacao TFManuPed::dadosConfirmacao() const {
    auto valorDe = [](const QString& texto) { return Money::parse(texto).value_or(Money()); };
    // The totals as the labels show them, reduced to digits and commas.
    auto totalDe = [](const QLabel* l) { return Money::parse(SoNumeros(l->text())).value_or(Money()); };
    pedidos::DadosConfirmacao d;
    d.dtEmiPed = EdDtEmissao->date();
    d.codRep = codigoDe(CbRep);
    const auto cli = pedidos::LeCodigoCliente(EdCliente->text());
    d.codCli = cli.estado == pedidos::CodigoDigitado::Valido ? cli.codigo : 0;
    d.nomCli = LblNomeCli->text();
    d.codVend = codigoDe(CbVend);
    d.codTransp = codigoDe(CbTrasp);
    d.codCond = codigoDe(CbCondPagto);
    d.frete = CbFrete->currentIndex();
    d.tpDesc = CbDesconto->currentIndex();
    d.vlFrete = valorDe(EdVlFrete->text());
    d.vlIpi = valorDe(EdIpi->text());
    d.vlSubstTribut = valorDe(EdSubsTrib->text());
    d.vlDesc = valorDe(EdTotalDescProgr->text());
    d.totPro = totalDe(LblTotProduto);
    d.totPedido = totalDe(LblTotGeral);
    for (int i = 0; i < 8; ++i)
        d.percDesc[size_t(i)] = pedidos::LeDesconto(EdDesc[size_t(i)]->text());
    d.codTalao = EdCodTalao->text();
    d.contato = CbContato->currentText();
    d.obsMemo = MObs->toPlainText();
    d.obsPedInterna = MObsInterna->toPlainText();
    d.impEndEnt = CbEndCob->isChecked();
    d.pedProg = PedProgramado;
    d.cnpjCpfCli = CnpjCpfCliPed;
    d.tpComRep = CbTpComRep->currentIndex();
    d.fatComRep = valorDe(EdFatComRep->text());
    d.tpComVend = CbTpComVend->currentIndex();
    d.fatComVend = valorDe(EdFatComVend->text());
    return d;
}

// Finishes whichever operation is under way. A deletion skips the checks, which concern the
// content to be saved. For the rest, the first refusal is shown, the focus goes to its cause and
// nothing is saved.
void TFManuPed::Confirmar() {
    if (modo() == ModoExclui) {
        ExcluiPedido();
        return;
    }
    if (const auto r = confirmacao().Verifica(dadosConfirmacao())) {
        Messages::information(this, r->mensagem);
        focaRecusa(*r);
        return;
    }
    // The number decides between the two ways of saving: an altered order passes its own, a new
    // one an empty text.
    IncluiPed(modo() == ModoAltera ? LblUltPed->text().trimmed() : QString());
}

// Takes the user to what Verifica refused. Items and their button lie on the first page, which
// must be in front before either can take the focus.
void TFManuPed::focaRecusa(const pedidos::RecusaConfirmacao& r) {
    using F = pedidos::FocoRecusa;
    if (r.foco == F::IncluirItem || r.foco == F::ListaItens) {
        Paginas->setCurrentIndex(0);
        (r.foco == F::IncluirItem ? static_cast<QWidget*>(BtnIncluirItem) : GridItens)->setFocus();
        return;
    }
    if (r.foco == F::Desconto) {
        // The refusal counts discounts from 1 and the fields from 0: discount 3 goes to position
        // 2. The clamp keeps a number outside 1 to 8 within the array, so 0 goes to the first
        // field.
        EdDesc[size_t(std::clamp(r.desconto, 1, 8) - 1)]->setFocus();
        return;
    }
    // The other fields lie in the header: shown first when the user hid it.
    const std::pair<F, QWidget*> campos[] = {{F::Representada, CbRep},  {F::FatorRep, EdFatComRep},
                                             {F::Cliente, EdCliente},   {F::Transportadora, CbTrasp},
                                             {F::Vendedor, CbVend},     {F::FatorVend, EdFatComVend},
                                             {F::Condicao, CbCondPagto}};
    // A hidden widget cannot take the focus, and "+" may have hidden the whole header.
    GrupoCab->show();
    for (const auto& [foco, campo] : campos)
        if (foco == r.foco) campo->setFocus();
}

// Saves the order and returns whether it was saved. An empty codPedido includes a new order. After
// a failure or a refusal the screen stays in editing, and only a success reaches FimConfirmacao.
bool TFManuPed::IncluiPed(const QString& codPedido) {
    pedidos::ResultadoGravacao r;
    try {
        r = confirmacao().IncluiPed(dadosConfirmacao(), codPedido);
    } catch (const std::exception& e) {
        // Rolled back: neither the number nor a part of the order remains, and the
        // screen keeps the order so that it can be corrected and confirmed again.
        const auto* db = dynamic_cast<const DbError*>(&e);
        ErrorHandler::log(db ? db->message() : QString::fromUtf8(e.what()), {}, this);
        Messages::error(this, QStringLiteral("Problemas na atualização dos dados."));
        return false;
    }
    // A refusal is not an exception: the saving itself reports why it did not happen, and its text
    // goes to the user.
    if (!r.gravado) {
        Messages::warning(this, r.recusa);
        return false;
    }
    // Set before the screen is cleaned. HabDesab leaves this label alone, so the number stays in
    // view and a double click can reopen the order.
    LblUltPed->setText(r.codPedido);
    Messages::information(this, codPedido.isEmpty() ? QStringLiteral("Pedido INCLUÍDO com sucesso!")
                                                    : QStringLiteral("Pedido ALTERADO com sucesso!"));
    // The order is stored whatever the printing meets: the screen goes idle anyway,
    // so that a second confirmation cannot store it twice.
    if (const auto& imprime = pedidos::DialogosPedido::instancia().imprimePedido)
        ErrorHandler::run([&] { imprime(this, r.codPedido); }, this);
    FimConfirmacao();
    return true;
}

// Deletes the order whose number the label shows. On a database error the user gets a message and
// the exception goes on to the caller; since FimConfirmacao is not reached, the order stays on the
// screen and can be confirmed again.
void TFManuPed::ExcluiPedido() {
    pedidos::ResultadoGravacao r;
    try {
        r = confirmacao().ExcluiPed(LblUltPed->text().trimmed());
    } catch (const DbError&) {
        Messages::error(this, QStringLiteral("Problemas na EXCLUSÃO do pedido. \rFavor verifique as "
                                             "configurações e tente novamente!"));
        throw;
    }
    if (!r.gravado) {
        Messages::warning(this, r.recusa);
        return;
    }
    Messages::information(this, QStringLiteral("Pedido EXCLUÍDO com sucesso!"));
    FimConfirmacao();
}

// Returns to idle after a save or a deletion. The header is shown again in case it was hidden to
// enlarge the item list, because the next operation starts in it.
void TFManuPed::FimConfirmacao() {
    Cancelar();
    GrupoCab->show();
    repaint();
}

// Abandons the order and goes idle; the working copy is cleaned by HabDesab. The title and the
// focus come afterwards, the focus because BtnIncluir is disabled until then.
void TFManuPed::Cancelar() {
    HabDesab(false);
    setWindowTitle(QStringLiteral("Manutenção de pedidos..."));
    BtnIncluir->setFocus();
}

// Copies a stored order into a new one. It clears the screen much as HabDesab does but leaves
// buttons and mode as they are: BtnClonar is enabled only by Incluir and RecuperaPedido, both in
// inclusion mode.
void TFManuPed::Clonar() {
    suspenso_ = true;
    for (QComboBox* cb : {CbRep, CbTrasp, CbVend, CbCondPagto})
        cb->setCurrentIndex(-1);
    LblIpi->setText(QStringLiteral("0,00"));
    LblSt->setText(QStringLiteral("0,00"));
    LblNomeCli->clear();
    EdCliente->clear();
    EdCodTalao->clear();
    EdVlFrete->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : EdDesc)
        e->setText(QStringLiteral("0,00"));
    CbFrete->setCurrentIndex(pedidos::FreteFob);
    CbDesconto->setCurrentIndex(pedidos::DescontoTotal);
    Paginas->setCurrentIndex(0);
    MObs->clear();
    MObsInterna->clear();
    CbEndCob->setChecked(false);
    cliente_.reset();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).LimpaTrabalho();
    suspenso_ = false;
    CalculaTudo();
    const auto escolhido = escolhePedido();
    // Without a choice the user is left with an empty new order, since the earlier content has
    // already been cleared.
    if (!escolhido) return;
    IgualarPedido(*escolhido);
    suspenso_ = true;
    // The copy takes today's date and not the one of the order it came from.
    EdDtEmissao->setDate(QDate::currentDate());
    suspenso_ = false;
    CbRep->setFocus();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).AtzPedLoc(QStringLiteral("I"));
    // IgualarPedido put the number of the source order here. It is cleared because the copy has no
    // number until it is saved, and the header is then stored with the new date.
    LblUltPed->clear();
    AtzChavePed();
}

void TFManuPed::Sair() {
    if (Messages::question(this, QStringLiteral("Deseja mesmo sair da tela de pedido?"))) fechaTela();
}

// Closes one thing at a time: an open grid panel first, and only without one the screen itself,
// after the question in Sair. It reports the request as handled in both cases, also when the user
// chooses to stay.
bool TFManuPed::fechaPainelAberto() {
    if (PlGradeView->isVisible()) {
        escondeGrade();
        return true;
    }
    Sair();
    return true;
}

// Gives the focus back to the item list, on the first page, so that the user continues on the item
// whose grid was open.
void TFManuPed::escondeGrade() {
    PlGradeView->hide();
    Paginas->setCurrentIndex(0);
    GridItens->setFocus();
}

// Shows the colour and size lines of the current item, or hides the panel when there is no item or
// it has none. With foca false the panel merely accompanies the cursor; F5 passes true so that the
// lines can be browsed.
void TFManuPed::mostraGrade(bool foca) {
    const QString cod = codProAtual();
    const auto linhas = cod.isEmpty()
                            ? std::vector<pedidos::LinhaGrade>{}
                            : pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).LinhasGrade(cod);
    if (linhas.empty()) {
        PlGradeView->hide();
        return;
    }
    GridGradeView->setRowCount(0);
    for (const auto& l : linhas) {
        const int r = GridGradeView->rowCount();
        GridGradeView->insertRow(r);
        GridGradeView->setItem(r, 0, new QTableWidgetItem(l.cor));
        GridGradeView->setItem(r, 1, new QTableWidgetItem(l.tamanho));
        auto* qtd = new QTableWidgetItem(l.qtd.toString());
        qtd->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridGradeView->setItem(r, 2, qtd);
    }
    GridGradeView->setCurrentCell(0, 0);
    centraGrade();
    PlGradeView->show();
    // Brings the panel in front of its sibling widgets, which share the same parent and could
    // otherwise cover it.
    PlGradeView->raise();
    if (foca) GridGradeView->setFocus();
}

// Centres the panel, slightly up and to the left. On a screen of 1000 by 700 with the panel at 420
// by 260 it lands at 500 - 210 - 5 = 285 and 350 - 130 - 13 = 207.
void TFManuPed::centraGrade() {
    PlGradeView->move(int(width() / 2.0 - PlGradeView->width() / 2.0 - 5),
                      int(height() / 2.0 - PlGradeView->height() / 2.0 - 13));
}

// No layout moves the panel, so it has to be placed again whenever the screen changes size.
void TFManuPed::resizeEvent(QResizeEvent* ev) {
    CadastroAbas::resizeEvent(ev);
    centraGrade();
}

// The manufacturer is required first because products, percentages and discounts of the item
// depend on it. CodOpItem is set before lancaItem, which passes it on to a registered item dialog.
void TFManuPed::IncluirItem() {
    if (codigoDe(CbRep) <= 0) {
        Messages::information(this, QStringLiteral("Informe a REPRESENTADA."));
        CbRep->setFocus();
        return;
    }
    if (recusa(opcaoItem(1), false)) return;
    CodOpItem = 1;
    if (lancaItem({})) CalculaTudo();
}

void TFManuPed::AlterarItem() {
    if (GridItens->rowCount() == 0) return;
    if (recusa(opcaoItem(2), false)) return;
    CodOpItem = 2;
    if (lancaItem(codProAtual())) CalculaTudo();
}

// Opens the item dialog, for a new item if codPro is empty and otherwise for that product, and
// returns whether something was saved. A dialog registered in DialogosPedido takes precedence over
// the built-in one.
bool TFManuPed::lancaItem(const QString& codPro) {
    auto& d = pedidos::DialogosPedido::instancia();
    if (d.lancaItem) return d.lancaItem(this, CodOpItem, codPro);
    // Created at the first use and kept. The connection belongs in this block: made at each call,
    // it would add up and recompute the order several times for one saved item.
    if (!dialogoItem_) {
        dialogoItem_ = new TFLancaItemPed(FPrincipal->FbTrans, trLocal(), this);
        // Each saved item recomputes the order and places the list on it.
        connect(dialogoItem_, &TFLancaItemPed::itemGravado, this, [this](const QString& cod) {
            CalculaTudo();
            recarregaItens(cod);
        });
    }
    ContextoItem c;
    c.codRep = codigoDe(CbRep);
    c.nomeRep = CbRep->currentText();
    // No manufacturer IPI, or a SUFRAMA client: the label shows 0.
    c.semIpi = Money::parse(LblIpi->text()).value_or(Money()) <= Money();
    // The manufacturer's full percentage, even when semIpi is set; the label can show zero while
    // this value does not.
    c.fatIpi = FatIPIRep;
    c.fatSubTrib = FatSubTrib;
    c.pedido = dadosPedido();
    c.ipiPedido = Money::parse(EdIpi->text()).value_or(Money());
    c.subsTribPedido = Money::parse(EdSubsTrib->text()).value_or(Money());
    c.qtdMultipla = FPrincipal->QtdMultipla;
    const bool gravou = codPro.isEmpty() ? dialogoItem_->Inclui(c) : dialogoItem_->Altera(c, codPro);
    GridItens->setFocus();
    return gravou;
}

// Deletes the starred items if there are any, otherwise the current one, after a question whose
// wording differs. The next product is worked out before deleting, since the rows are rebuilt
// afterwards.
void TFManuPed::ExcluirItem() {
    if (GridItens->rowCount() == 0) return;
    if (recusa(opcaoItem(3), false)) return;
    pedidos::PedidoTrabalho trabalho(FPrincipal->FbTrans, trLocal());
    // The item the cursor lands on afterwards: the one after the (last) deleted.
    int ultimo = -1;
    for (int l = 0; l < GridItens->rowCount(); ++l)
        if (GridItens->item(l, 0)->text() == QLatin1String("*")) ultimo = l;
    // With rows 0 to 4 and stars on 1 and 3, ultimo is 3 and the cursor goes to the product of row
    // 4. Without stars and with row 2 current, it goes to the product of row 3. If nothing
    // follows, seguinte stays empty and the first row is chosen.
    const bool marcados = ultimo >= 0;
    if (!marcados) ultimo = GridItens->currentRow();
    QString seguinte;
    for (int l = ultimo + 1; l < GridItens->rowCount(); ++l) {
        if (!marcados || GridItens->item(l, 0)->text() != QLatin1String("*")) {
            seguinte = GridItens->item(l, 2)->text();
            break;
        }
    }
    if (!marcados) {
        if (recusa(opcaoItem(3), false)) return;
        if (Messages::question(this, QStringLiteral("Confirma exclusão do ítem?")))
            trabalho.ExcluiItem(codProAtual());
    } else if (Messages::question(this, QStringLiteral("Deseja mesmo excluir este(s) íten(s)"))) {
        trabalho.ExcluiMarcados();
    }
    CalculaTudo();
    recarregaItens(seguinte);
}

// The mark is kept in the working table and the list read again, so that the star ExcluirItem goes
// by and the stored mark cannot differ.
void TFManuPed::MarcaItem() {
    if (GridItens->rowCount() == 0) return;
    const QString cod = codProAtual();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).MarcaItem(cod);
    recarregaItens(cod);
}

// Marks in the working table and returns the cursor to the same product after the reload. An empty
// list needs no test here, since codProAtual then gives an empty code.
void TFManuPed::MarcaTodos() {
    const QString cod = codProAtual();
    pedidos::PedidoTrabalho(FPrincipal->FbTrans, trLocal()).MarcaTodos();
    recarregaItens(cod);
}

// Sees the events of the child widgets before they do. An item operation runs inside ErrorHandler,
// because an exception must not travel through Qt's event delivery, and returns true so that the
// table does not handle the key as well.
bool TFManuPed::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent*>(ev)->text();
        // The event is not consumed, so the character still reaches the field. An unhandled key
        // may pass here again for a parent widget, which changes nothing, since hiding or showing
        // twice has the same result.
        if (texto == QLatin1String("+")) GrupoCab->hide();
        if (texto == QLatin1String("-")) GrupoCab->show();
    }
    if (obj == GridItens && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        std::function<void()> acao;
        // The star is recognised by its text, which covers both the numeric keypad and the main
        // keyboard. Ctrl+T needs the key code instead, because with Ctrl held the text is not the
        // letter.
        if (k->text() == QLatin1String("*"))
            acao = [this] { MarcaItem(); };
        else if (k->key() == Qt::Key_T && (k->modifiers() & Qt::ControlModifier))
            acao = [this] { MarcaTodos(); };
        else if (k->key() == Qt::Key_Insert)
            acao = [this] { IncluirItem(); };
        else if (k->key() == Qt::Key_F2)
            acao = [this] { AlterarItem(); };
        else if (k->key() == Qt::Key_Delete)
            acao = [this] { ExcluirItem(); };
        else if (k->key() == Qt::Key_F5)
            acao = [this] { mostraGrade(true); };
        if (acao) {
            ErrorHandler::run(acao, this);
            return true;
        }
    }
    // While the screen is idle the label lies in a disabled group and would not handle the mouse
    // itself. A filter gets the event before the widget does, so the double click still works.
    if (obj == LblUltPed && ev->type() == QEvent::MouseButtonDblClick) {
        ErrorHandler::run([this] { AlteraUltimo(); }, this);
        return true;
    }
    if (obj == GridItens && ev->type() == QEvent::MouseButtonDblClick) {
        ErrorHandler::run([this] { MarcaItem(); }, this);
        return true;
    }
    return CadastroAbas::eventFilter(obj, ev);
}

} // namespace velmora
