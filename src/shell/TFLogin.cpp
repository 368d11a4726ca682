/*
 * Runs the login dialog and the password change that lies over it as a hidden panel. showEvent
 * reads the user table into usuarios_, BtnLogarClick finds the typed name in the table but checks
 * the password against that list, then fills the fields of FPrincipal. usuario_ holds the row last
 * looked up and is what the password change works on. Closing goes through done(), which reads
 * logou_ to choose between showing the main window and ending the program, so logou_ must be set
 * before the dialog is accepted. The event filter on the controls handles the keys and the check
 * made on leaving the user box.
 */
#include "shell/TFLogin.h"

#include "ui/ComportamentoForm.h"

#include "core/Secrets.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "shell/TFCadUsuarios.h"
#include "ui/Application.h"
#include "ui/AuxiliarUi.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace velmora {

namespace {

// NOMEUSU's width: a longer name cannot be a user.
constexpr int LarguraNome = 8;

// The box belongs to pai through Qt's parent ownership, so callers keep a plain pointer and never
// delete it.
QLineEdit* caixaSenha(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TFLogin::TFLogin(QWidget* parent) : QDialog(parent) {
    ComportamentoForm::instala(this);
    setObjectName("FLogin");
    setWindowTitle(QStringLiteral("Login "));

    // The login controls share this one parent so that mostraPainelSenha can disable them together
    // while the password panel lies on top.
    fundo_ = new QWidget(this);
    fundo_->setObjectName("Fundo");
    auto* grade = new QGridLayout(fundo_);
    EdUsuario = new QComboBox(fundo_);
    EdUsuario->setObjectName("EdUsuario");
    EdUsuario->setEditable(true);
    // The list is the table's; what is typed never joins it.
    EdUsuario->setInsertPolicy(QComboBox::NoInsert);
    EdUsuario->setMinimumWidth(160);
    EdSenha = caixaSenha("EdSenha", fundo_);
    grade->addWidget(new QLabel(QStringLiteral("Usuário:"), fundo_), 0, 0);
    grade->addWidget(EdUsuario, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha:"), fundo_), 1, 0);
    grade->addWidget(EdSenha, 1, 1);
    BtnLogar = BotaoTela(fundo_, "BtnLogar", QStringLiteral("&Logar"));
    BtnCancelar = BotaoTela(fundo_, "BtnCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnLogar);
    botoes->addWidget(BtnCancelar);
    grade->addLayout(botoes, 2, 0, 1, 2);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(fundo_);

    // Not in the layout: when shown it lies over the whole dialog.
    PModSenha = new QFrame(this);
    PModSenha->setObjectName("PModSenha");
    PModSenha->setFrameShape(QFrame::StyledPanel);
    PModSenha->setAutoFillBackground(true);
    auto* painel = new QGridLayout(PModSenha);
    auto* titulo = new QLabel(QStringLiteral("ALTERAÇÃO DE SENHA DO USUÁRIO"), PModSenha);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->setAlignment(Qt::AlignCenter);
    EdNovaSenha = caixaSenha("EdNovaSenha", PModSenha);
    EdRepeteSenha = caixaSenha("EdRepeteSenha", PModSenha);
    // The stored form keeps 8 characters: a longer new password could never be typed back.
    EdNovaSenha->setMaxLength(LarguraNome);
    EdRepeteSenha->setMaxLength(LarguraNome);
    painel->addWidget(titulo, 0, 0, 1, 2);
    painel->addWidget(new QLabel(QStringLiteral("Nova senha:"), PModSenha), 1, 0);
    painel->addWidget(EdNovaSenha, 1, 1);
    painel->addWidget(new QLabel(QStringLiteral("Confirmar nova senha:"), PModSenha), 2, 0);
    painel->addWidget(EdRepeteSenha, 2, 1);
    BtnConfirmar = BotaoTela(PModSenha, "BtnConfirmar", QStringLiteral("Con&firmar"));
    BtnCancelarSenha = BotaoTela(PModSenha, "BtnCancelarSenha", QStringLiteral("Canc&elar"));
    auto* botoesSenha = new QHBoxLayout;
    botoesSenha->addStretch();
    botoesSenha->addWidget(BtnConfirmar);
    botoesSenha->addWidget(BtnCancelarSenha);
    painel->addLayout(botoesSenha, 3, 0, 1, 2);
    // A child that was never hidden explicitly would appear together with the dialog when it is
    // first shown.
    PModSenha->hide();

    // Two separate chains: the four login controls, then the four of the password panel. Only one
    // group is enabled and visible for use at a time.
    setTabOrder(EdUsuario, EdSenha);
    setTabOrder(EdSenha, BtnLogar);
    setTabOrder(BtnLogar, BtnCancelar);
    setTabOrder(EdNovaSenha, EdRepeteSenha);
    setTabOrder(EdRepeteSenha, BtnConfirmar);
    setTabOrder(BtnConfirmar, BtnCancelarSenha);

    // A key goes first to the control that has the focus, and some controls use it up. Filtering
    // each of them lets Esc and F8 be seen before the control acts on them.
    for (QWidget* w : std::initializer_list<QWidget*>{EdUsuario, EdSenha, BtnLogar, BtnCancelar, EdNovaSenha,
                                                      EdRepeteSenha, BtnConfirmar, BtnCancelarSenha})
        w->installEventFilter(this);
    // An editable combo box does its typing in an inner line edit, whose events do not pass
    // through a filter set on the box itself. eventFilter therefore accepts either object as the
    // user box.
    if (EdUsuario->lineEdit()) EdUsuario->lineEdit()->installEventFilter(this);

    connect(BtnLogar, &QPushButton::clicked, this, &TFLogin::BtnLogarClick);
    // close() leads through QDialog's reject() to done(), so Cancelar gets the same treatment as
    // Esc and the window's close button.
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFLogin::BtnConfirmarClick);
    connect(BtnCancelarSenha, &QPushButton::clicked, this, &TFLogin::BtnCancelarSenhaClick);
}

TFLogin::~TFLogin() = default;

void TFLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the list from being read again in the middle of a login.
    if (e->spontaneous()) return;
    // Without the user list nobody can log in, and a database that cannot give it
    // (a damaged page) will not serve the screens either: the error, then the end.
    if (!ErrorHandler::run([this] { CarregaUsuarios(); }, this)) {
        Messages::error(this, MensagemBancoDanificado());
        FPrincipal->EncerraPrograma();
        // Not the closing of done(): no question about ending, it is decided.
        QTimer::singleShot(0, this, [this] { QDialog::done(QDialog::Rejected); });
        return;
    }
    // Reached only when the user list was read; the failure path above returns first.
    Application::avisaPronto();
    EdUsuario->setFocus();
}

QString TFLogin::MensagemBancoDanificado() {
    return QStringLiteral("Não foi possível ler os usuários no banco de dados do sistema.\r"
                          "O banco de dados precisa ser reparado. O sistema será encerrado.");
}

void TFLogin::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The panel is outside the layout, so nothing else would make it follow a change of the
    // dialog's size.
    PModSenha->setGeometry(rect());
}

void TFLogin::CarregaUsuarios() {
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT * FROM TBUSUARIO ORDER BY NOMEUSU"));
    q.open();
    std::vector<Usuario> lista;
    QStringList nomes;
    for (; !q.eof(); q.next()) {
        lista.push_back(
            {q["CODUSU"].asInt(), q["NOMEUSU"].asText(), q["SENHAUSU"].asText(), q["CODVEND"].asInt()});
        nomes << lista.back().nomeUsu;
    }
    // The member is replaced only after the last row was read. An exception in the loop leaves the
    // earlier list and the combo box as they were.
    usuarios_ = std::move(lista);
    // Refilling the list empties the box; what the user typed stays.
    const QString digitado = EdUsuario->currentText();
    // clear(), addItems() and the index changes would each emit signals for what is only a refill.
    const QSignalBlocker bloqueio(EdUsuario);
    EdUsuario->clear();
    EdUsuario->addItems(nomes);
    // Adding items to an empty combo box selects the first one. Index -1 undoes that, so the first
    // user's name is not offered as if it had been chosen.
    EdUsuario->setCurrentIndex(-1);
    EdUsuario->setEditText(digitado);
}

std::optional<TFLogin::Usuario> TFLogin::buscaUsuario(const QString& nome) {
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT * FROM TBUSUARIO WHERE NOMEUSU=:NOMEUSU"));
    q.setParam("NOMEUSU", nome);
    q.open();
    // No row is a normal result, told apart from a database failure, which leaves as an exception.
    // If several rows matched, the first would be taken.
    if (q.eof()) return std::nullopt;
    return Usuario{q["CODUSU"].asInt(), q["NOMEUSU"].asText(), q["SENHAUSU"].asText(), q["CODVEND"].asInt()};
}

bool TFLogin::carregaUsuarioDigitado() {
    // Cleared before the lookup, so that a failed or empty one cannot leave the previous user in
    // place. AlteraSenha relies on this, since it tests usuario_ and not the returned bool.
    usuario_.reset();
    try {
        usuario_ = buscaUsuario(EdUsuario->currentText());
    } catch (const DbError&) {
        Messages::warning(this, QStringLiteral("Nome do usuário inválido!"));
        EdUsuario->setFocus();
        return false;
    }
    if (!usuario_) {
        Messages::warning(this, QStringLiteral("Usuário não cadastrado no sistema!"));
        EdUsuario->setFocus();
        return false;
    }
    return true;
}

void TFLogin::EdUsuarioExit() {
    if (saindoUsuario_ || EdUsuario->currentText().isEmpty()) return;
    // The warning boxes run their own event loop, in which focus events still arrive. The flag
    // stops a second check from starting inside the first and is restored however the function is
    // left.
    const QScopedValueRollback<bool> guarda(saindoUsuario_, true);
    carregaUsuarioDigitado();
}

void TFLogin::BtnLogarClick() {
    const QString nome = EdUsuario->currentText().trimmed();
    if (nome.isEmpty()) {
        Messages::information(this, QStringLiteral("Informe o código do usuário."));
        EdUsuario->setFocus();
        return;
    }
    // Blanks are trimmed only to see whether anything was typed; the password is verified below
    // exactly as entered.
    if (EdSenha->text().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Informe a senha do usuário."));
        EdSenha->setFocus();
        return;
    }
    // A name wider than the column is nobody's; the database would refuse it as a parameter.
    usuario_ = nome.size() > LarguraNome ? std::nullopt : buscaUsuario(nome);
    if (!usuario_) {
        Messages::warning(this, QStringLiteral("Usuário não cadastrado no sistema!"));
        EdUsuario->setFocus();
        return;
    }
    // The password is checked against the list read when the dialog opened: a user
    // added since then logs in only after the dialog is opened again.
    const Usuario* daLista = nullptr;
    for (const Usuario& u : usuarios_)
        if (u.codUsu == usuario_->codUsu) daLista = &u;
    if (!daLista || !Secrets::verifyPassword(EdSenha->text(), daLista->senhaUsu)) {
        Messages::warning(this, QStringLiteral("Usuário e senha não cadastrado no sistema!"));
        EdUsuario->setFocus();
        return;
    }

    PrincipalBase* p = FPrincipal;
    // Kept as typed: the status panel shows it unchanged, while NomeUsuario receives it trimmed.
    const QString digitado = EdUsuario->currentText();
    // This must come before accept(), which calls done(). With logou_ still false, done() would
    // take the login for a cancellation and end the program.
    logou_ = true;
    p->Logado = true;
    accept();
    // accept() has only hidden the dialog; exec() returns after this handler does, so the members
    // are still valid for the steps below.
    p->CodUsuario = usuario_->codUsu;
    p->setPainel(2, QStringLiteral("USUÁRIO:") + digitado);
    p->NomeUsuario = digitado.trimmed();
    // The terminal number is padded to three digits: 7 gives "TERM.: 007".
    p->setPainel(0, QStringLiteral("TERM.: %1").arg(p->Terminal, 3, 10, QChar('0')));
    p->CodVendUsuario = usuario_->codVend;

    Query vend(p->FbTrans, QStringLiteral("SELECT * FROM TBVENDEDOR WHERE CODVEND=:CODVEND"));
    vend.setParam("CODVEND", p->CodVendUsuario);
    vend.open();
    // Zero in ATIVAALERTAMETA means the alert is on, any other number off. When the seller has no
    // row, AtivaMetaVend keeps the value it had, false in a new dialog.
    if (!vend.eof()) AtivaMetaVend = vend["ATIVAALERTAMETA"].asInt() == 0;
    p->MetaVendAtiva = AtivaMetaVend;
    if (AtivaMetaVend) {
        if (p->AlertaMeta == 1)
            p->TmpAletaMeta->start();
        else
            p->TmpAletaMeta->stop();
    }

    // The overdue checks come last, when the main window already carries the new user's code, name
    // and seller.
    if (p->OpcaoUsuario(QStringLiteral("100"))) p->VerificaCRAtrasadas();
    if (p->OpcaoUsuario(QStringLiteral("101"))) p->VerificaCPAtrasadas();
}

void TFLogin::AlteraSenha() {
    if (EdUsuario->currentText().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Nome do usuário deve ser informado."));
        EdUsuario->setFocus();
        return;
    }
    // On failure this leaves usuario_ empty, which the next test covers along with a wrong
    // password. The password is compared with the row just read, not with the list in usuarios_.
    carregaUsuarioDigitado();
    if (!usuario_ || !Secrets::verifyPassword(EdSenha->text(), usuario_->senhaUsu)) {
        Messages::information(this, QStringLiteral("Senha do usuário inválida."));
        EdSenha->selectAll();
        return;
    }
    mostraPainelSenha();
}

void TFLogin::mostraPainelSenha() {
    // Show comes before focus, since a hidden box cannot take it, and focus moves before fundo_ is
    // disabled, so that disabling does not send it elsewhere.
    PModSenha->setGeometry(rect());
    PModSenha->raise();
    PModSenha->show();
    EdNovaSenha->setFocus();
    // What lies under the panel stays out of the Tab and Enter order.
    fundo_->setEnabled(false);
}

void TFLogin::escondePainelSenha() {
    // Enabling comes first because a disabled control refuses the focus given to EdUsuario at the
    // end. The password boxes keep their text; callers that want them empty call limpaSenhas.
    fundo_->setEnabled(true);
    PModSenha->hide();
    EdUsuario->setFocus();
}

void TFLogin::limpaSenhas() {
    EdSenha->clear();
    EdNovaSenha->clear();
    EdRepeteSenha->clear();
}

void TFLogin::BtnConfirmarClick() {
    // This also guards gravaSenha, which reads usuario_ without testing it.
    if (!usuario_ || !Secrets::verifyPassword(EdSenha->text(), usuario_->senhaUsu)) {
        Messages::information(this,
                              QStringLiteral("Senha ou Usuário inválido. \rPor favor tente novamente!"));
        limpaSenhas();
        escondePainelSenha();
        return;
    }
    const QString nova = EdNovaSenha->text();
    // Blanks alone would be stored as an empty password, which no login accepts.
    if (nova != EdRepeteSenha->text() || nova.trimmed().isEmpty()) {
        Messages::information(
            this,
            QStringLiteral("Tente novamente registrar sua senha. \rPois não ha conscistência entre elas."));
        EdNovaSenha->setFocus();
        return;
    }
    // An empty text means the password is accepted; otherwise it is the reason to show.
    if (const QString motivo = TFCadUsuarios::RecusaSenha(nova); !motivo.isEmpty()) {
        Messages::information(this, motivo);
        EdNovaSenha->setFocus();
        return;
    }
    try {
        gravaSenha(nova);
    } catch (const std::exception&) {
        // The panel stays open with its entries in place, so the user can confirm again, for
        // instance once the row is no longer held.
        Messages::error(this, QStringLiteral("Problemas na atualização dos dados."));
        return;
    }
    limpaSenhas();
    escondePainelSenha();
    // usuarios_ still holds the old stored password, and that is what BtnLogarClick verifies
    // against, hence the new read.
    CarregaUsuarios();
}

// Shared by all dialogs and read at each password write, so a change takes effect from the next
// one.
int TFLogin::EsperaBloqueioSegundos = 10;

void TFLogin::gravaSenha(const QString& nova) {
    // Its own unit of work: the new password must not be undone with whatever the
    // main transaction holds, nor wait for ever on a row it holds.
    Transaction tr(FPrincipal->FbData, EsperaBloqueioSegundos);
    try {
        Query q(tr, QStringLiteral("UPDATE TBUSUARIO SET SENHAUSU=:VSENHAUSU WHERE CODUSU=:VCOD"));
        q.setParam("VSENHAUSU", Secrets::hashPassword(nova));
        q.setParam("VCOD", usuario_->codUsu);
        q.exec();
        tr.commit();
    } catch (...) {
        // A failing rollback is swallowed so that the first error, rethrown below, is the one
        // BtnConfirmarClick receives.
        try {
            tr.rollback();
        } catch (...) {
        }
        throw;
    }
}

void TFLogin::BtnCancelarSenhaClick() {
    escondePainelSenha();
}

void TFLogin::done(int r) {
    if (logou_) {
        FPrincipal->show();
        QDialog::done(QDialog::Accepted);
        return;
    }
    FPrincipal->Logado = false;
    // Outside a user switch the program ends without a question. Answering no returns without
    // calling QDialog::done, so the dialog stays open and exec() goes on waiting for a login.
    if (FPrincipal->TrocandoUsuario &&
        !Messages::question(this,
                            QStringLiteral("Esta operação irá finalizar o sistema. \rConfirma encerramento?"),
                            {}, false)) {
        EdUsuario->setFocus();
        return;
    }
    FPrincipal->EncerraPrograma();
    QDialog::done(r);
}

// Shared by keyPressEvent and eventFilter; true means the key is used up. Esc takes one layer at a
// time: with the password panel open it closes the panel only, and a second Esc closes the login.
bool TFLogin::trataTecla(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        if (PModSenha->isVisible())
            BtnCancelarSenhaClick();
        else
            close();
        return true;
    default:
        return false;
    }
}

