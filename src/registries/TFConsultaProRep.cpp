/*
 * Searches the products of one manufacturer and edits one of them in place. Pesquisa turns the
 * filter controls into an SQL condition for lista_, which serves the grids; a change of text
 * filter, manufacturer, brand or group empties the list again. F2 on the product grid goes through
 * eventFilter to abrePainel, which copies the current row into a floating panel and keeps its key
 * in CdReg and repAlt_. confirmaAlteracao updates the record with that key, searches again and
 * looks for the product to put the cursor back on it.
 */
#include "registries/TFConsultaProRep.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/CamposCadastro.h"
#include "registries/ListaProdutos.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/GravaRegistro.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The filter fields pass false for maiusculo; the panel's fields take the default, in line with
// the upper case confirmaAlteracao stores.
QLineEdit* edit(QWidget* pai, const char* nome, int maximo, bool maiusculo = true) {
    return EditCadastro(pai, nome, maximo, maiusculo);
}

QComboBox* combo(QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

// The grids must exist before lista_ receives them, and the signals are connected last because
// their handlers use lista_, LblQtd and the panel.
TFConsultaProRep::TFConsultaProRep(QWidget* parent) : QDialog(parent) {
    setObjectName("TFConsultaProRep");
    setWindowTitle("Consulta de produtos...");
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    CbRep = combo(this, "CbRep");
    // The filters compare as typed: a code is an exact match, and imported codes
    // may hold small letters.
    EdCodigo = edit(this, "EdCodigo", 20, false);
    EdDescricao = edit(this, "EdDescricao", 100, false);
    EdReferencia = edit(this, "EdReferencia", 100, false);
    CbMarca = combo(this, "CbMarca");
    CbGrupo = combo(this, "CbGrupo");
    CbSituacao = combo(this, "CbSituacao");
    CbSituacao->addItems({"Ativo", "Inativo", "Todos"});
    CbSituacao->setCurrentIndex(2);
    CbOrdem = combo(this, "CbOrdem");
    // Pesquisa turns the index chosen here into a column through its ordens table, so both must
    // keep the same six entries in the same order.
    CbOrdem->addItems({"Código", "Descrição", "Unidade", "Preço", "Grupo", "Marca"});
    CbOrdem->setCurrentIndex(1);
    int l = 0;
    auto linha = [&](const QString& rotulo, QWidget* w, int col) {
        auto* r = new QLabel(rotulo, this);
        r->setBuddy(w);
        g->addWidget(r, l, col);
        g->addWidget(w, l, col + 1);
    };
    linha("Representada:", CbRep, 0);
    linha("Código:", EdCodigo, 2);
    ++l;
    linha("Descrição:", EdDescricao, 0);
    linha("Referência:", EdReferencia, 2);
    ++l;
    linha("Marca:", CbMarca, 0);
    linha("Grupo:", CbGrupo, 2);
    ++l;
    linha("Situação:", CbSituacao, 0);
    linha("Ordem:", CbOrdem, 2);
    ++l;
    BtPesquisar = BotaoTela(this, "BtPesquisar", "&Pesquisar produtos");
    g->addWidget(BtPesquisar, l, 3);

    GridPro = new QTableView(this);
    GridPro->setObjectName("GridPro");
    // Key presses go to the grid, so the dialog catches F2 there through eventFilter.
    GridPro->installEventFilter(this);
    raiz->addWidget(GridPro, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel("[ F2 ] - Alterar produto.", this));
    info->addStretch();
    info->addWidget(new QLabel("Produtos encontrados:", this));
    LblQtd = new QLabel("0", this);
    LblQtd->setObjectName("LblQtd");
    info->addWidget(LblQtd);
    raiz->addLayout(info);
    auto* lados = new QHBoxLayout;
    GridCores = new QTableView(this);
    GridCores->setObjectName("GridCores");
    GridTam = new QTableView(this);
    GridTam->setObjectName("GridTam");
    for (QTableView* g : {GridPro, GridCores, GridTam})
        AjustaGrade(g);
    lados->addWidget(GridCores);
    lados->addWidget(GridTam);
    raiz->addLayout(lados);
    auto* botoes = new QHBoxLayout;
    BtOk = BotaoTela(this, "BtOk", "&OK");
    BtCancelar = BotaoTela(this, "BtCancelar", "&Cancelar");
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    botoes->addStretch();
    raiz->addLayout(botoes);

    lista_ = new ListaProdutos(GridPro, GridCores, GridTam, this);
    // These are the columns shown, not all those read: abrePainel also takes PRVENDA, CODMARCA and
    // CODGRUPO from the row.
    lista_->setColunas({{"CODPRO", "Código:"},
                        {"DESCPRO", "Descrição do produto:"},
                        {"UNPRO", "Und:"},
                        {"PRECO", "Valor:"},
                        {"QTDEMB", "Emb.:"},
                        {"DESCGRUPO", "Grupo:"},
                        {"DESCMARCA", "Marca:"},
                        {"REFPRO", "Ref.:"},
                        {"REPPRO", "Cód. Rep:"}});

    // The quick-edit panel floats over the grid.
    PnlAlteracao = new QFrame(this);
    // The panel is in no layout, so centraPainel has to place it, again after each resize; created
    // after the grids, it lies above them.
    PnlAlteracao->setObjectName("PnlAlteracao");
    PnlAlteracao->setFrameShape(QFrame::Panel);
    PnlAlteracao->setFrameShadow(QFrame::Raised);
    PnlAlteracao->setAutoFillBackground(true);
    auto* f = new QFormLayout(PnlAlteracao);
    auto* titulo = new QLabel("ALTERAÇÃO DO PRODUTO", PnlAlteracao);
    titulo->setAlignment(Qt::AlignCenter);
    f->addRow(titulo);
    EdDescAlt = edit(PnlAlteracao, "EdDescAlt", 100);
    EdUndAlt = edit(PnlAlteracao, "EdUndAlt", 2);
    EdRefAlt = edit(PnlAlteracao, "EdRefAlt", 100);
    EdPrVendaAlt = CampoValor("EdPrVendaAlt", 2, PnlAlteracao);
    EdQtdEmbAlt = CampoValor("EdQtdEmbAlt", 0, PnlAlteracao);
    CbMarcaAlt = combo(PnlAlteracao, "CbMarcaAlt");
    CbGrupoAlt = combo(PnlAlteracao, "CbGrupoAlt");
    for (QComboBox* c : {CbMarca, CbGrupo, CbMarcaAlt, CbGrupoAlt})
        ListaOpcional(c);
    f->addRow("Descrição:", EdDescAlt);
    f->addRow("Und:", EdUndAlt);
    f->addRow("Ref.:", EdRefAlt);
    f->addRow("Pr. Venda:", EdPrVendaAlt);
    f->addRow("Qtd. Emb:", EdQtdEmbAlt);
    f->addRow("Marca:", CbMarcaAlt);
    f->addRow("Grupo:", CbGrupoAlt);
    auto* bp = new QHBoxLayout;
    BtConfirmarAlt = BotaoTela(PnlAlteracao, "BtConfirmarAlt", "Con&firmar alteração");
    BtCancelarAlt = BotaoTela(PnlAlteracao, "BtCancelarAlt", "&Cancelar");
    bp->addWidget(BtConfirmarAlt);
    bp->addWidget(BtCancelarAlt);
    f->addRow(bp);
    PnlAlteracao->adjustSize();
    PnlAlteracao->hide();
    PnlAlteracao->installEventFilter(this);

    connect(BtPesquisar, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Pesquisa(); }, this); });
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtConfirmarAlt, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { confirmaAlteracao(); }, this); });
    connect(BtCancelarAlt, &QPushButton::clicked, this, [this] { fechaPainel(); });
    // Emptying the list at once keeps old rows and their count from standing beside a new code,
    // description, reference, manufacturer, brand or group.
    for (QLineEdit* e : {EdCodigo, EdDescricao, EdReferencia})
        connect(e, &QLineEdit::textChanged, this, [this] { fechaResultado(); });
    for (QComboBox* c : {CbRep, CbMarca, CbGrupo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { fechaResultado(); });
    // Leaving the panel for another control of the dialog hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) {
        // novo is null when the application loses the focus, and a message box is a window of its
        // own; in both cases the panel stays open. confirmaAlteracao relies on this, as its
        // question box takes the focus while the panel's values are still needed.
        if (PnlAlteracao->isVisible() && novo && novo->window() == this && !PnlAlteracao->isAncestorOf(novo))
            PnlAlteracao->hide();
    });
    ComportamentoForm::instala(this);
    resize(860, 560);
}

