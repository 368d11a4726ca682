/*
 * Lists one client's titles with status A or P in a modal dialog and lets the caller read the key
 * of the row under the cursor. Pesquisa checks the typed client, opens a query on the main
 * window's transaction and hands it to the row model that feeds the grid. The model reads from the
 * live query, so the two are released together, model first. The dialog is hidden and reused, not
 * rebuilt: showing it wipes the previous search, while closing it leaves the result in place for
 * the caller to read.
 */
#include "finance/TFPesquisaTituloR.h"

#include "core/Money.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "finance/CamposFinanceiro.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The column captioned as the title's value is VLRESTA, so a title of 1000.00 with 600.00 left to
// pay is listed as 600.00.
const ColunasGrade kColunas{{"CODTIT", "Nr. Título:"},     {"DTEMITIT", "Emissão:"},
                            {"DTVENTIT", "Vencimento:"},   {"VLRESTA", "Valor do título:"},
                            {"OBSTIT", "Observação:"},     {"CODPEDIDO", "Nr. pedido:"},
                            {"OBSTITSIS", "Inf. Sistema:"}};

} // namespace

TFPesquisaTituloR::TFPesquisaTituloR(QWidget* parent)
    : QDialog(parent), dados_(std::make_unique<RowsModel>()) {
    setObjectName("TFPesquisaTituloR");
    setWindowTitle(QStringLiteral("Consulta de títulos a receber..."));
    EdCliente = CampoCliente(this);
    EdTitulo = EditCadastro(this, "EdTitulo", 20);
    BtPesquisar = BotaoTela(this, "BtPesquisar", QStringLiteral("&Pesquisar"));
    BtOk = BotaoTela(this, "BtOk", QStringLiteral("&OK"));
    BtCancelar = BotaoTela(this, "BtCancelar", QStringLiteral("&Cancelar"));
    DBGrid1 = GradeTrabalho("DBGrid1", dados_.get(), this);
    PlAguarde = new QLabel(QStringLiteral("Aguarde, pesquisando..."), this);
    PlAguarde->setObjectName("PlAguarde");
    PlAguarde->hide();

    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 0, 0);
    topo->addWidget(EdCliente, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Nr. Título:"), this), 1, 0);
    topo->addWidget(EdTitulo, 1, 1);
    topo->addWidget(BtPesquisar, 1, 2);
    topo->setColumnStretch(1, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(PlAguarde);
    rodape->addStretch(1);
    rodape->addWidget(BtOk);
    rodape->addWidget(BtCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(rodape);
    resize(820, 440);
    ComportamentoForm::instala(this);

    // The search touches the database, so it runs under ErrorHandler with this dialog as the
    // parent.
    connect(BtPesquisar, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Pesquisa(); }, this); });
    // OK accepts even when no row was found or chosen. Callers must also test for an empty title
    // code after Accepted, as TFTituloReceber::escolheTitulo does.
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFPesquisaTituloR::~TFPesquisaTituloR() {
    dados_->clear(); // before the query it reads from goes
}

// The model must let go of the query before reset() destroys it; in the other order it would hold
// a dangling pointer.
void TFPesquisaTituloR::fechaConsulta() {
    dados_->clear();
    qry_.reset();
}

void TFPesquisaTituloR::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    fechaConsulta();
    EdCliente->limpa();
    EdTitulo->clear();
    PlAguarde->hide();
    EdCliente->setFocus(Qt::OtherFocusReason);
}

// A search refused by one of the two checks returns before fechaConsulta, so the rows of the
// previous search stay in the grid.
void TFPesquisaTituloR::Pesquisa() {
    if (EdCliente->texto().trimmed().isEmpty()) {
        Messages::plain(this, QStringLiteral("Cliente deve ser informado."));
        EdCliente->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<int> cliente = EdCliente->codigo();
    if (!cliente) {
        Messages::plain(this, QStringLiteral("Código inválido."));
        EdCliente->setFocus(Qt::OtherFocusReason);
        return;
    }
    fechaConsulta();
    PlAguarde->show();
    // open() below blocks the event loop, so the label is painted at once instead of waiting for a
    // paint event that would come only after the search.
    PlAguarde->repaint();
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    // All columns are fetched because the caller also needs CODCLI, which is not among the grid's
    // columns.
    QString sql = QStringLiteral("SELECT * FROM TBTITULOR WHERE CODCLI=:CODCLI AND STTIT IN ('A', 'P')");
    // The code is compared as typed.
    if (!EdTitulo->text().isEmpty()) sql += QStringLiteral(" AND CODTIT=:CODTIT");
    // A second key keeps the engine from walking the whole due-date index for one
    // client's few titles: they are sorted instead.
    sql += QStringLiteral(" ORDER BY DTVENTIT, CODTIT");
    qry_ = std::make_unique<Query>(tr, sql);
    qry_->setParam(QStringLiteral("CODCLI"), *cliente);
    // Must use the same test as the clause above, so that the parameter is set exactly when the
    // SQL contains it.
    if (!EdTitulo->text().isEmpty()) qry_->setParam(QStringLiteral("CODTIT"), EdTitulo->text());
    qry_->open();
    dados_->setQuery(qry_.get());
    MostraColunas(DBGrid1, dados_.get(), kColunas, {"VLRESTA"});
    PlAguarde->hide();
    if (dados_->rowCount() > 0) {
        // Putting the cursor on the first row means that OK right after a search picks that title.
        PosicionaLinha(DBGrid1, 0);
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return;
    }
    Messages::plain(this, QStringLiteral("Pesquisa não obteve resultados"));
    EdCliente->setFocus(Qt::OtherFocusReason);
}

// Gives -1 before the first search and after an empty one. The two accessors below turn that into
// 0 and an empty string.
int TFPesquisaTituloR::linhaAtual() const {
    if (!qry_ || dados_->rowCount() == 0) return -1;
    return LinhaAtual(DBGrid1);
}

int TFPesquisaTituloR::QryPesqTitRCODCLI() const {
    const int l = linhaAtual();
    return l < 0 ? 0 : Field(dados_->value(l, QStringLiteral("CODCLI"))).asInt();
}

QString TFPesquisaTituloR::QryPesqTitRCODTIT() const {
    const int l = linhaAtual();
    return l < 0 ? QString() : Field(dados_->value(l, QStringLiteral("CODTIT"))).asText();
}

TFPesquisaTituloR* FPesquisaTituloR() {
    // The main window owns the dialog. If it deletes the dialog, the QPointer becomes null and the
    // next call builds a new one instead of returning a dangling pointer.
    static QPointer<TFPesquisaTituloR> unico;
    if (!unico) unico = new TFPesquisaTituloR(FPrincipal);
    return unico;
}

} // namespace velmora
