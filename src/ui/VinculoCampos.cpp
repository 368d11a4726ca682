/*
 * Ties the columns of a row to the widgets of a screen, one pair of functions per column: one
 * shows the value, the other reads it back. The typed methods build such pairs and hand them to
 * outro, which stores them in call order. carrega then pushes a row into the widgets and colunas
 * collects what they hold for writing. The pairs keep plain widget pointers, so the widgets must
 * still exist whenever either is called. The free functions keep their own state in dynamic
 * properties of the widgets.
 */
#include "ui/VinculoCampos.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "ui/CampoFone.h"
#include "ui/LarguraCampos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora {

namespace {

const char* const kOpcional = "velmoraListaOpcional";

// Delete and Backspace on a closed optional list go back to "none".
class LimpaEscolha : public QObject {
public:
    // The list is the filter's parent, so the filter is destroyed with it.
    explicit LimpaEscolha(QComboBox* lista) : QObject(lista), lista_(lista) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if ((tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Backspace) &&
                !(tecla->modifiers() & ~Qt::KeypadModifier)) {
                // A null key selects the blank entry. Returning true keeps the key from the list
                // itself; combinations with Ctrl, Shift or Alt are not caught.
                SelecionaChave(lista_, QVariant());
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QComboBox* lista_;
};

} // namespace

// The box rounds to its own decimals, so the full value is kept beside the rounded one. With two
// decimals, 1.2345 shows as 1.23 and both numbers are stored. valorMostrado must be read after
// setValue, or it would hold the previous number.
void MostraValor(QDoubleSpinBox* campo, double valor) {
    campo->setValue(valor);
    campo->setProperty("valorGuardado", valor);
    campo->setProperty("valorMostrado", campo->value());
}

Money ValorCampo(const QDoubleSpinBox* campo) {
    const QVariant guardado = campo->property("valorGuardado");
    // While the box still shows what MostraValor left there, the unrounded value is returned:
    // 1.2345, not 1.23. Once the number differs, the box's own value counts. Typing the same
    // number again still returns the stored one.
    if (guardado.isValid() && campo->property("valorMostrado").toDouble() == campo->value())
        return Money(guardado.toDouble());
    return Money(campo->value());
}

bool ListaEhOpcional(const QComboBox* lista) {
    return lista->property(kOpcional).toBool();
}

void ListaOpcional(QComboBox* lista) {
    // A second call would otherwise add another blank entry and another filter.
    if (ListaEhOpcional(lista)) return;
    lista->setProperty(kOpcional, true);
    // The blank entry is recognised by its invalid data and its place at index 0, and it moves the
    // other entries down by one.
    lista->insertItem(0, QString(), QVariant());
    lista->installEventFilter(new LimpaEscolha(lista));
}

// No selection and the blank entry both come back as an invalid variant, so callers test a single
// case.
QVariant ChaveLista(const QComboBox* lista) {
    if (lista->currentIndex() < 0) return {};
    const QVariant chave = lista->currentData();
    return chave.isValid() ? chave : QVariant();
}

void SelecionaChave(QComboBox* lista, const QVariant& chave) {
    // An optional list shows "none" as its blank entry.
    int achado = ListaEhOpcional(lista) && lista->count() > 0 && !lista->itemData(0).isValid() ? 0 : -1;
    // A null key, or one that matches no entry, leaves the starting choice: the blank entry of an
    // optional list, otherwise no selection. With duplicate keys the first entry wins.
    if (!chave.isNull()) {
        for (int i = 0; i < lista->count(); ++i) {
            const QVariant v = lista->itemData(i);
            // Keys read back from a row may come as another numeric type.
            if (v == chave || v.toString().trimmed() == chave.toString().trimmed()) {
                achado = i;
                break;
            }
        }
    }
    lista->setCurrentIndex(achado);
}

// mostra must be callable, because carrega calls it for every item. le may be empty, which makes
// the column display-only.
VinculoCampos& VinculoCampos::outro(const QString& coluna, std::function<void(const QVariant&)> mostra,
                                    std::function<QVariant()> le) {
    itens_.push_back({coluna, std::move(mostra), std::move(le)});
    return *this;
}

namespace {
QString NaCaixa(const QString& t, VinculoCampos::Caixa caixa) {
    if (caixa == VinculoCampos::Caixa::Maiusculas) return t.toUpper();
    if (caixa == VinculoCampos::Caixa::Minusculas) return t.toLower();
    return t;
}
} // namespace

VinculoCampos& VinculoCampos::texto(const QString& coluna, QLineEdit* ed, int largura, Caixa caixa) {
    LarguraCampo(ed, TipoLargura::Texto, largura);
    return outro(
        coluna, [ed](const QVariant& v) { ed->setText(Field(v).asText()); },
        [ed, largura, caixa]() -> QVariant {
            // A largura of zero or less means no cut. The cut comes before the change of case.
            return NaCaixa(largura > 0 ? CortaTexto(ed->text(), largura) : ed->text(), caixa);
        });
}

VinculoCampos& VinculoCampos::sigla(const QString& coluna, QLineEdit* ed, int largura, Caixa caixa) {
    LarguraCampo(ed, TipoLargura::Texto, largura);
    // Spaces at both ends are dropped for display, so padding from the column does not show in the
    // edit.
    return outro(
        coluna, [ed](const QVariant& v) { ed->setText(Field(v).asText().trimmed()); },
        [ed, largura, caixa]() -> QVariant { return NaCaixa(CortaTexto(ed->text(), largura), caixa); });
}

VinculoCampos& VinculoCampos::memo(const QString& coluna, QPlainTextEdit* ed, Caixa caixa) {
    return outro(
        coluna, [ed](const QVariant& v) { ed->setPlainText(Field(v).asText()); },
        [ed, caixa]() -> QVariant { return NaCaixa(ed->toPlainText(), caixa); });
}

VinculoCampos& VinculoCampos::valor(const QString& coluna, QDoubleSpinBox* ed) {
    LarguraPadrao(ed, TipoLargura::Valor);
    // Going through MostraValor and ValorCampo lets a row that is opened and saved unchanged keep
    // the decimals the box cannot show.
    return outro(
        coluna, [ed](const QVariant& v) { MostraValor(ed, Field(v).asDouble()); },
        [ed]() { return QVariant::fromValue(ValorCampo(ed)); });
}

VinculoCampos& VinculoCampos::data(const QString& coluna, QLineEdit* ed) {
    LarguraCampo(ed, TipoLargura::Data);
    return outro(
        coluna,
        [ed](const QVariant& v) {
            const Field f(v);
            ed->setText(f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy")));
        },
        [ed]() -> QVariant {
            // A blank or impossible date is no date: null, never the database's day zero.
            const QDate d = LeData(ed->text());
            return d.isValid() ? QVariant(d) : QVariant();
        });
}

VinculoCampos& VinculoCampos::lista(const QString& coluna, QComboBox* cb, bool zeroSemEscolha) {
    return outro(
        coluna, [cb](const QVariant& v) { SelecionaChave(cb, v); },
        [cb, zeroSemEscolha]() -> QVariant {
            const QVariant k = ChaveLista(cb);
            // With zeroSemEscolha, no choice is written as 0 instead of null. On loading, a 0 that
            // matches no entry falls back to no choice, so it survives the round trip.
            return zeroSemEscolha && k.isNull() ? QVariant(0) : k;
        });
}

VinculoCampos& VinculoCampos::listaTexto(const QString& coluna, QComboBox* cb) {
    LarguraCampo(cb, TipoLargura::Uf);
    // No choice is read as an empty text, not as an invalid variant.
    return outro(
        coluna, [cb](const QVariant& v) { SelecionaChave(cb, v); },
        [cb]() -> QVariant { return ChaveLista(cb).toString().trimmed(); });
}

VinculoCampos& VinculoCampos::simNao(const QString& coluna, QComboBox* cb, bool naoZero) {
    return outro(
        coluna,
        [cb, naoZero](const QVariant& v) {
            const int i = Field(v).asInt();
            // Entry 1 of the list must be the "yes" one. A stored 2 selects it with naoZero and
            // entry 0 without; reading back gives only 1 or 0, so the 2 itself is not kept.
            cb->setCurrentIndex((naoZero ? i != 0 : i == 1) ? 1 : 0);
        },
        [cb]() -> QVariant { return cb->currentIndex() == 1 ? 1 : 0; });
}

VinculoCampos& VinculoCampos::marca(const QString& coluna, QCheckBox* cb) {
    return outro(
        coluna, [cb](const QVariant& v) { cb->setChecked(Field(v).asInt() != 0); },
        [cb]() -> QVariant { return cb->isChecked() ? 1 : 0; });
}

VinculoCampos& VinculoCampos::documento(const QString& coluna, QLineEdit* ed, int largura) {
    return outro(
        coluna, [ed](const QVariant& v) { ed->setText(Field(v).asText()); },
        [ed, largura]() -> QVariant {
            const QString d = SoNumeros(ed->text());
            // The width applies to what SoNumeros returns, not to the text as typed. Zero or less
            // means no cut.
            return largura > 0 ? CortaTexto(d, largura) : d;
        });
}

VinculoCampos& VinculoCampos::fone(const QString& coluna, CampoFone* ed, int largura) {
    LarguraCampo(ed, TipoLargura::Fone);
    return outro(
        coluna, [ed](const QVariant& v) { ed->setDigitos(Field(v).asText()); },
        [ed, largura]() -> QVariant { return largura > 0 ? ed->digitos().left(largura) : ed->digitos(); });
}

void VinculoCampos::carrega(const Linha& linha) const {
    for (const Item& i : itens_)
        i.mostra(linha.value(i.coluna));
}

Colunas VinculoCampos::colunas() const {
    Colunas c;
    c.reserve(itens_.size());
    // Items without a reader are left out, so a display-only column never reaches the write. The
    // rest keep the order in which they were bound.
    for (const Item& i : itens_)
        if (i.le) c.emplace_back(i.coluna, i.le());
    return c;
}

} // namespace velmora
