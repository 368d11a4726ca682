/*
 * Lets the user add, change or delete cash-flow movements, one at a time. The mode steers
 * everything: a button sets it, LigaDesliga opens or locks the panel to match, and confirming
 * gathers the fields into one entry, checks it and has caixa::MovimentosCaixa write it with a log
 * row in a single unit of work. Changing and deleting first load a chosen movement, whose number
 * is kept in codMovCarregado_ until the screen rests again. The flag ocupado_ silences the
 * account-plan look-up while the code itself fills fields, moves focus or shows a dialog. The mode
 * must be set before LigaDesliga runs, because it decides whether the fields are cleared.
 */
#include "finance/TFMovCaixa.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "finance/CamposCaixa.h"
#include "finance/TFConsultaMovFluxoCx.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/TFPesquisa.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

// The screen deletes itself on closing, and a QPointer then turns null by itself, so this never
// points at a destroyed screen.
QPointer<TFMovCaixa> FMovCaixa;

namespace {

const QString kTitulo = QStringLiteral("Movimentos de caixa...");
const QString kNaoCadastrado = QStringLiteral("Código não cadastrado no sistema.");

CadastroAbas::Estilo EstiloMovCaixa() {
    return CadastroAbas::Estilo::Atencao({}, QStringLiteral("Confirma INCLUSÃO do movimento"),
                                         QStringLiteral("Confirma ALTERAÇÃO do movimento"),
                                         QStringLiteral("Confirma EXCLUSÃO do movimento"));
}

QLabel* Rotulo(const char* nome, int largura) {
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(nome));
    l->setMinimumWidth(largura);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// Insert in the date opens its calendar, as F4 does.
class InsertAbreCalendario : public QObject {
public:
    using QObject::QObject;

protected:
    // Replaces Insert with a synthetic F4 sent to the same widget. The F4 passes through this
    // filter again but does not match Key_Insert, so it reaches the date field and there is no
    // endless loop. Returning true swallows the Insert. sendEvent delivers at once, which is why
    // the event can live on the stack.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Insert) {
            QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
            QApplication::sendEvent(objeto, &f4);
            return true;
        }
        return false;
    }
};

} // namespace

