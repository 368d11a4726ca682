/*
 * Edits the connection file (type, host and database path) and can try the connection before
 * saving. The constructor loads the host list and the file into the controls; from then on the
 * controls are the only state, and both saving and testing build a fresh ConnectCfg from them. The
 * dialog has two views: a short one with just the host list, used at the start when a host list
 * file exists, and the detailed panel, switched with Ctrl+E. Keys pass through one handler,
 * installed as an event filter on the child widgets, before the controls see them.
 */
#include "tools/TFConfigconexao.h"

#include "core/ConnectCfg.h"
#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::tools {

QString TFConfigconexao::hostList() {
    return InstallRoot::file(QStringLiteral("HOSTLIST.CFG"));
}

TFConfigconexao::TFConfigconexao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TFConfigconexao"));
    setWindowTitle(QStringLiteral("Configurador de conexão do Tarnwick Velmora Connect..."));

    // The host list and its button belong to the dialog, not to PlConfig, so they stay visible in
    // both views.
    CbHostList = new QComboBox(this);
    CbHostList->setObjectName(QStringLiteral("CbHostList"));
    CbHostList->setEditable(false);
    BitBtn5 = new QPushButton(QStringLiteral("Atribuir"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    auto* linhaHosts = new QHBoxLayout;
    linhaHosts->addWidget(new QLabel(QStringLiteral("IP/Host list:"), this));
    linhaHosts->addWidget(CbHostList, 1);
    linhaHosts->addWidget(BitBtn5);

    PlConfig = new QWidget(this);
    PlConfig->setObjectName(QStringLiteral("PlConfig"));
    auto* tipo = new QGroupBox(QStringLiteral("Conexão com o VQ:"), PlConfig);
    tipo->setObjectName(QStringLiteral("RgTpConnect"));
    rbLocal_ = new QRadioButton(QStringLiteral("Local"), tipo);
    rbLocal_->setObjectName(QStringLiteral("RgTpConnectLocal"));
    rbRemota_ = new QRadioButton(QStringLiteral("Remota"), tipo);
    rbRemota_->setObjectName(QStringLiteral("RgTpConnectRemota"));
    // The ids are the values of tipoConexao(): 0 Local, 1 Remota.
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(rbLocal_, 0);
    grupo->addButton(rbRemota_, 1);
    auto* lt = new QHBoxLayout(tipo);
    lt->addWidget(rbLocal_);
    lt->addWidget(rbRemota_);
    lbHost_ = new QLabel(QStringLiteral("IP/Host:"), PlConfig);
    EdHost = new QLineEdit(PlConfig);
    EdHost->setObjectName(QStringLiteral("EdHost"));
    EdPath = new QLineEdit(PlConfig);
    EdPath->setObjectName(QStringLiteral("EdPath"));
    auto* abrir = new QPushButton(QStringLiteral("..."), PlConfig);
    abrir->setObjectName(QStringLiteral("SpeedButton1"));
    abrir->setToolTip(QStringLiteral("Abrir arquivo"));
    abrir->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Testar conexão"), PlConfig);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Con&firmar"), PlConfig);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("&Cancelar"), PlConfig);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one instead of moving the focus on.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5})
        b->setAutoDefault(false);
    auto* lc = new QVBoxLayout(PlConfig);
    lc->addWidget(tipo);
    auto* lh = new QHBoxLayout;
    lh->addWidget(lbHost_);
    lh->addWidget(EdHost, 1);
    lc->addLayout(lh);
    lc->addWidget(new QLabel(QStringLiteral("Arquivo do banco de dados:"), PlConfig));
    auto* lp = new QHBoxLayout;
    lp->addWidget(EdPath, 1);
    lp->addWidget(abrir);
    lc->addLayout(lp);
    auto* lb = new QHBoxLayout;
    lb->addWidget(BitBtn1);
    lb->addStretch();
    lb->addWidget(BitBtn2);
    lb->addWidget(BitBtn3);
    lc->addLayout(lb);

    PlEsconde = new QLabel(QStringLiteral("[CTRL+E] - Configurações detalhadas."), this);
    PlEsconde->setObjectName(QStringLiteral("PlEsconde"));

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(linhaHosts);
    lay->addWidget(PlConfig);
    lay->addWidget(PlEsconde);

    // Held in a member so that it can be replaced. When the start folder cannot be worked out,
    // inicio stays empty and the dialog still opens.
    escolheBanco = [](QWidget* pai) {
        QString inicio;
        try {
            inicio = InstallRoot::file(QStringLiteral("C:\\VELMORA\\DADOS"));
        } catch (const std::exception&) {
        }
        return QFileDialog::getOpenFileName(pai, QString(), inicio,
                                            QStringLiteral("Firebird Database file (*.FDB *.fdb)"));
    };
    // idClicked comes from the user's clicks only, not from setChecked(); code that sets the type
    // must call RgTpConnectClick() itself.
    connect(grupo, &QButtonGroup::idClicked, this, [this] { RgTpConnectClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(abrir, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // The form sees keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // FormCreate: the host list, then the connection file.
    temHostList_ = QFileInfo::exists(hostList());
    if (temHostList_) ErrorHandler::run([&] { hosts_ = Cp1252::readLines(hostList()); }, this);
    // The fallback: when the connection file is missing or unreadable, the dialog opens as Local
    // with empty fields.
    rbLocal_->setChecked(true);
    ErrorHandler::run(
        [&] {
            const auto cfg = ConnectCfg::read(InstallRoot::connectCfg());
            // Thrown so that a missing file takes the same path through ErrorHandler as a failed
            // read.
            if (!cfg)
                throw std::runtime_error(QStringLiteral("Arquivo %1 não encontrado.")
                                             .arg(InstallRoot::connectCfg())
                                             .toStdString());
            // Just "L" means Local; an empty or unknown type is taken as Remota.
            setTipoConexao(cfg->tpConnect.trimmed() == QLatin1String("L") ? 0 : 1);
            EdHost->setText(cfg->host.trimmed());
            EdPath->setText(cfg->path.trimmed());
        },
        this);
    RgTpConnectClick();
    CbHostList->clear();
    // The blank entry keeps the list usable: assigning it selects Local.
    if (hosts_.isEmpty())
        CbHostList->addItem(QString());
    else
        CbHostList->addItems(hosts_);
    mostraVista(temHostList_);
}

int TFConfigconexao::tipoConexao() const {
    return rbRemota_->isChecked() ? 1 : 0;
}

// Any value but 1 selects Local. The host field is not enabled or disabled here, so callers follow
// with RgTpConnectClick().
void TFConfigconexao::setTipoConexao(int tipo) {
    (tipo == 1 ? rbRemota_ : rbLocal_)->setChecked(true);
}

// isHidden() reads the panel's own flag and so is right before the dialog is on screen, when
// isVisible() would be false for every child.
bool TFConfigconexao::vistaCurta() const {
    return PlConfig->isHidden();
}

// PlConfig and the hint PlEsconde are never shown together. The focus goes to a control of the
// chosen view, in the detailed one to the checked radio button, since a group keeps one tab stop.
void TFConfigconexao::mostraVista(bool curta) {
    PlConfig->setVisible(!curta);
    PlEsconde->setVisible(curta);
    if (curta)
        CbHostList->setFocus();
    else
        rbLocal_->isChecked() ? rbLocal_->setFocus() : rbRemota_->setFocus();
}

void TFConfigconexao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Keeps the view as it is; the call is repeated for the focus it sets.
    mostraVista(vistaCurta());
}

// Changes the enabled state only. A host typed earlier stays in the field and is still written to
// the file with type Local.
void TFConfigconexao::RgTpConnectClick() {
    const bool remota = tipoConexao() == 1;
    EdHost->setEnabled(remota);
    lbHost_->setEnabled(remota);
}

// Takes over the chosen host and saves in one step: "SERVIDOR" gives Remota with that host, a
// blank entry gives Local and leaves the host text alone. Refusing the confirmation that follows
// does not put the earlier values back into the fields.
void TFConfigconexao::BitBtn5Click() {
    const QString host = CbHostList->currentText().trimmed();
    if (!host.isEmpty()) {
        setTipoConexao(1);
        EdHost->setText(host);
    } else {
        setTipoConexao(0);
    }
    RgTpConnectClick();
    BitBtn2Click();
}

// Closes the dialog only after a successful write. A refused confirmation or a failed write leaves
// it open with the entries intact.
void TFConfigconexao::BitBtn2Click() {
    if (!Messages::question(this, QStringLiteral("Confirma informações de configuração?"),
                            QStringLiteral("Confirmação!"))) {
        CbHostList->setFocus();
        return;
    }
    // The same letters the constructor reads back. The texts go in as typed; blanks around them
    // are trimmed on loading.
    const ConnectCfg cfg{tipoConexao() == 1 ? QStringLiteral("R") : QStringLiteral("L"), EdHost->text(),
                         EdPath->text()};
    if (!ErrorHandler::run([&] { cfg.write(InstallRoot::connectCfg()); }, this)) return;
    accept();
}

// Tries the values on screen, saved or not, and writes nothing to the connection file. An empty
// path is turned away before any attempt to connect.
bool TFConfigconexao::BitBtn1Click() {
    if (EdPath->text().trimmed().isEmpty()) {
        Messages::plain(this, QStringLiteral("Informe o caminho do banco de dados"));
        EdPath->setFocus();
        return false;
    }
    bool ok = false;
    try {
        // The name as the office program will build it from the file.
        const ConnectCfg cfg{tipoConexao() == 1 ? QStringLiteral("R") : QStringLiteral("L"), EdHost->text(),
                             EdPath->text()};
        Database db = Database::attach(cfg.databaseName());
        // Detached before the message appears, so the database is not held while the user reads
        // it. A failure here also counts as a failed test.
        db.detach();
        ok = true;
    } catch (const std::exception&) {
    }
    Messages::plain(this, ok ? QStringLiteral("Conexão efetuada com sucesso.")
                             : QStringLiteral("Impossível efetuar conexão com o banco de dados."));
    EdPath->setFocus();
    return ok;
}

void TFConfigconexao::SpeedButton1Click() {
    const QString f = escolheBanco(this);
    // An empty answer means the file dialog was cancelled and keeps the present path.
    if (!f.isEmpty()) EdPath->setText(f);
}

// Returning true ends the key press here, so the control never receives a key that trataTecla has
// used.
bool TFConfigconexao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && trataTecla(o, static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

// For keys that reach the dialog itself. Those used by trataTecla do not get to QDialog, whose own
// handling would close the dialog on Esc.
void TFConfigconexao::keyPressEvent(QKeyEvent* e) {
    if (!trataTecla(this, e)) QDialog::keyPressEvent(e);
}

bool TFConfigconexao::trataTecla(QObject* o, QKeyEvent* e) {
    // F11 in the path field does the same as the "..." button.
    if (o == EdPath && e->key() == Qt::Key_F11) {
        SpeedButton1Click();
        return true;
    }
    // The modifiers must match exactly, so Ctrl+Shift+E does not switch the view.
    if (e->key() == Qt::Key_E && e->modifiers() == Qt::ControlModifier) {
        // The view to go to, not the present one: from the short view this is false and the panel
        // opens.
        const bool curta = !vistaCurta();
        mostraVista(curta);
        // mostraVista has just focused the checked radio button; this moves on to the control
        // after it.
        if (!curta) focusNextChild();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(o)) {
        focusNextChild();
        return true;
    }
    // True swallows Esc, while any other key goes on to its control.
    return e->key() == Qt::Key_Escape; // Esc is not bound
}

} // namespace velmora::tools
