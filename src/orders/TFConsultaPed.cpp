/*
 * Runs the order search: filters become a query, its orders fill a grid, and the current order
 * brings its items, their colour and size rows and its notes. Control flows downwards, from
 * Consultar to pedidoMudou to abreGrade, and closing a level closes what hangs below it. Each grid
 * has a RowsModel reading from its own Query, so a model is cleared before its query goes. Callers
 * of FConsultaPed share one window; TpConsultaMod, Tag and the buttons are set before exec,
 * showEvent resets the texts, period and status, and done puts Tag and the buttons back.
 */
#include "orders/TFConsultaPed.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "orders/CabecalhoPedido.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/VinculoCampos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

using pedidos::ConsultaPedidos;

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
};

const Coluna kColunasPedidos[] = {{"CODPEDIDO", "Nr. Pedido:"},
                                  {"DTEMIPED", "Emissão:"},
                                  {"NOMCLI", "Cliente:"},
                                  {"TOTPEDIDO", "Total:"},
                                  {"NOMEREPRESENTADA", "Representada:"},
                                  {"VLDESC", "Vl. Desconto:"},
                                  {"CODTALAO", "Nr. Talão:"},
                                  {"SIT", "St. Pedido:"},
                                  {"PEDPROG", "Status Pedido:"}};
const Coluna kColunasItens[] = {{"ITEM", "Ítem:"},
                                {"CODPRO", "Código:"},
                                {"DESCPRO", "Descrição do produto:"},
                                {"UND", "Und:"},
                                {"QTDPRO", "Qtd:"},
                                {"PRUNITARIO", "Vl. Unitário:"},
                                {"PERCDESCTO", "D/A(%):"},
                                {"PRLIQUIDO", "Pr. Liquido:"},
                                {"TOTAL", "Total:"}};
const Coluna kColunasGrade[] = {{"CODPEDIDO", "Nr. Pedido:"},
                                {"CODPRO", "Cód. Pro.:"},
                                {"COR", "Cor:"},
                                {"TAMANHO", "Tamanho:"},
                                {"QTDGRADE", "Qtd. Grade:"}};
// The older items use other field names for unit, price and discount (UNPRO, PRPRO, PERCDESC) and
// list no net price.
const Coluna kColunasItensAntigos[] = {
    {"ITEM", "Ítem:"},       {"CODPRO", "Código:"}, {"DESCPRO", "Descrição do produto:"},
    {"UNPRO", "Und:"},       {"QTDPRO", "Qtd:"},    {"PRPRO", "Vl. Unitário:"},
    {"PERCDESC", "D/A(%):"}, {"TOTAL", "Total:"}};

// Only the listed columns show, in the order listed, with their captions.
template <size_t N> void MostraColunas(QTableView* grade, RowsModel& dados, const Coluna (&colunas)[N]) {
    // Hiding everything first keeps fields fetched for other uses, such as OBSMEMO, off the grid.
    // The model must already hold its query, or there are no columns to go through.
    for (int c = 0; c < dados.columnCount(); ++c)
        grade->setColumnHidden(c, true);
    auto* cabecalho = grade->horizontalHeader();
    int posicao = 0;
    for (const Coluna& c : colunas) {
        const int coluna = dados.columnOf(QString::fromLatin1(c.campo));
        // A field the query does not bring is passed over without using up a position, so no gap
        // appears.
        if (coluna < 0) continue;
        dados.setHeader(coluna, QString::fromUtf8(c.titulo));
        grade->setColumnHidden(coluna, false);
        // moveSection takes places on screen, not model columns, and each move can shift the
        // others, so the current place is asked for anew each time.
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
    }
}

void FormataValores(RowsModel& dados, std::initializer_list<const char*> campos) {
    for (const char* campo : campos) {
        const int coluna = dados.columnOf(QLatin1String(campo));
        if (coluna >= 0) dados.setFormatter(coluna, [](const QVariant& v) { return FormataValor(v); });
    }
}

