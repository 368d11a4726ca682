/*
 * Drives a registry screen over one table: the definition gives the names, texts and SQL, and
 * further fields come in through adicionaLinha. Incluir, Alterar and Excluir each set a mode;
 * BtConfirmarClick then checks, asks, writes in a transaction and goes back through emModoBrowse.
 * Altering and deleting need a record found by buscaCodigo, which notes its code in
 * chaveCarregada_. Leaving the code field starts that look-up, so code that moves the focus or
 * opens a box first takes an Ocupado guard. inicia must be called after the fields are added and
 * before the screen is used.
 */
#include "registries/RegistroBotoes.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/LarguraCampos.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/TFPesquisa.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

namespace {

const QString kCodigoInvalido = QStringLiteral("Código inválido");

void mostra(MessageKind tipo, QWidget* pai, const QString& texto, const QString& titulo = {}) {
    switch (tipo) {
    case MessageKind::Information:
        Messages::information(pai, texto, titulo);
        break;
    case MessageKind::Warning:
        Messages::warning(pai, texto, titulo);
        break;
    case MessageKind::Error:
        Messages::error(pai, texto, titulo);
        break;
    case MessageKind::Question:
        Messages::question(pai, texto, titulo);
        break;
    case MessageKind::Plain:
        Messages::plain(pai, texto, titulo);
        break;
    }
}

// Adds the controls of a row of tab stops to the order, the row's own inner
// controls (a code with its search button) included.
void ordemDaLinha(QFormLayout* form, QList<QWidget*>& ordem) {
    for (int i = 0; i < form->rowCount(); ++i) {
        QLayoutItem* item = form->itemAt(i, QFormLayout::FieldRole);
        if (!item || !item->widget()) continue;
        QWidget* w = item->widget();
        // A row made by adicionaLinha is a plain container that takes no focus, so its children
        // are added; a lone field is added itself. BtPesq takes no focus and stays out.
        if (w->focusPolicy() & Qt::TabFocus) ordem << w;
        for (QWidget* filho : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (filho->focusPolicy() & Qt::TabFocus && !qobject_cast<QLabel*>(filho)) ordem << filho;
    }
}

} // namespace

// Defined here, where Query and RowsModel are complete, as the unique_ptr members need that to
// delete them.
RegistroBotoes::Consulta::Consulta() : dados(std::make_unique<RowsModel>()) {}
RegistroBotoes::Consulta::~Consulta() = default;

RegistroBotoes::RegistroBotoes(Definicao def, QWidget* parent) : QWidget(parent), def_(std::move(def)) {
    const QString& t = def_.tabela;
    const QString& c = def_.campoCodigo;
    const QString& d = def_.campoDescricao;
    // Names can't be bound as parameters and go into the SQL text, so each must be a plain
    // identifier.
    if (!EhIdentificador(t) || !EhIdentificador(c) || !EhIdentificador(d))
        throw std::invalid_argument("RegistroBotoes: table and column names must be plain identifiers");
    // A statement given by the definition is kept. The defaults name each parameter after its
    // column: for TBBAIRRO, CODBAI and DESCBAI the update is UPDATE TBBAIRRO SET DESCBAI=:DESCBAI
    // WHERE CODBAI=:CODBAI. The bindings below use campoCodigo and campoDescricao, so a statement
    // of the definition's own needs the same parameter names unless its bindings are replaced too.
    if (def_.sqlBusca.isEmpty()) def_.sqlBusca = QStringLiteral("SELECT * FROM %1 WHERE %2=:%2").arg(t, c);
    if (def_.sqlPesquisa.isEmpty())
        def_.sqlPesquisa = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t, d);
    if (def_.sqlInsere.isEmpty())
        def_.sqlInsere = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%2, :%3)").arg(t, c, d);
    if (def_.sqlAltera.isEmpty())
        def_.sqlAltera = QStringLiteral("UPDATE %1 SET %3=:%3 WHERE %2=:%2").arg(t, c, d);
    if (def_.sqlExclui.isEmpty()) def_.sqlExclui = QStringLiteral("DELETE FROM %1 WHERE %2=:%2").arg(t, c);

    setObjectName(def_.classe);
    setWindowTitle(def_.titulo);
    // Fixed single border with the system menu only; the MDI frame takes these.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    // Fields and buttons live in a body of their own: the state switches enable and
    // clear every edit of the body, and must not reach the search dialog.
    corpo_ = new QWidget(this);
    corpo_->setObjectName("Corpo");
    campos_ = new QFormLayout;

    EdCodigo = new QLineEdit(corpo_);
    EdCodigo->setObjectName(def_.nomeEdCodigo);
    LarguraCampo(EdCodigo, TipoLargura::Codigo);
    BtPesq = new QToolButton(corpo_);
    BtPesq->setObjectName("BtPesq");
    BtPesq->setText(QStringLiteral("..."));
    BtPesq->setToolTip(QStringLiteral("Pesquisar"));
    // A speed button: pressing it does not take the focus (nor count as leaving
    // the code).
    BtPesq->setFocusPolicy(Qt::NoFocus);
    auto* linhaCodigo = new QWidget(corpo_);
    auto* hCodigo = new QHBoxLayout(linhaCodigo);
    hCodigo->setContentsMargins(0, 0, 0, 0);
    hCodigo->addWidget(EdCodigo);
    hCodigo->addWidget(BtPesq);
    hCodigo->addStretch(1);
    auto* rotCodigo = new QLabel(QStringLiteral("Código:"), corpo_);
    rotCodigo->setBuddy(EdCodigo);
    campos_->addRow(rotCodigo, linhaCodigo);

    EdDescricao = EditCadastro(corpo_, def_.nomeEdDescricao, 50, true);
    auto* rotDescricao = new QLabel(def_.rotuloDescricao, corpo_);
    rotDescricao->setBuddy(EdDescricao);
    campos_->addRow(rotDescricao, EdDescricao);

    BtIncluir = BotaoTela(corpo_, "BtIncluir", QStringLiteral("&Incluir"), QStringLiteral("Incluir"));
    BtAlterar = BotaoTela(corpo_, "BtAlterar", QStringLiteral("&Alterar"), QStringLiteral("Alterar"));
    BtExcluir = BotaoTela(corpo_, "BtExcluir", QStringLiteral("&Excluir"), QStringLiteral("Excluir"));
    BtConfirmar = BotaoTela(corpo_, "BtConfirmar", QStringLiteral("Con&firmar"), QStringLiteral("Gravar"));
    BtCancelar = BotaoTela(corpo_, "BtCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancelar"));
    BitBtn5 = BotaoTela(corpo_, "BitBtn5", QStringLiteral("&Sair"), QStringLiteral("Sair"));

    VigiaCampo::marcaSaidaDaTela(BtCancelar);
    VigiaCampo::marcaSaidaDaTela(BitBtn5);

    auto* coluna = new QVBoxLayout;
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtConfirmar, BtCancelar, BitBtn5})
        coluna->addWidget(b);
    coluna->addStretch(1);
    linhaCorpo_ = new QHBoxLayout(corpo_);
    linhaCorpo_->addLayout(campos_, 1);
    linhaCorpo_->addLayout(coluna);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(corpo_);
    // The screen is never smaller than its contents, and can be pulled larger.
    tudo->setSizeConstraint(QLayout::SetMinimumSize);

    // Every handler runs at the edge of the event loop: what escapes it is an
    // unhandled error of the program.
    const auto liga = [this](QPushButton* b, void (RegistroBotoes::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { ErrorHandler::run([&] { (this->*acao)(); }, this); });
    };
    liga(BtIncluir, &RegistroBotoes::BtIncluirClick);
    liga(BtAlterar, &RegistroBotoes::BtAlterarClick);
    liga(BtExcluir, &RegistroBotoes::BtExcluirClick);
    liga(BtConfirmar, &RegistroBotoes::BtConfirmarClick);
    liga(BtCancelar, &RegistroBotoes::BtCancelarClick);
    liga(BitBtn5, &RegistroBotoes::BitBtn5Click);
    connect(BtPesq, &QToolButton::clicked, this, [this] {
        ErrorHandler::run(
            [this] {
                // A click while the screen is busy with a search or a box is dropped.
                if (ocupado_) return;
                BtPesqClick();
            },
            this);
    });
    // Leaving the code looks it up; F11 opens the same search as BtPesq.
    vigiaSaida(
        EdCodigo, [this] { EdCodigoExit(); }, [this] { BtPesqClick(); });

    // Esc closes the screen whatever its state, dropping what was typed.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { ErrorHandler::run([this] { fecha(); }, this); });
}

