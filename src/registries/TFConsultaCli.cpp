/*
 * Shows a client search panel with a row of buttons that act on the client selected in it. Most
 * actions first reread that client from the database into a ClienteConsultado and stop when no
 * code comes back; printing and altering need only the code, which they take from the panel. Sheet
 * printing goes through one replaceable function shared by all instances of the screen. Button and
 * F2 actions run inside ErrorHandler::run, and the database, e-mail, browser and registry work is
 * reached through the global FPrincipal, which must exist before any of them is used.
 */
#include "registries/TFConsultaCli.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/FichaCliente.h"
#include "registries/PainelPesqCli.h"
#include "registries/TFCadCliente.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/TFLocalizaEndMapa.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

namespace velmora {

namespace {

// The client sheet as the registry prints it; its PDF's path when one was asked for.
QString imprimeFichaPadrao(QWidget* tela, int codCli, bool visualizar, bool pdf) {
    FichaCliente ficha(FPrincipal->FbTrans, FPrincipal->QryConfig, FPrincipal->NomeUsuario);
    ficha.ImprimeFichaCliente(tela, codCli, visualizar, pdf);
    return pdf ? FichaCliente::CaminhoPdf(codCli) : QString();
}

// Returns a reference to a function-local static, so assigning to the result replaces the printer
// for every screen until it is assigned again. The default is installed on the first call.
TFConsultaCli::ImprimeFicha& imprimeFicha() {
    static TFConsultaCli::ImprimeFicha imprime = imprimeFichaPadrao;
    return imprime;
}

} // namespace

// Starts the transaction if needed and reads one client by code. With no matching row the
// untouched default object is returned, which callers recognise by codCli being 0.
ClienteConsultado ClienteConsultado::le(Transaction& tr, int codCli) {
    ClienteConsultado c;
    tr.ensureStarted();
    // The left joins keep a client whose district or city code matches nothing; an inner join
    // would make that client look nonexistent. Fields are read below by position, so the column
    // order here and the indexes 0 to 7 must change together.
    Query q(tr, QStringLiteral("SELECT C.CODCLI, C.NOMECLI, C.EMAILCLI, C.HOMEPAGECLI, C.LOGRADOUROCLI, "
                               "B.DESCBAI, M.DESCMUN, C.UFCLI FROM TBCLIENTE C "
                               "LEFT JOIN TBBAIRRO B ON B.CODBAI = C.CODBAIRROCLI "
                               "LEFT JOIN TBMUNICIPIO M ON M.CODMUN = C.CODCIDADECLI "
                               "WHERE C.CODCLI = :CODCLI"));
    q.setParam(QStringLiteral("CODCLI"), codCli);
    q.open();
    if (q.eof()) return c;
    c.codCli = q.field(0).asInt();
    c.nome = q.field(1).asText();
    c.email = q.field(2).asText();
    c.homePage = q.field(3).asText();
    c.logradouro = q.field(4).asText();
    c.bairro = q.field(5).asText();
    c.cidade = q.field(6).asText();
    c.uf = q.field(7).asText();
    return c;
}

// The street decides whether street and district appear, and the state decides whether city and
// state appear. "Rua A", "Centro", "Santos", "SP" gives "Rua A, Centro, Santos, SP"; without the
// street it gives "Santos, SP"; with neither street nor state the text is empty.
QString TextoEnderecoMapa(const ClienteConsultado& c) {
    QString texto;
    if (!c.logradouro.isEmpty()) texto = c.logradouro + QStringLiteral(", ") + c.bairro + QStringLiteral(", ");
    if (!c.uf.isEmpty()) texto += c.cidade + QStringLiteral(", ") + c.uf;
    return texto;
}

// An empty function restores the default printer, so the stored one can always be called without a
// test.
void TFConsultaCli::defineImprimeFicha(ImprimeFicha imprime) {
    imprimeFicha() = imprime ? std::move(imprime) : ImprimeFicha(imprimeFichaPadrao);
}

TFConsultaCli::TFConsultaCli(QWidget* parent) : QWidget(parent), painel_(new PainelPesqCli(this)) {
    setObjectName(QStringLiteral("TFConsultaCli"));
    setWindowTitle(QStringLiteral("Consulta de Clientes..."));
    // Qt deletes the screen once its close is accepted, so a pointer kept elsewhere must be a
    // guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    painel_->setLegendaGrade(QStringLiteral("F2 - Alterar cadastro do cliente"));
    painel_->setCidadeFechaLista(true);
    painel_->grid()->setAlternatingRowColors(true);

    auto* cabecalho = new QLabel(QStringLiteral("CONSULTA DE CLIENTES"), this);
    cabecalho->setObjectName(QStringLiteral("LblCabecalho"));
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    cabecalho->setFont(fonte);

    auto botao = [this](const char* nome, const QString& texto) {
        return BotaoTela(this, QString::fromLatin1(nome), texto);
    };
    BtListar = botao("cxButton1", QStringLiteral("&Listar clientes"));
    BtFicha = botao("cxButton2", QStringLiteral("&Ficha do cliente"));
    BtEnviarFicha = botao("cxButton3", QStringLiteral("Enviar ficha"));
    BtEmail = botao("cxButton4", QStringLiteral("E-mail"));
    BtWebsite = botao("cxButton5", QStringLiteral("Website"));
    BtEndereco = botao("cxButton6", QStringLiteral("Endereço"));
    BtSair = botao("cxButton7", QStringLiteral("&Sair"));

    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {BtListar, BtFicha, BtEnviarFicha, BtEmail, BtWebsite, BtEndereco})
        barra->addWidget(b);
    barra->addStretch(1);
    barra->addWidget(BtSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(painel_, 1);
    layout->addLayout(barra);
    setMinimumSize(940, 540);

    // Wraps the member call because an exception must not travel out of a slot into Qt's event
    // loop.
    auto liga = [this](QPushButton* b, void (TFConsultaCli::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { ErrorHandler::run([&] { (this->*acao)(); }, this); });
    };
    liga(BtListar, &TFConsultaCli::cxButton1Click);
    liga(BtFicha, &TFConsultaCli::cxButton2Click);
    liga(BtEnviarFicha, &TFConsultaCli::cxButton3Click);
    liga(BtEmail, &TFConsultaCli::cxButton4Click);
    liga(BtWebsite, &TFConsultaCli::cxButton5Click);
    liga(BtEndereco, &TFConsultaCli::cxButton6Click);
    connect(BtSair, &QPushButton::clicked, this, [this] { FechaTela(this); });

    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), painel_->grid());
    // F2 answers only while the grid itself has the focus, whereas Esc below works from any child
    // of the screen.
    f2->setContext(Qt::WidgetShortcut);
    connect(f2, &QShortcut::activated, this, [this] { ErrorHandler::run([this] { AlteraCadastro(); }, this); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { FechaTela(this); });
    ComportamentoForm::instala(this);
    setFocusProxy(painel_->conteudo());
}

