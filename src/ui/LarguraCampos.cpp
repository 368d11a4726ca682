#include "ui/LarguraCampos.h"

#include "ui/CampoFone.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <array>
#include <optional>

namespace velmora {

namespace {

const char* const kTipo = "velmoraTipoLargura";
const char* const kTamanho = "velmoraTamanhoLargura";

// The usual length of each kind, when the column's is not given.
constexpr int kCodigoPadrao = 6;
constexpr int kListaPadrao = 30;

struct Medida {
    TipoLargura tipo;
    int tamanho;
};

bool ehDeDigitos(TipoLargura tipo) {
    switch (tipo) {
    case TipoLargura::Texto:
    case TipoLargura::Uf:
    case TipoLargura::Lista:
        return false;
    default:
        return true;
    }
}

// The positions of an input mask, without its blank character and modifiers.
int posicoesDaMascara(QString mascara) {
    const int blank = mascara.lastIndexOf(';');
    if (blank >= 0 && blank == mascara.size() - 2) mascara.truncate(blank);
    int n = 0;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == '>' || c == '<' || c == '!' || c == '[' || c == ']' || c == '{' || c == '}') continue;
        if (c == '\\') ++i;
        ++n;
    }
    return n;
}

// The field inside a list or a number field is sized with it; the editors of grids
// and the standard dialogs are not the screen's fields.
bool ehCampoDaTela(const QWidget* w) {
    if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
        qobject_cast<const QComboBox*>(w->parentWidget()))
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QFileDialog*>(p)) return false;
        if (p->isWindow()) break;
    }
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

int digitosDe(int maximo) {
    return QString::number(std::max(1, std::abs(maximo))).size();
}

// The kind of a field: its mark, or what it shows it is.
std::optional<Medida> medidaDe(const QWidget* w) {
    const QVariant marcado = w->property(kTipo);
    if (marcado.isValid())
        return Medida{static_cast<TipoLargura>(marcado.toInt()), w->property(kTamanho).toInt()};
    if (qobject_cast<const CampoFone*>(w)) return Medida{TipoLargura::Fone, 0};
    if (qobject_cast<const QDateTimeEdit*>(w)) return Medida{TipoLargura::Data, 0};
    if (qobject_cast<const QDoubleSpinBox*>(w)) return Medida{TipoLargura::Valor, 0};
    if (const auto* s = qobject_cast<const QSpinBox*>(w))
        return Medida{TipoLargura::Codigo, std::max(digitosDe(s->maximum()), digitosDe(s->minimum()))};
    if (const auto* cb = qobject_cast<const QComboBox*>(w)) {
        // A list of fixed choices is as wide as its longest; lists read from a table
        // are marked with the width of their names, and one still empty (read when
        // shown, or holding only the blank "none") gets it too.
        int maior = 0;
        for (int i = 0; i < cb->count(); ++i)
            maior = std::max(maior, int(cb->itemText(i).size()));
        return Medida{TipoLargura::Lista, maior == 0 ? 0 : std::max(maior, 2)};
    }
    if (const auto* ed = qobject_cast<const QLineEdit*>(w)) {
        if (!ed->inputMask().isEmpty()) {
            const int n = posicoesDaMascara(ed->inputMask());
            switch (n) {
            case 9:
                return Medida{TipoLargura::Cep, 0};
            case 10:
                return Medida{TipoLargura::Data, 0};
            case 14:
                return Medida{TipoLargura::Cpf, 0};
            case 18:
                return Medida{TipoLargura::Cnpj, 0};
            default:
                return Medida{TipoLargura::Codigo, n};
            }
        }
        // Without a length of its own, a free text.
        return Medida{TipoLargura::Texto, ed->maxLength() >= 32767 ? 0 : ed->maxLength()};
    }
    return std::nullopt;
}

// The layout, among those of the widget's parent, that holds the widget itself.
QLayout* layoutQueTem(QLayout* raiz, const QWidget* w) {
    if (!raiz) return nullptr;
    if (raiz->indexOf(const_cast<QWidget*>(w)) >= 0) return raiz;
    for (int i = 0; i < raiz->count(); ++i)
        if (QLayout* filho = raiz->itemAt(i)->layout())
            if (QLayout* achado = layoutQueTem(filho, w)) return achado;
    return nullptr;
}

bool temEspacoNoFim(const QBoxLayout* caixa) {
    for (int i = caixa->count() - 1; i >= 0; --i) {
        QLayoutItem* item = caixa->itemAt(i);
        if (item->spacerItem()) return true;
        if (item->widget() && item->widget()->isHidden()) continue;
        return false;
    }
    return false;
}

} // namespace

