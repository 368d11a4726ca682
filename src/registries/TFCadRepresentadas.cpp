/*
 * Builds and runs the screen that registers represented manufacturers, with their payment plans
 * and group commission factors. A typed code goes through carrega, which fills the bound fields
 * and two in-memory work tables; edits stay there until BtConfirmarClick validates them and calls
 * Inclui, Altera or Exclui, which write through RepresentadasDados. LigaDesliga resets the screen
 * between operations and has to run before a new mode is set, since its browse path sets the mode
 * itself. The two child pages share one set of methods, and pagina supplies what differs between
 * them. Alter and delete use the key remembered from the last successful load, not the text of the
 * code field.
 */
#include "registries/TFCadRepresentadas.h"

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
#include "ui/LarguraCampos.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/TFPesquisa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Position matters: entry i is bound to EdDesc[i], so EdDesc[0], named EdDesc1 on screen, is
// stored in PERCDESC1.
const char* const kDescontos[8] = {"PERCDESC1", "PERCDESC2", "PERCDESC3", "PERCDESC4",
                                   "PERCDESC5", "PERCDESC6", "PERCDESC7", "PERCDESC8"};

QComboBox* lista(QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    return c;
}

// The digits of a masked field; empty when none was typed.
QString digitos(const QLineEdit* e) {
    // A masked line edit returns its separators even when nothing was typed, so a blank CEP still
    // reads as a hyphen; testing the raw text for emptiness would not work.
    return SoNumeros(e->text());
}

// A value of the work table as money; an empty one is 0.
Money valorBuffer(const QVariant& v) {
    return v.isNull() ? Money() : Money(v.toDouble());
}

// Shared marker for a missing date. The field's minimum, the reset in LigaDesliga and both
// directions of the DTINIREP binding must agree on it, so change it here and nowhere else. As a
// consequence 1 January 1900 cannot be stored as a real start date.
QDate semData() {
    return QDate(1900, 1, 1);
}

} // namespace

// The order of the steps matters: the work tables must exist before montaTela hands them to the
// grid pages, the widgets must exist before vinculaCampos binds them, and LigaDesliga comes last
// because it touches nearly all of them.
TFCadRepresentadas::TFCadRepresentadas(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFCadRepresentadas"), QStringLiteral("Cadastramento de representadas..."),
                   Estilo(QStringLiteral("01.02.0")), parent) {
    planos_ = new TabelaTrabalho({{"CODCOND", "Código:"},
                                  {"DESCCOND", "Descrição do plano:"},
                                  {"VLMINPARC", "Vl. mín. parc.:", FormataValor},
                                  {"COEFREP", "Coef.:", FormataValor}},
                                 this);
    grupos_ = new TabelaTrabalho({{"CODGRU", "Código:"},
                                  {"DESCGRU", "Descrição do grupo:"},
                                  {"FATCOM", "Fat. Comissão:", FormataValor}},
                                 this);
    montaTela();
    vinculaCampos();
    ComportamentoForm::instala(this);
    LimpaGrid();
    TpCadPlano = ModoNavega;
    LigaDesliga(true);
}

// Defined in this file because RowsModel and Query are complete types here, which the unique_ptr
// members need in order to delete them.
TFCadRepresentadas::~TFCadRepresentadas() = default;

