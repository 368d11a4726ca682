/*
 * Runs the product registry, from choosing an operation to writing it. A button sets the mode and
 * LigaDesliga clears and enables the fields; when altering or deleting, a typed or searched code
 * is loaded by carrega, which records the loaded key. Colours and sizes are edited in two working
 * tables and reach the database together with the fields on confirmation. BtConfirmarClick checks
 * the screen, demands a matching loaded key unless including, calls the writing method for the
 * mode and returns to navigation. The flag ocupado_ keeps the screen's own focus moves from
 * starting look-ups.
 */
#include "registries/TFCadProdutos.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "registries/CamposCadastro.h"
#include "registries/ProdutosDados.h"
#include "registries/TFConsultaProRep.h"
#include "registries/TabelaTrabalho.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// With soDigitado the upper case applies to keystrokes alone, so a text set by the program keeps
// its letters; otherwise EditCadastro is asked to see to it.
QLineEdit* edit(QWidget* pai, const char* nome, int maximo, bool soDigitado = false) {
    QLineEdit* e = EditCadastro(pai, nome, maximo, !soDigitado);
    if (soDigitado) MaiusculasAoDigitar(e);
    return e;
}

// Clears a flag however the work ends.
struct Ocupa {
    // The flag is not counted: the destructor sets it to false whatever it was before, so an inner
    // guard on the same flag would end the outer one early.
    explicit Ocupa(bool& f) : flag(f) { flag = true; }
    ~Ocupa() { flag = false; }
    bool& flag;
};

CadastroAbas::Estilo estilo() {
    CadastroAbas::Estilo e;
    e.caixaRecusa = MessageKind::Warning;
    e.tituloRecusa = QStringLiteral("Atenção.");
    return e;
}

} // namespace

TFCadProdutos::TFCadProdutos(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFCadProdutos"), QStringLiteral("Cadastramento de produtos..."), estilo(),
                   parent) {
    // The order of these steps matters: the grids built by montaTela take the two tables,
    // vinculaCampos needs the finished fields, and LigaDesliga clears all of them.
    cores_ = new TabelaTrabalho({{"DESCCOR", "Cores:"}}, this);
    tamanhos_ = new TabelaTrabalho({{"DESCGRADE", "Tamanhos:"}}, this);
    montaTela();
    vinculaCampos();
    ComportamentoForm::instala(this);
    LigaDesliga(true);
}

