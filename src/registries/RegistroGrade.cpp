/*
 * Runs a registry screen over one table: a search line fills a grid, and a panel laid over the
 * screen edits one row. Searches go through qryGrade_, whose rows the model hands to the grid.
 * Inserts, updates, deletes and the duplicate-code check share QryX, so they leave the grid's
 * query alone. The include and alter buttons open the panel and set modo_, and the panel's confirm
 * button reads modo_ to pick the write. After a write the panel closes and the rows are queried
 * again, since the model is not patched in place. The configuration decides whether codes are
 * typed text or assigned numbers and which extra fields exist.
 */
#include "registries/RegistroGrade.h"

#include "db/AuxiliarDb.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/CamposCadastro.h"
#include "registries/ListagemRegistros.h"
#include "report/Mascara.h"
#include "report/TFVisualizaRelatorio.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace velmora {

namespace {

// Kinds without a case of their own fall through to the information box, so a new MessageKind
// still shows its text here.
void mostra(QWidget* tela, MessageKind tipo, const QString& texto) {
    switch (tipo) {
    case MessageKind::Warning:
        Messages::warning(tela, texto);
        break;
    case MessageKind::Error:
        Messages::error(tela, texto);
        break;
    case MessageKind::Plain:
        Messages::plain(tela, texto);
        break;
    default:
        Messages::information(tela, texto);
        break;
    }
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

RegistroGrade::RegistroGrade(const ConfigRegistroGrade& config, QWidget* parent)
    : QWidget(parent), cfg_(config) {
    // Both queries below are built on the main window's transaction, so a missing main window has
    // to stop construction before FPrincipal is dereferenced.
    if (!FPrincipal) throw std::logic_error("RegistroGrade: the main window must exist before its screens");
    // These names are spliced into the SQL text, because a table or column name cannot be bound as
    // a parameter. They also serve as parameter names, as in "COD=:COD", which is another reason
    // they must be plain identifiers.
    if (!EhIdentificador(cfg_.tabela) || !EhIdentificador(cfg_.campoCodigo) ||
        !EhIdentificador(cfg_.campoDescricao))
        throw std::invalid_argument("RegistroGrade: table and column names must be plain identifiers");
    setObjectName(cfg_.classe);
    setWindowTitle(cfg_.legenda);

    // Until the first search, a reopen lists the whole table by description.
    qryGrade_ = std::make_unique<Query>(
        FPrincipal->FbTrans,
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(cfg_.tabela, cfg_.campoDescricao));
    QryX = std::make_unique<Query>(FPrincipal->FbTrans);
    modelo_ = new RowsModel(this);
    modelo_->setObjectName(cfg_.consulta);

    // Needs modelo_ to exist already, since the grid is attached to it while the screen is built.
    montaTela();
    ComportamentoForm::instala(this);
    // Key preview: Esc and the grid's keys are seen before the control that has
    // the focus gets them.
    qApp->installEventFilter(this);
}

RegistroGrade::~RegistroGrade() = default;

void RegistroGrade::montaTela() {
    auto* layoutTela = new QVBoxLayout(this);
    layoutTela->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    layoutTela->addWidget(Panel1);
    auto* layout = new QVBoxLayout(Panel1);

    QLabel* titulo = rotulo(Panel1, "LblTitulo", cfg_.titulo);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 3);
    titulo->setFont(fonte);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    // A state's code is two letters; any other is digits only, and few enough to
    // always read as a whole number. The code only feeds the search, so nothing
    // runs on leaving it.
    EdCodigo = EditCadastro(Panel1, "EdCodigo", cfg_.codigoTexto ? 2 : 9, cfg_.codigoTexto);
    // Nine digits reach at most 999999999, which is below the int limit of 2147483647, so the
    // toInt in cxButton6Click does not overflow on digits. The empty handler means that leaving
    // the field runs nothing.
    if (!cfg_.codigoTexto) (new VigiaCampo(EdCodigo, {}, this))->setSoDigitos(true);
    EdDescricao = EditCadastro(Panel1, "EdDescricao", 50, true);
    cxButton6 = BotaoTela(Panel1, "cxButton6", QStringLiteral("&Pesquisar"));
    auto* pesquisa = new QGridLayout;
    pesquisa->addWidget(rotulo(Panel1, "LblCodigo", QStringLiteral("Código:")), 0, 0);
    pesquisa->addWidget(rotulo(Panel1, "LblDescricao", cfg_.legendaPesquisa), 0, 1);
    pesquisa->addWidget(EdCodigo, 1, 0);
    pesquisa->addWidget(EdDescricao, 1, 1);
    pesquisa->addWidget(cxButton6, 1, 2);
    pesquisa->setColumnStretch(0, 1);
    pesquisa->setColumnStretch(1, 4);
    layout->addLayout(pesquisa);

    cxGrid1 = new QTableView(Panel1);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setModel(modelo_);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->setTabKeyNavigation(false);
    AjustaGrade(cxGrid1);
    layout->addWidget(cxGrid1, 1);

    cxNavigator1 = new QWidget(Panel1);
    cxNavigator1->setObjectName("cxNavigator1");
    auto* nav = new QHBoxLayout(cxNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    // passo is a small code that navega decodes: the sign gives the direction, and the size gives
    // the reach, with 1 for a row, 2 for the end of the list and 3 for a page.
    const struct {
        const char* nome;
        const char* texto;
        QString dica;
        int passo;
    } botoesNav[] = {
        {"BtPrimeiro", "|<", QStringLiteral("Primeiro"), -2},
        {"BtPaginaAnterior", "<<", QStringLiteral("Página anterior"), -3},
        {"BtAnterior", "<", QStringLiteral("Anterior"), -1},
        {"BtProximo", ">", QStringLiteral("Próximo"), 1},
        {"BtProximaPagina", ">>", QStringLiteral("Próxima página"), 3},
        {"BtUltimo", ">|", QStringLiteral("Último"), 2},
    };
    for (const auto& b : botoesNav) {
        auto* t = new QToolButton(cxNavigator1);
        t->setObjectName(QLatin1String(b.nome));
        t->setText(QLatin1String(b.texto));
        t->setToolTip(b.dica);
        // Without focus of their own, the navigator buttons leave it on the grid, where
        // eventFilter listens for Insert, F2 and Delete.
        t->setFocusPolicy(Qt::NoFocus);
        // Copied for the lambda to capture by value: b refers to a local table that is gone when
        // the button is clicked.
        const int passo = b.passo;
        connect(t, &QToolButton::clicked, this, [this, passo] { navega(passo); });
        nav->addWidget(t);
    }
    nav->addStretch();
    layout->addWidget(cxNavigator1);

    QLabel* legenda =
        rotulo(Panel1, "LblLegenda",
               QStringLiteral("[ INSERT - Incluir ]     [ F2 - Alterar ]     [ DELETE ] - Excluir"));
    legenda->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    layout->addWidget(legenda);

    cxButton1 = BotaoTela(Panel1, "cxButton1", QStringLiteral("&Incluir"));
    cxButton2 = BotaoTela(Panel1, "cxButton2", QStringLiteral("&Alterar"));
    cxButton3 = BotaoTela(Panel1, "cxButton3", QStringLiteral("&Excluir"));
    cxButton4 = BotaoTela(Panel1, "cxButton4", QStringLiteral("I&mprimir"));
    cxButton5 = BotaoTela(Panel1, "cxButton5", QStringLiteral("&Sair"));
    VigiaCampo::marcaSaidaDaTela(cxButton5);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cxButton1, cxButton2, cxButton3, cxButton4, cxButton5})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // A direct child of the screen outside layoutTela, so it can lie over Panel1. Nothing sizes it
    // automatically, which is why abrePainel and resizeEvent set its geometry.
    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setAutoFillBackground(true);
    // Creates cxButton7 and cxButton8, so it has to run before the liga calls that connect them.
    montaPainel();
    Panel2->hide();
    Panel2->setEnabled(false);

