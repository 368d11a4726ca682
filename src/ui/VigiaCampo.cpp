/*
 * Filters the key and focus events of one field and turns them into the caller's actions. F11 and
 * refused characters are swallowed here, while a focus loss is only observed and still reaches the
 * field. Both actions run through ErrorHandler and are held back while the suspenso callback
 * answers true or the field is disabled.
 */
#include "ui/VigiaCampo.h"

#include "ui/ErrorHandler.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora {

namespace {

QWidget* janelaDe(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p)) return p;
    return nullptr;
}

bool teclaLivre(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

constexpr const char* kSaidaDaTela = "velmoraSaidaDaTela";

// Compares with ASCII 0 to 9, so digits of other scripts are refused. An empty text passes.
bool soAlgarismos(const QString& texto) {
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

VigiaCampo::VigiaCampo(QWidget* campo, Acoes acoes, QWidget* dono)
    : QObject(campo), campo_(campo), dono_(dono), acoes_(std::move(acoes)) {
    campo->installEventFilter(this);
}

bool VigiaCampo::saiuParaOutroControle(QWidget* campo) {
    // The new focus is already set when the old control hears of it.
    QWidget* novo = QApplication::focusWidget();
    return novo && novo != campo && janelaDe(novo) == janelaDe(campo) &&
           !novo->property(kSaidaDaTela).toBool();
}

void VigiaCampo::marcaSaidaDaTela(QWidget* botao) {
    botao->setProperty(kSaidaDaTela, true);
}

bool VigiaCampo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != campo_) return false;
    const bool suspenso = acoes_.suspenso && acoes_.suspenso();
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // F11 is consumed even when no action runs, so the field never handles it itself.
        if (tecla->key() == Qt::Key_F11 && !(tecla->modifiers() & ~Qt::KeypadModifier)) {
            if (acoes_.aoF11 && campo_->isEnabled() && !suspenso) ErrorHandler::run(acoes_.aoF11, dono_);
            return true;
        }
        // Keys that carry no text, such as the arrows, pass without being listed in teclaLivre.
        if (soDigitos_ && !teclaLivre(tecla->key()) && !tecla->text().isEmpty() &&
            !soAlgarismos(tecla->text()))
            return true;
    } else if (evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (suspenso || !campo_->isEnabled() || motivo == Qt::ActiveWindowFocusReason ||
            motivo == Qt::PopupFocusReason)
            return false;
        QWidget* novo = QApplication::focusWidget();
        if (novo && motivo == Qt::MouseFocusReason && novo->isAncestorOf(campo_)) {
            // A press on a speed button hands the focus to the MDI frame, the first
            // ancestor that takes it: no control was entered, so the field gets it
            // back once this focus change is over.
            QTimer::singleShot(0, campo_, [campo = campo_, frame = QPointer<QWidget>(novo)] {
                // The field is the timer's context, so the call is dropped if the field dies
                // first. The frame may die too, hence the QPointer, and focus that has meanwhile
                // moved on is left alone.
                if (frame && QApplication::focusWidget() == frame) campo->setFocus(Qt::OtherFocusReason);
            });
            return false;
        }
        // Runs after the new focus is set, since saiuParaOutroControle reads it from the
        // application.
        if (acoes_.aoSair && saiuParaOutroControle(campo_)) ErrorHandler::run(acoes_.aoSair, dono_);
    }
    return false;
}

} // namespace velmora