// Queries the database again rather than using the values shown in the grid, so an e-mail or
// address changed since the search is picked up. Gives an empty client when none is selected.
ClienteConsultado TFConsultaCli::atual() const {
    if (!painel_->temCliente()) return {};
    return ClienteConsultado::le(FPrincipal->FbTrans, painel_->CODCLI());
}

void TFConsultaCli::cxButton1Click() {
    painel_->Listar();
}

// The code is copied first, so the later steps don't depend on the panel's selection. The registry
// is put into alteration before the code is typed in, and EdCodigoExit then stands in for the user
// leaving the code field.
void TFConsultaCli::AlteraCadastro() {
    if (!painel_->temCliente()) return;
    const int codCli = painel_->CODCLI();
    QPointer<TFCadCliente> cadastro;
    FPrincipal->OpcaoClick(cadastro);
    // A refused alteration still shows the client, read-only.
    cadastro->BtAlterarClick();
    // The guarded pointer becomes null if the registry was destroyed during BtAlterarClick.
    if (!cadastro) return;
    cadastro->edCodigo()->setText(QString::number(codCli));
    cadastro->EdCodigoExit();
}

void TFConsultaCli::cxButton2Click() {
    if (!painel_->temCliente()) return;
    const int codCli = painel_->CODCLI();
    // Asks for a preview and no PDF, so the default printer returns an empty path, which is
    // ignored here.
    imprimeFicha()(this, codCli, true, false);
}

