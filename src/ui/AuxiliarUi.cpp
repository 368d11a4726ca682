#include "ui/AuxiliarUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace velmora {

namespace {

// Nothing typed yet: the text holds the mask's own characters only.
bool mascaraVazia(const QLineEdit* campo) {
    for (QChar c : campo->text())
        if (c.isLetterOrNumber()) return false;
    return true;
}

class InicioDaMascara : public QObject {
public:
    explicit InicioDaMascara(QLineEdit* campo) : QObject(campo), campo_(campo) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const auto tipo = evento->type();
        if (objeto != campo_ || (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick))
            return false;
        if (static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton || campo_->isReadOnly() ||
            campo_->inputMask().isEmpty() || !mascaraVazia(campo_))
            return false;
        campo_->setFocus(Qt::MouseFocusReason);
        campo_->setCursorPosition(0);
        return true;
    }

private:
    QLineEdit* campo_;
};

class VirgulaDoTeclado : public QObject {
public:
    explicit VirgulaDoTeclado(QAbstractSpinBox* campo) : QObject(campo), campo_(campo) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != campo_ || evento->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->text() != QStringLiteral(".")) return false;
        if (tecla->modifiers() & Qt::KeypadModifier) {
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, tecla->modifiers(), QStringLiteral(","));
            QApplication::sendEvent(campo_, &virgula);
        } else {
            QApplication::beep();
        }
        return true;
    }

private:
    QAbstractSpinBox* campo_;
};

// Every line edit of the screen, those made after it too (each is polished before
// it is first shown), goes back to its start when the program sets its text.
const char* const kCarregado = "velmoraTextoCarregado";
const char* const kDigitado = "velmoraTextoDigitado";

class InicioDosTextos : public QObject {
public:
    explicit InicioDosTextos(QWidget* tela) : QObject(tela), tela_(tela) {
        for (QLineEdit* e : tela->findChildren<QLineEdit*>())
            liga(e);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Polish)
            if (auto* e = qobject_cast<QLineEdit*>(objeto); e && tela_->isAncestorOf(e)) liga(e);
        return false;
    }

private:
    static void liga(QLineEdit* e) {
        // The line edit inside a combo box or spin box belongs to that control.
        if (e->property("velmoraInicioDoTexto").toBool() || qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            return;
        e->setProperty("velmoraInicioDoTexto", true);
        // A change of the text the user did not type (textEdited comes just before
        // textChanged only for what was typed) takes the cursor back to the start,
        // as the cursor moves after both signals; a selection the program makes stays.
        QObject::connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty(kDigitado, true); });
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            e->setProperty(kCarregado, !e->property(kDigitado).toBool());
            e->setProperty(kDigitado, false);
        });
        QObject::connect(e, &QLineEdit::cursorPositionChanged, e, [e](int, int nova) {
            if (!e->property(kCarregado).toBool()) return;
            e->setProperty(kCarregado, false);
            if (nova != 0 && !e->hasSelectedText()) e->setCursorPosition(0);
        });
    }

    QWidget* tela_;
};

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

bool AoAtivarFilha(QWidget* tela, std::function<void()> acao) {
    auto* moldura = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    QMdiArea* area = moldura ? moldura->mdiArea() : nullptr;
    if (!area) return false;
    static const char* kLigada = "velmoraAtivacaoLigada";
    if (tela->property(kLigada).toBool()) return true;
    tela->setProperty(kLigada, true);
    QObject::connect(area, &QMdiArea::subWindowActivated, tela,
                     [moldura, acao = std::move(acao)](QMdiSubWindow* ativa) {
                         if (ativa == moldura) acao();
                     });
    return true;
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

QString Mascara(TipoMascara tipo) {
    switch (tipo) {
    case TipoMascara::Cep:
        return QStringLiteral("99999-999");
    case TipoMascara::Cnpj:
        return QStringLiteral("99.999.999/9999-99");
    case TipoMascara::Cpf:
        return QStringLiteral("999.999.999-99");
    case TipoMascara::Data:
        return QStringLiteral("99/99/9999");
    }
    return {};
}

void MascaraCampo(QLineEdit* campo, TipoMascara tipo) {
    MascaraCampo(campo, Mascara(tipo));
}

void MascaraCampo(QLineEdit* campo, const QString& mascara) {
    QString m = mascara;
    // "mask;c" names its blank character: the shared one replaces it.
    if (m.size() >= 2 && m[m.size() - 2] == u';') m.chop(2);
    campo->setInputMask(m + u';' + QChar(kBrancoDaMascara));
    if (campo->property("velmoraInicioDaMascara").toBool()) return;
    campo->setProperty("velmoraInicioDaMascara", true);
    campo->installEventFilter(new InicioDaMascara(campo));
}

void TextosDoInicio(QWidget* tela) {
    if (tela->property("velmoraTextosDoInicio").toBool()) return;
    tela->setProperty("velmoraTextosDoInicio", true);
    new InicioDosTextos(tela);
}

void PontoDecimal(QAbstractSpinBox* campo) {
    if (campo->property("velmoraPontoDecimal").toBool()) return;
    campo->setProperty("velmoraPontoDecimal", true);
    campo->installEventFilter(new VirgulaDoTeclado(campo));
}

} // namespace velmora
