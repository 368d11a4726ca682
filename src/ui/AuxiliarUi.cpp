#include "ui/AuxiliarUi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace velmora {

namespace {

// The form's own controls: a dialog the form keeps as its child (a search it
// reopens) is a window of its own, with fields the form must not touch.
template <class T> QList<T*> CamposDoForm(QWidget* form) {
    QList<T*> campos;
    for (T* c : form->findChildren<T*>()) {
        bool proprio = true;
        for (QWidget* p = c; p && p != form; p = p->parentWidget())
            if (p->isWindow()) {
                proprio = false;
                break;
            }
        if (proprio) campos << c;
    }
    return campos;
}

// The line edits of the form, not those inside a combo box or spin box (they
// belong to that control).
QList<QLineEdit*> EditsDoForm(QWidget* form) {
    QList<QLineEdit*> edits;
    for (QLineEdit* e : CamposDoForm<QLineEdit>(form))
        if (!qobject_cast<QComboBox*>(e->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            edits << e;
    return edits;
}

} // namespace

void HabilitaEdits(QWidget* form, bool liga) {
    for (QLineEdit* e : EditsDoForm(form))
        e->setEnabled(liga);
}

void LimpaCampos(QWidget* form) {
    for (QLineEdit* e : EditsDoForm(form))
        e->clear();
    for (QTextEdit* e : CamposDoForm<QTextEdit>(form))
        e->clear();
    for (QPlainTextEdit* e : CamposDoForm<QPlainTextEdit>(form))
        e->clear();
    for (QComboBox* c : CamposDoForm<QComboBox>(form)) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->clearEditText();
    }
    for (QDoubleSpinBox* s : CamposDoForm<QDoubleSpinBox>(form))
        s->setValue(0);
    for (QSpinBox* s : CamposDoForm<QSpinBox>(form))
        s->setValue(0);
}

void FechaTela(QWidget* tela) {
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(tela->parentWidget()))
        moldura->close();
    else
        tela->close();
}

QPushButton* BotaoTela(QWidget* pai, const QString& nome, const QString& texto, const QString& dica) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    if (!dica.isEmpty()) b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QPushButton* BotaoTela(QWidget* pai, const QString& nome, const QString& texto) {
    return BotaoTela(pai, nome, texto, {});
}

} // namespace velmora