// Code and reference keep their text from the last time; only the description is cleared. If it
// held text, textChanged fires and empties the old result too.
void TFConsultaProRep::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    ErrorHandler::run([this] { reabreListas(); }, this);
    EdDescricao->clear();
    PnlAlteracao->hide();
    CbRep->setFocus();
}

void TFConsultaProRep::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    // ActivationChange comes on losing activation as well; only the gain reloads, so that entries
    // added in another window can be chosen on return.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        ErrorHandler::run([this] { reabreListas(); }, this);
}

void TFConsultaProRep::reabreListas() {
    Transaction& tr = FPrincipal->FbTrans;
    CarregaLista(CbRep, tr, "SELECT CODREP, FANTASIA FROM TBREPRESENTADAS ORDER BY FANTASIA", "CODREP",
                 "FANTASIA");
    for (QComboBox* c : {CbMarca, CbMarcaAlt})
        CarregaLista(c, tr, "SELECT CODMARCA, DESCMARCA FROM TBMARCA ORDER BY DESCMARCA", "CODMARCA",
                     "DESCMARCA");
    for (QComboBox* c : {CbGrupo, CbGrupoAlt})
        CarregaLista(c, tr, "SELECT CODGRU, DESCGRU FROM TBGRUPO", "CODGRU", "DESCGRU");
}