    liga(cxButton1, &RegistroGrade::cxButton1Click);
    liga(cxButton2, &RegistroGrade::cxButton2Click);
    liga(cxButton3, &RegistroGrade::cxButton3Click);
    liga(cxButton4, &RegistroGrade::cxButton4Click);
    liga(cxButton5, &RegistroGrade::cxButton5Click);
    liga(cxButton6, &RegistroGrade::cxButton6Click);
    liga(cxButton7, &RegistroGrade::cxButton7Click);
    liga(cxButton8, &RegistroGrade::cxButton8Click);
    connect(EdCodigo, &QLineEdit::textChanged, this, &RegistroGrade::EdCodigoPropertiesChange);
    connect(EdDescricao, &QLineEdit::textChanged, this, &RegistroGrade::EdDescricaoPropertiesChange);
    // A double click on a cell alters its row.
    connect(cxGrid1, &QTableView::doubleClicked, this,
            [this] { ErrorHandler::run([this] { cxButton2Click(); }, this); });

    setFixedSize(660, 480);
    // Fixed single border with the system menu only; the MDI frame takes these.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

// Builds the edit panel from the configuration. EdCodUF, EdIbge and CbTipo are created only when
// the table has such a field, and the other methods test these pointers instead of the
// configuration to decide which columns take part. They must therefore stay null when not created.
QWidget* RegistroGrade::montaPainel() {
    auto* layout = new QVBoxLayout(Panel2);
    QLabel* titulo = rotulo(Panel2, "LblTituloPainel", cfg_.titulo);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 3);
    titulo->setFont(fonte);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);
    layout->addStretch();

    auto* campos = new QFormLayout;
    if (cfg_.codigoTexto) {
        EdCodUF = EditCadastro(Panel2, "EdCodUF", 2, true);
        campos->addRow(QStringLiteral("Código:"), EdCodUF);
    }
    EdDescricaoPainel = EditCadastro(Panel2, cfg_.nomeEdDescricao, 50, true);
    campos->addRow(cfg_.legendaPainel, EdDescricaoPainel);
    if (cfg_.tamanhoIbge > 0) {
        EdIbge = EditCadastro(Panel2, cfg_.nomeEdIbge, cfg_.tamanhoIbge);
        campos->addRow(cfg_.legendaIbge, EdIbge);
    }
    if (cfg_.comTipo) {
        CbTipo = new QComboBox(Panel2);
        CbTipo->setObjectName("CbTipo");
        // The order matters: the index itself is stored in TIPO, 0 for Normal and 1 for Cheque,
        // and montaListagem turns the number back into the same words.
        CbTipo->addItems({QStringLiteral("Normal"), QStringLiteral("Cheque")});
        campos->addRow(QStringLiteral("Tipo:"), CbTipo);
    }
    layout->addLayout(campos);

    cxButton7 = BotaoTela(Panel2, "cxButton7", QStringLiteral("&Confirmar"));
    cxButton8 = BotaoTela(Panel2, "cxButton8", QStringLiteral("Cancela&r"));
    VigiaCampo::marcaSaidaDaTela(cxButton8);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cxButton7);
    botoes->addWidget(cxButton8);
    layout->addLayout(botoes);
    layout->addStretch();
    return Panel2;
}

