/*
 * Runs the settings dialog as a whole program: translation, Firebird environment, dialog, event
 * loop, in that order. A failed environment setup ends it with code 1 before the dialog is shown.
 */
#include "sync/ProgramaBrevonta.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "sync/TFConfigconexao.h"
#include "ui/Application.h"
#include "ui/ErrorHandler.h"
#include "ui/TraducaoComponentes.h"

namespace velmora::sync {

int ExecutaBrevonta(Application& app) {
    QApplication::setApplicationName(QStringLiteral("Brevonta"));
    // The standard boxes and buttons in Portuguese before any window exists.
    TraducaoComponentes::instala(InstallRoot::file(QStringLiteral("Trad.ini")));
    QApplication::setApplicationDisplayName(QStringLiteral("Conect Dunmarl"));
    if (!ErrorHandler::run([] { FirebirdEnv::prepare(InstallRoot::path()); })) return 1;
    TFConfigconexao dialogo(InstallRoot::path());
    dialogo.show();
    // Saving and cancelling both end the dialog through finished, so the exit code is 0 either
    // way.
    QObject::connect(&dialogo, &QDialog::finished, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

} // namespace velmora::sync