// A quantity as a plain number: "3", "2,5".
QString NumeroSimples(Money valor) {
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Without group separators and with 15 significant digits, 1234.50 shows as "1234,5".
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    return br.toString(valor.toDouble(), 'g', 15);
}

// The number of rows and the sum of their quantities, for the two counters.
void Contadores(RowsModel& dados, QLabel* quant, QLabel* itens) {
    // Counts what the model has loaded, so it relies on Carrega having read all rows. Rows of 3
    // and 2,5 give 5,5 in quant and 2 in itens.
    Money soma;
    for (int i = 0; i < dados.rowCount(); ++i)
        soma += Field(dados.value(i, QStringLiteral("QTDPRO"))).asMoney();
    quant->setText(NumeroSimples(soma));
    itens->setText(QString::number(dados.rowCount()));
}

// Shows the rows of a newly opened query in a grid's model, every row read.
void Carrega(RowsModel& dados, std::unique_ptr<Query>& atual, std::unique_ptr<Query> nova) {
    // The model lets go of the old query before the assignment destroys it. nova was opened by the
    // caller beforehand, so if opening fails this is not reached and the grid keeps its present
    // state.
    dados.clear();
    atual = std::move(nova);
    dados.setQuery(atual.get());
    dados.fetchAll();
}

Transaction& TrPrincipal() {
    // Throwing here turns a missing main window into an ordinary error that the callers' handlers
    // can catch, instead of a null access.
    if (!FPrincipal) throw std::logic_error("TFConsultaPed: no main window");
    return FPrincipal->FbTrans;
}

} // namespace