RegistroBotoes::~RegistroBotoes() {
    // Set before the watchers go, so that a late loss of focus starts no look-up. A QPointer whose
    // watcher is already gone is null, and deleting null does nothing.
    fechando_ = true;
    // The fields may still lose their focus while the widgets go.
    for (const QPointer<VigiaCampo>& v : vigias_)
        delete v.data();
}

// Separate from the constructor because the tab order and the first state must cover the rows that
// adicionaLinha adds later. A row added after this call gets neither.
void RegistroBotoes::inicia() {
    ComportamentoForm::instala(this);
    // Tab (and Enter) follow the field column top to bottom, then the buttons.
    QList<QWidget*> ordem;
    ordemDaLinha(campos_, ordem);
    for (QFormLayout* form : outrosFormularios_)
        ordemDaLinha(form, ordem);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtConfirmar, BtCancelar, BitBtn5})
        ordem << b;
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    LigaDesliga(true);
    BtPesq->setEnabled(false);
}

// A negative posicao appends; 0 puts the row above the code. Controls other than labels are
// registered, so LigaDesliga switches them with the rest.
QWidget* RegistroBotoes::adicionaLinha(const QString& rotulo, std::initializer_list<QWidget*> controles,
                                       int posicao) {
    auto* linha = new QWidget(corpo_);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controles) {
        c->setParent(linha);
        h->addWidget(c);
        if (!qobject_cast<QLabel*>(c)) registraCampo(c);
    }
    h->addStretch(1);
    auto* rot = new QLabel(rotulo, corpo_);
    if (controles.size() > 0) rot->setBuddy(*controles.begin());
    if (posicao < 0)
        campos_->addRow(rot, linha);
    else
        campos_->insertRow(posicao, rot, linha);
    return linha;
}

