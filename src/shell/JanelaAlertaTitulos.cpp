/*
 * Builds a window that lists titles in a read-only grid, with a label for the total and buttons to
 * settle or leave. Derived windows pass their texts and option code to the constructor.
 * mostraTitulos then keeps a copy of the list and redraws the grid from it, one row per title in
 * list order. The settle button turns the current row back into a title through that same order,
 * checks the user's option and hands the title's code to the virtual abreBaixa. The total label is
 * created blank and is not computed here.
 */
#include "shell/JanelaAlertaTitulos.h"

#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"

#include "ui/Grades.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

namespace {

// The item is allocated without a parent; the model takes ownership when appendRow receives the
// row.
QStandardItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QStandardItem(texto);
    item->setEditable(false);
    item->setTextAlignment(alinhamento);
    return item;
}

// An absent count gives a blank cell, while a count of 0 is shown as "0", so the two stay
// distinct.
QString dias(const std::optional<int>& n) {
    return n ? QString::number(*n) : QString();
}

} // namespace

// Only opcaoBaixa outlives the constructor, because the click needs it later; the other texts go
// straight into the widgets.
JanelaAlertaTitulos::JanelaAlertaTitulos(const Textos& textos, QWidget* parent)
    : QWidget(parent), opcaoBaixa_(textos.opcaoBaixa) {
    setObjectName(textos.nomeObjeto);
    setWindowTitle(textos.legenda);
    ComportamentoForm::instala(this);
    resize(760, 420);

    auto* cabecalho = new QLabel(textos.cabecalho, this);
    cabecalho->setObjectName("LblCabecalho");
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    cabecalho->setFont(fonte);
    cabecalho->setAlignment(Qt::AlignCenter);
    cabecalho->setStyleSheet("color: #c00000;");

    modelo_ = new QStandardItemModel(0, NumColunas, this);
    // These labels follow the order of the Coluna enum, which also places the cells; a column
    // moved in one must move in the other.
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Nr. Título:"), textos.colunaNome,
                                        QStringLiteral("Vencimento:"), QStringLiteral("Valor do título:"),
                                        QStringLiteral("Atrazo:"), QStringLiteral("D/v:"),
                                        QStringLiteral("Tp. Cobrança:")});
    grade_ = new QTableView(this);
    grade_->setObjectName("GradeTitulos");
    grade_->setModel(modelo_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    AjustaGrade(grade_);

    auto* nota = new QLabel(QStringLiteral("* D/v, dias para vencimento."), this);
    nota->setObjectName("LblNotaDv");

    auto* textoTotal = new QLabel(QStringLiteral("Total dos títulos atrazados:"), this);
    textoTotal->setObjectName("LblTextoTotal");
    LblTotAtrazado = new QLabel(this);
    LblTotAtrazado->setObjectName("LblTotAtrazado");
    QFont negrito = LblTotAtrazado->font();
    negrito.setBold(true);
    textoTotal->setFont(negrito);
    LblTotAtrazado->setFont(negrito);
    LblTotAtrazado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblTotAtrazado->setMinimumWidth(110);

    SpeedButton2 = new QPushButton(QStringLiteral("&Baixar títulos"), this);
    SpeedButton2->setObjectName("SpeedButton2");
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName("BtSair");
    connect(SpeedButton2, &QPushButton::clicked, this, &JanelaAlertaTitulos::SpeedButton2Click);
    connect(sair, &QPushButton::clicked, this, &JanelaAlertaTitulos::fecha);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(nota);
    rodape->addStretch();
    rodape->addWidget(textoTotal);
    rodape->addWidget(LblTotAtrazado);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SpeedButton2);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    // The stretch of 1 gives the grid the spare height when the window grows.
    layout->addWidget(grade_, 1);
    layout->addLayout(rodape);
    layout->addLayout(botoes);
    // Focus given to the window lands on the grid, so the arrow keys move through the titles at
    // once.
    setFocusProxy(grade_);
}

void JanelaAlertaTitulos::mostraTitulos(const ListaAlerta& lista) {
    // The copy keeps the titles available after the caller's list is gone; pointers from an
    // earlier tituloAtual must not be used after this.
    lista_ = lista;
    modelo_->removeRows(0, modelo_->rowCount());
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    for (const TituloAlerta& t : lista_.titulos) {
        // The row starts as null pointers, and each column is filled below before the model
        // receives it.
        QList<QStandardItem*> linha(NumColunas);
        linha[ColTitulo] = celula(t.CODTIT);
        linha[ColNome] = celula(t.nome);
        linha[ColVencimento] = celula(t.DTVENTIT.toString(QStringLiteral("dd/MM/yyyy")));
        linha[ColValor] = celula(t.VLRESTA.toString(), direita);
        linha[ColAtrazo] = celula(dias(t.ATRAZO), direita);
        linha[ColDv] = celula(dias(t.DV), direita);
        linha[ColCobranca] = celula(t.DESCFORMAPGTO);
        // A title 3 days late gets yellow on red; one with 0 days or no count stays plain.
        if (t.ATRAZO && *t.ATRAZO > 0) {
            linha[ColAtrazo]->setBackground(QColor(Qt::red));
            linha[ColAtrazo]->setForeground(QColor(Qt::yellow));
        }
        modelo_->appendRow(linha);
    }
    grade_->resizeColumnsToContents();
    // The window opens wide enough to show every column (as far as the main window
    // allows), instead of hiding the amounts behind a scroll bar.
    int largura = 2 * grade_->frameWidth() + grade_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < modelo_->columnCount(); ++c)
        largura += grade_->columnWidth(c);
    // With a frame of 1, a scroll bar of 16 and columns adding up to 900, the minimum is 918;
    // columns adding up to 1300 would give 1318 and are held at 1200.
    grade_->setMinimumWidth(std::min(largura, 1200));
    if (modelo_->rowCount() > 0) grade_->setCurrentIndex(modelo_->index(0, 0));
}

// Grid row n is lista_.titulos[n], so sorting or filtering the grid alone would pick the wrong
// title. Without a current index row() is -1, which gives nullptr, as with an empty list.
const TituloAlerta* JanelaAlertaTitulos::tituloAtual() const {
    const int linha = grade_->currentIndex().row();
    if (linha < 0 || linha >= static_cast<int>(lista_.titulos.size())) return nullptr;
    return &lista_.titulos[static_cast<size_t>(linha)];
}

void JanelaAlertaTitulos::SpeedButton2Click() {
    // The option is checked before the row is looked at; a missing main window counts as not
    // allowed.
    if (!FPrincipal || !FPrincipal->OpcaoUsuario(opcaoBaixa_)) {
        Messages::warning(this, QStringLiteral("Usuário não habilitado para essa operação."),
                          QStringLiteral("Alerta!"));
        return;
    }
    const TituloAlerta* titulo = tituloAtual();
    // A true from abreBaixa means the settlement was opened, so nothing more is shown.
    if (titulo && abreBaixa(titulo->codigo)) return;
    Messages::information(this, QStringLiteral("Baixa de títulos ainda não disponível nesta versão."));
}

// The default opens nothing, which leads the click to its notice; a derived window with a
// settlement overrides this and returns true.
bool JanelaAlertaTitulos::abreBaixa(int) {
    return false;
}

void JanelaAlertaTitulos::fecha() {
    FechaTela(this);
}

void JanelaAlertaTitulos::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        fecha();
        return;
    default:
        // Other keys must reach the base class, which ignores them so that they can pass on to the
        // parent widget.
        QWidget::keyPressEvent(event);
    }
}

} // namespace velmora