TFConsultaPed::TFConsultaPed(QWidget* parent)
    : QDialog(parent), pedidos_(std::make_unique<RowsModel>()), itens_(std::make_unique<RowsModel>()),
      grade_(std::make_unique<RowsModel>()), itensAntigos_(std::make_unique<RowsModel>()),
      gradeAntiga_(std::make_unique<RowsModel>()) {
    setObjectName(QStringLiteral("TFConsultaPed"));
    setWindowTitle(QStringLiteral("Consulta de pedidos..."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    monta();
}

TFConsultaPed::~TFConsultaPed() {
    // Each model goes before the query it reads from.
    for (RowsModel* m : {pedidos_.get(), itens_.get(), grade_.get(), itensAntigos_.get(), gradeAntiga_.get()})
        m->clear();
}

// Builds the widgets first and connects signals last, so filling the lists here triggers nothing;
// the closing FechaConsulta sets the empty state.
void TFConsultaPed::monta() {
    auto* tudo = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    tudo->addLayout(filtros);
    // Puts the label in the given column and the field in the next, which is why callers pass even
    // columns and the odd ones get the stretch.
    auto rotulo = [&](const QString& texto, QWidget* campo, int linha, int coluna) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        filtros->addWidget(l, linha, coluna);
        filtros->addWidget(campo, linha, coluna + 1);
        return l;
    };
    auto edit = [&](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    auto combo = [&](const char* nome, bool opcional) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        if (opcional) ListaOpcional(c);
        return c;
    };
    auto data = [&](const char* nome) { return CampoData(QLatin1String(nome), this); };
    rotulo(QStringLiteral("Nr. Pedido:"), EdNrPedido = edit("EdNrPedido"), 0, 0);
    rotulo(QStringLiteral("Cliente:"), EdCliente = edit("EdCliente"), 0, 2);
    rotulo(QStringLiteral("Rep.:"), CbRep = combo("CbRep", true), 0, 4);
    rotulo(QStringLiteral("Vendedor:"), CbVendedor = combo("CbVendedor", true), 0, 6);
    rotulo(QStringLiteral("Transp.:"), CbTransp = combo("CbTransp", true), 1, 0);
    rotulo(QStringLiteral("Filtrar per.:"), CbFiltraPer = combo("CbFiltraPer", false), 1, 2);
    // The position carries the meaning: index 1 is the period filter switched on, in Filtro and in
    // the handler below.
    CbFiltraPer->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    auto* periodo = new QHBoxLayout;
    auto* rotDe = new QLabel(QStringLiteral("de"), this);
    EdDtIni = data("EdDtIni");
    rotDe->setBuddy(EdDtIni);
    auto* rotA = new QLabel(QStringLiteral("à"), this);
    EdDtFim = data("EdDtFim");
    rotA->setBuddy(EdDtFim);
    periodo->addWidget(rotDe);
    periodo->addWidget(EdDtIni);
    periodo->addWidget(rotA);
    periodo->addWidget(EdDtFim);
    filtros->addLayout(periodo, 1, 4, 1, 2);
    LblPedProg = rotulo(QStringLiteral("Ped. Prog.:"), CbPedProg = combo("CbPedProg", false), 1, 6);
    CbPedProg->addItems({QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Todos")});
    CbPedProg->setCurrentIndex(pedidos::ProgramadoTodos);
    rotulo(QStringLiteral("Ordem:"), CbOrdem = combo("CbOrdem", false), 2, 0);
    CbOrdem->addItems({QStringLiteral("Pedido"), QStringLiteral("Cliente"), QStringLiteral("Emissão"),
                       QStringLiteral("Valor"), QStringLiteral("Representada")});
    rotulo(QStringLiteral("St. Pedido:"), CbStPedido = combo("CbStPedido", false), 2, 2);
    BtConsultar = BotaoTela(this, QStringLiteral("BtConsultar"), QStringLiteral("&Consultar"));
    filtros->addWidget(BtConsultar, 2, 4);
    for (int c : {1, 3, 5, 7})
        filtros->setColumnStretch(c, 1);

    GridPedidos = GradeTrabalho(QStringLiteral("GridPedidos"), pedidos_.get(), this);
    GridPedidos->setToolTip(
        QStringLiteral("Pressione F2 - Para visualizar os ítens antigos do pedidos selecionado"));
    tudo->addWidget(GridPedidos, 3);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    auto* pgItens = new QWidget(Paginas);
    auto* lItens = new QVBoxLayout(pgItens);
    GridItens = GradeTrabalho(QStringLiteral("GridItens"), itens_.get(), pgItens);
    GridGrade = GradeTrabalho(QStringLiteral("GridGrade"), grade_.get(), pgItens);
    auto* grades = new QHBoxLayout;
    grades->addWidget(GridItens, 3);
    grades->addWidget(GridGrade, 2);
    lItens->addLayout(grades);
    auto* contadores = new QHBoxLayout;
    auto contador = [&](const QString& texto, const char* nome, QWidget* pai, QHBoxLayout* linha) {
        linha->addWidget(new QLabel(texto, pai));
        auto* l = new QLabel(QStringLiteral("0"), pai);
        l->setObjectName(QLatin1String(nome));
        linha->addWidget(l);
        return l;
    };
    LblQuantItens = contador(QStringLiteral("Quant. ítem...:"), "LblQuantItens", pgItens, contadores);
    LblItensPed = contador(QStringLiteral("Ítens do ped.:"), "LblItensPed", pgItens, contadores);
    contadores->addStretch(1);
    lItens->addLayout(contadores);
    Paginas->addTab(pgItens, QStringLiteral("Í&tens"));
    MObs = new QPlainTextEdit(Paginas);
    MObs->setObjectName(QStringLiteral("MObs"));
    MObs->setReadOnly(true);
    Paginas->addTab(MObs, QStringLiteral("O&bservações"));
    MObsInterna = new QPlainTextEdit(Paginas);
    MObsInterna->setObjectName(QStringLiteral("MObsInterna"));
    MObsInterna->setReadOnly(true);
    Paginas->addTab(MObsInterna, QStringLiteral("Observações &Internas"));
    tudo->addWidget(Paginas, 2);

    auto* botoes = new QHBoxLayout;
    BtImprimir = BotaoTela(this, QStringLiteral("BtImprimir"), QStringLiteral("&Imprimir"));
    BtEmailPed = BotaoTela(this, QStringLiteral("BtEmailPed"), QStringLiteral("Pedido"),
                           QStringLiteral("Enviar cópia do pedido ao cliente por e-mail"));
    BtOk = BotaoTela(this, QStringLiteral("BtOk"), QStringLiteral("&Ok"));
    BtSair = BotaoTela(this, QStringLiteral("BtSair"), QStringLiteral("&Sair"));
    botoes->addWidget(BtImprimir);
    botoes->addWidget(BtEmailPed);
    botoes->addStretch(1);
    botoes->addWidget(BtOk);
    botoes->addWidget(BtSair);
    tudo->addLayout(botoes);

    // The older items float over the screen, centred, until Esc.
    PlItensAntigos = new QFrame(this);
    PlItensAntigos->setObjectName(QStringLiteral("PlItensAntigos"));
    PlItensAntigos->setFrameShape(QFrame::Box);
    PlItensAntigos->setAutoFillBackground(true);
    // The panel is in no layout, so it keeps this size and centraPainel has to place it.
    PlItensAntigos->resize(720, 360);
    auto* lAntigos = new QVBoxLayout(PlItensAntigos);
    GridItensAntigos = GradeTrabalho(QStringLiteral("GridItensAntigos"), itensAntigos_.get(), PlItensAntigos);
    GridGradeAntiga = GradeTrabalho(QStringLiteral("GridGradeAntiga"), gradeAntiga_.get(), PlItensAntigos);
    lAntigos->addWidget(GridItensAntigos, 3);
    lAntigos->addWidget(GridGradeAntiga, 2);
    auto* contAntigos = new QHBoxLayout;
    LblQuantItensAntigos =
        contador(QStringLiteral("Quant. ítem...:"), "LblQuantItensAntigos", PlItensAntigos, contAntigos);
    LblItensPedAntigos =
        contador(QStringLiteral("Ítens do ped.:"), "LblItensPedAntigos", PlItensAntigos, contAntigos);
    contAntigos->addStretch(1);
    lAntigos->addLayout(contAntigos);
    PlItensAntigos->hide();

    ComportamentoForm::instala(this);

    // Changing the number, the customer or one of the three lists closes the result at once, and
    // so does the period switch. The dates, order, status and programmed choices are not connected
    // to it and count from the next Consultar.
    auto fecha = [this] { FechaConsulta(); };
    connect(EdNrPedido, &QLineEdit::textChanged, this, fecha);
    connect(EdCliente, &QLineEdit::textChanged, this, fecha);
    for (QComboBox* c : {CbRep, CbVendedor, CbTransp})
        connect(c, &QComboBox::currentIndexChanged, this, fecha);
    connect(CbFiltraPer, &QComboBox::currentIndexChanged, this, [this](int i) {
        FechaConsulta();
        const bool filtra = i == 1;
        if (!filtra) {
            EdDtIni->setDate(QDate::currentDate());
            EdDtFim->setDate(QDate::currentDate());
        }
        EdDtIni->setEnabled(filtra);
        EdDtFim->setEnabled(filtra);
    });
    // Work that may throw goes through ErrorHandler::run, since an exception must not travel
    // through Qt's event loop.
    connect(BtConsultar, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Consultar(); }, this); });
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtImprimir, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Imprimir(); }, this); });
    connect(BtEmailPed, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { EnviaCopia(); }, this); });
    // The connection is to the present selection model; giving the grid another model later would
    // replace it and silence this.
    connect(GridPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ErrorHandler::run([this] { pedidoMudou(); }, this); });
    connect(GridItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ErrorHandler::run([this] { abreGrade(false); }, this); });
    connect(GridItensAntigos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ErrorHandler::run([this] { abreGrade(true); }, this); });
    // F2 in the order list (the grid edits nothing, so the key is free).
    GridPedidos->installEventFilter(this);
    FechaConsulta();
}