// Creates the widgets tab by tab, then connects them. Tabs are numbered in the order they are
// added: main 0, notes 1, plans 2, groups 3. The numbers 2 and 3 are repeated in pagina, so
// inserting or moving a tab means changing them there too.
void TFCadRepresentadas::montaTela() {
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
    abas_->setObjectName("PcRepresentadas");
    raiz->addWidget(abas_);

    // Main tab.
    auto* principal = new QWidget;
    auto* g = new QGridLayout(principal);
    edCodigo_ = new CampoCodigo("EdCodigo", {}, "BtPesqCodigo", principal);
    edCodigo_->setInvalidoSemPonto(true);
    EdDescricao = EditCadastro(principal, "EdDescricao", 0, true);
    EdFantasia = EditCadastro(principal, "EdFantasia", 0, true);
    EdNomeRef = EditCadastro(principal, "EdNomeRef", 0, true);
    EdLogradouro = EditCadastro(principal, "EdLogradouro", 0, true);
    EdNumero = EditCadastro(principal, "EdNumero", 20);
    CbBairro = lista(principal, "CbBairro");
    EdCep = EditCadastro(principal, "EdCep", 0);
    MascaraCampo(EdCep, "99999-999");
    CbCid = lista(principal, "CbCid");
    CbUfEmit = lista(principal, "CbUfEmit");
    EdFone1 = new CampoFone("EdFone1", principal);
    EdFone2 = new CampoFone("EdFone2", principal);
    EdFax = new CampoFone("EdFax", principal);
    EdEmail = EditCadastro(principal, "EdEmail", 0);
    EdEmailRecPed = EditCadastro(principal, "EdEmailRecPed", 0);
    EdWebSite = EditCadastro(principal, "EdWebSite", 0);
    EdContato = EditCadastro(principal, "EdContato", 0, true);
    EdFuncaoContato = EditCadastro(principal, "EdFuncaoContato", 0, true);
    EdCnpj = EditCadastro(principal, "EdCnpj", 0);
    MascaraCampo(EdCnpj, "99.999.999/9999-99");
    EdInscEst = EditCadastro(principal, "EdInscEst", 40);
    for (QLineEdit* e : {EdEmail, EdEmailRecPed, EdWebSite})
        ForcaMinusculas(e);
    EdDtIniRepresentacao = new QDateEdit(principal);
    EdDtIniRepresentacao->setObjectName("EdDtIniRepresentacao");
    EdDtIniRepresentacao->setDisplayFormat("dd/MM/yyyy");
    EdDtIniRepresentacao->setCalendarPopup(true);
    // The lowest date stands for a manufacturer without a start date.
    EdDtIniRepresentacao->setMinimumDate(semData());
    // Qt shows this text instead of the date while the field is at its minimum, so a missing start
    // date appears blank rather than as 01/01/1900.
    EdDtIniRepresentacao->setSpecialValueText(" ");
    EdDtIniRepresentacao->setDate(semData());
    EdDiasEntrega = new QSpinBox(principal);
    EdDiasEntrega->setObjectName("EdDiasEntrega");
    EdDiasEntrega->setRange(0, 99999);
    EdDiasEntrega->setButtonSymbols(QAbstractSpinBox::NoButtons);

    // Current grid row. The lambda below captures it by reference, so each increment moves the
    // following calls to a new row.
    int l = 0;
    // Places a label in column col and its field in the column after it. With col at 0, 2 and 4,
    // three pairs fill the six columns of a row.
    auto linha = [&](const QString& rotulo, QWidget* w, int col = 0, int span = 1) {
        auto* r = new QLabel(rotulo, principal);
        r->setBuddy(w);
        g->addWidget(r, l, col);
        g->addWidget(w, l, col + 1, 1, span);
    };
    // Three fields a row, so that the whole page fits a 1366×768 screen.
    linha("Código:", edCodigo_);
    linha("Início da representação:", EdDtIniRepresentacao, 2);
    linha("Dias p/ entrega:", EdDiasEntrega, 4);
    ++l;
    linha("Razão social:", EdDescricao);
    linha("Fantasia:", EdFantasia, 2);
    linha("Nome Ref.:", EdNomeRef, 4);
    ++l;
    linha("Endereço:", EdLogradouro);
    linha("Nr.:", EdNumero, 2);
    linha("Cep:", EdCep, 4);
    ++l;
    linha("Bairro:", CbBairro);
    linha("Cidade:", CbCid, 2);
    linha("UF:", CbUfEmit, 4);
    ++l;
    linha("Fone (1):", EdFone1);
    linha("Fone (2):", EdFone2, 2);
    linha("Fax:", EdFax, 4);
    ++l;
    linha("CNPJ:", EdCnpj);
    linha("Insc. Est.:", EdInscEst, 2);
    ++l;
    linha("E-mail:", EdEmail);
    // Starts its label in column 2 and spans the field over columns 3 to 5, taking the room of the
    // third pair.
    linha("E-mail rec. Ped.:", EdEmailRecPed, 2, 3);
    ++l;
    linha("Web site:", EdWebSite);
    linha("Contato:", EdContato, 2);
    linha("Função:", EdFuncaoContato, 4);
    ++l;

    auto* descontos = new QGroupBox("Descontos progressivos", principal);
    descontos->setObjectName("GbDescontos");
    auto* hd = new QHBoxLayout(descontos);
    for (int i = 0; i < 8; ++i) {
        EdDesc[i] = CampoValor(QStringLiteral("EdDesc%1").arg(i + 1), 2, descontos);
        LarguraCampo(EdDesc[i], TipoLargura::Percentual);
        // The separator goes before each field except the first, so the row reads as a chain of
        // eight percentages joined by plus signs, closed by the lone label after the loop.
        if (i > 0) hd->addWidget(new QLabel("(%) +", descontos));
        hd->addWidget(EdDesc[i]);
    }
    hd->addWidget(new QLabel("(%)", descontos));
    // Takes a whole row of six columns and then moves on, so the next pairs start below the group
    // box.
    g->addWidget(descontos, l++, 0, 1, 6);

    EdIpi = CampoValor("EdIpi", 2, principal);
    EdSubsTrib = CampoValor("EdSubsTrib", 2, principal);
    EdPercComissao = CampoValor("EdPercComissao", 2, principal);
    for (QWidget* w : {EdIpi, EdSubsTrib, EdPercComissao})
        LarguraCampo(w, TipoLargura::Percentual);
    linha("IPI(%):", EdIpi);
    linha("Subst. Tribut.:", EdSubsTrib, 2);
    linha("Perc. Comissão(%):", EdPercComissao, 4);
    ++l;
    RgTpComissao = new QGroupBox("Tipo de comissão", principal);
    RgTpComissao->setObjectName("RgTpComissao");
    tpComissao_ = new QButtonGroup(RgTpComissao);
    auto* hr = new QHBoxLayout(RgTpComissao);
    // The index of each text becomes its button id and the number saved in TPCOMISSAO: 0 for
    // Fatura, 1 for Liquidez. Reordering the texts would change the meaning of rows already saved.
    const char* tipos[2] = {"Fatura", "Liquidez"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(tipos[i], RgTpComissao);
        r->setObjectName(QStringLiteral("RgTpComissao%1").arg(i));
        tpComissao_->addButton(r, i);
        hr->addWidget(r);
    }
    g->addWidget(RgTpComissao, l, 0, 1, 2);

    CbImg = new QCheckBox("Logo marca", principal);
    CbImg->setObjectName("CbImg");
    ImgRep = new QLabel(principal);
    ImgRep->setObjectName("ImgRep");
    ImgRep->setMinimumSize(160, 80);
    ImgRep->setFrameShape(QFrame::Box);
    ImgRep->setAlignment(Qt::AlignCenter);
    // A QLabel has no double-click signal, so the event is caught in eventFilter, which opens the
    // file choice.
    ImgRep->installEventFilter(this);
    g->addWidget(CbImg, l, 2);
    g->addWidget(ImgRep, l, 3, 1, 3);
    // A ticked box means no logo, hence the negation. Ticking hides the picture but leaves
    // StrImgRep alone, so unticking before saving brings the same path back.
    connect(CbImg, &QCheckBox::toggled, this, [this](bool marcado) { mostraLogo(!marcado); });
    abas_->addTab(principal, "P&rincipal");

    // Notes.
    auto* obs = new QWidget;
    auto* vo = new QVBoxLayout(obs);
    vo->addWidget(new QLabel("Use Ctrl + Enter para ir para a próxima linha. ", obs));
    MObs = new QPlainTextEdit(obs);
    MObs->setObjectName("MObs");
    ComportamentoForm::enterSaiDoMemo(MObs);
    vo->addWidget(MObs);
    abas_->addTab(obs, "Obser&vações");

    // The payment conditions and the group factors: a page each, alike.
    auto montaPagina = [&](const char* titulo, GradeFilhos::Config config, TabelaTrabalho* dados,
                           const PainelFilho::Config& painel) {
        // Both pages get the same button captions here, so the configurations passed below leave
        // them out.
        config.textosBotoes = QStringList{"Incluir", "A&lterar", "Excluir", "Todos"};
        auto* aba = new GradeFilhos(config, dados);
        // The editing panel starts hidden; incluiFilho and alteraFilho show it, and fechaPainel
        // hides it again.
        aba->painel(painel)->hide();
        abas_->addTab(aba, titulo);
        return aba;
    };
    // The order of the panel's fields must match the value columns that pagina lists for plans:
    // field 0 is VLMINPARC and field 1 is COEFREP. The child methods pair them by index alone.
    PgPlanos = montaPagina(
        "&Planos de pagamentos",
        {"GridPlanos",
         {"BtIncPlano", "BtAltPlano", "BtExcPlano", "BtTodosPlano"},
         {},
         "[INSERT] - Incluir plano.        [F2] - Alterar plano.        [DELETE] - Excluir plano."},
        planos_,
        {"PnlPlano",
         {},
         "LblPlano",
         {PainelFilho::valor("EdVlMinParc", "Vl. mínimo p/ parc.", 2),
          PainelFilho::valor("EdCoefRep", "Coeficiente(%)", 4)},
         false,
         "BtConfPlano",
         "Confirmar",
         "BtCancPlano",
         "Cancelar"});
    // The group panel has a single field, paired by index with FATCOM in pagina.
    PgGrupos = montaPagina(
        "Com&issão por grupo",
        {"GridGrupos",
         {"BtIncGrupo", "BtAltGrupo", "BtExcGrupo", "BtTodosGrupo"},
         {},
         "[INSERT] - Incluir grupo.        [F2] - Alterar grupo.        [DELETE] - Excluir grupo."},
        grupos_,
        {"PnlGrupo",
         {},
         "LblGrupo",
         {PainelFilho::valor("EdFatCom", "Fat. Comissão:", 4)},
         false,
         "BtConfGrupo",
         "Confirmar",
         "BtCancGrupo",
         "Cancelar"});

    liga(BtIncluir, &TFCadRepresentadas::BtIncluirClick);
    liga(BtAlterar, &TFCadRepresentadas::BtAlterarClick);
    liga(BtExcluir, &TFCadRepresentadas::BtExcluirClick);
    liga(BtConfirmar, &TFCadRepresentadas::BtConfirmarClick);
    liga(BtCancelar, &TFCadRepresentadas::BtCancelarClick);
    connect(BtSair, &QPushButton::clicked, this, [this] { FechaTela(this); });
    // Connects the same six actions for both pages; the flag tells the handlers which page they
    // serve.
    for (const bool porGrupo : {false, true}) {
        GradeFilhos* pg = porGrupo ? PgGrupos : PgPlanos;
        // Turns a child method into a click handler. The flag and the method pointer are captured
        // by value because the handler outlives this loop, and pagina is called at the click,
        // inside ErrorHandler::run, so the description is built afresh each time.
        auto age = [this, porGrupo](void (TFCadRepresentadas::*acao)(const PaginaFilhos&)) {
            return
                [this, porGrupo, acao] { ErrorHandler::run([&] { (this->*acao)(pagina(porGrupo)); }, this); };
        };
        connect(pg->incluir(), &QPushButton::clicked, this, age(&TFCadRepresentadas::incluiFilho));
        connect(pg->alterar(), &QPushButton::clicked, this, age(&TFCadRepresentadas::alteraFilho));
        connect(pg->excluir(), &QPushButton::clicked, this, age(&TFCadRepresentadas::excluiFilho));
        connect(pg->todos(), &QPushButton::clicked, this, age(&TFCadRepresentadas::todosFilhos));
        connect(pg->painelFilho()->confirmar(), &QPushButton::clicked, this,
                age(&TFCadRepresentadas::confirmaFilho));
        connect(pg->painelFilho()->cancelar(), &QPushButton::clicked, this,
                age(&TFCadRepresentadas::fechaPainel));
    }

    // The look-up does more than return the name: carrega also fills the screen and the work
    // tables and remembers the key. An unknown code gives nullopt.
    edCodigo_->setBusca([this](int codigo) -> std::optional<QString> {
        if (!carrega(codigo)) return std::nullopt;
        return EdDescricao->text();
    });
    // In delete mode the data fields are disabled and cannot take the focus, so it goes straight
    // to the confirm button.
    connect(edCodigo_, &CampoCodigo::encontrado, this, [this] {
        if (modo() == ModoExclui)
            BtConfirmar->setFocus();
        else
            EdDescricao->setFocus();
    });
    // The model and its query are members because the pointer returned here is used after the
    // lambda ends. The model is replaced first, so the former one is gone before the query it was
    // reading is destroyed.
    edCodigo_->setAbrePesquisa([this]() -> CampoCodigo::Pesquisa {
        dadosPesq_ = std::make_unique<RowsModel>();
        qryPesq_ = std::make_unique<Query>(
            FPrincipal->FbTrans, "SELECT CODREP, RAZSOC, FANTASIA FROM TBREPRESENTADAS ORDER BY RAZSOC");
        qryPesq_->open();
        dadosPesq_->setQuery(qryPesq_.get());
        dadosPesq_->setHeader(0, "Código:");
        dadosPesq_->setHeader(1, "Razão social:");
        dadosPesq_->setHeader(2, "Fantasia:");
        return {dadosPesq_.get(), "FANTASIA", "CODREP"};
    });
}