void RegistroGrade::liga(QPushButton* b, void (RegistroGrade::*acao)()) {
    // An error that escapes a handler goes to the program's handler, after the
    // screen's own message.
    connect(b, &QPushButton::clicked, this,
            [this, acao] { ErrorHandler::run([this, acao] { (this->*acao)(); }, this); });
}

Transaction& RegistroGrade::trans() const {
    return FPrincipal->FbTrans;
}

// Joins the menu option and the suffix, so a menu of "02.04" with ".01" asks for "02.04.01". A
// refusal has already been shown when this returns false, so callers just return.
bool RegistroGrade::permitido(const char* sufixo) {
    if (FPrincipal->OpcaoUsuario(cfg_.menu + QLatin1String(sufixo))) return true;
    mostra(this, cfg_.tipoRecusa, cfg_.textoRecusa);
    return false;
}

void RegistroGrade::aviso(const QString& texto) {
    mostra(this, cfg_.tipoAviso, texto);
}

// Tells "no search made" from "search without rows". The alter and delete buttons show a notice in
// the first case and simply return in the second.
bool RegistroGrade::consultaAberta() const {
    return qryGrade_->isOpen();
}

// Gives -1 when the query is closed or has no rows, and row 0 when there are rows but the grid has
// no current cell. A result of 0 or more is therefore a row the model holds.
int RegistroGrade::linhaAtual() const {
    if (!consultaAberta() || modelo_->rowCount() == 0) return -1;
    const QModelIndex atual = cxGrid1->currentIndex();
    return atual.isValid() ? atual.row() : 0;
}

// Brings the code to one form, trimmed text or int, so that codes from the grid, the panel and an
// insert compare equal in localiza. Blanks padding a text column would otherwise make "SP " differ
// from "SP". A missing value comes back as an invalid QVariant.
QVariant RegistroGrade::codigoDaLinha(int linha) const {
    const QVariant v = modelo_->value(linha, cfg_.campoCodigo);
    if (!v.isValid()) return {};
    return cfg_.codigoTexto ? QVariant(v.toString().trimmed()) : QVariant(v.toInt());
}

