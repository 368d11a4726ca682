/*
 * Asks which of two print models to use and stores the answer in TBCONFIG. Showing the dialog
 * loads the main window's current model into the radio buttons; confirming writes the checked
 * button's id, commits, closes the dialog and has the main window reload its configuration. The
 * button ids 0 and 1 are the stored values themselves, so screen, ItemIndex and database share one
 * numbering. FPrincipal supplies both the starting value and the transaction, and confirming
 * requires it.
 */
#include "shell/TFSelecionaImp.h"

#include "ui/ComportamentoForm.h"

#include <QShowEvent>

#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

TFSelecionaImp::TFSelecionaImp(QWidget* parent) : QDialog(parent) {
    ComportamentoForm::instala(this);
    setObjectName("FSelecionaImp");
    setWindowTitle(QStringLiteral("Seleção de tipo de impressão..."));

    RgTipoImpressao = new QGroupBox(QStringLiteral("Selecione o tipo de impressão:"), this);
    RgTipoImpressao->setObjectName("RgTipoImpressao");
    RbGrafica = new QRadioButton(QStringLiteral("Gráfica"), RgTipoImpressao);
    RbGrafica->setObjectName("RbGrafica");
    RbGraficaMobile = new QRadioButton(QStringLiteral("Gráfica Mobile"), RgTipoImpressao);
    RbGraficaMobile->setObjectName("RbGraficaMobile");
    grupo_ = new QButtonGroup(this);
    // These ids are what goes into MODELOIMPRESSAO; renumbering them would change the meaning of
    // rows already stored.
    grupo_->addButton(RbGrafica, 0);
    grupo_->addButton(RbGraficaMobile, 1);
    // Two columns, one item each.
    auto* colunas = new QHBoxLayout(RgTipoImpressao);
    colunas->addWidget(RbGrafica, 1);
    colunas->addWidget(RbGraficaMobile, 1);
    // With one button checked from the start and the group exclusive, checkedId never gives -1 and
    // checkedButton is never null.
    RbGrafica->setChecked(true);

    BtConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtConfirmar->setObjectName("BtConfirmar");
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName("BtCancelar");
    // Enter moves on in this dialog; the buttons answer clicks and their Alt keys.
    BtConfirmar->setAutoDefault(false);
    BtCancelar->setAutoDefault(false);
    connect(BtConfirmar, &QPushButton::clicked, this, &TFSelecionaImp::BtConfirmarClick);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtConfirmar);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RgTipoImpressao);
    layout->addLayout(botoes);
}

int TFSelecionaImp::ItemIndex() const {
    return grupo_->checkedId();
}

void TFSelecionaImp::SetItemIndex(int indice) {
    // qBound maps 5 to 1 and -3 to 0, so button() finds an existing id and its pointer can be used
    // without a check.
    grupo_->button(qBound(0, indice, 1))->setChecked(true);
}

void TFSelecionaImp::focaEscolha() {
    grupo_->checkedButton()->setFocus();
}

void TFSelecionaImp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, such as a restore after minimising;
    // reloading then would throw away a choice not yet confirmed.
    if (e->spontaneous()) return;
    if (FPrincipal) SetItemIndex(FPrincipal->ModeloImpressao);
    focaEscolha();
}

void TFSelecionaImp::BtConfirmarClick() {
    if (!FPrincipal) throw std::logic_error("TFSelecionaImp sem janela principal.");
    if (!Messages::question(this, QStringLiteral("Confirma seleção do tipo de impressão?"),
                            QStringLiteral("Confirmação"))) {
        focaEscolha();
        return;
    }
    PrincipalBase& p = *FPrincipal;
    try {
        p.FbTransLoc.ensureStarted();
        // There is no WHERE, so each row of TBCONFIG gets the model.
        Query q(p.FbTransLoc, QStringLiteral("UPDATE TBCONFIG SET MODELOIMPRESSAO=:MODELOIMPRESSAO"));
        q.setParam(QStringLiteral("MODELOIMPRESSAO"), ItemIndex());
        q.exec();
        p.FbTransLoc.commitRetaining();
    } catch (const std::exception& erro) {
        try {
            // ensureStarted itself may be what failed, and then there is no transaction to roll
            // back.
            if (p.FbTransLoc.active()) p.FbTransLoc.rollbackRetaining();
        } catch (const std::exception&) {
            // The write already failed; its message is the one the user needs.
        }
        Messages::error(this, QStringLiteral("Problemas na atualização dos dados."));
        // Like every failed write, it goes to the error log with its cause.
        ErrorHandler::report(QString::fromUtf8(erro.what()), {}, this);
        focaEscolha();
        return;
    }
    accept();
    // The print routines read the model from the main window's copy.
    p.CarregaConfiguracoes(false);
    p.Logado = true;
}

} // namespace velmora
