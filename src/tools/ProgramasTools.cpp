/*
 * Runs the three programs: each run function names the application, builds its window on the stack
 * and stays in the event loop until that window is done. The two packer runs share one helper,
 * which turns the result line and error text held by the window into the process exit code. The
 * connection dialog has no result file: it needs the translations and the Firebird environment set
 * up before it is built.
 */
#include "tools/ProgramasTools.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "tools/TFCompactador.h"
#include "tools/TFConfigconexao.h"
#include "tools/TFDescompactador.h"
#include "ui/Application.h"
#include "ui/ErrorHandler.h"
#include "ui/TraducaoComponentes.h"

namespace velmora::tools {

namespace {

int executaPacote(Application& app, JanelaPacote& janela) {
    // Stands if the loop ends without terminou.
    int codigo = 3;
    QObject::connect(&janela, &JanelaPacote::terminou, &app, [&] {
        // Tested first because conclui() keeps the line in resultado_ even when writing it failed;
        // otherwise a FINALIZOU that never reached the disk would return 0.
        if (!janela.erro().isEmpty() && janela.resultado() != QLatin1String(kAcaoErroExec))
            codigo = 3; // the result file itself could not be written
        else if (janela.resultado() == QLatin1String(kAcaoFinalizou))
            codigo = 0;
        else if (janela.resultado() == QLatin1String(kAcaoCancelar))
            codigo = 2;
        else
            codigo = 1;
        QCoreApplication::exit(codigo);
    });
    // showEvent only queues FormShow, so even a run that ends at once emits terminou inside
    // app.exec(), where exit() takes effect.
    janela.show();
    app.exec();
    return codigo;
}

} // namespace

int ExecutaCompactador(Application& app) {
    QApplication::setApplicationName(QStringLiteral("CompactadorTarnwick"));
    // CarregaParametro takes index 0 as the package, so the program's name is cut off first.
    TFCompactador janela(InstallRoot::path(), QCoreApplication::arguments().mid(1));
    return executaPacote(app, janela);
}

int ExecutaDescompactador(Application& app) {
    QApplication::setApplicationName(QStringLiteral("DescompactadorTarnwick"));
    TFDescompactador janela(InstallRoot::path(), QCoreApplication::arguments().mid(1));
    return executaPacote(app, janela);
}

int ExecutaVelmoraConnect(Application& app) {
    QApplication::setApplicationName(QStringLiteral("VelmoraConnect"));
    QApplication::setApplicationDisplayName(
        QStringLiteral("Configurador de conexão do Tarnwick Velmo Connect."));
    TraducaoComponentes::instala(InstallRoot::file(QStringLiteral("Trad.ini")));
    if (!ErrorHandler::run([] { FirebirdEnv::prepare(InstallRoot::path()); })) return 1;
    TFConfigconexao dialogo;
    dialogo.show();
    // Confirming and cancelling both emit finished, so either one exits with 0.
    QObject::connect(&dialogo, &QDialog::finished, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

} // namespace velmora::tools