// Returns to the main tab and reloads the lists, so districts, cities and states added elsewhere
// can be chosen when the screen is shown again.
void TFCadRepresentadas::aoMostrar() {
    abas_->setCurrentIndex(0);
    ErrorHandler::run([this] { reabreListas(); }, this);
}

void TFCadRepresentadas::reabreListas() {
    Transaction& tr = FPrincipal->FbTrans;
    CarregaLista(CbBairro, tr, SqlLista("TBBAIRRO", "CODBAI", "DESCBAI", "DESCBAI"), "CODBAI", "DESCBAI");
    CarregaLista(CbCid, tr, SqlLista("TBMUNICIPIO", "CODMUN", "DESCMUN", "DESCMUN"), "CODMUN", "DESCMUN");
    // The state's code serves as both key and visible text, which is why UF is bound with
    // listaTexto while district and city use lista.
    CarregaLista(CbUfEmit, tr, SqlLista("TBUF", "CODUF", "CODUF", "DESCUF"), "CODUF", "CODUF");
}

// Closes an open child panel and tells the caller whether there was one. isVisible is false for a
// widget on a tab that is not current, so a panel left open on another tab does not count.
bool TFCadRepresentadas::fechaPainelAberto() {
    for (const bool porGrupo : {false, true}) {
        const PaginaFilhos p = pagina(porGrupo);
        if (!p.pagina->painelFilho()->isVisible()) continue;
        fechaPainel(p);
        return true;
    }
    return false;
}