// Each target form is noted once, so inicia adds its rows to the tab order once, after those of
// campos_.
QWidget* RegistroBotoes::adicionaLinha(QFormLayout* destino, const QString& rotulo,
                                       std::initializer_list<QWidget*> controles) {
    auto* linha = new QWidget;
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controles) {
        h->addWidget(c);
        if (!qobject_cast<QLabel*>(c)) registraCampo(c);
    }
    h->addStretch(1);
    auto* rot = new QLabel(rotulo);
    if (controles.size() > 0) rot->setBuddy(*controles.begin());
    destino->addRow(rot, linha);
    if (!outrosFormularios_.contains(destino)) outrosFormularios_ << destino;
    return linha;
}

void RegistroBotoes::colocaEmPaginas(QWidget* paginas, QWidget* primeira) {
    // The position is read first, as indexOf finds nothing after the removal. removeItem doesn't
    // delete campos_, and its parent must be cleared because setLayout refuses a layout that still
    // has one. The pages then take the old place, left of the buttons.
    const int posicao = linhaCorpo_->indexOf(campos_);
    linhaCorpo_->removeItem(campos_);
    campos_->setParent(nullptr);
    primeira->setLayout(campos_);
    linhaCorpo_->insertWidget(posicao, paginas, 1);
}

void RegistroBotoes::registraCampo(QWidget* controle) {
    dados_ << controle;
}

