/*
 * Shows the stored messages by box and starts the sending, receiving and connection test.
 * AbreEmails fills the grid from the local store, and a change of current row leads to
 * mostraAtual, which fills the header and body. Sending goes through the functions registered in
 * servicos() and runs on the GUI thread. Receiving and testing each run in a Trabalho on its own
 * thread, which touches the widgets only through queued calls. trabalho_ is the job the screen is
 * waiting for, while trabalhos_ also keeps stopped jobs until their threads are joined.
 */
#include "mail/TFEMails.h"

#include "core/Auxiliar.h"
#include "core/InstallRoot.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "mail/RecebeEmails.h"
#include "mail/TFVisualizaEmail.h"
#include "mail/VisorHtml.h"
#include "net/Curl.h"
#include "net/ErroRede.h"
#include "net/TesteConexaoPop3.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/Icones.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <thread>

namespace velmora {

namespace {

const QString kSemMensagens = QStringLiteral("Não foram encontradas novas mensagens no servidor.");
const QString kFalhaRecebimento = QStringLiteral(
    "Erro durante o processo de recebimento dos e-mails. Verifique suas configurações e tente novamente!");
const QString kFalhaExclusao = QStringLiteral(
    "Erro na tentativa de exclusão da mensagem. Favor entrar em contato com seu suporte técnico!");
const QString kSemRecurso = QStringLiteral("Recurso não disponível nesta versão.");

// Roles carried by the item in column 0, which stands for the whole row, so the other methods need
// no query for them. Only the body is left out: corpoDe reads it when it is wanted.
enum Papel { PapelOrdem = Qt::UserRole + 1, PapelTipo, PapelStatus, PapelDe, PapelTemAnexo, PapelTitulo };

// Needs the main window to exist: the pointer is not checked here.
PrincipalBase& principal() {
    return *FPrincipal;
}

// Auto-exclusive buttons with the same parent form one group, so checking one box unchecks the one
// before it.
QToolButton* itemNavegacao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

// A receiving run or a connection test on a thread of its own.
struct TFEMails::Trabalho {
    // The one part used from both sides while the thread runs: the GUI asks for the stop here and
    // the network code watches it.
    CancelamentoRede cancela;
    // Must be joined before the job is destroyed, since destroying a joinable std::thread ends the
    // program.
    std::thread thread;
    bool teste = false;
    // Chooses the closing text: a run that began with a sending says so in the status line.
    bool aposEnvio = false;
    // Results, read on the GUI thread after the thread ended.
    ResultadoRecebimento resultado;
    ResultadoTestePop3 resultadoTeste;
    // erroRede is the text shown to the user; detalhe goes to the error log.
    QString erroRede, detalhe;
    bool erroGravacao = false;
    QString erroOutro;
};

// One set shared by all instances and filled from outside. A function left empty is a valid state,
// which the callers test before the call.
ServicosEmail& TFEMails::servicos() {
    static ServicosEmail s;
    return s;
}

// Builds the account from the main window's settings at each call, so a job started after a change
// uses the new values. Called on the GUI thread, before the job's own thread starts.
ContaPop3 TFEMails::ContaPop3DaEstacao(const ContextoPrincipal& p) {
    ContaPop3 c;
    c.servidor = TiraEspacos(p.ServidorPop3);
    c.porta = QString::number(p.PortaPop);
    c.usuario = p.UsuarioEmail;
    c.senha = p.SenhaEmail;
    // The account's boxes store 0 when ticked.
    c.ssl = p.PopReqSsl == 0;
    // A number outside the range leaves the field at ContaPop3's own default instead of casting it
    // to a value the enum does not have.
    if (p.TlsPop >= 0 && p.TlsPop <= 3) c.tls = static_cast<ModoTlsPop>(p.TlsPop);
    if (p.PopMetodo >= 0 && p.PopMetodo <= 3) c.metodo = static_cast<MetodoSslPop>(p.PopMetodo);
    c.requerAutenticacao = p.PopReqAutenticacao == 0;
    // The kind of authentication is taken over only when authentication is asked for; otherwise
    // the default stays, whatever the setting holds.
    if (c.requerAutenticacao && p.TipoAutenticacaoPop >= 0 && p.TipoAutenticacaoPop <= 2)
        c.autenticacao = static_cast<AutenticacaoPop>(p.TipoAutenticacaoPop);
    // Without the key the path is an empty string.
    const QSettings ini(InstallRoot::file(QStringLiteral("Velmora.ini")), QSettings::IniFormat);
    c.arquivoCa = ini.value(QStringLiteral("Email/ArquivoCa")).toString();
    return c;
}

// Builds the widgets, the layout and the connections but reads no message; the first showEvent
// loads the inbox.
TFEMails::TFEMails(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TFEMails"));
    setWindowTitle(QStringLiteral("Gerenciador de e-mails Tarnwick..."));

    // Navigation.
    auto* nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("NavBar"));
    auto* navLayout = new QVBoxLayout(nav);
    auto* grupoEmail = new QLabel(QStringLiteral("E-mail"), nav);
    grupoEmail->setObjectName(QStringLiteral("NavBarGroupEmail"));
    NavBarItem1 = itemNavegacao(nav, "NavBarItem1", QStringLiteral("Caixa de Entrada"));
    NavBarItem2 = itemNavegacao(nav, "NavBarItem2", QStringLiteral("Caixa de Saída"));
    NavBarItem3 = itemNavegacao(nav, "NavBarItem3", QStringLiteral("Enviados"));
    auto* grupoTeste = new QLabel(QStringLiteral("Testar Conexão"), nav);
    NavBarTestar = itemNavegacao(nav, "NavBarTestar", QStringLiteral("Testar Conexão"));
    // It starts an action and selects no box, so a click must leave the checked box as it is.
    NavBarTestar->setCheckable(false);
    Calendario = new QCalendarWidget(nav);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    // Month and day names in Portuguese whatever the desktop's language; in the narrow
    // bar the days go by their initials ("dom." would be cut) and without week numbers.
    Calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendario->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    for (QWidget* w : std::initializer_list<QWidget*>{grupoEmail, NavBarItem1, NavBarItem2, NavBarItem3,
                                                      grupoTeste, NavBarTestar})
        navLayout->addWidget(w);
    navLayout->addStretch();
    navLayout->addWidget(Calendario);

