/*
 * Turns ribbon buttons into screens and keeps a user logged in on the main window. A click goes to
 * executa, which checks the permission, handles two captions itself and passes the rest to
 * abreTela, where registered factories build modal dialogs or MDI children. Activating the window
 * without a user leads through changeEvent to pedeLogin, which uses up the dialog preparaLogin may
 * have built. The remaining code fills the status bar and wallpaper, and opens an invoice by
 * giving the viewer program a copy of it.
 */
#include "shell/TFPrincipal.h"

#include "core/Auxiliar.h"
#include "core/InstallRoot.h"
#include "shell/Instalacao.h"
#include "shell/TFAbout.h"
#include "shell/TFAltVersao.h"
#include "shell/TFCadUsuarios.h"
#include "shell/TFConfiguracoes.h"
#include "shell/TFLogin.h"
#include "shell/TFSelecionaImp.h"
#include "shell/TelaPendente.h"
#include "shell/VerificaAlertas.h"
#include "ui/Icones.h"
#include "ui/Messages.h"
#include "ui/Ribbon.h"
#include "ui/RibbonDados.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <unistd.h>

namespace velmora::vq {

namespace {

const QString kNaoHabilitado = QStringLiteral("Usuário não habilitado para este tipo de operação!");

// Letters a to z in capitals, every other character as it stands.
QString maiusculasAscii(QString s) {
    // Accented letters fall outside the range and stay small: "terça-feira" becomes "TERçA-FEIRA".
    // For 'd' the sum is 100 - 97 + 65 = 68, which is 'D'.
    for (QChar& c : s)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

} // namespace

TFPrincipal::TFPrincipal(QWidget* parent) : PrincipalBase(0, parent), ribbon_(new Ribbon(this)) {
    setObjectName("FPrincipal");
    setWindowTitle(QStringLiteral("Tarnwick Velmo Representation (VQ)"));
    setMenuWidget(ribbon_);
    montaRibbon();
    // The names are the keys abreTela looks up from a button's tela, so they must match the ribbon
    // data. A name without a factory opens a TelaPendente window.
    registraTela("TFAbout", [this] { return new TFAbout(this); });
    registraTela("TFAltVersao", [this] { return new TFAltVersao(this); });
    registraTela("TFSelecionaImp", [this] { return new TFSelecionaImp(this); });
    registraTela("TFConfiguracoes", [this] { return new TFConfiguracoes(this); });
    registraTela("TFCadUsuarios", [this] { return new TFCadUsuarios(this); });
    areaFilhas()->setBackground(QColor("#5f6b78"));

    auto* relogio = new QTimer(this);
    relogio->setObjectName("Timer1");
    relogio->setInterval(1000);
    connect(relogio, &QTimer::timeout, this,
            [this] { setPainel(3, textoRelogio(QDateTime::currentDateTime())); });
    relogio->start();
    // The timer first fires after a full second; this fills the panel until then.
    setPainel(3, textoRelogio(QDateTime::currentDateTime()));
    setPainel(4, QStringLiteral("VQ"));
}

TFPrincipal::~TFPrincipal() {
    // Done here, while this class's members and overrides still exist; once the base destructor
    // runs they are gone.
    EncerraTelas();
}

void TFPrincipal::montaRibbon() {
    for (const BotaoRibbon& b : BotoesRibbon()) {
        // The lambdas outlive this loop, so each captures its own copy of the button's data and
        // not a reference to the loop's element.
        const BotaoRibbon copia = b;
        ribbon_->addButton(
            b.aba, b.grupo, b.legenda, b.dica, [copia] { return IconeDoTema(copia.icone); },
            [this, copia](QToolButton* botao) {
                connect(botao, &QToolButton::clicked, this, [this, copia] { executa(copia); });
            });
    }
}

QToolButton* TFPrincipal::botao(const QString& aba, const QString& grupo, const QString& legenda) const {
    return ribbon_->button(aba, grupo, legenda);
}

void TFPrincipal::executa(const BotaoRibbon& b) {
    // An empty code marks a button open to every user. The check precedes all the branches, so the
    // special captions are covered too.
    if (!b.codigo.isEmpty() && !OpcaoUsuario(b.codigo)) {
        Messages::information(this, kNaoHabilitado);
        return;
    }
    // These branches are chosen by caption. A caption changed in the ribbon data but not here
    // would send the button to abreTela instead.
    if (b.legenda == QStringLiteral("Danfe View")) {
        danfeView();
        return;
    }
    if (b.legenda == QStringLiteral("Trocar usuário")) {
        TrocaUsuario(this);
        return;
    }
    // Set before the screen is built, so it is already in place when TFConfiguracoes is
    // constructed.
    if (b.legenda == QStringLiteral("Configurações")) OrigemConfig = 1;
    abreTela(b);
}

void TFPrincipal::abreTela(const BotaoRibbon& b) {
    // The factory is empty for an unregistered screen, which then takes the MDI path below
    // whatever its modo says.
    const Fabrica fabrica = fabricaDaTela(b.tela);
    if (fabrica && b.modo != QStringLiteral("child")) {
        // Modal screens: a new instance at every press, freed when closed.
        std::unique_ptr<QWidget> tela(fabrica());
        if (!tela) return;
        // exec() blocks until the dialog closes, and tela deletes it on return.
        if (auto* dialogo = qobject_cast<QDialog*>(tela.get())) dialogo->exec();
        return;
    }
    // A child screen exists once: if its mark is found among the open windows, that window is
    // brought forward and nothing is built.
    for (QMdiSubWindow* sub : areaFilhas()->subWindowList()) {
        if (sub->widget() && sub->widget()->property("telaRibbon").toString() == b.tela) {
            // A maximised screen stays maximised; a minimised one comes back.
            if (sub->isMinimized()) sub->showNormal();
            areaFilhas()->setActiveSubWindow(sub);
            return;
        }
    }
    // Screens not built yet open a window that says so.
    QWidget* tela = fabrica ? fabrica() : new TelaPendente(b.tela, b.legenda);
    if (!tela) return;
    if (tela->objectName().isEmpty()) tela->setObjectName(b.tela);
    // Screens name themselves as they like; the ribbon knows its own by this mark.
    tela->setProperty("telaRibbon", b.tela);
    abreFilha(tela);
}

namespace {

// The viewer as the setting names it: a path, or a program found on the PATH.
bool danfeInstalado(const QString& programa) {
    const QFileInfo info(programa);
    // Folders usually carry the execute permission as well, so isFile() is needed to rule them
    // out.
    if (info.isAbsolute()) return info.isFile() && info.isExecutable();
    return !QStandardPaths::findExecutable(programa).isEmpty();
}

void avisaDanfeAusente(QWidget* pai, const QString& programa) {
    Messages::information(pai, QStringLiteral("O visualizador de NFe não está instalado (\"%1\" não foi "
                                              "encontrado).\rInforme o programa em DanfeView/Programa no "
                                              "arquivo Velmora.ini.")
                                   .arg(programa));
}

} // namespace

void TFPrincipal::danfeView() {
    // Said before a file is chosen for nothing.
    if (const QString programa = programaDanfe(); !danfeInstalado(programa)) {
        avisaDanfeAusente(this, programa);
        return;
    }
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Selecione a NFE"), QString(),
                                     QStringLiteral("Arquivos XML (*.XML *.xml);;Todos os Arquivos (*)"));
    // The path is empty when the user cancels the file dialog.
    if (arquivo.isEmpty()) return;
    abreDanfe(arquivo);
}

bool TFPrincipal::abreDanfe(const QString& arquivo) {
    // Looked up again because abreDanfe is public and can be called without passing through
    // danfeView.
    const QString programa = programaDanfe();
    if (!danfeInstalado(programa)) {
        avisaDanfeAusente(this, programa);
        return false;
    }
    // A private folder of this user, and a fresh name for every copy: nobody else
    // can swap the file the viewer opens.
    const QString pasta = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                              .filePath(QStringLiteral("velmora-%1").arg(getuid()));
    // For user id 1000 the folder is velmora-1000 in the temporary location. If it cannot be made,
    // opening the copy below fails and shows the error box.
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryFile copia(pasta + "/NFe-XXXXXX.xml");
    // The viewer is started detached and reads the file after this function has returned;
    // automatic removal would delete it when copia goes out of scope.
    copia.setAutoRemove(false);
    if (!copia.open()) {
        Messages::error(this, QStringLiteral("Erro ao processar arquivo da NFe!"));
        return false;
    }
    const QString destino = copia.fileName();
    // Opening reserved a unique name; the handle is closed before CopiaArquivo writes to that
    // path. From here on each failure has to remove the file itself.
    copia.close();
    if (!CopiaArquivo(arquivo, destino)) {
        QFile::remove(destino);
        Messages::error(this, QStringLiteral("Erro ao processar arquivo da NFe!"));
        return false;
    }
    // Returns as soon as the program has started, without waiting for it. On success the copy
    // stays on disk.
    if (!QProcess::startDetached(programa, {destino})) {
        QFile::remove(destino);
        avisaDanfeAusente(this, programa);
        return false;
    }
    return true;
}

QString TFPrincipal::programaDanfe() {
    // Read at each call and not kept, so an edited setting applies without restarting the program.
    const QSettings ini(InstallRoot::file("Velmora.ini"), QSettings::IniFormat);
    return ini.value("DanfeView/Programa", InstallRoot::file("DANFEView")).toString();
}

void TFPrincipal::CarregaConfiguracoes(bool primeiraCarga) {
    // The base call comes first: the captions and the wallpaper path used below are taken from
    // what it loads.
    ContextoPrincipal::CarregaConfiguracoes(primeiraCarga);
    setPainel(0, TextoTerminal);
    setPainel(1, TextoConexao);
    const QString papel = QryConfig.IMGBACKCLI;
    // A path that is empty, missing or not readable as an image leaves the current background as
    // it is.
    if (!papel.isEmpty() && QFileInfo::exists(papel)) {
        const QPixmap imagem(papel);
        if (!imagem.isNull()) {
            // Centred on the area's colour, as the wallpaper of the desktop.
            QPixmap fundo(qMax(imagem.width(), 1600), qMax(imagem.height(), 1000));
            // A new pixmap has undefined content, so the margins must be painted. An 800 x 600
            // image gets a 1600 x 1000 canvas and is drawn at (400, 200); one of 1920 x 1080 fills
            // its canvas from (0, 0).
            fundo.fill(QColor("#5f6b78"));
            QPainter p(&fundo);
            p.drawPixmap((fundo.width() - imagem.width()) / 2, (fundo.height() - imagem.height()) / 2,
                         imagem);
            areaFilhas()->setBackground(fundo);
        }
    }
    update();
}

QString TFPrincipal::atualizaBanco(Database& banco, bool principal) {
    // Databases kept on this machine follow the program's schema scripts; a
    // database server is brought up to date by the updater.
    if (principal && TextoConexao != QStringLiteral("Conectado: LOCALMENTE")) return {};
    // The local database is never skipped by the test above. That test compares the connection
    // caption itself, so a change to its wording has to be repeated there.
    return Instalacao::atualizaBanco(banco, principal ? SchemaKind::Main : SchemaKind::Local);
}

void TFPrincipal::mostraAviso(const QString& aviso) {
    Messages::information(this, aviso);
}

QString TFPrincipal::textoRelogio(const QDateTime& quando) {
    // Fixed to Brazilian Portuguese, so the day and month names do not depend on the machine's
    // language.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDate d = quando.date();
    return maiusculasAscii(QStringLiteral("%1, %2 DE %3 DE %4 - %5")
                               .arg(br.dayName(d.dayOfWeek(), QLocale::LongFormat))
                               .arg(d.day(), 2, 10, QChar('0'))
                               .arg(br.monthName(d.month(), QLocale::LongFormat))
                               .arg(d.year(), 4, 10, QChar('0'))
                               .arg(quando.time().toString("hh:mm:ss")));
}

void TFPrincipal::VerificaCRAtrasadas() {
    // The qualified name is needed: unqualified, it would find this member and not the free
    // function.
    velmora::VerificaCRAtrasadas(this);
}

void TFPrincipal::VerificaCPAtrasadas() {
    velmora::VerificaCPAtrasadas(this);
}

void TFPrincipal::pedeLogin() {
    // The dialog's own opening and closing can activate the main window again; pedindoLogin_ keeps
    // that from stacking a second login on the first.
    if (Logado || pedindoLogin_) return;
    pedindoLogin_ = true;
    // Each login is a dialog of its own: the one built ahead serves once.
    std::unique_ptr<TFLogin> login = std::move(loginPronto_);
    // The move emptied loginPronto_, so preparaLogin can build another later. This dialog is freed
    // when the function ends.
    if (!login) login = std::make_unique<TFLogin>(this);
    login->exec();
    pedindoLogin_ = false;
}

void TFPrincipal::preparaLogin() {
    if (loginPronto_) return;
    // Building ahead needs no open database, since the user list is read only in the dialog's
    // showEvent.
    loginPronto_ = std::make_unique<TFLogin>(this);
    // Does the styling work now that would otherwise delay the first showing.
    loginPronto_->ensurePolished();
}

void TFPrincipal::changeEvent(QEvent* e) {
    PrincipalBase::changeEvent(e);
    // Deferred so that the login's event loop does not run inside this event. pedeLogin tests the
    // conditions again, as they may have changed by then.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !Logado && !pedindoLogin_)
        QTimer::singleShot(0, this, &TFPrincipal::pedeLogin);
    // The window is either maximised or minimised: a restore to normal size is answered by
    // maximising on the next turn of the event loop. The resulting state change no longer meets
    // this condition, so it does not repeat.
    if (e->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMaximized) &&
        !(windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
}

void TFPrincipal::closeEvent(QCloseEvent* e) {
    // An ignored event leaves the window open and the program running.
    if (Messages::question(this, QStringLiteral("Confirma saída do sistema?"), QString(), true))
        e->accept();
    else
        e->ignore();
}

} // namespace velmora::vq