void RegistroBotoes::vigiaSaida(QLineEdit* edit, std::function<void()> aoSair, std::function<void()> aoF11) {
    auto* vigia = new VigiaCampo(
        edit, {std::move(aoSair), std::move(aoF11), [this] { return ocupado_ || fechando_; }}, this);
    // soDigitos_ may have been set before this watcher existed; vigiaCodigo_ lets setSoDigitos
    // reach it afterwards.
    if (edit == EdCodigo) {
        vigia->setSoDigitos(soDigitos_);
        vigiaCodigo_ = vigia;
    }
    vigias_ << vigia;
}

void RegistroBotoes::setSoDigitos(bool so) {
    soDigitos_ = so;
    if (vigiaCodigo_) vigiaCodigo_->setSoDigitos(so);
}

Transaction& RegistroBotoes::transacao() const {
    if (!FPrincipal) throw std::logic_error("RegistroBotoes: no main window");
    return FPrincipal->FbTrans;
}

QString RegistroBotoes::descricao() const {
    // Cut first, trimmed after: three leading blanks count towards the 50, so at most 47
    // characters remain.
    return EdDescricao->text().left(50).trimmed();
}

bool RegistroBotoes::registroCarregado() const {
    // After finding 12, typing 13 makes this false without any reset, so confere won't let 13 be
    // altered or deleted before its own look-up.
    return carregado_ && chaveAtual() == chaveCarregada_;
}

// --- States --------------------------------------------------------------------

void RegistroBotoes::LigaDesliga(bool liga) {
    // Disabling the field that has the focus moves it, which must not count as leaving the code.
    Ocupado ocupa(*this);
    // true is the browse state: the three action buttons are on and the fields off. This general
    // switch comes first, since the lines below give the screen's own fields the opposite value.
    HabilitaEdits(corpo_, liga);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(liga);
    BtConfirmar->setEnabled(!liga);
    BtCancelar->setEnabled(!liga);
    EdCodigo->setEnabled(!liga);
    EdDescricao->setEnabled(!liga);
    for (const QPointer<QWidget>& w : dados_)
        if (w) w->setEnabled(!liga);
    // The fields are blank after this, so the loaded record is forgotten too. Default values come
    // last, or the clearing would wipe them.
    LimpaCampos(corpo_);
    carregado_ = false;
    chaveCarregada_.clear();
    valoresPadrao();
}

// The right is the menu key plus the suffix: .01 to include, .02 to alter, .03 to delete. With no
// main window the answer is a refusal.
bool RegistroBotoes::permitido(const QString& sufixo, const QString& recusa) {
    if (FPrincipal && FPrincipal->OpcaoUsuario(def_.menu + sufixo)) return true;
    mostra(def_.textos.caixaRecusa, this, recusa, def_.textos.tituloRecusa);
    return false;
}

void RegistroBotoes::BtIncluirClick() {
    if (!permitido(QStringLiteral(".01"), def_.textos.recusaInclusao)) return;
    Ocupado ocupa(*this);
    // LigaDesliga calls valoresPadrao while Modo still has its former value; whatever depends on
    // the new mode belongs in ajustaModo, called last.
    LigaDesliga(false);
    Modo = ModoInclui;
    BtPesq->setEnabled(false);
    // The code is assigned on writing.
    EdCodigo->setEnabled(false);
    EdDescricao->setFocus(Qt::OtherFocusReason);
    ajustaModo();
}

void RegistroBotoes::BtAlterarClick() {
    if (!permitido(QStringLiteral(".02"), def_.textos.recusaAlteracao)) return;
    Ocupado ocupa(*this);
    LigaDesliga(false);
    Modo = ModoAltera;
    BtPesq->setEnabled(true);
    EdCodigo->setFocus(Qt::OtherFocusReason);
    ajustaModo();
}