void TFLogin::keyPressEvent(QKeyEvent* e) {
    if (!trataTecla(e)) QDialog::keyPressEvent(e);
}

bool TFLogin::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (obj == EdSenha && k->key() == Qt::Key_F8 && k->modifiers() == Qt::NoModifier) {
            AlteraSenha();
            return true;
        }
        if (trataTecla(k)) return true;
    } else if (e->type() == QEvent::FocusOut && (obj == EdUsuario || obj == EdUsuario->lineEdit())) {
        // Only a move to another control of the dialog counts as leaving: not the
        // list opening, nor another window (a message box) taking the focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason && !saindoUsuario_ &&
            !saidaPendente_) {
            // Leaving can raise a focus event for both the box and its line edit; the first queues
            // the check and the flag drops the second.
            saidaPendente_ = true;
            // After the focus has settled, so the messages can put it back.
            QTimer::singleShot(0, this, [this] {
                // Cleared before the check runs, so that a later departure can queue its own.
                saidaPendente_ = false;
                // By now the dialog may have been closed or the focus may be back in the box, and
                // then there is nothing to check.
                if (isVisible() && !EdUsuario->hasFocus()) EdUsuarioExit();
            });
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TrocaUsuario(PrincipalBase* w) {
    // The alert stays stopped until BtnLogarClick starts it again for a user whose seller has it
    // on.
    w->TmpAletaMeta->stop();
    // Set before exec() because done() reads it to decide whether closing must be confirmed.
    w->TrocandoUsuario = true;
    TFLogin login(w);
    login.exec();
}

} // namespace velmora
