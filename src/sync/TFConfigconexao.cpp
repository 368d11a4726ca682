/*
 * Edits connect.ini: the constructor builds the form, fills in defaults and then lets
 * CarregaArquivoINI lay the file's values over them. Switching between local and remote rewrites
 * the connection fields through RgTpConnectPropertiesChange, which takes the remote values from
 * sHost, sUser, sPass and sDataBase. TestaConnexao tries the fields as typed without saving, and
 * cxButton2Click checks them, asks, and writes the file. AtzAqruivoINI carries one decision from
 * load to save: "S" keeps the loaded time and interval, anything else starts them afresh.
 */
#include "sync/TFConfigconexao.h"

#include "core/ConnectCfg.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "sync/ConnectIni.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef VELMORA_FTP_SENHA_PADRAO
#error "VELMORA_FTP_SENHA_PADRAO must be given by the build"
#endif

namespace velmora::sync {

namespace {

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press one;
    // here Enter moves the focus instead.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString TFConfigconexao::senhaPadraoBanco() {
    return databasePassword();
}

QString TFConfigconexao::senhaPadraoFtp() {
    const QString env = qEnvironmentVariable("VELMORA_FTP_PASSWORD");
    // The environment variable wins over the value compiled in, and one set to empty counts as not
    // set.
    return env.isEmpty() ? QStringLiteral(VELMORA_FTP_SENHA_PADRAO) : env;
}

QString TFConfigconexao::bancoPadrao() {
    return QStringLiteral("C:\\VELMORA\\DADOS\\VELMORA.FDB");
}

QStringList TFConfigconexao::protocolos() {
    // The order matters: setCurrentIndex(4) elsewhere means "FB" (ADS 0, ASA 1, DB2 2, DS 3, FB
    // 4), so a name inserted before it would change the default.
    return {"ADS",   "ASA",   "DB2",  "DS",  "FB", "IB",     "IBLite", "Infx", "MSAcc",
            "MSSQL", "MySQL", "ODBC", "Ora", "PG", "SQLite", "TData",  "TDBX"};
}

TFConfigconexao::TFConfigconexao(const QString& pastaPrograma, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TFConfigconexao"));
    // ExecutaBrevonta keeps the dialog on its stack, so Qt must not delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Sincronizador Dunmarl Connect..."));
    LocalApp = QDir(pastaPrograma).absolutePath() + u'/';

    auto* banco = new QGroupBox(QStringLiteral("CONEXÃO COM BANCO DE DADOS"), this);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Conexão banco de dados"), banco);
    tipo->setObjectName(QStringLiteral("RgTpConnect"));
    rbLocal_ = new QRadioButton(QStringLiteral("Local"), tipo);
    rbLocal_->setObjectName(QStringLiteral("RgTpConnectLocal"));
    rbRemota_ = new QRadioButton(QStringLiteral("Remota"), tipo);
    rbRemota_->setObjectName(QStringLiteral("RgTpConnectRemota"));
    grupo_ = new QButtonGroup(this);
    grupo_->addButton(rbLocal_, 0);
    grupo_->addButton(rbRemota_, 1);
    auto* lt = new QHBoxLayout(tipo);
    lt->addWidget(rbLocal_);
    lt->addWidget(rbRemota_);
    EdHost = campo(banco, "EdHost");
    EdPort = campo(banco, "EdPort");
    EdProtocol = new QComboBox(banco);
    EdProtocol->setObjectName(QStringLiteral("EdProtocol"));
    EdProtocol->addItems(protocolos());
    EdUser = campo(banco, "EdUser");
    EdSenha = campo(banco, "EdSenha");
    EdSenha->setEchoMode(QLineEdit::Password);
    EdDatabase = campo(banco, "EdDatabase");
    auto* abrir = botao(banco, "EdDatabaseButton", QStringLiteral("..."));
    auto* linhaBanco = new QHBoxLayout;
    linhaBanco->addWidget(EdDatabase);
    linhaBanco->addWidget(abrir);
    auto* fb = new QFormLayout;
    fb->addRow(tipo);
    fb->addRow(QStringLiteral("HostName"), EdHost);
    fb->addRow(QStringLiteral("Porta"), EdPort);
    fb->addRow(QStringLiteral("Protocolo"), EdProtocol);
    fb->addRow(QStringLiteral("Usuário"), EdUser);
    fb->addRow(QStringLiteral("Senha"), EdSenha);
    fb->addRow(QStringLiteral("DataBase"), linhaBanco);
    banco->setLayout(fb);

    auto* ftp = new QGroupBox(QStringLiteral("Configurações do FTP"), this);
    EdHostFtp = campo(ftp, "EdHostFtp");
    EdPorta = campo(ftp, "EdPorta");
    EdUsuario = campo(ftp, "EdUsuario");
    EdSenhaFtp = campo(ftp, "EdSenhaFtp");
    EdSenhaFtp->setEchoMode(QLineEdit::Password);
    EdPathDiretorio = campo(ftp, "EdPathDiretorio");
    CbPassivo = new QCheckBox(QStringLiteral("Passivo"), ftp);
    CbPassivo->setObjectName(QStringLiteral("CbPassivo"));
    auto* ff = new QFormLayout(ftp);
    ff->addRow(QStringLiteral("Host ftp:"), EdHostFtp);
    ff->addRow(QStringLiteral("Porta ftp:"), EdPorta);
    ff->addRow(QStringLiteral("Usuario ftp:"), EdUsuario);
    ff->addRow(QStringLiteral("Senha ftp:"), EdSenhaFtp);
    ff->addRow(QStringLiteral("Dir. Host:"), EdPathDiretorio);
    ff->addRow(CbPassivo);

    cxButton1 = botao(this, "cxButton1", QStringLiteral("&Sair"));
    cxButton2 = botao(this, "cxButton2", QStringLiteral("&Aplicar"));
    cxButton3 = botao(this, "cxButton3", QStringLiteral("&Default"));
    cxButton4 = botao(this, "cxButton4", QStringLiteral("&Testar conexão com banco de dados"));
    dxStatusBar1 = new QLabel(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cxButton4);
    botoes->addStretch();
    botoes->addWidget(cxButton3);
    botoes->addWidget(cxButton2);
    botoes->addWidget(cxButton1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(banco);
    lay->addWidget(ftp);
    lay->addLayout(botoes);
    lay->addWidget(dxStatusBar1);

    // Values before any file is read.
    EdHost->setText(QStringLiteral("127.0.0.1"));
    EdPort->setText(QStringLiteral("3050"));
    EdProtocol->setCurrentIndex(4);
    EdUser->setText(QStringLiteral("SYSDBA"));
    EdSenha->setText(senhaPadraoBanco());
    EdDatabase->setText(bancoPadrao());
    EdPorta->setText(QStringLiteral("21"));
    EdSenhaFtp->setText(senhaPadraoFtp());
    rbLocal_->setChecked(true);
    // These four are what a switch to Remota puts back; until a file is read they equal the local
    // defaults.
    sHost = EdHost->text();
    sUser = EdUser->text();
    sPass = EdSenha->text();
    sDataBase = EdDatabase->text();
    HoraAtz = QDateTime::currentDateTime();

    escolheBanco = [](QWidget* pai) {
        QString inicio = QStringLiteral("C:\\VELMORA\\DADOS");
        try {
            inicio = InstallRoot::file(inicio);
        } catch (const std::exception&) {
        }
        return QFileDialog::getOpenFileName(pai, QString(), inicio,
                                            QStringLiteral("Firebird Database file (*.FDB *.fdb)"));
    };

    // Typed host names are lower case; a value read from the file is shown as it is.
    connect(EdHost, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is put back to let the user type in
        // the middle of a name. setText emits no textEdited, so the handler does not call itself.
        const int pos = EdHost->cursorPosition();
        EdHost->setText(t.toLower());
        EdHost->setCursorPosition(pos);
    });
    connect(grupo_, &QButtonGroup::idClicked, this, [this] { RgTpConnectPropertiesChange(); });
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
    connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    connect(cxButton4, &QPushButton::clicked, this, [this] { TestaConnexao(); });
    connect(abrir, &QPushButton::clicked, this, [this] { EdDatabasePropertiesButtonClick(); });
    // The form sees keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Loading comes after the defaults because a missing key keeps whatever its field holds at
    // that moment.
    if (QFileInfo::exists(ConnectIni::arquivo(LocalApp)))
        CarregaArquivoINI();
    else
        AtzAqruivoINI = QStringLiteral("N");
    // Checking a radio button in code does not run the switch handler, so the host field's state
    // is set here.
    EdHost->setEnabled(tipoConexao() == 1);
}

int TFConfigconexao::tipoConexao() const {
    return rbRemota_->isChecked() ? 1 : 0;
}

void TFConfigconexao::setTipoConexao(int tipo) {
    (tipo == 1 ? rbRemota_ : rbLocal_)->setChecked(true);
}

// Shows the type and host as they were in the file; later edits do not touch the label, and it
// stays empty when there is no file.
void TFConfigconexao::atualizaStatus(const QString& tp, const QString& host) {
    dxStatusBar1->setText(tp == QLatin1String("L") ? QStringLiteral("Conectado: LOCALMENTE")
                                                   : QStringLiteral("Conexão com VM : ") + host);
    QFont f = dxStatusBar1->font();
    f.setBold(true);
    dxStatusBar1->setFont(f);
}

void TFConfigconexao::CarregaArquivoINI() {
    const auto ini = ConnectIni::read(ConnectIni::arquivo(LocalApp));
    if (!ini) return;
    // What the file holds is what the dialog shows, so that saving unchanged settings
    // changes nothing; the defaults stay only where a key is missing.
    auto ou = [](const QString& v, const QString& padrao) { return v.isEmpty() ? padrao : v; };
    // A missing or unknown TPCONNECT selects Remota. The switch handler does not run here, so it
    // cannot overwrite the fields filled in below.
    setTipoConexao(ini->tpConnect == QLatin1String("L") ? 0 : 1);
    atualizaStatus(ini->tpConnect, ini->host);
    EdHost->setText(ou(ini->host, EdHost->text()));
    sHost = EdHost->text();
    EdDatabase->setText(ou(ini->database, EdDatabase->text()));
    EdPort->setText(ou(ini->port, EdPort->text()));
    // findText gives -1 for a name not in protocolos, and the match is case-sensitive: "fb" leaves
    // the current entry selected.
    const int p = EdProtocol->findText(ini->protocol);
    if (p >= 0) EdProtocol->setCurrentIndex(p);
    EdUser->setText(ou(ini->user, EdUser->text()));
    EdSenha->setText(ou(ini->password, EdSenha->text()));
    // Port and password fall back to the defaults when empty; host, user, folder and mode may stay
    // empty.
    HostFTP = ini->hostFtp;
    PortaFTP = ou(ini->portaFtp, EdPorta->text());
    UsuarioFTP = ini->userFtp;
    SenhaFTP = ou(ini->senhaFtp, EdSenhaFtp->text());
    PathDirFTP = ini->pathDirFtp;
    PassivoFTP = ini->passivoFtp;
    EdHostFtp->setText(HostFTP);
    EdPorta->setText(PortaFTP);
    EdUsuario->setText(UsuarioFTP);
    EdSenhaFtp->setText(SenhaFTP);
    EdPathDiretorio->setText(PathDirFTP);
    CbPassivo->setChecked(PassivoFTP == QLatin1String("S"));
    if (ini->horaTexto.isEmpty()) {
        HoraAtz = QDateTime::currentDateTime();
    } else if (!ini->hora.isValid()) {
        // The reading stops at this key: a later save writes [TPATZ] as for a new file.
        ErrorHandler::report(QStringLiteral("'%1' não é uma data e hora válida.").arg(ini->horaTexto));
        return;
    } else {
        HoraAtz = ini->hora;
    }
    bool ok = false;
    const int tempo = ini->tempoTexto.toInt(&ok);
    // Empty or non-numeric text such as "5 min" gives 1, while "15" gives 15; zero and negative
    // numbers are kept as read.
    TempoAtz = ok ? tempo : 1;
    sUser = EdUser->text();
    sPass = EdSenha->text();
    sDataBase = EdDatabase->text();
    // Set last, so that "S" means the whole file was read, time included; cxButton2Click relies on
    // it.
    AtzAqruivoINI = QStringLiteral("S");
}

// Port and protocol return to 3050 and FB on each switch, in both directions. The remote values
// come from the load, not from what was typed: with "srv1" loaded, typing "srv2", choosing Local
// and then Remota shows "srv1" again.
void TFConfigconexao::RgTpConnectPropertiesChange() {
    EdPort->setText(QStringLiteral("3050"));
    EdProtocol->setCurrentIndex(4);
    if (tipoConexao() == 1) {
        EdHost->setEnabled(true);
        EdHost->setText(sHost);
        EdDatabase->setText(sDataBase);
        EdUser->setText(sUser);
        EdSenha->setText(sPass);
    } else {
        EdHost->setEnabled(false);
        // The disabled field still needs text, since VerificaCampos refuses an empty host for a
        // local connection too.
        EdHost->setText(QStringLiteral("127.0.0.1"));
        EdDatabase->setText(bancoPadrao());
        EdUser->setText(QStringLiteral("SYSDBA"));
        EdSenha->setText(senhaPadraoBanco());
    }
}

// Stops at the first blank field in the order of the table, shows its message and puts the focus
// there. A text of blanks counts as empty, but the fields themselves are not trimmed. The FTP
// fields are not checked, so a save may leave them empty.
bool TFConfigconexao::VerificaCampos() {
    struct Campo {
        QWidget* w;
        QString texto;
        const char* mensagem;
    };
    const Campo campos[] = {
        {EdDatabase, EdDatabase->text(), "Nome do Banco de dados deve ser informado!"},
        {EdHost, EdHost->text(), "Caminho do banco deve ser informado!"},
        {EdPort, EdPort->text(), "Porta de conexão deve ser informada!"},
        {EdProtocol, EdProtocol->currentText(), "Protocolo deve ser informado!"},
        {EdUser, EdUser->text(), "Usuario deve ser informado!"},
        {EdSenha, EdSenha->text(), "Senha de acesso ao banco \rde dados deve ser informada!"},
    };
    for (const Campo& c : campos) {
        if (!c.texto.trimmed().isEmpty()) continue;
        Messages::information(this, QString::fromUtf8(c.mensagem));
        c.w->setFocus();
        return false;
    }
    return true;
}

bool TFConfigconexao::TestaConnexao() {
    if (!VerificaCampos()) return false;
    // Failures inside the try block end up here as text, and the messages are shown after it, once
    // the attempt is over.
    QString erro;
    try {
        const QString protocolo = EdProtocol->currentText();
        // Only Firebird servers are reached here; another driver cannot open the
        // service's database.
        if (protocolo != QLatin1String("FB") && protocolo != QLatin1String("IB"))
            throw std::runtime_error(
                QStringLiteral("Protocolo %1 não suportado: use FB.").arg(protocolo).toStdString());
        // Database::attach below receives a name and a password but no user, so another user typed
        // here could not take effect and is refused. Case and outer blanks are ignored: " sysdba "
        // passes.
        if (EdUser->text().trimmed().compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0)
            throw std::runtime_error(
                QStringLiteral("Usuário %1 não aceito: o banco do sistema é acessado como SYSDBA.")
                    .arg(EdUser->text().trimmed())
                    .toStdString());
        QString nome;
        // A remote name has Firebird's host/port:path form: host "srv", port "3050" and path
        // "C:\D.FDB" give "srv/3050:C:\D.FDB". A local name is left to ConnectCfg.
        if (tipoConexao() == 0)
            nome = ConnectCfg{QStringLiteral("L"), {}, EdDatabase->text().trimmed()}.databaseName();
        else
            nome = EdHost->text().trimmed() + u'/' + EdPort->text().trimmed() + u':' +
                   EdDatabase->text().trimmed();
        // Attaching is the whole test; the connection is given back at once.
        Database db = Database::attach(nome, EdSenha->text());
        db.detach();
    } catch (const DbError& e) {
        erro = e.message();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    if (erro.isEmpty()) {
        Messages::information(this, QStringLiteral("Conexão efetuada com sucesso."));
        cxButton2->setFocus();
        return true;
    }
    Messages::error(this, QStringLiteral("Impossível efetuar conexão com o banco de dados."));
    EdDatabase->setFocus();
    ErrorHandler::report(erro, QString(), this);
    return false;
}

void TFConfigconexao::cxButton2Click() {
    if (!VerificaCampos()) return;
    // Answering no closes the dialog with nothing written, while a blank field above keeps it
    // open.
    if (!Messages::question(this, QStringLiteral("Deseja salvar as alterações?"),
                            QStringLiteral("Confirmação"))) {
        reject();
        return;
    }
    HostFTP = EdHostFtp->text();
    PortaFTP = EdPorta->text();
    UsuarioFTP = EdUsuario->text();
    SenhaFTP = EdSenhaFtp->text();
    PathDirFTP = EdPathDiretorio->text();
    PassivoFTP = CbPassivo->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    ConnectIni c;
    c.tpConnect = tipoConexao() == 0 ? QStringLiteral("L") : QStringLiteral("R");
    c.host = EdHost->text();
    c.database = EdDatabase->text();
    c.port = EdPort->text();
    c.protocol = EdProtocol->currentText();
    c.user = EdUser->text();
    c.password = EdSenha->text();
    c.hostFtp = HostFTP;
    c.portaFtp = PortaFTP;
    c.userFtp = UsuarioFTP;
    c.senhaFtp = SenhaFTP;
    c.pathDirFtp = PathDirFTP;
    c.passivoFtp = PassivoFTP;
    // After a complete load the time and interval are written back as loaded, so saving other
    // settings does not restart them. Otherwise the time starts at now and the interval at 1.
    if (AtzAqruivoINI == QLatin1String("S")) {
        c.horaTexto = HoraAtz.toString(ConnectIni::formatoHora());
        c.tempoTexto = QString::number(TempoAtz);
    } else {
        c.horaTexto = QDateTime::currentDateTime().toString(ConnectIni::formatoHora());
        c.tempoTexto = QStringLiteral("1");
    }
    // A failed write is handled by ErrorHandler and leaves the dialog open with the typed values,
    // so the user can try again.
    if (!ErrorHandler::run([&] { c.write(ConnectIni::arquivo(LocalApp)); }, this)) return;
    Messages::information(this, QStringLiteral("Configurações salvas com sucesso."));
    accept();
}

void TFConfigconexao::cxButton3Click() {
    if (!Messages::question(this, QStringLiteral("Deseja restaurar as configurações como padrão?"),
                            QStringLiteral("Confirmação"))) {
        EdDatabase->setFocus();
        return;
    }
    EdDatabase->setText(bancoPadrao());
    EdHost->setText(QStringLiteral("127.0.0.1"));
    EdPort->setText(QStringLiteral("3050"));
    EdProtocol->setCurrentIndex(4);
    EdUser->setText(QStringLiteral("SYSDBA"));
    EdSenha->setText(senhaPadraoBanco());
    // The type must be Local before the handler runs; with Remota still checked it would put the
    // remembered remote values over the defaults just set. The FTP fields are left alone, and the
    // file is unchanged until Aplicar.
    setTipoConexao(0);
    RgTpConnectPropertiesChange();
}

void TFConfigconexao::EdDatabasePropertiesButtonClick() {
    const QString f = escolheBanco(this);
    // An empty name means the file dialog was cancelled; the current path stays.
    if (!f.isEmpty()) EdDatabase->setText(f);
}

// Installed on the child widgets by the constructor, so it sees their keys first. F11 in the
// database field opens the file picker, and Enter moves to the next control from anything but a
// push button, which gets the key itself. Returning true keeps the key from the control.
bool TFConfigconexao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == EdDatabase && k->key() == Qt::Key_F11) {
            EdDatabasePropertiesButtonClick();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(o)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Enter arrives here when the focused control ignored it, for instance after the filter let it
// through to a push button.
void TFConfigconexao::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on instead of pressing a button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e); // Esc closes
}

} // namespace velmora::sync
