// The office program as it starts: the same steps and the same subsystems as its main
// (so the same libraries load), reporting "pronto" when the login dialog shows.
#include "AvisaPronto.h"
#include "finance/RegistraTelas.h"
#include "mail/RegistraTelas.h"
#include "orders/RegistraTelas.h"
#include "registries/RegistraTelas.h"
#include "shell/ProgramaVelmora.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    velmora::Application::preparaProcesso();
    velmora::AqueceMotorVelmora();
    velmora::Application app(argc, argv);
    AvisaPronto filtro("velmora::TFLogin");
    app.installEventFilter(&filtro);
    return velmora::ExecutaVelmora(app, {velmora::RegistraTelasCadastros, velmora::RegistraTelasPedidos,
                                         velmora::RegistraTelasEmail, velmora::RegistraTelasFinanceiro});
}
