/*
 * Wraps one PainelPesqCli in a modal dialog and forwards the calls to it, keeping no search state
 * of its own. Each showing first clears the panel and then reloads its lists; "&Listar clientes"
 * runs the search, and the caller reads the chosen code after the dialog is accepted. FPesCliGen
 * hands out one shared dialog, so the clearing on show is what separates one use from the next.
 */
#include "registries/TFPesCliGen.h"

#include "registries/PainelPesqCli.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/PrincipalBase.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFPesCliGen::TFPesCliGen(QWidget* parent) : QDialog(parent), painel_(new PainelPesqCli(this)) {
    setObjectName(QStringLiteral("FPesCliGen"));
    setWindowTitle(QStringLiteral("Consulta de Clientes..."));
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel_, 1);

    auto* botoes = new QHBoxLayout;
    auto* btListar = new QPushButton(QStringLiteral("&Listar clientes"), this);
    btListar->setObjectName(QStringLiteral("cxButton1"));
    auto* btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("BtOk"));
    auto* btSair = new QPushButton(QStringLiteral("&Sair"), this);
    btSair->setObjectName(QStringLiteral("BtSair"));
    botoes->addStretch();
    for (QPushButton* b : {btListar, btOk, btSair}) {
        // QDialog would otherwise let Enter in a field click one of these buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    connect(btListar, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { cxButton1Click(); }, this); });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btSair, &QPushButton::clicked, this, &QDialog::reject);
    ComportamentoForm::instala(this);
}

TFPesCliGen::~TFPesCliGen() = default;

RowsModel* TFPesCliGen::dados() const {
    return painel_->dados();
}

QTableView* TFPesCliGen::grid() const {
    return painel_->grid();
}

int TFPesCliGen::QryPesqCliCODCLI() const {
    return painel_->CODCLI();
}

// temCliente decides, not the number, so having no client gives an empty text and not "0".
QString TFPesCliGen::QryPesqCliCODCLITexto() const {
    return painel_->temCliente() ? QString::number(painel_->CODCLI()) : QString();
}

void TFPesCliGen::EdNomCliPropertiesChange() {
    painel_->FechaLista();
}

void TFPesCliGen::cxButton1Click() {
    painel_->Listar();
}

void TFPesCliGen::FormShow() {
    painel_->Limpa();
}

void TFPesCliGen::FormActivate() {
    painel_->RecarregaListas();
}

void TFPesCliGen::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    FormShow();
    ErrorHandler::run([this] { FormActivate(); }, this);
}

void TFPesCliGen::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    // ActivationChange also arrives when the window loses activation; only a visible window that
    // has become active reloads the lists.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        ErrorHandler::run([this] { FormActivate(); }, this);
}

TFPesCliGen* FPesCliGen() {
    // The main window owns the dialog; QPointer turns null if it is destroyed, so no dangling
    // pointer is returned.
    static QPointer<TFPesCliGen> unico;
    if (!unico) unico = new TFPesCliGen(FPrincipal);
    return unico;
}

} // namespace velmora