void TFConsultaPed::MostraBotoes(bool mostra) {
    mostraBotoes_ = mostra;
    atualizaBotoes();
}

// Visibility follows what the caller asked for and Ok follows the current row, so this is called
// again after the result or the row changes.
void TFConsultaPed::atualizaBotoes() {
    BtImprimir->setVisible(mostraBotoes_);
    // The copy by e-mail needs the program's compose dialog.
    BtEmailPed->setVisible(mostraBotoes_ && bool(pedidos::DialogosPedido::instancia().enviaCopiaPedido));
    BtOk->setEnabled(CodPedidoAtual().has_value());
}

// Gives nothing when no query is open or no row is current; the upper bound guards against a grid
// row the model no longer has. The other methods use this as their test for a usable selection.
std::optional<QString> TFConsultaPed::CodPedidoAtual() const {
    const int linha = LinhaAtual(GridPedidos);
    if (!qryPedidos_ || linha < 0 || linha >= pedidos_->rowCount()) return std::nullopt;
    return Field(pedidos_->value(linha, QStringLiteral("CODPEDIDO"))).asText();
}

pedidos::FiltroConsulta TFConsultaPed::Filtro() const {
    pedidos::FiltroConsulta f;
    f.codPedido = EdNrPedido->text();
    f.cliente = EdCliente->text();
    // toInt turns an empty or non-numeric key into 0, so a list without a code goes as 0.
    f.codRep = ChaveLista(CbRep).toInt();
    f.codVend = ChaveLista(CbVendedor).toInt();
    f.codTransp = ChaveLista(CbTransp).toInt();
    f.filtraPeriodo = CbFiltraPer->currentIndex() == 1;
    f.de = EdDtIni->date();
    f.ate = EdDtFim->date();
    f.pedProg = CbPedProg->currentIndex();
    f.ordem = CbOrdem->currentIndex();
    // This index counts within the choices EscolhasStatus gave for TpConsultaMod, so Consultar
    // passes the same mode along to Abre.
    f.status = CbStPedido->currentIndex();
    return f;
}