bool TFCadRepresentadas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ImgRep && evento->type() == QEvent::MouseButtonDblClick) {
        // The double click is consumed in browse and edit state alike, but the file dialog opens
        // only while editing.
        if (editando()) escolheLogo();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFCadRepresentadas::LimpaGrid() {
    planos_->limpa();
    grupos_->limpa();
}

// True gives the browse state and false the edit state; both empty the fields, the logo, the work
// tables and the remembered key. Whatever a caller wants on screen, such as default values, has to
// be set after this call.
void TFCadRepresentadas::LigaDesliga(bool OnOff) {
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(OnOff);
    BtConfirmar->setEnabled(!OnOff);
    BtCancelar->setEnabled(!OnOff);
    for (QWidget* w : std::initializer_list<QWidget*>{edCodigo_,     EdDescricao,    EdFantasia,
                                                      EdNomeRef,     EdLogradouro,   EdNumero,
                                                      CbBairro,      EdCep,          CbCid,
                                                      CbUfEmit,      EdFone1,        EdFone2,
                                                      EdFax,         EdEmail,        EdEmailRecPed,
                                                      EdWebSite,     EdContato,      EdFuncaoContato,
                                                      EdCnpj,        EdInscEst,      EdDtIniRepresentacao,
                                                      EdDiasEntrega, MObs,           EdIpi,
                                                      EdSubsTrib,    EdPercComissao, RgTpComissao,
                                                      CbImg,         ImgRep})
        w->setEnabled(!OnOff);
    for (QDoubleSpinBox* d : EdDesc)
        d->setEnabled(!OnOff);
    edCodigo_->limpa();
    LimpaCampos(this);
    // These fields go back to neutral values of their own: no start date, the Fatura commission
    // and zero days.
    EdDtIniRepresentacao->setDate(semData());
    tpComissao_->button(0)->setChecked(true);
    EdDiasEntrega->setValue(0);
    StrImgRep.clear();
    ImgRep->clear();
    CbImg->setChecked(true);
    // Called explicitly because toggled fires only when the box changes; if it was already ticked,
    // the line above triggers nothing.
    mostraLogo(false);
    for (GradeFilhos* pg : {PgPlanos, PgGrupos}) {
        pg->habilita(!OnOff);
        pg->painelFilho()->hide();
    }
    abas_->setCurrentIndex(0);
    LimpaGrid();
    // Without this, the key of the previous manufacturer could still satisfy the check in
    // validaCampos during the next alteration or deletion.
    esqueceCarregada();
    // Only browse can be set here. The false case cannot tell inclusion from alteration, so those
    // callers set their own mode afterwards.
    if (OnOff) setModo(ModoNavega);
}

void TFCadRepresentadas::mostraLogo(bool mostra) {
    ImgRep->setVisible(mostra);
}

// Keeps the path of the chosen file, not its contents, so the logo depends on the file staying
// where it is. Cancelling the dialog gives an empty name and leaves the current logo unchanged.
void TFCadRepresentadas::escolheLogo() {
    const QString arquivo =
        QFileDialog::getOpenFileName(this, "Logo marca", {}, "Imagens (*.bmp *.jpg *.jpeg *.png *.gif)");
    if (arquivo.isEmpty()) return;
    StrImgRep = arquivo;
    ImgRep->setPixmap(QPixmap(arquivo).scaled(ImgRep->size(), Qt::KeepAspectRatio));
}

void TFCadRepresentadas::BtIncluirClick() {
    if (!permitido(ModoInclui)) return;
    LigaDesliga(false);
    setModo(ModoInclui);
    // The code is not typed on inclusion: Inclui receives it from RepresentadasDados when the row
    // is written.
    edCodigo_->setEnabled(false);
    // The defaults of today and one day must follow LigaDesliga, which has just reset both fields.
    EdDtIniRepresentacao->setDate(QDate::currentDate());
    EdDiasEntrega->setValue(1);
    EdDescricao->setFocus();
}

void TFCadRepresentadas::BtAlterarClick() {
    if (!permitido(ModoAltera)) return;
    LigaDesliga(false);
    setModo(ModoAltera);
    edCodigo_->setEnabled(true);
    edCodigo_->edCodigo()->setFocus();
}

void TFCadRepresentadas::BtExcluirClick() {
    if (!permitido(ModoExclui)) return;
    // The browse state is used on purpose of its effect on the fields: they stay disabled, so the
    // loaded manufacturer can be read but not edited. The lines below then reverse the buttons and
    // free the code field. setModo has to come after this call, which sets ModoNavega.
    LigaDesliga(true);
    setModo(ModoExclui);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(false);
    BtConfirmar->setEnabled(true);
    BtCancelar->setEnabled(true);
    edCodigo_->setEnabled(true);
    edCodigo_->edCodigo()->setFocus();
}

// Nothing has to be undone in the database, since edits live in the fields and work tables until
// confirmation; clearing the screen drops them.
void TFCadRepresentadas::BtCancelarClick() {
    LigaDesliga(true);
    BtIncluir->setFocus();
}

// Loads one manufacturer with its plans and groups, and returns false when the code does not
// exist. The old rows and the old key are dropped first, but after a failed look-up the other
// fields keep what they showed, which validaCampos relies on the missing key to catch.
bool TFCadRepresentadas::carrega(int codigo) {
    LimpaGrid();
    esqueceCarregada();
    RepresentadasDados dados(transacao());
    const std::optional<Linha> linha = dados.le(codigo);
    if (!linha) return false;
    campos_.carrega(*linha);

    // Amounts are passed on as read, so a null stays null in the work table and becomes 0 only
    // when filhos prepares the write.
    for (const Linha& c : dados.planos(codigo))
        planos_->acrescenta({{"CODCOND", Field(c.value("CODCOND")).asInt()},
                             {"DESCCOND", Field(c.value("DESCCOND")).asText()},
                             {"VLMINPARC", c.value("VLMINPARC")},
                             {"COEFREP", c.value("COEFREP")}});
    for (const Linha& g : dados.grupos(codigo))
        grupos_->acrescenta({{"CODGRU", Field(g.value("CODGRU")).asInt()},
                             {"DESCGRU", Field(g.value("DESCGRU")).asText()},
                             {"FATCOM", g.value("FATCOM")}});
    PosicionaLinha(PgPlanos->grade(), 0);
    PosicionaLinha(PgGrupos->grade(), 0);
    // The key is remembered last, so an exception while reading plans or groups leaves no key, and
    // a half-loaded manufacturer cannot be altered or deleted.
    carregou(codigo);
    return true;
}

// Returns true when the write may go ahead. Otherwise it shows one message, brings the main tab
// forward and puts the focus on the field at fault. The same rules apply to inclusion, alteration
// and deletion, except the code checks, which inclusion skips.
bool TFCadRepresentadas::validaCampos() {
    struct Regra {
        bool falha;
        const char* texto;
        QWidget* foco;
    };
    // All conditions are evaluated when the array is built, and the loop reports the first
    // failure, so the order of the entries is the order in which the user is told.
    const Regra regras[] = {
        {alteraOuExclui() && edCodigo_->texto().trimmed().isEmpty(), "Código deve ser informado.",
         edCodigo_->edCodigo()},
        {EdDescricao->text().trimmed().isEmpty(), "Razão social deve ser informada.", EdDescricao},
        {EdFantasia->text().trimmed().isEmpty(), "Fantasia deve ser informada.", EdFantasia},
        {EdLogradouro->text().trimmed().isEmpty(), "Logradouro deve ser informada.", EdLogradouro},
        {CbCid->currentIndex() < 0, "Município deve ser informado.", CbCid},
        {CbBairro->currentIndex() < 0, "Bairro deve ser informado.", CbBairro},
        {CbUfEmit->currentIndex() < 0, "Estado deve ser informado.", CbUfEmit},
        {digitos(EdCnpj).isEmpty(), "CNPJ deve ser informado.", EdCnpj},
        {EdEmailRecPed->text().trimmed().isEmpty(), "E-mail para recepção de pedidos deve ser informado.",
         EdEmailRecPed},
    };
    for (const Regra& r : regras) {
        if (!r.falha) continue;
        // The tab must be switched before the focus is set, because the user may have confirmed
        // from another tab where the field is not visible.
        abas_->setCurrentIndex(0);
        Messages::information(this, QString::fromUtf8(r.texto));
        r.foco->setFocus();
        return false;
    }
    // Only a manufacturer that was loaded can be altered or deleted: a code whose
    // look-up failed leaves the fields of the one before.
    if (alteraOuExclui() && !ehCarregada(edCodigo_->codigo().value_or(0))) {
        abas_->setCurrentIndex(0);
        Messages::information(this, TextosCadastro::NaoCadastrado);
        edCodigo_->edCodigo()->setFocus();
        return false;
    }
    return true;
}

void TFCadRepresentadas::BtConfirmarClick() {
    if (!validaCampos()) return;
    if (modo() == ModoNavega) return;
    // A refusal leaves the mode and the typed data as they are, so the user can go on editing.
    if (!confirmaModo()) {
        edCodigo_->edCodigo()->setFocus();
        return;
    }
    if (modo() == ModoInclui)
        Inclui();
    else if (modo() == ModoAltera)
        Altera();
    else
        Exclui();
    // Must follow the write: it clears the fields, the work tables and the remembered key, which
    // the three write methods read.
    LigaDesliga(true);
    BtIncluir->setFocus();
}

// The manufacturer's fields and their columns, for loading and saving alike.
void TFCadRepresentadas::vinculaCampos() {
    using C = VinculoCampos::Caixa;
    // Each binding ties a column to a field in both directions, so carrega and colunas cannot
    // drift apart. Where a plain binding does not fit, outro takes two functions: the first puts
    // the column's value on screen, the second returns the value to save.
    campos_.texto("RAZSOC", EdDescricao, 50, C::Maiusculas)
        .texto("FANTASIA", EdFantasia, 50, C::Maiusculas)
        .texto("NOMEREF", EdNomeRef, 50, C::Maiusculas)
        .texto("LOGRADOURO", EdLogradouro, 100, C::Maiusculas)
        .texto("NUMEROLOGRADOURO", EdNumero, 20)
        .lista("CODBAIRRO", CbBairro)
        // Stored with its hyphen; nothing when no digit was typed.
        .outro(
            "CEP", [this](const QVariant& v) { EdCep->setText(Field(v).asText()); },
            [this]() -> QVariant { return digitos(EdCep).isEmpty() ? QString() : EdCep->text().trimmed(); })
        .lista("CODMUNICIPIO", CbCid)
        .listaTexto("UF", CbUfEmit)
        .fone("FONE1", EdFone1)
        .fone("FONE2", EdFone2)
        .fone("FAX", EdFax)
        .texto("EMAIL", EdEmail, 200, C::Minusculas)
        .texto("EMAILRECPED", EdEmailRecPed, 200, C::Minusculas)
        .texto("WEBSITE", EdWebSite, 200, C::Minusculas)
        .texto("CONTATO", EdContato, 50, C::Maiusculas)
        .texto("FUNCAOCONTATO", EdFuncaoContato, 50, C::Maiusculas)
        .documento("CNPJ", EdCnpj, 0)
        .texto("INSCEST", EdInscEst, 40)
        // The date field cannot be empty: its first day stands for "no date".
        .outro(
            "DTINIREP",
            [this](const QVariant& v) {
                EdDtIniRepresentacao->setDate(v.isNull() ? semData() : Field(v).asDate());
            },
            [this]() -> QVariant {
                const QDate d = EdDtIniRepresentacao->date();
                // The marker date goes back to null on saving, the reverse of the load above, so a
                // manufacturer without a start date stays without one.
                return d == semData() ? QVariant() : QVariant(d);
            })
        .outro(
            "QTDDIASENTREGA", [this](const QVariant& v) { EdDiasEntrega->setValue(Field(v).asInt()); },
            [this]() -> QVariant { return EdDiasEntrega->value(); })
        .memo("OBS", MObs);
    for (int i = 0; i < 8; ++i)
        campos_.valor(kDescontos[i], EdDesc[i]);
    campos_.valor("FATIPI", EdIpi)
        .valor("SUBSTRIB", EdSubsTrib)
        .outro(
            "TPCOMISSAO",
            [this](const QVariant& v) {
                // Any value other than 1 selects the first button, so one of the two is checked
                // whatever the column holds.
                tpComissao_->button(Field(v).asInt() == 1 ? 1 : 0)->setChecked(true);
            },
            [this]() -> QVariant { return tpComissao_->checkedId() == 1 ? 1 : 0; })
        .valor("FATCOMISSAO", EdPercComissao)
        // The logo is kept as the path of its file; the box says "no logo".
        .outro(
            "IMGREP",
            [this](const QVariant& v) {
                const QString imagem = Field(v).asText().trimmed();
                if (!imagem.isEmpty()) {
                    // The path is kept even when the file cannot be found from this machine. The
                    // picture is then blank, but saving again writes the same path instead of
                    // losing it.
                    StrImgRep = imagem;
                    ImgRep->clear();
                    if (QFile::exists(imagem))
                        ImgRep->setPixmap(QPixmap(imagem).scaled(ImgRep->size(), Qt::KeepAspectRatio));
                    CbImg->setChecked(false);
                    mostraLogo(true);
                } else {
                    // Needed when another manufacturer was loaded before: without it, that one's
                    // path and picture would remain behind the ticked box.
                    StrImgRep.clear();
                    ImgRep->clear();
                    CbImg->setChecked(true);
                    mostraLogo(false);
                }
            },
            [this]() -> QVariant { return CbImg->isChecked() ? QString("") : StrImgRep; });
}

Colunas TFCadRepresentadas::colunas() const {
    return campos_.colunas();
}

// Turns the work tables into the rows to be saved. Plans carry just their code and amounts, while
// groups also carry their description, cut to 50 characters. Rows without amounts are sent with 0.
RepresentadasDados::Filhos TFCadRepresentadas::filhos() const {
    RepresentadasDados::Filhos f;
    for (int i = 0; i < planos_->linhas(); ++i)
        f.planos.push_back({{"CODCOND", planos_->valor(i, "CODCOND")},
                            {"VLMINPARC", QVariant::fromValue(valorBuffer(planos_->valor(i, "VLMINPARC")))},
                            {"COEFREP", QVariant::fromValue(valorBuffer(planos_->valor(i, "COEFREP")))}});
    for (int i = 0; i < grupos_->linhas(); ++i)
        f.grupos.push_back({{"CODGRU", grupos_->valor(i, "CODGRU")},
                            {"FATCOM", QVariant::fromValue(valorBuffer(grupos_->valor(i, "FATCOM")))},
                            {"DESCGRU", grupos_->valor(i, "DESCGRU").toString().left(50)}});
    return f;
}

// The new code is known only once the row is inserted. The first function stores it in the local
// variable and the second reads it for the log, so the log text has to be made after the
// insertion.
void TFCadRepresentadas::Inclui() {
    int codigo = 0;
    grava(
        [&](Transaction& tr) { codigo = RepresentadasDados(tr).inclui(colunas(), filhos()); },
        [&] { return QStringLiteral("Incluiu representada: %1 - %2").arg(codigo).arg(EdDescricao->text()); });
}

void TFCadRepresentadas::Altera() {
    // Taken from the last load rather than from the code field, so the write goes to the
    // manufacturer whose data is on screen.
    const int codigo = chaveCarregada();
    grava([&](Transaction& tr) { RepresentadasDados(tr).altera(codigo, colunas(), filhos()); },
          [&] {
              return QStringLiteral("Alterou o representada: %1 - %2").arg(codigo).arg(EdDescricao->text());
          });
}

void TFCadRepresentadas::Exclui() {
    // As in Altera, the deletion goes to the loaded key; the name in the log is read from the
    // field, which is still filled at this point.
    const int codigo = chaveCarregada();
    grava([&](Transaction& tr) { RepresentadasDados(tr).exclui(codigo); },
          [&] {
              return QStringLiteral("Excluiu o representada: %1 - %2").arg(codigo).arg(EdDescricao->text());
          });
}

// Runs the given query in the search dialog and returns the chosen row's code and trimmed text
// through the pointers. They are left untouched when it returns false, on a dialog closed without
// a choice or with no current row.
bool TFCadRepresentadas::escolhe(const QString& sql, const QString& campo, const QString& colCodigo,
                                 const QString& colTexto, QVariant* codigo, QString* texto) {
    if (!pesquisa_) pesquisa_ = new TFPesquisa(this);
    // Called with no model before the old one is replaced, since the assignment below destroys the
    // model used by the previous search.
    pesquisa_->prepara(nullptr, campo);
    dadosPesq_ = std::make_unique<RowsModel>();
    qryPesq_ = std::make_unique<Query>(FPrincipal->FbTrans, sql);
    qryPesq_->open();
    dadosPesq_->setQuery(qryPesq_.get());
    if (pesquisa_->Entra(dadosPesq_.get(), campo) != TFPesquisa::Ok) return false;
    const int linha = pesquisa_->linhaAtual();
    if (linha < 0) return false;
    *codigo = Field(dadosPesq_->value(linha, colCodigo)).asInt();
    *texto = Field(dadosPesq_->value(linha, colTexto)).asText().trimmed();
    return true;
}

// Describes one child page to the shared methods: tab, grid, work table, columns, source table,
// texts and behaviour. The mode and the panel's key refer to members of this form, so what
// incluiFilho stores through one description is still there when confirmaFilho gets a new one.
TFCadRepresentadas::PaginaFilhos TFCadRepresentadas::pagina(bool porGrupo) {
    if (porGrupo)
        return {3,
                PgGrupos,
                grupos_,
                "CODGRU",
                "DESCGRU",
                {"FATCOM"},
                "TBGRUPO",
                "Grupo já cadastrado para a representada.",
                false,
                false,
                false,
                TpCadGrupo,
                grupoPainel_,
                [this] { return RepresentadasDados(transacao()).todosGrupos(); }};
    // Plans have the three behaviour flags on: amounts are zeroed on inclusion, rows are sorted by
    // code after confirmation, and a deletion moves to the following row. Groups have all three
    // off.
    return {2,
            PgPlanos,
            planos_,
            "CODCOND",
            "DESCCOND",
            {"VLMINPARC", "COEFREP"},
            "TBCONDPAGTO",
            "Plano de pagamento já cadastrado para a representada.",
            true,
            true,
            true,
            TpCadPlano,
            condPainel_,
            [this] { return RepresentadasDados(transacao()).todasCondicoes(); }};
}

// Lets the user pick a plan or group and then opens the panel for its amounts. Nothing enters the
// work table until confirmaFilho; cancelling the search returns before the panel is shown.
void TFCadRepresentadas::incluiFilho(const PaginaFilhos& p) {
    PainelFilho* painel = p.pagina->painelFilho();
    p.modo = ModoInclui;
    painel->rotulo()->clear();
    if (p.zeraAoIncluir)
        for (QWidget* campo : painel->campos())
            qobject_cast<QDoubleSpinBox*>(campo)->setValue(0);
    QVariant codigo;
    QString texto;
    if (!escolhe(SqlLista(p.tabelaEscolha, p.chave, p.descricao, p.descricao), p.descricao, p.chave,
                 p.descricao, &codigo, &texto))
        return;
    // The panel displays just the description, so the code is kept aside for confirmaFilho.
    p.chavePainel = codigo;
    painel->rotulo()->setText(texto);
    painel->show();
    painel->campo(0)->setFocus();
}

void TFCadRepresentadas::alteraFilho(const PaginaFilhos& p) {
    PainelFilho* painel = p.pagina->painelFilho();
    p.modo = ModoAltera;
    const int linha = LinhaAtual(p.pagina->grade());
    if (linha < 0) return;
    // The row is remembered by its code, not its position, and confirmaFilho finds it again by
    // that code.
    p.chavePainel = p.dados->valor(linha, p.chave);
    painel->rotulo()->setText(p.dados->valor(linha, p.descricao).toString());
    for (size_t i = 0; i < p.valores.size(); ++i)
        painel->campo<QDoubleSpinBox>(int(i))->setValue(p.dados->valor(linha, p.valores[i]).toDouble());
    painel->show();
    painel->campo(0)->setFocus();
}

// Puts the panel's amounts into the work table, as a new row or over the existing one; the
// database is not touched until the whole manufacturer is confirmed.
void TFCadRepresentadas::confirmaFilho(const PaginaFilhos& p) {
    PainelFilho* painel = p.pagina->painelFilho();
    if (p.modo == ModoInclui) {
        // A code may appear once per manufacturer. If plan 3 is already listed and is picked
        // again, the message appears, the existing amounts stay, the panel closes and the grid
        // moves to the existing row 3.
        if (p.dados->procura(p.chave, p.chavePainel) >= 0) {
            Messages::information(this, QString::fromUtf8(p.repetida));
        } else {
            QVariantMap linha{{p.chave, p.chavePainel}, {p.descricao, painel->rotulo()->text()}};
            for (size_t i = 0; i < p.valores.size(); ++i)
                linha.insert(p.valores[i], painel->campo<QDoubleSpinBox>(int(i))->value());
            p.dados->acrescenta(linha);
        }
    } else if (p.modo == ModoAltera) {
        const int linha = p.dados->procura(p.chave, p.chavePainel);
        for (size_t i = 0; i < p.valores.size(); ++i)
            p.dados->setValor(linha, p.valores[i], painel->campo<QDoubleSpinBox>(int(i))->value());
    }
    // Compares codes as numbers, so plan 2 comes before plan 10, which a text comparison would
    // reverse.
    if (p.ordenaPorChave)
        p.dados->ordena([&](int a, int b) {
            return p.dados->valor(a, p.chave).toInt() < p.dados->valor(b, p.chave).toInt();
        });
    fechaPainel(p);
    // Searched again by code because the sort may have moved the row.
    PosicionaLinha(p.pagina->grade(), p.dados->procura(p.chave, p.chavePainel));
}

// Also serves as the cancel action, since hiding the panel without touching the work table
// discards what was typed.
void TFCadRepresentadas::fechaPainel(const PaginaFilhos& p) {
    p.pagina->painelFilho()->hide();
    abas_->setCurrentIndex(p.aba);
    p.pagina->grade()->setFocus();
}

void TFCadRepresentadas::excluiFilho(const PaginaFilhos& p) {
    const int linha = LinhaAtual(p.pagina->grade());
    if (linha < 0) return;
    p.dados->remove(linha);
    // For plans the row that moved up is selected: deleting row 1 of 4 leaves 3 rows, and 1 is
    // below 3, so row 1 stays current. Deleting row 3 fails the test, as 3 is not below 3, and
    // goes to row 0. Groups go to row 0 in either case.
    PosicionaLinha(p.pagina->grade(), p.seguinteAoExcluir && linha < p.dados->linhas() ? linha : 0);
}

// Replaces the page's rows with all the registered plans or groups. Amounts entered before are
// lost, and the new rows have none until the user alters them.
void TFCadRepresentadas::todosFilhos(const PaginaFilhos& p) {
    p.dados->limpa();
    for (const Linha& l : p.todas())
        p.dados->acrescenta({{p.chave, Field(l.value(p.chave)).asInt()},
                             {p.descricao, Field(l.value(p.descricao)).asText()}});
    PosicionaLinha(p.pagina->grade(), 0);
}

} // namespace velmora
