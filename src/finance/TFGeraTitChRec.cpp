/*
 * Generates a series of receivable titles or cheques for one client, lets the user correct them
 * row by row, and then records them together. Gerar turns the header fields into work rows held by
 * geracao_, which works on FbTransLoc; the grid is only a copy of those rows, rebuilt by recarrega
 * after each change. F2 opens a floating panel whose confirmation writes one row back, and
 * Ctrl+Delete removes one. ConfirmarGeracao checks the series, writes it through FbTrans and
 * clears the screen. Code that changes the work rows must refresh both the grid and the sum, as
 * recarrega does not update the sum.
 */
#include "finance/TFGeraTitChRec.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "finance/CamposFinanceiro.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The range clamps whatever is set: 1200 becomes 999 and -1 becomes 0, so the quantity and the
// interval cannot reach the generation as negative numbers.
QSpinBox* Inteiro(QWidget* pai, const QString& nome) {
    auto* s = new QSpinBox(pai);
    s->setObjectName(nome);
    s->setRange(0, 999);
    return s;
}

// The kind of a charge type: 1 cheque, 0 any other (or none).
int tipoDaCobranca(const QString& codigo) {
    // Blank or non-numeric text fails the conversion and gives 0 without a lookup. A code for
    // which tipoCheque has no answer also gives 0, through value_or(false).
    bool ok = false;
    const int c = codigo.trimmed().toInt(&ok);
    if (!ok) return 0;
    return TitulosReceber(FPrincipal->FbTrans).tipoCheque(c).value_or(false) ? 1 : 0;
}

// The order must match the list of values in recarrega. Column 0 is also the key: codigoAtual and
// codigosGrade read the title code from it. The CNPJ/CPF and the cheque situation have no column
// and are seen only in the panel.
const QStringList kColunas{"Título:",  "Vencimento:", "Valor:", "Tipo de cobrança:", "Nr. Cheque:",
                           "Agência:", "Conta:",      "Praça:", "Emitente:",         "Banco:"};

} // namespace

