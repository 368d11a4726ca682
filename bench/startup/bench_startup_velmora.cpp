// The office program as it starts (the same steps as its main), reporting "pronto" when the login dialog
// shows.
#include "registries/RegistraTelas.h"
#include "shell/ProgramaVelmora.h"
#include "ui/Application.h"

#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {
class AoMostrarLogin : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->inherits("velmora::TFLogin")) {
            std::printf("pronto\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    velmora::Application::preparaProcesso();
    velmora::AqueceMotorVelmora();
    velmora::Application app(argc, argv);
    AoMostrarLogin filtro;
    app.installEventFilter(&filtro);
    return velmora::ExecutaVelmora(app, {velmora::RegistraTelasCadastros});
}