// Closes from the bottom up, then empties the notes and refreshes the buttons, which disables Ok
// as no order is left.
void TFConsultaPed::FechaConsulta() {
    fechaItens();
    pedidos_->clear();
    qryPedidos_.reset();
    MObs->clear();
    MObsInterna->clear();
    if (BtOk) atualizaBotoes();
}

// Closes the four queries under an order, clearing each model before its query is destroyed and
// the colour and size rows before their items.
void TFConsultaPed::fechaItens() {
    gradeAntiga_->clear();
    qryGradeAntiga_.reset();
    itensAntigos_->clear();
    qryItensAntigos_.reset();
    grade_->clear();
    qryGrade_.reset();
    itens_->clear();
    qryItens_.reset();
    for (QLabel* l : {LblQuantItens, LblItensPed, LblQuantItensAntigos, LblItensPedAntigos})
        l->setText(QStringLiteral("0"));
}

// Opens the orders for the present filters and selects the first. A failure and an empty result
// end the same way, with everything closed, a message and the focus on the order number.
void TFConsultaPed::Consultar() {
    FechaConsulta();
    try {
        const bool campo = FPrincipal && FPrincipal->EdicaoCampo == 1;
        Carrega(*pedidos_, qryPedidos_,
                ConsultaPedidos::Abre(TrPrincipal(), Filtro(), TpConsultaMod, Tag == 1, campo));
    } catch (const std::exception& e) {
        // A failed query shows as an empty one; the log keeps why.
        ErrorHandler::log(QString::fromUtf8(e.what()), QStringLiteral("TFConsultaPed"), this);
        // Carrega may fail while reading rows, after the query is already in place, so both are
        // emptied before the count below.
        pedidos_->clear();
        qryPedidos_.reset();
    }
    if (qryPedidos_ && pedidos_->rowCount() > 0) {
        MostraColunas(GridPedidos, *pedidos_, kColunasPedidos);
        const int dt = pedidos_->columnOf(QStringLiteral("DTEMIPED"));
        pedidos_->setFormatter(
            dt, [](const QVariant& v) { return Field(v).asDate().toString(QStringLiteral("dd/MM/yy")); });
        pedidos_->setFormatter(pedidos_->columnOf(QStringLiteral("SIT")),
                               [](const QVariant& v) { return ConsultaPedidos::TextoStatus(v.toString()); });
        pedidos_->setFormatter(pedidos_->columnOf(QStringLiteral("PEDPROG")), [](const QVariant& v) {
            return ConsultaPedidos::TextoProgramado(v.toString());
        });
        FormataValores(*pedidos_, {"TOTPEDIDO", "VLDESC"});
        // Programmed orders are the office's.
        GridPedidos->setColumnHidden(pedidos_->columnOf(QStringLiteral("PEDPROG")),
                                     FPrincipal && FPrincipal->EdicaoCampo == 1);
        Paginas->setCurrentIndex(0);
        PosicionaLinha(GridPedidos, 0);
        // PosicionaLinha may find row 0 already current, and then no row signal comes; the direct
        // call loads the items in either case. A second load simply replaces the first, as
        // pedidoMudou closes the items before opening them.
        pedidoMudou();
        GridPedidos->setFocus(Qt::OtherFocusReason);
        return;
    }
    FechaConsulta();
    Messages::information(this, QStringLiteral("Consulta não obteve resultados!"));
    EdNrPedido->setFocus(Qt::OtherFocusReason);
}

