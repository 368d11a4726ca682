#include "registries/CamposCadastro.h"

#include "db/Query.h"
#include "registries/TabelaTrabalho.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/Grades.h"
#include "ui/VigiaCampo.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

#include <stdexcept>

namespace velmora {

namespace {

const char* const kOpcional = "velmoraListaOpcional";

bool opcional(const QComboBox* lista) {
    return lista->property(kOpcional).toBool();
}

// Delete and Backspace on a closed optional list go back to "none".
class LimpaEscolha : public QObject {
public:
    explicit LimpaEscolha(QComboBox* lista) : QObject(lista), lista_(lista) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if ((tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Backspace) &&
                !(tecla->modifiers() & ~Qt::KeypadModifier)) {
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

QLineEdit* EditCadastro(QWidget* pai, const QString& nome, int maximo) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

BotoesCadastro MontaBotoesCadastro(QWidget* tela, const QString& captionCancelar) {
    BotoesCadastro b{BotaoTela(tela, "BtIncluir", QStringLiteral("&Incluir")),
                     BotaoTela(tela, "BtAlterar", QStringLiteral("&Alterar")),
                     BotaoTela(tela, "BtExcluir", QStringLiteral("&Excluir")),
                     BotaoTela(tela, "BtConfirmar", QStringLiteral("Con&firmar")),
                     BotaoTela(tela, "BtCancelar", captionCancelar),
                     BotaoTela(tela, "BtSair", QStringLiteral("&Sair")),
                     new QHBoxLayout};
    for (QPushButton* bt : {b.BtIncluir, b.BtAlterar, b.BtExcluir, b.BtConfirmar, b.BtCancelar, b.BtSair})
        b.linha->addWidget(bt);
    b.linha->addStretch();
    // The bar heads the screen, but the last field leads to its confirmation.
    ComportamentoForm::focoNoFim(b.linha);
    VigiaCampo::marcaSaidaDaTela(b.BtCancelar);
    VigiaCampo::marcaSaidaDaTela(b.BtSair);
    return b;
}

QDoubleSpinBox* CampoValor(const QString& nome, int casas, QWidget* parent) {
    auto* c = new QDoubleSpinBox(parent);
    c->setObjectName(nome);
    c->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c->setDecimals(casas);
    c->setRange(-999999999.99, 999999999.99);
    c->setButtonSymbols(QAbstractSpinBox::NoButtons);
    c->setGroupSeparatorShown(true);
    c->setAlignment(Qt::AlignRight);
    PontoDecimal(c);
    // Any other value set from outside (clearing, a reset) forgets the stored one.
    QObject::connect(c, &QDoubleSpinBox::valueChanged, c, [c](double v) {
        if (c->property("valorMostrado").isValid() && c->property("valorMostrado").toDouble() != v) {
            c->setProperty("valorGuardado", QVariant());
            c->setProperty("valorMostrado", QVariant());
        }
    });
    return c;
}

void MostraValor(QDoubleSpinBox* campo, double valor) {
    campo->setValue(valor);
    campo->setProperty("valorGuardado", valor);
    campo->setProperty("valorMostrado", campo->value());
}

Money ValorCampo(const QDoubleSpinBox* campo) {
    const QVariant guardado = campo->property("valorGuardado");
    if (guardado.isValid() && campo->property("valorMostrado").toDouble() == campo->value())
        return Money(guardado.toDouble());
    return Money(campo->value());
}

void CarregaLista(QComboBox* lista, Transaction& tr, const QString& sql, const QString& chave,
                  const QString& texto) {
    const QVariant escolhida = ChaveLista(lista);
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    if (opcional(lista)) lista->addItem(QString(), QVariant());
    Query q(tr, sql);
    q.open();
    for (; !q.eof(); q.next())
        lista->addItem(q.field(texto).asText().trimmed(), q.field(chave).value());
    SelecionaChave(lista, escolhida);
}

void ListaOpcional(QComboBox* lista) {
    if (opcional(lista)) return;
    lista->setProperty(kOpcional, true);
    lista->insertItem(0, QString(), QVariant());
    lista->installEventFilter(new LimpaEscolha(lista));
}

QVariant ChaveLista(const QComboBox* lista) {
    if (lista->currentIndex() < 0) return {};
    const QVariant chave = lista->currentData();
    return chave.isValid() ? chave : QVariant();
}

void SelecionaChave(QComboBox* lista, const QVariant& chave) {
    // An optional list shows "none" as its blank entry.
    int achado = opcional(lista) && lista->count() > 0 && !lista->itemData(0).isValid() ? 0 : -1;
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

void ExigeLinhaAlterada(const Query& q) {
    if (q.rowsAffected() == 0)
        throw std::runtime_error("Registro não encontrado: excluído por outro usuário.");
}

QTableView* GradeTrabalho(const QString& nome, QAbstractItemModel* dados, QWidget* parent) {
    auto* g = new QTableView(parent);
    g->setObjectName(nome);
    g->setModel(dados);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    AjustaGrade(g);
    return g;
}

int LinhaAtual(const QTableView* grade) {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void PosicionaLinha(QTableView* grade, int linha) {
    if (!grade->model() || linha < 0 || linha >= grade->model()->rowCount()) {
        grade->setCurrentIndex({});
        return;
    }
    grade->setCurrentIndex(grade->model()->index(linha, 0));
    grade->selectRow(linha);
}

QString FormataValor(const QVariant& valor) {
    if (valor.isNull()) return {};
    return Money(valor.toDouble()).toString();
}

} // namespace velmora