void TFConsultaCli::cxButton3Click() {
    const ClienteConsultado cliente = atual();
    if (cliente.codCli == 0) return;
    if (!FPrincipal->PodePrepararEmail(this)) return;
    // The sheet is written now and checked before it is attached: a failure is
    // shown, never an older file of the same name sent in its place.
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);
    QString pdf;
    QString erro;
    // The exception's text is held back so that a thrown error and a missing or outdated file end
    // in the same message below.
    try {
        pdf = imprimeFicha()(this, cliente.codCli, false, true);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    const QFileInfo arquivo(pdf);
    if (!erro.isEmpty() || pdf.isEmpty() || !arquivo.isFile() || arquivo.lastModified() < inicio) {
        Messages::error(this, QString::fromUtf8("Não foi possível gerar a ficha do cliente em PDF.%1")
                                  .arg(erro.isEmpty() ? QString() : QStringLiteral("\r") + erro));
        return;
    }
    // The recipient is not filled in here, unlike in cxButton4Click, although the client's e-mail
    // has been read.
    MensagemPreparada m;
    m.corpo = QString::fromUtf8("Segue em anexo ficha de cadastro do cliente: ") + cliente.nome;
    m.assunto = QStringLiteral("Ficha de cadastro de cliente.");
    m.anexos = {arquivo.absoluteFilePath()};
    FPrincipal->CompoeEmail(this, m);
}

void TFConsultaCli::cxButton4Click() {
    const ClienteConsultado cliente = atual();
    if (cliente.codCli == 0) return;
    if (!FPrincipal->PodePrepararEmail(this)) return;
    MensagemPreparada m;
    m.para = cliente.email;
    FPrincipal->CompoeEmail(this, m);
}

void TFConsultaCli::cxButton5Click() {
    const ClienteConsultado cliente = atual();
    if (cliente.codCli == 0) return;
    // An address made only of spaces counts as not informed.
    if (cliente.homePage.trimmed().isEmpty()) {
        Messages::information(this, QString::fromUtf8("Site não informado no cadastro do cliente!"));
        return;
    }
    // Web addresses only ("http://" put in front of one typed without it), never
    // through a command line.
    if (!FPrincipal->FindAddress(cliente.homePage))
        Messages::information(this, QString::fromUtf8("Não foi possível abrir o site \"%1\" no navegador.")
                                        .arg(cliente.homePage.trimmed()));
}

void TFConsultaCli::cxButton6Click() {
    const ClienteConsultado cliente = atual();
    if (cliente.codCli == 0) return;
    // The map window lives on the stack and is destroyed when this method returns.
    TFLocalizaEndMapa mapa(this);
    mapa.MostraEndereco(TextoEnderecoMapa(cliente));
}

void TFConsultaCli::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Returning here keeps the user's search, which Limpa would otherwise clear.
    if (evento->spontaneous()) return;
    painel_->Limpa();
    ErrorHandler::run([this] { painel_->RecarregaListas(); }, this);
    // The callback reloads the lists without calling Limpa, so it picks up new entries without the
    // clearing done on show.
    AoAtivarFilha(this, [this] { ErrorHandler::run([this] { painel_->RecarregaListas(); }, this); });
}

} // namespace velmora