void RegistroBotoes::BtExcluirClick() {
    if (!permitido(QStringLiteral(".03"), def_.textos.recusaExclusao)) return;
    Ocupado ocupa(*this);
    LigaDesliga(false);
    Modo = ModoExclui;
    // Only the code can be typed: the rest shows the record found.
    LigaDesliga(true);
    // The second LigaDesliga turned the fields off and the action buttons on; from here the code,
    // the search, Confirmar and Cancelar are opened again and the action buttons closed.
    BtPesq->setEnabled(true);
    EdCodigo->setEnabled(true);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(false);
    BtCancelar->setEnabled(true);
    BtConfirmar->setEnabled(true);
    EdCodigo->setFocus(Qt::OtherFocusReason);
    ajustaModo();
}

void RegistroBotoes::emModoBrowse() {
    Ocupado ocupa(*this);
    LigaDesliga(true);
    Modo = ModoNavega;
    BtPesq->setEnabled(false);
    BtIncluir->setFocus(Qt::OtherFocusReason);
}

void RegistroBotoes::BtCancelarClick() {
    emModoBrowse();
}

void RegistroBotoes::BitBtn5Click() {
    fecha();
}

void RegistroBotoes::fecha() {
    // Set before closing, as the loss of focus would otherwise look up the code.
    fechando_ = true;
    FechaTela(this);
}

void RegistroBotoes::closeEvent(QCloseEvent* evento) {
    // A close that comes from the window frame gets here without passing through fecha.
    fechando_ = true;
    QWidget::closeEvent(evento);
}

// --- Confirmation and writes ----------------------------------------------------

bool RegistroBotoes::confere() {
    // A new record has no code to check yet, since its field is disabled.
    if (Modo != ModoInclui) {
        if (codigoVazio()) {
            recusa(EdCodigo, QStringLiteral("Código deve ser informado."));
            return false;
        }
        // Only the record the last look-up found is altered or deleted: a code
        // changed without a look-up (or refused by it) is looked up now instead.
        if (!registroCarregado()) {
            // The answer is false even when the record is found: the user must first see it, then
            // confirm again.
            buscaCodigo();
            return false;
        }
    }
    if (EdDescricao->text().trimmed().isEmpty()) {
        recusa(EdDescricao, def_.textos.descricaoVazia);
        return false;
    }
    return confereCampos();
}

void RegistroBotoes::BtConfirmarClick() {
    if (Modo == ModoNavega) return;
    if (!confere()) return;
    // Indexed by Modo - 1, so the order must follow ModoInclui, ModoAltera and ModoExclui as 1, 2
    // and 3; ModoNavega has already returned.
    static const QString perguntas[] = {QStringLiteral("Confirma inclusão?"),
                                        QStringLiteral("Confirma alteração?"),
                                        QStringLiteral("Confirma exclusão?")};
    if (!Messages::question(this, perguntas[Modo - 1], QStringLiteral("Confirmação!"))) {
        // A refusal keeps the mode and what was typed. The code is disabled when including, so the
        // description gets the focus then.
        Ocupado ocupa(*this);
        (EdCodigo->isEnabled() ? EdCodigo : EdDescricao)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!antesDeGravar()) return;
    switch (Modo) {
    case ModoInclui:
        Inclui();
        break;
    case ModoAltera:
        Altera();
        break;
    default:
        Exclui();
        break;
    }
    // An exception that leaves the write skips this, so the mode and the typed values stay in
    // place.
    emModoBrowse();
}

