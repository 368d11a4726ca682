/*
 * Builds and fills the widgets that registry screens share: edits, date and amount fields, the
 * button row, look-up lists and work-table grids. Lists and grids are driven after they are built:
 * CarregaLista refills a combo from a query, while PosicionaLinha and LinhaAtual set and read a
 * grid's row. A screen calls ExigeLinhaAlterada right after its write and before anything that
 * depends on that write.
 */
#include "registries/CamposCadastro.h"

#include "db/Query.h"
#include "registries/TabelaTrabalho.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/Grades.h"
#include "ui/LarguraCampos.h"
#include "ui/Maiusculas.h"
#include "ui/VigiaCampo.h"

#include <QComboBox>
#include <QDateEdit>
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

QLineEdit* EditCadastro(QWidget* pai, const QString& nome, int maximo, bool maiusculas) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    if (maiusculas) ForcaMaiusculas(e);
    return e;
}

BotoesCadastro MontaBotoesCadastro(QWidget* tela, const QString& captionCancelar) {
    // All six buttons share one type, so this list must keep the member order of BotoesCadastro; a
    // swap would still compile. linha has no parent yet, and the screen must add it to its own
    // layout.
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

QDateEdit* CampoData(const QString& nome, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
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
        // valorMostrado is the number on display that stands for valorGuardado. With 10.13 shown
        // for a stored 10.125, a change to 10.50 drops both, while a change to 10.13 itself keeps
        // them.
        if (c->property("valorMostrado").isValid() && c->property("valorMostrado").toDouble() != v) {
            c->setProperty("valorGuardado", QVariant());
            c->setProperty("valorMostrado", QVariant());
        }
    });
    return c;
}

void CarregaLista(QComboBox* lista, Transaction& tr, const QString& sql, const QString& chave,
                  const QString& texto) {
    // The names of a table: a name's width, whatever the rows read now.
    LarguraPadrao(lista, TipoLargura::Lista);
    // Read before clear() empties the list, or there would be no key left to go back to.
    const QVariant escolhida = ChaveLista(lista);
    // The blocker lasts to the end of the function, so neither the refill nor the reselection
    // sends currentIndexChanged; a screen that follows the choice must refresh itself.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    if (ListaEhOpcional(lista)) lista->addItem(QString(), QVariant());
    Query q(tr, sql);
    q.open();
    for (; !q.eof(); q.next())
        lista->addItem(q.field(texto).asText().trimmed(), q.field(chave).value());
    SelecionaChave(lista, escolhida);
}

void ExigeLinhaAlterada(const Query& q) {
    if (q.rowsAffected() == 0)
        throw std::runtime_error("Registro não encontrado: excluído por outro usuário.");
}

QTableView* GradeTrabalho(const QString& nome, QAbstractItemModel* dados, QWidget* parent) {
    auto* g = new QTableView(parent);
    g->setObjectName(nome);
    // The view does not own its model, so dados stays the caller's to free.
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
    // With 3 rows, 0 to 2 are taken; -1 or 3 clears the cursor, and LinhaAtual then gives -1.
    if (!grade->model() || linha < 0 || linha >= grade->model()->rowCount()) {
        grade->setCurrentIndex({});
        return;
    }
    grade->setCurrentIndex(grade->model()->index(linha, 0));
    grade->selectRow(linha);
}

QString FormataValor(const QVariant& valor) {
    // A NULL amount shows as blank, which keeps it apart from a real zero.
    if (valor.isNull()) return {};
    return Money(valor.toDouble()).toString();
}

} // namespace velmora