void TFConsultaProRep::fechaResultado() {
    lista_->fecha();
    LblQtd->setText("0");
}

// Starts from the mandatory manufacturer and appends an AND clause for each filter in use.
// Manufacturer 5 with description "par" gives P.REPPRO=:REPPRO AND UPPER(P.DESCPRO) STARTING WITH
// UPPER(:DESCPRO), bound to 5 and par. False means no manufacturer or no rows; either way the user
// has been told and the focus sent to CbRep.
bool TFConsultaProRep::Pesquisa() {
    if (CbRep->currentIndex() < 0) {
        Messages::information(this, "Informe a REPRESENTADA.");
        CbRep->setFocus();
        return false;
    }
    QString condicao = "P.REPPRO=:REPPRO";
    QVariantMap params{{"REPPRO", ChaveLista(CbRep)}};
    if (!EdCodigo->text().isEmpty()) {
        condicao += " AND P.CODPRO=:CODPRO";
        params["CODPRO"] = EdCodigo->text();
    }
    if (!EdDescricao->text().isEmpty()) {
        // Prefix matches ignoring case, served by the upper-case indexes.
        condicao += " AND UPPER(P.DESCPRO) STARTING WITH UPPER(:DESCPRO)";
        params["DESCPRO"] = EdDescricao->text();
    }
    if (!EdReferencia->text().isEmpty()) {
        condicao += " AND UPPER(P.REFPRO) STARTING WITH UPPER(:REFPRO)";
        params["REFPRO"] = EdReferencia->text();
    }
    // A null key means no brand was chosen and must drop the clause, since an equality with null
    // would match no row.
    if (!ChaveLista(CbMarca).isNull()) {
        condicao += " AND P.CODMARCA=:CODMARCA";
        params["CODMARCA"] = ChaveLista(CbMarca);
    }
    if (!ChaveLista(CbGrupo).isNull()) {
        condicao += " AND P.CODGRUPO=:CODGRUPO";
        params["CODGRUPO"] = ChaveLista(CbGrupo);
    }
    // ATIVO is 0 for an active product and 1 for an inactive one, the reverse of what the name
    // suggests.
    if (CbSituacao->currentIndex() == 0) condicao += " AND P.ATIVO=0";
    if (CbSituacao->currentIndex() == 1) condicao += " AND P.ATIVO=1";
    static const char* const ordens[] = {"CODPRO", "DESCPRO", "UNPRO", "PRVENDA", "CODGRUPO", "CODMARCA"};
    // A column name cannot be a parameter, so it comes from the fixed table. qBound turns -1, no
    // choice, into 0, CODPRO; Grupo, index 4, sorts by CODGRUPO, the code and not the description
    // in the grid.
    const QString ordem = QStringLiteral("ORDER BY P.%1").arg(ordens[qBound(0, CbOrdem->currentIndex(), 5)]);
    if (lista_->abre(FPrincipal->FbTrans, condicao, params, ordem, true)) {
        LblQtd->setText(QString::number(lista_->linhas()));
        GridPro->setFocus();
        return true;
    }
    Messages::information(this, "Pesquisa não obteve resultado!");
    CbRep->setFocus();
    fechaResultado();
    return false;
}

