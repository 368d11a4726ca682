/*
 * Searches carriers by the start of their trade or company name, lists them in a coloured grid and
 * opens the carrier registry on the current one. There is no search button: leaving CbConsultaPor
 * for another control of the screen makes eventFilter call Consulta. Rows pass from qry_ through
 * dados_ and the CoresLinhas proxy to the grid. Editing the text or the choice closes the query,
 * so an open one matches what the screen shows and atualizaConsulta can repeat it.
 */
#include "registries/TFConsultaTransp.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/TFCadTransp.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

namespace {

// The grid's colours: odd records (the first, the third...) money green, the
// others white, black text.
class CoresLinhas : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Rows count from 0, so the first record has an even index and gets the green. The proxy keeps
    // rows and columns as they are, which lets the other methods use a grid index on dados_
    // directly.
    QVariant data(const QModelIndex& indice, int papel) const override {
        if (papel == Qt::BackgroundRole)
            return QColor(indice.row() % 2 == 0 ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::white));
        if (papel == Qt::ForegroundRole) return QColor(Qt::black);
        return QIdentityProxyModel::data(indice, papel);
    }
};

// The selected cell: green, bold.
class CelulaSelecionada : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model first; the green set afterwards replaces the
    // row colour that came from CoresLinhas.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (!(opcao->state & QStyle::State_Selected)) return;
        // Painted as a cell of its own colour, not as the style's selection.
        opcao->state &= ~QStyle::State_Selected;
        opcao->backgroundBrush = QColor(0x29, 0x91, 0x1E);
        opcao->font.setBold(true);
        // Without the selected state the text is drawn in the Text colour, not HighlightedText, so
        // Text is the one to set.
        opcao->palette.setColor(QPalette::Text, Qt::black);
    }
};

struct ColunaGrid {
    const char* campo;
    const char* titulo;
};
// The order here is the order on screen: abreConsulta hides all columns, shows these and moves
// entry i to position i.
const ColunaGrid kColunas[] = {
    {"CODTRANSP", "Cód:"},   {"NOMETRANSP", "Razão social:"}, {"FANTRANSP", "Nome de Fantasia:"},
    {"CNPJTRANSP", "CNPJ:"}, {"FONE1TRANSP", "Fone1:"},       {"FONE2TRANSP", "Fone2:"}};

} // namespace

TFConsultaTransp::TFConsultaTransp(QWidget* parent)
    : QWidget(parent), EdConteudo(new QLineEdit(this)), CbConsultaPor(new QComboBox(this)),
      DBGrid1(new QTableView(this)), BtSair(new QPushButton(QStringLiteral("&Sair"), this)),
      LblDica(new QLabel(QStringLiteral("F2 - Alterar cadastro."), this)),
      dados_(std::make_unique<RowsModel>()) {
    setObjectName("TFConsultaTransp");
    setWindowTitle(QStringLiteral("Consulta de transportadoras..."));
    setAttribute(Qt::WA_DeleteOnClose);

    EdConteudo->setObjectName("EdConteudo");
    EdConteudo->setMinimumWidth(320);
    ForcaMaiusculas(EdConteudo);
    CbConsultaPor->setObjectName("CbConsultaPor");
    CbConsultaPor->addItems({QStringLiteral("Fantasia"), QStringLiteral("Nome/Razão Social")});
    DBGrid1->setObjectName("DBGrid1");
    // A single cell is selected, not a row, so atualizaConsulta restores the column as well as the
    // record.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid like any other control, as in the other grids.
    DBGrid1->setTabKeyNavigation(false);
    AjustaGrade(DBGrid1);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setItemDelegate(new CelulaSelecionada(DBGrid1));
    auto* cores = new CoresLinhas(this);
    cores->setSourceModel(dados_.get());
    DBGrid1->setModel(cores);
    BtSair->setObjectName("BtSair");
    BtSair->setAutoDefault(false);
    LblDica->setObjectName("LblDica");

    auto* rotConteudo = new QLabel(QStringLiteral("Co&nteúdo:"), this);
    rotConteudo->setBuddy(EdConteudo);
    auto* rotTipo = new QLabel(QStringLiteral("&Consultar por:"), this);
    rotTipo->setBuddy(CbConsultaPor);
    auto* topo = new QGridLayout;
    topo->addWidget(rotConteudo, 0, 0);
    topo->addWidget(rotTipo, 0, 1);
    topo->addWidget(EdConteudo, 1, 0);
    topo->addWidget(CbConsultaPor, 1, 1);
    topo->setColumnStretch(0, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LblDica);
    rodape->addStretch(1);
    rodape->addWidget(BtSair);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(rodape);
    resize(760, 420);
    ComportamentoForm::instala(this);
    setTabOrder(EdConteudo, CbConsultaPor);
    setTabOrder(CbConsultaPor, DBGrid1);
    setTabOrder(DBGrid1, BtSair);
    // The focus given to the window goes to the text sought.
    setFocusProxy(EdConteudo);

    // The old rows go as soon as the text or the field changes; the new search waits until
    // CbConsultaPor loses the focus.
    connect(EdConteudo, &QLineEdit::textChanged, this, [this] { FechaConsulta(); });
    connect(CbConsultaPor, &QComboBox::currentIndexChanged, this, [this] { FechaConsulta(); });
    CbConsultaPor->installEventFilter(this);
    connect(BtSair, &QPushButton::clicked, this, [this] {
        fechando_ = true;
        FechaTela(this);
    });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // Limits the key to focus inside this screen, so other screens of the same main window can use
    // F2 themselves.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this,
            [this] { ErrorHandler::run([this] { AlteraCadastro(); }, this); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        // Set before FechaTela: when Escape is pressed in CbConsultaPor, closing takes the focus
        // from it, and eventFilter could answer that with a search.
        fechando_ = true;
        FechaTela(this);
    });
    FechaConsulta();
}