int CaracteresDoCampo(TipoLargura tipo, int tamanho) {
    switch (tipo) {
    case TipoLargura::Texto:
        if (tamanho <= 0 || tamanho >= kTextoLongo) return kLimiteNome;
        // Very short texts get room for a letter more, as the cursor and a wide
        // letter need it.
        return tamanho <= 3 ? tamanho + 2 : std::min(tamanho + 1, kLimiteNome);
    case TipoLargura::Uf:
        return 4;
    case TipoLargura::Data:
        return 10;
    case TipoLargura::Valor:
        return 14;
    case TipoLargura::Percentual:
        return 7;
    case TipoLargura::Codigo:
        return (tamanho > 0 ? tamanho : kCodigoPadrao) + 1;
    case TipoLargura::Cep:
        return 10;
    case TipoLargura::Cpf:
        return 15;
    case TipoLargura::Cnpj:
        return 19;
    case TipoLargura::Fone:
        return 15;
    case TipoLargura::Lista:
        return std::min(tamanho > 0 ? tamanho + 1 : kListaPadrao, kListaPadrao);
    }
    return kLimiteNome;
}

bool EsticaNaLinha(TipoLargura tipo, int tamanho) {
    return tipo == TipoLargura::Texto && (tamanho <= 0 || tamanho >= kTextoLongo);
}

void LarguraCampo(QWidget* campo, TipoLargura tipo, int tamanho) {
    campo->setProperty(kTipo, static_cast<int>(tipo));
    campo->setProperty(kTamanho, tamanho);
}

void LarguraPadrao(QWidget* campo, TipoLargura tipo, int tamanho) {
    if (!campo->property(kTipo).isValid()) LarguraCampo(campo, tipo, tamanho);
}

int LarguraDeCaracteres(const QWidget* campo, int caracteres, bool digitos) {
    const QFontMetrics fm = campo->fontMetrics();
    const int texto = digitos ? fm.horizontalAdvance(QString(caracteres, QLatin1Char('0')))
                              : fm.averageCharWidth() * caracteres;
    QStyle* estilo = campo->style();
    const int altura = fm.height();
    if (const auto* cb = qobject_cast<const QComboBox*>(campo)) {
        QStyleOptionComboBox opt;
        opt.initFrom(campo);
        opt.editable = cb->isEditable();
        opt.frame = cb->hasFrame();
        // A list of fixed choices (not marked as names read from a table) shows its
        // widest choice whole, whatever its letters: an average letter is narrower
        // than "N", "R" or "m".
        int largura = texto;
        if (!campo->property(kTipo).isValid())
            for (int i = 0; i < cb->count(); ++i)
                largura = std::max(largura, fm.horizontalAdvance(cb->itemText(i)));
        return estilo->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(largura, altura), campo).width();
    }
    if (const auto* dt = qobject_cast<const QDateTimeEdit*>(campo); dt && dt->calendarPopup()) {
        QStyleOptionComboBox opt;
        opt.initFrom(campo);
        opt.frame = dt->hasFrame();
        return estilo->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(texto + 2, altura), campo).width();
    }
    if (const auto* sb = qobject_cast<const QAbstractSpinBox*>(campo)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(campo);
        opt.buttonSymbols = sb->buttonSymbols();
        opt.frame = sb->hasFrame();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        if (sb->buttonSymbols() != QAbstractSpinBox::NoButtons)
            opt.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        // As the field measures itself: two pixels for the cursor.
        return estilo->sizeFromContents(QStyle::CT_SpinBox, &opt, QSize(texto + 2, altura), campo).width();
    }
    QStyleOptionFrame opt;
    opt.initFrom(campo);
    opt.lineWidth = estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, campo);
    int margens = 2 * 2; // the line edit's own margin on each side, and the cursor
    if (const auto* ed = qobject_cast<const QLineEdit*>(campo)) {
        const QMargins m = ed->textMargins();
        margens += m.left() + m.right();
        if (!ed->hasFrame()) opt.lineWidth = 0;
    }
    return estilo->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(texto + margens, altura), campo).width();
}

int LarguraPrevista(const QWidget* campo) {
    const std::optional<Medida> m = medidaDe(campo);
    if (!m) return -1;
    if (EsticaNaLinha(m->tipo, m->tamanho)) return 0;
    return LarguraDeCaracteres(campo, CaracteresDoCampo(m->tipo, m->tamanho), ehDeDigitos(m->tipo));
}

