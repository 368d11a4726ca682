/*
 * Builds a modal, tabbed settings dialog that edits a configuration row in each of two databases,
 * the main one and the terminal's local one. Small builder methods make the controls and register
 * a binding per column, with one function that shows a value and one that reads it back. carrega
 * fills the controls through these bindings, valores turns them into column values again, and
 * gravaLinha writes them when the user applies. The pages must therefore be built before loading.
 * A POP connection test runs on a thread of its own and returns its result through a queued call.
 */
#include "shell/TFConfiguracoes.h"

#include "core/InstallRoot.h"
#include "core/Secrets.h"
#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "net/Curl.h"
#include "net/TesteConexaoPop3.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/LarguraCampos.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSettings>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <thread>

namespace velmora {

namespace {

// The real test, on the dialog's worker thread.
ResultadoTestePop3 testaPopNaRede(const ParametrosTestePop& p, CancelamentoRede& cancela) {
    // This runs away from the dialog's thread, so it works from the parameters copied beforehand
    // and touches no widget.
    ContaPop3 conta;
    conta.servidor = p.host;
    conta.porta = p.porta;
    conta.usuario = p.usuario;
    conta.senha = p.senha;
    conta.ssl = p.ssl;
    // A list left without a choice (a row saved before the column existed) takes the
    // client's default; the kind of login matters only when the box asks for one.
    if (p.metodoSsl >= 0 && p.metodoSsl <= 3) conta.metodo = static_cast<MetodoSslPop>(p.metodoSsl);
    // The number is a list position, and -1 means nothing was chosen. The range test keeps such a
    // value, or one outside the four entries, from being cast to a mode that does not exist.
    if (p.modoTls >= 0 && p.modoTls <= 3) conta.tls = static_cast<ModoTlsPop>(p.modoTls);
    conta.requerAutenticacao = p.autenticacao;
    if (p.autenticacao && p.tipoAutenticacao >= 0 && p.tipoAutenticacao <= 2)
        conta.autenticacao = static_cast<AutenticacaoPop>(p.tipoAutenticacao);
    // Servers whose certificate chains to a private authority name it here.
    const QSettings ini(InstallRoot::file("Velmora.ini"), QSettings::IniFormat);
    // Without the key in the ini file the value is an empty string.
    conta.arquivoCa = ini.value("Email/ArquivoCa").toString();
    // The caller's cancellation object is passed on by address, so a request made in the dialog's
    // thread reaches the test while it is running.
    return TestaConexaoPop3(conta, &cancela);
}

// Returns an empty text when the user cancels, which escolheImagem takes as "keep the present
// path".
QString escolheNoDialogo(QWidget* pai, const QString& pasta) {
    QFileDialog dialogo(pai, QStringLiteral("Selecione a imagem"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters({QStringLiteral("Imagens (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.gif "
                                           "*.GIF *.ico *.ICO)"),
                            QStringLiteral("Todos os arquivos (*)")});
    if (!pasta.isEmpty()) dialogo.setDirectory(pasta);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace

// A replaceable function: TestaConexaoPop copies it before starting the thread, so assigning
// another one affects the next test and not the one in progress. An empty function makes the test
// report kFalhouPop.
std::function<ResultadoTestePop3(const ParametrosTestePop&, CancelamentoRede&)> TFConfiguracoes::TestadorPop =
    testaPopNaRede;
// Also replaceable. An empty function behaves like a cancelled choice, since escolheImagem tests
// it before calling.
std::function<QString(QWidget*, const QString&)> TFConfiguracoes::EscolheArquivoImagem = escolheNoDialogo;

namespace {

const QString kNaoHabilitado = QStringLiteral("Usuário não habilitado para este tipo de operação!");
// terminaTeste compares a failed result with this exact text: a match is shown as a warning, any
// other text as an error. Changing the wording changes that choice for a tester that returns the
// old one.
const QString kFalhouPop = QStringLiteral("DESCONECTADO> Teste de conexão \"POP\" FALHOU!");
const QString kFalhaGravacao = QStringLiteral("Problemas na atualização dos dados.");
// Used when the main row was already committed and the local commit failed, so the user knows that
// half of the settings was kept.
const QString kFalhaLocal =
    QStringLiteral("Problemas na atualização dos dados.\rAs configurações da empresa (banco principal) "
                   "foram salvas, mas as configurações deste terminal (banco local) NÃO foram salvas.\r"
                   "Confira os dados e aplique novamente.");
// Shown as a placeholder, so it is not part of the edit's text and cannot be saved as a password.
const QString kSenhaGravada = QStringLiteral("(senha gravada: digite para trocar)");

// A plain enum, because texto takes the letter case as an int.
enum Caixa { Livre = 0, Maiuscula = 1, Minuscula = 2 };

// The order observation is printed as typed, in capitals.
class MemoMaiusculo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Two kinds of text go on unchanged: text already equal to its capitals, and text whose
    // capitals have another length, such as "ß", which would become "SS". Anything else is sent on
    // as a new event with the capitals in it.
    void keyPressEvent(QKeyEvent* e) override {
        const QString maiusculo = e->text().toUpper();
        if (maiusculo == e->text() || maiusculo.size() != e->text().size()) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        // Only the text differs; key, modifiers and repeat data are kept, so the base class still
        // recognises the same key stroke.
        QKeyEvent trocado(e->type(), e->key(), e->modifiers(), maiusculo, e->isAutoRepeat(), e->count());
        QPlainTextEdit::keyPressEvent(&trocado);
        // Qt looks at the original event to decide whether the key goes on to the parent, so the
        // answer given to the replacement is copied back.
        e->setAccepted(trocado.isAccepted());
    }
    // Pasted and dropped text does not pass through keyPressEvent, so it is capitalised here. Only
    // the plain text is carried over from the source.
    void insertFromMimeData(const QMimeData* origem) override {
        QMimeData maiusculo;
        maiusculo.setText(origem->text().toUpper());
        QPlainTextEdit::insertFromMimeData(&maiusculo);
    }
};

// Every use of the main window goes through this check. Without a main window the dialog has no
// transactions to work on, so it stops with a logic error instead of using a null pointer.
PrincipalBase& principal() {
    if (!FPrincipal) throw std::logic_error("TFConfiguracoes sem janela principal.");
    return *FPrincipal;
}

// Undoing after a failed write: the write's own error is the one worth reporting.
void desfaz(Transaction& tr) {
    // Rollback errors are swallowed so that they cannot replace the error already on its way to
    // the caller. An inactive transaction is left alone, and the retaining form keeps an active
    // one open for further use.
    try {
        if (tr.active()) tr.rollbackRetaining();
    } catch (const std::exception&) {
    }
}

// The new widget has no parent yet; the tab widget or scroll area that receives it becomes its
// owner. Setting the layout also makes the widget the parent of the controls placed in that
// layout.
QWidget* comLayout(QLayout* layout) {
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

QLabel* nota(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    return l;
}

// The help quotes captions and list entries of the e-mail pages, for example "Porta POP" and
// utUseImplicitTLS. Renaming one of those on a page means changing it here as well.
QString textoAjuda() {
    return QStringLiteral(
        "ANEXOS RECUSADOS PELOS SERVIÇOS DE E-MAIL DA INTERNET\n"
        "\n"
        "Os serviços de e-mail mais usados (Gmail, Outlook.com/Hotmail, Yahoo e outros) recusam "
        "mensagens com anexos executáveis ou de script, mesmo dentro de arquivos compactados: "
        ".ade, .adp, .bat, .chm, .cmd, .com, .cpl, .dll, .exe, .hta, .ins, .isp, .jar, .js, .jse, "
        ".lib, .lnk, .mde, .msc, .msi, .msp, .mst, .pif, .scr, .sct, .shb, .sys, .vb, .vbe, .vbs, "
        ".vxd, .wsc, .wsf e .wsh.\n"
        "O tamanho total da mensagem também é limitado: 25 MB no Gmail e no Yahoo, 20 MB no "
        "Outlook.com/Hotmail (os anexos crescem cerca de um terço ao serem enviados). Pedidos em PDF "
        "ficam bem abaixo desses limites; arquivos maiores devem ser enviados por outro meio.\n"
        "\n"
        "CONFIGURAÇÃO DAS CONTAS\n"
        "\n"
        "Gmail:\n"
        "  - Envio (página \"E-mail (Smtp)\"): Smtp: smtp.gmail.com, Porta: 587 com \"Servidor requer "
        "TLS\" marcado, ou 465 com \"Servidor requer SSL\" marcado.\n"
        "  - Recebimento (página \"E-mail (pop)\"): Servidor POP3: pop.gmail.com, Porta POP: 995, "
        "\"Utilizar conexão segura SSL/TLS\" e \"Meu servidor requer autenticação\" marcados, TLS "
        "(POP): utUseImplicitTLS.\n"
        "  - Habilite o acesso POP nas configurações da conta e use uma senha de aplicativo.\n"
        "\n"
        "Outlook.com / Hotmail:\n"
        "  - Envio: Smtp: smtp-mail.outlook.com, Porta: 587 com \"Servidor requer TLS\" marcado.\n"
        "  - Recebimento: Servidor POP3: outlook.office365.com, Porta POP: 995, conexão segura e "
        "autenticação marcadas, TLS (POP): utUseImplicitTLS.\n"
        "\n"
        "Em geral:\n"
        "  - Portas SMTP: 25 (sem criptografia, bloqueada por muitos provedores), 587 (TLS) ou 465 (SSL).\n"
        "  - Portas POP: 110 (sem criptografia ou com TLS explícito) ou 995 (SSL/TLS).\n"
        "  - Deixe a TLS e a autenticação ligadas sempre que o servidor as oferecer.\n"
        "  - As conexões seguras usam as bibliotecas OpenSSL (libssl e libcrypto): elas devem estar "
        "instaladas no computador ou copiadas junto ao programa.\n"
        "  - Use \"Testar Conexão\" para conferir o recebimento antes de salvar.\n");
}

} // namespace

// The order matters: transactions first, because the look-ups are read while the pages are built,
// then all the pages, which fill ligacoes_, and then carrega, which walks that list. Control
// states and widths are settled last.
TFConfiguracoes::TFConfiguracoes(QWidget* parent) : QDialog(parent) {
    PrincipalBase& p = principal();
    ComportamentoForm::instala(this);
    setObjectName("FConfiguracoes");
    setWindowTitle(QStringLiteral("Configurações do sistema..."));
    // Fixed single border, system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowState(Qt::WindowMaximized);

    PgConfig = new QTabWidget(this);
    PgConfig->setObjectName("PgConfig");
    // The look-ups and both rows are read through the main window's transactions.
    p.FbTrans.ensureStarted();
    p.FbTransLoc.ensureStarted();
    PgConfig->addTab(paginaPrincipal(), QStringLiteral("&Principal  "));
    PgConfig->addTab(paginaPedidos(), QStringLiteral("P&edidos  "));
    PgConfig->addTab(paginaEmailPop(), QStringLiteral("E-mail (pop) "));
    PgConfig->addTab(paginaEmailSmtp(), QStringLiteral("E-mail (Smtp) "));
    PgConfig->addTab(paginaColunas(QStringLiteral("COR"), QStringLiteral("Cor"), true),
                     QStringLiteral("Conf. posição das colunas p/ import. do xls  (Cores) "));
    PgConfig->addTab(paginaColunas(QStringLiteral("TAM"), QStringLiteral("Tam"), false),
                     QStringLiteral("Conf. posição das colunas p/ import. do xls  (Tamanho) "));
    PgConfig->addTab(paginaImpressao(), QStringLiteral("Impressão  "));
    const char* nomesPaginas[] = {"TsPrincipal", "TsPedidos",  "TsEmailPop", "TsEmailSmtp",
                                  "TsCores",     "TsTamanhos", "TsImpressao"};
    // The names are matched by position, so nomesPaginas must follow the order of the addTab calls
    // and have an entry for each page. showEvent finds the POP page by its name here.
    for (int i = 0; i < PgConfig->count(); ++i)
        PgConfig->widget(i)->setObjectName(nomesPaginas[i]);

    BtAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    BtAplicar->setObjectName("BtAplicar");
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName("BtCancelar");
    // The search finds the buttons that exist by now, those on the pages and the two below them.
    // The help panel's button is made later and switches off its own automatic default.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Enter moves on in this dialog; buttons answer clicks, Space and their Alt keys.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(BtAplicar, &QPushButton::clicked, this, &TFConfiguracoes::BtAplicarClick);
    connect(BtCancelar, &QPushButton::clicked, this, &TFConfiguracoes::BtCancelarClick);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtAplicar);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PgConfig, 1);
    layout->addLayout(botoes);

    // resizeEvent and showEvent use the panel without testing for it, so it has to exist before
    // the dialog is shown.
    montaAjuda();

    // The group signals both the button that loses the choice and the one that gains it.
    // habilitaControles reads the present state each time, so the repeated call does no harm.
    connect(RgALERTAMETA, &QButtonGroup::idToggled, this, [this] { habilitaControles(); });
    connect(CkPOPREQAUTENTICACAO, &QCheckBox::toggled, this, [this] { habilitaControles(); });

    carrega();
    // Loading may leave a control as it already was, and then no signal comes, so the first state
    // is set explicitly.
    habilitaControles();
    AjustaLarguras(this);
}

// One test, shared by the dialog and its worker thread. The worker fills in resultado and erro
// before it posts its queued call, and terminaTeste reads them after joining the thread, so they
// need no lock. teste_ points to the test whose answer is awaited, while testes_ also holds
// interrupted ones still to be joined.
struct TFConfiguracoes::TestePop {
    // The dialog's thread sets the request through pede() while the worker's tester holds a
    // reference to the same object.
    CancelamentoRede cancela;
    ResultadoTestePop3 resultado;
    bool erro = false; // the tester itself failed: its text is an error's
    // Must be joined before the structure is destroyed: destroying a std::thread that is still
    // joinable ends the program.
    std::thread thread;
};

// No worker may outlive the dialog, because each one posts its last call to this object.
TFConfiguracoes::~TFConfiguracoes() {
    // Stopped at once; their results, still on their way, are dropped with the dialog.
    for (const auto& t : testes_)
        t->cancela.pede();
    // All the tests are asked to stop before the first one is waited for, so the waits overlap
    // instead of adding up.
    for (const auto& t : testes_)
        if (t->thread.joinable()) t->thread.join();
    // A test still current means that mostraTesteParado has not run for it, and its busy cursor is
    // still on the application's cursor stack.
    if (teste_) QApplication::restoreOverrideCursor();
}

// The result says whether the user was allowed in, not whether anything was saved: closing the
// dialog without applying also returns true.
bool TFConfiguracoes::Abre(int origemConfig, QWidget* parent) {
    PrincipalBase& p = principal();
    QWidget* pai = parent ? parent : &p;
    if (!p.OpcaoUsuario(QStringLiteral("06.01.01"))) {
        Messages::information(pai, kNaoHabilitado);
        return false;
    }
    // Any value other than 2 becomes 1. It has to be set before exec, because showEvent uses it to
    // choose the first page: 1 opens the first tab, 2 the POP page.
    p.OrigemConfig = origemConfig == 2 ? 2 : 1;
    TFConfiguracoes dialogo(pai);
    dialogo.exec();
    return true;
}

// ---------------------------------------------------------------- controls

void TFConfiguracoes::liga(Ligacao l) {
    // The list drives both loading and saving, and its order is the column order in the SQL. A
    // column may be registered just once per row, or gravaLinha would name it twice in the same
    // statement.
    ligacoes_.push_back(std::move(l));
}

// An empty edit is stored as null, not as an empty text. A loaded text longer than tamanho is cut
// on the screen, but if the user leaves it alone, valores writes back the whole text as it was
// read.
QLineEdit* TFConfiguracoes::texto(Linha linha, const QString& coluna, int tamanho, int caixa) {
    auto* ed = new QLineEdit;
    ed->setObjectName("Ed" + coluna);
    ed->setMaxLength(tamanho);
    if (caixa == Maiuscula) ForcaMaiusculas(ed);
    if (caixa == Minuscula) ForcaMinusculas(ed);
    liga({linha, coluna, true, ed, [ed](const QVariant& v) { ed->setText(v.toString()); },
          [ed]() { return ed->text().isEmpty() ? QVariant() : QVariant(ed->text()); }});
    return ed;
}

namespace {

bool temDigito(const QString& texto) {
    for (QChar c : texto)
        if (c.isDigit()) return true;
    return false;
}

} // namespace

// A single digit is enough for the text to count as filled in and be stored with its signs.
QLineEdit* TFConfiguracoes::cnpj(Linha linha, const QString& coluna) {
    auto* ed = new QLineEdit;
    ed->setObjectName("Ed" + coluna);
    MascaraCampo(ed, TipoMascara::Cnpj);
    // The prints show the column as it stands, so it keeps the mask's signs; a field
    // left blank stores nothing rather than the signs alone.
    liga({linha, coluna, true, ed, [ed](const QVariant& v) { ed->setText(v.toString()); },
          [ed]() { return temDigito(ed->text()) ? QVariant(ed->text()) : QVariant(); }});
    return ed;
}

// The field is filled from digits but stored as the text it displays. Whether it is empty is
// judged by its digits, so signs alone are stored as null.
QLineEdit* TFConfiguracoes::fone(Linha linha, const QString& coluna) {
    auto* ed = new CampoFone("Ed" + coluna);
    liga({linha, coluna, true, ed, [ed](const QVariant& v) { ed->setDigitos(v.toString()); },
          [ed]() { return ed->digitos().isEmpty() ? QVariant() : QVariant(ed->text()); }});
    return ed;
}

// The largest entry, 999999999, is well below the int limit of 2147483647, so a complete number
// cannot overflow. soDigitos also shuts out the minus sign.
QLineEdit* TFConfiguracoes::inteiro(Linha linha, const QString& coluna, bool soDigitos) {
    auto* ed = new QLineEdit;
    ed->setObjectName("Ed" + coluna);
    // Nine digits always fit the column; letters never get in.
    LarguraCampo(ed, TipoLargura::Codigo, 9);
    const QRegularExpression re(soDigitos ? QStringLiteral("\\d{0,9}") : QStringLiteral("-?\\d{0,9}"));
    ed->setValidator(new QRegularExpressionValidator(re, ed));
    liga({linha, coluna, false, ed,
          [ed](const QVariant& v) { ed->setText(v.isNull() ? QString() : QString::number(v.toInt())); },
          [ed]() {
              // A blank edit or a lone "-" passes the validator's pattern but is not a number, so
              // it becomes null and not 0.
              bool ok = false;
              const int n = ed->text().toInt(&ok);
              return ok ? QVariant(n) : QVariant();
          }});
    return ed;
}

// The edit starts empty and unmodified, with a placeholder telling whether a password is stored.
// valores relies on isModified to tell a typed password from an untouched one.
QLineEdit* TFConfiguracoes::senha(const QString& coluna, int tamanho) {
    auto* ed = new QLineEdit;
    ed->setObjectName("Ed" + coluna);
    ed->setMaxLength(tamanho);
    ed->setEchoMode(QLineEdit::Password);
    // The stored secret never goes into the edit: only what the user types does.
    Ligacao l{Linha::Local,
              coluna,
              true,
              ed,
              [ed](const QVariant& v) {
                  ed->clear();
                  ed->setPlaceholderText(v.toString().isEmpty() ? QString() : kSenhaGravada);
              },
              [] { return QVariant(); }};
    // valores and senhaGravada treat a binding with this mark separately, and the value function
    // above, which gives null, is not used for saving. valores casts the control of such a binding
    // to QLineEdit, so no other kind of control may carry the mark.
    l.senha = true;
    liga(std::move(l));
    return ed;
}

// Capitals are forced on what the user types or pastes. A loaded text is set directly and keeps
// its letters as stored.
QPlainTextEdit* TFConfiguracoes::memoMaiusculo(Linha linha, const QString& coluna) {
    auto* mm = new MemoMaiusculo;
    mm->setObjectName("Mm" + coluna);
    liga({linha, coluna, true, mm, [mm](const QVariant& v) { mm->setPlainText(v.toString()); },
          [mm]() {
              const QString t = mm->toPlainText();
              return t.isEmpty() ? QVariant() : QVariant(t);
          }});
    return mm;
}

// With marcadoEhZero a tick is stored as 0 and no tick as 1; without it, a tick is 1 and no tick
// 0. An inverted flag holding null is shown ticked and reads back as 0, yet if it is left alone
// valores writes null again, because 0 is also what was read back right after loading.
QCheckBox* TFConfiguracoes::marca(Linha linha, const QString& coluna, const QString& legenda,
                                  bool marcadoEhZero) {
    auto* ck = new QCheckBox(legenda);
    ck->setObjectName("Ck" + coluna);
    // The inverted flags read as ticked when they hold no value, as every reader
    // tests them for 0; the others are ticked by any value but 0.
    liga({linha, coluna, false, ck,
          [ck, marcadoEhZero](const QVariant& v) {
              ck->setChecked(marcadoEhZero ? v.isNull() || v.toInt() == 0 : !v.isNull() && v.toInt() != 0);
          },
          [ck, marcadoEhZero]() { return QVariant(ck->isChecked() == marcadoEhZero ? 0 : 1); }});
    return ck;
}

// Builds a row of radio buttons whose ids are the stored numbers: the positions 0, 1, 2 and so on,
// or the entries of valores, which must then be as long as itens. The id -1 cannot be used, as it
// stands for no choice and is stored as null. The group box is handed back through caixa, and the
// caller has to place it.
QButtonGroup* TFConfiguracoes::escolha(Linha linha, const QString& coluna, const QString& titulo,
                                       const QStringList& itens, QWidget** caixa, const QList<int>& valores) {
    auto* gb = new QGroupBox(titulo);
    gb->setObjectName("Rg" + coluna);
    auto* grupo = new QButtonGroup(this);
    grupo->setObjectName("Rg" + coluna);
    auto* lay = new QHBoxLayout(gb);
    for (int i = 0; i < itens.size(); ++i) {
        const int valor = valores.isEmpty() ? i : valores[i];
        auto* rb = new QRadioButton(itens[i], gb);
        rb->setObjectName(QStringLiteral("Rg%1_%2").arg(coluna).arg(valor));
        grupo->addButton(rb, valor);
        lay->addWidget(rb);
    }
    lay->addStretch();
    *caixa = gb;
    liga({linha, coluna, false, gb,
          [grupo](const QVariant& v) {
              // A number without a button gives a null pointer here and is then treated like null.
              QAbstractButton* b = v.isNull() ? nullptr : grupo->button(v.toInt());
              if (b) {
                  b->setChecked(true);
                  return;
              }
              // No value, or one no button stands for: none chosen.
              grupo->setExclusive(false);
              // An exclusive group does not let its chosen button be unticked, so exclusivity is
              // off during the loop and restored after it.
              for (QAbstractButton* x : grupo->buttons())
                  x->setChecked(false);
              grupo->setExclusive(true);
          },
          [grupo]() { return grupo->checkedId() == -1 ? QVariant() : QVariant(grupo->checkedId()); }});
    return grupo;
}

// The position in the list is the stored number, so entries may be added at the end but not moved
// or removed without changing the meaning of saved rows. A number outside the list shows no
// choice; left alone, it is written back as it was.
QComboBox* TFConfiguracoes::lista(Linha linha, const QString& coluna, const QStringList& itens) {
    auto* cb = new QComboBox;
    cb->setObjectName("Cb" + coluna);
    cb->addItems(itens);
    liga({linha, coluna, false, cb,
          [cb](const QVariant& v) {
              const int i = v.isNull() ? -1 : v.toInt();
              cb->setCurrentIndex(i >= 0 && i < cb->count() ? i : -1);
          },
          [cb]() { return cb->currentIndex() < 0 ? QVariant() : QVariant(cb->currentIndex()); }});
    return cb;
}

// Fills a list from a table while the page is being built, so the transaction must already be
// started. The list shows one column and stores another; when both are the same column, the key is
// handled as text, otherwise as an integer.
QComboBox* TFConfiguracoes::consulta(Linha linha, const QString& coluna, Transaction& tr, const QString& sql,
                                     const QString& chave, const QString& mostrado) {
    auto* cb = new QComboBox;
    cb->setObjectName("Lc" + coluna);
    const bool chaveTexto = chave == mostrado; // TBUF: the code is its own name
    LarguraCampo(cb, chaveTexto ? TipoLargura::Uf : TipoLargura::Lista);
    // The blank entry stands for null and must stay first, because showing an empty value selects
    // index 0.
    cb->addItem(QString(), QVariant());
    Query q(tr);
    AbreConsulta(q, sql);
    for (; !q.eof(); q.next()) {
        // The key has the same type that carrega gives the loaded value, text or integer, so
        // findData compares like with like.
        const QVariant v = chaveTexto ? QVariant(q.field(chave).asText()) : QVariant(q.field(chave).asInt());
        cb->addItem(q.field(mostrado).asText(), v);
    }
    liga({linha, coluna, chaveTexto, cb,
          [cb](const QVariant& v) {
              if (v.isNull() || v.toString().isEmpty()) {
                  cb->setCurrentIndex(0);
                  return;
              }
              int i = cb->findData(v);
              // A code whose row has gone is kept as it is, shown by its number.
              if (i < 0) {
                  cb->addItem(v.toString(), v);
                  i = cb->count() - 1;
              }
              cb->setCurrentIndex(i);
          },
          [cb]() { return cb->currentData(); }});
    return cb;
}

// Pairs a path edit with a button that opens the picker. The edit is an ordinary text binding of
// the main row, so loading and saving need nothing more; both controls are handed back through the
// pointers.
QWidget* TFConfiguracoes::arquivoImagem(const QString& coluna, QLineEdit** edit, QToolButton** botao) {
    QLineEdit* ed = texto(Linha::Principal, coluna, 200);
    auto* bt = new QToolButton;
    bt->setObjectName("Bt" + coluna);
    bt->setText(QStringLiteral("..."));
    connect(bt, &QToolButton::clicked, this, [this, ed] { escolheImagem(ed); });
    auto* lay = new QHBoxLayout;
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(ed, 1);
    lay->addWidget(bt);
    *edit = ed;
    *botao = bt;
    return comLayout(lay);
}

void TFConfiguracoes::escolheImagem(QLineEdit* edit) {
    const QFileInfo atual(edit->text());
    // The picker opens in the folder of the present image if that folder still exists. An empty
    // text is tested separately because QFileInfo would take it as the current directory, which
    // does exist.
    const QString pasta = !edit->text().isEmpty() && atual.dir().exists() ? atual.dir().path() : QString();
    const QString arquivo = EscolheArquivoImagem ? EscolheArquivoImagem(this, pasta) : QString();
    // An empty answer is a cancelled choice, and the path already in the edit stays.
    if (arquivo.isEmpty()) return;
    // An absolute path keeps its meaning when the program later runs with another working
    // directory.
    edit->setText(QFileInfo(arquivo).absoluteFilePath());
}

// ---------------------------------------------------------------- pages

QWidget* TFConfiguracoes::paginaPrincipal() {
    PrincipalBase& p = principal();
    const Linha m = Linha::Principal;
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Razão social:"), texto(m, "RAZAOSOCEMP", 50));
    f->addRow(QStringLiteral("Fantasia:"), texto(m, "FANTASIAEMP", 50));
    f->addRow(QStringLiteral("Endereço:"), texto(m, "LOGRADOUROEMP", 100));
    f->addRow(QStringLiteral("Núm:"), texto(m, "NUMEROENDEMP", 20));
    f->addRow(QStringLiteral("Bairro:"),
              consulta(m, "CODBAIRROEMP", p.FbTrans,
                       QStringLiteral("SELECT * FROM TBBAIRRO ORDER BY DESCBAI"), "CODBAI", "DESCBAI"));
    f->addRow(QStringLiteral("Cidade:"),
              consulta(m, "CODCIDADEEMP", p.FbTrans,
                       QStringLiteral("SELECT * FROM TBMUNICIPIO ORDER BY DESCMUN"), "CODMUN", "DESCMUN"));
    f->addRow(QStringLiteral("UF:"),
              consulta(m, "UFEMP", p.FbTrans, QStringLiteral("SELECT * FROM TBUF ORDER BY CODUF"), "CODUF",
                       "CODUF"));
    f->addRow(QStringLiteral("CNPJ:"), cnpj(m, "CNPJEMP"));
    f->addRow(QStringLiteral("Insc.Est.:"), texto(m, "INSCESTEMP", 20));
    f->addRow(QStringLiteral("Fone(1):"), fone(m, "FONE1EMP"));
    f->addRow(QStringLiteral("Fone(2):"), fone(m, "FONE2EMP"));
    f->addRow(QStringLiteral("Fax:"), fone(m, "FAXEMP"));
    f->addRow(QStringLiteral("E-mail:"), texto(m, "EMAILEMP", 200));
    f->addRow(QStringLiteral("Home page:"), texto(m, "HOMEPAGEEMP", 200));
    f->addRow(QStringLiteral("P.de parede:"), arquivoImagem("IMGBACKCLI", &EdIMGBACKCLI, &BtIMGBACKCLI));
    f->addRow(QStringLiteral("Logo marca:"), arquivoImagem("IMGPEDCLI", &EdIMGPEDCLI, &BtIMGPEDCLI));
    // The one field on this page that belongs to the local row; the others go to the main row.
    f->addRow(QStringLiteral("Terminal:"), inteiro(Linha::Local, "TERMINAL"));
    return comLayout(f);
}

QWidget* TFConfiguracoes::paginaPedidos() {
    const Linha m = Linha::Principal;
    auto* v = new QVBoxLayout;
    v->addWidget(new QLabel(QStringLiteral("Observações do pedido")));
    v->addWidget(memoMaiusculo(m, "OBSPEDIDO"), 1);
    v->addWidget(
        marca(m, "MOSTRAPRBRUTO", QStringLiteral("Mostrar preço bruto na impressão do pedido."), false));
    v->addWidget(marca(m, "FATADD",
                       QStringLiteral("Discriminar fator de acrescimo nas condições de pagamento."), false));
    v->addWidget(marca(m, "PRVIEWPED",
                       QStringLiteral("Visualizar preço do produto manipulado na impressão do pedido."),
                       false));

    // Each call of escolha below overwrites this pointer, so a box has to be placed in its layout
    // before the next one is made.
    QWidget* caixa = nullptr;
    escolha(m, "ORDEMITENSPED", QStringLiteral("Ordem dos itens na impressão do pedido"),
            {QStringLiteral("Alfabética"), QStringLiteral("Código"), QStringLiteral("Ítem")}, &caixa);
    v->addWidget(caixa);

    auto* dias = new QFormLayout;
    dias->addRow(QStringLiteral("Dias de alerta com antecedencia contas a pagar."), inteiro(m, "QTDDIASPAG"));
    dias->addRow(QStringLiteral("Dias de alerta com antecedencia contas a receber."),
                 inteiro(m, "QTDDIASREC"));
    v->addLayout(dias);

    auto* meta = new QHBoxLayout;
    // Kept as a member because habilitaControles enables the interval edit when the chosen id is
    // 1, the position of "Sim". Changing the order of the captions would turn that test round.
    RgALERTAMETA = escolha(m, "ALERTAMETA", QStringLiteral("Alertar vend. quanto à meta a ser atingida"),
                           {QStringLiteral("Não"), QStringLiteral("Sim")}, &caixa);
    meta->addWidget(caixa);
    auto* tempo = new QFormLayout;
    EdTEMPOALERTAMETA = inteiro(m, "TEMPOALERTAMETA");
    tempo->addRow(QStringLiteral("Tempo alerta meta(min)"), EdTEMPOALERTAMETA);
    meta->addLayout(tempo);
    escolha(m, "TIPOMETA", QStringLiteral("Meta do alerta"),
            {QStringLiteral("Vendedor (Usuário)"), QStringLiteral("Vendedor (Pedido)")}, &caixa);
    meta->addWidget(caixa);
    v->addLayout(meta);

    // Here "Sim" comes first and is stored as 0, and "Não" as 1, the opposite of ALERTAMETA above.
    escolha(m, "QTDMULTIPLA", QStringLiteral("Usar quantidade multipla para produtos"),
            {QStringLiteral("Sim"), QStringLiteral("Não")}, &caixa);
    v->addWidget(caixa);

    auto* comissao = new QHBoxLayout;
    escolha(m, "TPCOMREP", QStringLiteral("Comissão da representada"),
            {QStringLiteral("Fator do Cadastro"), QStringLiteral("Fator no pedido")}, &caixa);
    comissao->addWidget(caixa);
    escolha(m, "TPCOMVEND", QStringLiteral("Comissão do vendedor"),
            {QStringLiteral("Fator do cadastro"), QStringLiteral("Fator no pedido")}, &caixa);
    comissao->addWidget(caixa);
    v->addLayout(comissao);

    // Stored in the local row, so it applies to this terminal, unlike the other options of the
    // page.
    escolha(Linha::Local, "EXTENDEDESCPRO",
            QStringLiteral("Extender campo da descrição do produto na tela de pedido"),
            {QStringLiteral("Não"), QStringLiteral("Sim")}, &caixa);
    v->addWidget(caixa);
    return comLayout(v);
}

QWidget* TFConfiguracoes::paginaEmailPop() {
    const Linha l = Linha::Local;
    // The stored number is the position here, and testaPopNaRede casts positions 0 to 3 to the
    // client's TLS mode, so this order must agree with that enum. The SMTP box uses the same list
    // for its own column.
    const QStringList tls = {"utNoTLSSupport", "utUseImplicitTLS", "utUseRequireTLS", "utUseExplicitTLS"};
    // The order matters here too: the POP position is cast to the client's SSL method, so 1 stands
    // for sslvSSLv23.
    const QStringList metodos = {"sslvSSLv2", "sslvSSLv23", "sslvSSLv3", "sslvTLSv1"};

    auto* conta = new QFormLayout;
    conta->addRow(QStringLiteral("E-mail"), texto(l, "EMAILGER", 200, Minuscula));
    conta->addRow(QStringLiteral("Usuário"), texto(l, "USUARIOEMAIL", 100, Minuscula));
    EdSENHAEMAIL = senha("SENHAEMAIL", 20);
    conta->addRow(QStringLiteral("Senha"), EdSENHAEMAIL);
    // The check boxes on this page are inverted: a tick is stored as 0, and an empty column is
    // shown ticked.
    conta->addRow(
        marca(l, "LIMPAREMAILSERV", QStringLiteral("Apagar as mensagens do servidor após recebê-las"), true));

    auto* gbPop = new QGroupBox(QStringLiteral("POP"));
    gbPop->setObjectName("GbPop");
    auto* pop = new QFormLayout(gbPop);
    // ParametrosPop looks up several controls of this box by their object names, which are built
    // from the column names. Changing a column here means changing the name there.
    pop->addRow(QStringLiteral("Servidor POP3"), texto(l, "SERVIDORPOP3", 100));
    pop->addRow(QStringLiteral("Porta POP"), inteiro(l, "PORTAPOP"));
    pop->addRow(marca(l, "POPREQSSL", QStringLiteral("Utilizar conexão segura SSL/TLS"), true));
    pop->addRow(QStringLiteral("Metodo:"), lista(l, "POPMETODO", metodos));
    pop->addRow(QStringLiteral("TLS (POP):"), lista(l, "TLSPOP", tls));
    CkPOPREQAUTENTICACAO =
        marca(l, "POPREQAUTENTICACAO", QStringLiteral("Meu servidor requer autenticação"), true);
    pop->addRow(CkPOPREQAUTENTICACAO);
    // Positions 0 to 2 are cast to the client's kind of login, and that only when the
    // authentication box is ticked.
    CbTIPOAUTENTICACAOPOP = lista(l, "TIPOAUTENTICACAOPOP", {"patAPOP", "patSASL", "patUserPass"});
    pop->addRow(QStringLiteral("Tipo de autênticação:"), CbTIPOAUTENTICACAOPOP);
    BtTestarConexao = new QPushButton(QStringLiteral("&Testar Conexão"));
    BtTestarConexao->setObjectName("BtTestarConexao");
    connect(BtTestarConexao, &QPushButton::clicked, this, &TFConfiguracoes::TestaConexaoPop);
    BtInterromperTeste = new QPushButton(QStringLiteral("&Interromper teste"));
    BtInterromperTeste->setObjectName("BtInterromperTeste");
    // Visible only while a test is running: TestaConexaoPop shows it and mostraTesteParado hides
    // it.
    BtInterromperTeste->setVisible(false);
    connect(BtInterromperTeste, &QPushButton::clicked, this, &TFConfiguracoes::InterrompeTeste);
    auto* teste = new QHBoxLayout;
    teste->addWidget(BtTestarConexao);
    teste->addWidget(BtInterromperTeste);
    teste->addStretch();
    pop->addRow(teste);

    auto* gbSmtp = new QGroupBox(QStringLiteral("SMTP"));
    gbSmtp->setObjectName("GbSmtp");
    auto* smtp = new QFormLayout(gbSmtp);
    smtp->addRow(QStringLiteral("Servidor SMTP"), texto(l, "SERVIDORSMTP", 100));
    smtp->addRow(QStringLiteral("Porta SMTP"), inteiro(l, "PORTAEMAIL"));
    smtp->addRow(marca(l, "SERVREQSSL", QStringLiteral("Utilizar conexão segura SSL/TLS"), true));
    smtp->addRow(QStringLiteral("Metodo:"), lista(l, "METODO", metodos));
    smtp->addRow(QStringLiteral("TLS (SMTP):"), lista(l, "TSL", tls));
    smtp->addRow(marca(l, "SERVREQAUTENTICACAO", QStringLiteral("Meu servidor requer autenticação"), true));

    auto* servidores = new QHBoxLayout;
    servidores->addWidget(gbPop);
    servidores->addWidget(gbSmtp);

    auto* escritorio = new QFormLayout;
    // This title and the address for received orders below belong to the main row, while the rest
    // of the page is kept in the local one.
    escritorio->addRow(QStringLiteral("Título dos e-mails:"),
                       texto(Linha::Principal, "TITULOEMAIL", 100, Maiuscula));
    auto* lblRecPed =
        nota(QStringLiteral("E-mail padrão para recebimento de pedidos dos vendedores (Obs. E-mail "
                            "que você usa no Outlook do sistema)"));
    escritorio->addRow(lblRecPed);
    escritorio->addRow(texto(Linha::Principal, "EMAILRECPED", 200, Minuscula));

    BtAjuda = new QPushButton(QStringLiteral("Ajuda"));
    BtAjuda->setObjectName("BtAjuda");
    connect(BtAjuda, &QPushButton::clicked, this, &TFConfiguracoes::MostraAjuda);
    auto* ajuda = new QHBoxLayout;
    ajuda->addStretch();
    ajuda->addWidget(BtAjuda);

    auto* v = new QVBoxLayout;
    v->addLayout(conta);
    v->addLayout(servidores);
    v->addLayout(escritorio);
    v->addStretch();
    v->addLayout(ajuda);
    return comLayout(v);
}

// These settings have columns of their own, separate from those of the SMTP box on the POP page;
// editing one set leaves the other unchanged.
QWidget* TFConfiguracoes::paginaEmailSmtp() {
    const Linha l = Linha::Local;
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("E-mail:"), texto(l, "EMAILENVIOACBR", 100, Minuscula));
    f->addRow(QStringLiteral("Smtp:"), texto(l, "SMTPACBR", 50, Minuscula));
    f->addRow(QStringLiteral("Usuário:"), texto(l, "USUARIOEMAILABR", 50));
    EdSENHAEMAILACBR = senha("SENHAEMAILACBR", 50);
    f->addRow(QStringLiteral("Senha:"), EdSENHAEMAILACBR);
    f->addRow(QStringLiteral("Porta:"), inteiro(l, "PORTAEMAILACBR", true));
    f->addRow(QStringLiteral("Tipo de e-mail:"),
              lista(l, "EMAILHTML", {QStringLiteral("Somente Texto"), QStringLiteral("Em formato HTML")}));
    // The three flags here are stored straight, unlike those of the POP page: a tick is 1, and an
    // empty column is shown unticked.
    f->addRow(marca(l, "SSLACBR", QStringLiteral("Servidor requer SSL"), false));
    f->addRow(marca(l, "TLSACBR", QStringLiteral("Servidor requer TLS"), false));
    f->addRow(marca(l, "REQCONFACBR", QStringLiteral("Requer confirmação de e-mail"), false));
    f->addRow(QStringLiteral("Prioridade:"),
              lista(l, "PRIORIDADEACBR",
                    {QStringLiteral("Alta"), QStringLiteral("Baixa"), QStringLiteral("Normal"),
                     QStringLiteral("Desconhecida")}));
    return comLayout(f);
}

// Builds the colour page and the size page from the same code; the prefix gives the column names
// and the legend gives the labels.
QWidget* TFConfiguracoes::paginaColunas(const QString& prefixo, const QString& legenda, bool comProduto) {
    const Linha m = Linha::Principal;
    auto* v = new QVBoxLayout;
    v->addWidget(
        nota(QStringLiteral("Obs: Começar a partir do [ 0, 1, 2, etc.. ] iniciando pelo campo do código.")));
    v->addWidget(nota(QStringLiteral("Campos obrigatórios [ Código, Desc, Unid, Valor, Emb, Grupo ]")));
    v->addWidget(nota(QStringLiteral("Cor ou tamanho sem informação na planilha: deixe o campo em branco. "
                                     "Na planilha, as colunas dos tamanhos vêm depois das colunas das cores, "
                                     "em ordem.")));
    // The six product columns go on one of the two pages only. Built on both, they would be
    // registered twice and appear twice in the UPDATE.
    if (comProduto) {
        auto* gb = new QGroupBox(QStringLiteral("Produto"));
        auto* g = new QGridLayout(gb);
        const QList<QPair<QString, QString>> produto = {{"CODPRO", "Código:"}, {"DESCPRO", "Desc:"},
                                                        {"UNDPRO", "Unid:"},   {"PRPRO", "Valor:"},
                                                        {"EMBPRO", "Emb:"},    {"GRUPOPRO", "Grupo:"}};
        // Label and edit take neighbouring grid columns: the third pair, i = 2, goes into columns
        // 4 and 5.
        for (int i = 0; i < produto.size(); ++i) {
            g->addWidget(new QLabel(produto[i].second), 0, 2 * i);
            g->addWidget(inteiro(m, produto[i].first), 0, 2 * i + 1);
        }
        v->addWidget(gb);
    }
    auto* grade = new QGridLayout;
    const int porLinha = 8;
    for (int i = 1; i <= 100; ++i) {
        // Eight pairs per row, counted from 1: number 10 gives row 9 / 8 = 1 and pair 9 % 8 = 1,
        // so its label is in grid column 2 and its edit in column 3. Number 100 ends up in row 12.
        const int r = (i - 1) / porLinha;
        const int c = (i - 1) % porLinha;
        grade->addWidget(new QLabel(QStringLiteral("%1 %2:").arg(legenda).arg(i)), r, 2 * c);
        // The column name is the prefix plus the number, for example COR7. A blank edit is stored
        // as null, which stays distinct from 0, a usable position because the sheet's columns are
        // counted from 0.
        QLineEdit* ed = inteiro(m, prefixo + QString::number(i));
        ed->setMaximumWidth(60);
        grade->addWidget(ed, r, 2 * c + 1);
    }
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(comLayout(grade));
    v->addWidget(rolagem, 1);
    return comLayout(v);
}

QWidget* TFConfiguracoes::paginaImpressao() {
    QWidget* caixa = nullptr;
    // "Retrato" is stored as 0 and "Paisagem" as 1, in the local row, so each terminal keeps its
    // own layout.
    escolha(Linha::Local, "LAYOUTIMPPED", QStringLiteral("Layout de impressão do pedido"),
            {QStringLiteral("Retrato"), QStringLiteral("Paisagem")}, &caixa);
    auto* v = new QVBoxLayout;
    v->addWidget(caixa);
    v->addStretch();
    return comLayout(v);
}

// The panel is a child of the dialog but in none of its layouts, so that it can cover the pages.
// Its geometry is therefore set by hand when it is shown and when the dialog is resized.
void TFConfiguracoes::montaAjuda() {
    PnAjuda = new QFrame(this);
    PnAjuda->setObjectName("PnAjuda");
    PnAjuda->setFrameShape(QFrame::Panel);
    PnAjuda->setAutoFillBackground(true);
    MmAjuda = new QPlainTextEdit(PnAjuda);
    MmAjuda->setObjectName("MmAjuda");
    MmAjuda->setReadOnly(true);
    MmAjuda->setPlainText(textoAjuda());
    BtFecharAjuda = new QPushButton(QStringLiteral("Fechar"), PnAjuda);
    BtFecharAjuda->setObjectName("BtFecharAjuda");
    // The constructor's loop over the buttons has already run, so Enter has to be kept off this
    // button here.
    BtFecharAjuda->setAutoDefault(false);
    connect(BtFecharAjuda, &QPushButton::clicked, this, &TFConfiguracoes::EscondeAjuda);
    auto* v = new QVBoxLayout(PnAjuda);
    v->addWidget(MmAjuda, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(BtFecharAjuda);
    v->addLayout(h);
    PnAjuda->hide();
    // Leaving the panel for another control of the dialog hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // A null widget means that the focus left the application, and a widget of another window
        // may be a message box; the panel stays open in both cases.
        if (PnAjuda->isVisible() && agora && agora->window() == this && agora != PnAjuda &&
            !PnAjuda->isAncestorOf(agora))
            PnAjuda->hide();
    });
}

void TFConfiguracoes::MostraAjuda() {
    PnAjuda->setGeometry(rect());
    PnAjuda->raise();
    PnAjuda->show();
    // The focus has to be inside the panel for a later move to another control to close it.
    MmAjuda->setFocus();
}

void TFConfiguracoes::EscondeAjuda() {
    // Checked before hiding, because Qt moves the focus away from a widget that gets hidden. The
    // focus goes back to the help button only if it was in the panel, so closing does not take it
    // from another control.
    const bool tinhaFoco = PnAjuda->isAncestorOf(focusWidget());
    PnAjuda->hide();
    if (tinhaFoco) BtAjuda->setFocus();
}

// ---------------------------------------------------------------- state

void TFConfiguracoes::carrega() {
    PrincipalBase& p = principal();
    // Both databases have a TBCONFIG table, and each binding is filled from the row it names.
    // Without a row, all its bindings are shown as null, which ticks the inverted flags.
    for (Linha linha : {Linha::Principal, Linha::Local}) {
        Query q(linha == Linha::Principal ? p.FbTrans : p.FbTransLoc,
                QStringLiteral("SELECT * FROM TBCONFIG"));
        q.open();
        // An empty table: a new row, inserted on saving.
        const bool existe = !q.eof();
        for (Ligacao& l : ligacoes_) {
            if (l.linha != linha) continue;
            if (existe && !q.field(l.coluna).isNull())
                l.carregado =
                    l.texto ? QVariant(q.field(l.coluna).asText()) : QVariant(q.field(l.coluna).asInt());
            else
                l.carregado = QVariant();
            l.mostra(l.carregado);
            // What the control gives back right after showing may differ from what was loaded. A
            // stored 7 in ALERTAMETA has no button, so carregado is 7 and mostrado is null;
            // valores needs both to notice that the user changed nothing.
            l.mostrado = l.valor();
        }
    }
}

// Enabling affects input alone: valores does not look at it, so a disabled control still has its
// value saved.
void TFConfiguracoes::habilitaControles() {
    EdTEMPOALERTAMETA->setEnabled(RgALERTAMETA->checkedId() == 1);
    CbTIPOAUTENTICACAOPOP->setEnabled(CkPOPREQAUTENTICACAO->isChecked());
}

// Returns the password as it is stored, which may be protected or an older plain one, so the
// caller has to unprotect it. A null column or one that is not a password gives an empty text.
QString TFConfiguracoes::senhaGravada(const QString& coluna) const {
    for (const Ligacao& l : ligacoes_)
        if (l.senha && l.coluna == coluna) return l.carregado.toString();
    return {};
}

// Gives the columns of one row in the order they were registered, each with the value to be
// written. It changes nothing in the bindings, so it can run again after a failed save.
QList<QPair<QString, QVariant>> TFConfiguracoes::valores(Linha linha) const {
    QList<QPair<QString, QVariant>> r;
    for (const Ligacao& l : ligacoes_) {
        if (l.linha != linha) continue;
        QVariant v;
        if (l.senha) {
            // A typed password is stored protected; an untouched one stays, and an
            // older plain one is protected now.
            const auto* ed = static_cast<const QLineEdit*>(l.controle);
            const QString gravada = l.carregado.toString();
            // An edit that was changed and left empty clears the stored password, while an
            // untouched one, which is empty as well, keeps it. That is why isModified decides and
            // not the text.
            if (ed->isModified())
                v = ed->text().isEmpty() ? QVariant() : QVariant(Secrets::protect(ed->text()));
            else
                v = gravada.isEmpty() || Secrets::isProtected(gravada) ? l.carregado
                                                                       : QVariant(Secrets::protect(gravada));
        } else {
            // What the user left alone is written back exactly as it was read.
            const QVariant atual = l.valor();
            // For example, a straight flag holding 5 is shown ticked and reads back as 1. Unless
            // the user changes it, 1 equals mostrado and 5 is written again; after unticking, 0 is
            // written.
            v = atual == l.mostrado ? l.carregado : atual;
        }
        r.append({l.coluna, v});
    }
    return r;
}

// Updates the row, or inserts it if the table is empty. The UPDATE has no WHERE clause because the
// table is meant to hold a single row. Committing is left to the caller, which has two databases
// to keep in step.
void TFConfiguracoes::gravaLinha(Transaction& tr, const QList<QPair<QString, QVariant>>& valores) {
    // Only the columns this dialog shows: the counters, the pending-order letter and
    // the print model keep whatever the database holds now. Column names are this
    // dialog's own constants.
    QStringList atribuicoes, colunas, parametros;
    // For TERMINAL this yields "TERMINAL = :TERMINAL" for the UPDATE, and "TERMINAL" with
    // ":TERMINAL" for the INSERT. The values themselves go in as parameters, so quotes in a text
    // need no escaping.
    for (const auto& [coluna, valor] : valores) {
        atribuicoes << coluna + " = :" + coluna;
        colunas << coluna;
        parametros << ":" + coluna;
    }
    const auto liga = [&](Query& q) {
        for (const auto& [coluna, valor] : valores)
            q.setParam(coluna, valor);
    };
    Query atualiza(tr, QStringLiteral("UPDATE TBCONFIG SET ") + atribuicoes.join(", "));
    liga(atualiza);
    atualiza.exec();
    // No affected row means that the table was empty, and then the same values are inserted.
    if (atualiza.rowsAffected() > 0) return;
    Query inclui(tr, QStringLiteral("INSERT INTO TBCONFIG (%1) VALUES (%2)")
                         .arg(colunas.join(", "), parametros.join(", ")));
    liga(inclui);
    inclui.exec();
}

// ---------------------------------------------------------------- actions

void TFConfiguracoes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for instance when the window is restored
    // after minimising; the user then stays on the page that was open.
    if (e->spontaneous()) return;
    if (principal().OrigemConfig == 1)
        PgConfig->setCurrentIndex(0);
    else
        PgConfig->setCurrentWidget(findChild<QWidget*>("TsEmailPop"));
    habilitaControles();
    if (PnAjuda->isVisible()) PnAjuda->setGeometry(rect());
}