    // Messages.
    GrpCaixa = new QLabel(this);
    GrpCaixa->setObjectName(QStringLiteral("GrpCaixa"));
    // The columns are date, subject, correspondent and the attachment icon, in the order in which
    // AbreEmails appends them.
    modelo_ = new QStandardItemModel(0, 4, this);
    GridEmails = new QTableView(this);
    GridEmails->setObjectName(QStringLiteral("GridEmails"));
    GridEmails->setModel(modelo_);
    GridEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridEmails->setSelectionMode(QAbstractItemView::SingleSelection);
    GridEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEmails->verticalHeader()->hide();
    // One line per message, the date and the addresses as wide as they are (long lists
    // cut), the subject taking the rest.
    AjustaGrade(GridEmails);
    GridEmails->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridEmails->setToolTip(QStringLiteral("Dê um duplo click aqui para visualizar tela cheia."));

    // Header of the current message.
    LblDe = new QLabel(this);
    LblDe->setObjectName(QStringLiteral("LblDe"));
    LblPara = new QLabel(this);
    LblPara->setObjectName(QStringLiteral("LblPara"));
    LblAssunto = new QLabel(this);
    LblAssunto->setObjectName(QStringLiteral("LblAssunto"));
    LblTotEmails = new QLabel(this);
    LblTotEmails->setObjectName(QStringLiteral("LblTotEmails"));
    BtAlterar = BotaoTela(this, QStringLiteral("BtAlterar"), QStringLiteral("&Alterar"));
    BtExcluir = BotaoTela(this, QStringLiteral("BtExcluir"), QStringLiteral("E&xcluir"));
    BtAnexos = BotaoTela(this, QStringLiteral("BtAnexos"), QStringLiteral("Anex&os"));
    BtEncaminhar = BotaoTela(this, QStringLiteral("BtEncaminhar"), QStringLiteral("Enca&minhar"));
    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("De:"), this), 0, 0);
    cabecalho->addWidget(LblDe, 0, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Para:"), this), 1, 0);
    cabecalho->addWidget(LblPara, 1, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Assunto:"), this), 2, 0);
    cabecalho->addWidget(LblAssunto, 2, 1);
    cabecalho->setColumnStretch(1, 1);
    auto* botoesMsg = new QHBoxLayout;
    botoesMsg->addWidget(LblTotEmails);
    botoesMsg->addStretch();
    for (QPushButton* b : {BtAlterar, BtExcluir, BtAnexos, BtEncaminhar})
        botoesMsg->addWidget(b);

    // Body.
    PilhaCorpo = new QStackedWidget(this);
    EdCorpo = new QTextEdit(this);
    EdCorpo->setObjectName(QStringLiteral("EdCorpo"));
    EdCorpo->setReadOnly(true);
    EdCorpo->setAcceptRichText(false);
    WebCorpo = new VisorHtml(this);
    WebCorpo->setObjectName(QStringLiteral("WebCorpo"));
    PilhaCorpo->addWidget(EdCorpo);
    PilhaCorpo->addWidget(WebCorpo);

    // Attachments.
    PnlAnexos = new QWidget(this);
    PnlAnexos->setObjectName(QStringLiteral("PnlAnexos"));
    GridAnexos = new QTableWidget(0, 2, PnlAnexos);
    GridAnexos->setObjectName(QStringLiteral("GridAnexos"));
    GridAnexos->setHorizontalHeaderLabels({QStringLiteral("Caminho do arquivo:"), QStringLiteral("Tam:")});
    GridAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAnexos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridAnexos->verticalHeader()->hide();
    BtProcessar = BotaoTela(PnlAnexos, QStringLiteral("BtProcessar"), QStringLiteral("&Processar arquivo"));
    auto* anexosLayout = new QVBoxLayout(PnlAnexos);
    anexosLayout->setContentsMargins(0, 0, 0, 0);
    anexosLayout->addWidget(GridAnexos);
    anexosLayout->addWidget(BtProcessar);
    // Stays hidden until Anexos finds rows to show, and mostraAtual hides it again with each
    // change of message.
    PnlAnexos->hide();

    // Status, progress, log and the main buttons.
    Panel7 = new QLabel(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    G = new QProgressBar(this);
    G->setObjectName(QStringLiteral("G"));
    G->setValue(0);
    LstLog = new QListWidget(this);
    LstLog->setObjectName(QStringLiteral("LstLog"));
    LstLog->setMaximumHeight(90);
    BtSair = BotaoTela(this, QStringLiteral("BtSair"), QStringLiteral("&Sair do gerenciador de E-mail   "));
    BtEnviarReceber = BotaoTela(this, QStringLiteral("BtEnviarReceber"),
                                QStringLiteral("&Enviar/Receber E-mails           "));
    auto* menu = new QMenu(BtEnviarReceber);
    menu->setObjectName(QStringLiteral("MenuEnviarReceber"));
    QAction* acEnviar = menu->addAction(QStringLiteral("Enviar"));
    QAction* acReceber = menu->addAction(QStringLiteral("Receber"));
    QAction* acConfig = menu->addAction(QStringLiteral("Configurações de E-mail"));
    acEnviar->setObjectName(QStringLiteral("AcEnviar"));
    acReceber->setObjectName(QStringLiteral("AcReceber"));
    acConfig->setObjectName(QStringLiteral("AcConfiguracoes"));
    auto* btMenu = new QToolButton(this);
    btMenu->setObjectName(QStringLiteral("BtMenuEnviarReceber"));
    btMenu->setArrowType(Qt::DownArrow);
    btMenu->setMenu(menu);
    btMenu->setPopupMode(QToolButton::InstantPopup);
    BtNovaMsg =
        BotaoTela(this, QStringLiteral("BtNovaMsg"), QStringLiteral("&Nova mensagem de E-mail         "));
    BtInterromper = BotaoTela(this, QStringLiteral("BtInterromper"), QStringLiteral("Interromper"));
    // Visible only while a job runs, from iniciaTrabalho to paraTrabalho.
    BtInterromper->hide();

    // The messages' side is a panel of its own, so that Tab reads the navigation
    // column first and then this side, as the eye does.
    auto* pnlMensagens = new QWidget(this);
    pnlMensagens->setObjectName(QStringLiteral("PnlMensagens"));
    auto* direita = new QVBoxLayout(pnlMensagens);
    direita->setContentsMargins(0, 0, 0, 0);
    direita->addWidget(GrpCaixa);
    direita->addWidget(GridEmails, 3);
    direita->addLayout(cabecalho);
    direita->addLayout(botoesMsg);
    direita->addWidget(PilhaCorpo, 2);
    direita->addWidget(PnlAnexos, 1);
    auto* corpo = new QHBoxLayout;
    nav->setFixedWidth(260);
    corpo->addWidget(nav);
    corpo->addWidget(pnlMensagens, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(BtSair);
    rodape->addWidget(BtEnviarReceber);
    rodape->addWidget(btMenu);
    rodape->addWidget(BtNovaMsg);
    rodape->addWidget(BtInterromper);
    rodape->addWidget(G, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    layout->addWidget(LstLog);
    layout->addWidget(Panel7);
    layout->addLayout(rodape);

    connect(NavBarItem1, &QToolButton::clicked, this, &TFEMails::NavBarItem1Click);
    connect(NavBarItem2, &QToolButton::clicked, this, &TFEMails::NavBarItem2Click);
    connect(NavBarItem3, &QToolButton::clicked, this, &TFEMails::NavBarItem3Click);
    connect(NavBarTestar, &QToolButton::clicked, this, &TFEMails::TestarConexao);
    // Has to come after setModel, which gives the view a new selection model; another setModel
    // later would leave this connection on the old one.
    connect(GridEmails->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostraAtual(); });
    connect(GridEmails, &QTableView::doubleClicked, this, &TFEMails::VisualizaTelaCheia);
    connect(BtExcluir, &QPushButton::clicked, this, &TFEMails::Excluir);
    connect(BtAnexos, &QPushButton::clicked, this, &TFEMails::Anexos);
    connect(BtAlterar, &QPushButton::clicked, this, &TFEMails::Alterar);
    connect(BtEncaminhar, &QPushButton::clicked, this, &TFEMails::Encaminhar);
    connect(BtProcessar, &QPushButton::clicked, this, &TFEMails::ProcessarArquivo);
    connect(GridAnexos, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { AbreAnexo(linha); });
    connect(BtSair, &QPushButton::clicked, this, [this] { FechaTela(this); });
    connect(BtEnviarReceber, &QPushButton::clicked, this, &TFEMails::EnviarReceber);
    connect(acEnviar, &QAction::triggered, this, &TFEMails::Enviar);
    connect(acReceber, &QAction::triggered, this, &TFEMails::Receber);
    connect(acConfig, &QAction::triggered, this, &TFEMails::Configuracoes);
    connect(BtNovaMsg, &QPushButton::clicked, this, &TFEMails::NovaMensagem);
    connect(BtInterromper, &QPushButton::clicked, this, &TFEMails::Interromper);
    ComportamentoForm::ordenaFoco(this);
}

TFEMails::~TFEMails() {
    // Stopped at once; the results on their way are dropped with the screen.
    for (const auto& t : trabalhos_)
        t->cancela.pede();
    // Every job is asked to stop before the first is waited for, so the waits overlap instead of
    // adding up. The threads post their results to this object and therefore must end before it
    // does.
    for (const auto& t : trabalhos_)
        if (t->thread.joinable()) t->thread.join();
    // A job stopped by Interromper has already given its cursor back; only one still current has
    // an override left to undo.
    if (trabalho_) QApplication::restoreOverrideCursor();
}

void TFEMails::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A show event comes again when the window is restored, and the box and the selection must not
    // be reset then.
    if (mostrado_) return;
    mostrado_ = true;
    Calendario->setSelectedDate(QDate::currentDate());
    LblPara->clear();
    NavBarItem1Click();
    GridEmails->setFocus();
    // The manager works maximised; coming back to it shows what changed meanwhile (a
    // message queued by another screen), on the same message.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Only a screen placed in the main window's MDI area has this parent; shown in another
        // way, it skips the maximising and the refresh.
        sub->showMaximized();
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* ativa) {
                // The signal comes for each window of the area. While a job runs the list is left
                // alone.
                if (ativa != sub || trabalho_) return;
                if (!sub->isMaximized()) sub->showMaximized();
                Calendario->setSelectedDate(QDate::currentDate());
                Reabre();
            });
    }
}

