#include "ui/ComportamentoForm.h"

#include "ui/AuxiliarUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace velmora {

namespace {

// Ctrl+Enter in a multi-line editor: the line break the screens' hints promise
// (the editors themselves take no Ctrl+Enter).
constexpr const char* kEnterSai = "velmoraEnterSaiDoMemo";

// The multi-line editor the key reached (the editor or its viewport), or null.
QWidget* editorDe(QWidget* alvo) {
    for (QWidget* w : {alvo, alvo->parentWidget()})
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return w;
    return nullptr;
}

bool quebraLinha(QWidget* alvo) {
    QWidget* editor = editorDe(alvo);
    if (auto* plano = qobject_cast<QPlainTextEdit*>(editor)) {
        if (!plano->isReadOnly()) plano->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    if (auto* rico = qobject_cast<QTextEdit*>(editor)) {
        if (!rico->isReadOnly()) rico->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return false;
}

// Esc while a drop-down list of the screen is open belongs to the list: claimed
// before the screen's Esc shortcut sees it, it closes the list only and what is
// being typed stays.
bool escDaListaAberta(const QWidget* form, QEvent* evento) {
    if (evento->type() != QEvent::ShortcutOverride ||
        static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Escape)
        return false;
    const QWidget* lista = QApplication::activePopupWidget();
    for (const QWidget* w = lista ? lista->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w == form) {
            evento->accept();
            return true;
        }
    }
    return false;
}

} // namespace

ComportamentoForm::ComportamentoForm(QWidget* form) : QObject(form), form_(form) {}

void ComportamentoForm::enterSaiDoMemo(QWidget* memo) {
    memo->setProperty(kEnterSai, true);
}

void ComportamentoForm::instala(QWidget* form) {
    auto* c = new ComportamentoForm(form);
    // Key events reach the focused control first; the application-wide filter
    // sees them before the control does, and acts only inside this screen.
    qApp->installEventFilter(c);
    TextosDoInicio(form);
}

bool ComportamentoForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (escDaListaAberta(form_, evento)) return true;
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    auto* alvo = qobject_cast<QWidget*>(objeto);
    if (!alvo || alvo->window() != form_->window() || !form_->isAncestorOf(alvo)) return false;
    if ((tecla->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) return quebraLinha(alvo);
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
    if (QWidget* editor = editorDe(alvo); editor && !editor->property(kEnterSai).toBool()) return false;
    if (qobject_cast<QAbstractItemView*>(alvo)) return false;
    // The same move as Tab, asked of the screen itself so that a control that
    // takes Tab for itself (or a combo box's editor) cannot keep the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(form_, &tab);
    return true;
}

} // namespace velmora
