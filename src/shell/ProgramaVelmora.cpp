#include "shell/ProgramaVelmora.h"

#include "core/Auxiliar.h"
#include "core/ConnectCfg.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "shell/Instalacao.h"
#include "shell/TFPrincipal.h"
#include "ui/Application.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/Ribbon.h"
#include "ui/TraducaoComponentes.h"

#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <exception>

namespace velmora {

QStringList BancosDoInicio() {
    QStringList bancos;
    // A file not there yet is built by the first start, which loads the engine itself;
    // the warm-up never opens a name the start may still be creating.
    const QString local = InstallRoot::localDatabase();
    if (QFileInfo::exists(local)) bancos << local;
    try {
        const auto cfg = ConnectCfg::read(InstallRoot::connectCfg());
        if (cfg && cfg->isLocal()) {
            const QString main = cfg->databaseName();
            if (QFileInfo::exists(main)) bancos << main;
        }
    } catch (...) {
        // A connection file that cannot be read is reported where the start reads it.
    }
    return bancos;
}

void AqueceMotorVelmora() {
    try {
        FirebirdEnv::prepare(InstallRoot::path());
        Database::warmUp(BancosDoInicio());
    } catch (...) {
        // Whatever failed here fails again, and is reported, where the start needs it.
    }
}

bool VerificaInicioVelmora(const QString& nomePrograma) {
    // One look at the running processes answers both questions, asked in this order.
    const QList<int> copias = ContaProgramas({nomePrograma, QStringLiteral("Trovela.exe")});
    if (copias[0] > 1) {
        Messages::information(
            nullptr, QStringLiteral("Sistema em andamento. Favor verifique seu estado de execução."));
        return false;
    }
    if (copias[1] > 0) {
        Messages::information(
            nullptr,
            QStringLiteral("VQx (Trovela) encontra-se em execução. \rFavor fechar e tentar novamente."));
        return false;
    }
    return true;
}

QString MensagemFalhaConexao() {
    return QStringLiteral(
               "Não foi possível abrir o banco de dados do sistema.\r"
               "Verifique o arquivo de conexão %1 (programa VelmoraConnect) e o acesso ao banco de dados, "
               "e inicie o sistema novamente.")
        .arg(InstallRoot::connectCfg());
}

bool ConectaPrincipal(vq::TFPrincipal& principal) {
    // A start that cannot reach its databases is reported once, with what to do,
    // and ends: there is nothing a login could work on.
    if (ErrorHandler::run([&] { principal.CarregaConfiguracoes(true); })) return true;
    Messages::error(nullptr, MensagemFalhaConexao());
    return false;
}

int ExecutaVelmora(Application& app, const std::vector<RegistroDeTelas>& subsistemas) {
    // The warmed-up attachments the start did not take (it ended before connecting)
    // are closed here, before the engine ends with the process.
    struct LiberaAquecidos {
        ~LiberaAquecidos() { Database::releaseWarmUp(); }
    } liberaAquecidos;
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    if (!VerificaInicioVelmora(QFileInfo(QCoreApplication::applicationFilePath()).fileName())) return 0;
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick Velmo Representation (VQ)"));

    const QString raiz = InstallRoot::path();
    if (!ErrorHandler::run([&] { Instalacao::prepara(raiz); })) return 1;
    TraducaoComponentes::instala(InstallRoot::file("Trad.ini"));

    vq::TFPrincipal principal;
    for (const RegistroDeTelas& registra : subsistemas)
        registra(principal);
    ErrorHandler::setUserNameSource([] { return FPrincipal ? FPrincipal->NomeUsuario : QString(); });
    // Without a window manager nothing maximizes the window: give it the screen. Its
    // look, and the login dialog, are worked out while the databases open, so that
    // they show sooner.
    principal.setGeometry(principal.screen()->availableGeometry());
    principal.ribbon()->fazAbaAtual();
    principal.ensurePolished();
    principal.preparaLogin();
    if (!ConectaPrincipal(principal)) return 1;
    principal.showMaximized();
    QTimer::singleShot(0, &principal, &vq::TFPrincipal::pedeLogin);
    // A signal read by a box of the start ended that box only; exec() would start over.
    if (Application::terminoPedido()) return 0;
    return app.exec();
}

} // namespace velmora