QVariant TFConsultaProRep::representada() const {
    return ChaveLista(CbRep);
}

QString TFConsultaProRep::codigoAtual() const {
    return lista_->valor("CODPRO").toString();
}

// The permission asked for depends on the main window's EdicaoCampo: 1 gives 01.01.02, any other
// value 01.03.02.
QString TFConsultaProRep::opcaoAlterar() const {
    return FPrincipal->EdicaoCampo == 1 ? "01.01.02" : "01.03.02";
}

void TFConsultaProRep::abrePainel() {
    if (lista_->linhaAtual() < 0) return;
    // Changing a product from the inquiry is altering it: a user who may only
    // consult products cannot change them here.
    if (!FPrincipal->OpcaoUsuario(opcaoAlterar())) {
        Messages::warning(this, "Usuário não habilitado para esta operação.", "Atenção.");
        return;
    }
    // The key is kept apart from the grid, so confirmaAlteracao updates the product that was
    // loaded, wherever the cursor is by then.
    CdReg = lista_->valor("CODPRO").toString();
    repAlt_ = lista_->valor("REPPRO").toInt();
    EdDescAlt->setText(lista_->valor("DESCPRO").toString());
    EdUndAlt->setText(lista_->valor("UNPRO").toString().trimmed());
    EdRefAlt->setText(lista_->valor("REFPRO").toString());
    // The panel edits PRVENDA, while the grid's Valor column shows PRECO.
    MostraValor(EdPrVendaAlt, lista_->valor("PRVENDA").toDouble());
    MostraValor(EdQtdEmbAlt, lista_->valor("QTDEMB").toDouble());
    // toInt gives 0 for a null value too, so 0 and null both count as no brand or group and go on
    // as a null key.
    const int marca = lista_->valor("CODMARCA").toInt();
    const int grupo = lista_->valor("CODGRUPO").toInt();
    SelecionaChave(CbMarcaAlt, marca == 0 ? QVariant() : QVariant(marca));
    SelecionaChave(CbGrupoAlt, grupo == 0 ? QVariant() : QVariant(grupo));
    centraPainel();
    PnlAlteracao->show();
    PnlAlteracao->raise();
    EdDescAlt->setFocus();
}