TFGeraTitChRec::TFGeraTitChRec(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFGeraTitChRec"),
                   QStringLiteral("Geração de títulos/cheques a receber..."), Estilo::Maximizada(), parent),
      geracao_(FPrincipal->FbTransLoc), modelo_(new QStandardItemModel(this)) {
    // Closing destroys the screen, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    EdQtdTit = Inteiro(this, "EdQtdTit");
    EdMarcacao = EditCadastro(this, "EdMarcacao", 10);
    EdCliente = CampoCliente(this);
    EdDtEmissao = CampoData(this, "EdDtEmissao");
    EdIntervalo = Inteiro(this, "EdIntervalo");
    EdDtPrimeiroVencto = CampoData(this, "EdDtPrimeiroVencto");
    const TermosTitulo termos = PoeTermosNaTela(*this, &tipoCheque_);

    modelo_->setHorizontalHeaderLabels(kColunas);
    DBGrid4 = GradeTrabalho("DBGrid4", modelo_, this);
    // Routes the grid's key presses through eventFilter, where F2 and Ctrl+Delete are handled.
    DBGrid4->installEventFilter(this);
    LblSomaTit = new QLabel(this);
    LblSomaTit->setObjectName("LblSomaTit");
    BitBtn3 = BotaoTela(this, "BitBtn3", QStringLiteral("&Gerar"));
    BitBtn2 = BotaoTela(this, "BitBtn2", QStringLiteral("&Confirmar geração"));
    BitBtn1 = BotaoTela(this, "BitBtn1", QStringLiteral("&Sair"));
    VigiaCampo::marcaSaidaDaTela(BitBtn1);

    // The row panel, over the grid while it is open.
    PlTitulos = new QFrame(this);
    PlTitulos->setObjectName("PlTitulos");
    PlTitulos->setFrameShape(QFrame::StyledPanel);
    PlTitulos->setAutoFillBackground(true);
    EdCodTit = EditCadastro(PlTitulos, "EdCodTit", 20);
    // Read-only for the user because it identifies the row: AbrePainel puts the code here and
    // ConfirmaPainel reads it back to tell geracao_ which row to change.
    EdCodTit->setEnabled(false);
    EdDtVencTit = CampoData(PlTitulos, "EdDtVencTit");
    EdVlTit = CampoValor("EdVlTit", 2, PlTitulos);
    // Not found: the description and the cheque area go, without a message.
    EdTipoCobAlt =
        CampoTipoCobranca(PlTitulos, "EdTipoCobAlt", "LblDescCobAlt", "SpeedButton3", &tipoAltCheque_, false);
    PlCheque = new QFrame(PlTitulos);
    PlCheque->setObjectName("PlCheque");
    cheque_ = MontaCamposCheque(
        PlCheque, {"Nr. Cheque:", "Banco:", "Ag:", "C/C:", "Praça:", "Emitente:", "CNPJ/CPF:", "Sit. Ch.:"});
    // These are the same widgets that cheque_ holds, not copies, so reading either way gives the
    // same content.
    EdNumCh = cheque_.EdNumCh;
    EdBanco = cheque_.EdBanco;
    EdAgencia = cheque_.EdAgencia;
    EdConta = cheque_.EdConta;
    EdPraca = cheque_.EdPraca;
    EdEmitente = cheque_.EdEmitente;
    EdCnpjCpf = cheque_.EdCnpjCpf;
    EdSitCh = cheque_.EdSitCh;
    BitBtn14 = BotaoTela(PlTitulos, "BitBtn14", QStringLiteral("Confirmar"));
    BitBtn15 = BotaoTela(PlTitulos, "BitBtn15", QStringLiteral("Cancelar"));
    VigiaCampo::marcaSaidaDaTela(BitBtn15);

    auto* pt = new QGridLayout(PlTitulos);
    pt->addWidget(new QLabel(QStringLiteral("Título:"), PlTitulos), 0, 0);
    pt->addWidget(EdCodTit, 0, 1);
    pt->addWidget(new QLabel(QStringLiteral("Vencimento:"), PlTitulos), 0, 2);
    pt->addWidget(EdDtVencTit, 0, 3);
    pt->addWidget(new QLabel(QStringLiteral("Valor:"), PlTitulos), 1, 0);
    pt->addWidget(EdVlTit, 1, 1);
    pt->addWidget(new QLabel(QStringLiteral("Pag.:"), PlTitulos), 1, 2);
    pt->addWidget(EdTipoCobAlt, 1, 3);
    pt->addWidget(PlCheque, 2, 0, 1, 4);
    auto* bts = new QHBoxLayout;
    bts->addStretch(1);
    bts->addWidget(BitBtn14);
    bts->addWidget(BitBtn15);
    pt->addLayout(bts, 3, 0, 1, 4);
    PlTitulos->hide();

    auto rot = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    auto* g = new QGridLayout;
    g->addWidget(rot("Qtd. tít./ch.:"), 0, 0);
    g->addWidget(EdQtdTit, 0, 1);
    g->addWidget(rot("Marcação:"), 0, 2);
    g->addWidget(EdMarcacao, 0, 3);
    g->addWidget(rot("Cliente:"), 1, 0);
    g->addWidget(EdCliente, 1, 1, 1, 3);
    g->addWidget(rot("Emissão:"), 2, 0);
    g->addWidget(EdDtEmissao, 2, 1);
    g->addWidget(rot("Intervalo das parcelas:"), 2, 2);
    g->addWidget(EdIntervalo, 2, 3);
    g->addWidget(rot("Vencto. do 1º tit/ch.:"), 3, 0);
    g->addWidget(EdDtPrimeiroVencto, 3, 1);
    PoeTermos(g, termos, 4, 5, QStringLiteral("Valor Total:"));
    g->setColumnStretch(3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn3);
    botoes->addWidget(BitBtn2);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    auto* soma = new QHBoxLayout;
    soma->addWidget(rot("[F2]-Alt. inf. dos titulos/cheques."));
    soma->addStretch(1);
    soma->addWidget(rot("Somatória dos títulos:"));
    soma->addWidget(LblSomaTit);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Cabecalho(this, QStringLiteral("GERAÇÃO DE TÍTULOS/CHEQUES A RECEBER")));
    tudo->addLayout(g);
    tudo->addLayout(botoes);
    tudo->addWidget(DBGrid4, 1);
    tudo->addLayout(soma);
    ComportamentoForm::instala(this);

    connect(BitBtn3, &QPushButton::clicked, this, [this] { ErrorHandler::run([this] { Gerar(); }, this); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { ConfirmarGeracao(); }, this); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { fechaTela(); });
    connect(BitBtn14, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { ConfirmaPainel(); }, this); });
    connect(BitBtn15, &QPushButton::clicked, this, [this] { CancelaPainel(); });
    connect(EdTipoCobAlt, &CampoCodigo::encontrado, this, [this] { aoAcharTipoAlt(); });
    // A cleared field has no charge type, so the flag is dropped by hand before the cheque area is
    // refreshed; otherwise the area would stay visible from the previous code.
    connect(EdTipoCobAlt, &CampoCodigo::limpo, this, [this] {
        tipoAltCheque_ = false;
        aoAcharTipoAlt();
    });
    // Leaving the panel for the rest of the screen closes it without changes.
    FechaAoSair(PlTitulos, [this] { CancelaPainel(); });
    ErrorHandler::run([this] { LimpaTudo(); }, this);
}