void RegistroBotoes::Inclui() {
    Transaction& tr = transacao();
    GravaRegistro(
        tr, this,
        [&] {
            Query q(tr, def_.sqlInsere);
            // Binds every value anew on each call, so it can run again with another code.
            const auto insere = [&] {
                const QString codigo = ligaChaveNova(tr, q);
                q.setParam(def_.campoDescricao, descricao());
                ligaCampos(q);
                q.exec();
                registraLog(1, codigo);
            };
            if (!codigoMaiorMaisUm()) return insere();
            IncluiComProximoCodigo(tr, def_.tabela, def_.campoCodigo, [&](int codigo) {
                codigoNovo_ = codigo;
                insere();
            });
        },
        def_.textos.falhaInclusao);
}

void RegistroBotoes::Altera() {
    Transaction& tr = transacao();
    GravaRegistro(
        tr, this,
        [&] {
            Query q(tr, def_.sqlAltera);
            const QString codigo = ligaChave(q);
            q.setParam(def_.campoDescricao, descricao());
            ligaCampos(q);
            q.exec();
            // Checked before the log, so a record that is gone leaves no entry.
            exigeLinha(q);
            registraLog(2, codigo);
        },
        def_.textos.falhaAlteracao);
}

void RegistroBotoes::Exclui() {
    Transaction& tr = transacao();
    GravaRegistro(
        tr, this,
        [&] {
            Query q(tr, def_.sqlExclui);
            const QString codigo = ligaChave(q);
            q.exec();
            exigeLinha(q);
            // The description in the log text is still on screen: emModoBrowse clears it only
            // after the write.
            registraLog(3, codigo);
        },
        def_.textos.falhaExclusao);
}

void RegistroBotoes::exigeLinha(const Query& q) const {
    // Another workstation may have deleted the record since it was looked up: that
    // is a failed write, not a success.
    if (q.rowsAffected() == 0)
        throw std::runtime_error("Registro não encontrado: excluído por outro usuário.");
}

void RegistroBotoes::registraLog(int tipo, const QString& codigo) {
    const QString texto = textoLog(tipo, codigo);
    if (!texto.isEmpty()) FPrincipal->GeraLogUsu(tipo, texto);
}

QString RegistroBotoes::textoLog(int tipo, const QString& codigo) const {
    const QString& prefixo = tipo == 1 ? def_.logInclui : tipo == 2 ? def_.logAltera : def_.logExclui;
    // An empty prefix in the definition means the action isn't logged.
    if (prefixo.isEmpty()) return {};
    // With prefix P, code 12 and description CENTRO this gives P12 - CENTRO, or PCENTRO without
    // logComCodigo. A prefix therefore needs its own trailing blank.
    return def_.logComCodigo ? prefixo + codigo + QStringLiteral(" - ") + descricao() : prefixo + descricao();
}

QString RegistroBotoes::ligaChaveNova(Transaction&, Query& q) {
    // For other kinds of code nothing is bound here. The result is the code as the log shows it.
    if (!codigoMaiorMaisUm()) return {};
    q.setParam(def_.campoCodigo, codigoNovo_);
    return QString::number(codigoNovo_);
}

QString RegistroBotoes::ligaChave(Query& q) const {
    bool ok = false;
    // The trimmed text must be a whole number: 007 binds 7, while 12a or a number too large for
    // int throws. buscaCodigo turns that into its message for an invalid code.
    const int codigo = EdCodigo->text().trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument("Código inválido");
    q.setParam(def_.campoCodigo, codigo);
    return QString::number(codigo);
}

// --- Look-up and search ---------------------------------------------------------

void RegistroBotoes::EdCodigoExit() {
    buscaCodigo();
}