// Follows the current order: closes the items of the one before, shows its notes and opens its
// items, then the colour and size rows of the first item. Without a current order everything below
// stays empty.
void TFConsultaPed::pedidoMudou() {
    fechaItens();
    const auto cod = CodPedidoAtual();
    atualizaBotoes();
    if (!cod) {
        MObs->clear();
        MObsInterna->clear();
        return;
    }
    const int linha = LinhaAtual(GridPedidos);
    // The notes come with the order row, in columns the grid keeps hidden, so no further query is
    // needed.
    MObs->setPlainText(Field(pedidos_->value(linha, QStringLiteral("OBSMEMO"))).asText());
    MObsInterna->setPlainText(Field(pedidos_->value(linha, QStringLiteral("OBSPEDINTERNA"))).asText());
    Carrega(*itens_, qryItens_, ConsultaPedidos::AbreItens(TrPrincipal(), *cod));
    MostraColunas(GridItens, *itens_, kColunasItens);
    FormataValores(*itens_, {"PRUNITARIO", "PRLIQUIDO", "TOTAL"});
    Contadores(*itens_, LblQuantItens, LblItensPed);
    PosicionaLinha(GridItens, 0);
    abreGrade(false);
}

// One routine for both pairs of grids: antiga selects the older items and their grid, false the
// present ones. It depends on the current order and the current item of the chosen pair.
void TFConsultaPed::abreGrade(bool antiga) {
    RowsModel& dados = antiga ? *gradeAntiga_ : *grade_;
    std::unique_ptr<Query>& qry = antiga ? qryGradeAntiga_ : qryGrade_;
    const RowsModel& itens = antiga ? *itensAntigos_ : *itens_;
    // Emptied before the checks, so that without a current item the rows of the previous one do
    // not remain.
    dados.clear();
    qry.reset();
    const auto cod = CodPedidoAtual();
    const int linha = LinhaAtual(antiga ? GridItensAntigos : GridItens);
    if (!cod || linha < 0 || linha >= itens.rowCount()) return;
    const QString codPro = Field(itens.value(linha, QStringLiteral("CODPRO"))).asText();
    Carrega(dados, qry,
            antiga ? ConsultaPedidos::AbreGradeAntiga(TrPrincipal(), *cod, codPro)
                   : ConsultaPedidos::AbreGrade(TrPrincipal(), *cod, codPro));
    MostraColunas(antiga ? GridGradeAntiga : GridGrade, dados, kColunasGrade);
}