// Brings the screen to its starting state, after construction and again after a successful
// generation. The work rows are emptied before recarrega, because the grid is refilled from them
// and would otherwise show the old series again.
void TFGeraTitChRec::LimpaTudo() {
    LimpaCampos(this);
    CbTipoJuros->setCurrentIndex(0);
    CbTipoMulta->setCurrentIndex(0);
    EdQtdTit->setValue(0);
    EdIntervalo->setValue(0);
    PoeData(EdDtEmissao, QDate::currentDate());
    PoeData(EdDtPrimeiroVencto, QDate::currentDate());
    PlTitulos->hide();
    geracao_.limpa();
    recarrega();
    LblSomaTit->clear();
}

// Takes the sum from the work rows, not from the grid's text, so it is right only if called after
// geracao_ has changed.
void TFGeraTitChRec::SomaTit() {
    LblSomaTit->setText(geracao_.soma().toString());
}

void TFGeraTitChRec::EdClienteExit() {
    EdCliente->verifica();
}

// Fills the screen for a caller that already knows the amount, client and note. The client is
// verified just as when the user leaves the field, and the focus goes to the quantity, the first
// thing still to be given.
void TFGeraTitChRec::PreencheBaixa(Money valor, int codCli, const QString& obs) {
    EdValorTitulo->setValue(valor.toDouble());
    EdCliente->setCodigo(codCli);
    EdObsTit->setText(obs);
    EdClienteExit();
    EdQtdTit->setFocus(Qt::OtherFocusReason);
}

// A snapshot of the header fields. Codes stay as typed text, so the validators can judge blank or
// malformed ones; the interest and fine kinds are plain combo indexes and depend on the order of
// the items.
EntradaGeracao TFGeraTitChRec::entrada() const {
    EntradaGeracao e;
    e.marcacao = EdMarcacao->text();
    e.quantidade = EdQtdTit->value();
    e.cliente = EdCliente->texto();
    e.emissao = DataDe(EdDtEmissao);
    e.intervalo = EdIntervalo->value();
    e.primeiroVencimento = DataDe(EdDtPrimeiroVencto);
    e.tipoCob = EdTipoCobTit->texto();
    e.filial = EdFilialTit->texto();
    e.vendedor = EdVend->texto();
    e.tpCalcJur = CbTipoJuros->currentIndex();
    e.tpCalcMulta = CbTipoMulta->currentIndex();
    e.fatJuros = EdFatJuros->value();
    e.fatMulta = EdFatMulta->value();
    e.total = Money(EdValorTitulo->value());
    e.obs = EdObsTit->text();
    return e;
}