// The child controls outlive this body and may still lose the focus as they go, so the search
// trigger is switched off first.
TFConsultaTransp::~TFConsultaTransp() {
    fechando_ = true;
    CbConsultaPor->removeEventFilter(this);
    dados_->clear(); // before the query it reads from goes
}

// The model lets go of the query before it is destroyed. A null qry_ also tells atualizaConsulta
// that there is no search to repeat.
void TFConsultaTransp::FechaConsulta() {
    dados_->clear();
    qry_.reset();
}

// The user's own search: rows move the focus to the first record's code, none brings a message and
// returns to the text, selected so that typing replaces it.
void TFConsultaTransp::Consulta() {
    abreConsulta();
    if (dados_->rowCount() > 0) {
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, dados_->columnOf(QStringLiteral("CODTRANSP"))));
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return;
    }
    Messages::information(this,
                          QStringLiteral("Não há transportadoras cadastradas com o conteúdo descrito."));
    EdConteudo->selectAll();
    EdConteudo->setFocus(Qt::OtherFocusReason);
    // commitRetaining commits but keeps the transaction's context, and qry_ stays set, so an empty
    // search can still be repeated later.
    FPrincipal->FbTrans.commitRetaining();
}

// Keeps the cursor on the same carrier by code, not by row: carrier 17 on row 3, renamed so that
// it sorts first, is found again on row 0. A carrier no longer listed also leaves the cursor on
// row 0. No rows brings no message here.
void TFConsultaTransp::atualizaConsulta() {
    if (!qry_) return;
    // Code and column are read now because abreConsulta clears the model, and the current index
    // with it.
    const QModelIndex atual = DBGrid1->currentIndex();
    const QString codigo =
        atual.isValid() ? Field(dados_->value(atual.row(), QStringLiteral("CODTRANSP"))).asText() : QString();
    const int coluna = atual.isValid() ? atual.column() : dados_->columnOf(QStringLiteral("CODTRANSP"));
    abreConsulta();
    if (dados_->rowCount() == 0) return;
    int linha = 0;
    for (int i = 0; i < dados_->rowCount(); ++i)
        if (Field(dados_->value(i, QStringLiteral("CODTRANSP"))).asText() == codigo) linha = i;
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(linha, coluna));
}