void TFCadProdutos::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    const BotoesCadastro barra = MontaBotoesCadastro(this, QStringLiteral("&Cancelar "));
    BtIncluir = barra.BtIncluir;
    BtAlterar = barra.BtAlterar;
    BtExcluir = barra.BtExcluir;
    BtConfirmar = barra.BtConfirmar;
    BtCancelar = barra.BtCancelar;
    BtSair = barra.BtSair;
    raiz->addLayout(barra.linha);

    auto* g = new QGridLayout;
    raiz->addLayout(g);
    CbRep = new QComboBox(this);
    CbRep->setObjectName("CbRep");
    // A code picked in the inquiry comes as stored (an import may have kept small
    // letters); what is typed goes to upper case.
    EdCodigo = edit(this, "EdCodigo", 20, true);
    // Leaving the code looks the product up, F11 searches; not while the screen's
    // own work moves the focus.
    new VigiaCampo(EdCodigo,
                   {[this] { EdCodigoExit(); },
                    [this] {
                        // F11 follows the button's state, so it does nothing while including or
                        // navigating.
                        if (BtPesqCodigo->isEnabled()) pesquisa();
                    },
                    [this] { return ocupado_; }},
                   this);
    BtPesqCodigo = new QToolButton(this);
    BtPesqCodigo->setObjectName("BtPesqCodigo");
    BtPesqCodigo->setText("...");
    // A click must not take the focus from the code, as leaving it would start a look-up before
    // the search opens.
    BtPesqCodigo->setFocusPolicy(Qt::NoFocus);
    EdDescricao = edit(this, "EdDescricao", 100);
    EdUnd = edit(this, "EdUnd", 2);
    EdPrVenda = CampoValor("EdPrVenda", 2, this);
    EdQtdEmb = CampoValor("EdQtdEmb", 0, this);
    CbSit = new QComboBox(this);
    CbSit->setObjectName("CbSit");
    // Ativo has to stay first: LigaDesliga selects index 0 as the starting state.
    CbSit->addItems({"Ativo", "Inativo"});
    CbGrupo = new QComboBox(this);
    CbGrupo->setObjectName("CbGrupo");
    CbMarca = new QComboBox(this);
    CbMarca->setObjectName("CbMarca");
    // Group and brand may stay empty; the checks on confirming do not ask for them.
    ListaOpcional(CbGrupo);
    ListaOpcional(CbMarca);
    EdRefPro = edit(this, "EdRefPro", 100);

    // The current grid row, shared with the lambda below, which does not advance it. Each label
    // and field take two columns: with col 2 the label goes in column 2 and the field in column 3.
    int l = 0;
    auto linha = [&](const QString& rotulo, QWidget* w, int col = 0) {
        auto* r = new QLabel(rotulo, this);
        r->setBuddy(w);
        g->addWidget(r, l, col);
        g->addWidget(w, l, col + 1);
    };
    linha("Representada:", CbRep);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(EdCodigo);
    codigo->addWidget(BtPesqCodigo);
    g->addWidget(new QLabel("Código:", this), l, 2);
    g->addLayout(codigo, l++, 3);
    linha("Descrição:", EdDescricao);
    linha("Und:", EdUnd, 2);
    ++l;
    linha("Pr. Venda:", EdPrVenda);
    linha("Qtd. Emb.:", EdQtdEmb, 2);
    ++l;
    linha("Grupo:", CbGrupo);
    linha("Marca:", CbMarca, 2);
    ++l;
    linha("Referência:", EdRefPro);
    linha("St. Produto:", CbSit, 2);
    ++l;

    // Builds the colour and size boxes alike and hands the new widgets back through the pointer
    // arguments, so the members are set before the connections further down use them.
    auto grade = [&](const char* titulo, const char* nomeGb, const char* nomeEd, const char* nomeInc,
                     const char* nomeExc, const char* nomeGrid, TabelaTrabalho* dados, QLineEdit** ed,
                     QPushButton** inc, QPushButton** exc, QTableView** grid) {
        auto* gb = new QGroupBox(titulo, this);
        gb->setObjectName(nomeGb);
        auto* v = new QVBoxLayout(gb);
        auto* h = new QHBoxLayout;
        *ed = edit(gb, nomeEd, 50);
        *inc = BotaoTela(gb, nomeInc, "+");
        *exc = BotaoTela(gb, nomeExc, "-");
        h->addWidget(*ed);
        h->addWidget(*inc);
        h->addWidget(*exc);
        v->addLayout(h);
        *grid = GradeTrabalho(nomeGrid, dados, gb);
        v->addWidget(*grid);
        return gb;
    };
    GbCor = grade("Definir cor", "GbCor", "EdCor", "BtIncCor", "BtExcCor", "GridCores", cores_, &EdCor,
                  &BtIncCor, &BtExcCor, &GridCores);
    GbTam = grade("Definir tamanho", "GbTam", "EdTam", "BtIncTam", "BtExcTam", "GridTam", tamanhos_, &EdTam,
                  &BtIncTam, &BtExcTam, &GridTam);
    auto* grades = new QHBoxLayout;
    grades->addWidget(GbCor);
    grades->addWidget(GbTam);
    raiz->addLayout(grades);

    liga(BtIncluir, &TFCadProdutos::BtIncluirClick);
    liga(BtAlterar, &TFCadProdutos::BtAlterarClick);
    liga(BtExcluir, &TFCadProdutos::BtExcluirClick);
    liga(BtConfirmar, &TFCadProdutos::BtConfirmarClick);
    liga(BtCancelar, &TFCadProdutos::BtCancelarClick);
    connect(BtSair, &QPushButton::clicked, this, [this] { FechaTela(this); });
    liga(BtPesqCodigo, &TFCadProdutos::pesquisa);
    liga(BtIncCor, &TFCadProdutos::incluiCor);
    liga(BtIncTam, &TFCadProdutos::incluiTamanho);
    // Removing a line changes the working table alone; the database sees it when an alteration is
    // confirmed, and cancelling drops it.
    connect(BtExcCor, &QPushButton::clicked, this, [this] { cores_->remove(LinhaAtual(GridCores)); });
    connect(BtExcTam, &QPushButton::clicked, this, [this] { tamanhos_->remove(LinhaAtual(GridTam)); });
}

void TFCadProdutos::aoMostrar() {
    ErrorHandler::run([this] { reabreListas(); }, this);
}