void TFConfiguracoes::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PnAjuda->setGeometry(rect());
}

// Esc and the window's close button arrive here. With the help open, the first one closes the
// panel and the dialog stays; the next one leaves the dialog.
void TFConfiguracoes::reject() {
    if (PnAjuda->isVisible()) {
        EscondeAjuda();
        return;
    }
    QDialog::reject();
}

void TFConfiguracoes::BtAplicarClick() {
    if (!Messages::question(this, QStringLiteral("Confirma alterações nas configurações do sistema?")))
        return;
    PrincipalBase& p = principal();
    bool principalGravada = false;
    try {
        // Both lists are complete before the first write, so an error while a password is being
        // protected leaves both databases untouched. Being inside the try, it is still reported to
        // the user.
        const auto principalValores = valores(Linha::Principal);
        const auto localValores = valores(Linha::Local);
        p.FbTrans.ensureStarted();
        p.FbTransLoc.ensureStarted();
        gravaLinha(p.FbTrans, principalValores);
        gravaLinha(p.FbTransLoc, localValores);
        // Two databases: the main row is committed first; should the local commit
        // fail after it, the user is told which part was kept.
        p.FbTrans.commitRetaining();
        // Set between the two commits, so the handler can tell a failure that kept nothing from
        // one that kept the main row.
        principalGravada = true;
        p.FbTransLoc.commitRetaining();
    } catch (...) {
        desfaz(p.FbTransLoc);
        // Once the main row is committed there is nothing left to undo in its transaction.
        if (!principalGravada) desfaz(p.FbTrans);
        Messages::error(this, principalGravada ? kFalhaLocal : kFalhaGravacao);
        // The error goes on to the caller after the message. The dialog stays open with the user's
        // entries, so applying again is possible.
        throw;
    }
    Messages::information(this, QStringLiteral("Configurações salvas com sucesso!"));
    PgConfig->setCurrentIndex(0);
    // The reload logs the user out of the main window's point of view; the user is
    // still here, whatever the reload does.
    try {
        p.CarregaConfiguracoes(false);
    } catch (...) {
        p.Logado = true;
        throw;
    }
    p.Logado = true;
    // Not reached when the reload throws: the dialog then stays open although both rows are
    // already committed.
    accept();
}

