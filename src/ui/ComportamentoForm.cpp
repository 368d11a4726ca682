#include "ui/ComportamentoForm.h"

#include "ui/AuxiliarUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <tuple>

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

constexpr const char* kFocoNoFim = "velmoraFocoNoFim";

// Walks a screen's layouts in reading order, collecting the controls Tab stops at.
class OrdemDeLeitura {
public:
    explicit OrdemDeLeitura(QWidget* form) : form_(form) {}

    QList<QWidget*> ordem() {
        doWidget(form_, true);
        return principal_ + fim_;
    }

private:
    void adiciona(QWidget* w) {
        QList<QWidget*>& lista = noFim_ > 0 ? fim_ : principal_;
        if (!principal_.contains(w) && !fim_.contains(w)) lista << w;
    }

    void doItem(QLayoutItem* item) {
        if (!item) return;
        if (QWidget* w = item->widget())
            doWidget(w, false);
        else if (QLayout* l = item->layout())
            doLayout(l);
    }

    // A layout's items: a grid by row then column, a form by row (label, then
    // field), a box in its direction.
    void doLayout(QLayout* layout) {
        const bool fim = layout->property(kFocoNoFim).toBool();
        noFim_ += fim;
        if (auto* grade = qobject_cast<QGridLayout*>(layout)) {
            std::vector<std::tuple<int, int, int>> itens;
            for (int i = 0; i < grade->count(); ++i) {
                int linha = 0, coluna = 0, linhas = 0, colunas = 0;
                grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
                itens.emplace_back(linha, coluna, i);
            }
            std::sort(itens.begin(), itens.end());
            for (const auto& [linha, coluna, i] : itens)
                doItem(grade->itemAt(i));
        } else if (auto* formulario = qobject_cast<QFormLayout*>(layout)) {
            for (int r = 0; r < formulario->rowCount(); ++r)
                for (auto papel : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                    doItem(formulario->itemAt(r, papel));
        } else {
            auto* caixa = qobject_cast<QBoxLayout*>(layout);
            const bool inverte = caixa && (caixa->direction() == QBoxLayout::RightToLeft ||
                                           caixa->direction() == QBoxLayout::BottomToTop);
            const int n = layout->count();
            for (int i = 0; i < n; ++i)
                doItem(layout->itemAt(inverte ? n - 1 - i : i));
        }
        noFim_ -= fim;
    }

    void doWidget(QWidget* w, bool raiz) {
        if (!raiz && w->isWindow()) return;
        if (auto* abas = qobject_cast<QTabWidget*>(w)) {
            adiciona(abas->tabBar());
            for (int i = 0; i < abas->count(); ++i)
                doWidget(abas->widget(i), false);
            return;
        }
        if (auto* pilha = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < pilha->count(); ++i)
                doWidget(pilha->widget(i), false);
            return;
        }
        if (auto* divisor = qobject_cast<QSplitter*>(w)) {
            for (int i = 0; i < divisor->count(); ++i)
                doWidget(divisor->widget(i), false);
            return;
        }
        if (auto* rolagem = qobject_cast<QScrollArea*>(w); rolagem && rolagem->widget()) {
            doWidget(rolagem->widget(), false);
            return;
        }
        const bool para = (w->focusPolicy() & Qt::TabFocus) && !raiz;
        if (para) adiciona(w);
        // A control's own parts (a spin box's editor) are not stops of their own.
        if (para && !w->layout()) return;
        if (QLayout* l = w->layout()) doLayout(l);
        // Children placed by hand, outside any layout, by their position.
        QList<QWidget*> soltos;
        for (QObject* o : w->children())
            if (auto* filho = qobject_cast<QWidget*>(o);
                filho && !filho->isWindow() && !dentroDeLayout(filho))
                soltos << filho;
        std::stable_sort(soltos.begin(), soltos.end(), [](QWidget* a, QWidget* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        for (QWidget* filho : soltos)
            doWidget(filho, false);
    }

    static bool dentroDeLayout(QWidget* filho) {
        QWidget* pai = filho->parentWidget();
        return pai && pai->layout() && emLayout(pai->layout(), filho);
    }

    static bool emLayout(QLayout* layout, QWidget* w) {
        if (layout->indexOf(w) >= 0) return true;
        for (int i = 0; i < layout->count(); ++i)
            if (QLayout* sub = layout->itemAt(i)->layout(); sub && emLayout(sub, w)) return true;
        return false;
    }

    QWidget* form_;
    QList<QWidget*> principal_;
    QList<QWidget*> fim_;
    int noFim_ = 0;
};

} // namespace

void ComportamentoForm::ordenaFoco(QWidget* form) {
    const QList<QWidget*> ordem = OrdemDeLeitura(form).ordem();
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

void ComportamentoForm::focoNoFim(QLayout* layout) {
    layout->setProperty(kFocoNoFim, true);
}

ComportamentoForm::ComportamentoForm(QWidget* form) : QObject(form), form_(form) {}

void ComportamentoForm::enterSaiDoMemo(QWidget* memo) {
    memo->setProperty(kEnterSai, true);
}

void ComportamentoForm::instala(QWidget* form) {
    auto* c = new ComportamentoForm(form);
    // Key events reach the focused control first; the application-wide filter
    // sees them before the control does, and acts only inside this screen.
    qApp->installEventFilter(c);
    ordenaFoco(form);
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