// Kept out of the constructor so that the lists can be read again later, taking in brands, groups
// and manufacturers registered in the meantime.
void TFCadProdutos::reabreListas() {
    Transaction& tr = FPrincipal->FbTrans;
    CarregaLista(CbRep, tr, SqlLista("TBREPRESENTADAS", "CODREP", "FANTASIA", "FANTASIA"), "CODREP",
                 "FANTASIA");
    CarregaLista(CbMarca, tr, SqlLista("TBMARCA", "CODMARCA", "DESCMARCA", "DESCMARCA"), "CODMARCA",
                 "DESCMARCA");
    CarregaLista(CbGrupo, tr, SqlLista("TBGRUPO", "CODGRU", "DESCGRU", "DESCGRU"), "CODGRU", "DESCGRU");
}

QString TFCadProdutos::opcao(ModoCadastro modo) const {
    const QString raiz = FPrincipal->EdicaoCampo == 1 ? "01.01.0" : "01.03.0";
    // The numeric value of the mode is the last part of the option: a mode valued 2 gives 01.01.02
    // or 01.03.02. Renumbering the enum would therefore change the options asked for.
    return raiz + QString::number(static_cast<int>(modo));
}

// True means navigation, false means editing. Both directions empty the screen and forget the
// loaded product, so callers set the mode and any exceptions to the enabled fields afterwards.
void TFCadProdutos::LigaDesliga(bool OnOff) {
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(OnOff);
    for (QWidget* w : std::initializer_list<QWidget*>{BtConfirmar, BtCancelar, CbRep, EdCodigo, BtPesqCodigo,
                                                      EdDescricao, EdUnd, EdPrVenda, EdQtdEmb, CbSit, CbGrupo,
                                                      CbMarca, EdRefPro, GbCor, GbTam})
        w->setEnabled(!OnOff);
    {
        // Clearing runs under the flag so that nothing it sets off is taken for the user leaving
        // the code.
        Ocupa ocupa(ocupado_);
        LimpaCampos(this);
    }
    cores_->limpa();
    tamanhos_->limpa();
    CbSit->setCurrentIndex(0);
    // Without a recorded key BtConfirmarClick refuses to alter or delete until carrega succeeds
    // again.
    repCarregado_ = 0;
    codCarregado_.clear();
    if (OnOff) setModo(ModoNavega);
}

void TFCadProdutos::BtIncluirClick() {
    if (!permitido(ModoInclui)) return;
    LigaDesliga(false);
    setModo(ModoInclui);
    // LigaDesliga has just enabled it, but a new code has nothing to be searched for; this also
    // silences F11.
    BtPesqCodigo->setEnabled(false);
    CbRep->setFocus();
}

void TFCadProdutos::BtAlterarClick() {
    if (!permitido(ModoAltera)) return;
    LigaDesliga(false);
    setModo(ModoAltera);
    // The manufacturer is half of the key and is set by the search, so it cannot be changed by
    // hand while altering.
    CbRep->setEnabled(false);
    EdCodigo->setFocus();
}

void TFCadProdutos::BtExcluirClick() {
    if (!permitido(ModoExclui)) return;
    // Called with true to keep the data fields disabled, since deleting just shows them. It also
    // sets navigation mode, so the real mode must come after it, and the needed controls are
    // enabled again below.
    LigaDesliga(true);
    setModo(ModoExclui);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{BtConfirmar, BtCancelar, EdCodigo, BtPesqCodigo})
        w->setEnabled(true);
    EdCodigo->setFocus();
}

void TFCadProdutos::BtCancelarClick() {
    LigaDesliga(true);
    BtIncluir->setFocus();
}

void TFCadProdutos::EdCodigoExit() {
    // Messages and focus moves made by this method or the search must not start it a second time.
    if (ocupado_) return;
    Ocupa ocupa(ocupado_);
    if (modo() == ModoInclui) {
        // A new code is not looked up on leaving it; one already in use is caught on confirming.
        EdDescricao->clear();
        return;
    }
    if (!alteraOuExclui()) return;
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) return;
    // Reached when a code is typed without a search having chosen the manufacturer; the code alone
    // does not identify a product.
    if (CbRep->currentIndex() < 0) {
        Messages::information(this, "Informe a representada do produto! Aperte F11 para consultar.");
        EdCodigo->clear();
        EdCodigo->setFocus();
        return;
    }
    bool achou = false;
    try {
        achou = carrega(ChaveLista(CbRep).toInt(), codigo);
    } catch (const std::exception&) {
        Messages::information(this, "Código inválido");
        EdCodigo->setFocus();
        return;
    }
    if (!achou) {
        Messages::information(this, TextosCadastro::NaoCadastrado);
        EdCodigo->setFocus();
        return;
    }
    if (modo() == ModoExclui)
        BtConfirmar->setFocus();
    else
        EdDescricao->setFocus();
}