// Loads the older items of the current order into the floating panel; without an order F2 does
// nothing.
void TFConsultaPed::MostraItensAntigos() {
    const auto cod = CodPedidoAtual();
    if (!cod) return;
    gradeAntiga_->clear();
    qryGradeAntiga_.reset();
    Carrega(*itensAntigos_, qryItensAntigos_, ConsultaPedidos::AbreItensAntigos(TrPrincipal(), *cod));
    MostraColunas(GridItensAntigos, *itensAntigos_, kColunasItensAntigos);
    FormataValores(*itensAntigos_, {"PRPRO", "TOTAL"});
    Contadores(*itensAntigos_, LblQuantItensAntigos, LblItensPedAntigos);
    centraPainel();
    PlItensAntigos->show();
    PlItensAntigos->raise();
    PosicionaLinha(GridItensAntigos, 0);
    abreGrade(true);
    GridItensAntigos->setFocus(Qt::OtherFocusReason);
}

void TFConsultaPed::Imprimir() {
    const auto cod = CodPedidoAtual();
    if (!cod) return;
    // The dialog is a hook that may be empty; then the user is told, instead of an empty function
    // being called.
    const auto& imprime = pedidos::DialogosPedido::instancia().imprimePedido;
    if (!imprime) {
        Messages::information(this, QStringLiteral("Impressão de pedidos não disponível nesta versão."));
        return;
    }
    imprime(this, *cod);
}

void TFConsultaPed::EnviaCopia() {
    const auto cod = CodPedidoAtual();
    const auto& envia = pedidos::DialogosPedido::instancia().enviaCopiaPedido;
    if (!cod || !envia || !FPrincipal) return;
    const bool campo = FPrincipal->EdicaoCampo == 1;
    // With EdicaoCampo other than 1, a user without right 08.01.08 may not send an order whose
    // trimmed SIT is "A", which the message calls open. Having that right skips this test but not
    // the next one, where 06.01.02 is still needed; with EdicaoCampo 1 the one right asked for is
    // 05.01.
    if (!campo && !FPrincipal->OpcaoUsuario(QStringLiteral("08.01.08")) &&
        Field(pedidos_->value(LinhaAtual(GridPedidos), QStringLiteral("SIT"))).asText().trimmed() ==
            QStringLiteral("A")) {
        Messages::information(this, QStringLiteral("Pedido selecionado consta como em aberto no sistema. "
                                                   "\rPor favor entre no módulo de envio de pedidos!"));
        GridPedidos->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!FPrincipal->OpcaoUsuario(campo ? QStringLiteral("05.01") : QStringLiteral("06.01.02"))) {
        Messages::information(this, QStringLiteral("Usuário não habilitado para este tipo de operação!"));
        return;
    }
    envia(this, *cod);
}

void TFConsultaPed::recarregaListas() {
    Transaction& tr = TrPrincipal();
    // The lists read through the main window's transaction, which must be running before the first
    // of them is loaded.
    tr.ensureStarted();
    CarregaLista(CbRep, tr, SqlLista("TBREPRESENTADAS", "CODREP", "FANTASIA", "FANTASIA"), "CODREP",
                 "FANTASIA");
    CarregaLista(CbVendedor, tr, SqlLista("TBVENDEDOR", "CODVEND", "NOMEVEND", "NOMEVEND"), "CODVEND",
                 "NOMEVEND");
    CarregaLista(CbTransp, tr, SqlLista("TBTRANSP", "CODTRANSP", "FANTRANSP", "FANTRANSP"), "CODTRANSP",
                 "FANTRANSP");
}