TFMovCaixa::TFMovCaixa(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFMovCaixa"), kTitulo, EstiloMovCaixa(), parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    FMovCaixa = this;
    Transaction& tr = transacao();

    auto* faixa = new QLabel(QStringLiteral("MOVIMENTOS DO FLUXO DE CAIXA"));
    faixa->setObjectName(QStringLiteral("LblTitulo"));
    faixa->setAlignment(Qt::AlignCenter);
    QFont f = faixa->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    faixa->setFont(f);

    PlMov = new QFrame;
    PlMov->setObjectName(QStringLiteral("PlMov"));
    PlMov->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(PlMov);
    int linha = 0;
    // Adds one captioned row to the panel and moves linha on, so rows appear in the order of the
    // calls. The stretch at the end keeps the fields packed to the left.
    auto poe = [&](const QString& rotulo, std::initializer_list<QWidget*> campos) {
        g->addWidget(new QLabel(rotulo), linha, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* c : campos)
            h->addWidget(c);
        h->addStretch();
        g->addLayout(h, linha, 1);
        ++linha;
    };

    EdDtMov = CampoData(QStringLiteral("EdDtMov"), nullptr);
    // The date field is the filter's parent, so the filter lives exactly as long as the field it
    // watches.
    EdDtMov->installEventFilter(new InsertAbreCalendario(EdDtMov));
    poe(QStringLiteral("Data:"), {EdDtMov});

    EdConta = new CampoCodigo(QStringLiteral("EdConta"));
    EdConta->setTabela(tr, QStringLiteral("TBCONTA"), QStringLiteral("CODCONTA"),
                       QStringLiteral("DESCCONTA"));
    LblDescConta = Rotulo("LblDescConta", 250);
    EdSaldoAtual = new QLineEdit;
    EdSaldoAtual->setObjectName(QStringLiteral("EdSaldoAtual"));
    EdSaldoAtual->setReadOnly(true);
    // The balance is only shown, so neither Tab nor a click should stop on it.
    EdSaldoAtual->setFocusPolicy(Qt::NoFocus);
    EdSaldoAtual->setAlignment(Qt::AlignRight);
    EdSaldoAtual->setMaximumWidth(120);
    poe(QStringLiteral("Conta:"),
        {EdConta, LblDescConta, new QLabel(QStringLiteral("Saldo atual:")), EdSaldoAtual});

    EdCodigo = new QLineEdit;
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    MascaraCampo(EdCodigo, QStringLiteral("99.99999;_"));
    EdCodigo->setMaximumWidth(90);
    BtPesqPlano = new QToolButton;
    BtPesqPlano->setObjectName(QStringLiteral("BtPesqPlano"));
    BtPesqPlano->setText(QStringLiteral("..."));
    BtPesqPlano->setToolTip(QStringLiteral("Pesquisar"));
    // Without a focus policy, a click on the button leaves the focus in EdCodigo, so the look-up
    // done on leaving that field does not run just before the search opens.
    BtPesqPlano->setFocusPolicy(Qt::NoFocus);
    LblDescPlano = Rotulo("LblDescPlano", 220);
    LblDescGrupo = Rotulo("LblDescGrupo", 160);
    LblTipoMov = Rotulo("LblTipoMov", 70);
    poe(QStringLiteral("Plano de contas:"), {EdCodigo, BtPesqPlano, LblDescPlano, LblDescGrupo, LblTipoMov});

    EdCentroCusto = new CampoCodigo(QStringLiteral("EdCentroCusto"));
    EdCentroCusto->setTabela(tr, QStringLiteral("TBCENTROCUSTO"), QStringLiteral("CODCENTRO"),
                             QStringLiteral("DESCCENTRO"));
    EdCentroCusto->setInvalidoSemPonto(true);
    LblCentroCusto = Rotulo("LblCentroCusto", 250);
    poe(QStringLiteral("Centro de custo:"), {EdCentroCusto, LblCentroCusto});

    EdProvCusto = new CampoCodigo(QStringLiteral("EdProvCusto"));
    EdProvCusto->setTabela(tr, QStringLiteral("TBPROVEDORCUSTO"), QStringLiteral("CODPROV"),
                           QStringLiteral("DESCPROV"));
    EdProvCusto->setInvalidoSemPonto(true);
    LblDescProv = Rotulo("LblDescProv", 250);
    poe(QStringLiteral("Provedor de custo:"), {EdProvCusto, LblDescProv});

    EdCodHist = new CampoCodigo(QStringLiteral("EdCodHist"));
    EdCodHist->setTabela(tr, QStringLiteral("TBHISTPAD"), QStringLiteral("CODHIST"),
                         QStringLiteral("DESCHIST"));
    EdCodHist->setInvalidoSemPonto(true);
    EdDescHist = new QLineEdit;
    EdDescHist->setObjectName(QStringLiteral("EdDescHist"));
    EdDescHist->setMaxLength(100);
    EdDescHist->setMinimumWidth(400);
    ForcaMaiusculas(EdDescHist);
    poe(QStringLiteral("Histórico:"), {EdCodHist, EdDescHist});

    MObs = new QPlainTextEdit;
    MObs->setObjectName(QStringLiteral("MObs"));
    MObs->setMaximumHeight(80);
    // Tab goes on to the value field instead of putting a tab character in the note.
    MObs->setTabChangesFocus(true);
    // Laid out by hand rather than through poe, because the caption must align with the top of a
    // tall box. The linha++ below keeps the row count right for the value row that follows.
    g->addWidget(new QLabel(QStringLiteral("Observação:")), linha, 0, Qt::AlignTop);
    g->addWidget(MObs, linha++, 1);

    EdVlMov = CampoValor(QStringLiteral("EdVlMov"), 2, nullptr);
    EdVlMov->setMaximumWidth(140);
    poe(QStringLiteral("Valor:"), {EdVlMov});

    // Look-ups: each fills its labels; a refused code empties them.
    RotuloDoCodigo(
        EdConta, LblDescConta, tr,
        QStringLiteral("SELECT DESCCONTA, SALDOATUAL FROM TBCONTA WHERE CODCONTA=:COD"),
        [this](const Query* q) { EdSaldoAtual->setText((q ? q->field(1).asMoney() : Money()).toString()); });
    RotuloDoCodigo(EdCentroCusto, LblCentroCusto, tr,
                   QStringLiteral("SELECT DESCCENTRO FROM TBCENTROCUSTO WHERE CODCENTRO=:COD"));
    RotuloDoCodigo(EdProvCusto, LblDescProv, tr,
                   QStringLiteral("SELECT DESCPROV FROM TBPROVEDORCUSTO WHERE CODPROV=:COD"));
    // Runs after the constructor has ended. The captured tr refers to the object transacao()
    // returned, not to a local copy, so it stays usable for as long as that transaction exists. An
    // empty result tells the field that the code names no record.
    EdCodHist->setBusca([this, &tr](int codigo) -> std::optional<QString> {
        tr.ensureStarted();
        Query q(tr, QStringLiteral("SELECT DESCHIST FROM TBHISTPAD WHERE CODHIST=:COD"));
        q.setParam(QStringLiteral("COD"), codigo);
        q.open();
        if (q.eof()) return std::nullopt;
        // The history's text only fills a description still blank.
        if (EdDescHist->text().trimmed().isEmpty()) EdDescHist->setText(q.field(0).asText().left(100));
        return q.field(0).asText();
    });
    // EdCodigo is a plain masked line edit and not a CampoCodigo, so its look-up on leaving and
    // its search are wired here by hand. The last callback lets the watcher know when the screen
    // is busy.
    new VigiaCampo(EdCodigo,
                   {[this] { EdCodigoExit(); }, [this] { PesquisaPlano(); }, [this] { return ocupado_; }},
                   this);
    connect(BtPesqPlano, &QToolButton::clicked, this, [this] {
        ErrorHandler::run(
            [this] {
                if (!ocupado_) PesquisaPlano();
            },
            this);
    });

    BotoesCadastro b = MontaBotoesCadastro(this);
    BtIncluir = b.BtIncluir;
    BtAlterar = b.BtAlterar;
    BtExcluir = b.BtExcluir;
    BtConfirmar = b.BtConfirmar;
    BtCancelar = b.BtCancelar;
    BitBtn5 = b.BtSair;
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    liga(BtIncluir, &TFMovCaixa::BtIncluirClick);
    liga(BtAlterar, &TFMovCaixa::BtAlterarClick);
    liga(BtExcluir, &TFMovCaixa::BtExcluirClick);
    liga(BtConfirmar, &TFMovCaixa::BtConfirmarClick);
    liga(BtCancelar, &TFMovCaixa::BtCancelarClick);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { fechaTela(); });

    LblUltMov = new QLabel;
    LblUltMov->setObjectName(QStringLiteral("LblUltMov"));
    auto* numero = new QHBoxLayout;
    auto* rotuloNumero = new QLabel(QStringLiteral("&Nr. Movimento:"));
    // Tied to the number it names, so the caption shows its letter and not the "&".
    rotuloNumero->setBuddy(LblUltMov);
    numero->addWidget(rotuloNumero);
    numero->addWidget(LblUltMov);
    numero->addStretch();

    // The panel stays in the middle of the screen whatever its size.
    auto* centro = new QWidget;
    auto* v = new QVBoxLayout(centro);
    v->addWidget(faixa);
    v->addLayout(b.linha);
    v->addWidget(PlMov);
    v->addLayout(numero);
    auto* tudo = new QGridLayout(this);
    tudo->setRowStretch(0, 1);
    tudo->setRowStretch(2, 1);
    tudo->setColumnStretch(0, 1);
    tudo->setColumnStretch(2, 1);
    tudo->addWidget(centro, 1, 1);

    ComportamentoForm::instala(this);
    TextosDoInicio(this);
    // Comes after the whole screen is built, because it touches the buttons, the panel and the
    // labels. It leaves the screen at rest, with the panel locked.
    LigaDesliga(true);
    EdSaldoAtual->setText(Money().toString());
}