void TFEMails::keyPressEvent(QKeyEvent* e) {
    // Delete counts only with the focus in the grid, so that the key pressed in another field
    // never offers to erase a message.
    if (e->key() == Qt::Key_Delete && GridEmails->hasFocus()) {
        Excluir();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returns 0 when no row is current, which the callers take as "no message". Column 0 is read
// whichever column was clicked, because only its item carries the number.
int TFEMails::ordemAtual() const {
    const QModelIndex i = GridEmails->currentIndex();
    return i.isValid() ? modelo_->index(i.row(), 0).data(PapelOrdem).toInt() : 0;
}

// Loads one box: tipo "R" for received, "E" for outgoing messages; an empty status takes them
// whatever their status. Both values are kept so that Reabre can repeat the same query. It ends
// with the first row current, or with the message panel emptied when the box has no rows.
void TFEMails::AbreEmails(const QString& tipo, const QString& status) {
    tipo_ = tipo;
    statusCaixa_ = status;
    PrincipalBase& p = principal();
    Transaction& tr = p.FbTransLoc;
    tr.ensureStarted();
    // The status condition and its parameter are added under the same test, so the query never
    // gets a value for a parameter its text lacks.
    Query q(tr, QStringLiteral("SELECT ORDEM, DTEMAIL, TITULOEMAIL, TIPO, EMAILDE, TEMANEXO, STATUS "
                               "FROM TBEMAILS WHERE TIPO=:TIPO") +
                    (status.isEmpty() ? QString() : QStringLiteral(" AND STATUS=:STATUS")) +
                    QStringLiteral(" ORDER BY ORDEM DESC"));
    q.setParam(QStringLiteral("TIPO"), tipo);
    if (!status.isEmpty()) q.setParam(QStringLiteral("STATUS"), status);
    q.open();
    // Only the rows go. clear() would also drop the columns and their headers.
    modelo_->removeRows(0, modelo_->rowCount());
    const QIcon clipe = IconeDoTema(QStringLiteral("mail-attachment"));
    for (; !q.eof(); q.next()) {
        auto* data =
            new QStandardItem(q["DTEMAIL"].asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        data->setData(q["ORDEM"].asInt(), PapelOrdem);
        data->setData(q["TIPO"].asText(), PapelTipo);
        data->setData(q["STATUS"].asText(), PapelStatus);
        data->setData(q["EMAILDE"].asText(), PapelDe);
        data->setData(q["TEMANEXO"].asText(), PapelTemAnexo);
        data->setData(q["TITULOEMAIL"].asText(), PapelTitulo);
        auto* anexo = new QStandardItem;
        if (q["TEMANEXO"].asText() == QStringLiteral("S")) {
            anexo->setIcon(clipe);
            anexo->setData(QStringLiteral("S"), PapelTemAnexo);
        }
        modelo_->appendRow({data, new QStandardItem(q["TITULOEMAIL"].asText()),
                            new QStandardItem(q["EMAILDE"].asText()), anexo});
    }
    q.close();
    tr.commitRetaining();
    // EMAILDE holds the other party in both directions: the sender of a received message, the
    // recipients of an outgoing one. The heading changes with the box to say which.
    const QString terceira = tipo == QStringLiteral("R") ? QStringLiteral("De:") : QStringLiteral("Para:");
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Data:"), QStringLiteral("Assunto:"), terceira, {}});
    LblTotEmails->setText(QStringLiteral("Total  de E-mails: %1").arg(modelo_->rowCount()));
    // Making the first row current fires currentRowChanged, which calls mostraAtual. An empty box
    // fires nothing for a new row, so the panel is cleared by a direct call.
    if (modelo_->rowCount() > 0)
        GridEmails->setCurrentIndex(modelo_->index(0, 0));
    else
        mostraAtual();
}

// Reloads the same box and goes back to the same message. The number has to be read before
// AbreEmails empties the grid; row positions would not do, as new messages enter at the top.
void TFEMails::Reabre() {
    const int ordem = ordemAtual();
    AbreEmails(tipo_, statusCaixa_);
    // If the message is no longer in the box, as after a deletion, no row matches and the first
    // one stays current.
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (modelo_->index(i, 0).data(PapelOrdem).toInt() == ordem) {
            GridEmails->setCurrentIndex(modelo_->index(i, 0));
            break;
        }
}

// Also called from code, at the first show and after a run, hence the setChecked. That call does
// not emit clicked, so it cannot lead back here.
void TFEMails::NavBarItem1Click() {
    NavBarItem1->setChecked(true);
    TpCaixaSelecionada = 1;
    GrpCaixa->setText(QStringLiteral("E-mails Recebidos"));
    AbreEmails(QStringLiteral("R"));
}

// The outbox holds outgoing messages still pending, status "P".
void TFEMails::NavBarItem2Click() {
    NavBarItem2->setChecked(true);
    TpCaixaSelecionada = 2;
    GrpCaixa->setText(QStringLiteral("Caixa de saída"));
    AbreEmails(QStringLiteral("E"), QStringLiteral("P"));
}

// The first "E" is the type, outgoing; the second is the status, sent. A message moves here from
// the outbox when its status changes from "P" to "E".
void TFEMails::NavBarItem3Click() {
    NavBarItem3->setChecked(true);
    TpCaixaSelecionada = 3;
    GrpCaixa->setText(QStringLiteral("E-mails Enviados"));
    AbreEmails(QStringLiteral("E"), QStringLiteral("E"));
}

// Follows the current row, so it runs on a click, on a key and on a reload. The attachments panel
// is hidden first because its rows belong to the message shown before.
void TFEMails::mostraAtual() {
    PnlAnexos->hide();
    const QModelIndex i = GridEmails->currentIndex();
    if (!i.isValid()) {
        LblDe->clear();
        LblPara->clear();
        LblAssunto->clear();
        EdCorpo->clear();
        WebCorpo->clear();
        PilhaCorpo->setCurrentWidget(EdCorpo);
        return;
    }
    const QModelIndex c = modelo_->index(i.row(), 0);
    PrincipalBase& p = principal();
    // The store keeps only the other party's address. The workstation's own sending address fills
    // the opposite label, so it is the current setting and not the one in use when the message was
    // stored.
    if (c.data(PapelTipo).toString() != QStringLiteral("E")) {
        LblDe->setText(c.data(PapelDe).toString());
        LblPara->setText(p.EmailEnvioAcbr);
    } else {
        LblDe->setText(p.EmailEnvioAcbr);
        LblPara->setText(c.data(PapelDe).toString());
    }
    LblAssunto->setText(c.data(PapelTitulo).toString());
    const QString corpo = corpoDe(c.data(PapelOrdem).toInt());
    // Upper-casing makes "<html>" and "<HTML>" count alike; the body's text alone decides the page
    // shown.
    if (corpo.toUpper().contains(QStringLiteral("HTML"))) {
        WebCorpo->mostraHtml(corpo);
        PilhaCorpo->setCurrentWidget(WebCorpo);
    } else {
        EdCorpo->setPlainText(corpo);
        PilhaCorpo->setCurrentWidget(EdCorpo);
    }
}

// Lists the current message's attachments on request. The flag loaded with the row spares a query
// for messages that have none, and the panel opens only if rows were found.
void TFEMails::Anexos() {
    const QModelIndex i = GridEmails->currentIndex();
    if (!i.isValid()) return;
    const QModelIndex c = modelo_->index(i.row(), 0);
    GridAnexos->setRowCount(0);
    if (c.data(PapelTemAnexo).toString() != QStringLiteral("S")) return;
    Transaction& tr = principal().FbTransLoc;
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT * FROM TBANEXOSEMAIL WHERE ORDEM=:ORDEM ORDER BY ORDEMANEXO"));
    q.setParam(QStringLiteral("ORDEM"), c.data(PapelOrdem).toInt());
    q.open();
    for (; !q.eof(); q.next()) {
        const int linha = GridAnexos->rowCount();
        GridAnexos->insertRow(linha);
        auto* nome = new QTableWidgetItem(q["NOMEARQVIEW"].asText());
        // The cell shows the sender's name for the file while the real path travels in UserRole.
        // AbreAnexo and ProcessarArquivo take the path from there, never from the visible text.
        nome->setData(Qt::UserRole, q["CAMINHOARQUIVO"].asText());
        nome->setToolTip(q["CAMINHOARQUIVO"].asText());
        GridAnexos->setItem(linha, 0, nome);
        // A null size leaves the cell blank, so it is not mistaken for an empty file of 0 bytes.
        auto* tam = new QTableWidgetItem(q["TAMANHOARQ"].isNull() ? QString() : q["TAMANHOARQ"].asText());
        tam->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridAnexos->setItem(linha, 1, tam);
    }
    q.close();
    tr.commitRetaining();
    if (GridAnexos->rowCount() > 0) {
        GridAnexos->setCurrentCell(0, 0);
        PnlAnexos->show();
    }
}

void TFEMails::AbreAnexo(int linha) {
    // Null for a row outside the grid; otherwise the item that carries the path.
    QTableWidgetItem* item = GridAnexos->item(linha, 0);
    if (!item) return;
    // The desktop's own program for the file's type; never a command line.
    QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
}

void TFEMails::ProcessarArquivo() {
    // With no current row currentRow() is -1 and item() gives null.
    QTableWidgetItem* item = GridAnexos->item(GridAnexos->currentRow(), 0);
    if (!item) return;
    // Only the file name is tested, without its folders, and in capitals so that "pedido.tqk"
    // matches ".TQK".
    const QString nome = QFileInfo(item->data(Qt::UserRole).toString()).fileName().toUpper();
    if (!nome.contains(QStringLiteral(".TQK")) && !nome.contains(QStringLiteral(".TQV")))
        Messages::information(
            this,
            QStringLiteral("Arquivo não pode ser processado \rpois não contém dados do arquivo do VQx!"));
}

// Asks first, then deletes and commits at once. On a database error the transaction is rolled
// back, the user sees a fixed sentence and the technical text goes to the log.
void TFEMails::Excluir() {
    const int ordem = ordemAtual();
    if (ordem == 0) return;
    if (!Messages::question(this, QStringLiteral("Deseja mesmo exlcluir a mensagem?"),
                            QStringLiteral("Confirmação!"))) {
        GridEmails->setFocus();
        return;
    }
    Transaction& tr = principal().FbTransLoc;
    try {
        tr.ensureStarted();
        Query q(tr, QStringLiteral("DELETE FROM TBEMAILS WHERE ORDEM=:ORDEM"));
        q.setParam(QStringLiteral("ORDEM"), ordem);
        q.exec();
        tr.commitRetaining();
    } catch (const DbError& e) {
        // A second error from the rollback is swallowed so that the user is still told about the
        // first.
        try {
            tr.rollbackRetaining();
        } catch (...) {
        }
        Messages::error(this, kFalhaExclusao, QStringLiteral("Erro!"));
        ErrorHandler::log(e.message(), {}, this);
        return;
    }
    // The deleted number matches no row any more, so the reload leaves the first message current.
    Reabre();
    GridEmails->setFocus();
}

void TFEMails::semRecurso() {
    Messages::information(this, kSemRecurso);
}

// Tag 0 is a blank message, so the message number passed with it is 0 too.
void TFEMails::NovaMensagem() {
    if (!servicos().compoe) return semRecurso();
    servicos().compoe(this, 0, 0);
}

// Opens the compose dialog on the current message, but only if it has the given type. In a box of
// the other type the button silently does nothing.
void TFEMails::compoeAtual(const QString& tipo, int tag) {
    const QModelIndex i = GridEmails->currentIndex();
    if (!i.isValid()) return;
    const QModelIndex c = modelo_->index(i.row(), 0);
    // Every stored message has STATUS "P" until it is sent.
    if (c.data(PapelTipo).toString() != tipo || c.data(PapelStatus).toString() != QStringLiteral("P")) return;
    if (!servicos().compoe) return semRecurso();
    servicos().compoe(this, tag, c.data(PapelOrdem).toInt());
}

// Type "E" with status "P" means only a message still in the outbox can be altered; one already
// sent has status "E" and is refused.
void TFEMails::Alterar() {
    compoeAtual(QStringLiteral("E"), 1);
}

// Received messages are stored with status "P", so they pass the status test in compoeAtual.
void TFEMails::Encaminhar() {
    compoeAtual(QStringLiteral("R"), 2);
}

// Reads a single body when it is needed, which keeps large texts out of the list query. A message
// no longer in the store gives an empty text.
QString TFEMails::corpoDe(int ordem) {
    Transaction& tr = principal().FbTransLoc;
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT CORPOMSG FROM TBEMAILS WHERE ORDEM=:ORDEM"));
    q.setParam(QStringLiteral("ORDEM"), ordem);
    q.open();
    QString corpo = q.eof() ? QString() : q.field(0).asText();
    q.close();
    tr.commitRetaining();
    return corpo;
}

void TFEMails::VisualizaTelaCheia() {
    const int ordem = ordemAtual();
    if (ordem == 0 || !FPrincipal) return;
    const QString corpo = corpoDe(ordem);
    // Filled only when it is made; an open viewer is just brought forward.
    bool aberta = false;
    // The search has to come before OpcaoClick: afterwards a viewer would be found whether it had
    // just been made or was there already.
    for (QMdiSubWindow* sub : FPrincipal->areaFilhas()->subWindowList())
        if (qobject_cast<TFVisualizaEmail*>(sub->widget())) aberta = true;
    QPointer<TFVisualizaEmail> visor;
    FPrincipal->OpcaoClick(visor);
    if (!aberta && visor) {
        visor->mostra(corpo);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(visor->parentWidget())) sub->showMaximized();
    }
}

void TFEMails::status(const QString& texto) {
    Panel7->setText(texto);
}

// Reports a step of a sending, which blocks the event loop, so pending events are processed here.
// User input is left out and waits: a click must not start a second operation in the middle of the
// first.
void TFEMails::mostraProgresso(const QString& texto, int valor, int maximo) {
    status(texto);
    // The maximum goes first because QProgressBar ignores a value beyond its range: step 12 would
    // be lost while the maximum was still 5 from a receiving run.
    G->setMaximum(maximo);
    G->setValue(valor);
    // The sending runs on this thread: the window shows each step as it comes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFEMails::acrescentaProtocolo(const QString& linha) {
    LstLog->addItem(linha);
}

// Makes t the current job and puts the screen into its busy state. It is called before the thread
// starts, so the job is already known when the first queued call arrives. paraTrabalho undoes it,
// once for each call, since override cursors are stacked.
void TFEMails::iniciaTrabalho(const std::shared_ptr<Trabalho>& t) {
    trabalho_ = t;
    trabalhos_.push_back(t);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    BtEnviarReceber->setEnabled(false);
    NavBarTestar->setEnabled(false);
    BtInterromper->show();
}

// Frees the screen only; it neither stops the thread nor waits for it. The job stays in trabalhos_
// until encerraTrabalho joins it.
void TFEMails::paraTrabalho() {
    trabalho_.reset();
    QApplication::restoreOverrideCursor();
    BtEnviarReceber->setEnabled(true);
    NavBarTestar->setEnabled(true);
    BtInterromper->hide();
}

// Joins the thread, forgets the job and tells whether its result is still wanted. The queued call
// that leads here is the last thing the thread does, so the join is short.
bool TFEMails::encerraTrabalho(const std::shared_ptr<Trabalho>& t) {
    if (t->thread.joinable()) t->thread.join();
    std::erase(trabalhos_, t);
    // A stopped job reports nothing.
    if (t != trabalho_) return false;
    paraTrabalho();
    return true;
}

// Gives the screen back at once, without waiting for the network. The thread ends in its own time
// and its final call still reaches encerraTrabalho, which joins it and returns false. A new job
// may start meanwhile, with both in trabalhos_.
void TFEMails::Interromper() {
    if (!trabalho_) return;
    trabalho_->cancela.pede();
    paraTrabalho();
    status(QStringLiteral("Operação interrompida."));
    G->setValue(0);
}

// Sends on this thread and returns when the run is over. False from the service means the failure
// has already been told, so nothing is added here and the protocol lines stay for reading.
void TFEMails::Enviar() {
    if (trabalho_) return;
    if (!servicos().enviaPendentes) return semRecurso();
    if (!servicos().enviaPendentes(this)) return;
    status(QStringLiteral("Envio finalizado com sucesso!"));
    LstLog->clear();
    G->setValue(0);
    NavBarItem1Click();
}

void TFEMails::Receber() {
    recebe(false);
}

void TFEMails::EnviarReceber() {
    // A sending that fails ends the whole operation here, and the receiving does not start.
    if (trabalho_) return;
    // Without the sending at hand the run only receives.
    if (servicos().enviaPendentes && !servicos().enviaPendentes(this)) return;
    recebe(true);
}

// Starts a receiving run and returns at once; terminaRecebimento finishes it. Refuses to start
// while another job is current.
void TFEMails::recebe(bool aposEnvio) {
    if (trabalho_) return;
    PrincipalBase& p = principal();
    auto t = std::make_shared<Trabalho>();
    t->aposEnvio = aposEnvio;
    LstLog->clear();
    G->setValue(0);
    iniciaTrabalho(t);
    // The settings are copied here, on the GUI thread, so that the worker never reads the main
    // window while the user may be changing it.
    const ContaPop3 conta = ContaPop3DaEstacao(p);
    const QString banco = p.FbLocal.name();
    // As with the account's boxes, 0 is the ticked state: messages stored by the run are then
    // deleted on the server.
    const bool apaga = p.LimpaEmailServ == 0;
    const QString pasta = InstallRoot::file(QStringLiteral("EMAILS/ANEXOSREC"));
    // Brings f to the GUI thread, where widgets may be touched. The test runs when the call is
    // delivered, not when it is posted, so a text already queued at the moment of a stop is
    // dropped too.
    const auto naTela = [this, t](std::function<void()> f) {
        // A stopped run reports nothing more.
        QMetaObject::invokeMethod(
            this,
            [this, t, f] {
                if (trabalho_ == t) f();
            },
            Qt::QueuedConnection);
    };
    // The lambda's copy of t shares ownership, so the job outlives a stop. trabalhos_ holds it as
    // well until the join, so the thread is not left to destroy its own std::thread.
    t->thread = std::thread([this, t, conta, banco, apaga, pasta, naTela] {
        RecebeEmails r(banco, conta, apaga, pasta);
        r.status = [this, naTela](const QString& s) { naTela([this, s] { status(s); }); };
        r.protocolo = [this, naTela](const QString& s) { naTela([this, s] { LstLog->addItem(s); }); };
        r.progresso = [this, naTela](int atual, int total) {
            naTela([this, atual, total] {
                G->setMaximum(total);
                G->setValue(atual);
            });
        };
        // An exception leaving the thread's function would end the program, so failures are turned
        // into fields of the job and told later by terminaRecebimento.
        try {
            t->resultado = r.executa(&t->cancela);
        } catch (const ErroRede& e) {
            t->erroRede = e.texto();
            t->detalhe = e.detalhe();
        } catch (const ErroGravacaoEmail& e) {
            t->erroGravacao = true;
            t->detalhe = e.detalhe();
        } catch (const std::exception& e) {
            t->erroOutro = QString::fromUtf8(e.what());
        }
        // The screen waits for this thread before it goes away.
        QMetaObject::invokeMethod(
            this, [this, t] { terminaRecebimento(t); }, Qt::QueuedConnection);
    });
}

// Runs on the GUI thread after the worker's last call. Once the thread is joined, the job's fields
// can be read without a lock. The failures are tested before the counts, because after an
// exception resultado still holds its zeros and would read as an empty mailbox.
void TFEMails::terminaRecebimento(const std::shared_ptr<Trabalho>& t) {
    if (!encerraTrabalho(t)) return;
    if (!t->detalhe.isEmpty()) ErrorHandler::log(t->detalhe, {}, this);
    if (!t->erroRede.isEmpty()) {
        status(QString());
        Messages::plain(this, t->erroRede);
    } else if (t->erroGravacao) {
        status(QString());
        Messages::error(this, kFalhaRecebimento, QStringLiteral("Erro."));
    } else if (!t->erroOutro.isEmpty()) {
        status(QString());
        ErrorHandler::report(t->erroOutro, {}, this);
    } else if (t->resultado.noServidor == 0) {
        status(t->aposEnvio ? kSemMensagens + QStringLiteral("   -    Enviar/Receber finalizado!")
                            : kSemMensagens);
    } else {
        status(t->aposEnvio ? QStringLiteral("Enviar/Receber finalizado!")
                            : QStringLiteral("Recebimento finalizado com sucesso!"));
    }
    LstLog->clear();
    G->setValue(0);
    // Reloaded after a failure as well, since messages stored before it are kept and should be
    // seen.
    NavBarItem1Click();
}

// Uses the same job mechanism as the receiving, so the two exclude each other and Interromper
// stops either one.
void TFEMails::TestarConexao() {
    if (trabalho_) return;
    auto t = std::make_shared<Trabalho>();
    t->teste = true;
    iniciaTrabalho(t);
    const ContaPop3 conta = ContaPop3DaEstacao(principal());
    t->thread = std::thread([this, t, conta] {
        try {
            t->resultadoTeste = TestaConexaoPop3(conta, &t->cancela);
        } catch (const std::exception& e) {
            // The exception's text takes the place of the test's own, so terminaTeste shows both
            // in the same way.
            t->resultadoTeste.texto = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this, t] { terminaTeste(t); }, Qt::QueuedConnection);
    });
}

// Shows the outcome in a box and leaves the list as it is, for a test changes nothing in the
// store.
void TFEMails::terminaTeste(const std::shared_ptr<Trabalho>& t) {
    if (!encerraTrabalho(t)) return;
    const ResultadoTestePop3& r = t->resultadoTeste;
    if (!r.detalhe.isEmpty()) ErrorHandler::log(r.detalhe, {}, this);
    // A test that ended as cancelled needs no box; its detail, if there was one, has been logged
    // by now.
    if (r.cancelado) return;
    Messages::plain(this, r.texto);
}

// The user's permission is checked before the screen is looked up. The screen is found by name
// through the main window, so this class does not depend on it, and a name without a factory gives
// the notice for an unavailable feature.
void TFEMails::Configuracoes() {
    PrincipalBase& p = principal();
    if (!p.OpcaoUsuario(QStringLiteral("06.01.01"))) {
        Messages::information(this, QStringLiteral("Usuário não habilitado para este tipo de operação!"));
        return;
    }
    const PrincipalBase::Fabrica fabrica = p.fabricaDaTela(QStringLiteral("TFConfiguracoes"));
    if (!fabrica) return semRecurso();
    // Set before the factory runs, so the value is in place while the screen is being made.
    p.OrigemConfig = 2;
    // Owned here: exec() blocks until the dialog closes, and the screen is destroyed on return.
    std::unique_ptr<QWidget> tela(fabrica());
    if (auto* dialogo = qobject_cast<QDialog*>(tela.get())) dialogo->exec();
}

} // namespace velmora
