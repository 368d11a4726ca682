/*
 * Looks up titles by the number of a cheque and lets the caller take the client and cheque number
 * of the row under the cursor. Localiza obtains an open query from ConsultaCheques, feeds it
 * through dados_ to the grid and moves the focus; Escolhido reads the same rows afterwards. The
 * model reads from qry_, so it is emptied before the query is replaced or destroyed. The single
 * instance is reused, and showEvent discards what the last use left.
 */
#include "finance/TFConsultaTitPorNrCheque.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "finance/CamposFinanceiro.h"
#include "finance/ConsultaCheques.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Fields and titles handed to MostraColunas on each search. CODCLI is not among them, though
// Escolhido reads it from the result, so the query must go on returning it.
const ColunasGrade kColunas{
    {"NUMCHEQUE", "Nr. Cheque:"},  {"DTEMITIT", "Emissão:"},   {"DTVENTIT", "Vencimento:"},
    {"VLTIT", "Valor do cheque:"}, {"NOMECODCLI", "Cliente:"}, {"OBSTIT", "Observação:"},
    {"CODPEDIDO", "Nr. pedido:"},  {"AGENCIA", "Agência:"},    {"CONTA", "Conta:"},
    {"PRACA", "Praça:"},           {"EMITENTE", "Emitente:"},  {"CNPJCPF", "CNPJ/CPF:"},
    {"CODBANCO", "Banco:"}};

} // namespace

TFConsultaTitPorNrCheque::TFConsultaTitPorNrCheque(QWidget* parent)
    : QDialog(parent), dados_(std::make_unique<RowsModel>()) {
    setObjectName("TFConsultaTitPorNrCheque");
    setWindowTitle(QStringLiteral("Consulta de títulos por número de cheque..."));
    EdNumeroCh = EditCadastro(this, "EdNumeroCh", 20);
    BitBtn1 = BotaoTela(this, "BitBtn1", QStringLiteral("&Localizar"));
    BtOk = BotaoTela(this, "BtOk", QStringLiteral("&OK"));
    BtCancela = BotaoTela(this, "BtCancela", QStringLiteral("&Cancelar"));
    DBGrid1 = GradeTrabalho("DBGrid1", dados_.get(), this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Número do cheque:"), this));
    topo->addWidget(EdNumeroCh, 1);
    topo->addWidget(BitBtn1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BtOk);
    rodape->addWidget(BtCancela);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(rodape);
    resize(900, 420);
    ComportamentoForm::instala(this);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Localiza(); }, this); });
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
}

TFConsultaTitPorNrCheque::~TFConsultaTitPorNrCheque() {
    dados_->clear(); // before the query it reads from goes
}

// Clears on showing and not on closing, so the result is still there for Escolhido once the dialog
// has been accepted.
void TFConsultaTitPorNrCheque::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    dados_->clear();
    qry_.reset();
    EdNumeroCh->clear();
    EdNumeroCh->setFocus(Qt::OtherFocusReason);
}

void TFConsultaTitPorNrCheque::Localiza() {
    // Must come before the assignment below, which destroys the previous query while the model
    // would still be reading from it.
    dados_->clear();
    qry_ = ConsultaCheques(FPrincipal->FbTrans).porNumero(EdNumeroCh->text());
    dados_->setQuery(qry_.get());
    dados_->fetchAll();
    MostraColunas(DBGrid1, dados_.get(), kColunas, {"VLTIT"});
    if (dados_->rowCount() > 0) {
        PosicionaLinha(DBGrid1, 0);
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return;
    }
    Messages::plain(this, QStringLiteral("Pesquisa não obteve resultados."));
    EdNumeroCh->setFocus(Qt::OtherFocusReason);
}

std::optional<std::pair<int, QString>> TFConsultaTitPorNrCheque::Escolhido() const {
    // Both tests count: before the first search there is no query, and after a search that failed
    // midway qry_ may still hold the old query while the model is already empty.
    if (!qry_ || dados_->rowCount() == 0) return std::nullopt;
    const int l = LinhaAtual(DBGrid1);
    if (l < 0) return std::nullopt;
    return std::make_pair(Field(dados_->value(l, "CODCLI")).asInt(),
                          Field(dados_->value(l, "NUMCHEQUE")).asText());
}

TFConsultaTitPorNrCheque* FConsultaTitPorNrCheque() {
    // Turns null when the main window deletes its child dialog, so the pointer returned is never
    // to a destroyed one.
    static QPointer<TFConsultaTitPorNrCheque> unico;
    if (!unico) unico = new TFConsultaTitPorNrCheque(FPrincipal);
    return unico;
}

} // namespace velmora
