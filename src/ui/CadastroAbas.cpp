/*
 * Gives registry screens their permission check, confirmation question, logged write and window
 * events. The current mode drives the first three: it completes the option code, picks the
 * question and becomes the type of the log row. Showing the screen places its frame and ties
 * activation to it, while Esc closes an open panel first and the screen only when none was open.
 * Handlers for Esc and activation run under ErrorHandler.
 */
#include "ui/CadastroAbas.h"

#include "db/Transaction.h"
#include "ui/AuxiliarUi.h"
#include "ui/ErrorHandler.h"
#include "ui/PrincipalBase.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace velmora {

namespace TextosCadastro {
const QString NaoHabilitado = QStringLiteral("Usuário não habilitado para esta operação.");
const QString CodigoObrigatorio = QStringLiteral("Código deve ser informado.");
const QString NaoCadastrado = QStringLiteral("Código não cadastrado no sistema.");
const QString DescricaoObrigatoria = QStringLiteral("Descrição deve ser informada.");
} // namespace TextosCadastro

CadastroAbas::CadastroAbas(const QString& nome, const QString& titulo, Estilo estilo, QWidget* parent)
    : QWidget(parent), estilo_(std::move(estilo)) {
    setObjectName(nome);
    setWindowTitle(titulo);
    // A shortcut: Esc reaches it from any field of the screen that has the focus,
    // even one that would take the key itself, while an open drop-down list still
    // claims it first. A key sent to a field without the focus comes up to
    // keyPressEvent.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Esc to focus inside this screen, so the same shortcut in another open screen does not
    // compete for the key.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { ErrorHandler::run([this] { aoTeclarEsc(); }, this); });
}

QString CadastroAbas::opcao(ModoCadastro modo) const {
    // With the root "01.04.0", a mode whose value is 1 gives "01.04.01".
    return estilo_.raizOpcao + QString::number(static_cast<int>(modo));
}

bool CadastroAbas::permitido(ModoCadastro modo) {
    if (FPrincipal->OpcaoUsuario(opcao(modo))) return true;
    switch (estilo_.caixaRecusa) {
    case MessageKind::Warning:
        Messages::warning(this, TextosCadastro::NaoHabilitado, estilo_.tituloRecusa);
        break;
    // Any other kind gets the information box, which leaves tituloRecusa unused.
    default:
        Messages::information(this, TextosCadastro::NaoHabilitado);
        break;
    }
    return false;
}

bool CadastroAbas::confirmaModo() {
    // Any mode besides ModoInclui and ModoAltera ends in the deletion question, so the mode must
    // be set before asking.
    const QString& pergunta = modo_ == ModoInclui   ? estilo_.perguntaInclui
                              : modo_ == ModoAltera ? estilo_.perguntaAltera
                                                    : estilo_.perguntaExclui;
    return estilo_.tituloPergunta.isEmpty() ? Messages::question(this, pergunta)
                                            : Messages::question(this, pergunta, estilo_.tituloPergunta);
}

Transaction& CadastroAbas::transacao() const {
    return FPrincipal->FbTrans;
}

void CadastroAbas::grava(const std::function<void(Transaction&)>& escrita,
                         const std::function<QString()>& textoLog, const FalhaGravacao& falha) {
    Transaction& tr = transacao();
    // Read before the write runs, so the log row keeps this mode even if escrita changes modo_.
    const int tipoLog = static_cast<int>(modo_);
    GravaRegistro(
        tr, this,
        [&] {
            escrita(tr);
            FPrincipal->GeraLogUsu(tipoLog, textoLog());
        },
        falha);
}

void CadastroAbas::fechaTela() {
    FechaTela(this);
}

void CadastroAbas::aoTeclarEsc() {
    if (fechaPainelAberto()) return;
    fechaTela();
}

void CadastroAbas::keyPressEvent(QKeyEvent* evento) {
    // The keypad flag is ignored, but Esc with Shift, Ctrl or Alt goes on to QWidget.
    if (evento->key() == Qt::Key_Escape && !(evento->modifiers() & ~Qt::KeypadModifier)) {
        ErrorHandler::run([this] { aoTeclarEsc(); }, this);
        return;
    }
    QWidget::keyPressEvent(evento);
}

void CadastroAbas::ativou() {
    ErrorHandler::run([this] { aoAtivar(); }, this);
}

void CadastroAbas::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (estilo_.maximizada) {
            // Only the first show maximizes; a screen the user restored keeps its size when shown
            // again.
            if (!maximizou_) sub->showMaximized();
            maximizou_ = true;
        } else {
            sub->move(0, 0);
        }
        // Becoming the active child of the main window is this screen's activation.
        if (QMdiArea* area = sub->mdiArea(); area && !ligadoArea_) {
            // Show events repeat, and a second connection would run aoAtivar twice for one
            // activation.
            ligadoArea_ = true;
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* ativa) {
                if (ativa == sub) ativou();
            });
        }
    }
    aoMostrar();
}

void CadastroAbas::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    // Qt sends ActivationChange on losing activation too, so isActiveWindow keeps only the gain.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) ativou();
}

} // namespace velmora