// Undoes both transactions and then calls the base class directly, since this class's own reject
// would merely close the help if it were open. Rollback errors are swallowed by desfaz, so they
// cannot keep the dialog from closing.
void TFConfiguracoes::BtCancelarClick() {
    PrincipalBase& p = principal();
    desfaz(p.FbTrans);
    desfaz(p.FbTransLoc);
    QDialog::reject();
}

// Reads the screen as it stands, so the user can test entries before saving them. It must run in
// the dialog's thread, which is why TestaConexaoPop calls it before starting the worker.
ParametrosTestePop TFConfiguracoes::ParametrosPop() const {
    // The names must match those the builders set, "Ed" or "Cb" plus the column, because the
    // control found is used without a test for null.
    const auto ed = [this](const char* nome) { return findChild<QLineEdit*>(nome)->text().trimmed(); };
    const auto cb = [this](const char* nome) { return findChild<QComboBox*>(nome)->currentIndex(); };
    ParametrosTestePop r;
    r.host = ed("EdSERVIDORPOP3");
    r.porta = ed("EdPORTAPOP");
    r.usuario = ed("EdUSUARIOEMAIL");
    // A typed password takes precedence, even an emptied one; otherwise the stored one is
    // unprotected for the test.
    r.senha =
        (EdSENHAEMAIL->isModified() ? EdSENHAEMAIL->text() : Secrets::unprotect(senhaGravada("SENHAEMAIL")))
            .trimmed();
    r.ssl = findChild<QCheckBox*>("CkPOPREQSSL")->isChecked();
    // An unchosen entry gives -1, which testaPopNaRede leaves at the client's default.
    r.metodoSsl = cb("CbPOPMETODO");
    r.modoTls = cb("CbTLSPOP");
    r.autenticacao = CkPOPREQAUTENTICACAO->isChecked();
    r.tipoAutenticacao = CbTIPOAUTENTICACAOPOP->currentIndex();
    return r;
}

