/*
 * Makes two preparation calls before the application object is built, then hands that object and
 * four registration functions to ExecutaVelmora, whose result becomes the exit code.
 */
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
    return velmora::ExecutaVelmora(app, {velmora::RegistraTelasCadastros, velmora::RegistraTelasPedidos,
                                             velmora::RegistraTelasEmail, velmora::RegistraTelasFinanceiro});
}