// The look-up model was given a bare pointer to qryPlano_, so it is emptied here, while both
// members still exist and whatever order they are destroyed in.
TFMovCaixa::~TFMovCaixa() {
    if (dadosPlano_) dadosPlano_->clear();
}

QString TFMovCaixa::opcao(ModoCadastro modo) const {
    return QStringLiteral("04.01.01.0") + QString::number(static_cast<int>(modo));
}

void TFMovCaixa::limpaPlano() {
    LblDescPlano->clear();
    LblDescGrupo->clear();
    LblTipoMov->clear();
}

void TFMovCaixa::limpaRotulos() {
    LblDescConta->clear();
    limpaPlano();
    LblCentroCusto->clear();
    LblDescProv->clear();
    EdSaldoAtual->setText(Money().toString());
}

// Passing true means rest: the three action buttons work, while confirm, cancel and the panel are
// off. Passing false swaps them for editing. Either way the fields are emptied, except in
// ModoExclui, so callers must set the mode first.
void TFMovCaixa::LigaDesliga(bool liga) {
    for (QPushButton* bt : {BtIncluir, BtAlterar, BtExcluir})
        bt->setEnabled(liga);
    for (QPushButton* bt : {BtConfirmar, BtCancelar})
        bt->setEnabled(!liga);
    PlMov->setEnabled(!liga);
    if (modo() != ModoExclui) {
        LimpaCampos(PlMov);
        limpaRotulos();
        MObs->clear();
        EdVlMov->setValue(0);
    }
}