void TFConfiguracoes::TestaConexaoPop() {
    // One test at a time is awaited. An interrupted one may still be finishing in testes_ and does
    // not hold up a new one.
    if (teste_) return;
    const ParametrosTestePop parametros = ParametrosPop();
    auto teste = std::make_shared<TestePop>();
    teste_ = teste;
    testes_.push_back(teste);
    // Busy, not waiting: the dialog keeps answering while the test runs.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    BtTestarConexao->setEnabled(false);
    BtInterromperTeste->setVisible(true);
    // The worker uses its own copy, so it does not read the static function while another thread
    // may be replacing it.
    const auto testador = TestadorPop;
    // The lambda holds a shared pointer, so the test's data lives as long as the worker needs it.
    // Even a worker that finishes at once is no problem: its queued call runs when the event loop
    // gets control again, after this assignment is complete.
    teste->thread = std::thread([this, teste, testador, parametros] {
        try {
            if (testador)
                teste->resultado = testador(parametros, teste->cancela);
            else
                teste->resultado.texto = kFalhouPop;
        } catch (const std::exception& e) {
            // An exception leaving the thread's function would end the program, so it is turned
            // into a failed result. erro makes terminaTeste show it as an error whatever its text
            // says.
            teste->resultado = {false, QString::fromUtf8(e.what()), {}, false};
            teste->erro = true;
        } catch (...) {
            teste->resultado = {false, QStringLiteral("Erro desconhecido."), {}, false};
            teste->erro = true;
        }
        // The dialog waits for this thread before it goes away, so it is still there.
        QMetaObject::invokeMethod(
            this, [this, teste] { terminaTeste(teste); }, Qt::QueuedConnection);
    });
}