void AjustaLarguras(QWidget* tela) {
    QSet<QLayout*> grades;
    QSet<QGridLayout*> gradesComLongo;
    QHash<QGridLayout*, QSet<int>> colunasLongas;
    QSet<QBoxLayout*> caixas;
    QSet<QBoxLayout*> caixasComLongo;
    QSet<QWidget*> fixos;
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (!ehCampoDaTela(w)) continue;
        const std::optional<Medida> m = medidaDe(w);
        if (!m) continue;
        QLayout* dono = w->parentWidget() ? layoutQueTem(w->parentWidget()->layout(), w) : nullptr;
        if (EsticaNaLinha(m->tipo, m->tamanho)) {
            // A long column is at least two thirds of a name wide; a text of no
            // known column keeps its own minimum. The row's spare width besides.
            if (m->tamanho > 0) w->setMinimumWidth(LarguraDeCaracteres(w, kLimiteNome * 2 / 3, false));
            w->setMaximumWidth(QWIDGETSIZE_MAX);
            w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
            if (auto* g = qobject_cast<QGridLayout*>(dono)) {
                const int i = g->indexOf(w);
                int linha, coluna, linhas, colunas;
                g->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
                colunasLongas[g].insert(coluna + colunas - 1);
                gradesComLongo.insert(g);
            } else if (auto* b = qobject_cast<QBoxLayout*>(dono)) {
                if (b->direction() == QBoxLayout::LeftToRight || b->direction() == QBoxLayout::RightToLeft) {
                    b->setStretchFactor(w, 1);
                    caixasComLongo.insert(b);
                }
            }
            continue;
        }
        w->setFixedWidth(
            LarguraDeCaracteres(w, CaracteresDoCampo(m->tipo, m->tamanho), ehDeDigitos(m->tipo)));
        fixos.insert(w);
        w->setSizePolicy(QSizePolicy::Fixed, w->sizePolicy().verticalPolicy());
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // Names read later never widen the list; the open list shows them whole.
            cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            cb->setMinimumContentsLength(1);
            if (QAbstractItemView* v = cb->view()) v->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        if (!dono) continue;
        // Packed to the left of the room its row gives it.
        dono->setAlignment(w, Qt::AlignLeft);
        if (qobject_cast<QGridLayout*>(dono))
            grades.insert(dono);
        else if (auto* b = qobject_cast<QBoxLayout*>(dono); b && (b->direction() == QBoxLayout::LeftToRight ||
                                                                  b->direction() == QBoxLayout::RightToLeft))
            caixas.insert(b);
    }
    // Rows of fixed fields leave their spare width empty at the right end.
    for (QLayout* l : grades) {
        auto* g = static_cast<QGridLayout*>(l);
        if (gradesComLongo.contains(g)) continue;
        bool temEstica = false;
        for (int c = 0; c < g->columnCount(); ++c)
            temEstica = temEstica || g->columnStretch(c) > 0;
        if (temEstica) continue;
        const int fim = g->columnCount();
        // What filled the rows to their right end (a grid, a group of fields) still
        // does: it spans the new empty column too.
        QList<QLayoutItem*> alarga;
        QList<std::array<int, 4>> posicoes;
        for (int i = g->count() - 1; i >= 0; --i) {
            int linha, coluna, linhas, colunas;
            g->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            QLayoutItem* item = g->itemAt(i);
            QWidget* w = item->widget();
            if (coluna + colunas != fim || item->spacerItem() || qobject_cast<QLabel*>(w) ||
                fixos.contains(w))
                continue;
            alarga << g->takeAt(i);
            posicoes << std::array<int, 4>{linha, coluna, linhas, colunas + 1};
        }
        for (int i = 0; i < alarga.size(); ++i)
            g->addItem(alarga[i], posicoes[i][0], posicoes[i][1], posicoes[i][2], posicoes[i][3],
                       alarga[i]->alignment());
        g->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, fim);
        g->setColumnStretch(fim, 1);
    }
    for (QGridLayout* g : gradesComLongo)
        for (int c : colunasLongas.value(g))
            if (g->columnStretch(c) == 0) g->setColumnStretch(c, 1);
    for (QBoxLayout* b : caixas)
        if (!caixasComLongo.contains(b) && !temEspacoNoFim(b)) b->addStretch();
    // Narrower fields must not hide a page's tab behind the tab bar's arrows.
    for (QTabWidget* abas : tela->findChildren<QTabWidget*>())
        abas->setMinimumWidth(std::max(abas->minimumWidth(), abas->tabBar()->sizeHint().width() + 4));
}

} // namespace velmora