void TFConsultaTransp::abreConsulta() {
    if (!FPrincipal) throw std::logic_error("TFConsultaTransp: no main window");
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    FechaConsulta();
    const bool fantasia = CbConsultaPor->currentIndex() != 1;
    // Carrier 0 is kept out of the list. The text SUL is bound as SUL% and finds "Sul Cargas", as
    // both sides go through UPPER; an empty text becomes % and lists the carriers whose name is
    // not null.
    qry_ = std::make_unique<Query>(
        tr, fantasia ? QStringLiteral("SELECT * FROM TBTRANSP WHERE CODTRANSP <>0 AND UPPER(FANTRANSP) LIKE "
                                      "UPPER(:FANTRANSP) ORDER BY FANTRANSP ")
                     : QStringLiteral("SELECT * FROM TBTRANSP WHERE CODTRANSP <>0 AND UPPER(NOMETRANSP) LIKE "
                                      "UPPER(:NOMETRANSP) ORDER BY NOMETRANSP "));
    // A prefix search: what was typed is taken as it stands, LIKE's wildcards
    // included, as the user's own pattern.
    qry_->setParam(fantasia ? QStringLiteral("FANTRANSP") : QStringLiteral("NOMETRANSP"),
                   EdConteudo->text() + QLatin1Char('%'));
    qry_->open();
    dados_->setQuery(qry_.get());
    // SELECT * brings whole records, so everything is hidden before the columns of kColunas are
    // shown.
    for (int c = 0; c < dados_->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, true);
    for (const ColunaGrid& c : kColunas) {
        const int coluna = dados_->columnOf(QString::fromLatin1(c.campo));
        if (coluna < 0) continue;
        dados_->setHeader(coluna, QString::fromUtf8(c.titulo));
        DBGrid1->setColumnHidden(coluna, false);
    }
    // The grid shows the columns in the order of its captions.
    auto* cabecalho = DBGrid1->horizontalHeader();
    // moveSection takes visual positions and shifts the sections in between, so visualIndex is
    // asked afresh each time. Moving position 4 to 1 pushes 1 to 3 on to 2 to 4 and leaves 0,
    // already settled, alone.
    for (int i = 0; i < int(std::size(kColunas)); ++i) {
        const int coluna = dados_->columnOf(QString::fromLatin1(kColunas[i].campo));
        if (coluna >= 0) cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
    }
}

void TFConsultaTransp::AlteraCadastro() {
    const QModelIndex atual = DBGrid1->currentIndex();
    if (dados_->rowCount() == 0 || !atual.isValid()) return;
    // Taken before the registry opens, since a later activation of this screen can rebuild the
    // rows.
    const QString codigo = Field(dados_->value(atual.row(), QStringLiteral("CODTRANSP"))).asText().trimmed();
    // QPointer turns null if the registry is destroyed, hence the checks after OpcaoClick and
    // again after BtAlterarClick.
    QPointer<TFCadTransp> cadastro;
    FPrincipal->OpcaoClick(cadastro);
    if (!cadastro) return;
    // Without the alter option the registry refuses, and the carrier still shows
    // in its disabled fields.
    cadastro->BtAlterarClick();
    if (!cadastro) return;
    // setText does not make the field lose the focus, so EdCodigoExit has to be called explicitly
    // after it.
    cadastro->EdCodigo->setText(codigo);
    cadastro->EdCodigoExit();
}

void TFConsultaTransp::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // must not wipe the search.
    if (evento->spontaneous()) return;
    EdConteudo->clear();
    EdConteudo->setFocus(Qt::OtherFocusReason);
    AoAtivarFilha(this, [this] { ErrorHandler::run([this] { atualizaConsulta(); }, this); });
}

bool TFConsultaTransp::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == CbConsultaPor && evento->type() == QEvent::FocusOut && !fechando_) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Qt has already moved the focus when FocusOut arrives, so this is the control being
        // entered, or null when the focus left the application.
        QWidget* novo = QApplication::focusWidget();
        // Leaving the list for another control of this screen, not a popup or a box.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && novo &&
            novo != CbConsultaPor && isAncestorOf(novo))
            ErrorHandler::run([this] { Consulta(); }, this);
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace velmora