// An empty description, an empty unit or a refused question returns before anything is written,
// with the panel still open and the focus in one of its fields.
void TFConsultaProRep::confirmaAlteracao() {
    if (EdDescAlt->text().trimmed().isEmpty()) {
        Messages::information(this, "Descrição deve ser informada.");
        EdDescAlt->setFocus();
        return;
    }
    if (EdUndAlt->text().trimmed().isEmpty()) {
        Messages::information(this, "Campo da Unidade deve ser informado.");
        EdUndAlt->setFocus();
        return;
    }
    if (!Messages::question(this, "Confirma alteração do produto?")) {
        EdDescAlt->setFocus();
        return;
    }
    Transaction& tr = FPrincipal->FbTrans;
    // The log entry follows ExigeLinhaAlterada, so an exception there leaves no entry for a change
    // that was not made. One that passes out of GravaRegistro also skips the hide below and keeps
    // the typed values on screen.
    GravaRegistro(tr, this, [&] {
        Query q(tr,
                "UPDATE TBPRODUTO SET DESCPRO=:DESCPRO, UNPRO=:UNPRO, PRVENDA=:PRVENDA, CODGRUPO=:CODGRUPO, "
                "QTDEMB=:QTDEMB, REFPRO=:REFPRO, CODMARCA=:CODMARCA WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO");
        q.setParam("DESCPRO", CortaTexto(EdDescAlt->text(), 100).toUpper());
        q.setParam("UNPRO", CortaTexto(EdUndAlt->text(), 2).toUpper());
        q.setParam("PRVENDA", ValorCampo(EdPrVendaAlt));
        // No group chosen is stored as 0, the value abrePainel reads back as no choice; CODMARCA
        // below works alike.
        q.setParam("CODGRUPO", ChaveLista(CbGrupoAlt).toInt());
        q.setParam("QTDEMB", ValorCampo(EdQtdEmbAlt));
        q.setParam("REFPRO", CortaTexto(EdRefAlt->text(), 100).toUpper());
        q.setParam("CODMARCA", ChaveLista(CbMarcaAlt).toInt());
        q.setParam("REPPRO", repAlt_);
        q.setParam("CODPRO", CdReg);
        q.exec();
        ExigeLinhaAlterada(q);
        FPrincipal->GeraLogUsu(2, "Alt. o prod. pela consulta: " + CdReg + " - " + EdDescAlt->text() +
                                      ", da rep.: " + QString::number(repAlt_));
    });
    PnlAlteracao->hide();
    // The current filters apply again, so a product renamed away from the description prefix drops
    // out: either the search reports no rows or the loop ends without moving the cursor. CODPRO is
    // enough to find the row because the list holds one manufacturer.
    if (!Pesquisa()) return;
    const RowsModel* dados = lista_->produtos();
    for (int i = 0; i < dados->rowCount(); ++i)
        if (dados->value(i, "CODPRO").toString() == CdReg) {
            lista_->posiciona(i);
            break;
        }
}

void TFConsultaProRep::fechaPainel() {
    PnlAlteracao->hide();
    GridPro->setFocus();
}

// Centres the panel, then shifts it 5 left and 13 up: in an 860 by 560 dialog a 300 by 240 panel
// lands at 275, 147.
void TFConsultaProRep::centraPainel() {
    PnlAlteracao->adjustSize();
    PnlAlteracao->move(width() / 2 - PnlAlteracao->width() / 2 - 5,
                       height() / 2 - PnlAlteracao->height() / 2 - 13);
}

void TFConsultaProRep::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    centraPainel();
}

void TFConsultaProRep::keyPressEvent(QKeyEvent* evento) {
    // Escape closes just the panel while it is open; passed on, it would make QDialog reject the
    // whole inquiry.
    if (evento->key() == Qt::Key_Escape && PnlAlteracao->isVisible()) {
        fechaPainel();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFConsultaProRep::eventFilter(QObject* objeto, QEvent* evento) {
    // F2 works only while the product grid has the focus; returning true keeps the key from the
    // grid itself.
    if (objeto == GridPro && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        ErrorHandler::run([this] { abrePainel(); }, this);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace velmora
