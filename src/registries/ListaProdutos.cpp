/*
 * Runs a product query, shows its rows in the main grid and, for the current row, reads colours
 * and sizes into two side grids. abre closes the former result, builds the new query and model,
 * then connects the cursor signal that leads to carregaGrade. Each model reads from its query, so
 * grids let go of models first and models are destroyed before queries. The transaction given to
 * abre is kept as a pointer and used again at each side reading, so it must outlive the open list.
 * Columns given to setColunas take effect at the next abre.
 */
#include "registries/ListaProdutos.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/CamposCadastro.h"
#include "ui/Grades.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace velmora {

namespace {

// The names come from the joins in one statement: the same values as one
// look-up per row, without a round trip per row.
const char* const kSelect =
    "SELECT P.REPPRO, P.CODPRO, P.DESCPRO, P.UNPRO, P.PRVENDA, P.QTDEMB, P.ATIVO, P.CODGRUPO, "
    "P.CODMARCA, P.REFPRO, P.PRVENDA AS PRECO, COALESCE(G.DESCGRU, '') AS DESCGRUPO, "
    "COALESCE(M.DESCMARCA, '') AS DESCMARCA FROM TBPRODUTO P "
    "LEFT JOIN TBGRUPO G ON G.CODGRU = P.CODGRUPO LEFT JOIN TBMARCA M ON M.CODMARCA = P.CODMARCA WHERE ";

// Views do not free the selection model of a model they let go.
void trocaModelo(QTableView* g, QAbstractItemModel* modelo) {
    // The grids are held in QPointers, which turn null when the dialog frees them first.
    if (!g) return;
    QItemSelectionModel* antigo = g->selectionModel();
    g->setModel(modelo);
    // Deleting the old selection model also ends the connection abre made on it. The comparison
    // spares the one still in use when setModel changed nothing.
    if (antigo && antigo != g->selectionModel()) delete antigo;
}

void preparaGrade(QTableView* g) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    AjustaGrade(g);
}

} // namespace

ListaProdutos::ListaProdutos(QTableView* grade, QTableView* cores, QTableView* tamanhos, QObject* parent)
    : QObject(parent), grade_(grade), cores_(cores), tamanhos_(tamanhos) {
    for (QTableView* g : {grade_, cores_, tamanhos_})
        preparaGrade(g);
}

// After this body the members go in reverse order of declaration, which destroys each model before
// its query; the header must keep that order.
ListaProdutos::~ListaProdutos() {
    // Views first let go of the models, models of their queries.
    for (QTableView* g : {grade_, cores_, tamanhos_})
        trocaModelo(g, nullptr);
}

void ListaProdutos::setColunas(const QList<QPair<QString, QString>>& colunas) {
    colunas_ = colunas;
}

// The condition follows WHERE directly, so it can't be empty. If opening fails, the former list is
// already closed and aberta gives false, because the new query and model are still local.
bool ListaProdutos::abre(Transaction& tr, const QString& condicao, const QVariantMap& parametros,
                         const QString& ordem, bool todas) {
    fecha();
    tr_ = &tr;
    auto q = std::make_unique<Query>(tr, QString::fromLatin1(kSelect) + condicao +
                                             (ordem.isEmpty() ? QString() : " " + ordem));
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q->setParam(it.key(), it.value());
    q->open();
    auto dados = std::make_unique<RowsModel>();
    // A first page is enough to show; the grid reads on as it scrolls.
    dados->setBatchSize(50);
    dados->setQuery(q.get());
    if (todas) dados->fetchAll();
    const int preco = dados->columnOf("PRECO");
    dados->setFormatter(preco, FormataValor);
    dados->setFormatter(dados->columnOf("PRVENDA"), FormataValor);
    // Moving the pointers leaves the objects where they are, so the model's pointer to its query
    // stays valid.
    qry_ = std::move(q);
    produtos_ = std::move(dados);
    trocaModelo(grade_, produtos_.get());
    for (int c = 0; c < produtos_->columnCount(); ++c)
        grade_->setColumnHidden(c, true);
    int pos = 0;
    for (const auto& [nome, titulo] : colunas_) {
        const int c = produtos_->columnOf(nome);
        // A name that isn't in the result takes no position, so the next caption closes the gap.
        if (c < 0) continue;
        produtos_->setHeader(c, titulo);
        grade_->setColumnHidden(c, false);
        // moveSection wants screen positions, and earlier moves shift them. From the SELECT order,
        // asking for DESCPRO then CODPRO moves DESCPRO from 2 to 0, which pushes CODPRO from 1 to
        // 2; it then moves from 2 to 1.
        grade_->horizontalHeader()->moveSection(grade_->horizontalHeader()->visualIndex(c), pos++);
    }
    // The selection model is new with each model, so this must follow trocaModelo. It comes before
    // posiciona, so that going to the first row emits linhaMudou too.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        carregaGrade();
        emit linhaMudou();
    });
    if (produtos_->rowCount() > 0) posiciona(0);
    return produtos_->rowCount() > 0;
}