bool TFCadProdutos::carrega(int rep, const QString& codigo) {
    // The key is forgotten first and recorded last, so a load that fails or throws leaves no
    // product that could be altered or deleted.
    repCarregado_ = 0;
    codCarregado_.clear();
    ProdutosDados dados(transacao());
    const std::optional<Linha> linha = dados.le(rep, codigo);
    if (!linha) return false;
    campos_.carrega(*linha);
    cores_->limpa();
    tamanhos_->limpa();
    // Sizes and colours are filled in from separate reads, so both tables were emptied first to
    // keep the previous product's lines out.
    for (const QString& t : dados.tamanhos(rep, codigo))
        tamanhos_->acrescenta({{"DESCGRADE", t}});
    for (const QString& c : dados.cores(rep, codigo))
        cores_->acrescenta({{"DESCCOR", c}});
    PosicionaLinha(GridCores, 0);
    PosicionaLinha(GridTam, 0);
    repCarregado_ = rep;
    codCarregado_ = codigo;
    return true;
}

void TFCadProdutos::pesquisa() {
    if (!alteraOuExclui()) return;
    Ocupa ocupa(ocupado_);
    // Created on the first search and kept for the following ones.
    if (!consulta_) consulta_ = new TFConsultaProRep(this);
    if (consulta_->exec() != QDialog::Accepted) return;
    const QVariant rep = consulta_->representada();
    const QString codigo = consulta_->codigoAtual();
    // An incomplete pick leaves the screen as it was.
    if (rep.isNull() || codigo.isEmpty()) return;
    // The pick replaces the loaded product whole: its manufacturer comes with it
    // and stays fixed while the product is altered or deleted.
    SelecionaChave(CbRep, rep);
    EdCodigo->setText(codigo);
    // Lowered by hand because EdCodigoExit returns at once while the flag is up; the guard
    // lowering it again at the end changes nothing.
    ocupado_ = false;
    EdCodigo->setFocus();
    EdCodigoExit();
}

void TFCadProdutos::incluiCor() {
    // Cut before the duplicate test, so what is compared is what will be kept: two names that
    // differ after the limit count as the same colour.
    const QString cor = CortaTexto(EdCor->text(), 50);
    if (cor.isEmpty())
        Messages::information(this, "Cor da grade deve ser informada!");
    else if (cores_->procura("DESCCOR", cor) >= 0)
        Messages::information(this, "Cor já inclusa na grade!");
    else {
        // The row returned for the new line is selected, so the grid shows what was just added.
        PosicionaLinha(GridCores, cores_->acrescenta({{"DESCCOR", cor}}));
        EdCor->clear();
    }
    EdCor->setFocus();
}

// Follows the same steps as incluiCor on the other table; a change to one normally belongs in
// both.
void TFCadProdutos::incluiTamanho() {
    const QString tam = CortaTexto(EdTam->text(), 50);
    if (tam.isEmpty())
        Messages::information(this, "Tamanho da grade deve ser informada!");
    else if (tamanhos_->procura("DESCGRADE", tam) >= 0)
        Messages::information(this, "Tamanho já inclusa na grade!");
    else {
        PosicionaLinha(GridTam, tamanhos_->acrescenta({{"DESCGRADE", tam}}));
        EdTam->clear();
    }
    EdTam->setFocus();
}

