#pragma once

#include <QString>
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
// engine starts loading on a thread, over the install's local database when it
// exists, while the program checks for running copies and builds its window.
void AqueceMotorVelmora();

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