int TFConsultaPed::exec() {
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

void TFConsultaPed::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous event comes from the window system, as when the window is restored; resetting
    // then would lose the result on screen.
    if (evento->spontaneous()) return;
    // With these signals blocked the period handler does not run, so the dates are set and enabled
    // by hand below.
    const QSignalBlocker b1(CbFiltraPer), b2(EdNrPedido), b3(EdCliente);
    FechaConsulta();
    Paginas->setCurrentIndex(0);
    PlItensAntigos->hide();
    EdDtIni->setDate(QDate::currentDate());
    EdDtFim->setDate(QDate::currentDate());
    CbFiltraPer->setCurrentIndex(1);
    EdDtIni->setEnabled(true);
    EdDtFim->setEnabled(true);
    EdCliente->clear();
    CbOrdem->setCurrentIndex(pedidos::OrdemPedido);
    EdNrPedido->clear();
    CbStPedido->clear();
    // The choices depend on TpConsultaMod, so it must be set before the window is shown; the last
    // of them is preselected.
    CbStPedido->addItems(ConsultaPedidos::EscolhasStatus(TpConsultaMod));
    CbStPedido->setCurrentIndex(CbStPedido->count() - 1);
    const bool campo = FPrincipal && FPrincipal->EdicaoCampo == 1;
    LblPedProg->setVisible(!campo);
    CbPedProg->setVisible(!campo);
    {
        // Reloading the lists keeps their choices; it closes no result.
        const QSignalBlocker l1(CbRep), l2(CbVendedor), l3(CbTransp);
        ErrorHandler::run([this] { recarregaListas(); }, this);
    }
    atualizaBotoes();
    EdNrPedido->setFocus(Qt::OtherFocusReason);
}

void TFConsultaPed::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    centraPainel();
}

void TFConsultaPed::centraPainel() {
    // The panel is 720 x 360: in a 1000 x 700 window it goes to 500 - 360 - 5 = 135 and 350 - 180
    // - 13 = 157, a little up and left of the middle.
    PlItensAntigos->move(int(width() / 2.0 - PlItensAntigos->width() / 2.0 - 5),
                         int(height() / 2.0 - PlItensAntigos->height() / 2.0 - 13));
}

bool TFConsultaPed::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == GridPedidos && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        ErrorHandler::run([this] { MostraItensAntigos(); }, this);
        // true ends the key here, so the grid does not see it as well.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFConsultaPed::keyPressEvent(QKeyEvent* evento) {
    // The first Esc closes the panel alone; passed on, it would reject the whole dialog.
    if (evento->key() == Qt::Key_Escape && PlItensAntigos->isVisible()) {
        PlItensAntigos->hide();
        GridPedidos->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Accept and reject both end here. The result itself is left open, because EscolhePedido reads the
// chosen order after exec has returned; TpConsultaMod is not reset either.
void TFConsultaPed::done(int resultado) {
    // Whoever showed it next finds the buttons and every status back.
    MostraBotoes(true);
    Tag = 0;
    PlItensAntigos->hide();
    QDialog::done(resultado);
}

TFConsultaPed* FConsultaPed() {
    static QPointer<TFConsultaPed> unica;
    // The main window is the parent and may delete the screen; QPointer then turns null and the
    // next call makes a new one.
    if (!unica) unica = new TFConsultaPed(FPrincipal);
    return unica;
}

std::optional<QString> EscolhePedido(int modo, bool soAbertosEnviados, bool mostraBotoes) {
    TFConsultaPed* tela = FConsultaPed();
    // The mode and Tag come before exec, since showEvent builds the status list from the one and
    // Consultar reads both.
    tela->TpConsultaMod = modo;
    tela->Tag = soAbertosEnviados ? 1 : 0;
    tela->MostraBotoes(mostraBotoes);
    if (tela->exec() != QDialog::Accepted) return std::nullopt;
    return tela->CodPedidoAtual();
}

} // namespace velmora
