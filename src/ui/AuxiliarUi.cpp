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

void HabilitaEdits(QWidget* form, bool liga) {
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // The line edit inside a combo box or spin box belongs to that control.
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        e->setEnabled(liga);
    }
}

void LimpaCampos(QWidget* form) {
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QTextEdit* e : form->findChildren<QTextEdit*>())
        e->clear();
    for (QPlainTextEdit* e : form->findChildren<QPlainTextEdit*>())
        e->clear();
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->clearEditText();
    }
    for (QDoubleSpinBox* s : form->findChildren<QDoubleSpinBox*>())
        s->setValue(0);
    for (QSpinBox* s : form->findChildren<QSpinBox*>())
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