// Rest after a successful write. Unlike BtCancelarClick it leaves LblUltMov alone, so the number
// just written stays in view. ModoNavega is set before LigaDesliga so that the fields are cleared
// after a deletion too.
void TFMovCaixa::voltaAoRepouso() {
    setModo(ModoNavega);
    codMovCarregado_.clear();
    LigaDesliga(true);
    BtIncluir->setFocus(Qt::OtherFocusReason);
}

void TFMovCaixa::BtIncluirClick() {
    // This button words its refusal apart from the other two.
    if (!FPrincipal->OpcaoUsuario(opcao(ModoInclui))) {
        Messages::warning(this, QStringLiteral("Usuário não habilitado para essa operação."),
                          QStringLiteral("Alerta!"));
        return;
    }
    setModo(ModoInclui);
    // A new movement has no number yet, so one left from an earlier load must not linger.
    codMovCarregado_.clear();
    LigaDesliga(false);
    setWindowTitle(QStringLiteral("Movimentos de caixa(Inclusão)..."));
    EdDtMov->setDate(QDate::currentDate());
    EdDtMov->setFocus(Qt::OtherFocusReason);
}

// The panel is opened and emptied before the movement is chosen. If the user picks none, or the
// chosen number can no longer be read, the cancel path undoes the mode and locks the panel again.
void TFMovCaixa::BtAlterarClick() {
    if (!permitido(ModoAltera)) return;
    setModo(ModoAltera);
    LigaDesliga(false);
    setWindowTitle(QStringLiteral("Movimentos de caixa(Alteração)..."));
    const std::optional<QString> cod = EscolheMovimentoCaixa();
    if (!cod || !IgualaMov(*cod)) {
        BtCancelarClick();
        return;
    }
    EdDtMov->setFocus(Qt::OtherFocusReason);
}

// Passes through ModoAltera because LigaDesliga clears nothing in ModoExclui, and the previous
// contents would otherwise remain. LigaDesliga(false) also opens the panel, so it is locked again
// afterwards: a movement to be deleted can be read but not edited.
void TFMovCaixa::BtExcluirClick() {
    if (!permitido(ModoExclui)) return;
    setModo(ModoAltera); // the fields are cleared before the movement is shown
    LigaDesliga(false);
    setModo(ModoExclui);
    PlMov->setEnabled(false);
    setWindowTitle(QStringLiteral("Movimentos de caixa(Exclusão)..."));
    const std::optional<QString> cod = EscolheMovimentoCaixa();
    if (!cod || !IgualaMov(*cod)) {
        BtCancelarClick();
        return;
    }
    BtConfirmar->setFocus(Qt::OtherFocusReason);
}

// Also the way out when a movement could not be chosen or loaded. Setting ModoNavega before
// LigaDesliga is what lets a cancelled deletion clear its fields.
void TFMovCaixa::BtCancelarClick() {
    setModo(ModoNavega);
    codMovCarregado_.clear();
    LigaDesliga(true);
    LblUltMov->clear();
    BtIncluir->setFocus(Qt::OtherFocusReason);
}