// Walks the rows from the top and stops at the first match. When the code is invalid or not
// listed, the cursor stays where it was, which after mostraLinhas is the first row.
bool RegistroGrade::localiza(const QVariant& codigo) {
    if (!codigo.isValid()) return false;
    const int coluna = modelo_->columnOf(cfg_.campoCodigo);
    for (int l = 0; l < modelo_->rowCount(); ++l) {
        if (codigoDaLinha(l) == codigo) {
            cxGrid1->setCurrentIndex(modelo_->index(l, coluna));
            return true;
        }
    }
    return false;
}

void RegistroGrade::fechaConsulta() {
    qryGrade_->close();
    modelo_->clear();
}

// Runs again whatever SQL qryGrade_ holds: the last search, or the constructor's full listing if
// none was made. The text now in the search fields plays no part.
void RegistroGrade::reabreConsulta() {
    trans().ensureStarted();
    AbreConsulta(*qryGrade_);
    mostraLinhas();
}

// Loads the open query into the model and dresses the grid for it. Every row is fetched at once
// because linhaAtual, navega and the delete's choice of neighbour take rowCount as the full total.
void RegistroGrade::mostraLinhas() {
    modelo_->setQuery(qryGrade_.get());
    modelo_->fetchAll();
    const int colCodigo = modelo_->columnOf(cfg_.campoCodigo);
    const int colDescricao = modelo_->columnOf(cfg_.campoDescricao);
    modelo_->setHeader(colCodigo, QStringLiteral("Código:"));
    modelo_->setHeader(colDescricao, cfg_.legendaGrade);
    if (!cfg_.formatoCodigo.isEmpty()) {
        const QString formato = cfg_.formatoCodigo;
        modelo_->setFormatter(colCodigo, [formato](const QVariant& v) { return FormataMascara(v, formato); });
    }
    // Columns other than the code and description are hidden but stay in the model, where
    // cxButton2Click reads CODIBGE and TIPO and montaListagem reads TIPO.
    for (int c = 0; c < modelo_->columnCount(); ++c)
        cxGrid1->setColumnHidden(c, c != colCodigo && c != colDescricao);
    if (modelo_->rowCount() > 0) cxGrid1->setCurrentIndex(modelo_->index(0, colCodigo));
}

// Callers disable Panel1 themselves, so the search, grid and buttons below cannot be used while
// the panel is open. The geometry is taken again at each opening, and raise puts the panel above
// Panel1.
void RegistroGrade::abrePainel(ModoCadastro modo) {
    modo_ = modo;
    Panel2->setGeometry(rect());
    Panel2->setEnabled(true);
    Panel2->show();
    Panel2->raise();
}

// Panel1 has to be enabled again before a caller moves the focus to the grid, since a disabled
// widget cannot take it. modo_ keeps its last value.
void RegistroGrade::fechaPainel() {
    Panel2->setEnabled(false);
    Panel2->hide();
    Panel1->setEnabled(true);
}

// Cuts to 50 characters first and trims afterwards, so leading blanks count towards the 50 and the
// result may be shorter.
QString RegistroGrade::descricaoDigitada() const {
    return EdDescricaoPainel->text().left(50).trimmed();
}

// Binds the optional columns under the same pointer tests that Inclui and Altera use to put them
// in the SQL; the two sides must change together. A combo with nothing selected has index -1 and
// is stored as 0.
void RegistroGrade::gravaCamposExtras(Query& q) const {
    if (EdIbge) q.setParam("CODIBGE", EdIbge->text().left(cfg_.tamanhoIbge).trimmed());
    if (CbTipo) q.setParam("TIPO", qMax(0, CbTipo->currentIndex()));
}

