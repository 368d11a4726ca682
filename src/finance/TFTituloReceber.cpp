/*
 * Drives the screen that includes, alters or cancels one receivable title. A mode button enables
 * the fields and sets the mode; for alteration and cancellation the picker then supplies a key and
 * IgualaTit fills the screen. Confirmar takes a snapshot of the fields, has TitulosReceber
 * validate it, asks the user and runs the write that belongs to the mode. LigaDesliga decides
 * whether to clear the screen from the mode in force when it is called, so its order relative to
 * setModo matters throughout. The charge type decides whether the cheque group is open.
 */
#include "finance/TFTituloReceber.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "finance/CamposFinanceiro.h"
#include "finance/TFPesquisaTituloR.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Base caption: LigaDesliga restores it when it clears the screen, and each operation appends its
// own suffix.
const QString kTitulo = QStringLiteral("Manutenção de títulos à receber...");

CadastroAbas::Estilo estilo() {
    return CadastroAbas::Estilo::Atencao(
        QStringLiteral("03.01.01.0"), QStringLiteral("Confirma INCLUSÃO do título?"),
        QStringLiteral("Confirma ALTERAÇÃO do título?"), QStringLiteral("Confirma EXCLUSÃO do título?"));
}

// Shared by the three writes, so a failed alteration or cancellation shows this same text.
const FalhaGravacao kFalha{
    MessageKind::Error,
    QStringLiteral("Problemas na inclusão dos títulos. Entre em contato com suporte técnico.")};

} // namespace

TFTituloReceber::TFTituloReceber(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFTituloReceber"), QStringLiteral("Manutenção de títulos a receber..."),
                   estilo(), parent) {
    // Closing the screen destroys the object, so a pointer kept elsewhere must not outlive the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    EdCliente = CampoCliente(this);
    EdTitulo = EditCadastro(this, "EdTitulo", 20);
    EdDtEmissao = CampoData(this, "EdDtEmissao");
    EdDtVencimento = CampoData(this, "EdDtVencimento");
    // Sets the term fields (charge type, branch, seller, interest, fine, value, note) that campos_
    // and the connections below use, so it has to come first. The address of tipoCheque_ goes with
    // it, which lets the flag change outside this class's own code.
    const TermosTitulo termos = PoeTermosNaTela(*this, &tipoCheque_);

    PlCheque = new QGroupBox(QStringLiteral("Cheque"), this);
    PlCheque->setObjectName("PlCheque");
    cheque_ = MontaCamposCheque(PlCheque, {"Num. Cheque:", "Banco:", "Agência:", "Conta:", "Praça:",
                                           "Emitente:", "CNPJ/CPF:", "Sit. Ch.:"});
    // These members are aliases of the widgets held in cheque_: cheque_ clears and reads them as a
    // group, while IgualaTit fills them one by one.
    EdNumCh = cheque_.EdNumCh;
    EdBanco = cheque_.EdBanco;
    EdAgencia = cheque_.EdAgencia;
    EdConta = cheque_.EdConta;
    EdPraca = cheque_.EdPraca;
    EdEmitente = cheque_.EdEmitente;
    EdCnpjCpf = cheque_.EdCnpjCpf;
    EdSitCh = cheque_.EdSitCh;
    // This field and EdBancoBoleto are hidden and only carry stored values: IgualaTit loads them
    // and entrada() reads them back, so that an alteration rewrites what the title had instead of
    // blanking it.
    EdPercComissaoLiq = EditCadastro(this, "EdPercComissaoLiq");
    EdPercComissaoLiq->hide();
    EdBancoBoleto = EditCadastro(this, "EdBancoBoleto");
    EdBancoBoleto->hide();

    BotoesCadastro b = MontaBotoesCadastro(this);
    BtIncluir = b.BtIncluir;
    BtAlterar = b.BtAlterar;
    BtExcluir = b.BtExcluir;
    BtConfirmar = b.BtConfirmar;
    BtCancelar = b.BtCancelar;
    BitBtn5 = b.BtSair;
    BitBtn5->setObjectName("BitBtn5");

    auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), this); };
    auto* g = new QGridLayout;
    g->addWidget(rotulo("Cliente:"), 0, 0);
    g->addWidget(EdCliente, 0, 1, 1, 3);
    g->addWidget(rotulo("Nr. Título:"), 1, 0);
    g->addWidget(EdTitulo, 1, 1);
    g->addWidget(rotulo("Emissão:"), 2, 0);
    g->addWidget(EdDtEmissao, 2, 1);
    g->addWidget(rotulo("Vencimento:"), 2, 2);
    g->addWidget(EdDtVencimento, 2, 3);
    g->addWidget(PlCheque, 4, 0, 1, 4);
    PoeTermos(g, termos, 3, 5, QStringLiteral("Valor do título:"));
    g->setColumnStretch(3, 1);

    auto* painel = new QWidget(this);
    auto* tudo = new QVBoxLayout(painel);
    tudo->addWidget(Cabecalho(painel, QStringLiteral("MANUTENÇÃO DE TITULOS A RECEBER")));
    tudo->addLayout(b.linha);
    tudo->addLayout(g);
    tudo->addStretch(1);
    painel->setMaximumWidth(760);
    auto* centro = new QHBoxLayout(this);
    centro->addStretch(1);
    centro->addWidget(painel);
    centro->addStretch(1);

    // LigaDesliga enables and disables exactly this list, so a new input has to be added here to
    // follow the edit state. The two hidden carriers are left out.
    campos_ = {EdCliente, EdTitulo,    EdDtEmissao, EdDtVencimento, EdTipoCobTit, EdNumCh,       EdBanco,
               EdAgencia, EdConta,     EdPraca,     EdEmitente,     EdCnpjCpf,    EdSitCh,       EdFilialTit,
               EdVend,    CbTipoJuros, CbTipoMulta, EdFatJuros,     EdFatMulta,   EdValorTitulo, EdObsTit};

    ComportamentoForm::instala(this);
    liga(BtIncluir, &TFTituloReceber::Incluir);
    liga(BtAlterar, &TFTituloReceber::Alterar);
    liga(BtExcluir, &TFTituloReceber::Excluir);
    liga(BtConfirmar, &TFTituloReceber::Confirmar);
    liga(BtCancelar, &TFTituloReceber::Cancelar);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { fechaTela(); });
    // Both handlers depend on the mode and on tipoCheque_. They can also fire while a title is
    // being loaded, which is what carregando_ is for.
    connect(EdTipoCobTit, &CampoCodigo::encontrado, this, [this] { aoAcharTipoCob(); });
    connect(EdTipoCobTit, &CampoCodigo::limpo, this, [this] { aoLimparTipoCob(); });
    new VigiaCampo(EdTitulo, {[this] { saiTitulo(); }, {}, [this] { return carregando_; }}, this);

    // Needs campos_ and the buttons to exist already; it starts the screen in browse state.
    LigaDesliga(true);
    // LigaDesliga has just set kTitulo, which is spelt differently, so the constructor's own
    // caption is put back.
    setWindowTitle(QStringLiteral("Manutenção de títulos a receber..."));
}