// Drops the mask's dot and blanks: "01.00023" becomes "0100023", and an untouched field gives an
// empty string, which EdCodigoExit takes as no code.
QString TFMovCaixa::digitosPlano() const {
    QString d;
    for (QChar c : EdCodigo->text())
        if (c.isDigit()) d += c;
    return d;
}

// Takes the codes as typed text, without judging them; the checks in BtConfirmarClick do that. An
// amount Money refuses with an exception becomes an absent value, so it reaches those checks
// instead of breaking off the confirmation.
caixa::EntradaMov TFMovCaixa::entrada() const {
    caixa::EntradaMov e;
    e.dtMov = EdDtMov->date();
    e.conta = EdConta->texto();
    e.plano = digitosPlano();
    e.centroCusto = EdCentroCusto->texto();
    e.provedor = EdProvCusto->texto();
    e.historico = EdCodHist->texto();
    e.descHistorico = EdDescHist->text();
    e.observacao = MObs->toPlainText();
    try {
        e.valor = Money(EdVlMov->value());
    } catch (const std::exception&) {
        e.valor.reset();
    }
    return e;
}

// Puts the cursor on the field a refusal names. For the CampoCodigo fields the target is the inner
// editor. A new CampoMov value needs its own case here, since w would otherwise stay null and be
// dereferenced.
void TFMovCaixa::foca(caixa::CampoMov campo) {
    using caixa::CampoMov;
    QWidget* w = nullptr;
    switch (campo) {
    case CampoMov::Data:
        w = EdDtMov;
        break;
    case CampoMov::Conta:
        w = EdConta->edCodigo();
        break;
    case CampoMov::Plano:
        w = EdCodigo;
        break;
    case CampoMov::CentroCusto:
        w = EdCentroCusto->edCodigo();
        break;
    case CampoMov::Provedor:
        w = EdProvCusto->edCodigo();
        break;
    case CampoMov::Historico:
        w = EdCodHist->edCodigo();
        break;
    case CampoMov::DescHistorico:
        w = EdDescHist;
        break;
    case CampoMov::Observacao:
        w = MObs;
        break;
    case CampoMov::Valor:
        w = EdVlMov;
        break;
    }
    // Moving the focus may mean leaving EdCodigo; the flag keeps its look-up from raising a second
    // message right after the refusal.
    ocupado_ = true;
    w->setFocus(Qt::OtherFocusReason);
    ocupado_ = false;
}

QString TFMovCaixa::textoLog(const QString& inicio, const caixa::Movimento& m) const {
    // Told from what was written (or taken back), not from the labels: a code
    // never left on screen has not filled them.
    return inicio + m.codMov + QStringLiteral(" Tp.:") + caixa::TextoTipo(m.tipo) +
           QStringLiteral(" Valor: ") + m.vlMov.toString() + QStringLiteral(" Conta: ") +
           FPrincipal->AchaReg(QStringLiteral("TBCONTA"), QStringLiteral("CODCONTA"),
                               QString::number(m.codConta), QStringLiteral("DESCCONTA"), QStringLiteral("I"));
}