// Grows the column list and the parameter list in step. For code COD, description DESCR and an
// IBGE field the statement becomes INSERT INTO T (COD, DESCR, CODIBGE) VALUES (:COD, :DESCR,
// :CODIBGE).
void RegistroGrade::Inclui() {
    QString colunas = cfg_.campoCodigo + ", " + cfg_.campoDescricao;
    QString valores = ":" + cfg_.campoCodigo + ", :" + cfg_.campoDescricao;
    if (EdIbge) {
        colunas += QStringLiteral(", CODIBGE");
        valores += QStringLiteral(", :CODIBGE");
    }
    if (CbTipo) {
        colunas += QStringLiteral(", TIPO");
        valores += QStringLiteral(", :TIPO");
    }
    GravaRegistro(
        trans(), this,
        [&] {
            // Sets the SQL and every parameter on each call, so it depends neither on what QryX
            // ran before nor on an earlier call with another code. The log entry is made inside
            // the same GravaRegistro work as the insert. ultimoCodigo_ is set last, after both
            // went through, and cxButton7Click uses it to find the new row.
            const auto insere = [&](const QVariant& codigo) {
                QryX->setSql(
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(cfg_.tabela, colunas, valores));
                QryX->clearParams();
                QryX->setParam(cfg_.campoCodigo, codigo);
                QryX->setParam(cfg_.campoDescricao, descricaoDigitada());
                gravaCamposExtras(*QryX);
                QryX->exec();
                FPrincipal->GeraLogUsu(1, cfg_.logInclui + EdDescricaoPainel->text());
                ultimoCodigo_ = codigo;
            };
            if (cfg_.codigoTexto)
                insere(EdCodUF->text().trimmed());
            else
                IncluiComProximoCodigo(trans(), cfg_.tabela, cfg_.campoCodigo,
                                       [&](int codigo) { insere(codigo); });
        },
        cfg_.falhaInclusao);
}