void TFTituloReceber::LigaDesliga(bool onOff) {
    for (QWidget* w : campos_)
        w->setEnabled(!onOff);
    // Overrides the loop for the group as a whole: the cheque inputs are in campos_, but they stay
    // closed while their group box is disabled.
    PlCheque->setEnabled(!onOff && tipoCheque_);
    BtIncluir->setEnabled(onOff);
    BtAlterar->setEnabled(onOff);
    BtExcluir->setEnabled(onOff);
    BtConfirmar->setEnabled(!onOff);
    BtCancelar->setEnabled(!onOff);
    // Tests the mode at the time of the call, not the one about to be set. Excluir uses this to
    // disable the fields without losing the loaded title.
    if (CodOp() <= ModoAltera) {
        LimpaCampos(this);
        CbTipoJuros->setCurrentIndex(0);
        CbTipoMulta->setCurrentIndex(0);
        tipoCheque_ = false;
        PlCheque->setEnabled(false);
        tipoCobCarregado_.clear();
        statusCarregado_.clear();
        setWindowTitle(kTitulo);
    }
}

// The dates are set after LigaDesliga, which clears the screen and would otherwise wipe them.
void TFTituloReceber::Incluir() {
    if (!permitido(ModoInclui)) return;
    NossoNr.clear();
    LigaDesliga(false);
    setModo(ModoInclui);
    setWindowTitle(kTitulo + QStringLiteral("(Inclusão)"));
    PoeData(EdDtEmissao, QDate::currentDate());
    PoeData(EdDtVencimento, QDate::currentDate());
    EdCliente->setFocus(Qt::OtherFocusReason);
}

// False means that nothing was chosen: the dialog was cancelled, or it was accepted with no row
// under the cursor. The picker still holds its rows after closing, so the key is read from it
// then.
bool TFTituloReceber::escolheTitulo() {
    TFPesquisaTituloR* picker = FPesquisaTituloR();
    if (picker->exec() != QDialog::Accepted || picker->QryPesqTitRCODTIT().isEmpty()) return false;
    IgualaTit(picker->QryPesqTitRCODCLI(), picker->QryPesqTitRCODTIT());
    return true;
}

// The fields are enabled before the title is loaded because IgualaTit may disable the value field
// of a partly paid title; calling LigaDesliga afterwards would enable it again and clear what was
// loaded.
void TFTituloReceber::Alterar() {
    if (!permitido(ModoAltera)) return;
    NossoNr.clear();
    LigaDesliga(false);
    setModo(ModoAltera);
    setWindowTitle(kTitulo + QStringLiteral("(Alteração)"));
    if (!escolheTitulo()) {
        Cancelar();
        return;
    }
    // Client and number form the key that TitulosReceber::altera uses to find the row, so they are
    // locked once loaded.
    EdCliente->setEnabled(false);
    EdTitulo->setEnabled(false);
    EdDtEmissao->setFocus(Qt::OtherFocusReason);
}

// Takes the same path as Alterar, but the caller supplies the key, so there is no picker and no
// cancelled choice to undo.
void TFTituloReceber::AbreAlteracao(int codCli, const QString& codTit) {
    NossoNr.clear();
    LigaDesliga(false);
    setModo(ModoAltera);
    setWindowTitle(kTitulo + QStringLiteral("(Alteração)"));
    IgualaTit(codCli, codTit);
    EdDtEmissao->setFocus(Qt::OtherFocusReason);
    EdCliente->setEnabled(false);
    EdTitulo->setEnabled(false);
}

// Calls LigaDesliga twice on purpose. The first call, made in the previous mode, clears the
// screen; the second, made in ModoExclui, disables the fields and does not clear. The chosen title
// is then shown read-only.
void TFTituloReceber::Excluir() {
    if (!permitido(ModoExclui)) return;
    NossoNr.clear();
    LigaDesliga(false);
    setModo(ModoExclui);
    LigaDesliga(true);
    setWindowTitle(kTitulo + QStringLiteral("(Cancelamento)"));
    if (!escolheTitulo()) {
        Cancelar();
        return;
    }
    // LigaDesliga(true) left the buttons in browse state, so they are switched by hand to leave
    // only confirm and cancel.
    BtIncluir->setEnabled(false);
    BtAlterar->setEnabled(false);
    BtExcluir->setEnabled(false);
    BtConfirmar->setEnabled(true);
    BtCancelar->setEnabled(true);
    BtConfirmar->setFocus(Qt::OtherFocusReason);
}

void TFTituloReceber::Cancelar() {
    // The mode must change first: with ModoExclui still set, LigaDesliga would leave the cancelled
    // title's data on the screen.
    setModo(ModoNavega);
    NossoNr.clear();
    LigaDesliga(true);
    BtIncluir->setFocus(Qt::OtherFocusReason);
}

// Fills the screen from the stored row, then runs the code look-ups. If the row no longer exists,
// it returns without touching a field.
void TFTituloReceber::IgualaTit(int codCli, const QString& codTit) {
    TitulosReceber regras(FPrincipal->FbTrans);
    const std::optional<Linha> l = regras.le(codCli, codTit);
    if (!l) return;
    // Holds back the charge type handler while the fields are only partly filled.
    carregando_ = true;
    auto texto = [&](const char* c) { return Field(l->value(c)).asText().trimmed(); };
    // A NULL code empties the field; converting it to a number would show a code that the title
    // does not have.
    auto codigo = [&](CampoCodigo* campo, const char* c) {
        const QVariant v = l->value(c);
        if (v.isNull())
            campo->limpa();
        else
            campo->setCodigo(Field(v).asInt());
    };
    EdCliente->setCodigo(codCli);
    EdTitulo->setText(texto("CODTIT"));
    codigo(EdTipoCobTit, "CODPAG");
    PoeData(EdDtEmissao, Field(l->value("DTEMITIT")).asDate());
    PoeData(EdDtVencimento, Field(l->value("DTVENTIT")).asDate());
    // Loads what is left to pay. For a title of status A this equals the face value, since inclui
    // and altera write both columns from the same input.
    EdValorTitulo->setValue(Field(l->value("VLRESTA")).asDouble());
    codigo(EdVend, "CODVEND");
    CbTipoJuros->setCurrentIndex(Field(l->value("TPCALCJUR")).asInt() != 0 ? 1 : 0);
    CbTipoMulta->setCurrentIndex(Field(l->value("TPCALCMULTA")).asInt() != 0 ? 1 : 0);
    EdFatJuros->setValue(Field(l->value("FATJUROS")).asDouble());
    EdFatMulta->setValue(Field(l->value("FATMULTA")).asDouble());
    codigo(EdFilialTit, "CODFIL");
    EdObsTit->setText(texto("OBSTIT"));
    NossoNr = texto("NOSSONUMERO");
    EdPercComissaoLiq->setText(texto("PERCCOMISSAOLIQ"));
    EdBancoBoleto->setText(texto("CODBANCOBOL"));
    // Filled after the charge type because aoLimparTipoCob wipes the cheque fields whenever it
    // runs, even during a load. A title without a cheque number leaves them empty.
    if (!texto("NUMCHEQUE").isEmpty()) {
        EdNumCh->setText(texto("NUMCHEQUE"));
        codigo(EdBanco, "CODBANCO");
        EdAgencia->setText(texto("AGENCIA"));
        EdConta->setText(texto("CONTA"));
        EdPraca->setText(texto("PRACA"));
        EdEmitente->setText(texto("EMITENTE"));
        EdCnpjCpf->setText(texto("CNPJCPF"));
        codigo(EdSitCh, "SITCH");
    }
    // Must be stored before the look-ups below: aoAcharTipoCob compares with it to tell a loaded
    // charge type from one the user changed.
    tipoCobCarregado_ = EdTipoCobTit->texto();
    statusCarregado_ = texto("STTIT");
    carregando_ = false;
    // Empty codes are skipped, so an optional one is not looked up. carregando_ is already false
    // here, and the comparison with tipoCobCarregado_ is what keeps the cheque data.
    for (CampoCodigo* c : {EdSitCh, EdBanco, EdTipoCobTit, EdFilialTit, EdVend, EdCliente})
        if (!c->texto().trimmed().isEmpty()) c->verifica();
    // After a payment the remaining value belongs to the settlements.
    if (CodOp() == ModoAltera && statusCarregado_ == QLatin1String("P")) EdValorTitulo->setEnabled(false);
}

void TFTituloReceber::limpaCheque() {
    cheque_.limpa();
}

void TFTituloReceber::aoLimparTipoCob() {
    tipoCheque_ = false;
    PlCheque->setEnabled(false);
    limpaCheque();
}

// Reopens or closes the cheque group for the type found. On a real change it drops the old cheque
// data and moves the focus to the next field to fill.
void TFTituloReceber::aoAcharTipoCob() {
    const bool editando = CodOp() == ModoInclui || CodOp() == ModoAltera;
    PlCheque->setEnabled(editando && tipoCheque_);
    if (carregando_ || CodOp() == ModoExclui) return;
    // A loaded title whose charge type is left as it was keeps its cheque data.
    if (CodOp() != ModoInclui && EdTipoCobTit->texto() == tipoCobCarregado_) return;
    limpaCheque();
    if (tipoCheque_) {
        // A cheque title starts with its own number as the cheque number; the user can overwrite
        // it.
        EdNumCh->setText(EdTitulo->text().trimmed());
        EdNumCh->setFocus(Qt::OtherFocusReason);
    } else {
        EdFilialTit->setFocus(Qt::OtherFocusReason);
    }
}

// Early duplicate check on leaving the number, during inclusion only and once the client is a
// usable code. It is a convenience: Confirmar and TitulosReceber::inclui check again.
void TFTituloReceber::saiTitulo() {
    if (CodOp() != ModoInclui || EdTitulo->text().trimmed().isEmpty()) return;
    const std::optional<int> cliente = EdCliente->codigo();
    if (!cliente) return;
    try {
        if (!TitulosReceber(FPrincipal->FbTrans).existe(*cliente, EdTitulo->text())) return;
    } catch (...) {
        Messages::plain(this,
                        QStringLiteral("Problemas na tentativa de consulta do título. Entre em contato com "
                                       "suporte técnico."));
        // Rethrown after the message, so the caller still sees the original failure.
        throw;
    }
    Messages::warning(this, QStringLiteral("Título já cadastrado no sistema."), QStringLiteral("Atenção!"));
    EdTitulo->setFocus(Qt::OtherFocusReason);
}

EntradaTitulo TFTituloReceber::entrada() const {
    EntradaTitulo e;
    e.cliente = EdCliente->texto();
    e.titulo = EdTitulo->text();
    e.tipoCob = EdTipoCobTit->texto();
    e.filial = EdFilialTit->texto();
    e.vendedor = EdVend->texto();
    e.emissao = DataDe(EdDtEmissao);
    e.vencimento = DataDe(EdDtVencimento);
    e.valor = Money(EdValorTitulo->value());
    e.tpCalcJur = CbTipoJuros->currentIndex();
    e.tpCalcMulta = CbTipoMulta->currentIndex();
    e.fatJuros = EdFatJuros->value();
    e.fatMulta = EdFatMulta->value();
    e.obs = EdObsTit->text();
    cheque_.le(e);
    e.nossoNumero = NossoNr;
    e.percComissaoLiq = EdPercComissaoLiq->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    e.bancoBoleto = EdBancoBoleto->text();
    return e;
}

// The name comes from RecusaTitulo::campo and must equal a widget's objectName. An unknown name
// does nothing, so renaming a field here means changing it in TitulosReceber too.
void TFTituloReceber::focaCampo(const QString& nome) {
    if (auto* w = findChild<QWidget*>(nome)) w->setFocus(Qt::OtherFocusReason);
}

void TFTituloReceber::finaliza() {
    setModo(ModoNavega);
    NossoNr.clear();
    LigaDesliga(true);
    BtIncluir->setFocus(Qt::OtherFocusReason);
}

// Refusals and duplicates return with the mode and the typed data intact, so the user can correct
// them. Only a completed write or a "no" to the question goes through finaliza, which clears the
// screen.
void TFTituloReceber::Confirmar() {
    Transaction& tr = transacao();
    tr.ensureStarted();
    TitulosReceber regras(tr);
    const EntradaTitulo e = entrada();
    if (const auto recusa = regras.valida(e)) {
        Messages::plain(this, recusa->texto);
        focaCampo(recusa->campo);
        return;
    }
    // Answering no abandons the input.
    if (!confirmaModo()) {
        finaliza();
        return;
    }
    // valida has already refused a blank or non-numeric client, so this conversion cannot fall
    // back to 0.
    const int codCli = e.cliente.trimmed().toInt();
    const QString nome = EdCliente->nome();
    const AutorTitulo autor{FPrincipal->CodUsuario, FPrincipal->NomeUsuario, QDateTime::currentDateTime()};
    // Cut to the 20 characters under which inclui stores it, so that the checks below look for the
    // stored form.
    const QString codTit = CortaTexto(e.titulo, 20);
    auto jaCadastrado = [this] {
        Messages::warning(this, QStringLiteral("Título já cadastrado no sistema."),
                          QStringLiteral("Atenção!"));
        EdTitulo->setFocus(Qt::OtherFocusReason);
    };
    switch (CodOp()) {
    case ModoInclui:
        // Checked before the write so that a duplicate gets its own warning, with the focus on the
        // number, instead of the general failure message.
        if (regras.existe(codCli, codTit)) return jaCadastrado();
        GravaRegistro(
            tr, this, [&] { regras.inclui(e, nome, autor); }, kFalha);
        break;
    case ModoAltera: {
        // Read again now because the title may have been settled or cancelled since it was loaded.
        const QString st = regras.status(codCli, codTit);
        if (st != QLatin1String("A") && st != QLatin1String("P")) return jaCadastrado();
        GravaRegistro(
            tr, this, [&] { regras.altera(e, nome, autor); }, kFalha);
        break;
    }
    case ModoExclui:
        GravaRegistro(
            tr, this, [&] { regras.cancela(codCli, codTit, nome, autor); }, kFalha);
        break;
    default:
        return;
    }
    // Not reached when an exception leaves GravaRegistro, in which case the typed data stays on
    // the screen.
    finaliza();
}

} // namespace velmora
