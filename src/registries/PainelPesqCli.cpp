/*
 * Shows a filter bar, a grid and a notes tab, and turns the filters into one SELECT on the main
 * window's transaction. Listar builds and opens qry_, and dados_ then reads its rows for the grid.
 * Changes to the content, the column or the neighbourhood call FechaLista, so rows of earlier
 * filters don't stay on screen; the city does so only when cidadeFechaLista_ is set. CODCLI takes
 * the key from the current row, and mostraObs uses it to read the notes. The neighbourhood and
 * city boxes stay empty until RecarregaListas is called.
 */
#include "registries/PainelPesqCli.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/CamposCadastro.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

namespace {

// The position in kConsultas is also the item's position in CbTpCons. coluna goes into the SQL
// text and names the bound parameter as well.
struct Consulta {
    const char* nome;
    const char* coluna;
};
// "Consultar por": the column matched and ordered by.
const Consulta kConsultas[] = {
    {"Nome/Razão Social", "NOMECLI"},
    {"Fantasia", "FANTASIACLI"},
    {"CNPJ/CPF", "CNPJCPFCLI"},
    {"Insc. Estadual/RG", "INSCESTRGCLI"},
};

const char* kTitulos[] = {"Cód.:",    "Razão social:", "Fantasia:", "CNPJ/CPF:", "Fone(1):",
                          "Fone(2):", "Bairro:",       "Cidade:",   "Contato:"};

// The statement must give the key in column 0 and the text in column 1. The key becomes the item's
// data.
void recarrega(QComboBox* cb, const QString& sql) {
    const QVariant atual = cb->currentData();
    // Clearing and filling change the current index, which would otherwise close the open list
    // through the combo's signal.
    QSignalBlocker bloqueio(cb);
    cb->clear();
    cb->addItem(QString()); // none
    Query q(FPrincipal->FbTrans, sql);
    q.open();
    for (; !q.eof(); q.next())
        cb->addItem(q.field(1).asText(), q.field(0).asInt());
    // The choice is found again by its key, not by its position; a key no longer in the table
    // falls back to the blank entry at 0.
    const int i = atual.isValid() ? cb->findData(atual) : -1;
    cb->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

PainelPesqCli::PainelPesqCli(QWidget* parent)
    : QWidget(parent), dados_(new RowsModel(this)), qry_(std::make_unique<Query>(FPrincipal->FbTrans)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* filtros = new QGridLayout;
    layout->addLayout(filtros);
    EdNomCli = EditCadastro(this, QStringLiteral("EdNomCli"), 50);
    MaiusculasAoDigitar(EdNomCli);
    auto* lb = new QLabel(QString::fromUtf8("Co&nteúdo:"), this);
    lb->setBuddy(EdNomCli);
    filtros->addWidget(lb, 0, 0);
    filtros->addWidget(EdNomCli, 0, 1);
    CbTpCons = new QComboBox(this);
    CbTpCons->setObjectName(QStringLiteral("CbTpCons"));
    for (const Consulta& c : kConsultas)
        CbTpCons->addItem(QString::fromUtf8(c.nome));
    lb = new QLabel(QStringLiteral("&Consultar por:"), this);
    lb->setBuddy(CbTpCons);
    filtros->addWidget(lb, 0, 2);
    filtros->addWidget(CbTpCons, 0, 3);
    CbBairro = new QComboBox(this);
    CbBairro->setObjectName(QStringLiteral("CbBairro"));
    filtros->addWidget(new QLabel(QStringLiteral("Bairro"), this), 1, 0);
    filtros->addWidget(CbBairro, 1, 1);
    CbCidade = new QComboBox(this);
    CbCidade->setObjectName(QStringLiteral("CbCidade"));
    filtros->addWidget(new QLabel(QStringLiteral("Cidade:"), this), 1, 2);
    filtros->addWidget(CbCidade, 1, 3);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* paginaLista = new QWidget(PageControl);
    auto* lista = new QVBoxLayout(paginaLista);
    lista->setContentsMargins(0, 0, 0, 0);
    legenda_ = new QLabel(paginaLista);
    legenda_->setObjectName(QStringLiteral("LblLegendaGrade"));
    legenda_->hide();
    lista->addWidget(legenda_);
    grid_ = new QTableView(paginaLista);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setModel(dados_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    AjustaGrade(grid_);
    lista->addWidget(grid_, 1);
    PageControl->addTab(paginaLista, QStringLiteral("Clien&tes  "));
    MemoObs = new QPlainTextEdit(PageControl);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->setReadOnly(true);
    PageControl->addTab(MemoObs, QString::fromUtf8("O&bservações  "));
    layout->addWidget(PageControl, 1);

    // Connected after everything is built: adding the first item or tab already emits a change,
    // and the handlers use MemoObs.
    connect(EdNomCli, &QLineEdit::textChanged, this, [this] { FechaLista(); });
    connect(CbTpCons, &QComboBox::currentIndexChanged, this, [this] { FechaLista(); });
    connect(CbBairro, &QComboBox::currentIndexChanged, this, [this] { FechaLista(); });
    connect(CbCidade, &QComboBox::currentIndexChanged, this, [this] {
        if (cidadeFechaLista_) FechaLista();
    });
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this] { ErrorHandler::run([this] { mostraObs(); }, this); });
}

// As a child object, dados_ is deleted by the base class, after qry_ has gone with the members.
PainelPesqCli::~PainelPesqCli() {
    dados_->clear(); // before the query it reads from goes
}

bool PainelPesqCli::temCliente() const {
    return qry_->isOpen() && dados_->rowCount() > 0;
}

// With no current cell, the first row stands for the choice. Zero can mean no client because
// Listar leaves out code 0.
int PainelPesqCli::CODCLI() const {
    if (!temCliente()) return 0;
    const QModelIndex i = grid_->currentIndex();
    const int linha = i.isValid() ? i.row() : 0;
    return Field(dados_->value(linha, QStringLiteral("CODCLI"))).asInt();
}

void PainelPesqCli::setLegendaGrade(const QString& texto) {
    legenda_->setText(texto);
    legenda_->setVisible(!texto.isEmpty());
}

void PainelPesqCli::FechaLista() {
    dados_->clear();
    qry_->close();
    MemoObs->clear();
}

bool PainelPesqCli::Listar() {
    PageControl->setCurrentIndex(0);
    // Painted at once, since the event loop won't run again until the query is done.
    grid_->repaint();
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    FechaLista();

    // currentIndex is -1 when nothing is chosen; the clamp turns that into 0, the name.
    const int tipo = std::clamp(CbTpCons->currentIndex(), 0, 3);
    const QString coluna = QString::fromLatin1(kConsultas[tipo].coluna);
    // The name, neighbourhood, city and default contact come with the rows (joins),
    // not by one look-up per row read.
    QString sql = QStringLiteral(
        "SELECT C.CODCLI, C.NOMECLI, C.FANTASIACLI, C.CNPJCPFCLI, C.FONE1CLI, C.FONE2CLI, "
        "B.DESCBAI AS DESCBAIRRO, M.DESCMUN AS DESCCIDADE, "
        "(SELECT FIRST 1 T.NOMECONTATO FROM TBCONTATO T WHERE T.CODCLI = C.CODCLI AND T.SELCONTPADRAO = 'S' "
        "ORDER BY T.CODCONTATO) AS NOMECONTATO, C.INSCESTRGCLI "
        "FROM TBCLIENTE C LEFT JOIN TBBAIRRO B ON B.CODBAI = C.CODBAIRROCLI "
        "LEFT JOIN TBMUNICIPIO M ON M.CODMUN = C.CODCIDADECLI "
        "WHERE C.CODCLI <> 0");
    // For content AN by name and neighbourhood 7, the text gains AND UPPER(C.NOMECLI) STARTING
    // WITH UPPER(:NOMECLI), AND C.CODBAIRROCLI=:CODBAIRROCLI and ORDER BY C.NOMECLI. Blanks alone
    // add no condition.
    const QString conteudo = EdNomCli->text();
    const bool filtra = !conteudo.trimmed().isEmpty();
    // A prefix match whatever the case; STARTING WITH keeps the index usable and
    // takes "%" and "_" typed by the user as plain characters.
    if (filtra) sql += QStringLiteral(" AND UPPER(C.%1) STARTING WITH UPPER(:%1)").arg(coluna);
    const QVariant bairro = CbBairro->currentData();
    const QVariant cidade = CbCidade->currentData();
    if (bairro.isValid()) sql += QStringLiteral(" AND C.CODBAIRROCLI=:CODBAIRROCLI");
    if (cidade.isValid()) sql += QStringLiteral(" AND C.CODCIDADECLI=:CODCIDADECLI");
    sql += QStringLiteral(" ORDER BY C.%1").arg(coluna);

    qry_->setSql(sql);
    if (filtra) qry_->setParam(coluna, conteudo);
    if (bairro.isValid()) qry_->setParam(QStringLiteral("CODBAIRROCLI"), bairro);
    if (cidade.isValid()) qry_->setParam(QStringLiteral("CODCIDADECLI"), cidade);
    qry_->open();
    // The rows come in batches as the grid scrolls, so the first ones show at once
    // on a large office.
    dados_->setBatchSize(200);
    dados_->setQuery(qry_.get());
    // The titles follow the first nine columns of the SELECT. Column 9, the registration, has no
    // title and is hidden; a column added before it shifts these numbers.
    for (int c = 0; c < 9; ++c)
        dados_->setHeader(c, QString::fromUtf8(kTitulos[c]));
    grid_->setColumnHidden(9, true);

    if (dados_->rowCount() > 0) {
        grid_->setCurrentIndex(dados_->index(0, 0));
        grid_->setFocus();
        return true;
    }
    Messages::information(this, QString::fromUtf8("Não há clientes cadastrados com o conteúdo descrito."));
    EdNomCli->selectAll();
    EdNomCli->setFocus();
    // Reached only with an empty result; with rows the transaction is left as it is, since the
    // model still fetches from the open query.
    tr.commitRetaining();
    return false;
}

// The list doesn't fetch OBS, so it is read for one client when tab 1 is opened. If no row comes
// back, the memo stays empty.
void PainelPesqCli::mostraObs() {
    if (PageControl->currentIndex() != 1) return;
    MemoObs->clear();
    if (!temCliente()) return;
    Query q(FPrincipal->FbTrans, QStringLiteral("SELECT OBS FROM TBCLIENTE WHERE CODCLI=:CODCLI"));
    q.setParam(QStringLiteral("CODCLI"), CODCLI());
    q.open();
    if (!q.eof()) MemoObs->setPlainText(q.field(0).asText());
}

void PainelPesqCli::Limpa() {
    EdNomCli->clear();
    CbTpCons->setCurrentIndex(0);
    // Called outright because the lines above emit no signal when the field was already empty and
    // the index already 0.
    FechaLista();
    PageControl->setCurrentIndex(0);
    EdNomCli->setFocus();
}

void PainelPesqCli::RecarregaListas() {
    FPrincipal->FbTrans.ensureStarted();
    // The key kept as item data is what Listar binds to CODBAIRROCLI and CODCIDADECLI. An open
    // list stays open, as recarrega blocks the signals.
    recarrega(CbBairro, SqlLista("TBBAIRRO", "CODBAI", "DESCBAI", "DESCBAI"));
    recarrega(CbCidade, SqlLista("TBMUNICIPIO", "CODMUN", "DESCMUN", "DESCMUN"));
}

} // namespace velmora
