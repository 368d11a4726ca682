#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmora {

class Application;
class PrincipalBase;
namespace vq {
class TFPrincipal;
}

// The office program from start to end: refuses a second copy and a running
// field edition, prepares the install root (the demo databases on first start),
// opens the main window, lets each subsystem register its screens with it, and runs
// until it closes. Returns the exit code.
using RegistroDeTelas = std::function<void(PrincipalBase&)>;
int ExecutaVelmora(Application& app, const std::vector<RegistroDeTelas>& subsistemas);

// First thing in main, right after Application::preparaProcesso(): the database
// engine starts loading, and the databases the start connects to start opening, on
// threads of their own while the program checks for running copies and builds its
// window; the connection step takes the open attachments (Database::warmUp).
void AqueceMotorVelmora();
// The databases of the install root the warm-up opens: the local database, and the
// main database when the connection file keeps it on this machine; each only when its
// file exists.
QStringList BancosDoInicio();

// The checks before anything is created; false (after the message) when the
// program must not go on. The field edition's program name is compared without
// case and without ".exe".
bool VerificaInicioVelmora(const QString& nomePrograma);

// The message shown when the main database cannot be opened at start.
QString MensagemFalhaConexao();

// The main window's first load. A failure goes to the error log and the error box,
// then the message of what to do; false then, and the program ends.
bool ConectaPrincipal(vq::TFPrincipal& principal);

} // namespace velmora