void ListaProdutos::fecha() {
    for (QTableView* g : {grade_, cores_, tamanhos_})
        trocaModelo(g, nullptr);
    produtos_.reset();
    qry_.reset();
    dadosCor_.reset();
    dadosTam_.reset();
    qryCor_.reset();
    qryTam_.reset();
}

bool ListaProdutos::aberta() const {
    return produtos_ != nullptr;
}

int ListaProdutos::linhas() const {
    return produtos_ ? produtos_->rowCount() : 0;
}

int ListaProdutos::linhaAtual() const {
    if (!produtos_) return -1;
    const QModelIndex i = grade_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListaProdutos::posiciona(int linha) {
    if (!produtos_ || linha < 0 || linha >= produtos_->rowCount()) return;
    // The cursor goes to the first shown column in SELECT order: with REPPRO and CODPRO hidden and
    // DESCPRO shown, column 2.
    int coluna = 0;
    while (coluna < produtos_->columnCount() && grade_->isColumnHidden(coluna))
        ++coluna;
    grade_->setCurrentIndex(produtos_->index(linha, coluna));
    grade_->selectRow(linha);
    // Choosing the row that is already current emits no row change, so the side lists are reloaded
    // here directly.
    carregaGrade();
}

QVariant ListaProdutos::valor(const QString& coluna) const {
    const int l = linhaAtual();
    return l < 0 ? QVariant() : produtos_->value(l, coluna);
}

// The old side queries stay until abreLado replaces them, when no model reads them any more. With
// no current row the side grids stay empty.
void ListaProdutos::carregaGrade() {
    trocaModelo(cores_, nullptr);
    trocaModelo(tamanhos_, nullptr);
    dadosCor_.reset();
    dadosTam_.reset();
    const int l = linhaAtual();
    if (l < 0 || !tr_) return;
    const QVariant rep = produtos_->value(l, "REPPRO");
    const QVariant cod = produtos_->value(l, "CODPRO");
    auto abreLado = [&](const char* sql, std::unique_ptr<Query>& q, std::unique_ptr<RowsModel>& dados,
                        QTableView* g, const char* titulo) {
        q = std::make_unique<Query>(*tr_, sql);
        q->setParam("REPPRO", rep);
        q->setParam("CODPRO", cod);
        q->open();
        dados = std::make_unique<RowsModel>();
        dados->setQuery(q.get());
        dados->setHeader(0, QString::fromUtf8(titulo));
        trocaModelo(g, dados.get());
    };
    abreLado("SELECT DESCCOR FROM TBGRADECORPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO", qryCor_, dadosCor_,
             cores_, "Descrição da cor:");
    abreLado("SELECT DESCGRADE FROM TBGRADETAMPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO", qryTam_,
             dadosTam_, tamanhos_, "Tamanho:");
}

} // namespace velmora