void RegistroGrade::Altera() {
    QString sets = cfg_.campoDescricao + "=:" + cfg_.campoDescricao;
    if (EdIbge) sets += QStringLiteral(", CODIBGE=:CODIBGE");
    if (CbTipo) sets += QStringLiteral(", TIPO=:TIPO");
    // A typed code comes from the locked panel field that cxButton2Click filled; a numeric one
    // comes from the grid's current row. The latter relies on Panel1 being disabled while the
    // panel is open, so that the user cannot move to another row before confirming.
    const QVariant codigo =
        cfg_.codigoTexto ? QVariant(EdCodUF->text().trimmed()) : codigoDaLinha(linhaAtual());
    GravaRegistro(
        trans(), this,
        [&] {
            // %3 is used twice, as the column and as its parameter name, giving for example UPDATE
            // T SET DESCR=:DESCR WHERE COD=:COD. The key is never in the SET list, so an
            // alteration cannot change a code.
            QryX->setSql(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3=:%3").arg(cfg_.tabela, sets, cfg_.campoCodigo));
            QryX->clearParams();
            QryX->setParam(cfg_.campoCodigo, codigo);
            QryX->setParam(cfg_.campoDescricao, descricaoDigitada());
            gravaCamposExtras(*QryX);
            QryX->exec();
            // Another workstation deleted the row meanwhile: nothing was altered,
            // and saying otherwise would log an alteration that never happened.
            if (QryX->rowsAffected() == 0)
                throw DbError(QStringLiteral("O registro %1 não existe mais.").arg(codigo.toString()));
            FPrincipal->GeraLogUsu(2, cfg_.logAltera + EdDescricaoPainel->text());
            ultimoCodigo_ = codigo;
        },
        cfg_.falhaAlteracao);
}

void RegistroGrade::cxButton1Click() {
    if (!permitido(".01")) return;
    Panel1->setEnabled(false);
    abrePainel(ModoInclui);
    EdDescricaoPainel->clear();
    // A new row starts with an empty IBGE number, not the one of the row last
    // altered.
    if (EdIbge) EdIbge->clear();
    if (CbTipo) CbTipo->setCurrentIndex(0);
    if (EdCodUF) {
        // Undoes the lock that an earlier alteration put on the code field; a typed code is open
        // to editing during an include alone.
        EdCodUF->setEnabled(true);
        EdCodUF->clear();
        EdCodUF->setFocus();
    } else {
        EdDescricaoPainel->setFocus();
    }
}

// Fills the panel from the row already in the model, without reading the database again. Altering
// needs an open query with at least one row.
void RegistroGrade::cxButton2Click() {
    if (!permitido(".02")) return;
    if (!consultaAberta()) {
        aviso(QStringLiteral("Informe um registro para alteração!"));
        cxGrid1->setFocus();
        return;
    }
    const int linha = linhaAtual();
    if (linha < 0) return;
    Panel1->setEnabled(false);
    EdDescricaoPainel->setText(modelo_->value(linha, cfg_.campoDescricao).toString());
    if (EdCodUF) {
        EdCodUF->setText(codigoDaLinha(linha).toString());
        // The code is the key Altera writes by, so it can be seen but not changed here.
        EdCodUF->setEnabled(false);
    }
    if (EdIbge) EdIbge->setText(modelo_->value(linha, QStringLiteral("CODIBGE")).toString());
    // A TIPO other than 0 selects Cheque, the same reading montaListagem uses.
    if (CbTipo) CbTipo->setCurrentIndex(modelo_->value(linha, QStringLiteral("TIPO")).toInt() != 0 ? 1 : 0);
    abrePainel(ModoAltera);
    EdDescricaoPainel->setFocus();
}

// Deletes the current row after a question, then lists again and puts the cursor on a neighbour.
// The checks run in order: permission, open query, a row to delete, the user's answer.
void RegistroGrade::cxButton3Click() {
    if (!permitido(".03")) return;
    if (!consultaAberta()) {
        aviso(QStringLiteral("Informe um registro para exclusão!"));
        cxButton3->setFocus();
        return;
    }
    const int linha = linhaAtual();
    if (linha < 0) return;
    if (!Messages::question(this, cfg_.perguntaExclusao, {}, cfg_.exclusaoPadraoSim)) {
        cxGrid1->setFocus();
        return;
    }
    const QVariant codigo = codigoDaLinha(linha);
    const QString descricao = modelo_->value(linha, cfg_.campoDescricao).toString();
    // The row the cursor goes to afterwards: the next one, or the previous one
    // from the last row.
    const int total = modelo_->rowCount();
    QVariant vizinho;
    if (total >= 2)
        vizinho = codigoDaLinha(linha + 1 < total ? linha + 1 : linha - 1);
    else
        vizinho = cfg_.codigoTexto ? QVariant(QString()) : QVariant(1);

    // A row other tables still name is refused by the database's keys, and the
    // refusal is reported like any failed delete.
    GravaRegistro(
        trans(), this,
        [&] {
            QryX->setSql(QStringLiteral("DELETE FROM %1 WHERE %2=:%2").arg(cfg_.tabela, cfg_.campoCodigo));
            QryX->clearParams();
            QryX->setParam(cfg_.campoCodigo, codigo);
            QryX->exec();
            FPrincipal->GeraLogUsu(3, cfg_.logExclui + descricao);
        },
        FalhaGravacao{MessageKind::Error, cfg_.falhaExclusao});
    try {
        reabreConsulta();
        localiza(vizinho);
        cxGrid1->setFocus();
    } catch (...) {
        // A failing rollback is swallowed so that it cannot replace the first error; the throw
        // further down passes on the exception that the outer catch is handling.
        try {
            trans().rollbackRetaining();
        } catch (...) {
        }
        Messages::error(this, cfg_.falhaExclusao);
        throw;
    }
}

// Builds the printable list from the rows in the grid, so it follows the last search and its
// order. A closed query or one without rows gives nullptr, and cxButton4Click then opens no
// preview.
std::unique_ptr<ListagemRegistros> RegistroGrade::montaListagem(const QDateTime& emissao) {
    if (!consultaAberta() || modelo_->fetchAll() == 0) return nullptr;
    std::vector<ListagemRegistros::Registro> registros;
    registros.reserve(size_t(modelo_->rowCount()));
    for (int l = 0; l < modelo_->rowCount(); ++l) {
        ListagemRegistros::Registro r;
        r.codigo = FormataMascara(modelo_->value(l, cfg_.campoCodigo), cfg_.formatoCodigo);
        r.descricao = modelo_->value(l, cfg_.campoDescricao).toString();
        // DESCTIPO of the collection types.
        if (cfg_.comTipo)
            r.tipo = modelo_->value(l, QStringLiteral("TIPO")).toInt() != 0 ? QStringLiteral("Cheque")
                                                                            : QStringLiteral("Normal");
        registros.push_back(std::move(r));
    }
    return std::make_unique<ListagemRegistros>(cfg_.tituloListagem, registros, cfg_.comTipo, emissao);
}

void RegistroGrade::cxButton4Click() {
    std::unique_ptr<ListagemRegistros> listagem = montaListagem();
    if (!listagem) return;
    // Declared after listagem and so destroyed before it, which keeps the report's owner alive for
    // as long as the preview is.
    TFVisualizaRelatorio previa(listagem->relatorio(), this);
    previa.exec();
}

void RegistroGrade::cxButton5Click() {
    fecha();
}

void RegistroGrade::fecha() {
    FechaTela(this);
}

// Builds the search from the filled fields and shows its rows. With both fields blank, every row
// of sqlBase is listed, ordered by code; cxButton7Click relies on this after an include.
void RegistroGrade::cxButton6Click() {
    Transaction& tr = trans();
    bool achou = false;
    try {
        tr.ensureStarted();
        fechaConsulta();
        const QString& c = cfg_.campoCodigo;
        const QString& d = cfg_.campoDescricao;
        // Conditions are appended with " AND", so sqlBase must already contain a WHERE clause.
        // Code 12 and description "ab" add AND COD=:COD AND UPPER(DESCR) LIKE UPPER(:DESCR) ORDER
        // BY COD, with 12 and "ab%" bound.
        QString sql = cfg_.sqlBase;
        // Stays invalid when no code was typed, and that is what later leaves out both the
        // condition and its parameter.
        QVariant codigo;
        if (cfg_.codigoTexto) {
            // Blanks and dashes are what the empty code edit shows.
            QString resto = EdCodigo->text();
            resto.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
            if (!resto.isEmpty()) codigo = EdCodigo->text().trimmed();
        } else if (!EdCodigo->text().trimmed().isEmpty()) {
            bool ok = false;
            const int n = EdCodigo->text().trimmed().toInt(&ok);
            // Thrown inside the try, so bad input takes the same path as a database error:
            // rollback, the search failure box, then on to the caller.
            if (!ok) throw DbError(QStringLiteral("Código de pesquisa inválido."));
            codigo = n;
        }
        if (codigo.isValid()) sql += QStringLiteral(" AND %1=:%1").arg(c);
        const bool porDescricao = !EdDescricao->text().trimmed().isEmpty();
        if (porDescricao) sql += QStringLiteral(" AND UPPER(%1) LIKE UPPER(:%1)").arg(d);
        sql += QStringLiteral(" ORDER BY %1").arg(c);
        qryGrade_->setSql(sql);
        qryGrade_->clearParams();
        if (codigo.isValid()) qryGrade_->setParam(c, codigo);
        // The text as typed, blanks included: the rows whose description begins with it.
        if (porDescricao) qryGrade_->setParam(d, EdDescricao->text() + QLatin1Char('%'));
        AbreConsulta(*qryGrade_);
        mostraLinhas();
        achou = modelo_->rowCount() > 0;
        tr.commitRetaining();
    } catch (...) {
        // The transaction may not be active if ensureStarted itself failed. The rollback comes
        // before the box, so the failed search is undone before the screen waits for the user.
        try {
            if (tr.active()) tr.rollbackRetaining();
        } catch (...) {
        }
        mostra(this, cfg_.tipoFalhaPesquisa, cfg_.falhaPesquisa);
        throw;
    }
    if (achou) {
        cxGrid1->setFocus();
    } else {
        aviso(QStringLiteral("Pesquisa não obteve resultados!"));
        EdCodigo->setFocus();
    }
}

// Checks the fields, asks, writes and then refreshes the grid. Each refusal returns with the panel
// still open and the typed values kept. An exception leaving Inclui or Altera also skips the
// closing below, so the user can correct the data and confirm again.
void RegistroGrade::cxButton7Click() {
    if (EdCodUF && modo_ == ModoInclui && EdCodUF->text().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Código deve ser informado."));
        EdCodUF->setFocus();
        return;
    }
    if (EdDescricaoPainel->text().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Descrição deve ser informada."));
        EdDescricaoPainel->setFocus();
        return;
    }
    if (modo_ == ModoInclui) {
        if (!Messages::question(this, QStringLiteral("Confirma inclusão?"))) {
            EdDescricaoPainel->setFocus();
            return;
        }
        // Only typed codes need this look-up, as numeric ones are assigned inside Inclui. QryX is
        // closed again before Inclui puts its own statement in it.
        if (EdCodUF) {
            trans().ensureStarted();
            QryX->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2=:%2").arg(cfg_.tabela, cfg_.campoCodigo));
            QryX->clearParams();
            QryX->setParam(cfg_.campoCodigo, EdCodUF->text().trimmed());
            QryX->open();
            const bool existe = !QryX->eof();
            QryX->close();
            if (existe) {
                Messages::information(this, QStringLiteral("Código já cadastrado no sistema."));
                EdCodUF->setFocus();
                return;
            }
        }
        Inclui();
    } else if (modo_ == ModoAltera) {
        if (!Messages::question(this, QStringLiteral("Confirma alteração?"))) {
            EdDescricaoPainel->setFocus();
            return;
        }
        Altera();
    } else {
        return;
    }

    const ModoCadastro modo = modo_;
    fechaPainel();
    // Clearing a field that held text fires textChanged, which closes the grid's query. The clears
    // must therefore come before the rows are listed again, or the grid would end up empty.
    EdCodigo->clear();
    EdDescricao->clear();
    // The last search may filter out a row just included, so this case runs a search with the
    // cleared fields, which is not narrowed by code or description. In the other cases the last
    // SQL is rerun, and an altered row that no longer matches it is simply not found by localiza.
    if (cfg_.relocaliza && modo == ModoInclui) {
        // Every brand by code, on the new one.
        cxButton6Click();
        localiza(ultimoCodigo_);
    } else {
        reabreConsulta();
        if (cfg_.relocaliza) localiza(ultimoCodigo_);
    }
    cxGrid1->setFocus();
}

// Nothing is undone here because nothing is written before confirmation. The values left in the
// panel are replaced the next time it is opened.
void RegistroGrade::cxButton8Click() {
    fechaPainel();
    cxGrid1->setFocus();
}

// Rows found for an earlier text are dropped as soon as the text changes, so the grid does not
// show results that disagree with the search fields. Alter and delete then ask for a record until
// a new search is made.
void RegistroGrade::EdCodigoPropertiesChange() {
    fechaConsulta();
}

void RegistroGrade::EdDescricaoPropertiesChange() {
    fechaConsulta();
}

void RegistroGrade::navega(int passo) {
    const int total = modelo_->rowCount();
    if (total == 0) return;
    const int atual = qMax(0, linhaAtual());
    // Whole rows that fit in the visible height. The inner qMax avoids a division by zero, and the
    // outer one makes a page move at least one row. A viewport 300 high with rows of 24 gives 12.
    const int pagina =
        qMax(1, cxGrid1->viewport()->height() / qMax(1, cxGrid1->verticalHeader()->defaultSectionSize()));
    int destino = atual;
    switch (passo) {
    case -2:
        destino = 0;
        break;
    case 2:
        destino = total - 1;
        break;
    case -3:
        destino = atual - pagina;
        break;
    case 3:
        destino = atual + pagina;
        break;
    default:
        destino = atual + passo;
        break;
    }
    // Moves past either end stop at the first or last row: with 20 rows and pages of 12, going
    // down from index 10 aims at 22 and lands on 19.
    destino = qBound(0, destino, total - 1);
    cxGrid1->setCurrentIndex(modelo_->index(destino, modelo_->columnOf(cfg_.campoCodigo)));
}

// Installed on the whole application, so it sees events meant for other screens too and must
// return false for whatever it does not handle. The keys call the same methods as the buttons and
// so pass the same permission checks.
bool RegistroGrade::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* alvo = qobject_cast<QWidget*>(objeto);
    // isAncestorOf holds only within one window, so Esc pressed in a message box or dialog opened
    // from this screen stays with that box.
    if (!alvo || (alvo != this && !isAncestorOf(alvo))) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Keys combined with Shift, Ctrl or Alt pass through. The keypad flag is tolerated because
    // Insert and Delete on the numeric keypad carry it.
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
    void (RegistroGrade::*acao)() = nullptr;
    if (tecla->key() == Qt::Key_Escape) {
        // Esc closes the open panel first, then the screen.
        if (Panel2->isVisible()) {
            acao = &RegistroGrade::cxButton8Click;
        } else {
            fecha();
            return true;
        }
    } else if (alvo == cxGrid1) {
        switch (tecla->key()) {
        case Qt::Key_Insert:
            acao = &RegistroGrade::cxButton1Click;
            break;
        case Qt::Key_F2:
            acao = &RegistroGrade::cxButton2Click;
            break;
        case Qt::Key_Delete:
            acao = &RegistroGrade::cxButton3Click;
            break;
        default:
            return false;
        }
    } else {
        return false;
    }
    ErrorHandler::run([this, acao] { (this->*acao)(); }, this);
    // The key is consumed even when the action was refused or failed, so the focused control does
    // not act on it as well.
    return true;
}

// Places the MDI frame at the top on the first show, at the left edge if configured so and
// otherwise at the column it already had. Later shows leave it where the user moved it.
void RegistroGrade::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (posicionado_) return;
    posicionado_ = true;
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()))
        moldura->move(cfg_.encostaEsquerda ? 0 : moldura->x(), 0);
}

// Keeps an open panel covering the whole screen, as no layout resizes it.
void RegistroGrade::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Panel2->setGeometry(rect());
}

// Closes the grid's query with the screen, so no cursor stays open if the object outlives its
// window.
void RegistroGrade::closeEvent(QCloseEvent* evento) {
    fechaConsulta();
    QWidget::closeEvent(evento);
}

} // namespace velmora