bool RegistroBotoes::buscaCodigo() {
    Ocupado ocupa(*this);
    // Forgotten before anything can fail, so no earlier record stays open to a write.
    carregado_ = false;
    chaveCarregada_.clear();
    if (codigoVazio()) {
        limpaCodigoVazio();
        return false;
    }
    // Messages wait until the try block ends: the query is gone by then, and an error in a step
    // below isn't taken for an invalid code.
    enum { Achou, NaoAchou, Invalido } resultado = Invalido;
    try {
        Query q(transacao(), def_.sqlBusca);
        ligaChaveBusca(q);
        q.open();
        if (q.eof()) {
            resultado = NaoAchou;
        } else {
            // Must copy all it needs now, as q goes with the block.
            preencheCampos(q);
            resultado = Achou;
        }
    } catch (const std::exception&) {
        // A code that cannot be one, or the database failing: the same answer.
        resultado = Invalido;
    }
    switch (resultado) {
    case NaoAchou:
        registroNaoEncontrado();
        avisa(EdCodigo, def_.textos.naoCadastrado);
        return false;
    case Invalido:
        avisa(EdCodigo, kCodigoInvalido);
        return false;
    case Achou:
        break;
    }
    // The key is kept as typed, since registroCarregado compares texts. Deleting sends the focus
    // to Confirmar because the description is disabled then.
    carregado_ = true;
    chaveCarregada_ = chaveAtual();
    (Modo == ModoExclui ? static_cast<QWidget*>(BtConfirmar) : EdDescricao)->setFocus(Qt::OtherFocusReason);
    return true;
}

bool RegistroBotoes::codigoVazio() const {
    return EdCodigo->text().trimmed().isEmpty();
}

QString RegistroBotoes::chaveAtual() const {
    return EdCodigo->text().trimmed();
}

void RegistroBotoes::ligaChaveBusca(Query& q) const {
    ligaChave(q);
}

void RegistroBotoes::preencheCampos(const Query& registro) {
    EdDescricao->setText(registro.field(def_.campoDescricao).asText());
}

void RegistroBotoes::limpaCodigoVazio() {
    EdDescricao->clear();
}

// Gives the chosen row, or -1 when the dialog isn't accepted. The query stays open in consulta, so
// the caller can still read that row.
int RegistroBotoes::pesquisa(Consulta& consulta, const QString& sql, const QString& campo) {
    Ocupado ocupa(*this);
    consulta.dados->clear(); // before the query it reads from goes
    consulta.qry = std::make_unique<Query>(transacao(), sql);
    consulta.qry->open();
    consulta.dados->setQuery(consulta.qry.get());
    // Made at the first search and reused, owned by the screen.
    if (!dialogo_) dialogo_ = new TFPesquisa(this);
    if (dialogo_->Entra(consulta.dados.get(), campo) != TFPesquisa::Ok) return -1;
    return dialogo_->linhaAtual();
}

void RegistroBotoes::BtPesqClick() {
    const int linha = pesquisa(QryPesq, def_.sqlPesquisa, def_.campoDescricao);
    if (linha < 0) return;
    {
        Ocupado ocupa(*this);
        // The guard ends before the look-up, which is called outright instead of waiting for the
        // field to be left.
        poeEscolhido(*QryPesq.dados, linha);
        EdCodigo->setFocus(Qt::OtherFocusReason);
    }
    EdCodigoExit();
    // buscaCodigo has moved the focus onward; this brings it back where the definition asks.
    if (def_.focoNoCodigoAposPesquisa && registroCarregado()) {
        Ocupado ocupa(*this);
        EdCodigo->setFocus(Qt::OtherFocusReason);
    }
}

void RegistroBotoes::poeEscolhido(const RowsModel& dados, int linha) {
    // sqlPesquisa must return campoCodigo; it is read by name, so its position is free.
    EdCodigo->setText(Field(dados.value(linha, def_.campoCodigo)).asText().trimmed());
}

void RegistroBotoes::recusa(QWidget* foco, const QString& texto) {
    // The box itself takes the focus away, which must not start a look-up.
    Ocupado ocupa(*this);
    mostra(def_.textos.caixaConfere, this, texto);
    foco->setFocus(Qt::OtherFocusReason);
}

void RegistroBotoes::avisa(QWidget* foco, const QString& texto) {
    Ocupado ocupa(*this);
    Messages::information(this, texto);
    foco->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora
