/*
 * Maintains the sellers with their commission factors per manufacturer and per group and their
 * monthly sales goals. The child rows live in three working tables that the grids show and edit;
 * they reach the database together with the seller's own columns when the user confirms. A cycle
 * starts with add, change or delete, which resets the screen through LigaDesliga() and then sets
 * the mode; for a change or delete, the code field loads the seller through carrega().
 * BtConfirmarClick() checks the fields and runs the operation for that mode. The flag saindo_
 * keeps focus changes made by the code from being taken for the user leaving a factor field.
 */
#include "registries/TFCadVendedores.h"

#include "core/Auxiliar.h"
#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/CamposCadastro.h"
#include "registries/GradeFilhos.h"
#include "registries/TabelaTrabalho.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/CampoFone.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Lists given no items here, such as the district or the city, are filled from the database by
// reabreListas().
QComboBox* combo(QWidget* pai, const char* nome, const QStringList& itens = {}) {
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

// A null factor shows as blank, so it can be told apart from a factor of zero.
QString formataFator(const QVariant& v) {
    return v.isNull() ? QString() : Money(v.toDouble()).toString();
}

} // namespace

// Months count from 1 and the array from 0: month 3 reads position 2, MARÇO. Anything outside 1 to
// 12 gives an empty string instead of reading past the array.
QString TFCadVendedores::DescMes(int mes) {
    static const char* const nomes[12] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                          "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                          "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

namespace {} // namespace

TFCadVendedores::TFCadVendedores(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFCadVendedores"), QStringLiteral("Cadastramento de vendedores..."),
                   Estilo(QStringLiteral("01.05.0")), parent) {
    // The working tables come first because montaTela() builds the grids on top of them.
    fatores_ = new TabelaTrabalho(
        {{"CODREP", "Código:"}, {"NOMEREP", "Representada:"}, {"FATCOM", "Fat. Comissão:", formataFator}},
        this);
    grupos_ = new TabelaTrabalho(
        {{"CODGRU", "Código:"}, {"DESCGRU", "Grupo:"}, {"FATCOM", "Fat. Comissão:", formataFator}}, this);
    // MES and CODREP have no caption: they are the values that sort, compare and save a goal,
    // while DESCMES and DESCREP hold the matching text for the reader.
    metas_ = new TabelaTrabalho({{"MES", {}},
                                 {"DESCMES", "Mês:"},
                                 {"ANO", "Ano:"},
                                 {"VLMETA", "Vl. Meta:", FormataValor},
                                 {"CODREP", {}},
                                 {"DESCREP", "Representada:"}},
                                this);
    // The order matters: vinculaCampos() stores pointers to the widgets that montaTela() creates,
    // and LigaDesliga() at the end touches nearly all of them to leave the screen in browse state.
    montaTela();
    vinculaCampos();
    ComportamentoForm::instala(this);
    LimpaGrid();
    modoFator_ = ModoNavega;
    modoGrupo_ = ModoNavega;
    LigaDesliga(true);
}

TFCadVendedores::~TFCadVendedores() = default;

// Creates the widgets tab by tab, then connects the buttons and the code field. The connections
// come last because they need the finished members.
void TFCadVendedores::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    const BotoesCadastro barra = MontaBotoesCadastro(this);
    BtIncluir = barra.BtIncluir;
    BtAlterar = barra.BtAlterar;
    BtExcluir = barra.BtExcluir;
    BtConfirmar = barra.BtConfirmar;
    BtCancelar = barra.BtCancelar;
    BtSair = barra.BtSair;
    raiz->addLayout(barra.linha);
    abas_ = new QTabWidget(this);
    abas_->setObjectName("PcVendedores");
    abas_->setTabPosition(QTabWidget::South);
    raiz->addWidget(abas_);

    // Main tab.
    auto* principal = new QWidget;
    auto* g = new QGridLayout(principal);
    edCodigo_ = new CampoCodigo("EdCodigo", {}, "BtPesqCodigo", principal);
    edCodigo_->setInvalidoSemPonto(true);
    EdDescricao = EditCadastro(principal, "EdDescricao", 50, true);
    EdEndVend = EditCadastro(principal, "EdEndVend", 50);
    CbBairro = combo(principal, "CbBairro");
    CbCidade = combo(principal, "CbCidade");
    CbUF = combo(principal, "CbUF");
    EdRefVend = EditCadastro(principal, "EdRefVend", 50);
    EdFone1 = new CampoFone("EdFone1", principal);
    EdFone2 = new CampoFone("EdFone2", principal);
    EdFax = new CampoFone("EdFax", principal);
    EdCpf = EditCadastro(principal, "EdCpf", 0);
    MascaraCampo(EdCpf, "999.999.999-99");
    EdRg = EditCadastro(principal, "EdRg", 20, true);
    EdDtCadastro = EditCadastro(principal, "EdDtCadastro", 0);
    MascaraCampo(EdDtCadastro, "99/99/9999");
    // Today is the first admission date offered. LigaDesliga() carries over whatever date stands
    // here when it clears the other fields.
    EdDtCadastro->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    EdEmail = EditCadastro(principal, "EdEmail", 100);
    ForcaMinusculas(EdEmail);
    CbAtivo = combo(principal, "CbAtivo", {"Sim", "Não"});
    // The lambda below reads this row counter by reference, so a call places a label and its field
    // in the current row and ++l moves on. Column 0 takes the pair in columns 0 and 1, column 2
    // the pair in 2 and 3.
    int l = 0;
    auto linha = [&](QWidget* pai, QGridLayout* grade, const QString& rotulo, QWidget* w, int col) {
        auto* r = new QLabel(rotulo, pai);
        r->setBuddy(w);
        grade->addWidget(r, l, col);
        grade->addWidget(w, l, col + 1);
    };
    linha(principal, g, "Código:", edCodigo_, 0);
    linha(principal, g, "Dt. Admissão:", EdDtCadastro, 2);
    ++l;
    linha(principal, g, "Nome:", EdDescricao, 0);
    linha(principal, g, "Ativo:", CbAtivo, 2);
    ++l;
    linha(principal, g, "Endereço:", EdEndVend, 0);
    linha(principal, g, "Bairro:", CbBairro, 2);
    ++l;
    linha(principal, g, "Cidade:", CbCidade, 0);
    linha(principal, g, "UF:", CbUF, 2);
    ++l;
    linha(principal, g, "Ref.:", EdRefVend, 0);
    linha(principal, g, "Fone (1):", EdFone1, 2);
    ++l;
    linha(principal, g, "Fone (2):", EdFone2, 0);
    linha(principal, g, "Fax:", EdFax, 2);
    ++l;
    linha(principal, g, "CPF:", EdCpf, 0);
    linha(principal, g, "RG:", EdRg, 2);
    ++l;
    linha(principal, g, "E-mail:", EdEmail, 0);
    // An empty last row takes the spare height and keeps the fields together at the top.
    g->setRowStretch(++l, 1);
    abas_->addTab(principal, "&Principal   ");

    // Goals.
    auto* abaMeta = new QWidget;
    auto* gm = new QGridLayout(abaMeta);
    // The goals tab has a grid of its own, so the shared counter starts again.
    l = 0;
    CbMes = combo(abaMeta, "CbMes",
                  {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                   "Outubro", "Novembro", "Dezembro"});
    QStringList anos;
    // Thirty fixed years, 2011 to 2040. A goal takes its year from the item's text, so the range
    // can change without touching the reading code.
    for (int a = 2011; a <= 2040; ++a)
        anos << QString::number(a);
    CbAno = combo(abaMeta, "CbAno", anos);
    EdVlMeta = CampoValor("EdVlMeta", 2, abaMeta);
    CbAtivaAlerta = combo(abaMeta, "CbAtivaAlerta", {"Sim", "Não"});
    CbRepMeta = combo(abaMeta, "CbRepMeta");
    linha(abaMeta, gm, "Mês:", CbMes, 0);
    linha(abaMeta, gm, "Ano:", CbAno, 2);
    ++l;
    linha(abaMeta, gm, "Vl. Meta:", EdVlMeta, 0);
    linha(abaMeta, gm, "Alerta meta:", CbAtivaAlerta, 2);
    ++l;
    linha(abaMeta, gm, "Representada:", CbRepMeta, 0);
    cxButton1 = BotaoTela(abaMeta, "cxButton1", "I&ncluir");
    cxButton2 = BotaoTela(abaMeta, "cxButton2", "E&xcluir");
    gm->addWidget(cxButton1, l, 2);
    gm->addWidget(cxButton2, l, 3);
    ++l;
    GridMetas = GradeTrabalho("GridMetas", metas_, abaMeta);
    // Lets eventFilter() turn the Delete key on this grid into a click on the delete button.
    GridMetas->installEventFilter(this);
    gm->addWidget(GridMetas, l, 0, 1, 4);
    abas_->addTab(abaMeta, "Meta de vendas  ");

    // Factors per manufacturer, then per group: a page each, with the same panel.
    auto pagina = [&](const char* tituloAba, const char* nomeGrade, TabelaTrabalho* dados, QStringList botoes,
                      const char* nomePainel, const char* nomeLista, const QString& rotulo,
                      const char* nomeFator, QTableView*& grade, QPushButton*(&bts)[3], QComboBox*& lista,
                      QDoubleSpinBox*& fator) {
        auto* aba =
            new GradeFilhos({nomeGrade,
                             botoes,
                             {"I&ncluir", "A&lterar", "E&xcluir"},
                             "[INSET] - Incluir           [F2] - Alterar          [DELETE] - Excluir"},
                            dados);
        // The panel's fields are described in order: the list is field 0 and the factor, with 4
        // decimals, field 1. The campo() calls below depend on that order.
        PainelFilho* p = aba->painel(
            {nomePainel,
             {},
             {},
             {PainelFilho::lista(nomeLista, rotulo), PainelFilho::valor(nomeFator, "Fat. Comissão:", 4)},
             true});
        // Hands the new widgets back through the reference parameters, so that the class members
        // of either page end up pointing at them.
        grade = aba->grade();
        bts[0] = aba->incluir();
        bts[1] = aba->alterar();
        bts[2] = aba->excluir();
        lista = p->campo<QComboBox>(0);
        fator = p->campo<QDoubleSpinBox>(1);
        // Leaving the factor takes the row.
        fator->installEventFilter(this);
        abas_->addTab(aba, tituloAba);
    };
    QPushButton* rep[3];
    // Tabs are numbered in the order they are added: main 0, goals 1, manufacturers 2, groups 3.
    // painel() repeats the last two as plain numbers, so moving a tab means changing them there
    // too.
    pagina("&Representadas/Comissões  ", "GridComissao", fatores_, {"BtIncCom", "BtAltICom", "BtExcCom"},
           "PnlFator", "CbRep", "Representada:", "EdVlFat", GridComissao, rep, CbRep, EdVlFat);
    QPushButton* gru[3];
    pagina("Comissões por &grupo  ", "GridGrupo", grupos_, {"BtIncComGru", "BtAltIComGru", "BtExcComGru"},
           "PnlFatorGrupo", "CbGrupo", "Grupo:", "EdVlFatGru", GridGrupo, gru, CbGrupo, EdVlFatGru);
    // The three positions follow the captions given to the page: add, change, delete.
    BtIncCom = rep[0];
    BtAltICom = rep[1];
    BtExcCom = rep[2];
    BtIncComGru = gru[0];
    BtAltIComGru = gru[1];
    BtExcComGru = gru[2];

    auto* abaObs = new QWidget;
    auto* vo = new QVBoxLayout(abaObs);
    EdObsVend = new QPlainTextEdit(abaObs);
    EdObsVend->setObjectName("EdObsVend");
    ComportamentoForm::enterSaiDoMemo(EdObsVend);
    vo->addWidget(EdObsVend);
    vo->addWidget(new QLabel("Use CTRL + Enter para quebrar para próxima linha", abaObs));
    abas_->addTab(abaObs, "Observações  ");

    liga(BtIncluir, &TFCadVendedores::BtIncluirClick);
    liga(BtAlterar, &TFCadVendedores::BtAlterarClick);
    liga(BtExcluir, &TFCadVendedores::BtExcluirClick);
    liga(BtConfirmar, &TFCadVendedores::BtConfirmarClick);
    liga(BtCancelar, &TFCadVendedores::BtCancelarClick);
    connect(BtSair, &QPushButton::clicked, this, [this] { FechaTela(this); });
    liga(BtIncCom, &TFCadVendedores::BtIncComClick);
    liga(BtAltICom, &TFCadVendedores::BtAltIComClick);
    liga(BtExcCom, &TFCadVendedores::BtExcComClick);
    liga(BtIncComGru, &TFCadVendedores::BtIncComGruClick);
    liga(BtAltIComGru, &TFCadVendedores::BtAltIComGruClick);
    liga(BtExcComGru, &TFCadVendedores::BtExcComGruClick);
    liga(cxButton1, &TFCadVendedores::cxButton1Click);
    liga(cxButton2, &TFCadVendedores::cxButton2Click);

    // Called with a typed or chosen code. carrega() fills the whole screen first, so the
    // description can be read from its field; an empty result reports that no such seller exists.
    edCodigo_->setBusca([this](int codigo) -> std::optional<QString> {
        if (!carrega(codigo)) return std::nullopt;
        return EdDescricao->text();
    });
    connect(edCodigo_, &CampoCodigo::limpo, this, [this] { EdDescricao->clear(); });
    // In a delete the data fields are disabled, so the focus goes straight to the confirm button
    // instead of the name.
    connect(edCodigo_, &CampoCodigo::encontrado, this, [this] {
        if (modo() == ModoExclui)
            BtConfirmar->setFocus();
        else
            EdDescricao->setFocus();
    });
    // Model and query are members because the search goes on using them after this function
    // returns. The old model is replaced before the old query, so it is gone by the time the query
    // it reads from is destroyed.
    edCodigo_->setAbrePesquisa([this]() -> CampoCodigo::Pesquisa {
        dadosPesq_ = std::make_unique<RowsModel>();
        qryPesq_ = std::make_unique<Query>(transacao(), VendedoresDados::sqlPesquisa());
        qryPesq_->open();
        dadosPesq_->setQuery(qryPesq_.get());
        dadosPesq_->setHeader(0, "Código:");
        dadosPesq_->setHeader(1, "Descrição:");
        return {dadosPesq_.get(), "NOMEVEND", "CODVEND"};
    });
}

// Each time the screen is shown it starts on the main tab with freshly read lists, so records
// added in other registries can be chosen.
void TFCadVendedores::aoMostrar() {
    abas_->setCurrentIndex(0);
    ErrorHandler::run([this] { reabreListas(); }, this);
}

// Items are keyed by code and show a description, except the states, whose code serves as both.
// The lists must be filled before a seller is loaded, or the stored codes would find no item to
// select.
void TFCadVendedores::reabreListas() {
    Transaction& tr = FPrincipal->FbTrans;
    CarregaLista(CbBairro, tr, SqlLista("TBBAIRRO", "CODBAI", "DESCBAI", "DESCBAI"), "CODBAI", "DESCBAI");
    CarregaLista(CbCidade, tr, SqlLista("TBMUNICIPIO", "CODMUN", "DESCMUN", "DESCMUN"), "CODMUN", "DESCMUN");
    CarregaLista(CbUF, tr, SqlLista("TBUF", "CODUF", "CODUF", "DESCUF"), "CODUF", "CODUF");
    // The factor page and the goals page choose from the same manufacturers, shown by their
    // trading name.
    for (QComboBox* c : {CbRep, CbRepMeta})
        CarregaLista(c, tr, SqlLista("TBREPRESENTADAS", "CODREP", "FANTASIA", "FANTASIA"), "CODREP",
                     "FANTASIA");
    CarregaLista(CbGrupo, tr, SqlLista("TBGRUPO", "CODGRU", "DESCGRU", "DESCGRU"), "CODGRU", "DESCGRU");
}

// Handles two events: leaving a factor field, which finishes the row being added or changed, and
// Delete on the goals grid. The rest goes on to the base.
bool TFCadVendedores::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && (objeto == EdVlFat || objeto == EdVlFatGru) && !saindo_) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // A focus lost because another window became active or a popup opened does not mean the
        // user left the field, so it must not trigger the questions of saiFator().
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // saiFator() opens message boxes and moves the focus itself. While the flag is set, a
            // focus loss caused by that cannot start a second pass inside the first.
            saindo_ = true;
            ErrorHandler::run([&] { objeto == EdVlFat ? EdVlFatExit() : EdVlFatGruExit(); }, this);
            saindo_ = false;
        }
    }
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Delete counts only without modifiers; combinations such as Ctrl+Delete keep their normal
    // meaning.
    if (tecla->modifiers() != Qt::NoModifier) return QWidget::eventFilter(objeto, evento);
    if (objeto == GridMetas && tecla->key() == Qt::Key_Delete) {
        // The key is consumed even when the button is disabled, so outside an edit it does nothing
        // at all.
        if (cxButton2->isEnabled()) cxButton2->click();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFCadVendedores::LimpaGrid() {
    fatores_->limpa();
    metas_->limpa();
    grupos_->limpa();
}

// Resets the whole screen for one of two states: true for browsing, with the fields closed and
// add, change and delete open; false for editing, with the reverse. Both empty the fields and
// child rows, so a seller has to be loaded after this call, not before it.
void TFCadVendedores::LigaDesliga(bool OnOff) {
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(OnOff);
    BtConfirmar->setEnabled(!OnOff);
    BtCancelar->setEnabled(!OnOff);
    for (QWidget* w : std::initializer_list<QWidget*>{
             edCodigo_, EdDescricao,  EdEndVend,    EdRefVend,  EdFone1,   EdFone2,  EdFax,     EdCpf,
             EdRg,      EdDtCadastro, EdEmail,      CbBairro,   CbCidade,  CbUF,     CbAtivo,   CbAtivaAlerta,
             CbMes,     CbAno,        CbRepMeta,    EdVlMeta,   CbRep,     CbGrupo,  EdVlFat,   EdVlFatGru,
             EdObsVend, cxButton1,    cxButton2,    BtIncCom,   BtAltICom, BtExcCom, GridMetas, GridComissao,
             GridGrupo, BtIncComGru,  BtAltIComGru, BtExcComGru})
        w->setEnabled(!OnOff);
    // The factor fields open only for an add or a change.
    for (QWidget* w : std::initializer_list<QWidget*>{CbRep, EdVlFat, CbGrupo, EdVlFatGru})
        w->setEnabled(false);
    // A half-finished factor row is abandoned: with both panel modes back to browsing, a later
    // exit from a factor field does nothing.
    modoFator_ = ModoNavega;
    modoGrupo_ = ModoNavega;
    // LimpaCampos() would empty the date as well, so it is kept aside and put back below.
    const QString data = EdDtCadastro->text();
    // Clearing can move the focus out of a factor field; the flag keeps eventFilter() from
    // treating that as the end of a row.
    saindo_ = true;
    edCodigo_->limpa();
    LimpaCampos(this);
    saindo_ = false;
    EdDtCadastro->setText(data);
    // New sellers start as active with the goal alert on, the first item of both lists.
    CbAtivo->setCurrentIndex(0);
    CbAtivaAlerta->setCurrentIndex(0);
    abas_->setCurrentIndex(0);
    LimpaGrid();
    // With no seller remembered as loaded, BtConfirmarClick() refuses a change or delete until
    // carrega() succeeds again.
    esqueceCarregada();
    // Just the return to browsing sets the mode here. A caller that opens an edit must call
    // setModo() afterwards.
    if (OnOff) setModo(ModoNavega);
}

// Nothing changes on screen unless permitido() agrees. The mode is set after LigaDesliga(), which
// prepares the fields.
void TFCadVendedores::BtIncluirClick() {
    if (!permitido(ModoInclui)) return;
    LigaDesliga(false);
    setModo(ModoInclui);
    abas_->setCurrentIndex(0);
    // The code of a new seller is given by VendedoresDados when saving, so the user cannot type
    // one.
    edCodigo_->setEnabled(false);
    EdDescricao->setFocus();
}

// Opens the fields empty and waits in the code field: the data appears once a code is found and
// carrega() has run.
void TFCadVendedores::BtAlterarClick() {
    if (!permitido(ModoAltera)) return;
    LigaDesliga(false);
    setModo(ModoAltera);
    abas_->setCurrentIndex(0);
    edCodigo_->setEnabled(true);
    edCodigo_->edCodigo()->setFocus();
}

// A delete shows the seller without letting anything be edited. The browse state closes all the
// fields, then the code, confirm and cancel are opened again by hand.
void TFCadVendedores::BtExcluirClick() {
    if (!permitido(ModoExclui)) return;
    LigaDesliga(false);
    setModo(ModoExclui);
    LigaDesliga(true);
    // LigaDesliga(true) has just put the mode back to browsing, so it has to be set again, or
    // confirming would do nothing.
    setModo(ModoExclui);
    edCodigo_->setEnabled(true);
    // The browse state also opened these three; they are closed so that no other operation can
    // start before this one is confirmed or cancelled.
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(false);
    BtConfirmar->setEnabled(true);
    BtCancelar->setEnabled(true);
    edCodigo_->edCodigo()->setFocus();
}

// Unsaved fields and child rows are dropped by the reset; nothing is written.
void TFCadVendedores::BtCancelarClick() {
    LigaDesliga(true);
    BtIncluir->setFocus();
}

QString TFCadVendedores::nomeRep(const QVariant& codigo) const {
    return FPrincipal->AchaReg("TBREPRESENTADAS", "CODREP", codigo.toString(), "FANTASIA", "I");
}

// Sorts by year and then by month, so December 2023 comes before January 2024. The numbers are
// compared, since month names would sort alphabetically.
void TFCadVendedores::ordenaMetas() {
    metas_->ordena([this](int a, int b) {
        const int anoA = metas_->valor(a, "ANO").toInt(), anoB = metas_->valor(b, "ANO").toInt();
        if (anoA != anoB) return anoA < anoB;
        return metas_->valor(a, "MES").toInt() < metas_->valor(b, "MES").toInt();
    });
}

// Reads a seller and its child rows into the screen. False means that the code does not exist, and
// then no seller counts as loaded.
bool TFCadVendedores::carrega(int codigo) {
    fatores_->limpa();
    // Forgetting the previous seller before the read matters: if this code is not found, a confirm
    // cannot act on the one shown earlier.
    esqueceCarregada();
    VendedoresDados dados(transacao());
    const std::optional<Linha> linha = dados.le(codigo);
    if (!linha) return false;
    campos_.carrega(*linha);

    // The child rows of an earlier seller go now, before the new ones are appended to the same
    // tables.
    LimpaGrid();
    for (const Linha& f : dados.fatores(codigo)) {
        // The factor row brings the manufacturer's code, so the name is looked up for display.
        // Group rows, below, come with their description.
        const int rep = Field(f.value("CODREP")).asInt();
        fatores_->acrescenta({{"CODREP", rep}, {"FATCOM", f.value("FATCOM")}, {"NOMEREP", nomeRep(rep)}});
    }
    for (const Linha& g : dados.grupos(codigo))
        grupos_->acrescenta({{"CODGRU", Field(g.value("CODGRU")).asInt()},
                             {"FATCOM", g.value("FATCOM")},
                             {"DESCGRU", Field(g.value("DESCGRU")).asText()}});
    for (const Linha& m : dados.metas(codigo)) {
        const int mes = Field(m.value("MES")).asInt(), rep = Field(m.value("CODREP")).asInt();
        // Month and manufacturer are kept as numbers next to their texts, because sorting, the
        // duplicate check and saving use the numbers.
        metas_->acrescenta({{"ANO", Field(m.value("ANO")).asInt()},
                            {"MES", mes},
                            {"DESCMES", DescMes(mes)},
                            {"VLMETA", m.value("VLMETA")},
                            {"CODREP", rep},
                            {"DESCREP", nomeRep(rep)}});
    }
    ordenaMetas();
    for (QTableView* t : {GridComissao, GridGrupo, GridMetas})
        PosicionaLinha(t, 0);
    // Comes last, when fields and rows are complete: from here on the seller may be changed or
    // deleted under this key.
    carregou(codigo);
    return true;
}

// Checks the fields, asks for confirmation, runs the operation of the current mode and returns to
// browsing. A failed rule or a refused question leaves the screen as it was, so the user can
// correct and try again.
void TFCadVendedores::BtConfirmarClick() {
    struct Regra {
        bool falha;
        const char* texto;
        QWidget* foco;
    };
    // All the conditions are worked out at once, but the loop below reports the first that failed,
    // so the order of the rows is the order in which the user meets them. Each row names the field
    // that gets the focus.
    const Regra regras[] = {
        {alteraOuExclui() && edCodigo_->texto().trimmed().isEmpty(), "Código deve ser informado.",
         edCodigo_->edCodigo()},
        {EdDescricao->text().trimmed().isEmpty(), "Descrição deve ser informada.", EdDescricao},
        {CbBairro->currentIndex() < 0, "Bairro deve ser informado.", CbBairro},
        {CbCidade->currentIndex() < 0, "Cidade deve ser informada.", CbCidade},
        {CbUF->currentIndex() < 0, "UF deve ser informado.", CbUF},
        {!DataValida(EdDtCadastro->text()), "Data de admissão inválida!", EdDtCadastro},
        // Only a seller that was loaded can be altered or deleted.
        {alteraOuExclui() && !ehCarregada(edCodigo_->codigo().value_or(0)),
         "Código não cadastrado no sistema.", edCodigo_->edCodigo()},
    };
    for (const Regra& r : regras) {
        if (!r.falha) continue;
        // The checked fields are on the main tab, which must be in front before one of them can
        // take the focus.
        abas_->setCurrentIndex(0);
        Messages::information(this, QString::fromUtf8(r.texto));
        r.foco->setFocus();
        return;
    }
    if (modo() == ModoNavega) return;
    if (!confirmaModo()) {
        edCodigo_->edCodigo()->setFocus();
        return;
    }
    // Browsing was ruled out above, so the last branch is the delete.
    if (modo() == ModoInclui)
        Inclui();
    else if (modo() == ModoAltera)
        Altera();
    else
        Exclui();
    LigaDesliga(true);
    abas_->setCurrentIndex(0);
    BtIncluir->setFocus();
}

// The seller's fields and their columns, for loading and saving alike.
void TFCadVendedores::vinculaCampos() {
    using C = VinculoCampos::Caixa;
    // The lengths of the text fields repeat those given to EditCadastro() in montaTela(); the two
    // have to change together.
    campos_.texto("NOMEVEND", EdDescricao, 50, C::Maiusculas)
        .texto("ENDERECOVEND", EdEndVend, 50)
        .lista("CODBAIVEND", CbBairro)
        .lista("CODCIDVEND", CbCidade)
        .listaTexto("UFVEND", CbUF)
        .texto("REFERENCIAVEND", EdRefVend, 50)
        .fone("FONE1VEND", EdFone1)
        .fone("FONE2VEND", EdFone2)
        .fone("FAXVEND", EdFax)
        .documento("CPFVEND", EdCpf, 20)
        .texto("RGVEND", EdRg, 20, C::Maiusculas)
        .data("DTADMVEND", EdDtCadastro)
        .texto("EMAILVEND", EdEmail, 100, C::Minusculas)
        .simNao("ATIVO", CbAtivo)
        // Any value but 0 means the alert is off.
        .simNao("ATIVAALERTAMETA", CbAtivaAlerta, true)
        .memo("OBS", EdObsVend, C::Maiusculas);
}

Colunas TFCadVendedores::colunas() const {
    return campos_.colunas();
}

// Copies the three working tables into the rows to be saved, in grid order. Names of months and
// manufacturers are left out because carrega() derives them again from the codes.
VendedoresDados::Filhos TFCadVendedores::filhos() const {
    VendedoresDados::Filhos f;
    for (int i = 0; i < fatores_->linhas(); ++i)
        f.fatores.push_back(
            {{"CODREP", fatores_->valor(i, "CODREP")}, {"FATCOM", fatores_->valor(i, "FATCOM").toDouble()}});
    // The group's description is saved with its row, cut to 50 characters, unlike the
    // manufacturer's name.
    for (int i = 0; i < grupos_->linhas(); ++i)
        f.grupos.push_back({{"CODGRU", grupos_->valor(i, "CODGRU")},
                            {"FATCOM", grupos_->valor(i, "FATCOM").toDouble()},
                            {"DESCGRU", grupos_->valor(i, "DESCGRU").toString().left(50)}});
    for (int i = 0; i < metas_->linhas(); ++i)
        f.metas.push_back({{"ANO", metas_->valor(i, "ANO")},
                           {"MES", metas_->valor(i, "MES")},
                           {"VLMETA", metas_->valor(i, "VLMETA").toDouble()},
                           {"CODREP", metas_->valor(i, "CODREP")}});
    return f;
}

// The log text is a function, not a finished string, because the code it mentions is still 0 until
// inclui() has returned the new one.
void TFCadVendedores::Inclui() {
    int codigo = 0;
    grava([&](Transaction& tr) { codigo = VendedoresDados(tr).inclui(colunas(), filhos()); },
          [&] { return QStringLiteral("Incluiu o vendedor: %1 - %2").arg(codigo).arg(EdDescricao->text()); });
}

// The key is the one remembered by carrega(), not the text now in the code field, so the seller
// changed is the one that was loaded. The child rows go along in full.
void TFCadVendedores::Altera() {
    const int codigo = chaveCarregada();
    grava([&](Transaction& tr) { VendedoresDados(tr).altera(codigo, colunas(), filhos()); },
          [&] { return QStringLiteral("Alterou o vendedor: %1 - %2").arg(codigo).arg(EdDescricao->text()); });
}

// The name for the log is still in its field, since the screen is cleared after this method
// returns.
void TFCadVendedores::Exclui() {
    const int codigo = chaveCarregada();
    grava([&](Transaction& tr) { VendedoresDados(tr).exclui(codigo); },
          [&] { return QStringLiteral("Excluiu o vendedor: %1 - %2").arg(codigo).arg(EdDescricao->text()); });
}

// Factors per manufacturer and per group: the same page twice.

TFCadVendedores::PainelFator TFCadVendedores::painel(bool porGrupo) {
    // Gathers what differs between the two factor pages, so that the methods below serve both. The
    // first value is the page's tab number, and the function at the end supplies the columns of a
    // new row besides key and factor.
    if (porGrupo)
        return {3,
                "CODGRU",
                "Grupo deve ser informado.",
                "Grupo já cadastrado para o vendedor.",
                CbGrupo,
                EdVlFatGru,
                grupos_,
                GridGrupo,
                BtIncComGru,
                modoGrupo_,
                [this](const QVariant& grupo) {
                    // The list already shows the group's description, so its current text serves;
                    // the manufacturer's name, further down, is looked up by code.
                    return QVariantMap{{"DESCGRU", CbGrupo->currentText()}};
                }};
    return {2,
            "CODREP",
            "Representada deve ser informada.",
            "Representada já cadastrada para o vendedor.",
            CbRep,
            EdVlFat,
            fatores_,
            GridComissao,
            BtIncCom,
            modoFator_,
            [this](const QVariant& rep) {
                return QVariantMap{{"NOMEREP", nomeRep(rep)}};
            }};
}

// Opens the panel for a new row. The row is not added here but in saiFator(), when the user leaves
// the factor field. The mode set through p must reach the class member, because saiFator() works
// on a panel description built afresh.
void TFCadVendedores::abreFator(PainelFator p) {
    p.modo = ModoInclui;
    p.lista->setEnabled(true);
    p.fator->setEnabled(true);
    p.lista->setFocus();
}

// Loads the row under the cursor into the panel; with no current row nothing opens.
void TFCadVendedores::alteraFator(PainelFator p) {
    const int linha = LinhaAtual(p.grade);
    if (linha < 0) return;
    p.modo = ModoAltera;
    SelecionaChave(p.lista, p.dados->valor(linha, p.chave));
    p.fator->setValue(p.dados->valor(linha, "FATCOM").toDouble());
    // The key stays locked during a change: saiFator() finds the row again by the list's key, and
    // a different choice would point to another row.
    p.lista->setEnabled(false);
    p.fator->setEnabled(true);
    p.fator->setFocus();
}

// Empties and closes the panel. Back in browse mode, a later exit from the factor field passes
// through saiFator() without effect.
void TFCadVendedores::fechaFator(PainelFator p) {
    p.fator->setValue(0);
    p.lista->setCurrentIndex(-1);
    p.lista->setEnabled(false);
    p.fator->setEnabled(false);
    p.modo = ModoNavega;
}

// Finishes the row when the focus leaves the factor field. An add checks the key, the factor and
// duplicates; a change checks the factor alone, as its key is locked. In browse mode neither
// branch runs.
void TFCadVendedores::saiFator(PainelFator p) {
    // Shows a refusal with the right tab in front and returns the focus to the field at fault. The
    // panel stays open and keeps its mode, so the next exit checks again.
    auto volta = [&](const char* texto, QWidget* foco) {
        abas_->setCurrentIndex(p.aba);
        Messages::information(this, QString::fromUtf8(texto));
        foco->setFocus();
    };
    const double fator = p.fator->value();
    if (p.modo == ModoInclui) {
        const QVariant chave = ChaveLista(p.lista);
        if (chave.isNull()) return volta(p.falta, p.lista);
        if (fator == 0) return volta("Fator deve ser informado.", p.fator);
        // One factor per manufacturer or group: a key already in the table is refused instead of
        // giving a second row.
        if (p.dados->procura(p.chave, chave) >= 0) return volta(p.repetida, p.lista);
        if (!Messages::question(this, "Confirma inclusão")) {
            p.lista->setFocus();
            return;
        }
        // The descriptive column comes from the page's own function; key and factor are added
        // under the names common to this code.
        QVariantMap valores = p.outrasColunas(chave);
        valores.insert(p.chave, chave);
        valores.insert("FATCOM", fator);
        PosicionaLinha(p.grade, p.dados->acrescenta(valores));
        fechaFator(p);
        p.incluir->setFocus();
    } else if (p.modo == ModoAltera) {
        if (fator == 0) return volta("Fator deve ser informado.", p.fator);
        if (!Messages::question(this, "Confirma alteração")) {
            p.fator->setFocus();
            return;
        }
        // The row is found by key instead of by the grid's cursor, which may have moved since the
        // change began.
        const int linha = p.dados->procura(p.chave, ChaveLista(p.lista));
        p.dados->setValor(linha, "FATCOM", fator);
        PosicionaLinha(p.grade, linha);
        fechaFator(p);
        p.grade->setFocus();
    }
}

// Takes the row out of the working table; the database follows when the seller is confirmed, so
// cancelling the edit brings it back on the next load.
void TFCadVendedores::excluiFator(PainelFator p) {
    if (!Messages::question(this, "Confirma exclusão")) {
        abas_->setCurrentIndex(p.aba);
        p.grade->setFocus();
        return;
    }
    const int linha = LinhaAtual(p.grade);
    if (linha >= 0) p.dados->remove(linha);
    // The cursor returns to the first row after a delete, whichever row was removed.
    PosicionaLinha(p.grade, 0);
    p.grade->setFocus();
}

// This handler and those after it just choose the page: false for manufacturers, true for groups.
void TFCadVendedores::BtIncComClick() {
    abreFator(painel(false));
}

void TFCadVendedores::BtAltIComClick() {
    alteraFator(painel(false));
}

// Reached from eventFilter() when the factor field loses the focus, not from a button.
void TFCadVendedores::EdVlFatExit() {
    saiFator(painel(false));
}

void TFCadVendedores::BtExcComClick() {
    excluiFator(painel(false));
}

void TFCadVendedores::fechaPainelFator() {
    fechaFator(painel(false));
}

void TFCadVendedores::BtIncComGruClick() {
    abreFator(painel(true));
}

void TFCadVendedores::BtAltIComGruClick() {
    alteraFator(painel(true));
}

void TFCadVendedores::EdVlFatGruExit() {
    saiFator(painel(true));
}

void TFCadVendedores::BtExcComGruClick() {
    excluiFator(painel(true));
}

void TFCadVendedores::fechaPainelGrupo() {
    fechaFator(painel(true));
}

// Goals.

void TFCadVendedores::cxButton1Click() {
    // Value, manufacturer, month and year are checked in turn, and the first one missing stops the
    // add. Zero and negative goals are refused.
    if (EdVlMeta->value() <= 0) {
        Messages::information(this, "Informe um valor para a meta do mês.");
        EdVlMeta->setFocus();
        return;
    }
    const QVariant rep = ChaveLista(CbRepMeta);
    if (rep.isNull()) {
        Messages::information(this, "Representada deve ser informada!");
        CbRepMeta->setFocus();
        return;
    }
    if (CbMes->currentIndex() < 0 || CbAno->currentIndex() < 0) {
        Messages::information(this, "Informe o mês e o ano da meta.");
        (CbMes->currentIndex() < 0 ? CbMes : CbAno)->setFocus();
        return;
    }
    // The list starts at 0 and the months at 1, so Janeiro, index 0, becomes month 1 and Dezembro,
    // index 11, month 12.
    const int mes = CbMes->currentIndex() + 1;
    const int ano = CbAno->currentText().toInt();
    // One goal per month of a year and manufacturer.
    const int existente = metas_->procura([&](int i) {
        return metas_->valor(i, "MES").toInt() == mes && metas_->valor(i, "ANO").toInt() == ano &&
               metas_->valor(i, "CODREP") == rep;
    });
    // March 2024 can hold goals for two manufacturers, but a second one for the same manufacturer
    // is refused; the old goal must be deleted first.
    if (existente >= 0) {
        Messages::information(this, "Meta já cadastrada para a representada informada.");
        CbRepMeta->setFocus();
        return;
    }
    metas_->acrescenta({{"ANO", ano},
                        {"MES", mes},
                        {"DESCMES", DescMes(mes)},
                        {"VLMETA", EdVlMeta->value()},
                        {"CODREP", rep},
                        {"DESCREP", nomeRep(rep)}});
    // The new goal was added without regard to order, so the rows are sorted again by year and
    // month.
    ordenaMetas();
    // Year and manufacturer stay chosen, which helps when entering several months in a row; the
    // value goes back to 0, so the next goal needs one typed.
    CbMes->setFocus();
    EdVlMeta->setValue(0);
}

void TFCadVendedores::cxButton2Click() {
    // The goal under the cursor alone, not the other manufacturers' goals of its month.
    const int linha = LinhaAtual(GridMetas);
    // An empty grid has no current row, and then there is nothing to remove.
    if (linha < 0) return;
    metas_->remove(linha);
    PosicionaLinha(GridMetas, 0);
}

} // namespace velmora