// The validators name the faulty field by its object name, and the search descends into the panels
// too. An unknown name does nothing, so renaming a widget's object silently loses the focus move.
void TFGeraTitChRec::focaCampo(const QString& nome) {
    if (auto* w = findChild<QWidget*>(nome)) w->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the grid from geracao_ and puts the cursor on the row whose code is given. Row
// positions held before the call may no longer be right afterwards.
void TFGeraTitChRec::recarrega(const QString& posicionaEm) {
    modelo_->removeRows(0, modelo_->rowCount());
    // Each charge type's description read once per refresh.
    QHash<QString, QString> descricoes;
    auto descricao = [&](const QVariant& cod) {
        // A row without a charge type gets an empty description and no lookup.
        if (cod.isNull()) return QString();
        const QString k = cod.toString();
        if (!descricoes.contains(k))
            descricoes.insert(k, FPrincipal->AchaReg("TBTIPOCOB", "CODCOB", k, "DESCCOB", "I"));
        return descricoes.value(k);
    };
    int linha = 0, alvo = -1;
    for (const ParcelaGerada& p : geracao_.linhas()) {
        const QStringList valores{p.codTit,
                                  p.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                  p.valor.toString(),
                                  descricao(p.codTpCob),
                                  p.numCheque,
                                  p.agencia,
                                  p.conta,
                                  p.praca,
                                  p.emitente,
                                  p.codBanco.isNull() ? QString() : p.codBanco.toString()};
        QList<QStandardItem*> itens;
        for (const QString& v : valores)
            itens << new QStandardItem(v);
        itens[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo_->appendRow(itens);
        if (p.codTit == posicionaEm) alvo = linha;
        ++linha;
    }
    // With three rows and the code found at index 2 the cursor goes to 2; without a match it goes
    // to 0; with an empty grid the index is -1.
    PosicionaLinha(DBGrid4, alvo >= 0 ? alvo : (modelo_->rowCount() > 0 ? 0 : -1));
}

QStringList TFGeraTitChRec::codigosGrade() const {
    QStringList out;
    for (int i = 0; i < modelo_->rowCount(); ++i)
        out << modelo_->item(i, 0)->text();
    return out;
}

// An empty text means no current row; callers test for that before acting on the code.
QString TFGeraTitChRec::codigoAtual() const {
    const int l = LinhaAtual(DBGrid4);
    return l < 0 ? QString() : modelo_->item(l, 0)->text();
}

// Validates first, so a refused entry leaves the existing work rows and grid untouched. The charge
// type goes along both as a number and as its kind, 1 for cheque and 0 otherwise.
void TFGeraTitChRec::Gerar() {
    const EntradaGeracao e = entrada();
    if (const auto r = GeracaoTitulos::validaGerar(e)) {
        Messages::plain(this, r->texto);
        focaCampo(r->campo);
        return;
    }
    geracao_.gera(e, e.tipoCob.trimmed().toInt(), tipoDaCobranca(e.tipoCob));
    recarrega();
    DBGrid4->setFocus(Qt::OtherFocusReason);
    SomaTit();
}

// Passes a chain of checks and questions before writing; each refusal returns with the work rows
// intact and the focus where the correction is made. The header is read again here, so a client or
// note changed after Gerar is what gets recorded, while the instalments are those already in the
// work rows.
void TFGeraTitChRec::ConfirmarGeracao() {
    const EntradaGeracao e = entrada();
    if (const auto r = geracao_.validaConfirmar(e)) {
        Messages::plain(this, r->texto);
        focaCampo(r->campo);
        return;
    }
    // The question is asked only when the sums differ, since && stops at a matching sum. The user
    // may go on with the difference.
    if (!geracao_.somaConfere(e.total) &&
        !Messages::question(
            this,
            QStringLiteral("A soma dos valores dos títulos/cheques à serem gerados não confere com o "
                           "valor informado para geração. Deseja continuar assim mesmo?"),
            QStringLiteral("Confirmação!"))) {
        DBGrid4->setFocus(Qt::OtherFocusReason);
        return;
    }
    Transaction& tr = FPrincipal->FbTrans;
    const int codCli = e.cliente.trimmed().toInt();
    // Looks in FbTrans, where the titles will be written, and not among the work rows.
    if (geracao_.algumJaCadastrado(tr, codCli)) {
        Messages::plain(this,
                        QStringLiteral("Existem alguns títulos com a sequência de marcação que já estão "
                                       "cadastrados no sistema. Altere a marcação e tente novamente!"));
        EdMarcacao->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Messages::question(this, QStringLiteral("Confirma geração de títulos para o cliente?"),
                            QStringLiteral("Confirmação!"))) {
        EdQtdTit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (geracao_.chequeSemNumero()) {
        Messages::plain(this,
                        QStringLiteral("Existe uma forma definida como cheque que está sem informação do "
                                       "mesmo. Altere e tente novamente."));
        DBGrid4->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Built once for the whole series, so its titles share one user and one moment.
    const AutorTitulo autor{FPrincipal->CodUsuario, FPrincipal->NomeUsuario, QDateTime::currentDateTime()};
    const QString nome = EdCliente->nome();
    // The whole series or nothing of it; the work rows stay for another attempt.
    GravaRegistro(
        tr, this, [&] { geracao_.grava(tr, e, nome, autor); },
        {MessageKind::Error,
         QStringLiteral("Problemas na inclusão dos títulos. Entre em contato com suporte técnico.")});
    Messages::warning(this, QStringLiteral("Títulos gerados com sucesso!"), QStringLiteral("Informação!"));
    // Comes after the write, because it empties the work rows that were just recorded.
    LimpaTudo();
    EdQtdTit->setFocus(Qt::OtherFocusReason);
}

// Loads the panel from the work row and not from the grid, whose cells lack the CNPJ/CPF and the
// cheque situation and show the charge type as a description. Without a current row, or if its
// code is no longer among the work rows, nothing opens.
void TFGeraTitChRec::AbrePainel() {
    const QString cod = codigoAtual();
    if (cod.isEmpty()) return;
    const std::optional<ParcelaGerada> p = geracao_.linha(cod);
    if (!p) return;
    EdCodTit->setText(p->codTit);
    PoeData(EdDtVencTit, p->vencimento);
    EdVlTit->setValue(p->valor.toDouble());
    // Null must clear the field: converted with toInt it would become 0 and show up as a code.
    auto codigo = [](CampoCodigo* c, const QVariant& v) {
        if (v.isNull())
            c->limpa();
        else
            c->setCodigo(v.toInt());
    };
    codigo(EdTipoCobAlt, p->codTpCob);
    EdNumCh->setText(p->numCheque);
    codigo(EdBanco, p->codBanco);
    EdAgencia->setText(p->agencia);
    EdConta->setText(p->conta);
    EdPraca->setText(p->praca);
    EdEmitente->setText(p->emitente);
    EdCnpjCpf->setText(p->cnpjCpf);
    codigo(EdSitCh, p->codSitCh);
    PlTitulos->show();
    PlTitulos->raise();
    // The panel is in no layout, so it is centred by hand: on a screen 1000 wide, a hint 400 wide
    // puts it at x = 300.
    PlTitulos->move((width() - PlTitulos->sizeHint().width()) / 2,
                    (height() - PlTitulos->sizeHint().height()) / 2);
    PlTitulos->resize(PlTitulos->sizeHint());
    for (CampoCodigo* c : {EdTipoCobAlt, EdBanco, EdSitCh})
        if (!c->texto().trimmed().isEmpty()) c->verifica();
    // Worked out here from the code itself, so the cheque area matches the row just loaded
    // whatever the flag held from the row before.
    tipoAltCheque_ = tipoDaCobranca(EdTipoCobAlt->texto()) == 1;
    PlCheque->setVisible(tipoAltCheque_);
    EdDtVencTit->setFocus(Qt::OtherFocusReason);
}

// Showing or hiding the cheque area changes the panel's size hint, and with no layout around the
// panel it has to be resized explicitly. While it is hidden that is left to AbrePainel.
void TFGeraTitChRec::aoAcharTipoAlt() {
    PlCheque->setVisible(tipoAltCheque_);
    if (PlTitulos->isVisible()) PlTitulos->resize(PlTitulos->sizeHint());
}

// Only hides the panel; the work row is changed nowhere but in ConfirmaPainel, so what was typed
// is dropped and the next AbrePainel loads the row afresh.
void TFGeraTitChRec::CancelaPainel() {
    PlTitulos->hide();
    DBGrid4->setFocus(Qt::OtherFocusReason);
}

// Checks the panel, writes it to the work row and then offers to carry the new date forward. A
// refusal on the way returns before altera, with the panel still open.
void TFGeraTitChRec::ConfirmaPainel() {
    if (!Messages::question(this, QStringLiteral("Confirma alterações?"), QStringLiteral("Confirmação!"))) {
        EdDtVencTit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A code that is no number gets its field's own text instead of failing.
    const QString tipoTexto = EdTipoCobAlt->texto().trimmed();
    bool ok = false;
    const int codTipo = tipoTexto.toInt(&ok);
    // Blank also leaves ok false but is allowed: "" is stored as a null charge type, "7" as 7, and
    // "7a" gets the message.
    if (!tipoTexto.isEmpty() && !ok) {
        Messages::plain(this, QStringLiteral("Código inválido."));
        EdTipoCobAlt->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int tipo = tipoDaCobranca(tipoTexto);
    // The cheque fields are validated only for a cheque type, yet they are copied to the row below
    // for the other types as well.
    if (tipo == 1) {
        EntradaTitulo ch;
        cheque_.le(ch);
        if (const auto r = TitulosReceber::validaCheque(ch)) {
            Messages::plain(this, r->texto);
            focaCampo(r->campo);
            return;
        }
    }
    ParcelaGerada p;
    p.codTit = EdCodTit->text();
    p.vencimento = DataDe(EdDtVencTit);
    p.valor = Money(EdVlTit->value());
    p.codTpCob = tipoTexto.isEmpty() ? QVariant() : QVariant(codTipo);
    p.tipoCob = tipo;
    p.numCheque = EdNumCh->text();
    // No code in the field becomes a null value, which AbrePainel later turns back into a cleared
    // field.
    p.codBanco = EdBanco->codigo() ? QVariant(*EdBanco->codigo()) : QVariant();
    p.agencia = EdAgencia->text();
    p.conta = EdConta->text();
    p.praca = EdPraca->text();
    p.emitente = EdEmitente->text();
    p.cnpjCpf = EdCnpjCpf->text();
    p.codSitCh = EdSitCh->codigo() ? QVariant(*EdSitCh->codigo()) : QVariant();
    geracao_.altera(p);
    PlTitulos->hide();
    recarrega(p.codTit);
    SomaTit();

    // The following rows may take the altered date as their base, month by month.
    const int linha = LinhaAtual(DBGrid4);
    // The cursor rests on the next row while the question is open, showing where the change would
    // begin. With five rows and index 1 altered it moves to 2 and then returns to 1, through
    // recarrega on yes or directly on no. On the last row it stays put.
    if (linha + 1 < modelo_->rowCount()) PosicionaLinha(DBGrid4, linha + 1);
    if (Messages::question(
            this,
            QStringLiteral("Deseja prolongar as datas dos demais vencimentos em cima da data do "
                           "título alterado?"),
            QStringLiteral("Confirmação!"), false)) {
        // Runs after altera, so the date just confirmed is already in the work row that serves as
        // the base.
        geracao_.prolonga(p.codTit);
        recarrega(p.codTit);
    } else {
        PosicionaLinha(DBGrid4, linha);
    }
    DBGrid4->setFocus(Qt::OtherFocusReason);
}

void TFGeraTitChRec::ApagaLinhaAtual() {
    const QString cod = codigoAtual();
    if (cod.isEmpty()) return;
    if (!Messages::question(this, QStringLiteral("Excluir registro?"), QStringLiteral("Confirmação!")))
        return;
    // Taken before the deletion, since recarrega without a code sends the cursor back to the first
    // row.
    const int linha = LinhaAtual(DBGrid4);
    geracao_.apaga(cod);
    recarrega();
    // Keeps the cursor at the same height, or on the new last row: deleting index 4 of five rows
    // gives min(4, 3) = 3, and deleting the only row gives -1.
    PosicionaLinha(DBGrid4, qMin(linha, modelo_->rowCount() - 1));
    // The sum follows the rows.
    SomaTit();
}

// Returning true consumes the key, so the grid does not act on it as well. F2 needs at least one
// row; Ctrl+Delete needs no such test, because ApagaLinhaAtual leaves when there is no current
// code. Delete without Ctrl goes on to the base class.
bool TFGeraTitChRec::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == DBGrid4 && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F2 && modelo_->rowCount() > 0) {
            ErrorHandler::run([this] { AbrePainel(); }, this);
            return true;
        }
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            ErrorHandler::run([this] { ApagaLinhaAtual(); }, this);
            return true;
        }
    }
    return CadastroAbas::eventFilter(objeto, evento);
}

} // namespace velmora