// Order matters: check, ask, write, then return to rest. The mode is read once at the start and
// decides each branch. A deletion skips the checks, because it works from codMovCarregado_ alone
// and not from the fields.
void TFMovCaixa::BtConfirmarClick() {
    const ModoCadastro m = modo();
    if (m == ModoNavega) return;
    const caixa::EntradaMov e = entrada();
    Transaction& tr = transacao();
    caixa::MovimentosCaixa movs(tr);
    if (m != ModoExclui) {
        // The check that needs no transaction goes first, and the database is consulted only if it
        // finds nothing. One refusal is shown at a time, with the focus on its field.
        std::optional<caixa::Recusa> r = caixa::ConfereEntrada(e);
        if (!r) {
            // Codes that name no record are refused here too, before anything is
            // written (the look-up on leaving a field only warns).
            tr.ensureStarted();
            r = movs.confere(e);
        }
        if (r) {
            Messages::plain(this, r->texto);
            foca(r->campo);
            return;
        }
    }
    // Answering no to a deletion drops it altogether. For an inclusion or a change the typed data
    // stays, and the user is back at the date to adjust it.
    if (!confirmaModo()) {
        if (m == ModoExclui)
            BtCancelarClick();
        else
            EdDtMov->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString usuario = FPrincipal->NomeUsuario;
    // The workstation's local date and time are labelled as UTC, so the clock reading is kept as
    // it stands, free of any daylight-saving adjustment.
    const QDateTime agora(QDate::currentDate(), QTime::currentTime(), Qt::UTC);
    QString codigo;
    FalhaGravacao falha;
    falha.tipo = MessageKind::Error;
    falha.texto =
        QStringLiteral("Erro no processamento dos dados favor entrar em contato com seu suporte técnico!");
    // The movement, its balance changes and the log row are one unit of work.
    GravaRegistro(
        tr, this,
        [&] {
            // Each branch returns the movement it dealt with, so the log text and the number on
            // screen come from the same record. For an inclusion this is where the number first
            // becomes known.
            caixa::Movimento feito;
            QString inicio;
            if (m == ModoInclui) {
                feito = movs.inclui(e, FPrincipal->Terminal, usuario, agora);
                inicio = QStringLiteral("Inc. Mov. Fluxo Caixa: Nr. ");
            } else if (m == ModoAltera) {
                feito = movs.altera(codMovCarregado_, e, usuario, agora);
                inicio = QStringLiteral("Alt. Mov. Fluxo Caixa: Nr. ");
            } else {
                feito = movs.estorna(codMovCarregado_);
                inicio = QStringLiteral("Exc. Mov. Fluxo Caixa: Nr. ");
            }
            codigo = feito.codMov;
            // Logged inside the unit of work, so a failure here undoes the movement as well, and
            // no log row remains for a movement that was not written.
            FPrincipal->GeraLogUsu(19, textoLog(inicio, feito));
        },
        falha);
    // Shown before voltaAoRepouso, which empties the panel's fields and labels but not this one.
    LblUltMov->setText(codigo);
    voltaAoRepouso();
}

// Loads a movement into the panel and returns false, with nothing changed on screen, when the
// number finds no record. On success codMovCarregado_ holds the number that a later change or
// deletion will act on.
bool TFMovCaixa::IgualaMov(const QString& codMov) {
    Transaction& tr = transacao();
    tr.ensureStarted();
    const std::optional<caixa::Movimento> mov = caixa::MovimentosCaixa(tr).le(codMov);
    if (!mov) return false;
    codMovCarregado_ = mov->codMov;
    // Filling is done with the flag up so that it sets off no plan look-up. It must be down again
    // before EdCodigoExit is called below, which otherwise returns at once and leaves the plan
    // labels empty.
    ocupado_ = true;
    EdDtMov->setDate(mov->dtMov);
    EdConta->setCodigo(mov->codConta);
    EdCodigo->setText(mov->codPlaCon);
    EdCentroCusto->setCodigo(mov->codCentro);
    EdProvCusto->setCodigo(mov->codProv);
    EdCodHist->setCodigo(mov->codHist);
    EdDescHist->setText(mov->descMov);
    MObs->setPlainText(mov->obsMov);
    EdVlMov->setValue(mov->vlMov.toDouble());
    ocupado_ = false;
    LblUltMov->setText(mov->codMov);
    // Descriptions, balance and type as the registries hold them now; the stored
    // description stays.
    EdConta->verifica();
    EdCodigoExit();
    // Relies on EdDescHist having been filled above: the history look-up writes its text only into
    // a blank description, so running it earlier would put the registry's wording in first.
    EdCodHist->verifica();
    EdCentroCusto->verifica();
    EdProvCusto->verifica();
    tr.commitRetaining();
    return true;
}

// Fills the plan, group and type labels from the typed code. An empty code is accepted silently
// and just clears them; an unknown one clears them and warns.
void TFMovCaixa::EdCodigoExit() {
    if (ocupado_) return;
    const QString codigo = digitosPlano();
    if (codigo.isEmpty()) {
        limpaPlano();
        return;
    }
    Transaction& tr = transacao();
    tr.ensureStarted();
    const std::optional<caixa::MovimentosCaixa::Plano> p = caixa::MovimentosCaixa(tr).plano(codigo);
    if (!p) {
        limpaPlano();
        // The message box takes the focus away, which could count as leaving the field again and
        // repeat the warning. The focus goes back only outside ModoExclui, since in that mode the
        // panel is disabled.
        ocupado_ = true;
        Messages::information(this, kNaoCadastrado);
        if (modo() != ModoExclui) EdCodigo->setFocus(Qt::OtherFocusReason);
        ocupado_ = false;
        return;
    }
    LblDescPlano->setText(p->descPlano);
    LblDescGrupo->setText(p->descGrupo);
    LblTipoMov->setText(caixa::TextoTipo(p->tipoGrupo));
}

// Lets the user pick a plan from a list and then runs the same look-up as typing the code would.
// Closing the list without a choice leaves the field and labels as they were.
void TFMovCaixa::PesquisaPlano() {
    if (ocupado_) return;
    int linha = -1;
    {
        ocupado_ = true;
        // Lowers the flag on every way out of the block, including the early returns and an
        // exception. The block ends before EdCodigoExit is called, because that method does
        // nothing while the flag is up.
        struct Solta {
            bool& b;
            ~Solta() { b = false; }
        } solta{ocupado_};
        Transaction& tr = transacao();
        tr.ensureStarted();
        // The model still refers to the previous query, which the assignment below destroys, so it
        // has to let go of it first.
        if (dadosPlano_) dadosPlano_->clear();
        // The LEFT JOIN keeps plans whose group is not found. Their TIPO is null, the test for
        // non-zero does not hold, and they are listed as "Entrada" with an empty group name.
        qryPlano_ = std::make_unique<Query>(
            tr, QStringLiteral(
                    "SELECT P.CODPLACON, P.DESCPLACONTA, CASE WHEN G.TIPO <> 0 THEN CAST('Saída' AS "
                    "VARCHAR(10)) ELSE CAST('Entrada' AS VARCHAR(10)) END AS DESCTIPO, G.DESCGRUCONTA, "
                    "P.CODGRUCONTA FROM TBPLANOCONTA P LEFT JOIN TBGRUPOCONTA G ON "
                    "G.CODGRUCONTA=P.CODGRUCONTA ORDER BY P.CODGRUCONTA, P.DESCPLACONTA"));
        qryPlano_->open();
        if (!dadosPlano_) dadosPlano_ = std::make_unique<RowsModel>();
        dadosPlano_->setQuery(qryPlano_.get());
        dadosPlano_->fetchAll();
        // The dialog is created on the first search and found again by its object name afterwards,
        // so repeated searches do not pile up child dialogs.
        auto* dlg = findChild<TFPesquisa*>(QStringLiteral("PesquisaPlano"));
        if (!dlg) {
            dlg = new TFPesquisa(this);
            dlg->setObjectName(QStringLiteral("PesquisaPlano"));
        }
        if (dlg->Entra(dadosPlano_.get(), QStringLiteral("DESCPLACONTA")) != TFPesquisa::Ok) return;
        linha = dlg->linhaAtual();
        if (linha < 0) return;
        EdCodigo->setText(Field(dadosPlano_->value(linha, QStringLiteral("CODPLACON"))).asText().trimmed());
        EdCodigo->setFocus(Qt::OtherFocusReason);
    }
    EdCodigoExit();
}

// BtIncluirClick has to come first: it opens the inclusion and empties the panel, so anything
// filled in earlier would be lost. The description is cut to the 100 characters its field accepts.
void TFMovCaixa::PreencheInclusao(const QString& descHist, const QString& obs, Money valor) {
    BtIncluirClick();
    EdDescHist->setText(descHist.left(100));
    MObs->setPlainText(obs);
    EdVlMov->setValue(valor.toDouble());
}

// Entry point for other screens that already know the text and the amount. The movement is only
// prepared here; the user still fills in the rest and confirms it.
TFMovCaixa* AbreMovCaixaPreenchido(PrincipalBase& principal, const QString& descHist, const QString& obs,
                                   Money valor) {
    TFMovCaixa* tela = principal.OpcaoClick(FMovCaixa);
    tela->PreencheInclusao(descHist, obs, valor);
    return tela;
}

} // namespace velmora