void TFCadProdutos::BtConfirmarClick() {
    struct Regra {
        bool falha;
        const char* texto;
        QWidget* foco;
    };
    // The conditions are evaluated as the table is built and reported in its order, one message at
    // a time. They hold for deleting too, where loading has filled the fields.
    const Regra regras[] = {
        {CbRep->currentIndex() < 0, "Representada deve ser informada.", CbRep},
        {EdCodigo->text().trimmed().isEmpty(), "Código deve ser informado.", EdCodigo},
        {EdDescricao->text().trimmed().isEmpty(), "Descrição deve ser informada.", EdDescricao},
        {EdUnd->text().trimmed().isEmpty(), "Campo da Unidade deve ser informado.", EdUnd},
    };
    for (const Regra& r : regras) {
        if (!r.falha) continue;
        Messages::information(this, QString::fromUtf8(r.texto));
        r.foco->setFocus();
        return;
    }
    const int rep = ChaveLista(CbRep).toInt();
    // Upper case is meant for new codes. Altering and deleting compare the text as it stands, so a
    // product stored as ab1 still matches its loaded key.
    const QString codigo = EdCodigo->text().trimmed().toUpper();
    if (modo() == ModoInclui) {
        // Tested before the confirmation question, so the user is not asked about a code that is
        // refused anyway.
        if (ProdutosDados(transacao()).le(rep, codigo)) {
            Messages::information(this, "Código já cadastrado para a representada no sistema.");
            CbRep->setFocus();
            return;
        }
    } else if (codCarregado_.isEmpty() || repCarregado_ != rep ||
               codCarregado_ != EdCodigo->text().trimmed()) {
        // Only a product that was loaded can be altered or deleted.
        Messages::information(this, TextosCadastro::NaoCadastrado);
        EdCodigo->setFocus();
        return;
    }
    // The last branch below deletes, so navigation mode has to leave before it.
    if (modo() == ModoNavega) return;
    if (!confirmaModo()) {
        EdCodigo->setFocus();
        return;
    }
    if (modo() == ModoInclui)
        Inclui();
    else if (modo() == ModoAltera)
        Altera();
    else
        Exclui();
    // If a write leaves by an exception this is not reached, and what was typed stays on the
    // screen.
    LigaDesliga(true);
    BtIncluir->setFocus();
}

// Description and manufacturer are read from the screen, so the text must be made before
// LigaDesliga clears it.
QString TFCadProdutos::textoLog(const QString& acao, const QString& codigo) const {
    return acao + codigo + " - " + EdDescricao->text() + ", da rep.: " + CbRep->currentText();
}

// The product's fields and their columns, for loading and saving alike.
void TFCadProdutos::vinculaCampos() {
    using C = VinculoCampos::Caixa;
    // The manufacturer and the code are not bound here: they are the key and are passed to
    // ProdutosDados on their own.
    campos_.texto("DESCPRO", EdDescricao, 100, C::Maiusculas)
        .sigla("UNPRO", EdUnd, 2)
        .texto("REFPRO", EdRefPro, 100, C::Maiusculas)
        .valor("PRVENDA", EdPrVenda)
        .valor("QTDEMB", EdQtdEmb)
        .simNao("ATIVO", CbSit)
        .lista("CODMARCA", CbMarca, true)
        .lista("CODGRUPO", CbGrupo, true);
}

Colunas TFCadProdutos::colunas() const {
    return campos_.colunas();
}

// Copies the whole table in row order; the writer gets the full list, not a record of what was
// added or removed.
QStringList TFCadProdutos::coresDaGrade() const {
    QStringList l;
    for (int i = 0; i < cores_->linhas(); ++i)
        l << cores_->valor(i, "DESCCOR").toString();
    return l;
}

QStringList TFCadProdutos::tamanhosDaGrade() const {
    QStringList l;
    for (int i = 0; i < tamanhos_->linhas(); ++i)
        l << tamanhos_->valor(i, "DESCGRADE").toString();
    return l;
}

void TFCadProdutos::Inclui() {
    const int rep = ChaveLista(CbRep).toInt();
    const QString codigo = EdCodigo->text().trimmed().toUpper();
    // Both lambdas capture locals by reference, so grava has to run them before it returns.
    grava(
        [&](Transaction& tr) {
            ProdutosDados(tr).inclui(rep, codigo, colunas(), coresDaGrade(), tamanhosDaGrade());
        },
        [&] { return textoLog("Incluiu o produto: ", codigo); }, {MessageKind::Error});
}

void TFCadProdutos::Altera() {
    // The key comes from the load, not from the fields, so the row written is the one that was
    // read; BtConfirmarClick has checked that the two agree.
    const int rep = repCarregado_;
    const QString codigo = codCarregado_;
    grava(
        [&](Transaction& tr) {
            ProdutosDados(tr).altera(rep, codigo, colunas(), coresDaGrade(), tamanhosDaGrade());
        },
        [&] { return textoLog("Alterou o produto: ", codigo); });
}

// Needs the loaded key alone; the fields on the screen serve just the log text.
void TFCadProdutos::Exclui() {
    const int rep = repCarregado_;
    const QString codigo = codCarregado_;
    grava([&](Transaction& tr) { ProdutosDados(tr).exclui(rep, codigo); },
          [&] { return textoLog("Excluiu o produto: ", codigo); }, {MessageKind::Error});
}

} // namespace velmora