// Undoes what TestaConexaoPop did to the screen. Override cursors are stacked, so this must run
// exactly once for each test started, and its callers clear teste_ first to ensure that.
void TFConfiguracoes::mostraTesteParado() {
    QApplication::restoreOverrideCursor();
    BtTestarConexao->setEnabled(true);
    BtInterromperTeste->setVisible(false);
}

// Asks the worker to stop and returns without waiting for it, so the dialog stays responsive. With
// teste_ cleared, the late result is recognised in terminaTeste and dropped, and a new test can
// start at once.
void TFConfiguracoes::InterrompeTeste() {
    if (!teste_) return;
    teste_->cancela.pede();
    teste_.reset();
    mostraTesteParado();
}

// Closing the dialog also stops the test, so its result does not open a message box for a dialog
// that is gone from the screen.
void TFConfiguracoes::hideEvent(QHideEvent* e) {
    // Minimising is not leaving.
    if (!e->spontaneous()) InterrompeTeste();
    QDialog::hideEvent(e);
}

void TFConfiguracoes::terminaTeste(const std::shared_ptr<TestePop>& teste) {
    // The queued call is the worker's last step, so this wait is short. After it, the result can
    // be read without a lock.
    if (teste->thread.joinable()) teste->thread.join();
    // Done before the test for the current one, so interrupted tests are cleared away too. The
    // queued lambda still holds its own pointer, which keeps the reference valid after the erase.
    std::erase(testes_, teste);
    // A stopped test reports nothing.
    if (teste != teste_) return;
    // The state is cleared and the cursor restored before a message box opens, so the box does not
    // appear under the busy cursor or next to a stop button with nothing to stop.
    teste_.reset();
    mostraTesteParado();
    const ResultadoTestePop3& r = teste->resultado;
    // The technical account is for whoever looks after the installation.
    if (!r.detalhe.isEmpty()) ErrorHandler::log(r.detalhe, {}, this);
    // The order decides the box: success is information, a cancelled result is silent, the plain
    // failure text is a warning, and the rest are errors. A tester that threw goes to the error
    // box even if its text equals kFalhouPop.
    if (r.conectado)
        Messages::information(this, r.texto);
    else if (r.cancelado)
        return;
    else if (!teste->erro && r.texto == kFalhouPop)
        Messages::warning(this, r.texto);
    else
        Messages::error(this, r.texto);
}

} // namespace velmora
