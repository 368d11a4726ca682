#include "ui/ComportamentoForm.h"

#include "ui/AuxiliarUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace velmora {

ComportamentoForm::ComportamentoForm(QWidget* form) : QObject(form), form_(form) {}

void ComportamentoForm::instala(QWidget* form) {
    auto* c = new ComportamentoForm(form);
    // Key events reach the focused control first; the application-wide filter
    // sees them before the control does, and acts only inside this screen.
    qApp->installEventFilter(c);
    TextosDoInicio(form);
}

bool ComportamentoForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
    auto* alvo = qobject_cast<QWidget*>(objeto);
    if (!alvo || alvo->window() != form_->window() || !form_->isAncestorOf(alvo)) return false;
    if (qobject_cast<QTextEdit*>(alvo) || qobject_cast<QPlainTextEdit*>(alvo) ||
        qobject_cast<QAbstractItemView*>(alvo) || qobject_cast<QTextEdit*>(alvo->parentWidget()) ||
        qobject_cast<QPlainTextEdit*>(alvo->parentWidget()))
        return false;
    // The same move as Tab, asked of the screen itself so that a control that
    // takes Tab for itself (or a combo box's editor) cannot keep the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(form_, &tab);
    return true;
}

} // namespace velmora
